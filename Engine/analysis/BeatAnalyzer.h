#pragma once
// The analysis pipeline for one song, fed with mono samples as they are decoded:
// onset envelope -> onset strength -> tempo path -> beats -> result.
#include <span>

#include "Engine/analysis/AnalysisResult.h"
#include "Engine/analysis/OnsetEnvelope.h"

namespace engine::analysis {

// Added to every beat time. The flux peaks a little after a note starts (the rise spreads over the
// window and the comparison lags two hops), the later the slower the attack. Measured on synthetic
// sounds with known onsets: a drum-bass-pluck-pad groove peaks 5.3-5.9 ms late at 84-163 bpm
// (single voices: click 1, kick 1, hat 4, snare 5, pluck 5, bass 6, pad 10 ms), rounded to 5 ms.
// Tests/analysis/LatencyTest.cpp measures it again and checks what is left.
inline constexpr double kLatencySeconds = -0.005;

class BeatAnalyzer {
public:
    explicit BeatAnalyzer(int sampleRate) : _envelope(sampleRate) {}

    void Push(std::span<const float> mono) { _envelope.Push(mono); }
    // Ends the song: returns the beats, or why there are none (empty, silent, too short).
    AnalysisOutcome Finish();

private:
    OnsetEnvelope _envelope;
};

}  // namespace engine::analysis
