// The memo dialog in companion mode, kept open over a talk about the horse.
#include <memory>

#include "stable/MemoDialog.h"
#include "stable/Services.h"
#include "world/HorseRecords.h"
#include "world/StableSlots.h"

namespace qv {

namespace {
// Non-null from openCompanionMemo to closeCompanionMemo; hiding keeps the dialog and its notes, so
// it can be shown again.
std::unique_ptr<HorseMemoDialog> companion;
std::uint32_t companionSlot = 0;
}  // namespace

void openCompanionMemo(std::uint32_t slot) {
    // Writes back an earlier memo before its slot number is replaced, and does so even when the
    // new slot is then refused.
    closeCompanionMemo();
    if (!isValidStableSlot(slot) || !isOwnHorseSlotUsed(slot)) return;
    HorseMemoRecord notes{};
    copyHorseMemo(&notes, ownHorseMemo(slot));
    const std::uint32_t horse = ownHorseId(slot);
    companion = std::make_unique<HorseMemoDialog>(notes, horseBaseIndex(horse), horseSex(horse), horseName(horse), 0);
    companionSlot = slot;
    companion->showMemoDialog();
}

void hideCompanionMemo() {
    if (companion) companion->hideMemoDialog();
}

void showCompanionMemo() {
    if (companion) companion->showMemoDialog();
}

void closeCompanionMemo() {
    if (!companion) return;
    // The record lives inside the dialog, so it must be stored before reset frees it.
    setOwnHorseMemo(companionSlot, &companion->memoDialogRecord());
    companion->hideMemoDialog();
    companion.reset();
}

}  // namespace qv
