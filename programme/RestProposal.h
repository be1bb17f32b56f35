// The trainers' rest proposals for several of the player's horses in one dialog: each row a
// horse with its stable, last race, next race and condition, and a button that switches it
// between 放牧 (rest at a farm) and 厩舎 (stay in the stable). 決定 sends every horse still
// marked 放牧 to the farm.
#pragma once

#include <array>
#include <cstdint>

#include "programme/EntryRows.h"

namespace qv {

class RestProposalWindow : public EntryRowsWindow {
public:
    RestProposalWindow();

    // Every horse marked for rest; the window shown.
    void openRestProposal(std::uint32_t count, const std::uint16_t* horses);
    // Sends the marked horses to rest at a farm.
    void applyRest() const;

    bool isMarked(std::uint32_t i) const override { return restFlags_[i] != 0; }
    std::uint32_t horseAt(std::uint32_t i) const { return horses_[i]; }

protected:
    void toggleMark(std::uint32_t i) override { restFlags_[i] ^= 1; }
    const char* markCaption(std::uint32_t i) const override;
    void drawHeadings() override;
    void drawRow(std::uint32_t i, int y) override;
    void clickCell(std::uint32_t column, std::uint32_t i) override;
    void decide() override;
    void confirmByRightButton() override;

private:
    const std::uint16_t* horses_ = nullptr;
    std::array<std::uint8_t, kEntryRowsMax> restFlags_{};
};

}  // namespace qv
