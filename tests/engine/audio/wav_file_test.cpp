// WAV files: what we write reads back; the encodings we accept decode to the right levels;
// missing, foreign and damaged files are refused with a reason that names the file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/audio/clip_library.h"
#include "engine/audio/wav_file.h"

namespace {

namespace fs = std::filesystem;

// Builds WAV bytes by hand so tests control every header field.
struct WavBytes {
    // The defaults describe a valid mono 16-bit PCM file, so a test only sets the fields it is
    // about.
    uint16_t format = 1;
    uint16_t channels = 1;
    uint32_t rate = 22050;
    uint16_t bits = 16;
    std::vector<uint8_t> data;
    bool withFormat = true;
    bool withData = true;
    uint32_t dataSizeExtra = 0;  // claims more data than the file holds

    // Writes the fields just as they are set, without checking them, so impossible combinations
    // reach the loader unchanged.
    std::vector<uint8_t> Build() const {
        std::vector<uint8_t> out;
        // Copies exactly four characters, so a chunk name must be padded to that length, as "fmt "
        // is.
        auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
        // WAV numbers are stored low byte first: 0x1234 becomes 34 12.
        auto u16 = [&](uint16_t v) {
            out.push_back(static_cast<uint8_t>(v));
            out.push_back(static_cast<uint8_t>(v >> 8));
        };
        auto u32 = [&](uint32_t v) {
            for (int i = 0; i < 4; ++i)
                out.push_back(static_cast<uint8_t>(v >> (8 * i)));
        };
        tag("RIFF");
        // The overall size stays 0, and files built this way are expected to load, so the loader
        // must not depend on it.
        u32(0);
        tag("WAVE");
        tag("LIST");  // a chunk we skip
        u32(3);
        // The declared size of 3 leaves out the pad byte. A reader that skips only 3 bytes would
        // look for the next chunk one byte too early and miss the format.
        out.insert(out.end(), {'a', 'b', 'c', 0});  // odd size, padded
        if (withFormat) {
            tag("fmt ");
            u32(16);
            u16(format);
            u16(channels);
            u32(rate);
            // Bytes per second, then bytes per frame. With the defaults these are 22050 * 1 * 16 /
            // 8 = 44100 and 2.
            u32(rate * channels * bits / 8);
            u16(static_cast<uint16_t>(channels * bits / 8));
            u16(bits);
        }
        if (withData) {
            tag("data");
            // With an extra of 1000, the default 64 bytes are announced as 1064 and the file ends
            // long before that.
            u32(static_cast<uint32_t>(data.size()) + dataSizeExtra);
            out.insert(out.end(), data.begin(), data.end());
        }
        return out;
    }
};

// A WAV with a little data, changed by CHANGE.
template <class Change>
std::vector<uint8_t> Wav(Change change) {
    WavBytes wav;
    // 64 bytes make 32 frames of mono 16-bit sound. They are set before the change runs, so a test
    // can replace or clear them.
    wav.data.assign(64, 0x10);
    change(wav);
    return wav.Build();
}

// Each test gets its own temporary folder with a sounds folder inside, which must exist before
// Write can create a file there. The process id keeps parallel runs apart.
class WavFileTest : public ::testing::Test {
  protected:
    fs::path dir = fs::temp_directory_path() / ("cq_wav_" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(dir / "sounds"); }
    void TearDown() override { fs::remove_all(dir); }

    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::string path = (dir / name).string();
        // Binary mode keeps the bytes exactly as built on platforms that translate line ends. The
        // stream closes when the function returns, so the caller can read the file at once.
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path;
    }
};

TEST_F(WavFileTest, WhatWeWriteReadsBack) {
    engine::AudioClip clip;
    clip.sampleRate = 44100;
    clip.channels = 2;
    for (int i = 0; i < 1000; ++i) {
        // The left side ramps from -0.5 to 0.49 while the right stays at -0.25, so swapped or
        // merged channels would not read back correctly.
        clip.samples.push_back(static_cast<float>(i % 100) / 100.0f - 0.5f);
        clip.samples.push_back(-0.25f);
    }
    std::string path = (dir / "round.wav").string();
    std::string error;
    ASSERT_TRUE(engine::SaveWav(path, clip, &error)) << error;
    engine::AudioClip back;
    ASSERT_TRUE(engine::LoadWav(path, &back, &error)) << error;
    EXPECT_EQ(back.sampleRate, 44100);
    EXPECT_EQ(back.channels, 2);
    ASSERT_EQ(back.samples.size(), clip.samples.size());
    // The tolerance is slightly more than one 16-bit step of 1/32768, so rounding by one step
    // passes.
    for (size_t i = 0; i < clip.samples.size(); ++i)
        ASSERT_NEAR(back.samples[i], clip.samples[i], 1.0 / 32000) << i;
    // The length counts frames, not samples: 1000 / 44100 s, although 2000 samples are stored.
    EXPECT_NEAR(back.Length(), 1000.0f / 44100, 1e-6);
}

TEST_F(WavFileTest, AcceptedEncodingsDecodeToTheSameLevel) {
    struct Case {
        const char* what;
        uint16_t format, bits;
        // The same two levels in each encoding. 8-bit samples are unsigned around 128, so 192
        // gives (192 - 128) / 128 = 0.5. Wider integers are signed and low byte first, so 16-bit
        // 0x4000 gives 16384 / 32768 = 0.5.
        std::vector<uint8_t> halfUpThenHalfDown;
    } cases[] = {
        {"8-bit", 1, 8, {192, 64}},
        {"16-bit", 1, 16, {0x00, 0x40, 0x00, 0xC0}},
        {"24-bit", 1, 24, {0x00, 0x00, 0x40, 0x00, 0x00, 0xC0}},
        {"32-bit", 1, 32, {0, 0, 0, 0x40, 0, 0, 0, 0xC0}},
        {"float", 3, 32, {0, 0, 0, 0x3F, 0, 0, 0, 0xBF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = Wav([&](WavBytes& w) {
            w.format = c.format;
            w.bits = c.bits;
            w.data = c.halfUpThenHalfDown;
        });
        engine::AudioClip clip;
        std::string error;
        ASSERT_TRUE(engine::LoadWav(Write("enc.wav", bytes), &clip, &error)) << error;
        ASSERT_EQ(clip.samples.size(), 2u);
        EXPECT_NEAR(clip.samples[0], 0.5f, 1e-6);
        EXPECT_NEAR(clip.samples[1], -0.5f, 1e-6);
        EXPECT_EQ(clip.sampleRate, 22050);
    }
}

TEST_F(WavFileTest, MissingFileSaysSo) {
    engine::AudioClip clip;
    std::string error;
    std::string path = (dir / "nope.wav").string();
    EXPECT_FALSE(engine::LoadWav(path, &clip, &error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    // Besides the path, the message must carry the system's own reason, so a missing file can be
    // told from a damaged one.
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
}

TEST_F(WavFileTest, BadFilesAreRefusedWithTheReason) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        // Text the error must contain, so a file refused for some other reason still fails the
        // test.
        const char* mention;
    } cases[] = {
        {"a text file",
         {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!'},
         "not a WAV file"},
        {"empty", {}, "not a WAV file"},
        {"ADPCM", Wav([](WavBytes& w) { w.format = 2, w.bits = 4; }), "ADPCM"},
        {"12-bit", Wav([](WavBytes& w) { w.bits = 12; }), "12-bit"},
        {"six channels", Wav([](WavBytes& w) { w.channels = 6; }), "6 channels"},
        {"no format chunk", Wav([](WavBytes& w) { w.withFormat = false; }), "no format chunk"},
        {"no data chunk", Wav([](WavBytes& w) { w.withData = false; }), "no sample data"},
        {"cut short", Wav([](WavBytes& w) { w.dataSizeExtra = 1000; }), "cut short"},
        {"no samples", Wav([](WavBytes& w) { w.data.clear(); }), "no samples"},
        {"silly rate", Wav([](WavBytes& w) { w.rate = 7; }), "sample rate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case overwrites the same file, so the cases differ only in its contents.
        std::string path = Write("bad.wav", c.bytes);
        engine::AudioClip clip;
        std::string error;
        EXPECT_FALSE(engine::LoadWav(path, &clip, &error));
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find(c.mention), std::string::npos) << error;
    }
    engine::AudioClip clip;
    std::string error;
    // The unchanged file has to load. Otherwise the refusals above might come from something all
    // these built files share and not from the one thing each case changes.
    EXPECT_TRUE(engine::LoadWav(Write("good.wav", Wav([](WavBytes&) {})), &clip, &error)) << error;
}

TEST_F(WavFileTest, LibraryLoadsFilesInsideTheAssetsFolderOnly) {
    // 100 bytes of mono 16-bit data make 50 frames.
    Write("sounds/horn.wav", Wav([](WavBytes& w) { w.data.assign(100, 0x20); }));
    engine::ClipLibrary library(48000, dir.string());
    std::string error;
    auto horn = library.Get("sounds/horn.wav", &error);
    ASSERT_NE(horn, nullptr) << error;
    EXPECT_EQ(horn->name, "sounds/horn.wav");
    // The file is at 22050 Hz and the library at 48000, yet the frame count is unchanged: loading
    // keeps the file's own rate and does not resample.
    EXPECT_EQ(horn->FrameCount(), 50);

    // An absolute path, a climb out at the start, a climb out from inside a subfolder, and an
    // empty path part. The last would lead to a file that exists, so the check has to work on the
    // name and not on whether the file can be opened.
    for (const char* outside :
         {"/etc/horn.wav", "../horn.wav", "sounds/../../horn.wav", "sounds//horn.wav"}) {
        SCOPED_TRACE(outside);
        EXPECT_EQ(library.Get(outside, &error), nullptr);
        EXPECT_NE(error.find("assets folder"), std::string::npos) << error;
    }
    // A well-formed name passes the folder check and fails only when the file is opened, so the
    // error names the file.
    EXPECT_EQ(library.Get("sounds/missing.wav", &error), nullptr);
    EXPECT_NE(error.find("missing.wav"), std::string::npos) << error;
}

}  // namespace
