// The further lines of a listed topic, chosen when the newspaper first shows its article: the
// race topics' career, record, margin, popularity, jockey and next-step lines, and the other
// kinds' best races, counts and leader lines. Each completion writes only its kind's slot.
#pragma once

#include <cstdint>

#include "news/rules/TopicRecord.h"

namespace qv {

// Completes the kind's slot; kinds 8, 9, 27 and 28 need nothing.
void prepareTopicDetails(TopicRecord& record, std::uint32_t kind);

void prepareBigRaceResult(TopicRecord& record);
void prepareBigRacePreview(TopicRecord& record);
void prepareOverseasResult(TopicRecord& record);
void prepareOverseasPreview(TopicRecord& record);
void prepareRaceReport(TopicRecord& record, std::uint32_t kind);

void prepareSeriesWinner(TopicRecord& record);
void prepareRookieJockeys(TopicRecord& record);
void prepareYoungHorses(TopicRecord& record);
void prepareYearlingSaleTopSale(TopicRecord& record);
void prepareMareAuctionTopSale(TopicRecord& record);
void prepareFeaturedSire(TopicRecord& record);
void prepareStarInjury(TopicRecord& record);
void prepareJockeyMilestone(TopicRecord& record);
void prepareLeadingHorses(TopicRecord& record);
void prepareOverseasStars(TopicRecord& record);
void prepareForeignSires(TopicRecord& record);
void prepareJockeyRanking(TopicRecord& record);
void prepareHorseRanking(TopicRecord& record);
void prepareOwnerRanking(TopicRecord& record);
void prepareGrandPrixVote(TopicRecord& record);
void prepareJockeyWinsRanking(TopicRecord& record);
void prepareOwnerPrizeRanking(TopicRecord& record);
void prepareEarningsRanking(TopicRecord& record);

}  // namespace qv
