// The big-race campaigns of the computer horses, planned in the weekly update: strong home G1
// winners go on overseas expeditions, the fixed overseas fields are filled with the foreign
// horses that earned a place there, open-class home horses and local horses go to the local
// tracks' graded races, and foreign and local horses are invited to the home races that admit
// them. All of it sets horses' next races; the race days run the races.
#pragma once

#include <cstdint>

#include "programme/world/RaceKey.h"

namespace qv {

// Called by the weekly update in this order.
void planOverseasExpeditions();
void planForeignFields();
void planLocalGradedRace();
void planHomeInvitations();
void sendInvitedRunners();

// 0 when the race is longer than the horse's distance row allows, 2 when shorter, else 1;
// the table of big races when the race is one.
std::uint32_t distanceSuitability(RaceId race, std::uint32_t horse);
// The same test with the running step's big-race flag: 1 when the distance suits.
std::uint32_t suitsCurrentRaceDistance(RaceId race, std::uint32_t horse);
// Grade 900万下 or higher, or 500万下 for ４歳.
bool isBigRace(RaceId race);
// The row of the distance tables (0-8) of a speed and stamina.
std::uint32_t distanceRowOf(std::uint32_t speed, std::uint32_t stamina);

// An overseas G1 race that a computer horse may travel to this time (draws a chance).
bool isExpeditionRace(RaceId race);
// A horse keeps a next race that at most five horses plan to run.
bool isBusyWithRace(std::uint32_t horse);

// Sends count horses of the list (all, or quota of them after a shuffle) to the race; the
// number sent.
std::uint32_t assignRunners(RaceKey key, std::uint16_t* list, std::uint32_t count, std::uint32_t quota);
// Fills the race's field from the list, up to a drawn field size; the horses sent leave the
// list (kNoHorse).
void fillRaceField(RaceKey key, std::uint16_t* list, std::uint32_t count);
// The abroad horses that may be invited, best earners first; ended by kNoHorse, the count.
std::uint32_t listForeignRunners(std::uint16_t* out);

// The overseas fields of the weeks that have one, by the week one week ahead.
void fillOverseasCupField();
void fillMayClassicFields();
void fillMayWeek2Field();
void fillJuneFields();
void fillJulyField();
void fillNovemberFields();

// The number of home horses sent to the local graded race.
std::uint32_t localRaceQuota(RaceId race);

}  // namespace qv
