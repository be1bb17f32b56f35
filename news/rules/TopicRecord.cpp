/*
 * Clears, copies and addresses the plain topic record, keeps a 64-bit set of prepared pages, and
 * sums up a horse's results in one walk. The record is handled as raw bytes, so it must stay
 * trivially copyable. Slot pointers lead into the record itself, so a reset or copy changes what
 * they show.
 */
#include "news/rules/TopicRecord.h"

#include <cstddef>
#include <cstring>

#include "programme/world/RaceData.h"
#include "programme/world/RaceKey.h"
#include "world/CareerChain.h"

namespace qv {

void resetTopicRecord(TopicRecord& record) {
    std::memset(&record, 0, sizeof record);
    // Zero is a real kind (the big race result), so cleared entries need their own marker.
    std::memset(record.kinds, kNoTopicKind, sizeof record.kinds);
}

void copyTopicRecord(TopicRecord& paper, const TopicRecord& ticker) { std::memcpy(&paper, &ticker, sizeof paper); }

// The table is indexed by kind, so its order must follow the TopicKind numbers.
void* topicSlot(TopicRecord& record, std::uint32_t kind) {
    // clang-format off
    void* const slots[kTopicKindCount] = {
        &record.raceResult, &record.racePreview, &record.overseasResult, &record.overseasPreview,
        &record.reportA, &record.reportB, &record.seriesWinner, &record.rookieJockeys,
        &record.broodmares, &record.promisingFoals, &record.youngHorses, &record.yearlingSale,
        &record.mareAuction, &record.featuredSire, &record.starInjury, &record.jockeyMilestone,
        &record.horseTrio, &record.overseasTrio, &record.foreignSires, &record.jockeyRanking,
        &record.horseRanking, &record.ownerRanking, &record.grandPrixVote, &record.jockeyWinsRanking,
        &record.ownerPrizeRanking, &record.horseOfTheYear, &record.fortune, &record.lastYearLeaders,
        &record.greeting,
    };
    // clang-format on
    return kind < kTopicKindCount ? slots[kind] : nullptr;
}

void markTopicPrepared(PreparedPages& pages, std::uint32_t code) {
    // Code 37 sets bit 5 of the second word; codes from 64 up are ignored.
    if (code < 64) pages.words[code / 32] |= 1u << (code % 32);
}

std::uint32_t topicTestBit(const PreparedPages& pages, std::uint32_t code) {
    return code < 64 ? (pages.words[code / 32] >> (code % 32)) & 1u : 0u;
}

void tallyHorseCareer(std::uint32_t horse, CareerTally& tally) {
    std::memset(&tally, 0, sizeof tally);
    bool thisYear = true;
    walkCareerChain(horse, false, [&](const CareerResult& result) {
        // Places count from 0, so fourth and below share bucket 3.
        const std::uint32_t counted = result.place > 2 ? 3 : result.place;
        ++tally.careerPlaces[counted];
        const RaceId race = raceOfKey(result.key);
        if (result.place == 0 && isG1Race(race)) ++tally.careerG1Wins;
        // The flag never turns back on: after one older result, later ones in the walk count for
        // the career only.
        if (result.yearsAgo > 0) thisYear = false;
        if (thisYear) {
            tally.prizeThisYear += racePrize(race, result.place);
            ++tally.placesThisYear[counted];
        }
        return true;
    });
}

}  // namespace qv
