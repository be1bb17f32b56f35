// The topic rules of the week schedule: the rules several weeks share and the families of the
// race topics (a big race's result, its preview, a further race's report), whose instances
// the quarters' tables name with their races and tests.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "news/rules/TopicRecord.h"
#include "programme/world/RaceKey.h"
#include "world/IdTests.h"

namespace qv {

// --- Shared rules -----------------------------------------------------------------------------

std::int32_t injuredStarRule(TopicRecord& record);
std::int32_t jockeyMilestoneRule(TopicRecord& record);
std::int32_t rookieJockeysRule(TopicRecord& record);
std::int32_t promisingFoalsRule(TopicRecord& record);
std::int32_t youngHorsesFromTopMaresRule(TopicRecord& record);
std::int32_t grandPrixVoteRule(TopicRecord& record);
std::int32_t topicAlwaysTrue(TopicRecord& record);

// Whether a jockey's career wins make a milestone worth an article (the mark set by the race
// bookkeeping is tested apart): 100-199 wins, or a multiple of 500 and up to 99 more.
bool isReportedWinMilestone(std::uint32_t wins);

// --- Race-topic families ----------------------------------------------------------------------

// A test of a race-result instance on the winner W of race R: the lead message, or kNoMessage.
using ResultTest = MessageNumber (*)(std::uint32_t winner, RaceKey race);
// The result of last week's big race R; the first test that holds gives the lead, else the
// general chooser. Sets the big-race remark for the player's winner. Always lists its kind.
std::int32_t raceResultRule(TopicRecord& record, RaceKey race, std::initializer_list<ResultTest> tests);
// This week's overseas race with at least five entrants and a home horse among them: the
// given horse, a home horse entered, with its own lead, else the first home entrant with the
// general lead. Not listed (0) otherwise.
std::int32_t overseasPreviewRule(OverseasPreviewTopic& slot, RaceKey race, std::uint32_t horse = kNoHorse,
                                 MessageNumber lead = kNoMessage);
// Last week's overseas race under the title: when it was won by seriesWinner (a valid horse),
// the series lead (home, else foreign) with the winner and the second; otherwise the lines of
// the general filler. Notes the player's winner. Returns 1.
std::int32_t overseasResultRule(OverseasResultTopic& slot, RaceKey race, MessageNumber title,
                                std::uint32_t seriesWinner = kNoHorse, MessageNumber homeLead = kNoMessage,
                                MessageNumber foreignLead = kNoMessage);
// The player's winner of a big race or of an overseas race, for the secretary's remark.
void noteBigRaceWinner(std::uint32_t horse);
void noteOverseasWinner(std::uint32_t horse);

// A test of a race-preview instance on the best-rated entrant E of this week's race R.
using PreviewTest = MessageNumber (*)(std::uint32_t entrant, RaceKey race);
std::int32_t racePreviewRule(TopicRecord& record, RaceKey race, PreviewTest test);

// A further race of last week reported in slot A (kind 4) or B (kind 5) with its closing line.
std::int32_t raceReportRule(TopicRecord& record, std::uint32_t kind, RaceKey race, MessageNumber closing);

// --- The race-result tests of several months --------------------------------------------------

bool wonLastYear(std::uint32_t horse, RaceKey race);
bool wonThisYear(std::uint32_t horse, RaceKey race);
bool isTopEarner(std::uint32_t horse);
bool ranInRain(RaceKey race);
std::uint32_t winnerPopularity(RaceKey race);
bool isUnbeaten(std::uint32_t horse);
std::uint32_t careerG1Wins(std::uint32_t horse);
// The crown first win: the classic legs all won, this race's bit of the set clear.
MessageNumber crownFirstWinLead(std::uint32_t horse, std::uint32_t raceBit);

// --- Lists ------------------------------------------------------------------------------------

// The first home-table horse among this week's entrants of the race; kNoHorse when none.
std::uint32_t firstHomeEntrant(RaceKey race, std::uint32_t* entrants);
bool isEnteredThisWeek(std::uint32_t horse, RaceKey race);
// Walks last week's result from place 0 to the first invalid id: the first home-table horse,
// or kNoHorse.
std::uint32_t firstHomeFinisher(RaceKey race);
// The number of valid horses at places 0-15 before the first invalid one.
std::uint32_t finisherCount(RaceKey race);

// Candidates of the watch lists: active home-table horses of class オープン aged from minAge
// to maxAge.
bool isWatchListCandidate(std::uint32_t horse, std::uint32_t minAge, std::uint32_t maxAge);
using HorseKey = std::uint32_t (*)(std::uint32_t horse);
// The second stage's key of a horse, given its first key.
using SecondKey = std::uint32_t (*)(std::uint32_t horse, std::uint32_t firstKey);
// A two-stage list: everyone by the first key, the first n again by the second; ten horses.
std::int32_t watchListRule(HorseRankingTopic& slot, std::uint32_t minAge, std::uint32_t maxAge, HorseKey first,
                           std::uint32_t n, SecondKey second);
// Class earnings x 256 plus a random number 0-254 (one draw per call).
std::uint32_t earningsAndDraw(std::uint32_t horse);
// The first key with bit 31 for a G1 winner and the earnings and draw ORed in.
std::uint32_t g1WinnerOverFirstKey(std::uint32_t horse, std::uint32_t firstKey);

}  // namespace qv
