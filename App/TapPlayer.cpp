#include "App/TapPlayer.h"

#include <algorithm>
#include <random>

#include "Engine/audio/AudioSettings.h"
#include "Engine/core/World.h"
#include "Engine/input/Input.h"
#include "Engine/ui/Button.h"
#include "Engine/ui/UIService.h"
#include "Game/AdvancedMusicManager.h"
#include "Path/LineGenerator.h"
#include "Path/PressJudgement.h"
#include "Timing/PreciseJudge.h"
#include "Timing/TimingTarget.h"

namespace app {

bool TapPlayer::Plan(engine::World& world) {
    game::LineGenerator* line = _line.Get();
    auto* amm = world.FindObjectOfType<game::AdvancedMusicManager>();
    if (!line || !amm || !amm->isPlaying || !amm->analysisResult) return false;
    std::vector<float> beats;
    for (const game::BeatData& b : amm->analysisResult->beats)
        beats.push_back(b.time);
    std::set<int32_t> bugs;
    for (const auto& [point, obstacle] : line->obstaclesAtPoint)
        bugs.insert(point);
    const auto targets = game::BuildTargets(beats, bugs, line->disconnectIndices);
    std::mt19937_64 rng(_tap.seed);
    std::normal_distribution<double> jitter(0.0, _tap.jitterMs / 1000.0);
    for (const game::TimingTarget& t : targets) {
        const double noise = _tap.jitterMs > 0 ? jitter(rng) : 0.0;
        _planned.push_back(t.time + noise + _tap.biasMs / 1000.0);
    }
    std::sort(_planned.begin(), _planned.end());
    // A press the plan put before now cannot be made any more.
    const double heardNow = amm->MusicTimeNow() - engine::AudioSettings::outputLatency();
    while (_next < _planned.size() && _planned[_next] < heardNow)
        ++_next;
    return true;
}

void TapPlayer::OnPreUpdate(engine::World& world) {
    if (!_line && world.time().frameCount >= _nextSearchFrame) {
        _line = engine::Handle<game::LineGenerator>(world.FindObjectOfType<game::LineGenerator>());
        _nextSearchFrame = world.time().frameCount + 15;
    }
    if (!_planDone) _planDone = Plan(world);
    if (!_planDone) return;
    game::AdvancedMusicManager* amm = game::AdvancedMusicManager::Existing();
    if (!amm) return;
    engine::InputState& input = world.Get<engine::InputState>();
    // Heard music time to the input clock, as it stands now; a press is due once its moment on
    // the input clock has come by this frame's poll.
    const double toInput = input.Now() - amm->MusicTimeNow() + engine::AudioSettings::outputLatency();
    const double now = input.frameTime();
    if (_next >= _planned.size() || _planned[_next] + toInput > now) return;
    engine::Button* hit = nullptr;
    for (engine::Button* b : world.FindObjectsOfType<engine::Button>())
        if (b->gameObject()->name == "HitBtn") hit = b;
    auto centre = hit ? engine::UIService::ScreenCenterOf(*hit->gameObject()) : std::nullopt;
    // Every press due by this frame's poll, each a finger that goes down at its moment and lifts
    // again: the HUD reads them as presses this frame.
    for (; _next < _planned.size() && _planned[_next] + toInput <= now; ++_next) {
        if (!centre) continue;
        const int64_t finger = 1000 + static_cast<int64_t>(_next);
        const double at = _planned[_next] + toInput;
        input.OnFinger(finger, true, *centre, at);
        input.OnFinger(finger, false, *centre, at);
        ++_presses;
    }
}

}  // namespace app
