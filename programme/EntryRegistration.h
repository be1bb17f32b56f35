// The registration of the player's horses for the overseas races four weeks ahead: each horse
// is sent (出走) or withdrawn (回避) with the Japanese jockey who travels with it; a sent horse
// costs a fee of 1000 (10,000 yen units).
#pragma once

#include <array>
#include <cstdint>

#include "programme/EntryRows.h"

namespace qv {

inline constexpr std::uint32_t kRegistrationFee = 1000;

// The four regular jockeys away in December: ids (b + k) mod 116, k 0-3, with b moving on by
// four each game year. The month is the caller's test.
bool isJockeyAwayInDecember(std::uint32_t jockey);
// Finder filter: 1 unless the jockey is away in December.
std::uint32_t isJockeyAvailableInDecember(std::uint32_t jockey);

// The home jockey who travels with a horse, chosen by the player from the jockeys of 関東 and
// 関西 (in December without the four away) in a list that cannot be cancelled, sorted by the
// column; the trainer then names him. 240 only when there is no jockey to choose.
std::uint32_t pickTravellingJockey(std::uint32_t trainer, std::int32_t sortColumn);

class EntryRegistrationWindow : public EntryRowsWindow {
public:
    EntryRegistrationWindow();

    // Sorts the caller's horses (richest, highest-graded races first), gives each a jockey and
    // shows the window with every horse marked.
    void openEntryRegistration(std::uint32_t count, std::uint16_t* horses);
    // The secretary's opening words; false (every horse withdrawn) when the money is below
    // one fee.
    bool introduceEntries();
    void commentOnRegistration();
    // Sends the marked horses abroad, moves the others on in their plans, charges the fees.
    void commitEntries();

    std::uint32_t feeTotal() const;
    bool allJockeysChosen() const;
    bool canPayFees() const;
    bool isMarked(std::uint32_t i) const override { return entered_[i] != 0; }
    std::uint32_t horseAt(std::uint32_t i) const { return horses_[i]; }
    std::uint32_t jockeyAt(std::uint32_t i) const { return jockeys_[i]; }
    // The money after the fees of the marked horses, as the money line shows it.
    std::int32_t moneyLeft() const;

protected:
    void toggleMark(std::uint32_t i) override { entered_[i] ^= 1; }
    void drawHeadings() override;
    void drawRow(std::uint32_t i, int y) override;
    void drawFooter() override { drawMoneyLine(moneyLeft()); }
    void clickCell(std::uint32_t column, std::uint32_t i) override;
    void decide() override;
    void comment() override { commentOnRegistration(); }
    void confirmByRightButton() override;

private:
    void prepareRegistration(std::uint32_t count);
    void changeJockey(std::uint32_t i);

    std::uint16_t* horses_ = nullptr;
    std::array<RaceKey, kEntryRowsMax> races_{};
    std::array<std::uint16_t, kEntryRowsMax> jockeys_{};
    std::array<std::uint8_t, kEntryRowsMax> entered_{};
};

// The whole registration of count horses (at most 30); nothing for 0.
void runEntryRegistration(std::uint32_t count, std::uint16_t* horses);

}  // namespace qv
