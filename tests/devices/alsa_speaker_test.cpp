/*
 * Tests the speaker on a device name that cannot be opened and, where ALSA is built in, on a file
 * that records its output. RecordTones plays a list of tones and returns the file as 16-bit
 * samples, and SignChanges counts the flips of the wave, which give its frequency. No sound card
 * is needed for either.
 */
#include "devices/alsa_speaker.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tabry {
namespace {

TEST(AlsaSpeaker, DeviceThatDoesNotOpenIsSilentAndPrintsNothing) {
    // ALSA's library reports errors on standard error by default, so the capture has to begin
    // before the speaker is made and last past the tone.
    testing::internal::CaptureStderr();
    AlsaSpeaker speaker("tabry_no_such_device");
    speaker.Tone(440, 0.001);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(speaker.Audible());
}

TEST(AlsaSpeaker, RandomStaysInTheUnitInterval) {
    AlsaSpeaker speaker("tabry_no_such_device");
    for (int i = 0; i < 1000; ++i) {
        const double r = speaker.Random();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
    }
}

#if TABRY_HAVE_ALSA
// ALSA's file plugin stands in for a sound card: it records the samples it is given.
std::vector<std::int16_t> RecordTones(const std::filesystem::path& file,
                                      const std::vector<std::pair<double, double>>& tones) {
    {
        // The inner block destroys the speaker before the file is read, so nothing is read while
        // the device is still open. The raw format has no header: every two bytes are one sample.
        AlsaSpeaker speaker("file:FILE=" + file.string() + ",FORMAT=raw");
        EXPECT_TRUE(speaker.Audible());
        for (const auto& [hz, seconds] : tones) speaker.Tone(hz, seconds);
    }
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

// Zero counts as not negative. The first sample of the range is not compared with the one before
// it, so a flip at the border between two tones is not counted.
int SignChanges(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to) {
    int changes = 0;
    for (std::size_t i = from + 1; i < to; ++i)
        if ((samples[i] < 0) != (samples[i - 1] < 0)) ++changes;
    return changes;
}

TEST(AlsaSpeaker, PlaysSquareWavesAndRests) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("tabry_tone_" + std::to_string(::getpid()) + ".raw");
    // 1000 Hz for 0.1 s, a rest of 0.05 s, then 500 Hz for 0.1 s, at 48000 frames a second.
    const auto samples = RecordTones(file, {{1000, 0.1}, {0, 0.05}, {500, 0.1}});
    std::filesystem::remove(file);
    // At 48000 frames a second, 0.1 s is 4800 samples and 0.05 s is 2400, so the rest takes its
    // full time in the stream.
    ASSERT_EQ(samples.size(), 4800u + 2400u + 4800u);
    // 100 periods are 200 half periods with 199 borders between them; likewise the 50 periods of
    // the second tone give 99.
    EXPECT_EQ(SignChanges(samples, 0, 4800), 199);  // 100 periods
    for (std::size_t i = 4800; i < 7200; ++i) ASSERT_EQ(samples[i], 0) << i;
    EXPECT_EQ(SignChanges(samples, 7200, 12000), 99);  // 50 periods
    EXPECT_EQ(samples[0], -samples[24]);               // half a period of 1000 Hz is 24 frames
}

TEST(AlsaSpeaker, TheDeviceOpensAtTheFirstToneNotBefore) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("tabry_first_tone_" + std::to_string(::getpid()) + ".raw");
    // A file left by an earlier process with the same id would make the check before the first
    // tone fail.
    std::filesystem::remove(file);
    {
        AlsaSpeaker speaker("file:FILE=" + file.string() + ",FORMAT=raw");
        static_cast<void>(speaker.Random());
        EXPECT_FALSE(std::filesystem::exists(file));  // no tone yet: ALSA not even asked
        speaker.Tone(440, 0.01);
        EXPECT_TRUE(std::filesystem::exists(file));
    }
    std::filesystem::remove(file);
}
#endif

}  // namespace
}  // namespace tabry
