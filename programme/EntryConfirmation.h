// The player's confirmation of this week's entries of his horses: each horse 出走 or 回避 with
// its meeting, race, class, the weight it would carry in the field as the entries stand, and
// its jockey; remarks from the trainers and the secretary; on 決定 the fees of the marked
// horses are paid and the withdrawn horses leave the entrant tables.
#pragma once

#include <array>
#include <cstdint>

#include "programme/EntryRows.h"

namespace qv {

// The allocation's runner tables, lent to the window: the runners of weekly slot s stand at
// slotStarts[s] .. slotStarts[s + 1] - 1 in descending priority, with their requested jockeys
// and the low words of their priority keys (equal words: decided by lot).
struct EntrantTables {
    const std::uint16_t* slotStarts = nullptr;
    std::uint16_t* horses = nullptr;
    std::uint16_t* jockeys = nullptr;
    const std::uint16_t* priorities = nullptr;
};

enum EntryOutlook : std::uint32_t { kSureToRun = 0, kDecidedByLot = 1, kLeftOut = 2 };

inline constexpr std::uint32_t kFieldLimit = 16;

class EntryConfirmWindow : public EntryRowsWindow {
public:
    EntryConfirmWindow();

    // Copies the player's horses and their places, sorted by day, track and race number
    // (overseas first, then local tracks, Saturday, Sunday), every horse marked; no window.
    void prepareEntryConfirmation(std::uint32_t count, const std::uint16_t* horses, const std::uint16_t* positions,
                                  const EntrantTables& tables);
    // Prepares and shows the window.
    void openEntryConfirmation(std::uint32_t count, const std::uint16_t* horses, const std::uint16_t* positions,
                               const EntrantTables& tables);
    // The explanation (once per game) and the opening words; false (every horse withdrawn)
    // when the money is below the smallest fee.
    bool introduceEntries();
    void commentOnEntries();
    // Pays the fees and takes the withdrawn horses out of the tables; false (nothing done)
    // while the money is below the fees.
    bool commitEntries();

    EntryOutlook entryOutlook(std::uint32_t horse) const;
    // The weight in kg by the race's rule in the field the race would have.
    std::uint32_t predictedWeight(std::uint32_t horse) const;
    bool isJockeyDoubleBooked(std::uint32_t jockey, RaceKey key) const;
    std::uint32_t feeTotal() const;
    std::int32_t moneyLeft() const;

    bool isMarked(std::uint32_t i) const override { return entered_[i] != 0; }
    void setMarked(std::uint32_t i, bool marked) { entered_[i] = marked ? 1 : 0; }
    std::uint32_t horseAt(std::uint32_t i) const { return horses_[i]; }
    std::uint32_t positionAt(std::uint32_t i) const { return positions_[i]; }

    void trainerRemarks();
    void jockeyBookingRemarks();

protected:
    void toggleMark(std::uint32_t i) override { entered_[i] ^= 1; }
    void drawHeadings() override;
    void drawRow(std::uint32_t i, int y) override;
    void drawFooter() override { drawMoneyLine(moneyLeft()); }
    void clickCell(std::uint32_t column, std::uint32_t i) override;
    void decide() override;
    void comment() override { commentOnEntries(); }
    void confirmByRightButton() override;

private:
    bool isWithdrawnListed(std::uint32_t horse) const;
    void explainOnce();
    void showHorseCardWithRemark(std::uint32_t i);
    void changeJockey(std::uint32_t i);
    void entryTopicRemarks();
    void randomEntryRemark();

    std::uint32_t count_ = 0;
    std::array<std::uint16_t, kEntryRowsMax + 2> positions_{};
    std::array<std::uint16_t, kEntryRowsMax + 1> horses_{};
    EntrantTables tables_{};
    std::array<std::uint8_t, kEntryRowsMax> entered_{};
    bool commented_ = false;
};

// Whether a weight is heavy for the horse: 60 kg for a colt, 58 kg for a filly.
bool isHeavyWeight(std::uint32_t horse, std::uint32_t weight);

// count: the player's horses entered this week (at most 30); horses and positions: the horses
// and their places in the entrant tables. A withdrawn horse or a changed jockey is written into
// the entrant tables. Nothing happens for count 0.
void showEntryConfirmation(std::uint32_t count, const std::uint16_t* horses, const std::uint16_t* positions,
                           const std::uint16_t* slotStarts, std::uint16_t* entrantHorses, std::uint16_t* entrantJockeys,
                           const std::uint16_t* entrantPriorities);

}  // namespace qv
