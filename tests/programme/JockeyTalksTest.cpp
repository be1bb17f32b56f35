// The talks about the player's runners that lost their jockey: the jockey says where he rides
// instead, the trainer proposes another jockey, and the player takes him, or declines and
// picks one himself; a pick he cancels brings the trainer's proposal back. A runner without
// any free jockey stays without one: nothing is booked for the none jockey.
#include "programme/JockeyTalks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "MessageIds.h"
#include "engine/Format.h"
#include "engine/SoundManager.h"
#include "platform/SjisLiteral.h"
#include "screens/JockeyListWindow.h"
#include "tests/programme/PlanningFixture.h"
#include "tests/support/GoldenPng.h"
#include "ui/MessageWindow.h"
#include "ui/views/GameMessageReader.h"

namespace qv::test {
namespace {

using namespace plat::literals;

class JockeyTalksTest : public SeasonUiFixture<PlanningWorld> {
protected:
    void SetUp() override {
        SeasonUiFixture::SetUp();
        resetPeople();
        scatterExtraJockeys();
        lists_ = std::make_unique<AllocationLists>();
    }
    void TearDown() override {
        releasePeople();
        SeasonUiFixture::TearDown();
    }

    // The player's horse 0 runs in this week's Saturday 関東 race 5 (slot 5) and lost its jockey
    // 1 for the code; jockey 0 is its trainer's regular, jockey 2 another free one.
    void loseJockey(std::uint8_t code) {
        makeTrainer(0, 0, 0, 3);
        for (std::uint32_t j = 0; j < 3; ++j) makeJockey(j, 0, 60);
        setTrainerRegularJockey(0, 0, 0);
        setCurrentDate(2, 1, 0);
        makeRace(100, kGradeOpen, 2000, 0, 2);
        const RaceKey race = openRace(100, 0, 2, 1, 0, 5);
        makePlayersHorse(0, 5, 0);
        setHorseNextRace(0, race, 1);
        AllocationLists& l = *lists_;
        l.table.clear();
        l.runners.count = 1;
        l.runners.horses[0] = 0;
        l.runners.horses[1] = static_cast<std::uint16_t>(kNoHorse);
        l.runners.jockeys[0] = static_cast<std::uint16_t>(kNoJockey);
        for (std::uint32_t s = 0; s < kSlotStartCount; ++s) l.runners.slotStarts[s] = s <= 5 ? 0 : 1;
        l.players.count = 1;
        l.players.horses[0] = 0;
        l.players.indexes[0] = 0;
        l.players.reviewKeys[0] = 0;
        l.available.count = 3;
        for (std::uint16_t j = 0; j < 3; ++j) l.available.ids[j] = j;
        l.available.ids[3] = static_cast<std::uint16_t>(kNoJockey);
        l.lost.codes[findOwnHorse(0)] = code;
        l.lost.jockeys[findOwnHorse(0)] = 1;
        l.table[1].bytes[1] = 3;  // jockey 1 rides in America that day
    }
    void talk() {
        AllocationLists& l = *lists_;
        talkAboutLostJockeys(l.table, l.runners, l.available, l.players, l.lost);
    }

    std::unique_ptr<AllocationLists> lists_;
};

TEST_F(JockeyTalksTest, TheJockeySaysWhereHeRidesThatDay) {
    startScreen();
    setMessageHorse(0, 0);
    EXPECT_NE(
        formatMessage(msg::RidesElsewhere, "米国"_sj.c_str()).find("その日は米国で乗ることになりまして"_sj.c_str()),
        std::string::npos);
}

TEST_F(JockeyTalksTest, TakingTheTrainersProposalBooksHim) {
    // The jockey's words, Yes to the trainer's proposal, his thanks.
    startScreen("wait 3000\nclick 100 100\nwait 4000\nkey enter\nwait 3000\nclick 100 100\n");
    loseJockey(1);
    talk();
    EXPECT_EQ(lists_->runners.jockeys[0], 0u);
    EXPECT_EQ(lists_->table[0].bytes[1], 0u);
    EXPECT_EQ(lists_->table[0].bytes[raceByteIndex(5)], 0u);
    EXPECT_FALSE(gameMessageWindow().isMessageWindowOpen());
}

// A call's ring and chime hold the game for over a second with the hang-up of the call before:
// the caller's window is open while they play, so that the screen shows whose call comes.
TEST_F(JockeyTalksTest, TheTrainersCallShowsHisFaceWhileItRings) {
    // The jockey's words, dismissed; 0.6 s later, while the trainer's call still rings, a
    // frame; Yes to the proposal, his thanks; then a frame of the screen the talks leave.
    startScreen(
        "wait 5500\nclick 100 100\nwait 600\nframe calling\nwait 5900\nkey enter\nwait 2000\nclick 100 100\n"
        "wait 1500\nclick 100 100\n",
        true);
    // The calls' sounds of the program folder, played to their ends.
    ASSERT_EQ(initSoundManager(0, 0, 0), 1);
    setSoundOn(1);
    loseJockey(1);
    const auto exit = runUntilExit([this] { talk(); });
    soundManager() = SoundManager{};
    ASSERT_FALSE(exit.has_value()) << log().back();
    headless().writeFrame(outDir() + "/after.png");
    EXPECT_EQ(lists_->runners.jockeys[0], 0u);
    qvtest::Rgb555Image calling, after;
    ASSERT_TRUE(qvtest::readRgb555Png(outDir() + "/calling.png", calling));
    ASSERT_TRUE(qvtest::readRgb555Png(outDir() + "/after.png", after));
    EXPECT_FALSE(calling.pixels == after.pixels) << "the trainer's window shows while his call rings";
}

TEST_F(JockeyTalksTest, ACancelledPickAsksTheTrainersProposalAgain) {
    // The jockey's words, No, "then choose one yourself", the trainer's word over the jockey
    // list, a right click that cancels the list; the proposal asked again, Yes, his thanks.
    startScreen(
        "wait 3000\nclick 100 100\nwait 4000\nkey esc\nwait 3000\nclick 100 100\nwait 3000\n"
        "click 100 100\nwait 3000\nrclick 400 300\nwait 4000\nkey enter\nwait 3000\nclick 100 100\n");
    loseJockey(2);
    talk();
    EXPECT_NE(jockeyPicker().state.windowRect.w, 0) << "the list was shown and closed";
    EXPECT_EQ(lists_->runners.jockeys[0], 0u) << "the trainer's regular, his proposal, rides";
    EXPECT_EQ(lists_->table[0].bytes[raceByteIndex(5)], 0u);
    EXPECT_FALSE(gameMessageWindow().isMessageWindowOpen());
}

TEST_F(JockeyTalksTest, WithoutAFreeJockeyTheTrainerProposesNobody) {
    // Only the jockey's words: a question would wait for an answer the script does not give.
    startScreen("wait 3000\nclick 100 100\n");
    loseJockey(1);
    for (std::uint32_t j = 0; j < 3; ++j) lists_->table[j].bytes[1] = 1;  // all at 関西 that day
    talk();
    EXPECT_EQ(lists_->runners.jockeys[0], kNoJockey);
    EXPECT_FALSE(gameMessageWindow().isMessageWindowOpen());
}

}  // namespace
}  // namespace qv::test
