/*
 * Turns sound files or samples made in code into clips that hold their audio in at most one form:
 * an opened decoder not yet read, a finished buffer, or a stream. LoadAudioClip opens the decoder
 * and picks the form from the announced length and the options. A deferred clip becomes a buffer
 * when pcm() first runs DecodeAll, the same routine an immediate load uses. A load that fails
 * leaves none of the three, so the clip has length 0 and counts as empty.
 */
#include "Engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

#include "Engine/audio/AudioSystem.h"
#include "Engine/audio/ClipDecoder.h"
#include "Engine/audio/ClipStream.h"
#include "Engine/audio/PcmBuffer.h"
#include "Engine/audio/Resample.h"
#include "Engine/core/Log.h"
#include "Engine/core/World.h"

namespace engine {

namespace {
constexpr int kDefaultRate = 48000;
constexpr int64_t kReadChunk = 8192;

int CurrentOutputRate() {
    if (World* w = World::Current())
        if (AudioSystem* audio = w->Find<AudioSystem>()) return audio->sampleRate();
    return kDefaultRate;
}

void LogLoadError(const std::string& name, const std::string& why) {
    Debug::LogError("Audio clip '" + name + "' could not be loaded: " + why);
}
void LogLoadError(AudioClip& clip, const std::string& why) {
    clip.loadError = why;
    LogLoadError(clip.name, why);
}
}  // namespace

AudioClip::AudioClip() = default;
AudioClip::~AudioClip() = default;

const std::shared_ptr<PcmBuffer>& AudioClip::pcm() const {
    if (_undecoded) {
        // Taking the decoder out first makes this a single attempt: a later call returns _pcm as
        // it stands, even if decoding failed and left it null. The cast is needed because
        // DecodeAll writes _samples and _pcm, which are not mutable.
        std::unique_ptr<ClipDecoder> decoder = std::move(_undecoded);
        const_cast<AudioClip*>(this)->DecodeAll(*decoder);
    }
    return _pcm;
}

// Counts frames at the file's own rate, so converting the output rate leaves it unchanged: 66150
// frames at 44100 Hz last 1.5 s.
float AudioClip::length() const {
    return _frequency > 0 ? static_cast<float>(static_cast<double>(_samples) / _frequency) : 0.0f;
}

bool AudioClip::empty() const {
    return outputFrames() == 0;
}

int AudioClip::outputRate() const {
    if (_undecoded) return _undecoded->outputRate();
    if (_pcm) return _pcm->sampleRate;
    if (_stream) return _stream->sampleRate();
    return 0;
}

int64_t AudioClip::outputFrames() const {
    // Until the decode this is only what the header announces, so a clip can turn empty once its
    // first play finds no audio.
    if (_undecoded) return _undecoded->announcedOutputFrames();
    if (_pcm) return _pcm->frames();
    if (_stream) return _stream->length();
    return 0;
}

bool AudioClip::ConvertTo(int rate, std::string& error) {
    if (rate < 1) {
        error = "no output rate";
        return false;
    }
    // Empty clips must leave here: past this line one of the three forms exists, so when neither a
    // stream nor a decoder is set, _pcm can be dereferenced.
    if (outputRate() == rate || empty()) return true;
    if (_stream) return _stream->Reconfigure(rate, error);
    if (_undecoded) return _undecoded->SetOutputRate(rate, error);  // not read from yet
    // Voices still playing the old buffer keep it alive; new voices get the converted one.
    auto converted = std::make_shared<PcmBuffer>();
    converted->channels = _pcm->channels;
    converted->sampleRate = rate;
    converted->samples = ResampleInterleaved(_pcm->samples, _pcm->channels, _pcm->sampleRate, rate);
    _pcm = std::move(converted);
    return true;
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> interleaved, int channels,
                                             int frequency, int outputRate) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    if (channels < 1 || frequency < 1) {
        LogLoadError(*clip, "it needs at least one channel and a positive rate");
        return clip;
    }
    const auto ch = static_cast<size_t>(channels);
    // Integer division drops an incomplete last frame: 7 values in 2 channels make 3 frames, and
    // the resize below trims the data to 6.
    const size_t frames = interleaved.size() / ch;
    const int kept = std::min(channels, 2);
    auto pcm = std::make_shared<PcmBuffer>();
    pcm->channels = kept;
    if (kept != channels) {
        pcm->samples.resize(frames * static_cast<size_t>(kept));
        // Keeps the first two channels of each frame: with 6 channels, frame 1 is read from
        // indices 6 and 7 and written to 2 and 3.
        for (size_t i = 0; i < frames; ++i)
            for (int c = 0; c < kept; ++c)
                pcm->samples[i * kept + c] = interleaved[i * ch + c];
    } else {
        interleaved.resize(frames * ch);
        pcm->samples = std::move(interleaved);
    }
    int rate = outputRate > 0 ? outputRate : CurrentOutputRate();
    pcm->samples = ResampleInterleaved(pcm->samples, kept, frequency, rate);
    pcm->sampleRate = rate;
    // These describe the sound as it was given, so _channels may be 6 while the buffer holds 2.
    clip->_samples = static_cast<int64_t>(frames);
    clip->_frequency = frequency;
    clip->_channels = channels;
    clip->_pcm = std::move(pcm);
    return clip;
}

std::shared_ptr<AudioClip> LoadAudioClip(std::unique_ptr<ReadStream> stream, std::string name) {
    return LoadAudioClip(std::move(stream), std::move(name), AudioClipLoadOptions{});
}

std::shared_ptr<AudioClip> LoadAudioClip(std::unique_ptr<ReadStream> stream, std::string name,
                                         const AudioClipLoadOptions& options) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    std::string error;
    std::unique_ptr<ClipDecoder> decoder = ClipDecoder::Open(std::move(stream), error);
    if (!decoder) {
        LogLoadError(*clip, error);
        return clip;
    }
    const int rate = options.outputRate > 0 ? options.outputRate : CurrentOutputRate();
    // Copied out now because the decoder itself may be handed to the stream or the clip below.
    const int64_t announced = decoder->announcedFrames();
    const int fileRate = decoder->fileRate();
    const int fileChannels = decoder->fileChannels();

    // An unknown length never streams. At 44100 Hz and a limit of 20 s, 882000 frames are still
    // decoded whole and 882001 stream.
    if (announced > 0 && static_cast<double>(announced) / fileRate > options.streamLongerThan) {
        auto streamed = ClipStream::Create(std::move(decoder), rate, error, options.decodeStreams);
        if (!streamed) {
            LogLoadError(*clip, error);
            return clip;
        }
        streamed->name = clip->name;
        clip->_samples = announced;
        clip->_frequency = fileRate;
        clip->_channels = fileChannels;
        clip->_stream = std::move(streamed);
        return clip;
    }

    if (!decoder->SetOutputRate(rate, error)) {
        LogLoadError(*clip, error);
        return clip;
    }
    // Provisional until DecodeAll replaces it with the count really decoded.
    clip->_samples = announced;
    clip->_frequency = fileRate;
    clip->_channels = fileChannels;
    // Without an announced length, length() would be 0 until the first play, so such a file is
    // decoded at once.
    if (options.decodeWhenFirstPlayed && announced > 0)
        clip->_undecoded = std::move(decoder);
    else
        clip->DecodeAll(*decoder);
    return clip;
}

void AudioClip::DecodeAll(ClipDecoder& decoder) {
    const int rate = decoder.outputRate();
    const int64_t announced = decoder.announcedFrames();
    const int fileRate = decoder.fileRate();
    auto pcm = std::make_shared<PcmBuffer>();
    pcm->channels = decoder.channels();
    pcm->sampleRate = rate;
    const auto ch = static_cast<size_t>(pcm->channels);
    // The header's length is a claim: room is made for at most a minute of it up front, and a
    // longer clip grows as it really decodes.
    if (int64_t expected = decoder.announcedOutputFrames(); expected > 0)
        pcm->samples.reserve(static_cast<size_t>(std::min<int64_t>(expected, int64_t{60} * rate) + 64) * ch);
    size_t frames = 0;
    for (;;) {
        // Opens a full chunk of room behind the frames read so far; `frames` counts only what Read
        // delivered, and a short read ends the loop.
        pcm->samples.resize((frames + static_cast<size_t>(kReadChunk)) * ch);
        int64_t got = decoder.Read(pcm->samples.data() + frames * ch, kReadChunk);
        frames += static_cast<size_t>(got);
        if (got < kReadChunk) break;
    }
    // Counted at the file's rate, unlike `frames`, which is at the output rate, so only this
    // compares with the announced length.
    const int64_t decoded = decoder.decodedFileFrames();
    if (decoded == 0) {
        _samples = 0;
        _pcm.reset();
        LogLoadError(*this, decoder.failed() ? decoder.lastError() : "the file holds no audio");
        return;
    }
    if (announced > 0 && decoded < announced) {
        Debug::LogError("Audio clip '" + name + "' is truncated: decoded " + std::to_string(decoded) +
                        " of " + std::to_string(announced) + " frames" +
                        (decoder.failed() ? " (" + decoder.lastError() + ")" : std::string()));
    } else if (decoder.failed()) {
        Debug::LogError("Audio clip '" + name + "' did not decode cleanly: " + decoder.lastError());
    }
    // The resampled length follows the frames actually decoded, whatever the resampler rounded.
    const int64_t outFrames =
        rate == fileRate ? decoded : std::llround(static_cast<double>(decoded) * rate / fileRate);
    // Cuts off the unused part of the last chunk first, then pads with silence: 44100 file frames
    // at 44100 Hz need 48000 at 48000 Hz, so if 47990 arrived, 10 silent ones follow.
    pcm->samples.resize(std::min<size_t>(frames, static_cast<size_t>(outFrames)) * ch);
    pcm->samples.resize(static_cast<size_t>(outFrames) * ch, 0.0f);
    pcm->samples.shrink_to_fit();
    // For a truncated file this shortens length() to what can be played.
    _samples = decoded;
    _pcm = std::move(pcm);
}

}  // namespace engine
