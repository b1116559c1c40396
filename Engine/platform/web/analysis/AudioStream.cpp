// The analyser's file reader in the browser build: the sound file reader of the web audio
// folder (Ogg Vorbis, WAV; the browser's own decoder hands other formats over as float WAV).
// The file handle type that the header names opaquely is defined here.
#include "Engine/analysis/AudioStream.h"

#include <system_error>

#include "Engine/audio/AudioBounds.h"
#include "Engine/core/ReadStream.h"
#include "Engine/platform/web/audio/SoundFile.h"

// Stands in the global namespace because libsndfile's SNDFILE is another name for this struct; the
// handle the stream holds is thus a wrapper around the browser build's reader.
struct sf_private_tag {
    std::unique_ptr<engine::web::SoundFile> file;
};

namespace engine::analysis {

// Must come after the struct's definition: deleting the complete type also destroys the SoundFile
// inside.
void AudioStream::Closer::operator()(SNDFILE* file) const {
    delete file;
}

std::optional<AudioStream> AudioStream::Open(const std::filesystem::path& path, std::string& error) {
    std::error_code ec;
    // With an error code passed in, a failed lookup does not throw and is reported through the
    // checks below.
    const auto status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status)) {
        error = "cannot open '" + path.string() + "': no such file";
        return std::nullopt;
    }
    if (!std::filesystem::is_regular_file(status)) {
        error = "cannot open '" + path.string() + "': not a regular file";
        return std::nullopt;
    }
    auto in = OpenFileStream(path);
    if (!in) {
        error = "cannot open '" + path.string() + "'";
        return std::nullopt;
    }
    std::string reason;
    // The whole file is read into memory first, so decoding no longer needs the input stream,
    // which closes when this function returns.
    auto file = web::SoundFile::Open(ReadAll(*in), reason);
    if (!file) {
        error = "cannot decode '" + path.string() + "': " + reason;
        return std::nullopt;
    }
    // An empty string means the header is accepted. This runs before ReadMono sizes its buffer
    // from the channel count.
    if (std::string refused = AudioBounds::CheckHeader(file->sampleRate(), file->channels(), file->frames());
        !refused.empty()) {
        error = "cannot decode '" + path.string() + "': " + refused;
        return std::nullopt;
    }
    AudioStream stream;
    stream._speed = std::make_shared<DecodeSpeedGuard>(file->sampleRate());
    stream._sampleRate = file->sampleRate();
    stream._channels = file->channels();
    // A negative frame count is announced as 0.
    stream._announcedFrames = std::max<std::int64_t>(0, file->frames());
    // The reader is moved away here, so every value taken from it has to be read above.
    stream._file.reset(new sf_private_tag{std::move(file)});
    return stream;
}

// Decodes up to maxFrames frames and averages their channels. At the end of the file it returns
// true with `out` empty; on failure it returns false, with `out` cleared and `error` set.
bool AudioStream::ReadMono(std::vector<float>& out, std::size_t maxFrames, std::string& error) {
    const std::size_t channels = static_cast<std::size_t>(_channels);
    _interleaved.resize(maxFrames * channels);
    _speed->Begin();
    const std::int64_t got = _file->file->Read(_interleaved.data(), static_cast<std::int64_t>(maxFrames));
    // The speed check comes before the damage check, so a read that fails both is reported as too
    // slow.
    if (!_speed->End(got)) {
        error = DecodeSpeedGuard::TooSlow();
        out.clear();
        return false;
    }
    if (got < 0) {
        error = "decoding failed: the file is damaged";
        out.clear();
        return false;
    }
    _decodedFrames += got;
    // The running total is checked as well, since the decoded length need not match the header's.
    if (AudioBounds::TooManyFrames(_decodedFrames, _sampleRate)) {
        error = AudioBounds::TooLong();
        out.clear();
        return false;
    }
    const auto frames = static_cast<std::size_t>(got);
    out.resize(frames);
    const float scale = 1.0f / static_cast<float>(channels);
    for (std::size_t i = 0; i < frames; ++i) {
        float sum = 0.0f;
        for (std::size_t c = 0; c < channels; ++c)
            sum += _interleaved[i * channels + c];
        // The mean, not the sum, keeps the level: stereo samples 0.2 and 0.6 give 0.4.
        out[i] = sum * scale;
    }
    return true;
}

}  // namespace engine::analysis
