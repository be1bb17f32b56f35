// What the rest of the game calls of the events and story: the event table at start-up, the
// events fired at the fixed points of the week, and the staff roll. The done bits the events
// leave behind are in events/world/EventFlags.h.
#pragma once

#include <cstdint>

#include "events/world/EventFlags.h"

namespace qv {

// Binds the table to the done bits of the game-state record, with no farm and no trainer as
// its subjects; run once at start-up.
void initEventTable();

// One event when it is pending and its condition holds; 1 when its action ran.
std::uint32_t tryEvent(std::uint32_t row, std::uint32_t column);
inline std::uint32_t tryEvent(EventId event) { return tryEvent(event.row, event.column); }
// Every event of the row from that column on. The home screen's row runs at most once between
// two weekly clearings of kFlagHomeEventsRanThisWeek.
void runEventRow(std::uint32_t row, std::uint32_t first);
// The first column of the row whose event is pending and whose condition holds now (the
// condition is called); the row's capacity when there is none, 0 for a row above 12.
std::uint32_t firstPendingEvent(std::uint32_t row);
// The action of the event alone, without its condition; a non-zero result marks it done.
void runEventAction(std::uint32_t row, std::uint32_t column);

// The farm and the trainer the visit events are about (50 and 90: none).
void setEventFarmSubject(std::uint32_t farm);
void clearEventFarmSubject();
std::uint32_t eventFarmSubject();
std::uint32_t eventTrainerSubject();
// The visit events of a trainer's stable (row 7), with the trainer as their subject while
// they run; nothing for an invalid trainer.
void runTrainerVisitEvents(std::uint32_t trainer);

// The ending finale at the award ceremony (leading breeder, leading owner, horse of the year,
// leading sire): nonzero when it played.
std::uint32_t runEndingFinale(std::uint32_t breeder, std::uint32_t owner, std::uint32_t horseOfTheYear,
                              std::uint32_t sire);

// The staff roll: the slideshow of the people who made the game, after the ending and from
// the system menu once the ending has been seen. noSkip 1: the player cannot cut it short;
// finalPause 1: a pause after the last scene.
void playStaffRoll(std::uint32_t noSkip, std::uint32_t finalPause);

// --- The opening's first horse -------------------------------------------------------------
// The five fillies offered to the player at the start of a game, by index 0-4: whether n is
// one of them (n taken as 16 bits), and the names of her dam and sire (empty for any other n).
bool isFirstHorseCandidate(std::uint32_t n);
const char* firstHorseCandidateDamName(std::uint32_t n);
const char* firstHorseCandidateSireName(std::uint32_t n);

}  // namespace qv
