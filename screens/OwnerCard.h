// The owner and farm cards: movable cards of an owner (a layout of its own for the player)
// with his record, best horse and racing colours, and of a breeding farm with its stock and
// best horse bred there, which offers the visit to the farm (5).
#pragma once

#include <cstdint>

#include "screens/MovableCard.h"
#include "world/IdTests.h"

namespace qv {

// The two cards are never open together and share the window id.
inline constexpr std::uint16_t kOwnerCardWindowId = 251;

class OwnerCardWindow : public MovableCardWindow {
public:
    OwnerCardWindow();

    void openOwnerCard(std::uint32_t owner, std::uint32_t buttons) { openCard(owner, buttons, 0); }
    void closeOwnerCard() { closeCard(); }
    void paint() override;

protected:
    bool isButtonShown(const CardButtonSpec& button) const override;
    void prepareCard() override;

private:
    void paintPlayer();
    void paintOther();
    void printCrownNames(int y, const char* (*name)(std::uint32_t owner, std::uint32_t i));

    std::uint32_t bestHorse_ = kNoHorse;
};

class BreederCardWindow : public MovableCardWindow {
public:
    BreederCardWindow();

    void openBreederCard(std::uint32_t farm, std::uint32_t buttons) { openCard(farm, buttons, 0); }
    void closeBreederCard() { closeCard(); }
    void paint() override;

protected:
    std::uint32_t effectiveFlags(std::uint32_t requested) const override;
    bool isButtonShown(const CardButtonSpec& button) const override;
    void prepareCard() override;

private:
    std::uint32_t bestHorse_ = kNoHorse;
};

Rect& ownerCardPlace();
Rect& breederCardPlace();

// The region an owner card shows: "－－" for the club.
const char* ownerCardRegion(std::uint32_t owner);

// Racehorses of the main table resting at the farm (kept there with a layoff reason).
std::uint32_t findFarmRestingHorses(std::uint32_t farm);

}  // namespace qv
