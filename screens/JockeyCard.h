// The jockey card: a movable card with the jockey's age, stable, this year's record, his
// riding marks and his career wins and ＧⅠ wins with their ranks; a foreign jockey riding in
// Japan gets a shorter layout, and flag 0x20 stops the main layout after the stable.
#pragma once

#include <array>
#include <cstdint>

#include "screens/MovableCard.h"

namespace qv {

inline constexpr std::uint16_t kJockeyCardWindowId = 247;

class JockeyCardWindow : public MovableCardWindow {
public:
    JockeyCardWindow();

    void openJockeyCard(std::uint32_t jockey, std::uint32_t buttons) { openCard(jockey, buttons, 0); }
    void closeJockeyCard() { closeCard(); }
    void openCard(std::uint32_t jockey, std::uint32_t buttons, std::uint32_t pageMode) override;
    void paint() override;

protected:
    bool isButtonShown(const CardButtonSpec& button) const override;

private:
    void paintMainLayout();
    void paintForeignLayout();
    void printRecord(int rateY, int placingsY, int prizeY, int marksY);

    std::uint32_t shortLayout_ = 0;
};

// Where the card opens: the place the player left it, for as long as the program runs.
Rect& jockeyCardPlace();

// The top-two rate of this year in thousandths: wins and seconds per ride, 0 without rides.
std::uint32_t jockeyTopTwoRate(std::uint32_t jockey);
// 1 + the number of home-region jockeys with more career wins (ＧⅠ wins): equal figures
// share a rank and the next rank is skipped.
std::uint32_t jockeyWinsRank(std::uint32_t jockey);
std::uint32_t jockeyG1WinsRank(std::uint32_t jockey);
// The first character of a Shift-JIS text (a double-byte character kept whole), ended by 0.
std::array<char, 3> leadingCharacter(const char* text);

}  // namespace qv
