// The week's news in one plain record: the topic kinds listed for the week, the position
// reached in the week's rule list, and one data slot per topic kind. The rules fill a kind's
// slot with its subject when the topic holds; the article texts and the newspaper read it.
// The record holds ids and message numbers only, never text, and lives in memory only: the
// ticker keeps one for its life and the newspaper copies it whole.
#pragma once

#include <cstdint>
#include <type_traits>

#include "engine/NumberedId.h"
#include "programme/world/RaceKey.h"

namespace qv {

enum TopicKind : std::uint32_t {
    kBigRaceResult = 0,
    kBigRacePreview = 1,
    kOverseasRaceResult = 2,
    kOverseasRacePreview = 3,
    kRaceReportA = 4,
    kRaceReportB = 5,
    kSeriesWinner = 6,
    kRookieJockeys = 7,
    kBroodmares = 8,
    kPromisingFoals = 9,
    kYoungHorsesFromTopMares = 10,
    kYearlingSaleTopSale = 11,
    kMareAuctionTopSale = 12,
    kFeaturedSire = 13,
    kStarHorseInjury = 14,
    kJockeyMilestone = 15,
    kLeadingHorsesByDistance = 16,
    kOverseasStarHorses = 17,
    kForeignSires = 18,
    kJockeyRanking = 19,
    kHorseRanking = 20,
    kOwnerRanking = 21,
    kGrandPrixVote = 22,
    kJockeyWinsRanking = 23,
    kOwnerPrizeRanking = 24,
    kHorseOfTheYearRace = 25,
    kNewYearFortune = 26,
    kLastYearLeaders = 27,
    kNewYearGreeting = 28,
};
inline constexpr std::uint32_t kTopicKindCount = 29;
inline constexpr std::uint32_t kTopicKindSlots = 30;
inline constexpr std::uint8_t kNoTopicKind = 44;

// Kind 0: last week's big race.
struct RaceResultTopic {
    RaceKey race;
    std::uint16_t winner, second, favourite, winnerJockey;
    std::uint8_t starts, wins;
    std::uint32_t prizeTotal;
    MessageNumber titleMessage, leadMessage, line1Message;
    MessageNumber line2Message;
    std::uint16_t line2Race;
    MessageNumber line3Message;
    std::uint16_t line3HorseA, line3HorseB, line3Race, line3Count;
    MessageNumber line4Message;
    std::uint16_t line4Farm, line4Race;
    MessageNumber line5Message;
    std::uint8_t line5Place;
    MessageNumber line6Message;
};

// Kind 1: this week's big race.
struct RacePreviewTopic {
    RaceKey race;
    std::uint16_t contenders[5];
    MessageNumber titleMessage, leadMessage, introMessage, closingMessage;
    MessageNumber favouriteFormMessage;
    std::uint16_t favouriteFormRaces[2];
    MessageNumber rivalFormMessage;
    std::uint16_t rivalFormRaces[2];
    MessageNumber jockeyLineMessage;
    std::uint16_t favouriteJockey;
    MessageNumber lastRunMessage;
    std::uint16_t lastRunRace;
    MessageNumber favouriteJockeyMessage;
    std::uint16_t favouriteBookedJockey;
    MessageNumber rivalJockeyMessage;
    std::uint16_t rivalBookedJockey;
    MessageNumber weightMessage;
};

// Kind 2: last week's overseas race.
struct OverseasResultTopic {
    RaceKey race;
    std::uint16_t winner, second;
    std::uint8_t starts, wins;
    std::uint32_t prizeTotal;
    MessageNumber titleMessage, leadMessage;
    std::uint8_t leadVariant;
    MessageNumber introMessage, weatherMessage, followUpMessage, nextStepMessage, marginMessage;
    std::uint8_t marginClass;
    MessageNumber favouriteMessage;
    std::uint16_t favouriteHorse;
    std::uint8_t favouritePlace, favouriteShown;
    MessageNumber homeHorseMessage;
    std::uint16_t homeHorse;
    std::uint8_t homeHorsePlace, homeHorsePlaceShown;
};

// Kind 3: this week's overseas race with a home horse entered.
struct OverseasPreviewTopic {
    RaceKey race;
    std::uint16_t horse;
    std::uint16_t rivals[3];
    std::uint8_t starts, wins;
    std::uint32_t prizeTotal;
    MessageNumber titleMessage, leadMessage, introMessage, line1Message, line5Message, line6Message, line7Message;
    MessageNumber bigWinsMessage;
    std::uint16_t bigWinRaces[2];
    MessageNumber overseasRunsMessage;
    std::uint8_t overseasRunCount, overseasRunsShown;
    MessageNumber rivalWinMessage;
    std::uint16_t rivalWinRace;
};

// Kinds 4 and 5: a further race of last week.
struct RaceReportTopic {
    RaceKey race;
    std::uint16_t winner, second;
    std::uint32_t prizeTotal;
    std::uint8_t starts, wins;
    MessageNumber titleMessage, leadMessage;
    std::uint8_t leadVariant, leadCount;
    MessageNumber runMessage, closingMessage, bigWinsMessage;
    std::uint16_t bigWinRaces[2];
    std::uint16_t bigWinFarm;
    MessageNumber nextStepMessage;
};

struct SeriesWinnerTopic {
    std::uint16_t horse;
    std::uint8_t wins, starts;
    std::uint16_t bestRace;
    MessageNumber lineMessage;
};

struct RookieJockeyTopic {
    MessageNumber titleMessage, leadMessage, firstLineMessage, secondLineMessage;
    std::uint16_t firstJockey, secondJockey;
};

// Kinds 8, 9 and 27: three ids of the kind's own sort.
struct ThreeIdTopic {
    std::uint16_t ids[3];
};

struct YoungHorseTopic {
    std::uint16_t horses[3];
    std::uint16_t siblingA, siblingB, siblingARace;
};

// Kinds 11 and 12: the family member of a top sale who won a race.
struct FamilyWinTopic {
    std::uint16_t horse, race;
};

struct FeaturedSireTopic {
    std::uint16_t sire, bestHorse, bestRace, winsThisYear, activeOffspring;
    MessageNumber lineMessage;
};

// Kind 14: the horse itself is the game state's injured star horse.
struct StarInjuryTopic {
    std::uint32_t prizeThisYear;
    std::uint8_t placesThisYear[4];
    std::uint16_t careerWins, careerStarts, topTwoRate;
    std::uint8_t careerG1Wins;
    MessageNumber titleMessage, leadMessage, line1Message, ageMessage, bigWinsMessage;
    std::uint16_t bigWinRace;
    std::uint8_t bigWinCount, bigWinCountShown;
};

struct JockeyMilestoneTopic {
    std::uint16_t jockey, milestoneRace;
    MessageNumber titleMessage, leadMessage, lineMessage;
};

struct HorseTrioTopic {
    std::uint16_t horses[3];
    MessageNumber leadMessage, firstLineMessage;
    std::uint16_t firstLineRace, firstLineCount;
    std::uint8_t firstLineCountShown;
    MessageNumber secondLineMessage;
};

struct OverseasTrioTopic {
    std::uint16_t horses[3];
    MessageNumber firstLineMessage;
    std::uint16_t firstLineRace;
    std::uint8_t firstLineCountShown, firstLineCount;
    MessageNumber secondLineMessage;
    std::uint16_t secondLineRace;
};

struct SireTrioTopic {
    std::uint16_t sires[3];
    MessageNumber firstLineMessage, secondLineMessage;
};

struct JockeyRankingTopic {
    std::uint16_t jockeys[10];
    MessageNumber lineMessage;
};

// Kinds 20, 22 and 25 (the leader line only of 22 and 25).
struct HorseRankingTopic {
    std::uint16_t horses[10];
    std::uint32_t prizeThisYear[10];
    std::uint8_t placesThisYear[10][4];
    std::uint16_t leaderCareerWins, leaderCareerStarts;
    std::uint8_t leaderCareerG1Wins;
    MessageNumber leaderLineMessage;
    std::uint16_t leaderRace;
    std::uint8_t leaderRaceCount, leaderRaceCountShown;
};

// Kinds 21 and 24 (the leader line only of 24).
struct OwnerRankingTopic {
    std::uint16_t owners[10];
    std::uint16_t leaderWinsThisYear;
    std::uint16_t bestHorses[10];
    MessageNumber leaderLineMessage;
    std::uint16_t leaderLineHorse, leaderLineRace;
};

struct JockeyWinsRankingTopic {
    std::uint16_t jockeys[10];
    MessageNumber lineMessage;
    std::uint16_t lineRace;
    std::uint8_t lineCount, lineCountShown;
};

struct FortuneTopic {
    std::uint8_t fortune;
};

struct GreetingTopic {
    std::uint16_t word;
};

struct TopicRecord {
    std::uint8_t resumePosition;
    std::uint8_t kindCount;
    std::uint8_t kinds[kTopicKindSlots];
    RaceResultTopic raceResult;                // 0
    RacePreviewTopic racePreview;              // 1
    OverseasResultTopic overseasResult;        // 2
    OverseasPreviewTopic overseasPreview;      // 3
    RaceReportTopic reportA;                   // 4
    RaceReportTopic reportB;                   // 5
    SeriesWinnerTopic seriesWinner;            // 6
    RookieJockeyTopic rookieJockeys;           // 7
    ThreeIdTopic broodmares;                   // 8
    ThreeIdTopic promisingFoals;               // 9
    YoungHorseTopic youngHorses;               // 10
    FamilyWinTopic yearlingSale;               // 11
    FamilyWinTopic mareAuction;                // 12
    FeaturedSireTopic featuredSire;            // 13
    StarInjuryTopic starInjury;                // 14
    JockeyMilestoneTopic jockeyMilestone;      // 15
    HorseTrioTopic horseTrio;                  // 16
    OverseasTrioTopic overseasTrio;            // 17
    SireTrioTopic foreignSires;                // 18
    JockeyRankingTopic jockeyRanking;          // 19
    HorseRankingTopic horseRanking;            // 20
    OwnerRankingTopic ownerRanking;            // 21
    HorseRankingTopic grandPrixVote;           // 22
    JockeyWinsRankingTopic jockeyWinsRanking;  // 23
    OwnerRankingTopic ownerPrizeRanking;       // 24
    HorseRankingTopic horseOfTheYear;          // 25
    FortuneTopic fortune;                      // 26
    ThreeIdTopic lastYearLeaders;              // 27
    GreetingTopic greeting;                    // 28
};
static_assert(std::is_trivially_copyable_v<TopicRecord>);
// The newspaper keeps its copy at the start of the scratch block, below its work area.
static_assert(sizeof(TopicRecord) <= 4320);

// Zero bytes throughout, no kinds listed (every entry 44), resume position 0.
void resetTopicRecord(TopicRecord& record);
void copyTopicRecord(TopicRecord& paper, const TopicRecord& ticker);

inline std::uint32_t topicResumePosition(const TopicRecord& record) { return record.resumePosition; }
inline void setTopicResumePosition(TopicRecord& record, std::uint32_t i) {
    record.resumePosition = static_cast<std::uint8_t>(i);
}
inline std::uint32_t newsItemCount(const TopicRecord& record) { return record.kindCount; }
// Entry i of the listed kinds; 44 (no kind) past the list's room.
inline std::uint32_t newsItemAt(const TopicRecord& record, std::uint32_t i) {
    return i < kTopicKindSlots ? record.kinds[i] : kNoTopicKind;
}
inline void setTopicKindAt(TopicRecord& record, std::uint32_t i, std::uint32_t kind) {
    if (i < kTopicKindSlots) record.kinds[i] = static_cast<std::uint8_t>(kind);
}
inline void incrementTopicCount(TopicRecord& record) { ++record.kindCount; }

// The address of a kind's slot inside the record; nullptr for a kind above 28.
void* topicSlot(TopicRecord& record, std::uint32_t kind);

// The newspaper's prepared-page bits, indexed by page code (0-63).
struct PreparedPages {
    std::uint32_t words[2];
};
void markTopicPrepared(PreparedPages& pages, std::uint32_t code);
std::uint32_t topicTestBit(const PreparedPages& pages, std::uint32_t code);

// A horse's results: this year's places and prize, the career's places and G1 wins.
struct CareerTally {
    std::uint8_t placesThisYear[4];  // firsts, seconds, thirds, unplaced
    std::uint16_t careerPlaces[4];
    std::uint32_t prizeThisYear;
    std::uint8_t careerG1Wins;
};
void tallyHorseCareer(std::uint32_t horse, CareerTally& tally);

}  // namespace qv
