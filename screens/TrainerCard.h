// The trainer card: a movable card with the trainer's stable jockey and regular jockeys, this
// year's record and earnings and his best-earning horse; it offers the visit to his stable
// (5) and, for a scene that asks for a trainer, the choice of him (13).
#pragma once

#include <array>
#include <cstdint>

#include "screens/MovableCard.h"
#include "world/IdTests.h"

namespace qv {

inline constexpr std::uint16_t kTrainerCardWindowId = 249;
inline constexpr int kCardChooseTrainer = 13;

class TrainerCardWindow : public MovableCardWindow {
public:
    TrainerCardWindow();

    void openTrainerCard(std::uint32_t trainer, std::uint32_t buttons) { openCard(trainer, buttons, 0); }
    void closeTrainerCard() { closeCard(); }
    void paint() override;

protected:
    std::uint32_t effectiveFlags(std::uint32_t requested) const override;
    bool isButtonShown(const CardButtonSpec& button) const override;
    void prepareCard() override;

private:
    std::uint32_t bestHorse_ = kNoHorse;
};

Rect& trainerCardPlace();

// The rows of the regular jockeys: each valid one on the next free row, in slot order; 240
// for a row left over.
std::array<std::uint32_t, 2> regularJockeyRows(std::uint32_t trainer);

}  // namespace qv
