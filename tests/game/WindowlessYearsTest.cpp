// The same years of a game with and without the game's window change the records alike: the
// window only shows the weeks, so every step of the week, the month end and the year end must
// do to the world without it what it does with it. Two runs from one new game and one seed
// play the season's weeks (tests/game/SeasonWeeks.h: the weekly updates with their events,
// both race days with every race run and booked, the month ends, the year ends and the new
// years), one on the main window, the other with no main window at all; the saves of the two
// are compared at every year end, the random generator's seed among them.
//
// The runs start as a game past its opening, whose scenes are done; the player owns no horse,
// and the race days run unwatched (no programme window, no race followed). The windowed run
// answers as a player who takes no part, by its script's input:
// - through the weeks Esc and a right click in turn: a Yes/No question is answered No (the
//   auctions' and the December offer's first question, message 7002, so each is declined), a
//   list is left without a choice, a message moves on;
// - from the award ceremony's last panel to the first week of the new year a right click and
//   Enter in turn: the new year's lists are closed, and each asks whether the player has seen
//   enough, which Enter answers Yes (a No would show the list again).
// The test logs "season week Y/M/W" as each week starts, for the script to wait for.
//
// QV_SEASON_YEARS sets the years (default 1); scripts/season-check.sh runs as many as the long
// check of the season.
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/Application.h"
#include "engine/GlobalBlocks.h"
#include "engine/Random.h"
#include "engine/TextCanvas.h"
#include "events/world/EventFlags.h"
#include "game/SaveFile.h"
#include "game/world/GameState.h"
#include "platform/Platform.h"
#include "programme/Services.h"
#include "tests/game/GameUiFixture.h"
#include "tests/game/SeasonWeeks.h"
#include "world/PlayerRecord.h"

namespace qv::test {
namespace {

constexpr std::uint32_t kWindowlessYearsSeed = 0x57E9;

// The records of a year end: the save, and the same bytes by table for a readable failure.
struct YearEndRecords {
    SaveImage save;
    std::vector<std::vector<std::uint8_t>> tables;
};

struct SavedTable {
    const char* name;
    std::span<const std::uint8_t> bytes;
};

SavedTable savedBlock(const char* name, const MemoryBlock& block) { return {name, {block.data(), block.size()}}; }

// What the save holds, table by table.
std::vector<SavedTable> savedTables() {
    return {
        {"game state", {gameState().bytes, GameStateRecord::kSize}},
        {"player", {playerRecord().bytes, PlayerRecord::kSize}},
        savedBlock("BaseHorseMem", BaseHorseMem),
        savedBlock("HorseMem", HorseMem),
        savedBlock("AbroadHorseMem", AbroadHorseMem),
        savedBlock("PublicHorseMem", PublicHorseMem),
        savedBlock("OceaniaHorseMem", OceaniaHorseMem),
        savedBlock("SireMem", SireMem),
        savedBlock("MareMem", MareMem),
        savedBlock("PonyMem", PonyMem),
        savedBlock("AncestorMem", AncestorMem),
        savedBlock("BloodMem", BloodMem),
        savedBlock("BloodRuleRateMem", BloodRuleRateMem),
        savedBlock("UserHorseNameMem", UserHorseNameMem),
        savedBlock("UserHorseMem", UserHorseMem),
        savedBlock("UserPonyMem", UserPonyMem),
        savedBlock("RaceRightMem", RaceRightMem),
        savedBlock("CommendationMem", CommendationMem),
        savedBlock("MemoraiHorseMem", MemoraiHorseMem),
        savedBlock("JockeyMem", JockeyMem),
        savedBlock("ExtraJockeyMem", ExtraJockeyMem),
        savedBlock("TrainerMem", TrainerMem),
        savedBlock("BreederMem", BreederMem),
        savedBlock("OwnerMem", OwnerMem),
        savedBlock("FriendMem", FriendMem),
        savedBlock("RaceEntryMem", RaceEntryMem),
        savedBlock("ThreeAgeWinHorseMem", ThreeAgeWinHorseMem),
        savedBlock("JapanRecordDataMem", JapanRecordDataMem),
        savedBlock("ChronologicalDataMem", ChronologicalDataMem),
        savedBlock("ResultMem", ResultMem),
    };
}

// The tables whose bytes differ, each with its first differing offset and how many differ.
std::string describeDifferences(const YearEndRecords& a, const YearEndRecords& b) {
    std::string out;
    const auto& tables = savedTables();
    for (std::size_t t = 0; t < tables.size(); ++t) {
        const auto& x = a.tables[t];
        const auto& y = b.tables[t];
        std::size_t first = x.size();
        std::size_t count = 0;
        for (std::size_t i = 0; i < x.size() && i < y.size(); ++i) {
            if (x[i] == y[i]) continue;
            if (count++ == 0) first = i;
        }
        if (count == 0 && x.size() == y.size()) continue;
        out += std::string(tables[t].name) + ": " + std::to_string(count) + " bytes differ, the first at " +
               std::to_string(first) + "\n";
    }
    return out;
}

class WindowlessYearsTest : public qvtest::GameUiFixture {
protected:
    // The input of the windowed run, year by year (see above).
    static std::string answeringScript(std::uint32_t years) {
        std::string script;
        for (std::uint32_t y = 1; y <= years; ++y) {
            script += "repeat 100000 until \"award panel usa\"\nkey esc\nwait 50\nrclick 400 100\nwait 50\nend\n";
            script += "repeat 100000 until \"season week " + std::to_string(y + 1) +
                      "/1/1\"\nrclick 400 100\nwait 1000\nkey enter\nwait 1000\nend\n";
        }
        return script;
    }

    // Every year end of the years played, with the main window or without one.
    std::vector<YearEndRecords> playYears(bool window, std::uint32_t years) {
        // The windowless run only needs its clock to last: its sorts pump messages, a
        // millisecond each.
        std::string pause;
        for (int day = 0; day < 40; ++day) pause += "wait 86400000\n";
        start(window ? answeringScript(years) : pause);
        if (HasFatalFailure()) return {};
        if (!window) {
            closeScreen(mainWindowHandle());
            MainCanvas.attachCanvas(0, nullptr);
        }
        for (std::uint32_t column : {0, 1, 2, 3, 4, 5, 6, 7, 8, 10}) setEventDone(kWeekBeforeEntriesEvents, column, 1);
        setEventDone(kSingleEvents, 12, 1);
        setEventDone(kWeekAfterEntriesEvents, 30, 1);
        setOptionFlag10(0);
        qvtest::watchNoRaces();
        setRandomSeed(kWindowlessYearsSeed);
        countPlannedRaces();
        std::vector<YearEndRecords> ends;
        const bool played = play([&] {
            for (std::uint32_t week = 0; week < years * 48; ++week) {
                plat::backend().log("season week " + std::to_string(currentYear() + 1) + "/" +
                                    std::to_string(currentMonth() + 1) + "/" + std::to_string(currentWeek() + 1));
                if (!qvtest::runSeasonWeek([] {})) continue;
                YearEndRecords records;
                setSavedSeed(randomSeed());
                captureSaveImage(records.save);
                for (const SavedTable& t : savedTables()) records.tables.emplace_back(t.bytes.begin(), t.bytes.end());
                ends.push_back(std::move(records));
            }
        });
        EXPECT_TRUE(played) << (window ? "with" : "without") << " a window";
        return ends;
    }
};

TEST_F(WindowlessYearsTest, TheSameYearsWithAndWithoutAWindowLeaveTheSameRecords) {
    const std::uint32_t years = qvtest::seasonYearsToRun(1);
    const std::vector<YearEndRecords> without = playYears(false, years);
    // A fresh start for the second run: the back end, the blocks, the caches and the window.
    TearDown();
    SetUp();
    const std::vector<YearEndRecords> with = playYears(true, years);
    ASSERT_EQ(without.size(), years);
    ASSERT_EQ(with.size(), years);
    for (std::uint32_t y = 0; y < years; ++y) {
        const bool same = with[y].save.parts == without[y].save.parts;
        EXPECT_TRUE(same) << "the year end of year " << y + 1 << " differs with a window:\n"
                          << describeDifferences(with[y], without[y]);
        if (!same) break;
    }
}

}  // namespace
}  // namespace qv::test
