/*
 * Loads each setting on first read and keeps it; a value set earlier prevents the load.
 */
#include "Timing/TimingSession.h"

#include "Timing/TimingSettings.h"

namespace game {

JudgeMode TimingSession::mode() {
    if (!_mode) _mode = LoadJudgeMode();
    return *_mode;
}

int32_t TimingSession::offsetMs() {
    if (!_offsetMs) _offsetMs = LoadAudioOffsetMs();
    return *_offsetMs;
}

}  // namespace game
