#pragma once
// The beat analysis as the game reads it from its JSON text: tempo, beats in file order, length.
#include <string_view>
#include <tuple>
#include <vector>

#include "ProjectBase/EngineApi.h"

namespace game {

struct BeatData {
    float time = 0;        // seconds from the start of the song
    bool is_beat = false;  // the analyser's flag; nothing depends on it

    static constexpr std::string_view kTypeName = "BeatData";
    static constexpr auto Fields() {
        return std::tuple{Field("time", &BeatData::time), Field("is_beat", &BeatData::is_beat)};
    }
};

struct MusicAnalysisResult {
    float tempo = 0;  // beats per minute
    std::vector<BeatData> beats;
    float audio_duration = 0;  // seconds; read, never used

    static constexpr std::string_view kTypeName = "MusicAnalysisResult";
    static constexpr auto Fields() {
        return std::tuple{Field("tempo", &MusicAnalysisResult::tempo),
                          Field("beats", &MusicAnalysisResult::beats),
                          Field("audio_duration", &MusicAnalysisResult::audio_duration)};
    }
};

}  // namespace game
