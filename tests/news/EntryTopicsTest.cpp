// The secretary's comments on the confirmed entries: the first confirmation of a game uses up
// the placeholder topic silently, a horse counts as running only among the first 16 entries
// of its race, and a topic that applies speaks in the secretary's window.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "MessageIds.h"
#include "game/world/GameState.h"
#include "news/EntryTopics.h"
#include "news/Services.h"
#include "programme/world/RaceKey.h"
#include "programme/world/WeeklyRaceSlots.h"
#include "tests/game/GameUiFixture.h"
#include "ui/MessageWindow.h"
#include "ui/views/GameMessageReader.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"

namespace qv::test {
namespace {

// Holds the four tables that a check of the topics takes, and a trace of the messages that were
// read. The game's interface is started by the base fixture, so its SetUp comes first and its
// TearDown last.
class EntryTopicsTest : public qvtest::GameUiFixture {
protected:
    void SetUp() override {
        GameUiFixture::SetUp();
        start("repeat 100\nwait 200\nclick 400 256\nend\n");
        initEntryTopics();
        gameMessageReader.traceMessages(&trace_);
        // Empty places must hold kNoHorse, since 0 is the number of a real horse.
        horses_.fill(static_cast<std::uint16_t>(kNoHorse));
        runners_.fill(static_cast<std::uint16_t>(kNoHorse));
    }
    void TearDown() override {
        // The reader holds a pointer to trace_, a member of this fixture, so it is taken back
        // before the fixture goes.
        gameMessageReader.traceMessages(nullptr);
        gameMessageWindow().closeMessageWindow();
        GameUiFixture::TearDown();
    }
    void check() { runEntryTopicChecks(selection_.data(), horses_.data(), raceIndex_.data(), runners_.data()); }
    // A race of this week's slots and a racehorse of the world entered in it at position at of
    // entries; the slot.
    std::uint32_t enter(std::uint32_t horse, std::uint32_t entries, std::uint32_t at) {
        // Takes the first slot that has a valid race. Without one the loop ends past the slots and
        // the expectation below reports it.
        std::uint32_t slot = 0;
        while (isRaceGroupIndex(slot) && !isValidRaceKey(weeklySlotRaceKey(slot))) ++slot;
        EXPECT_TRUE(isRaceGroupIndex(slot)) << "a race this week";
        // The horse must name this race as its next one as well as stand in the list of runners.
        HorseRecord::NextRace::set(horse, weeklySlotRaceKey(slot).word());
        // raceIndex_ holds where each slot's runners begin. Up to the chosen slot it is 0 and from
        // the next one on it is `entries`, so with 12 entries the race owns runners_[0] to
        // runners_[11] and the later slots are empty.
        raceIndex_.fill(0);
        for (std::uint32_t s = slot + 1; s < raceIndex_.size(); ++s)
            raceIndex_[s] = static_cast<std::uint16_t>(entries);
        runners_.fill(static_cast<std::uint16_t>(kNoHorse));
        runners_[at] = static_cast<std::uint16_t>(horse);
        return slot;
    }
    static std::uint32_t racehorse() {
        // The first horse of at least four years that is neither at stud nor retired, so that it
        // can be entered in a race.
        std::uint32_t h = 0;
        while (h < kMainHorseCount && (horseAge(h) < 4 || isHorseAtStud(h) != 0 || isHorseRetired(h) != 0)) ++h;
        return h;
    }
    bool told(MessageNumber message) const { return std::find(trace_.begin(), trace_.end(), message) != trace_.end(); }

    // selection_ and horses_ go together by index: a 1 in selection_ keeps the horse at the same
    // place in horses_, and a 0 withdraws it.
    std::array<std::uint8_t, 31> selection_{};
    std::array<std::uint16_t, 31> horses_{};
    std::array<std::uint16_t, 72> raceIndex_{};
    std::array<std::uint16_t, 40> runners_{};
    std::vector<MessageNumber> trace_;
};

TEST_F(EntryTopicsTest, TheFirstConfirmationUsesUpTopicTwoAndSaysNothing) {
    check();
    EXPECT_FALSE(entryTopicsShown());
    EXPECT_FALSE(gameMessageWindow().isMessageWindowOpen());
    EXPECT_TRUE(trace_.empty());
    EXPECT_FALSE(isEntryTopicDone(2)) << "the saved set changes only when the fees are paid";
    commitEntryTopicFlags();
    // The pointer is kept and read again after the second commit.
    const std::uint8_t* saved = entryTopicSet();
    // Topic 2 is bit 2 of the first byte: 1 << 2 is 0x04.
    EXPECT_EQ(saved[0], 0x04);
    for (std::uint32_t i = 1; i < 16; ++i) EXPECT_EQ(saved[i], 0) << i;
    EXPECT_TRUE(isEntryTopicDone(2));
    // No bit stands behind this answer. Topic 25 would lie in byte 3, which the loop above found
    // to be 0.
    EXPECT_TRUE(isEntryTopicDone(25)) << "past the topics counts as done";
    // The next confirmation adds nothing.
    check();
    commitEntryTopicFlags();
    EXPECT_EQ(saved[0], 0x04);
}

TEST_F(EntryTopicsTest, AHorseBeyondTheFirstSixteenEntriesOfItsRaceDoesNotRun) {
    const std::uint32_t horse = racehorse();
    // `at` counts from 0, so 15 is the sixteenth entry and 16 the seventeenth. The pair with 17
    // entries shows that the place decides and not the size of the field.
    const struct {
        std::uint32_t entries;
        std::uint32_t at;
        bool runs;
    } cases[] = {{12, 11, true}, {16, 15, true}, {17, 15, true}, {17, 16, false}, {20, 19, false}};
    for (const auto& c : cases) {
        enter(horse, c.entries, c.at);
        EXPECT_EQ(horseRunsThisWeek(horse, raceIndex_.data(), runners_.data()), c.runs) << c.at << " of " << c.entries;
    }
    // A race of another week is not run this week.
    HorseRecord::NextRace::set(horse, makeRaceKey((currentMonth() + 1) % 12, 0, 1, 0, 5, 0).word());
    // The month wraps, so in the last one, 11, the key is made for (11 + 1) % 12, month 0. The
    // tables still list the horse; just its next race has changed.
    EXPECT_FALSE(horseRunsThisWeek(horse, raceIndex_.data(), runners_.data()));
}

TEST_F(EntryTopicsTest, ADebutIsCommentedOnlyForAKeptHorseThatRuns) {
    const std::uint32_t horse = racehorse();
    // With no latest result the horse counts as one that has not yet run, which the debut topic
    // needs.
    clearHorseLatestResult(horse);
    horses_[0] = static_cast<std::uint16_t>(horse);
    const struct {
        const char* name;
        std::uint8_t kept;
        std::uint32_t entries;
        std::uint32_t at;
        bool said;
    } cases[] = {
        {"kept and running", 1, 10, 3, true},
        {"withdrawn", 0, 10, 3, false},
        {"the 17th entry", 1, 17, 16, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The trace gathers messages over several checks, so it is emptied, or the first case's
        // debut would still be found in the second.
        trace_.clear();
        selection_[0] = c.kept;
        enter(horse, c.entries, c.at);
        check();
        EXPECT_EQ(told(msg::EntryTopicDebut), c.said);
        // The answer concerns the latest check: true after the first case, it has to be false
        // again after the second.
        EXPECT_EQ(entryTopicsShown(), c.said);
        EXPECT_FALSE(gameMessageWindow().isMessageWindowOpen()) << "closed once at the end";
    }
}

}  // namespace
}  // namespace qv::test
