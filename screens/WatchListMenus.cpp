/*
 * Asks whether to put a horse, person or farm on the watch list and lets the player choose the
 * slot for it. askAddToWatchList checks the list, asks in the message window, opens the slot menu
 * and stores the entry, returning a code for the outcome. Names and menu rows are built in two
 * static buffers, so a returned text lasts only until the next call that fills the same buffer.
 */
#include "screens/WatchListMenus.h"

#include <algorithm>
#include <cstring>

#include "MessageIds.h"
#include "engine/Application.h"
#include "engine/Format.h"
#include "engine/ShiftJis.h"
#include "platform/SjisLiteral.h"
#include "ui/ChoiceList.h"
#include "ui/MessageWindow.h"
#include "ui/views/GameMessageReader.h"
#include "world/Breeders.h"
#include "world/HorseRecords.h"
#include "world/Jockeys.h"
#include "world/Mares.h"
#include "world/Owners.h"
#include "world/PlayerRecord.h"
#include "world/Ponies.h"
#include "world/Sires.h"
#include "world/Trainers.h"

namespace qv {

using namespace plat::literals;

namespace {

constexpr std::size_t kNameBytes = 32;
constexpr std::uint32_t kMenuRows = 15;
constexpr std::uint32_t kWatchListMenuVisibleRows = 10;

char entityName[kNameBytes + 1];
char watchListMenuBuffer[64];

// Cuts a text at kNameBytes without splitting a double-byte character.
void copyName(const char* name, const char* suffix) {
    // The suffix is joined before the cut, so it is the first part to go: a name of 30 bytes with
    // the four bytes of 騎手 is cut to 32 and keeps 騎 alone.
    char joined[96];
    formatString(joined, "%s%s", name, suffix);
    std::size_t n = 0;
    while (joined[n] != '\0') {
        // A lead byte right before the terminator counts as one byte, so the loop cannot step over
        // the end. With n at 31 a double-byte character would reach 33, and the text stops at 31.
        const std::size_t step =
            isShiftJisLeadByte(static_cast<std::uint8_t>(joined[n])) != 0 && joined[n + 1] != '\0' ? 2 : 1;
        if (n + step > kNameBytes) break;
        n += step;
    }
    std::memcpy(entityName, joined, n);
    entityName[n] = '\0';
}

const char* ownerName(std::uint32_t owner) {
    return isCompanyOwner(owner) ? ownerCompanyName(owner) : ownerPersonName(owner);
}

void showFormatted(FaceKey face, MessageNumber message, const char* name) {
    char text[600];
    formatString(text, messageText(message).c_str(), name);
    showMessageOnce(face, text, mainWindowHandle());
}

}  // namespace

const char* watchListEntityName(std::uint32_t kind, std::uint32_t id) {
    switch (kind) {
        case kWatchHorse: copyName(horseName(id), ""); break;
        case kWatchStallion: copyName(sireName(id), ""); break;
        case kWatchMare: copyName(mareName(id), ""); break;
        case kWatchFoal: copyName(ponyDisplayName(id), ""); break;
        case kWatchJockey: copyName(jockeyName(id), "騎手"_sj); break;
        case kWatchTrainer: copyName(trainerFullName(id), "調教師"_sj); break;
        // A company's name stands alone; a person's gets さん.
        case kWatchOwner: copyName(ownerName(id), isCompanyOwner(id) ? "" : "さん"_sj.c_str()); break;
        case kWatchFarm: copyName(breederName(id), "さん"_sj); break;
        default: entityName[0] = '\0'; break;
    }
    return entityName;
}

// Returns 12120 when the list is full, 12121 when the entry is already on it, 12122 when the
// player declines or picks no slot, and 12123 when it was added. Fullness is tested first, so an
// entry already on a full list gives 12120.
std::uint32_t askAddToWatchList(std::uint32_t kind, std::uint32_t id) {
    const char* name = watchListEntityName(kind, id);
    const FaceKey face = currentSecretaryPortrait();
    if (firstFreeWatchListSlot() >= kWatchListSlots) {
        showMessageOnce(face, messageText(msg::WatchListFull).c_str(), mainWindowHandle());
        return 12120;
    }
    if (isOnWatchList(id, kind)) {
        showFormatted(face, msg::WatchListAlreadyHas, name);
        return 12121;
    }
    char text[600];
    formatString(text, messageText(msg::AskAddToWatchList).c_str(), name);
    openMessageWindow(face, nullptr, mainWindowHandle());
    std::uint32_t said = 12122;
    if (askInMessageWindow(text, ClearFirst::Yes) != 0) {
        const std::int32_t slot = chooseWatchListSlot(true);
        if (isWatchListSlot(slot)) {
            // The name buffer is the menu's too: name the entity again.
            formatString(text, messageText(msg::AddedToWatchList).c_str(), watchListEntityName(kind, id));
            printMessage(text, ClearFirst::Yes, WaitClick::Yes);
            setWatchListEntry(static_cast<std::uint32_t>(slot), id, kind);
            said = 12123;
        }
    }
    // Both early returns come before openMessageWindow, so each path that opened the window passes
    // here.
    closeMessageWindow();
    return said;
}

// Slots count from 0 but show from 1. Padding the name to 32, the limit of copyName, keeps short
// names from narrowing the row.
const char* watchListMenuText(std::uint32_t slot) {
    formatString(watchListMenuBuffer, "%y.%-32s", slot + 1, watchListEntryName(slot));
    return watchListMenuBuffer;
}

// Sets the menu against the right edge, counting 8 pixels for each byte of the widest row plus 48.
// A widest row of 35 bytes takes 328 and gives x = 313; from 75 bytes on the result would be
// negative and becomes 0.
int watchListMenuX() {
    std::size_t widest = std::strlen("ｷｬﾝｾﾙ"_sj);
    for (std::uint32_t slot = 0; slot < kMenuRows; ++slot)
        widest = std::max(widest, std::strlen(watchListMenuText(slot)));
    return std::max(641 - (static_cast<int>(widest) * 8 + 48), 0);
}

// The rows share one buffer, so a row's text must be used before the next is asked for. The result
// may be no slot at all; askAddToWatchList tests it with isWatchListSlot before storing.
std::int32_t chooseWatchListSlot(bool atDefaultPlace) {
    const ChoiceRowText rows = [](std::uint32_t slot) { return watchListMenuText(slot); };
    if (atDefaultPlace) return runChoiceList(kMenuRows, rows, 1, mainWindowHandle(), 0, kWatchListMenuVisibleRows, 0);
    return runChoiceListAt(watchListMenuX(), watchListMenuY(), kMenuRows, rows, 1, mainWindowHandle(), 0,
                           kWatchListMenuVisibleRows, 0);
}

}  // namespace qv
