#pragma once
// The page's frame cost: main-thread milliseconds per frame (input, the world's frame, sound,
// drawing), over all frames and over the frames of play, for the console report.
#include <string>
#include <vector>

namespace webapp {

class FrameStats {
public:
    // `playing`: the frame belongs to a play-through (the goal applies to those).
    void Add(double ms, bool playing);
    // "web: frames=… cpu_ms_mean=… cpu_ms_p95=… cpu_ms_max=… play_frames=… play_cpu_ms_mean=…
    //  play_cpu_ms_p95=… audio_restarts=…"
    std::string Line(long long audioRestarts) const;

private:
    std::vector<float> _all, _play;
};

// The value below which `share` (0..1) of the samples lie; 0 for none.
double Percentile(std::vector<float> samples, double share);

}  // namespace webapp
