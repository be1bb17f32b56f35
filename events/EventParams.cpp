/*
 * Keeps one small file-local word array for each kind of value, with a setter and a getter that
 * reach it through at(). The conditions write here and the actions read back, so a later write to
 * the same slot replaces the earlier value. Setters that take a 32-bit value keep its low 16 bits:
 * 0x12345 reads back as 0x2345.
 */
#include "events/EventParams.h"

#include <array>

namespace qv {

namespace {

// A word of N 16-bit slots; an index not below N reads and writes slot 0.
template <std::size_t N>
struct ParamWord {
    std::array<std::uint16_t, N> slots{};
    std::uint16_t& at(std::uint32_t index) { return slots[index < N ? index : 0]; }
};

// With a single slot each index lands on slot 0, so writing index 3 overwrites what index 0 held.
ParamWord<1> raceParam;
ParamWord<2> jockeyParam;
ParamWord<2> ownerParam;
ParamWord<3> stateWords;
ParamWord<1> ponyParam;

}  // namespace

void setEventRaceParam(RaceId race, std::uint32_t index) { raceParam.at(index) = race.word(); }
RaceId eventRaceParam(std::uint32_t index) { return RaceId::fromData(raceParam.at(index)); }
void setEventJockeyParam(std::uint32_t value, std::uint32_t index) {
    jockeyParam.at(index) = static_cast<std::uint16_t>(value);
}
std::uint32_t eventJockeyParam(std::uint32_t index) { return jockeyParam.at(index); }
void setEventOwnerParam(std::uint32_t value, std::uint32_t index) {
    ownerParam.at(index) = static_cast<std::uint16_t>(value);
}
std::uint32_t eventOwnerParam(std::uint32_t index) { return ownerParam.at(index); }
void setEventStateWord(std::uint32_t value, std::uint32_t index) {
    stateWords.at(index) = static_cast<std::uint16_t>(value);
}
std::uint32_t eventStateWord(std::uint32_t index) { return stateWords.at(index); }
void setEventPonyParam(std::uint32_t value, std::uint32_t index) {
    ponyParam.at(index) = static_cast<std::uint16_t>(value);
}
std::uint32_t eventPonyParam(std::uint32_t index) { return ponyParam.at(index); }

}  // namespace qv
