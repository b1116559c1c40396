/*
 * Builds one row per entry of kItems and sends each press on a row to Step, which changes the
 * value, stores it and has Show rewrite every text. Values come from two places: the offset and
 * judge mode from the timing settings, the rest from the SettingsStore. A key row only sets
 * _capturing in Step; Update then waits for the key and hands it to Bind. Update also redraws when
 * the saved offset differs from the one shown.
 */
#include "UI/SettingsPanel.h"

#include <algorithm>
#include <cmath>

#include "Engine/core/Format.h"
#include "Engine/input/Input.h"
#include "Engine/input/KeyNames.h"
#include "Engine/ui/Button.h"
#include "Library/Localization.h"
#include "Library/SettingsStore.h"
#include "ProjectBase/ResManager/ResManager.h"
#include "ProjectBase/UI/UIManager.h"
#include "Timing/TimingSession.h"
#include "Timing/TimingSettings.h"
#include "UI/CalibrationPanel.h"

namespace game {

namespace {

using Item = SettingsPanel::Item;

struct ItemInfo {
    Item item;
    const char* label;
};
// The order here is the order of the rows on screen; an item missing here gets no row.
constexpr ItemInfo kItems[] = {
    {Item::Music, "musicVolume"},    {Item::Effects, "effectsVolume"}, {Item::Offset, "audioOffset"},
    {Item::Judge, "judgeMode"},      {Item::Difficulty, "difficulty"}, {Item::Language, "language"},
    {Item::Motion, "reducedMotion"}, {Item::FullScreen, "fullScreen"}, {Item::Hit, "hitKey"},
    {Item::Dash, "dashKey"},         {Item::Pause, "pauseKey"},
};

// Whatever is not Hit or Dash becomes Pause, so only the three key items may be passed.
GameAction ActionOf(Item item) {
    return item == Item::Hit ? GameAction::Hit : item == Item::Dash ? GameAction::Dash : GameAction::Pause;
}

// Wraps at both ends: of three options, step 1 from index 2 gives 0, and step -1 from index 0
// gives (-1 + 3) % 3 = 2. The added n is needed because % keeps the minus sign. An unknown value
// counts as index 0; the options must not be empty.
std::string Cycle(const std::string& value, std::initializer_list<const char*> options, int step) {
    std::vector<std::string> all(options.begin(), options.end());
    auto it = std::find(all.begin(), all.end(), value);
    const int at = it == all.end() ? 0 : static_cast<int>(it - all.begin());
    const int n = static_cast<int>(all.size());
    return all[static_cast<size_t>(((at + step) % n + n) % n)];
}

SettingsStore& Store() {
    return World::Current()->Get<SettingsStore>();
}

}  // namespace

void SettingsPanel::Start() {
    MakeRows();
    Show();
}

void SettingsPanel::MakeRows() {
    if (!rows) return;
    int i = 0;
    for (const ItemInfo& info : kItems) {
        GameObject* obj = ResManager::Instance().Load<GameObject>("UI/SettingRow");
        if (!obj) return;
        obj->transform()->SetParent(rows.Get(), false);
        // Rows go down from the top: at a row height of 130 the third sits at -260.
        if (auto* rt = dynamic_cast<RectTransform*>(obj->transform()))
            rt->SetAnchoredPosition({0, -static_cast<float>(i++) * rowHeight});
        Row row{info.item, {}, {}};
        if (Transform* t = obj->transform()->Find("Label"))
            row.label = Handle<Text>(t->gameObject()->GetComponent<Text>());
        if (Transform* t = obj->transform()->Find("Value"))
            row.value = Handle<Text>(t->gameObject()->GetComponent<Text>());
        auto hook = [&](const char* child, int direction) {
            Transform* t = obj->transform()->Find(child);
            Button* b = t ? t->gameObject()->GetComponent<Button>() : nullptr;
            // The listener outlives this loop, so it copies the item and direction and tests its
            // handle to the panel before use.
            if (b)
                b->onClick.AddListener([self = Handle<SettingsPanel>(this), item = info.item, direction] {
                    if (self) self->Step(item, direction);
                });
        };
        hook("MinusBtn", -1);
        hook("PlusBtn", 1);
        // A tap on the value acts as plus.
        hook("Value", 1);
        _rows.push_back(row);
    }
}

std::string SettingsPanel::ValueOf(Item item) const {
    const GameSettings& s = Store().current();
    auto onOff = [](bool b) { return Tr(b ? "on" : "off"); };
    switch (item) {
        case Item::Music:
            // Rounded, as a cast alone would show a product just under a whole percent one too
            // low.
            return std::to_string(static_cast<int>(std::lround(s.musicVolume * 100))) + "%";
        case Item::Effects:
            return std::to_string(static_cast<int>(std::lround(s.effectsVolume * 100))) + "%";
        case Item::Offset:
            return std::to_string(LoadAudioOffsetMs()) + " ms";
        case Item::Judge:
            return Tr(JudgeModeName(LoadJudgeMode()));
        case Item::Difficulty:
            return Tr(s.defaultDifficulty);
        case Item::Language:
            return s.language == "en" ? "English" : "中文";
        case Item::Motion:
            return onOff(s.reducedMotion);
        case Item::FullScreen:
            return onOff(s.fullScreen);
        case Item::Hit:
        case Item::Dash:
        case Item::Pause:
            if (_capturing && _captureFor == ActionOf(item)) return "…";
            return s.KeyFor(ActionOf(item));
    }
    return {};
}

void SettingsPanel::Show() {
    for (Row& row : _rows) {
        for (const ItemInfo& info : kItems)
            if (info.item == row.item && row.label) row.label->text = Tr(info.label);
        if (row.value) row.value->text = ValueOf(row.item);
    }
    if (Text* heading = GetControler<Text>("HeadingText")) heading->text = Tr("settings");
    if (Text* message = GetControler<Text>("MessageText")) message->text = _message;
    if (Text* back = GetControler<Text>("BackLabel")) back->text = Tr("back");
    if (Text* calibrate = GetControler<Text>("CalibrateLabel")) calibrate->text = Tr("calibrate");
    // Noted so that Update redraws only on a change made elsewhere.
    _shownOffsetMs = LoadAudioOffsetMs();
}

void SettingsPanel::Step(Item item, int direction) {
    GameSettings s = Store().current();
    _message.clear();
    // Rounding to whole tenths keeps repeated steps from drifting: 0.3 goes to 0.4, and 1.0 stays
    // at 1.0 on plus.
    auto volume = [&](float v) {
        return std::clamp(std::round((v + 0.1f * static_cast<float>(direction)) * 10) / 10, 0.0f, 1.0f);
    };
    switch (item) {
        case Item::Music:
            s.musicVolume = volume(s.musicVolume);
            break;
        case Item::Effects:
            s.effectsVolume = volume(s.effectsVolume);
            break;
        case Item::Offset:
            // Saved directly; the offset and judge mode are not part of s.
            SaveAudioOffsetMs(LoadAudioOffsetMs() + 5 * direction);
            break;
        case Item::Judge:
            SaveJudgeMode(LoadJudgeMode() == JudgeMode::Precise ? JudgeMode::Classic : JudgeMode::Precise);
            break;
        case Item::Difficulty:
            s.defaultDifficulty = Cycle(s.defaultDifficulty, {"Easy", "Normal", "Hard"}, direction);
            break;
        case Item::Language:
            s.language = s.language == "en" ? "zh" : "en";
            break;
        case Item::Motion:
            s.reducedMotion = !s.reducedMotion;
            break;
        case Item::FullScreen:
            s.fullScreen = !s.fullScreen;
            break;
        case Item::Hit:
        case Item::Dash:
        case Item::Pause:
            // Either direction starts the wait; the binding itself is made in Update.
            _capturing = true;
            _captureFor = ActionOf(item);
            break;
    }
    Store().Set(s);
    if (item == Item::Offset || item == Item::Judge) ApplyTimingToSession();
    Show();
}

// Without a session there is nothing to push to; the values stay in the saved settings.
void SettingsPanel::ApplyTimingToSession() {
    // The next run takes them, even when the session read the older ones already.
    if (auto* session = World::Current()->Find<TimingSession>()) {
        session->SetMode(LoadJudgeMode());
        session->SetOffsetMs(LoadAudioOffsetMs());
    }
}

bool SettingsPanel::calibrating() const {
    for (CalibrationPanel* open : FindObjectsOfType<CalibrationPanel>())
        if (open->gameObject()->activeInHierarchy()) return true;
    return false;
}

void SettingsPanel::Update() {
    // A calibration accepted over this screen changes the offset shown.
    if (const int32_t offset = LoadAudioOffsetMs(); offset != _shownOffsetMs) Show();
    if (!_capturing) return;
    // Escape gives up the wait, except for Pause, which may be bound to it.
    if (Input::GetKeyDown("escape") && _captureFor != GameAction::Pause) {
        _capturing = false;
        Show();
        return;
    }
    // The first known key pressed this frame is taken. Bind's answer becomes the message, and
    // _capturing is off before Show so the row shows a key again and not the dots.
    for (std::string_view name : engine::KnownKeyNames()) {
        if (!Input::GetKeyDown(name)) continue;
        _capturing = false;
        _message = Store().Bind(_captureFor, std::string(name));
        Show();
        return;
    }
}

void SettingsPanel::OnBtnClick(const std::string& btnName) {
    // The calibration over this screen takes Escape and the taps; it closes itself.
    if (calibrating()) return;
    if (btnName == "BackBtn") {
        UIManager::Instance().HidePanel("SettingsPanel");
    } else if (btnName == "CalibrateOffsetBtn") {
        // Otherwise a key pressed in the calibration would be taken as the binding.
        _capturing = false;
        CalibrationPanel::Open();
    }
}

}  // namespace game
