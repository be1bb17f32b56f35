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
        for (int track : {2, 8}) {
            kit::writeWaveFile((program() / "CDROM" / ("TRACK0" + std::to_string(track) + ".WAV")).string(),
                               std::vector<std::int16_t>(11025, 0), 11025);
        }
        // The confirm sound lasts 250 ms.
        kit::writeWaveFile((program() / "WAV" / "MAIN" / "204.WAV").string(), std::vector<std::int16_t>(2756, 100), 11025);
        qv::soundManager() = qv::SoundManager{};
    }
    void TearDown() override {
        if (qv::mainWindowHandle() != 0) qv::closeScreen(qv::mainWindowHandle());
        qv::soundManager() = qv::SoundManager{};
        plat::setProgramFolder(savedProgram_);
        plat::setDiscFolder("");
        HeadlessFixture::TearDown();
    }
    fs::path program() const { return folder() / "program"; }
    void startGame(const std::string& script = "") {
        installHeadless(script);
        qv::constructApplication();
        ASSERT_EQ(qv::initInstance(), 1);
        ASSERT_EQ(qv::initSoundManager(0, 0, 0), 1);
        ASSERT_EQ(qv::waitForGameDisc(), 1);
        std::memset(qv::gameState().bytes, 0, sizeof qv::gameState().bytes);
    }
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
    EXPECT_EQ(qv::soundManager().currentMusic, 5);
}

TEST_F(SoundHeadlessTest, AFixedSoundWaitsForItsEndOrAClick) {
    startGame();
    qv::setSoundOn(1);
    const std::uint64_t start = headless().now();
    qv::playConfirmSound();
    EXPECT_EQ(countOf("wave play WAV\\MAIN\\204.WAV"), 1);
    EXPECT_GE(headless().now() - start, 250u) << "it plays to its end";
    EXPECT_LT(headless().now() - start, 300u);
    EXPECT_EQ(qv::isEffectPlaying(2), 0);

    qv::setSoundOn(0);
    const std::uint64_t off = headless().now();
    qv::playConfirmSound();
    EXPECT_EQ(countOf("wave play WAV\\MAIN\\204.WAV"), 1) << "the sound option is off";
    EXPECT_LT(headless().now() - off, 10u);
}

TEST_F(SoundHeadlessTest, AClickCutsAFixedSoundShort) {
    startGame("wait 100\nclick 10 10\n");
    qv::setSoundOn(1);
    // Effect 17 is on the disc of this fixture; effect 14 is missing and plays nothing.
    qv::playTalkStartSound1();
    EXPECT_EQ(countOf("wave WAV\\MAIN\\201.WAV missing"), 1);
    qv::playConfirmSound();
    EXPECT_LT(headless().now(), 240u) << "the click at 100 ms ended the 250 ms sound";
    EXPECT_GE(headless().now(), 100u);
}

}  // namespace
