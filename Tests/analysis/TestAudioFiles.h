/*
 * Gives tests a folder that deletes itself and writes generated sound into it. WriteSong wraps a
 * SongRenderer as a BlockSource, and WriteAudio pulls mono blocks from that source in rising
 * order, spreads them over the channels and hands them to libsndfile. Only one block is in memory
 * at a time, so long songs cost no more than short ones. The format constants at the end are meant
 * for the format argument of both writers.
 */
#pragma once
// Temporary folders and audio files for the analysis tests, written with libsndfile.
#include <sndfile.h>

#include <filesystem>
#include <functional>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "Tests/analysis/SyntheticSong.h"

namespace tamsine::testaudio {

// A fresh folder under the system temp folder, removed with everything in it at the end.
class TempFolder {
public:
    TempFolder() {
        std::random_device seed;
        // The random suffix keeps test processes that run at the same time out of each other's
        // folders.
        _path = std::filesystem::temp_directory_path() / ("tamsine-analysis-" + std::to_string(seed()));
        std::filesystem::create_directories(_path);
    }
    ~TempFolder() {
        // The overload with an error code does not throw for file system errors, and an exception
        // leaving a destructor would end the test program.
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    // A copy would delete the folder while the other object still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return _path; }
    std::filesystem::path operator/(const std::string& name) const { return _path / name; }

private:
    std::filesystem::path _path;
};

// Fills a block that starts at the given sample index.
using BlockSource = std::function<void(std::int64_t first, std::span<float> out)>;

// format: SF_FORMAT_WAV | SF_FORMAT_PCM_16, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, ... Mono sources are
// copied to every channel. Returns false if libsndfile refuses.
inline bool WriteAudio(const std::filesystem::path& path, int format, int sampleRate, int channels,
                       std::int64_t frames, const BlockSource& source) {
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr) return false;
    constexpr std::int64_t kBlock = 8192;
    std::vector<float> mono(kBlock);
    std::vector<float> interleaved(kBlock * channels);
    bool ok = true;
    for (std::int64_t n = 0; n < frames && ok; n += kBlock) {
        // The last block may be shorter: 20000 frames are written as 8192, 8192 and 3616.
        const auto count = static_cast<std::size_t>(std::min(kBlock, frames - n));
        source(n, std::span<float>(mono.data(), count));
        for (std::size_t i = 0; i < count; ++i) {
            for (int c = 0; c < channels; ++c)
                interleaved[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] = mono[i];
        }
        // libsndfile counts frames here, not single samples, so the channel count does not enter.
        // A short write ends the loop.
        ok = sf_writef_float(file, interleaved.data(), static_cast<sf_count_t>(count)) ==
             static_cast<sf_count_t>(count);
    }
    // sf_close comes first in the condition so that the file is closed even after a failed write.
    // It returns 0 on success.
    return sf_close(file) == 0 && ok;
}

inline bool WriteSong(const std::filesystem::path& path, int format, int sampleRate, int channels,
                      double seconds, std::vector<Hit> hits) {
    // The callback is a const lambda while Render moves a cursor, so the renderer is held through
    // a pointer, which copies of the callback also share. That cursor only moves forward, which
    // suits the rising blocks of WriteAudio.
    auto renderer = std::make_shared<SongRenderer>(sampleRate, std::move(hits));
    return WriteAudio(path, format, sampleRate, channels, static_cast<std::int64_t>(seconds * sampleRate),
                      [renderer](std::int64_t first, std::span<float> out) { renderer->Render(first, out); });
}

inline void WriteText(const std::filesystem::path& path, const std::string& text) {
    // Binary mode writes line ends as given on every platform.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return;
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

inline constexpr int kWav16 = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
inline constexpr int kFlac16 = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
inline constexpr int kOggVorbis = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
inline constexpr int kOggOpus = SF_FORMAT_OGG | SF_FORMAT_OPUS;
inline constexpr int kMp3 = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;

}  // namespace tamsine::testaudio
