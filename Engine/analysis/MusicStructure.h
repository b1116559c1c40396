#pragma once
// What the beats carry beyond their times: how strong each one is, how loud the music around it is,
// where the bars and phrases start, and where the song changes into another section.
#include <vector>

#include "Engine/analysis/AnalysisResult.h"

namespace engine::analysis {

// The envelopes of one song as OnsetEnvelope and OnsetStrength leave them, at frameRate frames per
// second; spectra hold `groups` values per row, one row every spectrumFrames frames.
struct SongEnvelopes {
    const std::vector<float>& strength;
    const std::vector<float>& flux;
    const std::vector<float>& highFlux;
    const std::vector<float>& level;
    const std::vector<float>& spectra;
    int groups = 0;
    int spectrumFrames = 1;
    double frameRate = 100.0;
    double latencySeconds = 0.0;  // beat time = frame / frameRate + latency
};

struct MusicStructure {
    std::vector<BeatShape> shape;  // one per beat
    std::vector<Section> sections;
};

// beats: ascending, at least two.
MusicStructure FindMusicStructure(const std::vector<Beat>& beats, const SongEnvelopes& envelopes);

}  // namespace engine::analysis
