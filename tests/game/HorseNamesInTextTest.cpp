// The names of the foreign, Oceania and local-track horses of the kit's world as a message
// and the watch list print them, against the name the lists show: the other tables hold
// longer names than the main table does.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "MessageIds.h"
#include "game/NewGame.h"
#include "platform/SjisLiteral.h"
#include "tests/game/WorldFixture.h"
#include "ui/views/GameMessageReader.h"
#include "ui/views/ListNames.h"
#include "world/HorseRecords.h"
#include "world/PlayerRecord.h"

namespace qv {
namespace {

using namespace plat::literals;

// "{player address}、{horse 0}のことで{n}お話があります。"
constexpr MessageNumber kTrainerReportOpening = msg::TrainerHasNews;

using HorseNamesInTextTest = qvtest::WorldWithMessagesFixture;

TEST_F(HorseNamesInTextTest, EveryHorseOfTheOtherTablesIsNamedWholeInAMessageAndTheWatchList) {
    const struct {
        const char* what;
        std::uint32_t first;
        std::uint32_t count;
        const char* (*tableName)(std::uint32_t index);
    } tables[] = {
        {"foreign", kFirstAbroadHorseId, kAbroadHorseCount, abroadHorseName},
        {"Oceania", kFirstOceaniaHorseId, kOceaniaHorseCount, oceaniaHorseName},
        {"local-track", kFirstPublicHorseId, kPublicHorseCount, publicHorseName},
    };
    const std::string after = "のことで"_sj.c_str();
    std::size_t longest = 0;
    for (const auto& table : tables) {
        SCOPED_TRACE(table.what);
        for (std::uint32_t index = 0; index < table.count; ++index) {
            const std::uint32_t id = table.first + index;
            const std::string listed = listHorseName(id);
            ASSERT_FALSE(listed.empty()) << id;
            EXPECT_EQ(table.tableName(index), listed) << id;

            setMessageHorse(id, 0);
            const std::string text = messageText(kTrainerReportOpening);
            EXPECT_NE(text.find("、"_sj.c_str() + listed + after), std::string::npos) << id;

            setWatchListEntry(0, id, 1);
            EXPECT_EQ(watchListEntryName(0), listed) << id;
            longest = std::max(longest, listed.size());
        }
    }
    EXPECT_GT(longest, 18u) << "the world holds names longer than the main table's longest";
}

}  // namespace
}  // namespace qv
