#include "UI/CountdownPanel.h"

#include <cmath>
#include <string>

#include "Engine/audio/AudioListener.h"
#include "Engine/ui/Text.h"
#include "Library/SettingsStore.h"
#include "ProjectBase/UI/UIManager.h"
#include "Timing/TimingSession.h"
#include "Timing/TimingSettings.h"

namespace game {

bool CountdownPanel::Wanted() {
    World* world = World::Current();
    if (!world) return false;
    switch (world->Get<SettingsStore>().current().resumeCountdown) {
        case 1:
            return true;
        case 2:
            return false;
        default: {
            // The run's mode: the command line's --judge counts as much as the stored one.
            TimingSession* timing = world->Find<TimingSession>();
            return (timing ? timing->mode() : LoadJudgeMode()) == JudgeMode::Precise;
        }
    }
}

void CountdownPanel::Start() {
    Time::SetTimeScale(0);
    AudioListener::SetPause(true);
    _end = Time::unscaledTime() + seconds;
}

void CountdownPanel::Update() {
    if (_done) return;
    const double left = _end - Time::unscaledTime();
    if (Text* t = GetControler<Text>("CountText"))
        // A millisecond of slack: the clock's float rounding must not show a "4" at the start.
        t->text = std::to_string(std::max(1, static_cast<int>(std::ceil(left - 0.001))));
    if (left > 0) return;
    _done = true;
    UIManager::Instance().HidePanel("CountdownPanel");
}

// Closing it by any way (the count's end, a retry, leaving the game) lets play run again.
void CountdownPanel::OnDestroy() {
    Time::SetTimeScale(1);
    AudioListener::SetPause(false);
}

}  // namespace game
