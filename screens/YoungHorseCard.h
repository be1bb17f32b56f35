// The young-horse cards: the full-screen card of a young horse (a foal of this year or a
// two-year-old, a PonyId) with the player's dealings in young horses (selling his own, buying
// one from its farm, renaming, the memo, the watch list, the farm manager's word, the running
// scene, and the take codes of the sales), and the card of one of the first-horse candidates
// of the opening, which shares its frame. Both print on MAINWIN picture 154.
#pragma once

#include <array>
#include <cstdint>

#include "screens/CardBrowse.h"
#include "ui/Button.h"
#include "ui/Popup.h"

namespace qv {

inline constexpr std::uint16_t kYoungHorseCardWindowId = 245;
inline constexpr std::uint16_t kCandidateCardWindowId = 246;

// The young-horse card's buttons that its openers ask for by name, as bits of its flags
// (YoungHorseCard.cpp's table).
inline constexpr std::uint32_t kYoungHorseCardClose = 0x2;
inline constexpr std::uint32_t kYoungHorseCardMemo = 0x200;
inline constexpr std::uint32_t kYoungHorseCardTalk270 = 0x4000;

class YoungHorseCardWindow : public PopupWindow, public InfoCard {
public:
    static constexpr std::size_t kButtonCount = 15;

    YoungHorseCardWindow();
    ~YoungHorseCardWindow() override { closeYoungHorseCard(); }

    // Opens the card, or refreshes it when it is open (then only the ownership buttons 262,
    // 263, 265 and 266 follow the flags and the present owner).
    void openYoungHorseCard(std::uint32_t pony, std::uint32_t cardFlags);
    void closeYoungHorseCard();
    void hide() override { closeYoungHorseCard(); }

    void openCard(std::uint32_t pony, std::uint32_t cardFlags, std::uint32_t) override {
        openYoungHorseCard(pony, cardFlags);
    }
    void closeCard() override { closeYoungHorseCard(); }
    bool isCardOpen() const override { return isWindowOpen(); }

    void paint() override;
    void onEvent(EventRecord& event) override;

    std::uint32_t shownPony() const { return pony_; }
    // A button by its id (256-270) while the card is open, else null.
    PushButton* cardButton(std::uint32_t controlId) const;

    // The dealings of buttons 262 (sell), 263 (buy) and 266 (rename); true when the card ends
    // with result 2.
    bool sellShownPony();
    bool buyShownPony();
    void renameShownPony();

private:
    void setOwnershipButtons(std::uint32_t cardFlags);
    void repaintCard();

    std::uint32_t pony_ = 2300;
    std::array<PushButton*, kButtonCount> buttons_{};  // by id - 256
};

// What buying a young horse from its farm costs: the price and the farm's margin, which falls
// as the farm's rating (0-100) rises.
std::uint32_t youngHorseCost(std::uint32_t price, std::uint32_t breederRating);
// The candidate card's name: the dam's name and 98.
const char* candidateCardName(std::uint32_t dam, char* out, std::size_t capacity);

// A first-horse candidate as the card reads it, 38 bytes little-endian: dam (0, 16 bits; 2466
// none), sire (2, 16 bits; 360 none), speed and stamina (4, 5), coat colour (6), build (7),
// finish kick (8, 32 bits), body weight (12, 32 bits), face marking (16), the four leg
// markings (18, 32 bits each) and the price in units of 10,000 yen (34, 32 bits).
using CandidateTemplate = std::array<std::uint8_t, 38>;
inline constexpr std::size_t kCandidateDam = 0;
inline constexpr std::size_t kCandidateSire = 2;
inline constexpr std::size_t kCandidateSpeed = 4;
inline constexpr std::size_t kCandidateStamina = 5;
inline constexpr std::size_t kCandidateCoat = 6;
inline constexpr std::size_t kCandidateBuild = 7;
inline constexpr std::size_t kCandidateFinishKick = 8;
inline constexpr std::size_t kCandidateBodyWeight = 12;
inline constexpr std::size_t kCandidateFaceMarking = 16;
inline constexpr std::size_t kCandidateLegs = 18;
inline constexpr std::size_t kCandidatePrice = 34;
// A cleared template: dam 2466, sire 360, every other byte 0.
CandidateTemplate clearedCandidateTemplate();
void putCandidateValue(CandidateTemplate& t, std::size_t offset, std::size_t bytes, std::uint32_t value);
std::uint32_t candidateValue(const CandidateTemplate& t, std::size_t offset, std::size_t bytes);

// The body of a candidate's portrait (0 light, 1 middle, 2 heavy) by its running type: 2 for a
// sprinter whose speed is more than 10 above its stamina, 0 for a stayer whose speed is more
// than 10 below it, else 1.
std::uint32_t candidateDistanceClass(const CandidateTemplate& t);

class FirstHorseCandidateCardWindow : public PopupWindow {
public:
    FirstHorseCandidateCardWindow();
    ~FirstHorseCandidateCardWindow() override { closeFirstHorseCandidateCard(); }

    // Opens the card (or repaints it when open); the flags add to those of earlier openings.
    void openFirstHorseCandidateCard(std::uint32_t owner, std::uint32_t breeder, const CandidateTemplate& t,
                                     std::uint32_t cardFlags);
    void closeFirstHorseCandidateCard();
    void hide() override { closeFirstHorseCandidateCard(); }

    void paint() override;
    void onEvent(EventRecord& event) override;

    PushButton* cardButton(std::uint32_t controlId) const;
    std::uint32_t buttonFlags() const { return flags_; }

private:
    std::uint32_t owner_ = 50;
    std::uint32_t breeder_ = 50;
    CandidateTemplate template_ = clearedCandidateTemplate();
    std::uint32_t flags_ = 0;
    std::array<PushButton*, 5> buttons_{};
};

}  // namespace qv
