// The fixed latency correction (kLatencySeconds) against sounds with known onset times: each voice
// alone and the full groove, at several tempi. The correction was chosen from this measurement; the
// test keeps it honest when the envelope or the tracker changes.
#include <gtest/gtest.h>

#include "Engine/analysis/BeatAnalyzer.h"
#include "Tests/analysis/BeatMatch.h"
#include "Tests/analysis/SyntheticSong.h"

namespace engine::analysis {
namespace {

using namespace tamsine::testaudio;

AnalysisOutcome AnalyseInMemory(std::vector<Hit> hits, double seconds, int rate = 44100) {
    SongRenderer renderer(rate, std::move(hits));
    BeatAnalyzer analyzer(rate);
    std::vector<float> block(4096);
    for (std::int64_t n = 0; n < static_cast<std::int64_t>(seconds * rate); n += 4096) {
        renderer.Render(n, block);
        analyzer.Push(block);
    }
    return analyzer.Finish();
}

TEST(Latency, BeatsAreNeitherEarlyNorLateOnSyntheticVoices) {
    const struct {
        const char* name;
        bool groove;
        Voice voice;
    } voices[] = {{"click", false, Voice::Click}, {"kick", false, Voice::Kick},
                  {"snare", false, Voice::Snare}, {"hat", false, Voice::Hat},
                  {"bass", false, Voice::Bass},   {"pad", false, Voice::Pad},
                  {"groove", true, Voice::Click}};
    std::vector<double> medians;
    for (const auto& v : voices) {
        for (double bpm : {90.0, 128.0}) {
            const std::vector<double> truth = SteadyBeats(bpm, 20.0, 0.37);
            std::vector<Hit> hits;
            if (v.groove) {
                hits = Groove(truth);
            } else {
                for (double t : truth)
                    hits.push_back({t, v.voice, 0.5, 110.0});
            }
            const AnalysisOutcome out = AnalyseInMemory(hits, 20.0);
            ASSERT_TRUE(out.Ok()) << v.name << ": " << out.error;
            const MatchStats m = MatchBeats(out.result->beats, truth, 2.0, 19.0);
            ASSERT_GE(m.FMeasure(), 0.95) << v.name << " at " << bpm;
            // Attack times differ from voice to voice (instant to 25 ms), and so does their delay:
            // about 1 ms for a click to 10 ms for the pad before the correction.
            EXPECT_NEAR(m.medianErrorSeconds, 0.0, 0.007) << v.name << " at " << bpm;
            medians.push_back(m.medianErrorSeconds);
        }
    }
    std::sort(medians.begin(), medians.end());
    EXPECT_NEAR(medians[medians.size() / 2], 0.0, 0.0015);
}

}  // namespace
}  // namespace engine::analysis
