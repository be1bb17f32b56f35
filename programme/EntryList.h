// The jockeys of the player's horses abroad four weeks ahead: no jockey may travel to races in
// both アメリカ and ヨーロッパ in one week. The list shows each horse's race and jockey, names
// a jockey booked in two areas in red, lets the player change jockeys, and on 決定 writes them
// into the horses' planned races.
#pragma once

#include <array>
#include <cstdint>

#include "programme/EntryRows.h"

namespace qv {

class EntryListWindow : public EntryRowsWindow {
public:
    EntryListWindow();

    // Sorts horses and planIndexes together (richest, highest-graded races first) and shows
    // the window.
    void openEntryList(std::uint32_t count, std::uint16_t* horses, std::uint32_t* planIndexes);
    // Whether the jockey rides listed horses in two areas.
    bool isJockeyInTwoAreas(std::uint32_t jockey) const;
    bool noJockeyConflicts() const;
    void commitJockeys() const;

    std::uint32_t horseAt(std::uint32_t i) const { return horses_[i]; }
    std::uint32_t jockeyAt(std::uint32_t i) const { return jockeys_[i]; }

protected:
    void drawHeadings() override;
    void drawRow(std::uint32_t i, int y) override;
    void clickCell(std::uint32_t column, std::uint32_t i) override;
    void decide() override;
    void confirmByRightButton() override;

private:
    void changeJockey(std::uint32_t i);

    std::uint16_t* horses_ = nullptr;
    std::uint32_t* planIndexes_ = nullptr;
    std::array<RaceKey, kEntryRowsMax> races_{};
    std::array<std::uint16_t, kEntryRowsMax> jockeys_{};
};

// Modally until no jockey is booked in two areas; nothing for count 0.
void showEntryList(std::uint32_t count, std::uint16_t* horses, std::uint32_t* planIndexes);

}  // namespace qv
