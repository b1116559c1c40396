#pragma once
// The frame cadence when vsync cannot give it: each frame's deadline is one period after the
// last, so short sleeps even out; a frame more than one period late starts a fresh cadence
// instead of rushing to catch up.
namespace engine {

class SdlFramePacer {
public:
    // When the next frame should begin, for the clock reading `now` (seconds) and the target
    // rate; with a rate of 0 or less the answer is `now` (no pacing).
    double NextDeadline(double now, int targetFps);
    void Reset() { _deadline = -1; }

    // Sleeps until the clock reaches `deadline`, without spinning.
    static void SleepUntil(double deadline, double (*clock)());

private:
    double _deadline = -1;
    int _fps = 0;
};

}  // namespace engine
