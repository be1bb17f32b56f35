// Music and effects as the game drives them through its options, on the headless back end:
// the log says what a player would have heard, and waits last as long as the sounds.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/ProcessStart.h"
#include "engine/SoundManager.h"
#include "game/world/GameState.h"
#include "platform/Audio.h"
#include "tests/support/HeadlessFixture.h"
#include "tools/kit/WaveFile.h"

namespace {

namespace fs = std::filesystem;

// Runs the game's music and effect calls on the headless back end and reads the outcome from its
// log, its virtual clock and the shared sound manager. The fixture builds a small program folder
// with a disc label, two music tracks and one effect, and a test starts the game on it with an
// optional input script. Since the sound manager and the program folder outlive a test, both are
// put back around it. Each test then sets the music or sound option itself before checking what
// was played.
class SoundHeadlessTest : public qvtest::HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        savedProgram_ = plat::programFolder();
        plat::setProgramFolder(program().string());
        plat::setDiscFolder("");
        fs::create_directories(program() / "CDROM");
        fs::create_directories(program() / "WAV" / "MAIN");
        std::ofstream(program() / "CDROM" / "LABEL.TXT") << "QVL\n";
        // Music number n plays track n + 2 in these tests: 0 asks for track 2 and 6 for track 8.
        // Track 7 has to stay absent, because the missing-track test asks for it with number 5.
        for (int track : {2, 8}) {
            kit::writeWaveFile((program() / "CDROM" / ("TRACK0" + std::to_string(track) + ".WAV")).string(),
                               std::vector<std::int16_t>(11025, 0), 11025);
        }
        // The confirm sound lasts 250 ms.
        kit::writeWaveFile((program() / "WAV" / "MAIN" / "204.WAV").string(), std::vector<std::int16_t>(2756, 100), 11025);
        qv::soundManager() = qv::SoundManager{};
    }
    void TearDown() override {
        // The window exists only once a test has called startGame(), hence the check. It is closed
        // while the test's folder is still the program folder.
        if (qv::mainWindowHandle() != 0) qv::closeScreen(qv::mainWindowHandle());
        qv::soundManager() = qv::SoundManager{};
        plat::setProgramFolder(savedProgram_);
        plat::setDiscFolder("");
        HeadlessFixture::TearDown();
    }
    fs::path program() const { return folder() / "program"; }
    // Returns void because ASSERT_EQ leaves a failing function with a plain return. The script
    // must be installed before the application is constructed, and the game state is cleared last,
    // after the start-up calls.
    void startGame(const std::string& script = "") {
        installHeadless(script);
        qv::constructApplication();
        ASSERT_EQ(qv::initInstance(), 1);
        ASSERT_EQ(qv::initSoundManager(0, 0, 0), 1);
        ASSERT_EQ(qv::waitForGameDisc(), 1);
        std::memset(qv::gameState().bytes, 0, sizeof qv::gameState().bytes);
    }
    // Counts log lines, not occurrences, over the whole log so far, so a later check includes
    // earlier plays.
    int countOf(const std::string& text) const {
        int n = 0;
        for (const std::string& line : log()) n += line.find(text) != std::string::npos ? 1 : 0;
        return n;
    }

private:
    std::string savedProgram_;
};

TEST_F(SoundHeadlessTest, WithMusicOffPlayMusicIsRecordedAndSwitchingMusicOnPlaysTrack8) {
    startGame();
    qv::setMusicOn(0);
    EXPECT_EQ(qv::playMusic(6), -1);
    EXPECT_EQ(countOf("music play"), 0) << "nothing is heard while music is off";
    // The request is kept although playMusic() returned -1; switching the music on below starts it
    // without another playMusic() call.
    EXPECT_EQ(qv::soundManager().currentMusic, 6);
    qv::setMusicOn(1);
    EXPECT_EQ(countOf("music play track 8 repeat"), 1);
    EXPECT_EQ(qv::currentMusic(), 6);
    EXPECT_EQ(qv::isMusicPlaying(), 1);
    qv::setMusicOn(0);
    EXPECT_EQ(countOf("music stop"), 1);
    EXPECT_EQ(qv::isMusicPlaying(), 0);
    EXPECT_EQ(qv::soundManager().currentMusic, 6) << "kept for the next switch-on";
}

TEST_F(SoundHeadlessTest, AMissingTrackStopsTheMusic) {
    startGame();
    qv::setMusicOn(1);
    qv::playMusic(0);
    EXPECT_EQ(countOf("music play track 2 repeat"), 1);
    qv::playMusic(5);  // track 7 is not on the disc
    EXPECT_EQ(countOf("music 7 missing"), 1);
    EXPECT_EQ(qv::isMusicPlaying(), 0);
    // The number asked for is recorded even when its track cannot be played.
    EXPECT_EQ(qv::soundManager().currentMusic, 5);
}

// Each fixed sound holds the game until its own file has played, on its own channel; with the
// sound option off nothing is played and nothing waits.
struct FixedSoundCase {
    const char* what;
    void (*play)();
    const char* file;  // under WAV/MAIN
    // Also the index into the sound manager's channelEffect.
    int channel;
    std::uint64_t lengthMs;
};
constexpr FixedSoundCase kFixedSoundCases[] = {
    {"a call's first chime", qv::playTalkStartSound1, "201.WAV", 3, 120},
    {"a call's second chime", qv::playTalkStartSound2, "202.WAV", 3, 140},
    {"a call's end", qv::playTalkEndSound, "203.WAV", 3, 160},
    {"a question answered Yes", qv::playConfirmSound, "204.WAV", 2, 250},
    {"a question answered No", qv::playCancelSound, "205.WAV", 2, 180},
    {"the secretary's call", qv::playSecretarySound, "210.WAV", 1, 220},
};

TEST_F(SoundHeadlessTest, AFixedSoundWaitsForItsEndAndNotAtAllWithTheSoundOff) {
    for (const FixedSoundCase& c : kFixedSoundCases) {
        // The extra sample makes up for the integer division: 250 ms gives 2756 samples, just
        // under 250 ms, and 2757 lasts just over it, so the wait can't fall short of lengthMs.
        const auto samples = static_cast<std::size_t>(c.lengthMs * 11025 / 1000 + 1);
        kit::writeWaveFile((program() / "WAV" / "MAIN" / c.file).string(), std::vector<std::int16_t>(samples, 100),
                           11025);
    }
    startGame();
    for (const FixedSoundCase& c : kFixedSoundCases) {
        SCOPED_TRACE(c.what);
        // The log writes the path with backslashes, whatever separator the host's file system
        // uses.
        const std::string name = std::string("WAV\\MAIN\\") + c.file;
        const std::string played = "wave play " + name;
        qv::setSoundOn(1);
        const std::uint64_t start = headless().now();
        c.play();
        EXPECT_EQ(countOf(played), 1);
        EXPECT_GE(headless().now() - start, c.lengthMs) << "it plays to its end";
        EXPECT_LT(headless().now() - start, c.lengthMs + 50);
        EXPECT_EQ(qv::isEffectPlaying(c.channel), 0);
        // The channel still holds its effect's number after the sound has ended, which shows where
        // it was played.
        EXPECT_STREQ(qv::waveFileName(qv::soundManager().channelEffect[c.channel]), name.c_str())
            << "on channel " << c.channel;

        qv::setSoundOn(0);
        const std::uint64_t off = headless().now();
        c.play();
        // Still 1 from the play with the sound on; a second play would make it 2.
        EXPECT_EQ(countOf(played), 1) << "the sound option is off";
        EXPECT_LT(headless().now() - off, 10u) << "nothing waits";
    }
}

TEST_F(SoundHeadlessTest, AClickCutsAFixedSoundShort) {
    startGame("wait 100\nclick 10 10\n");
    qv::setSoundOn(1);
    // Effect 17 is on the disc of this fixture; effect 14 is missing and plays nothing.
    qv::playTalkStartSound1();
    EXPECT_EQ(countOf("wave WAV\\MAIN\\201.WAV missing"), 1);
    qv::playConfirmSound();
    // Uncut, the sound alone would carry the clock to about 250 ms, past this bound.
    EXPECT_LT(headless().now(), 240u) << "the click at 100 ms ended the 250 ms sound";
    EXPECT_GE(headless().now(), 100u);
}

}  // namespace
