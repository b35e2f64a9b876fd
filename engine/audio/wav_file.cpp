// RIFF chunk walking for WAV files. Only the "fmt " and "data" chunks matter; others
// (LIST, fact, cue...) are skipped. Bytes are little-endian by the format's definition.
#include "engine/audio/wav_file.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/format.h"

namespace engine {

namespace {

// Converts between WAV bytes and an AudioClip of interleaved floats in -1..1. Loading reads the
// whole file into memory, walks its chunks to find the format and the sample bytes, checks both
// once the walk is over, and only then decodes and fills the clip. Saving builds the complete file
// in memory as 16-bit PCM, whatever the clip was loaded from, and writes it in one go. Both return
// false on failure and explain it through an error string that may be null.
constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// Building values from single bytes works on any host byte order and at any alignment.
uint16_t Read16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t Read32(const uint8_t* p) {
    // Each byte is widened before its shift; as an int, the top one could be shifted into the sign
    // bit.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
void Write16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void Write32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xFF));
}
// Copies exactly four characters and no terminator, so the tag must have at least four.
void WriteTag(std::vector<uint8_t>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

// Used for the error text only; none of these encodings is decoded.
const char* FormatName(uint16_t format) {
    switch (format) {
        case 2:
            return "Microsoft ADPCM";
        case 6:
            return "A-law";
        case 7:
            return "mu-law";
        case 0x11:
            return "IMA ADPCM";
        case 0x55:
            return "MP3";
        default:
            return "an unknown encoding";
    }
}

struct WavFormat {
    uint16_t format = 0;
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint16_t bitsPerSample = 0;
};

// Relies on LoadWav having checked format and bit depth: float means 32 bits, and the default case
// is 32-bit PCM. Float values come back as stored, possibly out of range or NaN, and the caller
// cleans them up.
float DecodeSample(const uint8_t* p, const WavFormat& f) {
    if (f.format == kFormatFloat) {
        uint32_t bits = Read32(p);
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    switch (f.bitsPerSample) {
        case 8:
            // 8-bit samples are unsigned around 128: 0 gives -1, 128 gives 0 and 255 gives about
            // 0.992.
            return (static_cast<float>(p[0]) - 128.0f) / 128.0f;
        case 16:
            return static_cast<float>(static_cast<int16_t>(Read16(p))) / 32768.0f;
        case 24: {
            // The three bytes go into the top of the word so that their sign bit becomes the
            // int's. FF FF FF turns into -256, which divided by 2^31 is -1/2^23, the smallest
            // negative step.
            int32_t v = static_cast<int32_t>(static_cast<uint32_t>(p[0]) << 8 |
                                             static_cast<uint32_t>(p[1]) << 16 |
                                             static_cast<uint32_t>(p[2]) << 24);
            return static_cast<float>(v) / 2147483648.0f;
        }
        default:
            return static_cast<float>(static_cast<int32_t>(Read32(p))) / 2147483648.0f;
    }
}

}  // namespace

// The clip is left alone until each check has passed.
bool LoadWav(const std::string& path, AudioClip* out, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error != nullptr)
            *error = Format("cannot load the sound '{0}': {1}", path, why);
        return false;
    };
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return fail(Format("{0}; check the file name and that it is in the assets folder",
                           std::strerror(errno)));
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                               std::istreambuf_iterator<char>());
    // The size is tested first so the comparisons stay inside the buffer.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return fail("not a WAV file (no RIFF/WAVE header); export it as a WAV file");

    WavFormat fmt;
    bool haveFormat = false;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    size_t at = 12;
    // Needs a full 8-byte chunk header, which also keeps the subtraction for available from
    // wrapping. Fewer trailing bytes are ignored.
    while (at + 8 <= bytes.size()) {
        const uint8_t* chunk = bytes.data() + at;
        size_t size = Read32(chunk + 4);
        size_t bodyStart = at + 8;
        size_t available = bytes.size() - bodyStart;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || size > available)
                return fail("the format chunk is cut short; the file is damaged");
            const uint8_t* body = chunk + 8;
            fmt.format = Read16(body);
            fmt.channels = Read16(body + 2);
            fmt.sampleRate = Read32(body + 4);
            fmt.bitsPerSample = Read16(body + 14);
            if (fmt.format == kFormatExtensible) {
                // The sub-format GUID takes 16 bytes from offset 24, hence 40.
                if (size < 40)
                    return fail("the extensible format chunk is cut short; the file is damaged");
                fmt.format = Read16(body + 24);  // the sub-format GUID starts with the code
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // Points into bytes, which must not change until decoding is done. Nothing is decoded
            // yet, because the format chunk may still follow.
            data = chunk + 8;
            dataSize = std::min(size, available);
            if (size > available)
                return fail(
                    Format("the sample data is cut short ({0} of {1} bytes); the file "
                           "is damaged or was not fully copied",
                           available, size));
        }
        // A 5-byte body starting at 20 puts the next chunk at 26. A skipped chunk that claims more
        // than the file holds simply ends the walk.
        at = bodyStart + size + (size & 1);  // chunks are padded to an even size
    }
    if (!haveFormat)
        return fail("no format chunk; the file is damaged");
    if (data == nullptr)
        return fail("no sample data chunk; the file is damaged");
    // The encoding is judged before the bit depth, since the allowed depths depend on it.
    if (fmt.format != kFormatPcm && fmt.format != kFormatFloat)
        return fail(Format("encoded as {0} (format {1}); save it as 16-bit PCM",
                           FormatName(fmt.format), fmt.format));
    bool bitsOk = fmt.format == kFormatFloat ? fmt.bitsPerSample == 32
                                             : (fmt.bitsPerSample == 8 || fmt.bitsPerSample == 16 ||
                                                fmt.bitsPerSample == 24 || fmt.bitsPerSample == 32);
    if (!bitsOk)
        return fail(
            Format("{0}-bit samples are not supported; save it as 16-bit PCM", fmt.bitsPerSample));
    if (fmt.channels != 1 && fmt.channels != 2)
        return fail(Format("{0} channels; save it as mono or stereo", fmt.channels));
    if (fmt.sampleRate < 8000 || fmt.sampleRate > 192000)
        return fail(Format("sample rate {0} Hz is outside 8000..192000", fmt.sampleRate));

    size_t bytesPerSample = fmt.bitsPerSample / 8u;
    size_t frameBytes = bytesPerSample * fmt.channels;
    // The checks above rule out a zero divisor. An incomplete last frame is dropped: 1002 bytes of
    // 16-bit stereo make 250 frames of 4 bytes.
    size_t frames = dataSize / frameBytes;
    if (frames == 0)
        return fail("it holds no samples");

    out->name = path;
    out->sampleRate = static_cast<int>(fmt.sampleRate);
    out->channels = fmt.channels;
    out->samples.resize(frames * fmt.channels);
    for (size_t i = 0; i < out->samples.size(); ++i) {
        float value = DecodeSample(data + i * bytesPerSample, fmt);
        // NaN would pass through clamp unchanged, so non-finite values become silence first.
        out->samples[i] = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
    }
    return true;
}

bool SaveWav(const std::string& path, const AudioClip& clip, std::string* error) {
    std::vector<uint8_t> bytes;
    auto dataBytes = static_cast<uint32_t>(clip.samples.size() * 2);
    WriteTag(bytes, "RIFF");
    // Counts what follows this field: 4 bytes for WAVE, 24 for the format chunk and 8 for the data
    // header, plus the samples.
    Write32(bytes, 36 + dataBytes);
    WriteTag(bytes, "WAVE");
    WriteTag(bytes, "fmt ");
    Write32(bytes, 16);
    Write16(bytes, kFormatPcm);
    Write16(bytes, static_cast<uint16_t>(clip.channels));
    Write32(bytes, static_cast<uint32_t>(clip.sampleRate));
    // Bytes per second, then bytes per frame: 44100 Hz stereo gives 176400 and 4.
    Write32(bytes, static_cast<uint32_t>(clip.sampleRate * clip.channels * 2));
    Write16(bytes, static_cast<uint16_t>(clip.channels * 2));
    Write16(bytes, 16);
    WriteTag(bytes, "data");
    // Two bytes per sample make this even, so no padding byte is needed.
    Write32(bytes, dataBytes);
    for (float sample : clip.samples) {
        // Without the clamp a loud sample would overflow 16 bits and flip sign. Full scale is
        // 32767 both ways, so 1.0 loads back as 32767/32768.
        float clamped = std::clamp(sample, -1.0f, 1.0f);
        Write16(bytes,
                static_cast<uint16_t>(static_cast<int16_t>(std::lround(clamped * 32767.0f))));
    }
    // If opening fails, the write does nothing and the stream stays failed, so one test below
    // covers both.
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    if (!file) {
        if (error != nullptr)
            *error = Format("cannot write the sound '{0}': {1}", path, std::strerror(errno));
        return false;
    }
    return true;
}

}  // namespace engine
