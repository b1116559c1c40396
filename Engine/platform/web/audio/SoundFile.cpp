/*
 * Opens a sound held in memory and hands out its samples as interleaved floats. SoundFile::Open
 * looks at the leading bytes and passes ownership of the buffer to the WAV or Ogg Vorbis reader,
 * which fills in the rate, channel count and length before the object is returned. Each reader
 * keeps the buffer for its whole life, since Read takes samples from it on demand. Read moves a
 * position forward and Rewind puts it back to the start.
 */
#include "Engine/platform/web/audio/SoundFile.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb/stb_vorbis.h>

namespace engine::web {

namespace {

uint32_t Le32(const uint8_t* p) {
    // The top byte is widened to unsigned before the shift, because a value of 128 or more shifted
    // by 24 would not fit a signed int. The lower three fit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t Le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

class VorbisFile final : public SoundFile {
public:
    // This body runs before the members are destroyed, so the decoder is closed while _bytes still
    // exists. _v is null when opening failed.
    ~VorbisFile() override {
        if (_v) stb_vorbis_close(_v);
    }
    static std::unique_ptr<SoundFile> Open(std::vector<uint8_t> bytes, std::string& error) {
        auto f = std::make_unique<VorbisFile>();
        // The bytes move into the object before the decoder opens, because the decoder keeps
        // pointers into this buffer. It must not be resized or replaced afterwards.
        f->_bytes = std::move(bytes);
        int code = 0;
        f->_v = stb_vorbis_open_memory(f->_bytes.data(), static_cast<int>(f->_bytes.size()), &code, nullptr);
        if (!f->_v) {
            error = "the Ogg Vorbis stream cannot be read (decoder error " + std::to_string(code) + ")";
            return nullptr;
        }
        stb_vorbis_info info = stb_vorbis_get_info(f->_v);
        f->_rate = static_cast<int>(info.sample_rate);
        f->_channels = info.channels;
        unsigned total = stb_vorbis_stream_length_in_samples(f->_v);
        // The decoder gives 0 when it cannot tell the length, which becomes the -1 for unknown.
        f->_frames = total > 0 ? static_cast<int64_t>(total) : -1;
        const stb_vorbis_comment tags = stb_vorbis_get_comment(f->_v);
        for (int i = 0; i < tags.comment_list_length; ++i) {
            const std::string c = tags.comment_list[i];
            const size_t eq = c.find('=');
            if (eq == std::string::npos) continue;
            std::string key = c.substr(0, eq);
            for (char& k : key)
                k = static_cast<char>(std::toupper(static_cast<unsigned char>(k)));
            // Keys were upper-cased, so "Title" and "TITLE" match alike. A tag may occur several
            // times; the first non-empty value is kept.
            if (key == "TITLE" && f->_title.empty()) f->_title = c.substr(eq + 1);
            if (key == "ARTIST" && f->_artist.empty()) f->_artist = c.substr(eq + 1);
        }
        return f;
    }
    int64_t Read(float* out, int64_t frames) override {
        int64_t done = 0;
        while (done < frames) {
            // The decoder counts in int, so long requests are split into blocks of at most 4096
            // frames.
            const int want = static_cast<int>(std::min<int64_t>(frames - done, 4096));
            const int got = stb_vorbis_get_samples_float_interleaved(_v, _channels, out + done * _channels,
                                                                     want * _channels);
            if (got <= 0) {
                const int e = stb_vorbis_get_error(_v);
                // An error is returned only when this call has produced nothing. Frames decoded
                // before it are handed over first, as a short count.
                if (done == 0 && e != VORBIS__no_error && e != VORBIS_need_more_data) return -1;
                break;
            }
            done += got;
        }
        return done;
    }
    bool Rewind() override { return stb_vorbis_seek_start(_v) != 0; }

private:
    std::vector<uint8_t> _bytes;  // the decoder reads from these
    stb_vorbis* _v = nullptr;
};

class WavFile final : public SoundFile {
public:
    static std::unique_ptr<SoundFile> Open(std::vector<uint8_t> bytes, std::string& error) {
        auto f = std::make_unique<WavFile>();
        const uint8_t* p = bytes.data();
        const size_t n = bytes.size();
        int format = 0, bits = 0;
        // The chunks start after the 12 bytes of "RIFF", size and "WAVE", whose presence
        // SoundFile::Open has checked.
        uint64_t pos = 12;  // 64-bit: a chunk's size may claim up to 4 GB
        bool haveFormat = false;
        while (pos + 8 <= n) {
            const uint32_t size = Le32(p + pos + 4);
            const uint64_t body = pos + 8;
            if (std::memcmp(p + pos, "fmt ", 4) == 0 && size >= 16 && body + 16 <= n) {
                format = Le16(p + body);
                f->_channels = Le16(p + body + 2);
                f->_rate = static_cast<int>(Le32(p + body + 4));
                bits = Le16(p + body + 14);
                // 0xFFFE marks the extensible layout, where the real format code is the first two
                // bytes of the sub-format field, 24 bytes into the chunk.
                if (format == 0xFFFE && size >= 26 && body + 26 <= n) format = Le16(p + body + 24);
                haveFormat = true;
            } else if (std::memcmp(p + pos, "data", 4) == 0) {
                // Samples cannot be interpreted before their format is known, so a data chunk
                // ahead of the format chunk ends in the error below.
                if (!haveFormat) break;
                f->_data = static_cast<size_t>(body);
                // The announced size may go past the end of the file, as in a truncated one; what
                // is there is still played.
                f->_dataEnd = static_cast<size_t>(std::min<uint64_t>(n, body + size));
                break;
            }
            // Chunks are padded to an even length: a size of 5 moves on by 6 bytes after the chunk
            // header.
            pos = body + size + (size & 1u);
        }
        const bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
        const bool flt = format == 3 && bits == 32;
        // An offset of 0 means that no data chunk was found, since a real one lies after the
        // headers.
        if (!haveFormat || f->_data == 0 || f->_channels < 1 || f->_rate < 1 || !(pcm || flt)) {
            error = "the WAV file has no readable PCM or float data";
            return nullptr;
        }
        f->_bytesPerSample = bits / 8;
        f->_float = flt;
        // Whole frames only: 4003 bytes of 16-bit stereo give 1000 frames, and the 3 bytes left
        // over are ignored.
        f->_frames = static_cast<int64_t>((f->_dataEnd - f->_data) /
                                          (static_cast<size_t>(f->_bytesPerSample) * f->_channels));
        f->_bytes = std::move(bytes);
        return f;
    }
    int64_t Read(float* out, int64_t frames) override {
        const int64_t left = _frames - _pos;
        // Clamped to what is left, so reading at the end gives 0 and a negative request reads
        // nothing.
        const int64_t take = std::max<int64_t>(0, std::min(frames, left));
        const size_t stride = static_cast<size_t>(_bytesPerSample);
        const uint8_t* src = _bytes.data() + _data + static_cast<size_t>(_pos) * stride * _channels;
        for (int64_t i = 0; i < take * _channels; ++i, src += stride)
            out[i] = Sample(src);
        _pos += take;
        return take;
    }
    bool Rewind() override {
        _pos = 0;
        return true;
    }

private:
    // Converts one little-endian sample by its byte width. Integers are divided by the size of
    // their negative range, so the lowest value gives exactly -1 and the highest stays just below
    // 1.
    float Sample(const uint8_t* s) const {
        switch (_bytesPerSample) {
            case 1:
                // 8-bit WAV samples are unsigned with silence at 128: 0 gives -1, and 192 gives
                // 0.5.
                return (static_cast<float>(s[0]) - 128.0f) / 128.0f;
            case 2:
                return static_cast<float>(static_cast<int16_t>(Le16(s))) / 32768.0f;
            case 3: {
                // The three bytes go into the top of the 32-bit value, so the sample's sign bit
                // lands in the sign bit. Bytes 00 00 40 become 0x40000000, which gives 0.5.
                int32_t v =
                    static_cast<int32_t>((s[0] << 8) | (s[1] << 16) | (static_cast<uint32_t>(s[2]) << 24));
                return static_cast<float>(v) / 2147483648.0f;
            }
            default: {
                uint32_t bitsValue = Le32(s);
                if (_float) {
                    float v;
                    // Copies the bit pattern unchanged. Float samples are not clamped, so values
                    // outside -1 to 1 pass through.
                    std::memcpy(&v, &bitsValue, sizeof v);
                    return v;
                }
                return static_cast<float>(static_cast<int32_t>(bitsValue)) / 2147483648.0f;
            }
        }
    }

    std::vector<uint8_t> _bytes;
    size_t _data = 0, _dataEnd = 0;
    int _bytesPerSample = 2;
    bool _float = false;
    int64_t _pos = 0;
};

}  // namespace

std::unique_ptr<SoundFile> SoundFile::Open(std::vector<uint8_t> bytes, std::string& error) {
    // The length test comes first, so that neither comparison reads past a short buffer.
    if (bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
        std::memcmp(bytes.data() + 8, "WAVE", 4) == 0)
        return WavFile::Open(std::move(bytes), error);
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0)
        return VorbisFile::Open(std::move(bytes), error);
    error = bytes.empty() ? "the file is empty" : "not an Ogg Vorbis or WAV file";
    return nullptr;
}

}  // namespace engine::web
