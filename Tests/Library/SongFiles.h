#pragma once
// Small song files made by the tests: a tone in a WAV, with or without title and artist tags.
#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace game::test {

inline bool WriteToneWav(const std::filesystem::path& path, double seconds, const std::string& title = "",
                         const std::string& artist = "", int rate = 22050) {
    std::filesystem::create_directories(path.parent_path());
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f) return false;
    if (!title.empty()) sf_set_string(f, SF_STR_TITLE, title.c_str());
    if (!artist.empty()) sf_set_string(f, SF_STR_ARTIST, artist.c_str());
    std::vector<short> samples(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<short>(8000 * std::sin(2 * M_PI * 440 * static_cast<double>(i) / rate));
    sf_write_short(f, samples.data(), static_cast<sf_count_t>(samples.size()));
    sf_close(f);
    return true;
}

}  // namespace game::test
