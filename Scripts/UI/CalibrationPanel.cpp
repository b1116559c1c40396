/*
 * Plays a generated metronome, times the player's taps against it and offers the resulting offset.
 * Start builds and plays the track and notes its start time; Update then feeds each tap to the
 * session and animates the pulse on the same clock. The last tap wanted yields the suggestion,
 * which enables the accept button and is shared through the TimingSession. Nothing is saved until
 * the player accepts; accepting or cancelling closes the panel.
 */
#include "UI/CalibrationPanel.h"

#include <cmath>
#include <vector>

#include "Engine/assets/Instantiate.h"
#include "Engine/assets/Resources.h"
#include "Engine/audio/AudioSettings.h"
#include "Engine/input/Input.h"
#include "Engine/ui/Button.h"
#include "Engine/ui/Canvas.h"
#include "Engine/ui/UIService.h"
#include "Library/Localization.h"
#include "ProjectBase/UI/UIManager.h"
#include "Timing/TimingSession.h"
#include "Timing/TimingSettings.h"

namespace game {

namespace {
const std::vector<std::string> kButtons{"AcceptBtn", "CancelBtn"};
}  // namespace

CalibrationPanel* CalibrationPanel::Open() {
    for (CalibrationPanel* open : FindObjectsOfType<CalibrationPanel>())
        if (open->gameObject()->activeInHierarchy()) return open;  // one at a time
    // Looks for the active root canvas drawn last, so that the panel appears above the rest.
    // Without one, the UI manager shows the panel on its own top layer.
    Canvas* top = nullptr;
    auto later = [](const Canvas* a, const Canvas* b) {
        const bool ao = a->renderMode == RenderMode::ScreenSpaceOverlay,
                   bo = b->renderMode == RenderMode::ScreenSpaceOverlay;
        // An overlay canvas beats any other render mode; within the same group the higher sorting
        // order wins, and on a tie the canvas found later.
        return ao != bo ? ao : a->sortingOrder >= b->sortingOrder;
    };
    for (Canvas* c : FindObjectsOfType<Canvas>())
        if (c->isRootCanvas() && c->isActiveAndEnabled() && (!top || later(c, top))) top = c;
    if (!top) {
        UIManager::Instance().ShowPanel<CalibrationPanel>("CalibrationPanel", UIManager::UIM_layer::Top,
                                                          nullptr, "UI/");
        return UIManager::Instance().GetPanel<CalibrationPanel>("CalibrationPanel");
    }
    GameObject* original = Resources::Load<GameObject>("UI/CalibrationPanel");
    // Open returns null when the prefab cannot be loaded, so a caller that uses the result must
    // check it.
    GameObject* made = original ? Instantiate(original, top->transform()) : nullptr;
    return made ? made->GetComponent<CalibrationPanel>() : nullptr;
}

void CalibrationPanel::Close() {
    // Open has two ways to make the panel. One shown by the UI manager must be hidden through it;
    // one instantiated under a canvas is destroyed directly.
    if (UIManager::Instance().GetPanel<CalibrationPanel>("CalibrationPanel") == this)
        UIManager::Instance().HidePanel("CalibrationPanel");
    else
        Destroy(gameObject());
}

std::shared_ptr<AudioClip> CalibrationPanel::MakeClickTrack(int rate) {
    const double interval = 60.0 / CalibrationSession::kBpm;
    // Leaves two intervals after the start of the last click, so its sound is not cut off.
    const auto length = static_cast<size_t>((kFirstClick + interval * (kClicks + 1)) * rate);
    std::vector<float> samples(length, 0.0f);
    const auto tick = static_cast<size_t>(0.03 * rate);
    for (int i = 0; i < kClicks; ++i) {
        // The tick starts on its sample: its onset is the beat.
        const auto at = static_cast<size_t>(std::llround((kFirstClick + interval * i) * rate));
        // The first click of every four is higher, to mark the bar.
        const double pitch = i % 4 == 0 ? 1760.0 : 1320.0;
        for (size_t n = 0; n < tick && at + n < length; ++n) {
            const double t = static_cast<double>(n) / rate;
            // The decay brings the tone to about 2 percent of its strength by 30 ms, so ending it
            // there makes no audible step.
            samples[at + n] = static_cast<float>(0.6 * std::sin(2 * M_PI * pitch * t) * std::exp(-t / 0.008));
        }
    }
    return AudioClip::Create("Metronome", std::move(samples), 1, rate, rate);
}

void CalibrationPanel::Start() {
    _pulse = Handle<Image>(GetControler<Image>("Pulse"));
    _status = Handle<Text>(GetControler<Text>("Status"));
    // Stays disabled until OnTap has a suggestion to accept.
    if (Button* accept = GetControler<Button>("AcceptBtn")) accept->interactable = false;
    _source = Handle<AudioSource>(gameObject()->AddComponent<AudioSource>());
    _source->clip = MakeClickTrack(AudioSettings::outputSampleRate());
    // Read once, so the taps and the pulse are shifted by the same amount for the whole session.
    _latency = AudioSettings::outputLatency();
    // Read before playback is asked for, as the song's start is: track time 0 is the request.
    _startTime = AudioSettings::dspTimeExcludingPause();
    _source->Play();
    Debug::Log("Calibration: tap along with the clicks, " + std::to_string(_session.tapsWanted()) + " taps");
    ShowStatus();
}

double CalibrationPanel::TrackTime() const {
    return AudioSettings::dspTimeExcludingPause() - _startTime;
}

bool CalibrationPanel::OverAButton(Vector2 screenPos) const {
    World* w = World::Current();
    UIService* ui = w ? w->Find<UIService>() : nullptr;
    if (!ui) return false;
    const RaycastResult top = ui->RaycastTop(screenPos);
    // The hit may land on a child of a button, such as its label, so the parents are searched as
    // well.
    for (Transform* t = top.gameObject ? top.gameObject->transform() : nullptr; t; t = t->parent())
        for (const std::string& name : kButtons)
            if (t->gameObject()->name == name) return true;
    return false;
}

void CalibrationPanel::OnTap(double inputTime) {
    // Later taps stop here, so the suggestion is computed once, on the tap that completes the
    // session.
    if (_session.done()) return;
    World* w = World::Current();
    // A press is handled some time after it happened, and its age is taken off so that frame time
    // does not count as lateness. With the track at 5.000 s, an age of 0.012 and a latency of
    // 0.040, the tap is placed at 4.948 s.
    const double age = w ? w->Get<InputState>().Now() - inputTime : 0;
    // What was heard at the tap: the track's time then, less the output latency.
    const double heard = TrackTime() - age - _latency;
    const double error = _session.Tap(heard);
    char buf[96];
    std::snprintf(buf, sizeof buf, "Calibration: tap %d at %.3f s, %+.1f ms", _session.tapsTaken(), heard,
                  error * 1000.0);
    Debug::Log(buf);
    if (!_session.done()) return;
    _suggested = _session.SuggestedOffsetMs();
    if (_suggested) {
        Debug::Log("Calibration: suggested offset " + std::string(*_suggested >= 0 ? "+" : "") +
                   std::to_string(*_suggested) + " ms");
        TimingSession* found = world().Find<TimingSession>();
        // Stands in when the world has no TimingSession: the writes below are discarded with it,
        // while the panel still works from _suggested.
        TimingSession scratch;
        TimingSession& session = found ? *found : scratch;
        session.suggestedOffsetMs = _suggested;
        session.suggestedFrom = "calibration, " +
                                std::to_string(_session.tapsTaken() - CalibrationSession::kWarmUp) +
                                " taps after the warm-up";
        if (Button* accept = GetControler<Button>("AcceptBtn")) accept->interactable = true;
    }
}

void CalibrationPanel::ShowStatus() {
    if (!_status) return;
    char buf[64];
    if (_suggested)
        std::snprintf(buf, sizeof buf, " %+d ms", *_suggested);
    else
        std::snprintf(buf, sizeof buf, "  %d / %d", _session.tapsTaken(), _session.tapsWanted());
    // The label and the number switch together: tap progress until there is a suggestion, then the
    // signed offset.
    _status->text = Tr(_suggested ? "offset" : "tapWithClicks") + buf;
}

void CalibrationPanel::Update() {
    World* w = World::Current();
    if (!w) return;
    const InputState& input = w->Get<InputState>();
    // Loops over a copy, so a change to the input's own list while a tap is handled cannot
    // invalidate the iteration.
    for (const PressEvent& p : std::vector<PressEvent>(input.presses())) {
        const bool pointer =
            p.source == PressEvent::Source::Finger || (p.source == PressEvent::Source::Mouse && p.id == 0);
        const bool key = p.source == PressEvent::Source::Key && (p.key == "space" || p.key == "j");
        // A pointer press on accept or cancel must not count as a tap; keys have no position to
        // check.
        if ((pointer && !OverAButton(p.position)) || key) OnTap(p.time);
    }
    // The pulse lights on each click and fades over a tenth of a second.
    if (Image* pulse = _pulse.Get()) {
        // Less the latency, so the pulse lights when the click is heard and not when it is sent
        // out.
        const double t = TrackTime() - _latency;
        const int64_t i = _session.ClickIndexAt(t);
        // Before the first click the huge value makes the glow zero, leaving the pulse at scale 1
        // and alpha 0.35. At 0.1 s after a click the glow is 0.37, which gives a scale of 1.13 and
        // an alpha of 0.59.
        const double since = i >= 0 ? t - _session.ClickTime(i) : 1e9;
        const auto glow = static_cast<float>(std::exp(-since / 0.1));
        const float s = 1.0f + 0.35f * glow;
        pulse->transform()->SetLocalScale({s, s, 1});
        Color c = pulse->color();
        c.a = 0.35f + 0.65f * glow;
        pulse->SetColor(c);
    }
    ShowStatus();
}

void CalibrationPanel::OnBtnClick(const std::string& btnName) {
    if (btnName == "AcceptBtn" && _suggested) {
        // The session may already hold a cached offset, so it is set as well as the store; saving
        // alone would not change this run.
        if (auto* session = world().Find<TimingSession>()) session->SetOffsetMs(*_suggested);
        SaveAudioOffsetMs(*_suggested);
        Debug::Log("Calibration: offset set to " + std::string(*_suggested >= 0 ? "+" : "") +
                   std::to_string(*_suggested) + " ms");
        Close();
    } else if (btnName == "CancelBtn") {
        Debug::Log("Calibration: cancelled; the offset stays " + std::to_string(LoadAudioOffsetMs()) + " ms");
        // A finished calibration has already put its suggestion in the session, so cancelling has
        // to take it back.
        if (auto* session = world().Find<TimingSession>()) session->suggestedOffsetMs.reset();
        Close();
    }
}

}  // namespace game
