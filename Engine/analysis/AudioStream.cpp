/*
 * Opens an audio file through libsndfile and hands it out as mono blocks. Open turns away unusable
 * files before any block buffer is sized, then stores the format that ReadMono relies on. ReadMono
 * is called repeatedly until it gives an empty block or fails; each call continues where the last
 * one stopped and adds to a running frame count that bounds the total length.
 */
#include "Engine/analysis/AudioStream.h"

#include <sndfile.h>

#include <cstdint>
#include <cstdio>
#include <system_error>

#include "Engine/audio/AudioBounds.h"
#include "Engine/audio/OpenFailure.h"

namespace engine::analysis {

void AudioStream::Closer::operator()(SNDFILE* file) const {
    sf_close(file);
}

std::optional<AudioStream> AudioStream::Open(const std::filesystem::path& path, std::string& error) {
    std::error_code ec;
    // The error_code form turns a failed lookup into a message instead of an exception. Symbolic
    // links are followed, so a link to a regular file passes.
    const auto status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status)) {
        error = "cannot open '" + path.string() + "': no such file";
        return std::nullopt;
    }
    if (!std::filesystem::is_regular_file(status)) {
        error = "cannot open '" + path.string() + "': not a regular file";
        return std::nullopt;
    }
    // If the size cannot be read, the file is not called empty; sf_open gets to judge it.
    if (std::filesystem::file_size(path, ec) == 0 && !ec) {
        error = "cannot decode '" + path.string() + "': the file is empty";
        return std::nullopt;
    }
    SF_INFO info{};
    SNDFILE* raw = sf_open(path.c_str(), SFM_READ, &info);
    if (raw == nullptr) {
        // No handle exists after a failed open, so the reason comes from the library's global
        // error state.
        const std::string reason = sf_strerror(nullptr);
        // The file's first bytes go into the description of the failure; got stays 0 if it cannot
        // be read here either.
        uint8_t head[16] = {};
        size_t got = 0;
        if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
            got = std::fread(head, 1, sizeof head, f);
            std::fclose(f);
        }
        error = "cannot decode '" + path.string() +
                "': " + DescribeOpenFailure(reason, head, got, path.filename().string());
        return std::nullopt;
    }
    AudioStream stream;
    // The stream owns the handle from here, so the early returns below close it.
    stream._file.reset(raw);
    if (info.samplerate <= 0 || info.channels <= 0) {
        error = "cannot decode '" + path.string() + "': no sample rate or no channels";
        return std::nullopt;
    }
    // libsndfile gives SF_COUNT_MAX for a length it cannot tell (an Ogg file cut short has no last
    // page): unknown, not over three hours. The decode loop still stops at three hours.
    const std::int64_t frames = info.frames < SF_COUNT_MAX ? info.frames : -1;
    // The block buffers and the analyser's transform are sized from these, so they are checked first.
    if (std::string refused = AudioBounds::CheckHeader(info.samplerate, info.channels, frames);
        !refused.empty()) {
        error = "refused '" + path.string() + "': " + refused;
        return std::nullopt;
    }
    stream._sampleRate = info.samplerate;
    stream._channels = info.channels;
    // An unknown length is stored as -1; AnalyzeFile reports decoding progress and compares
    // lengths only when this is above 0.
    stream._announcedFrames = frames;
    stream._speed = std::make_shared<DecodeSpeedGuard>(info.samplerate);
    // libsndfile notes a chunk length it had to correct as "... (should be N)" in its log.
    std::string log(4096, '\0');
    sf_command(raw, SFC_GET_LOG_INFO, log.data(), static_cast<int>(log.size()));
    // The second search starts at the data chunk's entry, so a correction noted only for an
    // earlier chunk does not count.
    stream._shorterThanHeader = log.find("data : ") != std::string::npos &&
                                log.find("(should be", log.find("data : ")) != std::string::npos;
    return stream;
}

bool AudioStream::ReadMono(std::vector<float>& out, std::size_t maxFrames, std::string& error) {
    const std::size_t channels = static_cast<std::size_t>(_channels);
    // The buffer is kept between calls, so equal block sizes allocate only once.
    _interleaved.resize(maxFrames * channels);
    _speed->Begin();
    const sf_count_t got =
        sf_readf_float(_file.get(), _interleaved.data(), static_cast<sf_count_t>(maxFrames));
    // Speed is judged before the decoder's own error, so a read that is both slow and broken is
    // reported as too slow.
    if (!_speed->End(got)) {
        error = DecodeSpeedGuard::TooSlow();
        out.clear();
        return false;
    }
    // Zero frames mean either the end or a failure, and only sf_error tells which.
    if (got < 0 || (got == 0 && sf_error(_file.get()) != SF_ERR_NO_ERROR)) {
        // AnalyzeFile looks for the prefix "decoding failed" to keep the audio read so far; with
        // other wording it would reject the whole file.
        error = std::string("decoding failed: ") + sf_strerror(_file.get());
        out.clear();
        return false;
    }
    // Counting decoded frames enforces the length limit even where the header gave no length.
    _decodedFrames += got;
    if (AudioBounds::TooManyFrames(_decodedFrames, _sampleRate)) {
        error = AudioBounds::TooLong();
        out.clear();
        return false;
    }
    const std::size_t frames = static_cast<std::size_t>(got);
    // At the end of the file this leaves out empty, which is the caller's signal to stop.
    out.resize(frames);
    if (channels == 1) {
        std::copy(_interleaved.begin(), _interleaved.begin() + static_cast<std::ptrdiff_t>(frames),
                  out.begin());
        return true;
    }
    const float* in = _interleaved.data();
    if (channels == 2) {
        for (std::size_t i = 0; i < frames; ++i)
            out[i] = 0.5f * (in[2 * i] + in[2 * i + 1]);
        return true;
    }
    // Averaging keeps the level independent of the channel count: six channels at 0.5 sum to 3.0
    // and give 0.5 again.
    const float scale = 1.0f / static_cast<float>(channels);
    for (std::size_t i = 0; i < frames; ++i) {
        float sum = 0.0f;
        for (std::size_t c = 0; c < channels; ++c)
            sum += _interleaved[i * channels + c];
        out[i] = sum * scale;
    }
    return true;
}

}  // namespace engine::analysis
