/*
 * Builds the timing widgets of the HUD in code and refreshes them from the press judgement's
 * tally. Start makes them and keeps the handles that Update writes through. Each frame Update gets
 * the generator and then its judgement, and stops there while no judge exists; otherwise it checks
 * the offset offer, shows a new judgement's word, moves it to the character, and brings the stats
 * line and the bar up to date. Those two compare with what they last showed, so an unchanged tally
 * costs little. A click on the offer applies and saves the offset held in _offered.
 */
#include "UI/TimingHud.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Engine/assets/Resources.h"
#include "Engine/render/Camera.h"
#include "Engine/ui/Button.h"
#include "Engine/ui/RectTransform.h"
#include "Library/Localization.h"
#include "Path/LineGenerator.h"
#include "Path/PressJudgement.h"
#include "ProjectBase/UI/UIManager.h"
#include "Timing/TimingSession.h"
#include "Timing/TimingSettings.h"
#include "UI/FailPanel.h"

namespace game {

namespace {
constexpr double kScale = 0.180;  // seconds at each end of the bar

// Shared by the grade word and the ticks, so a grade has the same hue in both. Miss leaves the
// switch and takes the red at the end.
Color GradeColor(Grade g) {
    switch (g) {
        case Grade::Perfect:
            return {0.55f, 0.85f, 1.0f, 1};
        case Grade::Good:
            return {0.55f, 0.95f, 0.55f, 1};
        case Grade::Ok:
            return {1.0f, 0.85f, 0.4f, 1};
        case Grade::Miss:
            break;
    }
    return {1.0f, 0.4f, 0.4f, 1};
}
}  // namespace

// The kind is tested before the grade and the error, which count for judged presses alone. An
// error of -0.063 gives "early 63 ms"; one that rounds to 0 ms, such as 0.0004, gives the bare
// word, since early or late would say nothing.
std::string TimingHud::GradeText(const Judgement& j, std::string_view language) {
    if (j.kind == Judgement::Kind::Stray) return Tr("stray", language);
    if (j.kind == Judgement::Kind::Missed) return Tr(GradeWord(Grade::Miss), language);
    const std::string word = Tr(GradeWord(j.grade), language);
    const long ms = std::lround(std::abs(j.error) * 1000.0);
    if (ms == 0) return word;
    return word + " · " + Tr(j.error < 0 ? "early" : "late", language) + " " + std::to_string(ms) + " ms";
}

// Half the bar stands for kScale: an error of 0.09 s is a share of 0.5 and lands 180 units right
// of the centre, while 0.25 s is clamped to the end at 360. Negative errors, the early ones, go
// left.
float TimingHud::BarOffset(double error) {
    const double share = std::clamp(error / kScale, -1.0, 1.0);
    return static_cast<float>(share * kBarWidth / 2);
}

// Both anchors sit at one point, so size is the widget's real size and position is its offset from
// that point of the HUD.
GameObject* TimingHud::MakeChild(const std::string& name, Vector2 anchor, Vector2 position, Vector2 size) {
    GameObject* go = world().CreateGameObject<RectTransform>(name, transform());
    // Under the win panel (the HUD's last child), which covers the play when it shows.
    if (Transform* win = transform()->Find("WinPanel"))
        go->transform()->SetSiblingIndex(win->GetSiblingIndex());
    auto* rt = static_cast<RectTransform*>(go->transform());
    rt->SetAnchorMin(anchor);
    rt->SetAnchorMax(anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return go;
}

Image* TimingHud::MakeImage(const std::string& name, GameObject* parent, Vector2 position, Vector2 size,
                            Color color) {
    GameObject* go = world().CreateGameObject<RectTransform>(name, parent->transform());
    auto* rt = static_cast<RectTransform*>(go->transform());
    rt->SetAnchorMin({0.5f, 0.5f});
    rt->SetAnchorMax({0.5f, 0.5f});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    Image* image = go->AddComponent<Image>();
    image->SetColor(color);
    // The bar's pieces are for show and must not catch presses meant for what lies beneath.
    image->raycastTarget = false;
    return image;
}

void TimingHud::Start() {
    auto makeText = [&](const std::string& name, Vector2 anchor, Vector2 pos, Vector2 size, int fontSize) {
        Text* t = MakeChild(name, anchor, pos, size)->AddComponent<Text>();
        t->fontSize = fontSize;
        t->alignment = TextAnchor::MiddleCenter;
        t->horizontalOverflow = HorizontalWrapMode::Overflow;
        t->raycastTarget = false;
        t->SetColor({0.231f, 0.165f, 0.302f, 1});
        return Handle<Text>(t);
    };
    _stats = makeText("TimingStats", {0.5f, 1}, {0, -245}, {1000, 70}, 46);
    // The centre anchor matters here: PlaceAtCharacter writes positions measured from the parent's
    // centre.
    _grade = makeText("GradeWord", {0.5f, 0.5f}, {0, 200}, {900, 90}, 60);
    _grade->text.clear();

    // The hit-error bar, above the buttons.
    GameObject* bar = MakeChild("HitErrorBar", {0.5f, 0}, {0, 640}, {kBarWidth, 40});
    _bar = Handle<GameObject>(bar);
    MakeImage("Back", bar, {0, 0}, {kBarWidth, 40}, {0.1f, 0.08f, 0.15f, 0.45f});
    // The zone reaches 0.045 s to each side: 0.045 / 0.180 * 720 = 180 units wide, so its edges
    // are at ±90, just where BarOffset puts an error of 0.045. The two must keep the same scale.
    const float perfect = static_cast<float>(0.045 / kScale) * kBarWidth;
    MakeImage("PerfectZone", bar, {0, 0}, {perfect, 40}, {0.55f, 0.85f, 1.0f, 0.25f});
    // Ticks are made once and reused, transparent until Update has an error for them. Being made
    // after the back and before the centre line, they draw between the two.
    for (auto& tick : _ticks) {
        tick = Handle<Image>(MakeImage("Tick", bar, {0, 0}, {6, 40}, {1, 1, 1, 0}));
    }
    MakeImage("Centre", bar, {0, 0}, {4, 64}, {1, 1, 1, 0.9f});
    _mean = Handle<Image>(MakeImage("Mean", bar, {0, -38}, {18, 18}, {1, 0.85f, 0.2f, 0}));

    // The offer of the offset a finished play suggests, hidden until then.
    GameObject* offer = MakeChild("UseOffsetBtn", {0.5f, 0.5f}, {0, -330}, {760, 120});
    // Unlike the bar's images, this one keeps its raycastTarget setting, because the button needs
    // something to be hit; the label below gives its own up.
    Image* back = offer->AddComponent<Image>();
    back->SetColor({0.235f, 0.792f, 0.647f, 0.95f});
    offer->AddComponent<Button>()->onClick.AddListener(Callback<>::Bind(this, &TimingHud::TakeOffer));
    GameObject* label = world().CreateGameObject<RectTransform>("Label", offer->transform());
    static_cast<RectTransform*>(label->transform())->SetSizeDelta({760, 120});
    Text* text = label->AddComponent<Text>();
    text->fontSize = 44;
    text->alignment = TextAnchor::MiddleCenter;
    text->horizontalOverflow = HorizontalWrapMode::Overflow;
    text->raycastTarget = false;
    _offerText = Handle<Text>(text);
    _offer = Handle<GameObject>(offer);
    offer->SetActive(false);

    _missClip = Resources::Load<AudioClip>("Audio/Miss");
    _missSource = Handle<AudioSource>(gameObject()->AddComponent<AudioSource>());
    _missSource->playOnAwake = false;
}

LineGenerator* TimingHud::Line() {
    // Looked for, never made: reading the singleton would make a bare generator.
    if (!_line && Time::frameCount() >= _nextSearch) {
        // While no generator is known the scene is searched at most once in 30 frames, as a search
        // in each frame would be costly.
        _line = Handle<LineGenerator>(FindObjectOfType<LineGenerator>());
        _nextSearch = Time::frameCount() + 30;
    }
    return _line.Get();
}

void TimingHud::PlaceAtCharacter() {
    LineGenerator* line = Line();
    if (!_camera) _camera = Handle<Camera>(Camera::main());
    Camera* camera = _camera.Get();
    auto* parent = dynamic_cast<RectTransform*>(transform());
    if (!line || !line->playerTransform || !camera || !parent || !_grade) return;
    const Vector3 screen = camera->WorldToScreenPoint(line->playerTransform->position());
    // Screen to the parent's local space; the subtraction of the rect's centre below then turns
    // that into an offset from the centre anchor.
    const Vector2 local = parent->worldAffine().Inverse().Apply({screen.x, screen.y});
    auto* rt = static_cast<RectTransform*>(_grade->transform());
    // Above the character's head.
    rt->SetAnchoredPosition(local - parent->rect().center() + Vector2{0, 190});
}

// Called each frame, yet makes one offer at most: _offered is set once all the checks have passed
// and is never cleared.
void TimingHud::OfferOffset(const LineGenerator& line) {
    if (_offered || !_offer || line.playOutcome() == PlayOutcome::Running) return;
    TimingSession* found = world().Find<TimingSession>();
    if (!found) return;
    TimingSession& session = *found;
    if (session.mode() != JudgeMode::Precise || !session.suggestedOffsetMs) return;
    // An offset already in use is not worth offering.
    if (*session.suggestedOffsetMs == session.offsetMs()) return;
    if (line.playOutcome() == PlayOutcome::Failed) {
        // The fail panel dims the HUD and takes every press: the offer moves onto the panel,
        // below its buttons, once the panel is up.
        auto* panel = UIManager::Instance().GetPanel<FailPanel>("FailPanel");
        // The panel is not up yet: _offered is still empty, so the next frame tries again.
        if (!panel) return;
        _offer->transform()->SetParent(panel->transform(), false);
        static_cast<RectTransform*>(_offer->transform())->SetAnchoredPosition({0, -660});
    }
    _offered = session.suggestedOffsetMs;
    char buf[96];
    // The signs are always written: a suggestion of 12 with 0 in use reads " +12 ms (" and then "
    // +0)".
    std::snprintf(buf, sizeof buf, " %+d ms (", *_offered);
    std::string offer = Tr("useOffset") + buf + Tr("nowOffset");
    std::snprintf(buf, sizeof buf, " %+d)", session.offsetMs());
    if (_offerText) _offerText->text = offer + buf;
    _offer->SetActive(true);
    Debug::Log("Timing: the play suggests an offset of " + std::to_string(*_offered) + " ms");
}

// The running session gets the offset if there is one, and it is saved either way. _offered stays
// set, so OfferOffset does not bring the button back.
void TimingHud::TakeOffer() {
    if (!_offered) return;
    if (auto* session = world().Find<TimingSession>()) session->SetOffsetMs(*_offered);
    SaveAudioOffsetMs(*_offered);
    Debug::Log("Timing: offset set to " + std::to_string(*_offered) + " ms");
    if (_offer) _offer->SetActive(false);
}

void TimingHud::Update() {
    LineGenerator* line = Line();
    // Made here at the play's first frame, so that windows close and misses count unpressed too.
    // Kept from frame to frame: finding it looks through the generator's components.
    PressJudgement* judgement = _judgement.Get();
    if (!judgement || !line || judgement->gameObject() != line->gameObject() || line->pathPoints.empty()) {
        judgement = PressJudgement::For(line);
        _judgement = Handle<PressJudgement>(judgement);
    }
    if (!judgement || !judgement->judge()) return;
    const TimingStats& s = judgement->judge()->stats();
    OfferOffset(*line);
    // Unscaled time, so the word fades at the same pace whatever the time scale is.
    _gradeAge += Time::unscaledDeltaTime();
    // The count tells a new judgement from one already shown. If several arrive within a frame,
    // the last one gets the word and the sound.
    if (judgement->judgements() != _seen && judgement->last()) {
        _seen = judgement->judgements();
        const Judgement& j = *judgement->last();
        if (j.countsAsMiss() && _missSource && _missClip) _missSource->PlayOneShot(_missClip, 0.9f);
        // Classic presses that the rules ignored judged nothing: no word for them.
        if (judgement->mode() == JudgeMode::Precise || j.kind != Judgement::Kind::Stray) {
            _grade->text = GradeText(j, CurrentLanguage());
            // Missed and stray presses carry no grade to colour by, so they take the red of a
            // miss.
            Color c = j.kind == Judgement::Kind::Judged ? GradeColor(j.grade) : GradeColor(Grade::Miss);
            c = Color::Lerp(c, {0.15f, 0.1f, 0.2f, 1}, 0.35f);  // readable on the light ground
            _grade->SetColor(c);
            _gradeAge = 0;
        }
    }
    if (_grade) {
        Color c = _grade->color();
        // Opaque for the first half of kGradeSeconds, then a straight fade: at 0.3 s alpha is 1,
        // at 0.45 s it is 0.5, from 0.6 s on it is 0. The huge initial _gradeAge keeps the word
        // invisible before the first judgement.
        c.a = _gradeAge < kGradeSeconds
                  ? 1.0f - std::max(0.0f, _gradeAge - kGradeSeconds / 2) * 2 / kGradeSeconds
                  : 0;
        _grade->SetColor(c);
        PlaceAtCharacter();
    }
    if (_stats) {
        bool changed = false;
        // The translated words are kept and looked up again when the language changes, which also
        // forces the line to be rewritten.
        if (std::string language = CurrentLanguage(); language != _language) {
            _language = std::move(language);
            _comboWord = Tr("combo", _language);
            _livesWord = Tr("lives", _language);
            changed = true;
        }
        // Written only when a figure or the language changes: most frames show the same line.
        if (s.combo != _shownCombo || s.accuracy() != _shownAccuracy || judgement->livesLeft() != _shownLives)
            changed = true;
        _shownCombo = s.combo;
        _shownAccuracy = s.accuracy();
        _shownLives = judgement->livesLeft();
        if (changed) {
            char buf[96];
            std::snprintf(buf, sizeof buf, " %d    %.1f%%    ", s.combo, s.accuracy());
            std::string shown = _comboWord + buf + _livesWord;
            std::snprintf(buf, sizeof buf, " %d", judgement->livesLeft());
            shown += buf;
            // The accuracy can change without showing in one decimal: 95.01 and 95.04 both read
            // 95.0%, and then the text is left alone.
            if (_stats->text != shown) _stats->text = std::move(shown);
        }
    }
    // Ticks: the newest brightest; the mean below the bar. They change only with the tally.
    const BarKey bar{&s, s.pressesJudged(), s.judged(), s.stray};
    // This leaves Update, so work needed in each frame has to come before the bar.
    if (bar == _barShown) return;
    _barShown = bar;
    const size_t n = s.recent.size();
    for (size_t i = 0; i < _ticks.size(); ++i) {
        Image* tick = _ticks[i].Get();
        if (!tick) continue;
        // Fewer errors than ticks so far: the spare ticks are hidden, which also clears marks left
        // from an earlier tally.
        if (i >= n) {
            tick->SetColor({1, 1, 1, 0});
            continue;
        }
        const double e = s.recent[i];
        // Placed only when it moves: placing one lays out its path up to the canvas.
        if (const float at = BarOffset(e); at != _tickAt[i]) {
            // The stored places start as NaN, which equals nothing, so a first tick at exactly 0
            // is placed too.
            _tickAt[i] = at;
            static_cast<RectTransform*>(tick->transform())->SetAnchoredPosition({at, 0});
        }
        Color c = GradeColor(GradeFor(e));
        // With four errors the alphas are about 0.51, 0.68, 0.84 and 1; the last entry is always
        // fully opaque.
        c.a = 0.35f + 0.65f * static_cast<float>(i + 1) / static_cast<float>(n);
        tick->SetColor(c);
    }
    if (Image* mean = _mean.Get()) {
        if (const float at = BarOffset(s.recentMean()); at != _meanAt) {
            _meanAt = at;
            static_cast<RectTransform*>(mean->transform())->SetAnchoredPosition({at, -38});
        }
        // With no errors there is no mean to show, so the marker goes transparent.
        mean->SetColor({1, 0.85f, 0.2f, n ? 1.0f : 0.0f});
    }
}

}  // namespace game
