/*
 * Builds the texts of a listed topic, namely its title, ticker line, body and closing line, from
 * the message numbers, ids and counts kept in the topic record. The messages name their horses,
 * jockeys, races and farms through numbered slots shared by the whole program, so a text is made
 * by filling slots and then reading a message. A slot must be filled before the message that names
 * it is read, and may be refilled once that piece has been taken. Titles, ticker lines and closing
 * lines are chosen by switches over the kind, bodies through a table indexed by it. Nothing here
 * clears the slots afterwards, so the next text finds them as the last one left them.
 */
#include "news/TopicTexts.h"

#include <string>
#include <utility>

#include "MessageIds.h"
#include "engine/Format.h"
#include "game/world/GameState.h"
#include "news/rules/LineChoosers.h"
#include "platform/SjisLiteral.h"
#include "programme/world/RaceNames.h"
#include "programme/world/ResultHistory.h"
#include "ui/views/GameMessageReader.h"
#include "world/EnumerationNames.h"
#include "world/HorseId.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"
#include "world/Jockeys.h"
#include "world/Mares.h"
#include "world/Ponies.h"
#include "world/Sires.h"

namespace qv {

namespace {

// A message as it stands; the empty text for message 0, which a slot holds when its line was
// never chosen.
std::string plain(MessageNumber message) { return message != kNoMessage ? messageText(message) : std::string(); }

// The form for messages that take values. The arguments are worked out by the caller before the
// test, so a margin or time lookup runs even when the message turns out to be kNoMessage.
template <class... Args>
std::string topicFormatted(MessageNumber message, const Args&... args) {
    return message != kNoMessage ? formatMessage(message, args...) : std::string();
}

// For races held as a RaceKey, which must first be turned into a race id. Races a topic stores in
// 16 bits go through the function below instead; the two forms are not interchangeable.
void raceSlot(RaceKey key, std::uint32_t slot) { setMessageRace(raceOfKey(key), slot); }
// A race a topic keeps, in 16 bits.
void setMessageTopicRace(std::uint16_t race, std::uint32_t slot) { setMessageRace(RaceId::fromData(race), slot); }
// Entry i of the topic list, cut to its low 16 bits. These ids are not in the TopicRecord: the
// yearling sale, the mare auction and the grand prix vote read their leaders here, so the list
// must still belong to the topic when its text is built.
std::uint32_t stateId(std::uint32_t i) { return static_cast<std::uint16_t>(topicListId(i)); }
// Career wins rounded down to a full hundred by integer division: 1234 gives 12 * 100 = 1200, and
// anything below 100 gives 0. It is worked out from the jockey's current count at each call, not
// stored with the topic.
std::uint32_t milestoneWins(const JockeyMilestoneTopic& slot) { return jockeyCareerWins(slot.jockey) / 100 * 100; }
// yearsAgo picks which running of the race is looked up, 0 being the value passed for the overseas
// results.
const char* marginOf(RaceKey key, std::uint32_t yearsAgo) { return marginName(resultWinnerMargin(key, yearsAgo)); }

// The winner, the second and the favourite, and the race, as the title and the lead name them.
void raceResultSlots(const RaceResultTopic& slot) {
    setMessageHorse(slot.winner, 0);
    setMessageHorse(slot.second, 1);
    setMessageHorse(slot.favourite, 2);
    raceSlot(slot.race, 0);
}

// Horse slots 0 and 1 with race slot 0, the set the race titles use. A topic with a single subject
// passes kNoHorse as the second.
void subjectSlots(RaceKey key, std::uint32_t first, std::uint32_t second) {
    raceSlot(key, 0);
    setMessageHorse(first, 0);
    setMessageHorse(second, 1);
}

// The three ids are of mixed kinds: entries 0 and 1 are horses, entry 2 is a jockey. Title, ticker
// line and body all fill their slots here, so that reading of the array stays in one place.
void lastYearLeaderSlots(const ThreeIdTopic& slot) {
    setMessageHorse(slot.ids[0], 0);
    setMessageHorse(slot.ids[1], 1);
    setMessageJockey(slot.ids[2], 0);
}

// The body: pieces appended one behind the other, each message carrying its own breaks.
class Article {
public:
    // Returns the article so that pieces can be chained. Chains are used only where the pieces
    // share the same slot contents; where a slot changes between two lines, the calls stand as
    // separate statements around the setter. An empty piece adds nothing, so a line never chosen
    // leaves no gap.
    Article& add(const std::string& piece) {
        text_ += piece;
        return *this;
    }
    // Moves the text out instead of copying it, so it must be the last call on the article.
    std::string done() { return std::move(text_); }

private:
    std::string text_;
};

// The flag tells how the line is read: 0 as it stands, 1 with the race count filled in, any other
// value no line at all. The caller must have set the horse and race slots already.
std::string leaderLine(const HorseRankingTopic& slot) {
    if (slot.leaderRaceCountShown == 0) return plain(slot.leaderLineMessage);
    if (slot.leaderRaceCountShown == 1) return topicFormatted(slot.leaderLineMessage, slot.leaderRaceCount);
    return "";
}

std::string raceResultBody(const RaceResultTopic& s) {
    Article article;
    article.add(plain(s.line1Message));
    setMessageHorse(s.winner, 0);
    setMessageHorse(s.second, 1);
    setMessageTopicRace(s.line2Race, 0);
    // The owner is looked up only for ids in the main or abroad ranges; for other winners
    // horseOwner is not called.
    if (isMainHorseId(s.winner) || isAbroadHorseId(s.winner)) setMessageOwner(horseOwner(s.winner), 0);
    // The record may be about an earlier running, so the time and the margin below must both be
    // read with this same year offset.
    const std::uint32_t ago = topicYearsAgo(s.race);
    if (s.line2Message == msg::ResultLinePulledAway) {
        article.add(plain(s.line2Message));
    } else if (s.line2Message == msg::ResultLineNationalRecord) {
        char time[32];
        // formatRaceTime returns the buffer it was given, and the text is copied into the article
        // within this statement, so the local array lives long enough.
        article.add(topicFormatted(s.line2Message, formatRaceTime(time, sizeof time, resultTimeAt(s.race, 0, ago))));
    } else {
        article.add(topicFormatted(s.line2Message, marginOf(s.race, ago)));
    }
    setMessageTopicRace(s.line3Race, 0);
    // The G1 line takes a number. Of the others only the beaten rivals line names more horses, and
    // it borrows slots 1 and 2 for them, which replaces the second-placed horse for whatever is
    // read later.
    if (s.line3Message == msg::ResultLineG1Count) {
        article.add(topicFormatted(s.line3Message, s.line3Count));
    } else {
        if (s.line3Message == msg::ResultLineBeatProvenRivals) {
            setMessageHorse(s.line3HorseA, 1);
            setMessageHorse(s.line3HorseB, 2);
        }
        article.add(plain(s.line3Message));
    }
    setMessageBreeder(s.line4Farm, 0);
    setMessageTopicRace(s.line4Race, 0);
    setMessageOwner(isMainHorseId(s.winner) || isAbroadHorseId(s.winner) ? horseOwner(s.winner) : kNoOwner, 0);
    article.add(plain(s.line4Message));
    // The place counts from 0, so 0 to 15 are printed as 1 to 16. A value of 16 or more means
    // there is no such line.
    if (s.line5Place < 16) {
        setMessageHorse(s.favourite, 2);
        article.add(topicFormatted(s.line5Message, s.line5Place + 1u));
    }
    return article.done();
}

// The two leading contenders stay in horse slots 0 and 1 through all lines but the last, while
// race slots 0 and 1 and jockey slot 0 are refilled from line to line. The order of setters and
// lines therefore has to be kept. The weight line is not part of the body; topicClosingText gives
// it.
std::string racePreviewBody(const RacePreviewTopic& s) {
    Article article;
    setMessageHorse(s.contenders[0], 0);
    setMessageHorse(s.contenders[1], 1);
    article.add(plain(s.introMessage));
    setMessageTopicRace(s.favouriteFormRaces[0], 0);
    setMessageTopicRace(s.favouriteFormRaces[1], 1);
    article.add(plain(s.favouriteFormMessage));
    setMessageJockey(s.favouriteJockey, 0);
    article.add(plain(s.jockeyLineMessage));
    setMessageTopicRace(s.lastRunRace, 0);
    article.add(plain(s.lastRunMessage));
    setMessageJockey(s.favouriteBookedJockey, 0);
    article.add(plain(s.favouriteJockeyMessage));
    setMessageTopicRace(s.rivalFormRaces[0], 0);
    setMessageTopicRace(s.rivalFormRaces[1], 1);
    article.add(plain(s.rivalFormMessage));
    setMessageJockey(s.rivalBookedJockey, 0);
    article.add(plain(s.rivalJockeyMessage));
    // Contenders 2 to 4 take over slots 0 to 2, overwriting the two leaders. That is why the
    // closing line has to come last.
    for (std::uint32_t i = 0; i < 3; ++i) setMessageHorse(s.contenders[2 + i], i);
    article.add(plain(s.closingMessage));
    return article.done();
}

// Horse slot 0 normally holds the winner but is lent to the favourite and, at the end, to the home
// horse. Any line added between must check whose turn it is.
std::string overseasResultBody(const OverseasResultTopic& s) {
    Article article;
    setMessageHorse(s.winner, 0);
    setMessageHorse(s.second, 1);
    article.add(plain(s.introMessage)).add(plain(s.weatherMessage));
    // Popularity is stored from 0 and printed from 1, so a stored 2 reads as 3.
    const std::uint32_t p = resultPopularityAt(s.race, 0, 0) + 1;
    setMessageJockey(resultJockeyAt(s.race, 0, 0), 0);
    const char* margin = marginOf(s.race, 0);
    // The class tells which values the margin message takes. With a winner stored at popularity 2
    // and a second at 0, class 0 passes 3 and the margin, class 1 passes 3, 1 and the margin,
    // class 2 passes 3 alone. Any other class leaves the line out.
    switch (s.marginClass) {
        case 0: article.add(topicFormatted(s.marginMessage, p, margin)); break;
        case 1: article.add(topicFormatted(s.marginMessage, p, resultPopularityAt(s.race, 1, 0) + 1, margin)); break;
        case 2: article.add(topicFormatted(s.marginMessage, p)); break;
        default: break;
    }
    setMessageHorse(s.favouriteHorse, 0);
    // Both 0 and 1 show the line; a larger value drops it. The place is counted from 0, hence the
    // added 1.
    if (s.favouriteShown <= 1) article.add(topicFormatted(s.favouriteMessage, s.favouritePlace + 1u));
    // The winner and second go back into their slots, since the follow-up and next-step lines come
    // after the favourite's.
    setMessageHorse(s.winner, 0);
    setMessageHorse(s.second, 1);
    // These two messages speak of the connections and need the owner and trainer slots. All other
    // follow-ups take numbers instead: the starts, then the wins twice, in that order.
    if (s.followUpMessage == msg::OverseasResultConnectionsPrepared ||
        s.followUpMessage == msg::OverseasResultConnectionsCelebrate) {
        setMessageOwner(horseOwner(s.winner), 0);
        setMessageTrainer(horseTrainer(s.winner), 0);
        article.add(plain(s.followUpMessage));
    } else {
        article.add(topicFormatted(s.followUpMessage, s.starts, s.wins, s.wins));
    }
    // The breeder slot carries the farm where the winner rests, not the farm that bred it.
    setMessageBreeder(horseRestFarm(s.winner), 0);
    const RaceKey next = horseNextRace(s.winner);
    // The key is tested first, and raceOfKey is applied only to a real one. Without a valid next
    // race the slot is not touched.
    if (isRealRaceKey(next) && isValidRaceId(raceOfKey(next))) raceSlot(next, 0);
    article.add(plain(s.nextStepMessage));
    // Overwrites the winner in slot 0, so it has to follow the next-step line.
    setMessageHorse(s.homeHorse, 0);
    if (s.homeHorsePlaceShown <= 1) article.add(topicFormatted(s.homeHorseMessage, s.homeHorsePlace + 1u));
    return article.done();
}

std::string overseasPreviewBody(const OverseasPreviewTopic& s) {
    Article article;
    setMessageHorse(s.horse, 0);
    article.add(plain(s.introMessage)).add(plain(s.line1Message));
    // Four leads, the second leg, the triple bid, the second European win and the European double
    // bid, have a matching hope line that replaces both the big-wins and the overseas-runs lines.
    // The lead itself is not repeated here; the ticker reads it. The switch goes over number()
    // because case labels need integer constants.
    switch (s.leadMessage.number()) {
        case msg::OverseasPreviewUsSecondLeg.number(): article.add(plain(msg::OverseasPreviewUsSecondLegHope)); break;
        case msg::OverseasPreviewUsTripleBid.number(): article.add(plain(msg::OverseasPreviewUsTripleBidHope)); break;
        case msg::OverseasPreviewEuropeSecondWin.number():
            article.add(plain(msg::OverseasPreviewEuropeSecondWinHope));
            break;
        case msg::OverseasPreviewEuropeDoubleBid.number():
            article.add(plain(msg::OverseasPreviewEuropeDoubleBidHope));
            break;
        default:
            setMessageTopicRace(s.bigWinRaces[0], 0);
            setMessageTopicRace(s.bigWinRaces[1], 1);
            article.add(plain(s.bigWinsMessage));
            // A non-zero flag means the message takes the number of overseas runs; otherwise it is
            // read as it stands.
            article.add(s.overseasRunsShown != 0 ? topicFormatted(s.overseasRunsMessage, s.overseasRunCount)
                                                 : plain(s.overseasRunsMessage));
            break;
    }
    // Each rival passes through horse slot 0 in turn, so every line is read before the next rival
    // is set.
    setMessageHorse(s.rivals[0], 0);
    setMessageTopicRace(s.rivalWinRace, 0);
    article.add(plain(s.rivalWinMessage));
    setMessageHorse(s.rivals[1], 0);
    article.add(plain(s.line5Message));
    setMessageHorse(s.rivals[2], 0);
    article.add(plain(s.line6Message));
    // The last line is about the previewed horse again, which the rivals have pushed out of slot
    // 0.
    setMessageHorse(s.horse, 0);
    article.add(plain(s.line7Message));
    return article.done();
}

// Serves both report kinds, which share one record type. The third horse is not kept in the topic
// but read from the result history, where places count from 0, so index 2 is third place. The
// next-step line belongs to topicClosingText.
std::string raceReportBody(const RaceReportTopic& s) {
    Article article;
    setMessageHorse(s.winner, 0);
    setMessageHorse(s.second, 1);
    setMessageHorse(resultHorseAt(s.race, 2, 0), 2);
    if (isMainHorseId(s.winner) || isAbroadHorseId(s.winner)) setMessageBreeder(horseBreeder(s.winner), 0);
    article.add(plain(s.runMessage)).add(plain(s.closingMessage));
    setMessageTopicRace(s.bigWinRaces[0], 0);
    setMessageTopicRace(s.bigWinRaces[1], 1);
    article.add(plain(s.bigWinsMessage));
    return article.done();
}

// raceLongName is asked only for a valid name id, so a mare without a main win gets the other
// message. The broodmare slot is the caller's to fill.
std::string mareWinPiece(std::uint32_t mare, MessageNumber withWin, MessageNumber without) {
    const std::uint32_t win = mareMainWinNameId(mare);
    return isValidRaceNameId(win) ? topicFormatted(withWin, raceLongName(win)) : plain(without);
}

// --- The bodies of the kinds after the race topics: each fills the slots its lines name, line
// by line, in the order the lines stand.

std::string seriesWinnerBody(TopicRecord& r) {
    Article article;
    setMessageHorse(r.seriesWinner.horse, 0);
    setMessageTopicRace(r.seriesWinner.bestRace, 0);
    article.add(plain(r.seriesWinner.lineMessage));
    return article.done();
}

std::string rookieJockeysBody(TopicRecord& r) {
    Article article;
    setMessageJockey(r.rookieJockeys.firstJockey, 0);
    article.add(plain(r.rookieJockeys.firstLineMessage));
    // Both lines read jockey slot 0, so the second jockey may be set only after the first line has
    // been taken.
    setMessageJockey(r.rookieJockeys.secondJockey, 0);
    article.add(plain(r.rookieJockeys.secondLineMessage));
    return article.done();
}

std::string broodmaresBody(TopicRecord& r) {
    Article article;
    // All three mares get a slot, but only the first two have their wins looked up; the third can
    // appear only by her slot.
    for (std::uint32_t i = 0; i < 3; ++i) setMessageBroodmare(r.broodmares.ids[i], i);
    article.add(mareWinPiece(r.broodmares.ids[0], msg::BroodmareRaceWinner, msg::BroodmareWellBred));
    article.add(mareWinPiece(r.broodmares.ids[1], msg::BroodmareSecondRaceWinner, msg::BroodmaresOthers));
    return article.done();
}

std::string promisingFoalsBody(TopicRecord& r) {
    Article article;
    // Only the first foal's dam is named and checked for a win, while all three foals get their
    // own slot and a sire slot of the same number.
    const std::uint32_t dam = ponyDam(r.promisingFoals.ids[0]);
    setMessageBroodmare(dam, 0);
    for (std::uint32_t i = 0; i < 3; ++i) {
        setMessageFoal(r.promisingFoals.ids[i], i);
        setMessageStallion(ponySire(r.promisingFoals.ids[i]), i);
    }
    article.add(mareWinPiece(dam, msg::PromisingFoalDamWon, msg::PromisingFoalDamsBody))
        .add(plain(msg::PromisingFoalsOthers));
    return article.done();
}

std::string youngHorsesBody(TopicRecord& r) {
    Article article;
    const YoungHorseTopic& s = r.youngHorses;
    setMessageHorse(s.horses[0], 0);
    // A valid sibling id chooses the line about the winning brother or sister with its race;
    // otherwise the horse is introduced through its dam, and the broodmare slot is filled instead.
    if (isValidHorseId(s.siblingA)) {
        setMessageHorse(s.siblingA, 1);
        setMessageTopicRace(s.siblingARace, 0);
        article.add(plain(msg::YoungHorseSiblingOfWinner));
    } else {
        setMessageBroodmare(horseDam(s.horses[0]), 0);
        article.add(plain(msg::YoungHorseOfTopMare));
    }
    // The numbering shifts here: horses 1 and 2 move to slots 0 and 1, and the second sibling, if
    // there is one, goes to slot 2. The first horse is gone from the slots from this point on.
    setMessageHorse(s.horses[1], 0);
    setMessageHorse(s.horses[2], 1);
    if (isValidHorseId(s.siblingB)) {
        setMessageHorse(s.siblingB, 2);
        article.add(plain(msg::YoungHorsesOthersRelated));
    } else {
        article.add(plain(msg::YoungHorsesOthersWellBred));
    }
    return article.done();
}

std::string yearlingSaleBody(TopicRecord& r) {
    Article article;
    // The foals come from the topic list, while the record holds only the related horse and its
    // race. An invalid horse id there selects the line about the buyer.
    const std::uint32_t foal = stateId(0);
    setMessageFoal(foal, 0);
    setMessageOwner(ponyOwner(foal), 0);
    setMessageStallion(ponySire(foal), 0);
    setMessageBroodmare(ponyDam(foal), 0);
    if (isValidHorseId(r.yearlingSale.horse)) {
        setMessageHorse(r.yearlingSale.horse, 0);
        setMessageTopicRace(r.yearlingSale.race, 0);
        article.add(plain(msg::YearlingSaleTopSaleBrotherWon));
    } else {
        article.add(plain(msg::YearlingSaleTopSaleBuyer));
    }
    // Foal and stallion slot 0 now pass to the second-dearest entry of the list and slot 1 to the
    // third, so the top sale's line must already be in the article.
    setMessageFoal(stateId(1), 0);
    setMessageStallion(ponySire(stateId(1)), 0);
    setMessageFoal(stateId(2), 1);
    setMessageStallion(ponySire(stateId(2)), 1);
    article.add(plain(msg::YearlingSaleRunnersUp));
    return article.done();
}

std::string mareAuctionBody(TopicRecord& r) {
    Article article;
    const std::uint32_t mare = stateId(0);
    setMessageBroodmare(mare, 0);
    setMessageBreeder(mareFarm(mare), 0);
    const std::uint32_t win = mareMainWinNameId(mare);
    // The mare's own win is tested first, and the related horse only within that case. This gives
    // three lines: win and related winner, win alone, or the sale to the farm. A related horse in
    // the record is thus not named when the mare has no valid win.
    if (isValidRaceNameId(win)) {
        if (isValidHorseId(r.mareAuction.horse)) {
            setMessageHorse(r.mareAuction.horse, 0);
            setMessageTopicRace(r.mareAuction.race, 0);
            article.add(topicFormatted(msg::MareAuctionTopSaleWinnerWithWinner, raceLongName(win)));
        } else {
            article.add(topicFormatted(msg::MareAuctionTopSaleRaceWinner, raceLongName(win)));
        }
    } else {
        article.add(plain(msg::MareAuctionTopSaleToFarm));
    }
    setMessageBroodmare(stateId(1), 0);
    setMessageBroodmare(stateId(2), 1);
    article.add(plain(msg::MareAuctionRunnersUp));
    return article.done();
}

std::string featuredSireBody(TopicRecord& r) {
    Article article;
    setMessageStallion(r.featuredSire.sire, 0);
    setMessageHorse(r.featuredSire.bestHorse, 0);
    setMessageTopicRace(r.featuredSire.bestRace, 0);
    article.add(topicFormatted(r.featuredSire.lineMessage, sireAge(r.featuredSire.sire)));
    return article.done();
}

std::string starInjuryBody(TopicRecord& r) {
    Article article;
    const StarInjuryTopic& s = r.starInjury;
    // The horse is looked up here and not stored in the topic, as the title and the ticker line do
    // too, so all three speak of the same one.
    const std::uint32_t horse = horseOfTheWeek();
    setMessageHorse(horse, 0);
    // Weeks at pasture become units of four weeks, rounded to the nearest with a half going up: 9
    // weeks give 11 / 4 = 2, 10 weeks give 12 / 4 = 3, and 1 week gives 0.
    article.add(topicFormatted(s.line1Message, horseLayoffReasonName(horse), (horseWeeksAtPasture(horse) + 2) / 4));
    setMessageTopicRace(s.bigWinRace, 0);
    // The two tests together treat the flag as three-valued: 0 reads the line plain, 1 with the
    // count, and anything else skips it.
    if (s.bigWinCountShown == 0) article.add(plain(s.bigWinsMessage));
    if (s.bigWinCountShown == 1) article.add(topicFormatted(s.bigWinsMessage, s.bigWinCount));
    article.add(plain(s.ageMessage));
    return article.done();
}

std::string jockeyMilestoneBody(TopicRecord& r) {
    Article article;
    setMessageTopicRace(r.jockeyMilestone.milestoneRace, 0);
    setMessageJockey(r.jockeyMilestone.jockey, 0);
    // Uses the same rounding as the title and the ticker line, so the three show one figure.
    article.add(topicFormatted(r.jockeyMilestone.lineMessage, milestoneWins(r.jockeyMilestone)));
    return article.done();
}

std::string horseTrioBody(TopicRecord& r) {
    Article article;
    const HorseTrioTopic& s = r.horseTrio;
    for (std::uint32_t i = 0; i < 3; ++i) setMessageHorse(s.horses[i], i);
    // The race belongs to the plain form only and is set just there; the counted form takes a
    // number instead. Other flag values leave the first line out, but the second is read in any
    // case.
    if (s.firstLineCountShown == 0) {
        setMessageTopicRace(s.firstLineRace, 0);
        article.add(plain(s.firstLineMessage));
    } else if (s.firstLineCountShown == 1) {
        article.add(topicFormatted(s.firstLineMessage, s.firstLineCount));
    }
    article.add(plain(s.secondLineMessage));
    return article.done();
}

std::string overseasTrioBody(TopicRecord& r) {
    Article article;
    const OverseasTrioTopic& s = r.overseasTrio;
    setMessageHorse(s.horses[0], 0);
    setMessageStallion(horseSire(s.horses[0]), 0);
    setMessageTopicRace(s.firstLineRace, 0);
    article.add(s.firstLineCountShown != 0 ? topicFormatted(s.firstLineMessage, s.firstLineCount)
                                           : plain(s.firstLineMessage));
    // The other two horses reuse slots 0 and 1 and the race slot gets the second line's race, so
    // the leader's line has to be complete before this.
    setMessageHorse(s.horses[1], 0);
    setMessageHorse(s.horses[2], 1);
    setMessageTopicRace(s.secondLineRace, 0);
    article.add(plain(s.secondLineMessage));
    return article.done();
}

std::string foreignSiresBody(TopicRecord& r) {
    Article article;
    setMessageStallion(r.foreignSires.sires[0], 0);
    article.add(plain(r.foreignSires.firstLineMessage));
    // Sires 1 and 2 move into slots 0 and 1 for the second line, replacing the leader named in the
    // first.
    setMessageStallion(r.foreignSires.sires[1], 0);
    setMessageStallion(r.foreignSires.sires[2], 1);
    article.add(plain(r.foreignSires.secondLineMessage));
    return article.done();
}

std::string jockeyRankingBody(TopicRecord& r) {
    Article article;
    setMessageJockey(r.jockeyRanking.jockeys[0], 0);
    article.add(plain(r.jockeyRanking.lineMessage));
    return article.done();
}

std::string horseRankingBody(TopicRecord& r) {
    Article article;
    setMessageHorse(r.horseRanking.horses[0], 0);
    article.add(plain(msg::HorseRankingIntro));
    return article.done();
}

std::string ownerRankingBody(TopicRecord& r) {
    Article article;
    setMessageOwner(r.ownerRanking.owners[0], 0);
    article.add(plain(msg::OwnerRankingIntro));
    return article.done();
}

std::string grandPrixVoteBody(TopicRecord& r) {
    Article article;
    // The vote's leader comes from the topic list, though the race and the line come from the
    // record. The horse of the year body, which shares leaderLine, takes its horse from the
    // record.
    setMessageHorse(stateId(0), 0);
    setMessageTopicRace(r.grandPrixVote.leaderRace, 0);
    article.add(leaderLine(r.grandPrixVote));
    return article.done();
}

std::string jockeyWinsRankingBody(TopicRecord& r) {
    Article article;
    const JockeyWinsRankingTopic& s = r.jockeyWinsRanking;
    setMessageJockey(s.jockeys[0], 0);
    setMessageTopicRace(s.lineRace, 0);
    if (s.lineCountShown == 0) article.add(plain(s.lineMessage));
    if (s.lineCountShown == 1) article.add(topicFormatted(s.lineMessage, s.lineCount));
    return article.done();
}

std::string ownerPrizeRankingBody(TopicRecord& r) {
    Article article;
    const OwnerRankingTopic& s = r.ownerPrizeRanking;
    setMessageOwner(s.owners[0], 0);
    // The horse and race slots are filled whatever line was chosen, so the line may name them or
    // not without a flag.
    setMessageHorse(s.leaderLineHorse, 0);
    setMessageTopicRace(s.leaderLineRace, 0);
    article.add(plain(s.leaderLineMessage));
    return article.done();
}

std::string horseOfTheYearBody(TopicRecord& r) {
    Article article;
    setMessageHorse(r.horseOfTheYear.horses[0], 0);
    setMessageTopicRace(r.horseOfTheYear.leaderRace, 0);
    article.add(leaderLine(r.horseOfTheYear));
    return article.done();
}

std::string lastYearLeadersBody(TopicRecord& r) {
    Article article;
    lastYearLeaderSlots(r.lastYearLeaders);
    article.add(plain(msg::LastYearLeadersHorses)).add(plain(msg::LastYearLeadersJockey));
    return article.done();
}

// Needs nothing from the record; the parameter is there only to match the signature of the body
// table.
std::string newYearGreetingBody(TopicRecord&) {
    Article article;
    article.add(plain(msg::NewYearGreetingArticle)).add(plain(msg::NewYearGreetingClosing));
    return article.done();
}

// The new year's fortune has no body: its page is the reading of the signs.
std::string emptyTopicBody(TopicRecord&) { return Article().done(); }

using TopicBody = std::string (*)(TopicRecord&);

// The body of each kind, by kind.
constexpr TopicBody kTopicBodies[kTopicKindCount] = {
    [](TopicRecord& r) { return raceResultBody(r.raceResult); },
    [](TopicRecord& r) { return racePreviewBody(r.racePreview); },
    [](TopicRecord& r) { return overseasResultBody(r.overseasResult); },
    [](TopicRecord& r) { return overseasPreviewBody(r.overseasPreview); },
    [](TopicRecord& r) { return raceReportBody(r.reportA); },
    [](TopicRecord& r) { return raceReportBody(r.reportB); },
    seriesWinnerBody,
    rookieJockeysBody,
    broodmaresBody,
    promisingFoalsBody,
    youngHorsesBody,
    yearlingSaleBody,
    mareAuctionBody,
    featuredSireBody,
    starInjuryBody,
    jockeyMilestoneBody,
    horseTrioBody,
    overseasTrioBody,
    foreignSiresBody,
    jockeyRankingBody,
    horseRankingBody,
    ownerRankingBody,
    grandPrixVoteBody,
    jockeyWinsRankingBody,
    ownerPrizeRankingBody,
    horseOfTheYearBody,
    emptyTopicBody,
    lastYearLeadersBody,
    newYearGreetingBody,
};

}  // namespace

// Splits a time in tenths of a second. Below a minute the format has two places: 584 gives 58 and
// 4, with an unused 0 behind them. From 600 on it has three: 937 gives 937 / 600 = 1 minute, 337 /
// 10 = 33 seconds and 7 tenths.
RaceTimeParts raceTimeParts(std::uint32_t t) {
    using namespace plat::literals;
    if (t < 600) return {"%y秒%y"_sj.c_str(), {t / 10, t % 10, 0}};
    return {"%y分%y秒%y"_sj.c_str(), {t / 600, t % 600 / 10, t % 10}};
}

// Passes three values always; the short format reads the first two. The caller owns the buffer,
// and the returned pointer is that same buffer, valid only as long as it is.
const char* formatRaceTime(char* buffer, std::uint32_t capacity, std::uint32_t tenths) {
    const RaceTimeParts parts = raceTimeParts(tenths);
    formatString(buffer, capacity, parts.format, parts.values[0], parts.values[1], parts.values[2]);
    return buffer;
}

// Despite the name this gives the title of an article; its text comes from topicBodyText and
// topicClosingText. A kind without a case gives an empty title.
std::string topicArticleText(TopicRecord& r, std::uint32_t kind) {
    switch (kind) {
        case kBigRaceResult: raceResultSlots(r.raceResult); return plain(r.raceResult.titleMessage);
        // The titles name the subject horses too, so each sets them rather than reading what
        // the text before it left in the slots.
        case kBigRacePreview:
            subjectSlots(r.racePreview.race, r.racePreview.contenders[0], r.racePreview.contenders[1]);
            return plain(r.racePreview.titleMessage);
        case kOverseasRaceResult:
            subjectSlots(r.overseasResult.race, r.overseasResult.winner, r.overseasResult.second);
            return plain(r.overseasResult.titleMessage);
        case kOverseasRacePreview:
            subjectSlots(r.overseasPreview.race, r.overseasPreview.horse, kNoHorse);
            return plain(r.overseasPreview.titleMessage);
        case kRaceReportA:
            // The report keeps only its winner for this, so the second is read from the result
            // history: place index 1, year offset 0.
            subjectSlots(r.reportA.race, r.reportA.winner, resultHorseAt(r.reportA.race, 1, 0));
            return plain(r.reportA.titleMessage);
        case kRaceReportB:
            subjectSlots(r.reportB.race, r.reportB.winner, resultHorseAt(r.reportB.race, 1, 0));
            return plain(r.reportB.titleMessage);
        case kSeriesWinner: setMessageHorse(r.seriesWinner.horse, 0); return plain(msg::SeriesWinnerTitle);
        case kRookieJockeys: return plain(r.rookieJockeys.titleMessage);
        case kBroodmares: return plain(msg::BroodmaresTitle);
        case kPromisingFoals: return plain(msg::PromisingFoalsTitle);
        case kYoungHorsesFromTopMares: return plain(msg::YoungHorsesFromTopMaresTitle);
        case kYearlingSaleTopSale: return plain(msg::YearlingSaleTopSaleTitle);
        case kMareAuctionTopSale: return plain(msg::MareAuctionTopSaleTitle);
        case kFeaturedSire: return plain(msg::FeaturedSireTitle);
        case kStarHorseInjury: setMessageHorse(horseOfTheWeek(), 0); return plain(r.starInjury.titleMessage);
        case kJockeyMilestone:
            setMessageJockey(r.jockeyMilestone.jockey, 0);
            return topicFormatted(r.jockeyMilestone.titleMessage, milestoneWins(r.jockeyMilestone));
        case kLeadingHorsesByDistance: return plain(msg::LeadingHorsesByDistanceTitle);
        case kOverseasStarHorses:
        case kForeignSires: return plain(msg::ForeignSiresTitle);
        case kJockeyRanking: return plain(msg::JockeyRankingTitle);
        case kHorseRanking: return plain(msg::HorseRankingTitle);
        case kOwnerRanking: return plain(msg::OwnerRankingTitle);
        case kGrandPrixVote: return plain(msg::GrandPrixVoteTitle);
        case kJockeyWinsRanking: return plain(msg::JockeyWinsRankingTitle);
        case kOwnerPrizeRanking: return plain(msg::OwnerPrizeRankingTitle);
        case kHorseOfTheYearRace: return plain(msg::HorseOfTheYearTitle);
        case kNewYearFortune: return plain(msg::NewYearFortuneTitle);
        case kLastYearLeaders: lastYearLeaderSlots(r.lastYearLeaders); return plain(msg::LastYearLeadersTitle);
        case kNewYearGreeting: return plain(msg::NewYearGreetingTitle);
        default: return "";
    }
}

// The one-line lead of a topic. Kinds that name a subject set its slots here again, so the line
// does not depend on the title having been read before it.
std::string topicTickerText(TopicRecord& r, std::uint32_t kind) {
    switch (kind) {
        case kBigRaceResult: raceResultSlots(r.raceResult); return plain(r.raceResult.leadMessage);
        case kBigRacePreview:
            setMessageHorse(r.racePreview.contenders[0], 0);
            setMessageHorse(r.racePreview.contenders[1], 1);
            raceSlot(r.racePreview.race, 0);
            return plain(r.racePreview.leadMessage);
        case kOverseasRaceResult: {
            const OverseasResultTopic& s = r.overseasResult;
            setMessageHorse(s.winner, 0);
            setMessageHorse(s.second, 1);
            raceSlot(s.race, 0);
            // Any variant but 0 takes the winning margin as its value.
            return s.leadVariant == 0 ? plain(s.leadMessage) : topicFormatted(s.leadMessage, marginOf(s.race, 0));
        }
        case kOverseasRacePreview:
            setMessageHorse(r.overseasPreview.horse, 0);
            raceSlot(r.overseasPreview.race, 0);
            return plain(r.overseasPreview.leadMessage);
        case kRaceReportA:
        case kRaceReportB: {
            const RaceReportTopic& s = kind == kRaceReportA ? r.reportA : r.reportB;
            setMessageHorse(s.winner, 0);
            setMessageHorse(resultHorseAt(s.race, 1, 0), 1);
            raceSlot(s.race, 0);
            // The variant tells what the lead takes: 0 nothing, 1 the stored count, 2 the margin
            // of the running the topic is about. An unknown variant gives an empty line.
            switch (s.leadVariant) {
                case 0: return plain(s.leadMessage);
                case 1: return topicFormatted(s.leadMessage, s.leadCount);
                case 2: return topicFormatted(s.leadMessage, marginOf(s.race, topicYearsAgo(s.race)));
                default: return "";
            }
        }
        case kSeriesWinner: setMessageHorse(r.seriesWinner.horse, 0); return plain(msg::SeriesWinnerLead);
        case kRookieJockeys: return topicMessageText(r);
        case kBroodmares: setMessageBroodmare(r.broodmares.ids[0], 0); return plain(msg::BroodmaresLead);
        case kPromisingFoals: setMessageFoal(r.promisingFoals.ids[0], 0); return plain(msg::PromisingFoalsLead);
        case kYoungHorsesFromTopMares:
            setMessageHorse(r.youngHorses.horses[0], 0);
            return plain(msg::YoungHorsesFromTopMaresLead);
        case kYearlingSaleTopSale: setMessageFoal(stateId(0), 0); return plain(msg::YearlingSaleTopSaleLead);
        case kMareAuctionTopSale: setMessageBroodmare(stateId(0), 0); return plain(msg::MareAuctionTopSaleLead);
        case kFeaturedSire: setMessageStallion(r.featuredSire.sire, 0); return plain(msg::FeaturedSireLead);
        case kStarHorseInjury: {
            const std::uint32_t horse = horseOfTheWeek();
            setMessageHorse(horse, 0);
            return topicFormatted(r.starInjury.leadMessage, horseLayoffReasonName(horse));
        }
        case kJockeyMilestone:
            setMessageJockey(r.jockeyMilestone.jockey, 0);
            return topicFormatted(r.jockeyMilestone.leadMessage, milestoneWins(r.jockeyMilestone));
        case kLeadingHorsesByDistance: setMessageHorse(r.horseTrio.horses[0], 0); return plain(r.horseTrio.leadMessage);
        case kOverseasStarHorses:
            setMessageHorse(r.overseasTrio.horses[0], 0);
            return plain(msg::OverseasStarHorsesLead);
        case kForeignSires: setMessageStallion(r.foreignSires.sires[0], 0); return plain(msg::ForeignSiresLead);
        case kJockeyRanking: setMessageJockey(r.jockeyRanking.jockeys[0], 0); return plain(msg::JockeyRankingLead);
        case kHorseRanking: setMessageHorse(r.horseRanking.horses[0], 0); return plain(msg::HorseRankingLead);
        case kOwnerRanking: setMessageOwner(r.ownerRanking.owners[0], 0); return plain(msg::OwnerRankingLead);
        case kGrandPrixVote: setMessageHorse(stateId(0), 0); return plain(msg::GrandPrixVoteLead);
        case kJockeyWinsRanking:
            setMessageJockey(r.jockeyWinsRanking.jockeys[0], 0);
            return plain(msg::JockeyWinsRankingLead);
        case kOwnerPrizeRanking:
            setMessageOwner(r.ownerPrizeRanking.owners[0], 0);
            return plain(msg::OwnerPrizeRankingLead);
        case kHorseOfTheYearRace: setMessageHorse(r.horseOfTheYear.horses[0], 0); return plain(msg::HorseOfTheYearLead);
        case kNewYearFortune: return plain(msg::NewYearFortuneLead);
        case kLastYearLeaders: lastYearLeaderSlots(r.lastYearLeaders); return plain(msg::LastYearLeadersLead);
        case kNewYearGreeting: return topicFixedMessage();
        default: return "";
    }
}

// Reads the rookie jockeys' lead whatever kind is being shown, and sets no slots.
std::string topicMessageText(TopicRecord& record) { return plain(record.rookieJockeys.leadMessage); }
std::string topicFixedMessage() { return plain(msg::NewYearGreetingLead); }

// The range test guards the table lookup: a kind of kTopicKindCount or more gets the empty body.
// The table is indexed directly, so its entries must stay in the order of the kind values, and a
// new kind needs an entry at its own position.
std::string topicBodyText(TopicRecord& r, std::uint32_t kind) {
    if (kind >= kTopicKindCount) return emptyTopicBody(r);
    return kTopicBodies[kind](r);
}

// The last line of a race article, kept apart from the body so that it can be placed on its own.
// Only the big race result, its preview and the two race reports have one; for every other kind
// the text is empty.
std::string topicClosingText(TopicRecord& r, std::uint32_t kind) {
    switch (kind) {
        case kBigRaceResult:
            setMessageHorse(r.raceResult.winner, 0);
            setMessageHorse(r.raceResult.second, 1);
            setMessageJockey(r.raceResult.winnerJockey, 0);
            return plain(r.raceResult.line6Message);
        case kBigRacePreview:
            setMessageHorse(r.racePreview.contenders[0], 0);
            // The trainer is looked up from the favourite at this moment, as the topic does not
            // store one.
            setMessageTrainer(horseTrainer(r.racePreview.contenders[0]), 0);
            return plain(r.racePreview.weightMessage);
        case kRaceReportA:
        case kRaceReportB: {
            const RaceReportTopic& s = kind == kRaceReportA ? r.reportA : r.reportB;
            setMessageHorse(s.winner, 0);
            const RaceKey next = horseNextRace(s.winner);
            // Race slot 0 is filled only for a real key with a valid race id; the next-step line
            // is read either way.
            if (isRealRaceKey(next) && isValidRaceId(raceOfKey(next))) raceSlot(next, 0);
            return plain(s.nextStepMessage);
        }
        default: return "";
    }
}

}  // namespace qv
