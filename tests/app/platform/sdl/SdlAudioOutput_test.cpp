/*
 * Plays numbered samples through SdlAudioOutput on SDL's disk and dummy drivers, so no sound
 * hardware is needed. With the disk driver, the tests compare the raw file the driver wrote with
 * the samples they queued, scaled to the main volume. The order matters: open the device, queue
 * enough drains for playing to start, wait until none is pending, close the device, and only then
 * read the file. The dummy driver serves the tests that look only at return values and counters.
 */
#include "app/platform/sdl/SdlAudioOutput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <numeric>
#include <thread>

#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::platform::sdl {
namespace {

using tolvane::testing::ScopedEnv;

// Reads the file as 16-bit samples in the machine's byte order. A single byte left over at the end
// is ignored, and a file that cannot be opened gives an empty list.
std::vector<std::int16_t> readSamples(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

// False if drains are still pending after five seconds, which also happens when too few were
// queued for playing to start.
bool waitUntilPlayed(const SdlAudioOutput& output) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (output.pendingDrains() > 0) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The last buffer handed to the driver is written after the callback returns.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return true;
}

// The samples as the device plays them, at the main mixer's volume of 0.85.
std::vector<std::int16_t> atMainVolume(std::vector<std::int16_t> samples) {
    // Rounds to the nearest value instead of cutting off: 14 becomes 11.9 and then 12, and 1000
    // becomes 850.
    for (std::int16_t& sample : samples) sample = static_cast<std::int16_t>(std::lround(sample * 0.85));
    return samples;
}

// The disk driver writes what the device plays into a raw file: silence first (the device starts before
// the first drain), then exactly the drained samples at the main volume, then silence until the device closes.
class DiskAudioTest : public ::testing::Test {
protected:
    // The order of these members matters, since each is built from the ones before it: the file
    // path needs the folder, and the second variable needs the path. Both variables are set before
    // a test body opens a device.
    tolvane::testing::TempDir dir;
    std::filesystem::path file = dir.path() / "out.raw";
    ScopedEnv driver{"SDL_AUDIODRIVER", "disk"};
    ScopedEnv output{"SDL_DISKAUDIOFILE", file.string()};

    // Removes only the zeros at the front, so silence between and after drains stays visible. The
    // first sample a test queues must therefore not round to zero. A file of pure silence gives an
    // empty list. Call it after the device has closed, when the file is complete.
    std::vector<std::int16_t> played() {
        std::vector<std::int16_t> samples = readSamples(file);
        const auto first = std::find_if(samples.begin(), samples.end(), [](std::int16_t s) { return s != 0; });
        samples.erase(samples.begin(), first);
        return samples;
    }
};

TEST_F(DiskAudioTest, TheFileHoldsExactlyTheDrainedSamplesAtTheMainVolumeAfterItsLeadingSilence) {
    std::vector<std::int16_t> drained;
    {
        // The inner block ends the device's life before the file is read.
        SdlAudioOutput audio;
        ASSERT_TRUE(audio.open(44100, false));
        EXPECT_EQ(audio.deviceRate(), 44100);
        for (int drain = 0; drain < 3; ++drain) {
            std::vector<std::int16_t> samples(734);
            // The drains hold 1 to 734, 1001 to 1734 and 2001 to 2734, so a lost, repeated or
            // swapped drain shows up in the comparison. Even the smallest sample survives the
            // volume, as 0.85 rounds to 1.
            std::iota(samples.begin(), samples.end(), static_cast<std::int16_t>(1 + drain * 1000));
            ASSERT_TRUE(audio.enqueue(samples.data(), samples.size()));
            drained.insert(drained.end(), samples.begin(), samples.end());
        }
        ASSERT_TRUE(waitUntilPlayed(audio));
    }
    const std::vector<std::int16_t> samples = played();
    // Stops here if the file is too short, because the range taken below would otherwise run past
    // its end.
    ASSERT_GE(samples.size(), drained.size());
    EXPECT_EQ(std::vector<std::int16_t>(samples.begin(), samples.begin() + static_cast<long>(drained.size())),
              atMainVolume(drained));
    EXPECT_TRUE(std::all_of(samples.begin() + static_cast<long>(drained.size()), samples.end(),
                            [](std::int16_t s) { return s == 0; }));
}

// Counts up from the given number over 734 samples, which are 367 stereo frames or about 8.3 ms at
// 44100 Hz.
std::vector<std::int16_t> numberedDrain(int first) {
    std::vector<std::int16_t> samples(734);
    std::iota(samples.begin(), samples.end(), static_cast<std::int16_t>(first));
    return samples;
}

// The refill rule, as the device starts and after the queue ran dry: silence until three drains wait, then
// they play back to back.
TEST_F(DiskAudioTest, PlayingStartsAndResumesOnlyOnceThreeDrainsWait) {
    std::vector<std::vector<std::int16_t>> drains;
    for (int drain = 0; drain < 6; ++drain) drains.push_back(numberedDrain(1 + drain * 1000));
    // The three drains starting at the given index, joined without a gap and scaled to the main
    // volume.
    const auto backToBack = [&drains](std::size_t from) {
        std::vector<std::int16_t> together;
        for (std::size_t i = from; i < from + 3; ++i)
            together.insert(together.end(), drains[i].begin(), drains[i].end());
        return atMainVolume(together);
    };
    {
        SdlAudioOutput audio;
        ASSERT_TRUE(audio.open(44100, false));
        // The round is the index of its first drain: 0 uses drains 0 to 2 and 3 uses drains 3 to
        // 5. The second round starts only after the first has played out, which is what makes the
        // queue run dry.
        for (std::size_t round : {0u, 3u}) {
            SCOPED_TRACE(round == 0 ? "start" : "after running dry");
            const std::uint64_t before = audio.underruns();
            EXPECT_EQ(before, round == 0 ? 0u : 1u) << "the first three ran dry once, the start is not counted";
            ASSERT_TRUE(audio.enqueue(drains[round].data(), drains[round].size()));
            ASSERT_TRUE(audio.enqueue(drains[round + 1].data(), drains[round + 1].size()));
            // Two drains last about 17 ms: without the refill they would have played long before.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            EXPECT_EQ(audio.pendingDrains(), 2u) << "two drains wait for a third";
            EXPECT_EQ(audio.underruns(), before) << "waiting to refill is not counted as running dry again";
            ASSERT_TRUE(audio.enqueue(drains[round + 2].data(), drains[round + 2].size()));
            ASSERT_TRUE(waitUntilPlayed(audio));
        }
    }
    const std::vector<std::int16_t> samples = played();
    const std::vector<std::int16_t> first = backToBack(0);
    ASSERT_GE(samples.size(), first.size());
    EXPECT_TRUE(std::equal(first.begin(), first.end(), samples.begin()));
    const std::vector<std::int16_t> second = backToBack(3);
    // The length of the silence between the two groups depends on timing, so the second group is
    // searched for. The first must stand right at the front, because played() has removed the
    // leading silence.
    EXPECT_NE(std::search(samples.begin(), samples.end(), second.begin(), second.end()), samples.end());
}

// The dummy and disk drivers sleep whole milliseconds per callback: a period that is not a whole number
// would make them play faster than the stream's rate and run dry however deep the queue.
TEST(SdlAudioOutputTest, TheCallbackPeriodIsAWholeNumberOfMillisecondsAndNoShorter) {
    for (const int rate : {8000, 11025, 22050, 32000, 32768, 44100, 48000, 96000, 192000}) {
        SCOPED_TRACE(rate);
        // Together the checks require the period's frame count rounded up to a whole frame. With a
        // period of 10 ms, for example, 11025 Hz would need 110.25 frames, so 111, and 111000 /
        // 11025 in whole numbers is 10 again. Multiplying instead of dividing keeps the two lower
        // checks exact.
        const long long frames = SdlAudioOutput::callbackFrames(rate);
        const long long period = SdlAudioOutput::callbackMilliseconds;
        EXPECT_EQ(frames * 1000 / rate, period) << "the drivers' whole milliseconds";
        EXPECT_GE(frames * 1000, period * rate) << "never shorter than the period";
        EXPECT_LT((frames - 1) * 1000, period * rate) << "the fewest frames that last it";
    }
}

TEST_F(DiskAudioTest, AnOddLastSampleIsDroppedAndASingleSampleQueuesNothing) {
    {
        SdlAudioOutput audio;
        ASSERT_TRUE(audio.open(32000, false));
        // Samples come in pairs, one for each stereo channel, so a single one is not a whole
        // frame.
        const std::int16_t one[] = {99};
        EXPECT_FALSE(audio.enqueue(one, 1));
        EXPECT_EQ(audio.pendingDrains(), 0u);
        // Two whole frames, 11 to 14, remain. At 0.85 they are 9.35, 10.2, 11.05 and 11.9, which
        // round to 9, 10, 11 and 12. If the 15 were played it would appear as 13 and break the
        // check for silence after them.
        const std::int16_t five[] = {11, 12, 13, 14, 15};
        EXPECT_TRUE(audio.enqueue(five, 5));
        const std::int16_t silence[] = {0, 0};
        // Counts from 1 because the five samples above are already one drain. The silent ones fill
        // the queue up to the number at which playing starts; without them the wait below would
        // run out.
        for (int drain = 1; drain < static_cast<int>(SdlAudioOutput::refillDrains); ++drain) {
            EXPECT_TRUE(audio.enqueue(silence, 2));
        }
        ASSERT_TRUE(waitUntilPlayed(audio));
    }
    const std::vector<std::int16_t> samples = played();
    ASSERT_GE(samples.size(), 4u);
    EXPECT_EQ(std::vector<std::int16_t>(samples.begin(), samples.begin() + 4),
              (std::vector<std::int16_t>{9, 10, 11, 12}));
    EXPECT_TRUE(std::all_of(samples.begin() + 4, samples.end(), [](std::int16_t s) { return s == 0; }));
}

TEST_F(DiskAudioTest, EachSessionOpensItsOwnDeviceAtItsRate) {
    SdlAudioOutput audio;
    ASSERT_TRUE(audio.open(44100, false));
    EXPECT_EQ(audio.deviceRate(), 44100);
    // Opened again without a close in between: the new rate has to replace the old one.
    ASSERT_TRUE(audio.open(32000, false));
    EXPECT_EQ(audio.deviceRate(), 32000);
    audio.close();
    EXPECT_FALSE(audio.isOpen());
    EXPECT_EQ(audio.deviceRate(), 0);
}

TEST_F(DiskAudioTest, MutingLetsThePendingDrainsPlayAsSilence) {
    // 8000 samples are 4000 stereo frames, 90.7 ms at 44100 Hz. Five drains last about 450 ms, so
    // most of them are still waiting when the mute comes.
    constexpr std::size_t drainSamples = 8000;  // about 90 ms each
    {
        SdlAudioOutput audio;
        ASSERT_TRUE(audio.open(44100, false));
        const std::vector<std::int16_t> samples(drainSamples, 1000);
        for (int drain = 0; drain < 5; ++drain) ASSERT_TRUE(audio.enqueue(samples.data(), samples.size()));
        audio.setMuted(true);
        ASSERT_TRUE(waitUntilPlayed(audio));
        EXPECT_FALSE(audio.enqueue(samples.data(), samples.size())) << "nothing new is queued while muted";
    }
    // Reads the whole file and not played(), which would cut away leading zeros, because here the
    // length of the silence is itself checked.
    const std::vector<std::int16_t> samples = readSamples(file);
    // A sample of 1000 at the volume of 0.85 is written as 850, so this counts the samples that
    // were played unmuted.
    const auto loud = std::count(samples.begin(), samples.end(), std::int16_t{850});
    // The device may have played a buffer or two before the mute; the rest of the 40000 samples is silence.
    EXPECT_LT(loud, 4096);
    EXPECT_GE(samples.size(), 5 * drainSamples) << "the muted drains still took their playing time";
}

TEST(SdlAudioOutputTest, ASixthPendingDrainIsDroppedAndMuteQueuesNothing) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    SdlAudioOutput audio;
    ASSERT_TRUE(audio.open(44100, false));
    // Each drain lasts about 90 ms, so none has finished when the sixth arrives.
    const std::vector<std::int16_t> samples(8000, 100);
    for (int drain = 0; drain < 5; ++drain) EXPECT_TRUE(audio.enqueue(samples.data(), samples.size())) << drain;
    EXPECT_FALSE(audio.enqueue(samples.data(), samples.size()));
    // An upper limit and not an exact count, since the device is already playing and may finish a
    // drain at any moment.
    EXPECT_LE(audio.pendingDrains(), 5u);
    audio.setMuted(true);
    // Muted drains are still used up at their normal pace, so the count reaches zero without
    // unmuting.
    ASSERT_TRUE(waitUntilPlayed(audio));
    EXPECT_FALSE(audio.enqueue(samples.data(), samples.size()));
    EXPECT_EQ(audio.pendingDrains(), 0u);
    EXPECT_GT(audio.underruns(), 0u) << "the callback found nothing queued once the drains had played";
}

TEST(SdlAudioOutputTest, AutomatedRunsOpenNoDevice) {
    // The dummy driver can open a device, as the test before shows, so a refusal here comes from
    // the variable and not from missing hardware.
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    for (const char* variable : {"TOLVANE_AUTOTEST", "TOLVANE_SHOT_DIR"}) {
        SCOPED_TRACE(variable);
        // Lives for one round of the loop, so each variable is tried by itself.
        ScopedEnv automated(variable, "");
        SdlAudioOutput audio;
        EXPECT_TRUE(SdlAudioOutput::disabledByEnvironment());
        EXPECT_FALSE(audio.open(44100, false));
        EXPECT_FALSE(audio.isOpen());
        const std::int16_t samples[] = {1, 2};
        EXPECT_FALSE(audio.enqueue(samples, 2));
    }
}

}  // namespace
}  // namespace tolvane::app::platform::sdl
