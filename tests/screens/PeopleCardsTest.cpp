// The people cards and the featured panel on the kit's world: the jockey card's rates and
// ranks, which buttons each card shows for its flags and the calendar, the place a card is
// dragged to and kept, the clicks that end a card, and the pages of the featured panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "game/world/GameState.h"
#include "platform/Cp932.h"
#include "screens/FeaturedHorsePanel.h"
#include "screens/JockeyCard.h"
#include "screens/OwnerCard.h"
#include "screens/RacingColours.h"
#include "screens/Services.h"
#include "screens/TrainerCard.h"
#include "tests/game/GameUiFixture.h"
#include "world/Breeders.h"
#include "world/Finders.h"
#include "world/IdTests.h"
#include "world/Jockeys.h"
#include "world/Owners.h"

namespace {

using namespace qv;

// Button ids on the cards. The ids and the flag masks passed below line up as button 256 + n for
// bit n: 0x3E sets bits 1 to 5 and so covers 260 and 261 but not 262, while 0x4D has bit 6 for 262
// and lacks bit 5 for 261. A set bit is not enough by itself; the calendar and the person shown
// can still hide the button.
constexpr std::uint16_t kVisit = 261;
constexpr std::uint16_t kWatch = 260;

// The card places outlive the windows and are reached by reference, so a drag in one test would
// move the cards of the next. This fixture copies the four places before a test and writes them
// back afterwards.
class PeopleCardTest : public qvtest::GameUiFixture {
protected:
    void SetUp() override {
        qvtest::GameUiFixture::SetUp();
        // The order owner, breeder, jockey, trainer is repeated by index in TearDown; change both
        // together, or a card gets another card's place.
        saved_ = {ownerCardPlace(), breederCardPlace(), jockeyCardPlace(), trainerCardPlace()};
    }
    void TearDown() override {
        ownerCardPlace() = saved_[0];
        breederCardPlace() = saved_[1];
        jockeyCardPlace() = saved_[2];
        trainerCardPlace() = saved_[3];
        qvtest::GameUiFixture::TearDown();
    }

    // Sets the calendar: year counter 0 or later, month and week.
    static void placeCalendar(bool laterYear, std::uint32_t month, std::uint32_t week) {
        // The year only moves forward here: passing false does not bring back year 0. Tables that
        // use this must therefore put their first-year rows before the later-year ones. The check
        // on year 0 keeps further later-year rows from advancing it again.
        if (laterYear && currentYear() == 0) advanceYear();
        // Month and week both count from 0, so month 0, week 2 is the third week of the year.
        setCurrentDate(month, week, 0);
    }

private:
    std::array<Rect, 4> saved_{};
};

bool sameRect(const Rect& a, const Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

// The rate is first and second places together, times 1000, over the sum of all four placings. One
// win in three rides gives 1000 / 3, kept as 333; no rides gives 0.
TEST_F(PeopleCardTest, TheTopTwoRateCountsWinsAndSecondsPerRide) {
    struct Case {
        std::array<std::uint32_t, 4> placings;
        std::uint32_t rate;
    };
    const Case cases[] = {
        {{10, 5, 10, 25}, 300},  // 15 of 50 rides: 0.300
        {{0, 0, 0, 0}, 0},       // no rides, no division
        {{1, 0, 0, 2}, 333},
        {{4, 4, 0, 0}, 1000},
    };
    start("");
    for (const Case& c : cases) {
        // All four counts are written for each row, since any left from the world or the row
        // before would add to the rides.
        for (std::uint32_t p = 0; p < 4; ++p) setJockeyPlacingsThisYear(3, p, c.placings[p]);
        EXPECT_EQ(jockeyTopTwoRate(3), c.rate) << c.placings[0] << "-" << c.placings[1];
    }
}

// In CP932 a kanji takes two bytes and a Latin letter one. Cutting 米国 after a single byte would
// leave half a character, so the first two bytes must stay together, while "Ireland" gives just
// "I".
TEST(JockeyCardFigures, TheLeadingCharacterKeepsADoubleByteCharacterWhole) {
    struct Case {
        std::string text;
        std::string first;
    };
    const Case cases[] = {
        {"米国", "米"},
        {"Ireland", "I"},
        {"", ""},
        {"仏", "仏"},
    };
    for (const Case& c : cases) {
        std::string sjis;
        // The literals are UTF-8 but the function reads CP932, so the text is converted on the way
        // in and the result converted back for the comparison.
        ASSERT_TRUE(plat::utf8ToCp932(c.text, sjis));
        EXPECT_EQ(plat::cp932ToUtf8(leadingCharacter(sjis.c_str()).data()), c.first) << c.text;
    }
}

// The pixel decides whether the colour is applied: with the same colour 2, 0x7FFF becomes 0x7800,
// while 0x0000 and 0x0420 come back unchanged. Colour numbers run from 0 to 12, and 13 must give a
// usable value too.
TEST(RacingColoursLayers, ALayerTakesTheColourButKeepsItsOutlineAndTransparentPixels) {
    struct Case {
        Colour pixel;
        std::uint32_t colour;
        Colour drawn;
    };
    const Case cases[] = {
        {0x7FFF, 2, 0x7800},                        // red
        {0x1234, 12, 0x400C}, {0x0000, 2, 0x0000},  // transparent
        {0x0420, 2, 0x0420},                        // the outline
        {0x7FFF, 13, 0x739C},                       // past the 13 colours: the first
    };
    for (const Case& c : cases) {
        EXPECT_EQ(recolourSilkPixel(c.pixel, racingColourValue(c.colour)), c.drawn) << c.pixel << " in " << c.colour;
    }
}

TEST_F(PeopleCardTest, TheClubShowsDashesForItsRegion) {
    start("");
    EXPECT_EQ(plat::cp932ToUtf8(ownerCardRegion(kClubOwnerId)), "－－");
    // An ordinary owner's region is the plain lookup; the club's id is the one that gets dashes
    // instead.
    EXPECT_STREQ(ownerCardRegion(5), ownerRegionName(5));
}

// A rank is one more than the number of jockeys with more wins. With two jockeys at most + 20 and
// one at most + 10, the ranks are 1, 1 and 3.
TEST_F(PeopleCardTest, JockeysTiedOnWinsShareTheirRankAndTheNextRankIsSkipped) {
    start("");
    std::vector<std::uint16_t> home(kMainJockeyCount + 1);
    const std::uint32_t n = findJockeysByFlags(kHomeRegionPeople, home.data());
    // The three ids used below must have been filled in, so the test stops here if fewer were
    // found.
    ASSERT_GE(n, 3u);
    // The highest totals are taken before anything is changed. Setting the three jockeys above
    // them keeps the other home jockeys out of the top places, whatever wins the world starts
    // with.
    std::uint32_t most = 0, mostG1 = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
        most = std::max(most, jockeyCareerWins(home[i]));
        mostG1 = std::max(mostG1, jockeyCareerG1Wins(home[i]));
    }
    setJockeyCareerWins(home[0], most + 20);
    setJockeyCareerWins(home[1], most + 20);
    setJockeyCareerWins(home[2], most + 10);
    EXPECT_EQ(jockeyWinsRank(home[0]), 1u);
    EXPECT_EQ(jockeyWinsRank(home[1]), 1u);
    EXPECT_EQ(jockeyWinsRank(home[2]), 3u);
    // The jockey ranked third by wins becomes first by G1 wins, which shows that the two ranks use
    // separate totals.
    setJockeyCareerG1Wins(home[2], mostG1 + 1);
    EXPECT_EQ(jockeyG1WinsRank(home[2]), 1u);
}

// The watch button depends on the calendar alone: hidden in the first two weeks of the first year,
// shown afterwards. The visit button needs the same and also a farm that isn't the player's.
TEST_F(PeopleCardTest, TheVisitAndWatchButtonsFollowTheFarmAndTheCalendar) {
    start("");
    // Takes the lowest farm id that isn't the player's, so the test doesn't depend on which id
    // that is.
    std::uint32_t otherFarm = 0;
    while (isPlayerFarm(otherFarm)) ++otherFarm;
    struct Case {
        const char* what;
        std::uint32_t farm;
        bool laterYear;
        std::uint32_t month, week;
        bool visit, watch;
    };
    const Case cases[] = {
        {"another farm in the first week", otherFarm, false, 0, 0, false, false},
        {"another farm in the second week", otherFarm, false, 0, 1, false, false},
        {"another farm in the third week", otherFarm, false, 0, 2, true, true},
        {"the player's farm in the third week", kPlayerFarm, false, 0, 2, false, true},
        {"the player's farm in a later year", kPlayerFarm, true, 0, 0, false, true},
        {"another farm in a later year's first week", otherFarm, true, 0, 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        placeCalendar(c.laterYear, c.month, c.week);
        BreederCardWindow card;
        card.openBreederCard(c.farm, 0x3E);
        ASSERT_NE(card.cardButton(kVisit), nullptr);
        EXPECT_EQ(card.cardButton(kVisit)->isControlVisible(), c.visit);
        EXPECT_EQ(card.cardButton(kWatch)->isControlVisible(), c.watch);
        // Refreshed in place for the other kind of farm, the visit button follows.
        card.openBreederCard(isPlayerFarm(c.farm) ? otherFarm : kPlayerFarm, 0x3E);
        // The card now shows the opposite kind of farm, so a visit is possible only if the row
        // began with the player's farm. c.watch stands in for the calendar's part of the rule. For
        // the player's farm in the third week, visit goes from hidden to shown.
        EXPECT_EQ(card.cardButton(kVisit)->isControlVisible(), isPlayerFarm(c.farm) && c.watch);
        card.closeBreederCard();
    }
}

TEST_F(PeopleCardTest, TheTrainerAndJockeyCardsShowTheButtonsTheirRulesAllow) {
    start("");
    placeCalendar(false, 0, 1);
    TrainerCardWindow trainer;
    trainer.openTrainerCard(3, 0x3E);
    EXPECT_FALSE(trainer.cardButton(kVisit)->isControlVisible()) << "no visits in the first two weeks";
    EXPECT_FALSE(trainer.cardButton(262)->isControlVisible());
    // In the third week the calendar no longer holds visits back, so the button hidden below is
    // down to the mask 0x4D, which lacks its bit.
    placeCalendar(false, 0, 2);
    trainer.openTrainerCard(4, 0x4D);
    EXPECT_FALSE(trainer.cardButton(kVisit)->isControlVisible());
    EXPECT_TRUE(trainer.cardButton(262)->isControlVisible()) << "the choice of a trainer";
    trainer.closeTrainerCard();

    // Ids beyond the main jockeys are foreign ones. Both jockeys are opened with the same mask and
    // date, so the watch button differs only because of who is shown.
    const std::uint32_t foreign = kMainJockeyCount + 2;
    JockeyCardWindow jockey;
    jockey.openJockeyCard(foreign, 0x1E);
    EXPECT_FALSE(jockey.cardButton(kWatch)->isControlVisible()) << "a foreign jockey is not watched";
    jockey.closeJockeyCard();
    jockey.openJockeyCard(5, 0x1E);
    EXPECT_TRUE(jockey.cardButton(kWatch)->isControlVisible());
    EXPECT_TRUE(jockey.cardButton(259)->isControlVisible());
    EXPECT_FALSE(jockey.cardButton(256)->isControlVisible());
    EXPECT_TRUE(jockey.cardButton(257)->isControlVisible());
    jockey.closeJockeyCard();
}

TEST_F(PeopleCardTest, ADraggedCardOpensWhereItWasLeftAndClicksBesideItCloseIt) {
    // Drag the owner card by 20, 10 and close it with a right click; a left click beside the
    // trainer card closes it (let go at once: the click goes on to what is beside the card, and
    // the browse opens next); the next button pages the trainers.
    start(
        "wait 1500\npress 500 400\nwait 100\nmove 510 405\nwait 100\nmove 520 410\nwait 100\nrelease 520 410\n"
        "wait 300\nrclick 400 300\n"
        "wait 1000\npress 790 500\nrelease 790 500\n"
        "wait 1000\nclick 676 180\nwait 500\nrclick 400 300\n");
    // A copy, taken before the drag changes the stored place. The pointer goes from 500,400 to
    // 520,410, so the card must end 20 right and 10 down with its size unchanged.
    const Rect before = ownerCardPlace();
    int ownerResult = 0, trainerResult = 0, pagedResult = 0;
    std::uint32_t index = 0;
    const std::array<std::uint16_t, 3> trainers = {2, 7, 11};
    // Each call returns once its card is closed, and one script serves all three in turn. Adding
    // or reordering a call means changing the script's steps to match.
    ASSERT_TRUE(play([&] {
        ownerResult = showOwnerCard(5, 0x1E);
        trainerResult = showTrainerCard(3, 0x3E);
        pagedResult = browseTrainers(3, &index, trainers.data(), 0x3E);
    }));
    EXPECT_EQ(ownerResult, kCardClose);
    EXPECT_TRUE(sameRect(ownerCardPlace(), Rect{before.x + 20, before.y + 10, before.w, before.h}))
        << ownerCardPlace().x << "," << ownerCardPlace().y;
    EXPECT_EQ(trainerResult, kCardClose);
    EXPECT_EQ(pagedResult, kCardClose);
    // The index is a position in the array, not a trainer id: one step on from trainer 2 is
    // position 1, trainer 7.
    EXPECT_EQ(index, 1u);

    // A new window for a different owner opens at the dragged place, so the place belongs to the
    // kind of card and not to the owner shown.
    OwnerCardWindow again;
    again.openOwnerCard(6, 0x1E);
    EXPECT_TRUE(sameRect(again.windowScreenRect(), ownerCardPlace()));
    again.closeOwnerCard();
}

TEST_F(PeopleCardTest, TheFeaturedPanelShowsOnePageButtonPerRegionAndAlwaysOpensInItsPlace) {
    struct Case {
        std::uint32_t entry, count, flags, shown;
    };
    // The function only takes bits away: 4 (previous) on the first page and 8 (next) on the last.
    // From 0xE, page 0 of 2 gives 0xA, page 1 gives 0x6, and a single page loses both and gives
    // 0x2.
    const Case cases[] = {
        {0, 2, 0xE, 0xA},  // the East: next only
        {1, 2, 0xE, 0x6},  // the West: previous only
        {0, 1, 0xE, 0x2},  // one page: neither
        {1, 2, 0x2, 0x2},  // no page buttons asked for
    };
    for (const Case& c : cases) {
        EXPECT_EQ(featuredPanelFlags(c.entry, c.count, c.flags), c.shown) << c.entry << " of " << c.count;
    }

    // Next to the West page, drag the panel away, close it.
    start(
        "wait 1500\nclick 520 180\nwait 500\npress 300 330\nwait 100\nmove 280 320\nwait 100\nrelease 280 320\n"
        "wait 300\nrclick 400 300\n");
    const std::array<std::uint32_t, 2> entries = {0, 1};
    std::uint32_t index = 0;
    int result = 0;
    ASSERT_TRUE(play([&] { result = browseEastWestPanels(2, &index, entries.data(), 0xE); }));
    EXPECT_EQ(result, kCardClose);
    EXPECT_EQ(index, 1u);

    // Unlike the owner card, this panel is compared with a constant rectangle: the drag just made
    // must not carry over to the next opening.
    FeaturedHorsePanelWindow panel;
    panel.openFeaturedHorsePanel(1, featuredPanelFlags(1, 2, 0xE));
    EXPECT_TRUE(sameRect(panel.windowScreenRect(), kFeaturedPanelRect));
    EXPECT_TRUE(panel.cardButton(258)->isControlVisible());
    EXPECT_FALSE(panel.cardButton(259)->isControlVisible());
    EXPECT_TRUE(panel.cardButton(257)->isControlVisible());
    panel.closeFeaturedHorsePanel();
}

}  // namespace
