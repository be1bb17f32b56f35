/*
 * Holds the farm and the trainer that event code asks for as its subject. The farm stays until it
 * is set again or cleared, while the trainer is set just for the length of a runTrainerVisitEvents
 * call.
 */
#include <cstdint>

#include "events/Services.h"
#include "world/IdTests.h"

namespace qv {

namespace {

constexpr std::uint32_t kTrainerVisitRow = 7;

std::uint32_t farmSubject = kNoBreeder;
std::uint32_t trainerSubject = kNoTrainer;

}  // namespace

void setEventFarmSubject(std::uint32_t farm) { farmSubject = isValidBreederId(farm) ? farm : kNoBreeder; }
void clearEventFarmSubject() { farmSubject = kNoBreeder; }
std::uint32_t eventFarmSubject() { return farmSubject; }
std::uint32_t eventTrainerSubject() { return trainerSubject; }

void runTrainerVisitEvents(std::uint32_t trainer) {
    if (!isValidTrainerId(trainer)) return;
    trainerSubject = trainer;
    runEventRow(kTrainerVisitRow, 0);
    trainerSubject = kNoTrainer;
}

}  // namespace qv
