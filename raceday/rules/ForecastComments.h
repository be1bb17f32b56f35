// The comments under the first three tipsters' predictions on the horse cards: which message
// of section 16 each one says, what goes into the message slots and what fills the message's
// format. The choice follows fixed rules from the tipster's picks, their records and the
// odds of the race being run; the screens format the chosen texts (raceday/TipsterComments).
#pragma once

#include <array>
#include <cstdint>

#include "engine/NumberedId.h"
#include "programme/world/RaceKey.h"
#include "raceday/rules/TipsterPicks.h"

namespace qv {

enum class ForecastSlotKind : std::uint8_t { Horse, Jockey, Race, Stallion };

struct ForecastSlot {
    ForecastSlotKind kind = ForecastSlotKind::Horse;
    std::uint32_t slot = 0;
    std::uint32_t id = 0;
};

// One argument of a message's format: a number or a text (an epithet, a region's name).
struct ForecastArg {
    bool isText = false;
    std::uint32_t number = 0;
    std::array<char, 64> text{};
};

// One message of a comment, with the slots to set before it is read.
struct ForecastPart {
    MessageNumber message = kNoMessage;
    std::array<ForecastSlot, 6> slots{};
    std::uint32_t slotCount = 0;
    std::array<ForecastArg, 2> args{};
    std::uint32_t argCount = 0;

    void setSlot(ForecastSlotKind kind, std::uint32_t slot, std::uint32_t id);
    void addNumber(std::uint32_t n);
    void addText(const char* text);
    // The epithet of a horse (horseEpithet).
    void addEpithet(std::uint32_t horse);
};

// A comment: one part, or two parts said one after the other.
struct ForecastChoice {
    std::array<ForecastPart, 2> parts{};
    std::uint32_t partCount = 0;
};

// The comments of forecasts 0, 1 and 2 (the first three tipsters) over the current field.
ForecastChoice chooseForecastCommentOne(const TipsterPicks& picks);
ForecastChoice chooseForecastCommentTwo(const TipsterPicks& picks);
ForecastChoice chooseForecastCommentThree(const TipsterPicks& picks);

// The terms the rules read, for the tests and the screens.
// The crown bid: the race is the third of a crown series and the horse won the two before it
// this year.
bool isCrownBid(std::uint32_t horse);
// The horse of the best win class among the older graded winners out of the horse's dam
// (kNoHorse when none).
std::uint32_t bestGradedSibling(std::uint32_t horse);
// The race of the horse's highest graded win (G3 to G1), the more recent on equal grades;
// none when it has none.
RaceId bestGradedWinRace(std::uint32_t horse);
// 0 短距離 to 4 長距離 of a distance in metres, the scale of a horse's distance aptitude.
std::uint32_t distanceAptitudeOfMetres(std::uint32_t metres);

}  // namespace qv
