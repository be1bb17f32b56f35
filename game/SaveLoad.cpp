#include "game/SaveLoad.h"

#include <array>
#include <cstring>
#include <string>

#include "MessageIds.h"
#include "PictureIds.h"
#include "engine/Application.h"
#include "engine/Format.h"
#include "game/world/GameState.h"
#include "platform/SjisLiteral.h"
#include "ui/ChoiceList.h"
#include "ui/MessageWindow.h"
#include "ui/views/GameMessageReader.h"
#include "world/FriendsAndSecretaries.h"
#include "world/PlayerRecord.h"

namespace qv {

using namespace plat::literals;

namespace {
constexpr std::uint32_t kSlotListRows = 10;

// Copies a name text of at most capacity - 1 bytes, stopping at its terminator, so that a
// damaged record never makes the row read on.
void appendBounded(char* out, std::size_t& used, std::size_t room, const std::uint8_t* text,
                   std::size_t capacity) {
    for (std::size_t i = 0; i + 1 < capacity && text[i] != 0 && used + 1 < room; ++i) {
        out[used++] = static_cast<char>(text[i]);
    }
    out[used] = '\0';
}

char slotRow[128];

}  // namespace

const char* saveSlotRowText(std::uint32_t slot, const std::uint8_t* head) {
    static_assert(kSaveRowHeadBytes == GameStateRecord::kSize + PlayerRecord::kSize);
    const std::uint8_t* state = head;
    const std::uint8_t* player = head + GameStateRecord::kSize;
    char name[20];
    std::size_t used = 0;
    name[0] = '\0';
    appendBounded(name, used, sizeof name, player + PlayerRecordLayout::kFamilyName, 9);
    appendBounded(name, used, sizeof name, player + PlayerRecordLayout::kGivenName, 9);
    const std::uint32_t secretary = PlayerRecordLayout::Secretary::get(player);
    return formatString(slotRow, "%y %-12s %-12s %4u年%y月%w週"_sj.c_str(), slot + 1, name, secretaryName(secretary),
                        GameStateLayout::YearCounter::get(state) % 10000 + 1, DateWord::Month::get(state) + 1,
                        DateWord::Week::get(state) + 1);
}

const char* drawSaveSlotRow(std::uint32_t slot) {
    std::uint8_t head[kSaveRowHeadBytes];
    switch (inspectSlot(slot, head)) {
        case SlotContent::Empty: return formatString(slotRow, messageText(msg::EmptySlotRow).c_str(), slot + 1);
        case SlotContent::Damaged:
            // Its month or names may be anything: none of it is shown.
            return formatString(slotRow, messageText(msg::DamagedSlotRow).c_str(), slot + 1);
        case SlotContent::Unsettled: return formatString(slotRow, messageText(msg::UnsettledSlotRow).c_str(), slot + 1);
        case SlotContent::Game: break;
    }
    return saveSlotRowText(slot, head);
}

std::uint32_t chooseSaveSlot() {
    // A row reads its slot whole and tests its game, so the rows are made once, not at every
    // repaint of the list. A folder that cannot be read says so on every row: its slots may
    // hold saves that cannot be seen.
    const bool unreadable = savesFolderError(true) != 0;
    std::array<std::string, kSaveSlotCount> rows;
    for (std::uint32_t slot = 0; slot < kSaveSlotCount; ++slot) {
        rows[slot] = unreadable ? formatString(slotRow, messageText(msg::UnreadableFolderRow).c_str(), slot + 1)
                                : drawSaveSlotRow(slot);
    }
    const int chosen = runChoiceList(
        kSaveSlotCount, [&rows](std::uint32_t i) { return rows[i].c_str(); }, 1, mainWindowHandle(), 0, kSlotListRows,
        0);
    return static_cast<std::uint32_t>(chosen);
}

int saveCommand() {
    for (;;) {
        const std::uint32_t slot = chooseSaveSlot();
        if (slot >= kSaveSlotCount) return kSaveCancelled;
        openMessageWindow(currentSecretaryPortrait(), nullptr, mainWindowHandle());
        // A save needs the folder's list (the commit marks of the slot): none is written blind.
        if (savesFolderError(false) != 0) {
            printMessage(messageText(msg::UnreadableFolderSaveNotice).c_str(), ClearFirst::Yes, WaitClick::Yes);
            closeMessageWindow();
            return kSaveFailed;
        }
        const MessageNumber question = slotExists(slot) != 0 ? msg::AskOverwrite : msg::AskSaveEmpty;
        if (askInMessageWindow(messageText(question).c_str(), ClearFirst::Yes) == 0) {
            closeMessageWindow();
            continue;
        }
        printMessage(messageText(msg::Saving).c_str(), ClearFirst::Yes, WaitClick::No);
        const SaveWrite written = saveGame(slot);
        // A failed save says so: the player must not leave believing the game is kept, nor be
        // told that the slot holds what it did when it holds the new save.
        SaveResult result = kSaveDone;
        MessageNumber said = msg::Saved;
        switch (written) {
            case SaveWrite::Written: break;
            case SaveWrite::Kept:
                result = kSaveFailed;
                said = msg::SaveFailedMessage;
                break;
            case SaveWrite::Pending:
                result = kSavePending;
                said = msg::SavePendingMessage;
                break;
        }
        printMessage(messageText(said).c_str(), ClearFirst::Yes, WaitClick::Yes);
        closeMessageWindow();
        return result;
    }
}

std::uint32_t chooseLoadSlot() {
    char text[128];
    for (;;) {
        const std::uint32_t slot = chooseSaveSlot();
        if (slot < kSaveSlotCount && savesFolderError(false) != 0) {
            showMessageOnce(pic::facegrp::SaveLoadNotices, messageText(msg::UnreadableFolderLoadNotice).c_str(),
                            mainWindowHandle());
            continue;
        }
        if (slotExists(slot) != 0) {
            formatString(text, messageText(msg::AskLoadSlot).c_str(), slot + 1);
            if (askYesNoOnce(pic::facegrp::SaveLoadNotices, text, mainWindowHandle()) != 0) return slot;
            continue;
        }
        if (slot >= kSaveSlotCount) return kSaveSlotCount;
        // A save stopped midway that cannot be settled is there, but cannot be read now.
        const bool unsettled = settleSlot(slot) == SlotSettling::Failed;
        formatString(text, messageText(unsettled ? msg::UnsettledSlotNotice : msg::EmptySlotNotice).c_str(), slot + 1);
        showMessageOnce(pic::facegrp::SaveLoadNotices, text, mainWindowHandle());
    }
}

int loadCommand() {
    const std::uint32_t slot = chooseLoadSlot();
    if (slot >= kSaveSlotCount) return 0;
    if (loadSlot(slot) != 0) return 1;
    // The files are there but hold no game that can be played: the running state is kept
    // and the title shows its menu again.
    char text[128];
    formatString(text, messageText(msg::DamagedSlotNotice).c_str(), slot + 1);
    showMessageOnce(pic::facegrp::SaveLoadNotices, text, mainWindowHandle());
    return 0;
}

}  // namespace qv
