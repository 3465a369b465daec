/*
 * Builds WAV files in memory, byte by byte, and checks that ReadWav either returns a clip with the
 * right shape or gives the exact reason it refused. A WavSpec is turned into fmt and data bodies,
 * Riff wraps chunks in a file, and Cut and SetU32 then damage the result at known offsets. One
 * parameterized test runs the table of good and bad files; the others check sample values,
 * resampling to 44100 Hz and behaviour on damaged input.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>

#include "engine/audio/WavReader.h"

using namespace rc;

namespace {

using Bytes = std::vector<uint8_t>;

// RIFF numbers are little-endian, so the low byte goes first: 0x1234 becomes 34 12. Bits above the
// lowest 16 are dropped, which Put32 relies on for its upper half.
void Put16(Bytes& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void Put32(Bytes& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
// Copies exactly four characters, so a shorter tag must be padded with spaces, as in "fmt ".
void PutTag(Bytes& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }
void PutChunk(Bytes& b, const char* tag, const Bytes& body) {
    PutTag(b, tag);
    Put32(b, uint32_t(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    // Chunks start on even offsets. The pad byte is not counted in the size: a 3-byte body is
    // written with size 3 but takes 4 bytes.
    if (body.size() & 1) b.push_back(0);
}

// The defaults describe a valid file: 16-bit mono PCM at 44100 Hz with 4 samples, which include
// both extremes of the 16-bit range.
struct WavSpec {
    uint16_t encoding = 1;
    uint16_t channels = 1;
    uint32_t rate = 44100;
    uint16_t bits = 16;
    std::vector<int16_t> samples{0, 16384, -32768, 32767};
    bool extensible = false;
};

Bytes FmtBody(const WavSpec& s) {
    Bytes f;
    // 0xFFFE marks the extensible format; the real encoding then moves into the GUID further down.
    Put16(f, s.extensible ? 0xFFFE : s.encoding);
    Put16(f, s.channels);
    Put32(f, s.rate);
    // Bytes per second, then bytes per frame: 88200 and 2 for the default spec.
    Put32(f, s.rate * s.channels * s.bits / 8);
    Put16(f, s.channels * s.bits / 8);
    Put16(f, s.bits);
    if (s.extensible) {
        // The extension is 22 bytes: 2 for valid bits, 4 for the channel mask and 16 for the GUID.
        // With the 16 bytes before and this 2-byte size, the body comes to 40, and the resize
        // fills the rest of the GUID with zeros.
        Put16(f, 22);
        Put16(f, s.bits);
        Put32(f, 0);
        Put16(f, s.encoding);  // the GUID's leading bytes name the encoding
        f.resize(40, 0);
    }
    return f;
}

// Samples are written as 16-bit whatever the spec's bits or encoding say, so the 8-bit and float
// cases differ from a valid file in their header alone.
Bytes DataBody(const WavSpec& s) {
    Bytes d;
    for (int16_t v : s.samples) Put16(d, uint16_t(v));
    return d;
}

// RIFF header, then the given chunks in order.
Bytes Riff(const std::vector<std::pair<const char*, Bytes>>& chunks) {
    Bytes body;
    PutTag(body, "WAVE");
    for (const auto& [tag, b] : chunks) PutChunk(body, tag, b);
    Bytes out;
    PutTag(out, "RIFF");
    // The RIFF size leaves out the tag and the size field itself but counts "WAVE". The default
    // file has 52 bytes and stores 44.
    Put32(out, uint32_t(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

Bytes Wav(const WavSpec& s = {}) { return Riff({{"fmt ", FmtBody(s)}, {"data", DataBody(s)}}); }

Bytes Garbage(size_t n) {
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 rng(7);
    Bytes b(n);
    for (auto& x : b) x = uint8_t(rng());
    return b;
}

Bytes Cut(Bytes b, size_t keep) {
    b.resize(keep);
    return b;
}

// Overwrites four bytes in place, low byte first, with no bounds check: at + 3 must lie inside the
// file.
Bytes SetU32(Bytes b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
    return b;
}

// Offsets in Wav(): fmt body at 20, data header at 36, data body at 44.
constexpr size_t kDataSizeAt = 40;

// Lets a table entry name just the fields that differ from the valid default.
WavSpec With(std::function<void(WavSpec&)> f) {
    WavSpec s;
    f(s);
    return s;
}

// For a case with an error, frames and channels are not looked at.
struct WavCase {
    const char* name;
    Bytes bytes;
    const char* error;  // null: reads fine
    size_t frames = 0;
    int channels = 1;
};
// GoogleTest finds this by argument lookup and prints the case name instead of the raw bytes of
// the struct.
void PrintTo(const WavCase& c, std::ostream* os) { *os << c.name; }

std::vector<WavCase> Cases() {
    // Each bad file breaks one thing. CutInFmt keeps 24 bytes, 4 of the 16 in the fmt body;
    // CutInData keeps 49, 5 of the 8 data bytes. BadBlockAlign writes 03 00 10 00 at offset 32, so
    // the block alignment becomes 3 while the bit depth stays 16. The huge sizes would wrap a
    // 32-bit offset: 20 + 0xFFFFFFF0 comes out as 4.
    return {
        {"Mono", Wav(), nullptr, 4, 1},
        {"Stereo", Wav(With([](WavSpec& s) { s.channels = 2; })), nullptr, 2, 2},
        {"Extensible", Wav(With([](WavSpec& s) { s.extensible = true; })), nullptr, 4, 1},
        {"OddChunkBeforeFmtIsSkipped", Riff({{"LIST", Bytes{1, 2, 3}}, {"fmt ", FmtBody({})}, {"data", DataBody({})}}), nullptr, 4, 1},
        {"DataBeforeFmt", Riff({{"data", DataBody({})}, {"fmt ", FmtBody({})}}), nullptr, 4, 1},
        {"HalfRateIsResampled", Wav(With([](WavSpec& s) {
             // 100 frames at 22050 Hz last as long as 200 at 44100 Hz, which is the count expected
             // below.
             s.rate = 22050;
             s.samples.assign(100, 1000);
         })),
         nullptr, 200, 1},
        {"OddDataByteIgnored", Riff({{"fmt ", FmtBody({})}, {"data", Bytes{0, 0, 0, 64, 7}}}), nullptr, 2, 1},
        {"EmptyData", Riff({{"fmt ", FmtBody({})}, {"data", Bytes{}}}), nullptr, 0, 1},
        {"EmptyFile", Bytes{}, "not a RIFF/WAVE file"},
        {"Garbage", Garbage(200), "not a RIFF/WAVE file"},
        {"RiffButNotWave", SetU32(Wav(), 8, 0x49564641), "not a RIFF/WAVE file"},
        {"CutInHeader", Cut(Wav(), 10), "not a RIFF/WAVE file"},
        {"CutInFmt", Cut(Wav(), 24), "truncated fmt chunk"},
        {"CutInData", Cut(Wav(), 49), "truncated data chunk"},
        {"CutBeforeData", Cut(Wav(), 36), "no data chunk"},
        {"HugeDataSize", SetU32(Wav(), kDataSizeAt, 0xFFFFFFFF), "truncated data chunk"},
        {"HugeUnknownChunk", SetU32(Riff({{"LIST", Bytes(8)}, {"fmt ", FmtBody({})}}), 16, 0xFFFFFFF0), "no fmt chunk"},
        {"NoFmt", Riff({{"data", DataBody({})}}), "no fmt chunk"},
        {"ShortFmt", Riff({{"fmt ", Cut(FmtBody({}), 14)}, {"data", DataBody({})}}), "fmt chunk too short"},
        {"EightBit", Wav(With([](WavSpec& s) { s.bits = 8; })), "unsupported encoding (only 16-bit PCM is read)"},
        {"FloatSamples", Wav(With([](WavSpec& s) {
             s.encoding = 3;
             s.bits = 32;
         })),
         "unsupported encoding (only 16-bit PCM is read)"},
        {"ExtensibleFloat", Wav(With([](WavSpec& s) {
             s.extensible = true;
             s.encoding = 3;
         })),
         "unsupported encoding (only 16-bit PCM is read)"},
        {"ThreeChannels", Wav(With([](WavSpec& s) { s.channels = 3; })), "unsupported channel count 3"},
        {"ZeroChannels", Wav(With([](WavSpec& s) { s.channels = 0; })), "unsupported channel count 0"},
        {"ZeroRate", Wav(With([](WavSpec& s) { s.rate = 0; })), "unsupported sample rate 0"},
        {"BadBlockAlign", SetU32(Wav(), 32, 0x00100003), "inconsistent block alignment"},
    };
}

} // namespace

class WavReading : public ::testing::TestWithParam<WavCase> {};

TEST_P(WavReading, ReadsOrSaysWhy) {
    const WavCase& c = GetParam();
    std::string error;
    auto clip = ReadWav(c.bytes, "Sounds/Test", error);
    if (c.error) {
        EXPECT_EQ(clip, nullptr);
        EXPECT_EQ(error, c.error);
        // A refused file has no clip to examine, so the checks below must not run.
        return;
    }
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->name(), "Sounds/Test");
    EXPECT_EQ(clip->frames(), c.frames);
    EXPECT_EQ(clip->channels(), c.channels);
}

INSTANTIATE_TEST_SUITE_P(Audio, WavReading, ::testing::ValuesIn(Cases()), [](const auto& info) { return std::string(info.param.name); });

TEST(WavReader, SamplesAreScaledToUnitRange) {
    std::string error;
    auto clip = ReadWav(Wav(), "x", error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_FLOAT_EQ(clip->Sample(0, 0), 0.f);
    EXPECT_FLOAT_EQ(clip->Sample(1, 0), 0.5f);
    EXPECT_FLOAT_EQ(clip->Sample(2, 0), -1.f);
    // Samples are divided by 32768, so -32768 gives exactly -1 and 32767 stays just under 1.
    EXPECT_FLOAT_EQ(clip->Sample(3, 0), 32767.f / 32768.f);
    EXPECT_FLOAT_EQ(clip->length(), 4.f / 44100);
}

TEST(WavReader, StereoKeepsChannelsApart) {
    WavSpec s;
    s.channels = 2;
    // Interleaved as left, right, left, right: frame 0 is 16384 and -16384, frame 1 is 8192 and
    // -8192.
    s.samples = {16384, -16384, 8192, -8192};
    std::string error;
    auto clip = ReadWav(Wav(s), "x", error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_FLOAT_EQ(clip->Sample(0, 0), 0.5f);
    EXPECT_FLOAT_EQ(clip->Sample(0, 1), -0.5f);
    EXPECT_FLOAT_EQ(clip->Sample(1, 0), 0.25f);
    EXPECT_FLOAT_EQ(clip->Sample(1, 1), -0.25f);
}

TEST(WavReader, ResamplingKeepsLengthInSecondsAndLevel) {
    WavSpec s;
    s.rate = 48000;
    s.samples.assign(4800, 8192);
    std::string error;
    auto clip = ReadWav(Wav(s), "x", error);
    ASSERT_NE(clip, nullptr) << error;
    // 4800 frames at 48000 Hz are 0.1 s, or 4410 frames at 44100 Hz. The constant input of 8192
    // must come out as 0.25 with no change in level.
    EXPECT_EQ(clip->frames(), 4410u);
    EXPECT_FLOAT_EQ(clip->Sample(2000, 0), 0.25f);
}

// Every prefix and many single-byte corruptions of a valid file: an error or a clip, never a
// read outside the buffer (the sanitizers watch).
TEST(WavReader, SurvivesEveryPrefixAndRandomCorruption) {
    WavSpec s;
    s.channels = 2;
    s.samples.assign(64, 1234);
    Bytes good = Riff({{"LIST", Bytes{9, 9, 9}}, {"fmt ", FmtBody(s)}, {"data", DataBody(s)}});
    std::string error;
    for (size_t n = 0; n <= good.size(); ++n) {
        // A copy of exactly n bytes, so that a read past the prefix leaves the allocation and a
        // sanitizer can see it.
        Bytes part(good.begin(), good.begin() + n);
        auto clip = ReadWav(part, "x", error);
        if (n < good.size()) {
            // The data chunk comes last, so any cut, even of the final byte, must be refused.
            EXPECT_EQ(clip, nullptr) << "prefix " << n;
        }
    }
    std::mt19937 rng(11);
    for (int i = 0; i < 2000; ++i) {
        Bytes bad = good;
        // Two writes may hit the same place or store the value already there, so a readable clip
        // is a valid outcome too.
        bad[rng() % bad.size()] = uint8_t(rng());
        bad[rng() % bad.size()] = uint8_t(rng());
        // Without this, text left from an earlier round would satisfy the check for a silent
        // failure.
        error.clear();
        auto clip = ReadWav(bad, "x", error);
        EXPECT_TRUE(clip || !error.empty());
    }
}
