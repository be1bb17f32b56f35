// Music and waves through SDL_mixer on SDL's dummy audio driver (which mixes in silence, as a
// machine without a sound card would not), and the quiet failure when no device opens.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/Audio.h"
#include "platform/Files.h"
#include "platform/sdl/SdlAudio.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Writes a mono 16-bit PCM wave file holding a sine tone, making the folders above it as needed.
void writeWave(const fs::path& path, int rate, int samples) {
    std::vector<std::uint8_t> b;
    // Bytes are pushed lowest first, as RIFF wants them, whatever the byte order of the machine.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](std::uint32_t v) {
        b.push_back(static_cast<std::uint8_t>(v));
        b.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(t[i]));
    };
    const auto bytes = static_cast<std::uint32_t>(samples * 2);
    tag("RIFF");
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36. With 4410 samples the data is 8820 bytes and the size 8856.
    u32(36 + bytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(static_cast<std::uint32_t>(rate));
    // Bytes a second: one channel of two bytes a sample.
    u32(static_cast<std::uint32_t>(rate * 2));
    u16(2);
    u16(16);
    tag("data");
    u32(bytes);
    // The value goes through a signed type first, because converting a negative floating-point
    // number straight to an unsigned type is undefined; the second cast keeps the bit pattern.
    for (int i = 0; i < samples; ++i) u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(i * 0.1))));
    fs::create_directories(path.parent_path());
    // The stream is a temporary, so the file is flushed and closed by the end of this statement.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

class SdlAudioTest : public testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(folder_ / "CDROM");
        std::ofstream(folder_ / "CDROM" / "LABEL.TXT") << "QVL\n";
        writeWave(folder_ / "CDROM" / "TRACK08.WAV", 22050, 22050 / 4);
        // 4410 samples at 22050 a second last 200 ms, short enough for a test to wait for the end.
        writeWave(folder_ / "WAV" / "MAIN" / "204.WAV", 22050, 22050 / 5);
        plat::setDiscFolder("");
        // Copied into a string, because the pointer from getenv may no longer hold once a test
        // sets the variable. Unset and empty are kept alike, and TearDown unsets the variable for
        // both.
        savedDriver_ = std::getenv("SDL_AUDIODRIVER") != nullptr ? std::getenv("SDL_AUDIODRIVER") : "";
    }
    void TearDown() override {
        if (savedDriver_.empty()) {
            ::unsetenv("SDL_AUDIODRIVER");
        } else {
            ::setenv("SDL_AUDIODRIVER", savedDriver_.c_str(), 1);
        }
        SDL_Quit();
    }

    qvtest::TempProgramFolder folder_{"sdl-audio"};
    std::string savedDriver_;
};

TEST_F(SdlAudioTest, MusicAndWavesPlayThroughTheMixer) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    plat::SdlAudio audio;
    if (!audio.cdInitialize()) GTEST_SKIP() << "SDL's dummy audio cannot start here";
    const int disc = audio.cdOpen("QVL");
    ASSERT_GE(disc, 0);
    EXPECT_EQ(audio.cdFolder(disc), (folder_ / "CDROM").string());
    // SetUp writes only track 8, so track 9 has no file.
    EXPECT_FALSE(audio.cdPlay(disc, 9, 1)) << "no such track";
    ASSERT_TRUE(audio.cdPlay(disc, 8, 0));
    EXPECT_TRUE(audio.cdIsPlaying(disc));
    EXPECT_EQ(audio.cdPlayingTrack(disc), 8);
    audio.cdStop(disc);
    EXPECT_FALSE(audio.cdIsPlaying(disc));

    const std::uint32_t context = audio.waveInitialize();
    ASSERT_NE(context, 0u);
    // A wave that is not there gives handle 0, the same value that stands for failure elsewhere in
    // these calls.
    EXPECT_EQ(audio.waveOpen(context, "WAV\\MAIN\\999.WAV"), 0u);
    const std::uint32_t wave = audio.waveOpen(context, "WAV\\MAIN\\204.WAV");
    ASSERT_NE(wave, 0u);
    EXPECT_TRUE(audio.waveSetVolume(wave, -1500));
    // The volume reads back exactly as set, not rounded to one of the mixer's coarser steps.
    EXPECT_EQ(audio.waveGetVolume(wave), -1500);
    ASSERT_TRUE(audio.wavePlay(wave, true));
    EXPECT_TRUE(audio.waveIsPlaying(wave));
    audio.waveStop(wave, 0);
    EXPECT_FALSE(audio.waveIsPlaying(wave));
    ASSERT_TRUE(audio.wavePlay(wave, false));
    // A 200 ms wave played once ends by itself.
    for (int i = 0; i < 200 && audio.waveIsPlaying(wave); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The wait above gives up after 200 steps of 10 ms, ten times the wave's length, so a wave
    // that never ends fails here instead of hanging the test.
    EXPECT_FALSE(audio.waveIsPlaying(wave));
    audio.waveClose(wave);
    // A closed wave is refused, and so below is a context that has been terminated.
    EXPECT_FALSE(audio.wavePlay(wave, false));
    audio.waveTerminate(context);
    EXPECT_EQ(audio.waveOpen(context, "WAV\\MAIN\\204.WAV"), 0u);
    audio.cdClose(disc);
    audio.cdTerminate();
}

// Asks for every kind of sound twice, as the scenes do; false when a device opened after all.
bool askForEverySoundWithoutADevice() {
    plat::SdlAudio audio;
    // Leaves before any check is made, so a machine with a working device does not fail the test.
    if (audio.cdInitialize()) return false;
    EXPECT_EQ(audio.waveInitialize(), 0u);
    const int disc = audio.cdOpen("QVL");
    EXPECT_GE(disc, 0) << "the disc's folder is found without a device";
    EXPECT_FALSE(audio.cdPlay(disc, 8, 1));
    EXPECT_FALSE(audio.cdIsPlaying(disc));
    EXPECT_EQ(audio.waveOpen(0, "WAV\\MAIN\\204.WAV"), 0u);
    EXPECT_FALSE(audio.movieSoundPlay({'R', 'I', 'F', 'F'}));
    // The second round starts after a terminate, to show that trying again fails in the same way;
    // the caller then checks that the message was not repeated.
    audio.cdTerminate();
    EXPECT_FALSE(audio.cdInitialize());
    EXPECT_EQ(audio.waveInitialize(), 0u);
    EXPECT_FALSE(audio.movieSoundPlay({'R', 'I', 'F', 'F'}));
    audio.pump();
    audio.shutDown();
    return true;
}

// Nothing plays and nothing breaks, and the player is told once, whether SDL has no such
// driver or ALSA finds no card (ALSA's own lines are not for the player).
TEST_F(SdlAudioTest, WithoutAnAudioDeviceNothingPlaysAndNothingBreaks) {
    struct Case {
        const char* what;
        const char* driver;
    };
    for (const Case c : {Case{"an unknown driver", "no-such-driver"}, Case{"ALSA without its card", "alsa"}}) {
        SCOPED_TRACE(c.what);
        ::setenv("SDL_AUDIODRIVER", c.driver, 1);
        ::setenv("ALSA_CARD", "QvNoSuchCard", 1);
        testing::internal::CaptureStderr();
        const bool refused = askForEverySoundWithoutADevice();
        // Fetched before the early continue below: googletest allows one capture at a time, and
        // one left open would break the next case.
        const std::string said = testing::internal::GetCapturedStderr();
        ::unsetenv("ALSA_CARD");
        // SDL chooses its audio driver when audio starts, so it is shut down before the next case
        // names another.
        SDL_Quit();
        if (!refused) continue;  // a machine whose ALSA opens a device all the same
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the text begins with the message.
        EXPECT_EQ(said.rfind("quorvel: plays without sound: ", 0), 0u) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
}

// The expected volumes follow 128 * 10^(dB / 20), rounded: -600 is -6 dB, about 64.2, so 64; -2000
// is -20 dB, 12.8, so 13. Anything above 0 stays at the full 128.
TEST(SdlAudioVolume, HundredthsOfADecibelBecomeMixerVolumes) {
    struct Case {
        int hundredths;
        int volume;
    };
    for (const Case c : {Case{0, 128}, Case{500, 128}, Case{-600, 64}, Case{-2000, 13}, Case{-10000, 0}, Case{-20000, 0}}) {
        EXPECT_EQ(plat::mixerVolumeOf(c.hundredths), c.volume) << c.hundredths;
    }
}

}  // namespace
