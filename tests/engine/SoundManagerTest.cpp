// The sound manager against a back end that records every CD-audio and wave call: which
// tracks and files are asked for, in which order, and what the game remembers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/SoundManager.h"
#include "platform/Audio.h"
#include "platform/Files.h"
#include "platform/SjisLiteral.h"
#include "tests/support/RecordingBackend.h"

namespace {

using namespace plat::literals;

// Stands in for the audio devices: it logs the calls that change something and answers from plain
// fields that a test can set at any time. Its handles are fixed and distinct, 7 for the disc, 55
// for the wave context and 100 upwards for waves, so an expected log line shows which handle was
// passed.
class AudioBackend : public qvtest::RecordingBackend {
public:
    // CD and wave calls share one list, so their order relative to each other can be checked, and
    // an unexpected extra call makes a comparison fail.
    std::vector<std::string> calls;
    // Decides both the CD and the wave initialisation, but not whether the disc can be opened.
    bool deviceWorks = true;
    bool discPresent = true;
    bool playing = false;
    // Changed by a successful play and left alone by a stop; tests also write it directly to
    // pretend that some track is playing.
    int playingTrack = -1;
    bool playSucceeds = true;
    // Names must match exactly as the engine asks for them, folders and backslashes included.
    std::set<std::string> missingFiles;
    // Counts up and is not reused after a close, so a wave opened again gets a new number.
    std::uint32_t nextWave = 100;
    std::map<std::uint32_t, int> volumes;

    bool cdAudioInitialize() override {
        calls.push_back("cd init");
        return deviceWorks;
    }
    void cdAudioTerminate() override { calls.push_back("cd terminate"); }
    int cdAudioOpen(const std::string& label) override {
        calls.push_back("cd open " + label);
        // -1 is also the value the sound manager keeps in disc while no disc is open.
        return discPresent ? 7 : -1;
    }
    void cdAudioClose(int disc) override { calls.push_back("cd close " + std::to_string(disc)); }
    bool cdAudioPlayTrack(int disc, int track, int mode) override {
        calls.push_back("cd play " + std::to_string(disc) + " track " + std::to_string(track) + " mode " + std::to_string(mode));
        // A refused play leaves the previous track and playing state as they were.
        if (playSucceeds) {
            playing = true;
            playingTrack = track;
        }
        return playSucceeds;
    }
    // Only logged: queueing does not change the track reported as playing.
    bool cdAudioNextPlayTrack(int disc, int track, int mode) override {
        calls.push_back("cd queue " + std::to_string(disc) + " track " + std::to_string(track) + " mode " + std::to_string(mode));
        return true;
    }
    void cdAudioStop(int disc, int arg) override {
        calls.push_back("cd stop " + std::to_string(disc) + " " + std::to_string(arg));
        playing = false;
    }
    // The queries for playing state, track and volume are not logged, so engine code may ask as
    // often as it likes without disturbing the expected lists.
    bool cdAudioIsPlaying(int) override { return playing; }
    int cdAudioPlayingTrack(int) override { return playingTrack; }
    std::uint32_t dsoundInitialize(plat::WindowHandle) override {
        calls.push_back("wave init");
        return deviceWorks ? 55 : 0;
    }
    void dsoundTerminate(std::uint32_t context) override { calls.push_back("wave terminate " + std::to_string(context)); }
    std::uint32_t dsoundOpen(std::uint32_t context, const std::string& name) override {
        // Logged before the checks, so an attempt that fails is still seen. A wrong context or a
        // missing file gives 0, the value for no wave.
        calls.push_back("wave open " + name);
        if (context != 55 || missingFiles.count(name) != 0) return 0;
        return nextWave++;
    }
    void dsoundClose(std::uint32_t wave) override { calls.push_back("wave close " + std::to_string(wave)); }
    bool dsoundPlay(std::uint32_t wave, bool loop) override {
        calls.push_back("wave play " + std::to_string(wave) + (loop ? " loop" : ""));
        return true;
    }
    void dsoundStop(std::uint32_t wave, int fade) override {
        calls.push_back("wave stop " + std::to_string(wave) + " fade " + std::to_string(fade));
    }
    bool dsoundIsPlaying(std::uint32_t) override { return false; }
    bool dsoundSetVolume(std::uint32_t wave, int volume) override {
        calls.push_back("wave volume " + std::to_string(wave) + " " + std::to_string(volume));
        volumes[wave] = volume;
        return true;
    }
    // A wave whose volume was not set reads as 0, since the map creates the entry on the first
    // look.
    int dsoundGetVolume(std::uint32_t wave) override { return volumes[wave]; }
};

class SoundManagerTest : public testing::Test {
protected:
    void SetUp() override {
        auto owned = std::make_unique<AudioBackend>();
        audio = owned.get();
        plat::setBackend(std::move(owned));
        // The manager is one process-wide object, so each test begins from a newly constructed
        // one.
        qv::soundManager() = qv::SoundManager{};
    }
    void TearDown() override {
        // Emptied before the back end is removed, so that no disc, context or wave number of this
        // back end stays behind in the manager.
        qv::soundManager() = qv::SoundManager{};
        plat::setBackend(nullptr);
    }
    // Started as the game starts: everything enabled, the disc found.
    void start() {
        // Each argument disables a part when it is 1, so three zeros leave music, effects and
        // movie on.
        ASSERT_EQ(qv::initSoundManager(0, 0, 0), 1);
        ASSERT_EQ(qv::waitForGameDisc(), 1);
        // Drops the start-up calls, so that a test sees only what it causes itself.
        audio->calls.clear();
    }
    // Returns the log and empties it, so each comparison covers only the calls since the previous
    // one.
    std::vector<std::string> takeCalls() {
        std::vector<std::string> c = audio->calls;
        audio->calls.clear();
        return c;
    }

    // Not owned: the platform layer holds the back end, and the pointer serves until TearDown
    // removes it.
    AudioBackend* audio = nullptr;
};

using Calls = std::vector<std::string>;

TEST_F(SoundManagerTest, WithMusicOffPlayMusicRecordsAndSwitchingOnPlaysTrack8) {
    start();
    qv::enableMusic(0);
    EXPECT_EQ(takeCalls(), Calls({"cd stop 7 0"}));
    // playMusic answers with the piece that was current before the call, not with success or
    // failure; -1 means there was none.
    EXPECT_EQ(qv::playMusic(6, 1, 0), -1) << "the recorded music, none yet";
    EXPECT_TRUE(takeCalls().empty()) << "nothing plays while music is off";
    EXPECT_EQ(qv::soundManager().currentMusic, 6);
    EXPECT_EQ(qv::currentMusic(), 6) << "music off: the recorded piece";
    EXPECT_EQ(qv::playMusic(7, 1, 0), 6) << "the recorded piece comes back";
    // Makes piece 6 the recorded one again after the call with 7. Piece n is on track n + 2, hence
    // track 8 below.
    qv::playMusic(6, 1, 0);
    takeCalls();

    qv::enableMusic(1);
    EXPECT_EQ(takeCalls(), Calls({"cd play 7 track 8 mode 1"}));
    qv::enableMusic(1);
    EXPECT_TRUE(takeCalls().empty()) << "already on";
}

TEST_F(SoundManagerTest, SwitchingOnRestartsTheQueuedPieceAfterTheCurrentOne) {
    start();
    qv::enableMusic(0);
    // The last argument chooses between playing now (0) and queueing behind the current piece (1);
    // the middle one is the mode handed to the CD player.
    qv::playMusic(3, 0, 0);
    qv::playMusic(9, 1, 1);  // queued while off
    EXPECT_EQ(qv::soundManager().currentMusic, 3);
    EXPECT_EQ(qv::soundManager().queuedMusic, 9);
    takeCalls();
    qv::enableMusic(1);
    // Both pieces come back with the modes they were recorded with, 0 and 1: 3 + 2 = track 5 is
    // played first, then 9 + 2 = track 11 is queued.
    EXPECT_EQ(takeCalls(), Calls({"cd play 7 track 5 mode 0", "cd queue 7 track 11 mode 1"}));
    EXPECT_EQ(qv::soundManager().currentMusic, 3);
    EXPECT_EQ(qv::soundManager().queuedMusic, 9);
}

TEST_F(SoundManagerTest, PlayMusicLeavesThePiecePlayingAloneWhileStartMusicRestartsIt) {
    start();
    // With the other arguments left out, the piece plays at once in mode 1, as the log shows.
    EXPECT_EQ(qv::playMusic(4), -1);
    EXPECT_EQ(takeCalls(), Calls({"cd play 7 track 6 mode 1"}));
    EXPECT_EQ(qv::playMusic(4), 4) << "the piece playing is given back";
    EXPECT_TRUE(takeCalls().empty()) << "the same piece is not restarted";
    // startMusic does not compare with the piece playing, and it answers 1 for success, unlike
    // playMusic.
    EXPECT_EQ(qv::startMusic(4, 1, 0), 1);
    EXPECT_EQ(takeCalls(), Calls({"cd play 7 track 6 mode 1"}));
    EXPECT_EQ(qv::playMusic(5), 4);
    EXPECT_EQ(takeCalls(), Calls({"cd play 7 track 7 mode 1"}));
}

TEST_F(SoundManagerTest, APieceThatCannotStartStopsTheMusicButStaysRecorded) {
    start();
    qv::playMusic(0);
    audio->playSucceeds = false;
    takeCalls();
    // The 0 is the previous piece, not a failure code. The failed start shows only in the log,
    // where the attempt is followed by a stop.
    EXPECT_EQ(qv::playMusic(1), 0);
    EXPECT_EQ(takeCalls(), Calls({"cd play 7 track 3 mode 1", "cd stop 7 0"}));
    EXPECT_EQ(qv::soundManager().currentMusic, 1);
    // Numbers outside the track table are turned down before the CD player is asked, so nothing is
    // logged.
    EXPECT_EQ(qv::playTrack(33, 1, 0), 0) << "music 33 has no track";
    EXPECT_EQ(qv::playTrack(-1, 1, 0), 0);
    EXPECT_TRUE(takeCalls().empty());
}

TEST_F(SoundManagerTest, CurrentMusicComesFromTheTrackPlaying) {
    start();
    struct Case {
        int track;
        int music;
    };
    // While music is on, the answer is the playing track minus 2. Only tracks 2 to 34 belong to
    // the game's music, so 1, 35 and -1 give -1.
    for (const Case c : {Case{9, 7}, Case{2, 0}, Case{34, 32}, Case{1, -1}, Case{35, -1}, Case{-1, -1}}) {
        audio->playingTrack = c.track;
        EXPECT_EQ(qv::currentMusic(), c.music) << "track " << c.track;
    }
    qv::soundManager().disc = -1;
    audio->playingTrack = 9;
    EXPECT_EQ(qv::currentMusic(), -1) << "no disc";
}

TEST_F(SoundManagerTest, StopMusicForgetsThePiecesAndOnlyTalksToAnOpenDisc) {
    start();
    qv::playMusic(2);
    // Queued behind piece 2, so that the stop has both a current and a queued piece to forget.
    qv::playMusic(5, 1, 1);
    takeCalls();
    qv::stopMusic();
    EXPECT_EQ(takeCalls(), Calls({"cd stop 7 0"}));
    EXPECT_EQ(qv::soundManager().currentMusic, -1);
    EXPECT_EQ(qv::soundManager().queuedMusic, -1);
    EXPECT_EQ(qv::isMusicPlaying(), 0);
    // With no open disc, stopping must still clear the recorded piece but send nothing to the CD
    // player.
    qv::soundManager().disc = -1;
    qv::playMusic(2);
    qv::stopMusic();
    EXPECT_TRUE(takeCalls().empty());
    EXPECT_EQ(qv::soundManager().currentMusic, -1);
}

TEST_F(SoundManagerTest, TheDiscIsAskedForUntilItIsThereOrThePlayerCancels) {
    ASSERT_EQ(qv::initSoundManager(0, 0, 0), 1);
    audio->discPresent = false;
    // The disc is looked for before each box: two Retry answers lead to two further failed looks,
    // and Cancel on the third box ends it.
    audio->boxAnswers = {plat::kIdRetry, plat::kIdRetry, plat::kIdCancel};
    EXPECT_EQ(qv::waitForGameDisc(), 0);
    ASSERT_EQ(audio->boxes.size(), 3u) << "Cancel ends the asking without a further question";
    EXPECT_EQ(audio->boxes[0].caption, "Quorvel 実行エラー"_sj.c_str());
    EXPECT_EQ(audio->boxes[0].text, "QuorvelのＣＤ－ＲＯＭを入れて下さい。\n用意が出来たら再試行ボタンを押して下さい。"_sj.c_str());
    EXPECT_EQ(audio->boxes[0].buttons, plat::BoxButtons::RetryCancel);
    EXPECT_EQ(qv::soundManager().disc, -1);

    audio->boxes.clear();
    audio->boxAnswers = {plat::kIdRetry};
    int asked = 0;
    // Runs while the box is open, so the disc is missing at the first look and there when Retry
    // makes the engine look again.
    audio->whileBoxOpen = [&] {
        ++asked;
        audio->discPresent = true;  // the player puts the disc in, then presses Retry
    };
    EXPECT_EQ(qv::waitForGameDisc(), 1);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(qv::soundManager().disc, 7);
}

// The box names no folder: each time the disc is not found, standard error says where it was
// looked for and how another folder is named.
TEST_F(SoundManagerTest, AMissingDiscNamesTheFolderItWasLookedForIn) {
    plat::setDiscFolder("");  // the game's own way: the environment alone names a folder
    const char* before = std::getenv("QUORVEL_DISC");
    // Copied at once, because a later setenv or unsetenv may invalidate the text getenv returned;
    // after that, before serves only for its null test.
    const std::string saved = before != nullptr ? before : "";
    const struct {
        const char* what;
        const char* named;  // QUORVEL_DISC, null when unset
        std::string line;
    } cases[] = {
        {"QUORVEL_DISC names a folder", "/no/such/disc",
         "quorvel: the game disc is not in /no/such/disc (the folder QUORVEL_DISC names): it holds no LABEL.TXT "
         "saying QVL\n"},
        {"no folder named", nullptr,
         "quorvel: the game disc is not in " + plat::programFolder() +
             ": none of its folders holds a LABEL.TXT saying QVL (QUORVEL_DISC can name another folder)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.named != nullptr) {
            ::setenv("QUORVEL_DISC", c.named, 1);
        } else {
            ::unsetenv("QUORVEL_DISC");
        }
        ASSERT_EQ(qv::initSoundManager(0, 0, 0), 1);
        audio->discPresent = false;
        // One Retry and one Cancel make two failed looks, and so the same line twice on standard
        // error.
        audio->boxAnswers = {plat::kIdRetry, plat::kIdCancel};
        testing::internal::CaptureStderr();
        EXPECT_EQ(qv::waitForGameDisc(), 0);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line + c.line) << "once before each of the two boxes";
        audio->boxes.clear();
    }
    // A variable that was unset before is unset again instead of being left behind as an empty
    // one.
    if (before != nullptr) {
        ::setenv("QUORVEL_DISC", saved.c_str(), 1);
    } else {
        ::unsetenv("QUORVEL_DISC");
    }
}

TEST_F(SoundManagerTest, StartAndEndInTheirOrder) {
    EXPECT_EQ(qv::initSoundManager(0, 0, 0), 1);
    // Music is initialised before the wave player, and a failure of the first stops the second
    // from being tried.
    EXPECT_EQ(takeCalls(), Calls({"cd init", "wave init"}));
    EXPECT_EQ(qv::soundManager().musicOn, 1);
    EXPECT_EQ(qv::soundManager().effectsOn, 1);
    EXPECT_EQ(qv::soundManager().movieOn, 1);
    qv::waitForGameDisc();
    qv::playMusic(0);
    takeCalls();
    qv::terminateSoundManager();
    // The disc is stopped and closed before CD audio itself is terminated, because both calls need
    // the open disc; the wave context goes last.
    EXPECT_EQ(takeCalls(), Calls({"cd stop 7 0", "cd close 7", "cd terminate", "wave terminate 55"}));
    EXPECT_EQ(qv::soundManager().disc, -1);
    EXPECT_EQ(qv::soundManager().effectsOn, 0);
}

TEST_F(SoundManagerTest, NoAudioDeviceMeansNoSoundButTheGameGoesOn) {
    audio->deviceWorks = false;
    EXPECT_EQ(qv::initSoundManager(0, 0, 0), 0);
    EXPECT_EQ(takeCalls(), Calls({"cd init"})) << "the wave player is not tried after the music failed";
    EXPECT_EQ(qv::soundManager().musicOn, 0);
    // Finding the disc is kept apart from the audio device: the back end still opens it although
    // its initialisation failed.
    EXPECT_EQ(qv::waitForGameDisc(), 1) << "the disc's folder is found all the same";
    EXPECT_EQ(qv::playMusic(3), -1);
    qv::soundManager().effectsOn = 1;  // the sound option writes the flag directly
    // Setting the flag does not create a wave context, so the effect must still be refused, and
    // without a crash.
    EXPECT_EQ(qv::playEffect(17, 0, 2, 0), 0);
    qv::terminateSoundManager();
}

TEST_F(SoundManagerTest, DisabledPartsAreNeverTouched) {
    // Starting with every part disabled counts as success, since nothing that was asked for has
    // failed.
    EXPECT_EQ(qv::initSoundManager(1, 1, 1), 1);
    EXPECT_TRUE(takeCalls().empty());
    EXPECT_EQ(qv::startMusic(3, 1, 0), 0) << "CD audio disabled";
    // The piece is recorded even though it could not be played.
    EXPECT_EQ(qv::soundManager().currentMusic, 3);
    qv::terminateSoundManager();
    EXPECT_TRUE(takeCalls().empty());
}

TEST_F(SoundManagerTest, AChannelKeepsItsWaveForTheSameEffectAndSwapsItForAnother) {
    start();
    EXPECT_EQ(qv::playEffect(21, 0, 0, 0), 1);
    EXPECT_EQ(qv::playEffect(21, 0, 0, 0), 1);
    // The second play of effect 21 reuses wave 100: one open, two plays. Volume 0 sends no volume
    // call.
    EXPECT_EQ(takeCalls(), Calls({"wave open WAV\\MAIN\\208.WAV", "wave play 100", "wave play 100"}));
    EXPECT_EQ(qv::playEffect(20, -1500, 0, 1), 1);
    // The old wave is stopped and closed before the new one is opened, and the volume is set
    // before play so that the sound does not begin at the wrong loudness.
    EXPECT_EQ(takeCalls(), Calls({"wave stop 100 fade 0", "wave close 100", "wave open WAV\\MAIN\\207.WAV",
                                  "wave volume 101 -1500", "wave play 101 loop"}));
    EXPECT_EQ(qv::soundManager().channelEffect[0], 20);
    EXPECT_EQ(qv::effectVolume(0), -1500);
    EXPECT_EQ(qv::setEffectVolume(0, -300), 1);
    EXPECT_EQ(qv::effectVolume(0), -300);
}

TEST_F(SoundManagerTest, ReplayUsesTheRememberedEffectUntilTheChannelIsReleased) {
    start();
    // Loading opens the wave on channel 3 without playing it, so the first replay needs no further
    // open.
    EXPECT_EQ(qv::loadEffect(53, 3), 1);
    EXPECT_EQ(takeCalls(), Calls({"wave open WAV\\VOICE\\HAGINO_1.WAV"}));
    EXPECT_EQ(qv::replayEffect(3, 0, 0), 1);
    // The second argument is the fade passed to the wave player; the third says whether to release
    // the channel as well. With 0 the wave stays open for another replay.
    qv::stopEffect(3, 1000, 0);
    EXPECT_EQ(takeCalls(), Calls({"wave play 100", "wave stop 100 fade 1000"}));
    EXPECT_EQ(qv::replayEffect(3, 0, 0), 1) << "stopped, not released";
    qv::stopEffect(3, 0, 1);
    // Releasing also closes the wave, after which the channel has nothing left to replay.
    EXPECT_EQ(takeCalls(), Calls({"wave play 100", "wave stop 100 fade 0", "wave close 100"}));
    EXPECT_EQ(qv::replayEffect(3, 0, 0), 0);
    EXPECT_EQ(qv::isEffectPlaying(3), 0);
    EXPECT_TRUE(takeCalls().empty());
}

TEST_F(SoundManagerTest, EffectsOffOrBadChannelsPlayNothing) {
    start();
    audio->missingFiles.insert("WAV\\MAIN\\401.WAV");
    EXPECT_EQ(qv::playEffect(27, 0, 0, 1), 0) << "a wave that cannot be opened plays nothing";
    // After the failed open the channel is empty, so it does not claim an effect it has no wave
    // for.
    EXPECT_EQ(qv::soundManager().channelEffect[0], -1);
    EXPECT_EQ(qv::playEffect(204, 0, 0, 0), 0) << "no effect 204";
    // Channels run from 0 to 7, so 8 and -1 are just outside on either side.
    EXPECT_EQ(qv::playEffect(17, 0, 8, 0), 0);
    EXPECT_EQ(qv::playEffect(17, 0, -1, 0), 0);
    EXPECT_EQ(qv::replayEffect(9, 0, 0), 0);
    qv::stopEffect(8, 0, 1);
    qv::soundManager().effectsOn = 0;
    EXPECT_EQ(qv::playEffect(17, 0, 2, 0), 0);
    // Only the missing file got as far as the back end; the other requests were turned down before
    // any call.
    EXPECT_EQ(takeCalls(), Calls({"wave open WAV\\MAIN\\401.WAV"}));
}

TEST_F(SoundManagerTest, TheWavePlayerRestartsEmpty) {
    start();
    qv::playEffect(30, 0, 1, 1);
    takeCalls();
    EXPECT_EQ(qv::initEffectPlayer(), 1);
    // The old context is terminated before a new one is made, and the wave on channel 1 gets no
    // stop or close of its own.
    EXPECT_EQ(takeCalls(), Calls({"wave terminate 55", "wave init"})) << "open waves go with their context";
    for (int c = 0; c < qv::kWaveChannels; ++c) {
        EXPECT_EQ(qv::soundManager().channelEffect[c], -1);
        EXPECT_EQ(qv::soundManager().channelWave[c], 0u);
    }
    qv::terminateEffectPlayer();
    EXPECT_EQ(qv::soundManager().effectsOn, 0);
    EXPECT_EQ(qv::soundManager().context, 0u);
}

TEST(SoundNames, WaveFileNamesFollowTheTable) {
    struct Case {
        int effect;
        const char* name;
    };
    // The rows sit at the edges of the table's groups, where a shifted index would show. The
    // voices from 48 to 167 are six rounds of twenty, so the second round starts at 48 + 20 = 68;
    // then come 16 numbered files and twenty more voices up to 203.
    const Case cases[] = {
        {0, "WAV\\MAIN\\101A.WAV"},        {1, "WAV\\MAIN\\101B.WAV"},          {12, "WAV\\MAIN\\107A.WAV"},
        {13, "WAV\\MAIN\\107B.WAV"},       {14, "WAV\\MAIN\\201.WAV"},          {23, "WAV\\MAIN\\210.WAV"},
        {24, "WAV\\MAIN\\301A.WAV"},       {26, "WAV\\MAIN\\301C.WAV"},         {27, "WAV\\MAIN\\401.WAV"},
        {38, "WAV\\MAIN\\412.WAV"},        {39, "WAV\\MAIN\\501.WAV"},          {47, "WAV\\MAIN\\509.WAV"},
        {48, "WAV\\VOICE\\AMANO_1.WAV"},   {67, "WAV\\VOICE\\ZUSHI_1.WAV"},     {68, "WAV\\VOICE\\AMANO_2.WAV"},
        {167, "WAV\\VOICE\\ZUSHI_6.WAV"},  {168, "WAV\\VOICE\\LAST_01.WAV"},    {183, "WAV\\VOICE\\LAST_16.WAV"},
        {184, "WAV\\VOICE\\W_AMANO.WAV"},  {203, "WAV\\VOICE\\W_ZUSHI.WAV"},
    };
    for (const Case& c : cases) {
        // Must be an ASSERT, because comparing a null name with the expected text would only add a
        // second, less clear failure.
        ASSERT_NE(qv::waveFileName(c.effect), nullptr) << c.effect;
        EXPECT_STREQ(qv::waveFileName(c.effect), c.name);
    }
    EXPECT_EQ(qv::waveFileName(-1), nullptr);
    EXPECT_EQ(qv::waveFileName(204), nullptr);
    // A set keeps equal names once, so a name used twice would bring the size below 204.
    std::set<std::string> names;
    for (int n = 0; n < qv::kEffectCount; ++n) names.insert(qv::waveFileName(n));
    EXPECT_EQ(names.size(), 204u) << "every effect has its own file";
    for (int slot = 0; slot < qv::kJockeyVoices; ++slot) {
        const std::string name = qv::jockeyVoiceName(slot);
        // With at most six letters, a voice name plus a two-character addition such as _1 or W_
        // stays within eight characters.
        EXPECT_GE(name.size(), 4u);
        EXPECT_LE(name.size(), 6u);
        for (char c : name) EXPECT_TRUE(c >= 'A' && c <= 'Z') << name;
    }
}

TEST(SoundNames, TracksAndTheMovie) {
    std::uint8_t entry[7];
    for (int music = 0; music < qv::kMusicCount; ++music) {
        ASSERT_EQ(qv::cdTrackEntry(music, entry), 1);
        // The first byte is the track, from 2 for music 0 up to 34 for music 32; the other six
        // stay zero.
        EXPECT_EQ(entry[0], music + 2);
        for (int i = 1; i < 7; ++i) EXPECT_EQ(entry[i], 0);
    }
    // The filler differs from anything the table writes, so a refused call that still touched the
    // first byte would be noticed.
    std::memset(entry, 0xAB, sizeof entry);
    EXPECT_EQ(qv::cdTrackEntry(33, entry), 0);
    EXPECT_EQ(qv::cdTrackEntry(-1, entry), 0);
    EXPECT_EQ(entry[0], 0xAB) << "untouched outside the table";
    EXPECT_STREQ(qv::movieFileName(0), "OP.AVI");
    EXPECT_EQ(qv::movieFileName(1), nullptr);
}

TEST(SoundWithoutBackEnd, EverythingAnswersNothing) {
    // The data kit runs engine code without a back end.
    qv::soundManager() = qv::SoundManager{};
    EXPECT_EQ(qv::initSoundManager(0, 0, 0), 0);
    EXPECT_EQ(qv::openGameDisc(), 0);
    EXPECT_EQ(qv::playMusic(3), -1);
    EXPECT_EQ(qv::playEffect(3, 0, 0, 0), 0);
    // Returning at all is the check here: with no back end there is no playing wave whose end
    // could be awaited.
    qv::waitEffectEnd(0, 1);
    qv::playConfirmSound();
    qv::terminateSoundManager();
    // This test has no fixture, so it leaves an empty manager behind for whatever runs next.
    qv::soundManager() = qv::SoundManager{};
}

}  // namespace
