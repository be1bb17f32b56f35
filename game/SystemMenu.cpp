/*
 * Shows a short menu in a loop and runs the command of the chosen row until one of them gives a
 * non-zero result or the player cancels. A row number is first turned into an Action, and that
 * action supplies both the text and the handler, so the two cannot drift apart when the staff roll
 * row comes or goes. The handlers share one convention: 0 brings the menu back, anything else is
 * handed to the caller.
 */
#include "game/SystemMenu.h"

#include <cstring>

#include "MessageIds.h"
#include "engine/Application.h"
#include "engine/SoundManager.h"
#include "events/Services.h"
#include "events/world/EventFlags.h"
#include "game/OptionsDialog.h"
#include "game/SaveLoad.h"
#include "game/Services.h"
#include "game/world/GameState.h"
#include "platform/SjisLiteral.h"
#include "ui/ChoiceList.h"
#include "ui/MessageWindow.h"
#include "ui/views/GameMessageReader.h"
#include "world/PlayerRecord.h"

namespace qv {

using namespace plat::literals;

namespace {
constexpr std::uint32_t kSystemMenuVisibleRows = 10;

enum class Action { Options, Save, StaffRoll, Quit };

Action actionOfRow(std::uint32_t row) {
    switch (row) {
        case 0: return Action::Options;
        case 1: return Action::Save;
        // Without the staff roll the rows after the second move up by one.
        case 2: return isEndingSeen() ? Action::StaffRoll : Action::Quit;
        default: return Action::Quit;
    }
}

const char* actionText(Action action) {
    switch (action) {
        case Action::Options: return "環境設定"_sj.c_str();
        case Action::Save: return "セーブ"_sj.c_str();
        case Action::StaffRoll: return "ｽﾀｯﾌﾛｰﾙ"_sj.c_str();
        case Action::Quit: return "中断"_sj.c_str();
    }
    return "";
}

int runAction(Action action) {
    switch (action) {
        case Action::Options: return runOptionsDialog();
        case Action::Save: return systemMenuSave();
        case Action::StaffRoll: return systemMenuStaffRoll();
        case Action::Quit: return systemMenuQuit();
    }
    return 0;
}

}  // namespace

bool isEndingSeen() { return isEventDone(kFlagEndingSeen) != 0; }

std::uint32_t systemMenuRowCount() { return isEndingSeen() ? 4 : 3; }

const char* systemMenuRowText(std::uint32_t row) {
    return row < systemMenuRowCount() ? actionText(actionOfRow(row)) : "";
}

int systemMenu() {
    for (;;) {
        // The count is taken afresh on each pass, and the layout, the list and the check of the
        // answer all use this one value.
        const std::uint32_t rows = systemMenuRowCount();
        std::size_t longest = 0;
        for (std::uint32_t row = 0; row < rows; ++row) longest = std::max(longest, std::strlen(systemMenuRowText(row)));
        // The width grows by 8 per byte of the longest text, and x centres the list in a span of
        // 112 from 552. With 8 bytes the width is 96 and x is 560. Each row lifts y by 32: 328 for
        // three rows, 296 for four.
        const int width = 8 * static_cast<int>(longest) + 32;
        const int x = 552 + (112 - width) / 2;
        const int y = 424 - 32 * static_cast<int>(rows);
        const int chosen = runChoiceListAt(
            x, y, rows, [](std::uint32_t row) { return systemMenuRowText(row); }, 1, mainWindowHandle(), 0,
            kSystemMenuVisibleRows, 0);
        // The sign is tested before the cast, so a negative answer leaves with -1, which differs
        // from the 0 and 1 of the commands.
        if (chosen < 0 || static_cast<std::uint32_t>(chosen) >= rows) return -1;
        const int result = runAction(actionOfRow(static_cast<std::uint32_t>(chosen)));
        if (result != 0) return result;
    }
}

int systemMenuSave() {
    saveCommand();
    return 0;
}

int systemMenuStaffRoll() {
    // Read before the staff roll starts, because this number is what restarts the earlier music
    // afterwards.
    const MusicNumber music = currentMusic();
    playStaffRoll(0, 1);
    playMusic(music, 1, 0);
    return 0;
}

int systemMenuQuit() {
    openMessageWindow(currentSecretaryPortrait(), nullptr, mainWindowHandle());
    if (askInMessageWindow(messageText(msg::AskStop).c_str(), ClearFirst::Yes) == 0) {
        closeMessageWindow();
        return 0;
    }
    // Declining to save still stops the game; only the first question can call the stop off. Both
    // branches close the message window before going on.
    if (askInMessageWindow(messageText(msg::AskSaveFirst).c_str(), ClearFirst::Yes) != 0) {
        closeMessageWindow();
        // A save the player asked for but that failed keeps the game going: stopping now
        // would lose everything since the last good save.
        if (saveCommand() == kSaveFailed) return 0;
    } else {
        closeMessageWindow();
    }
    setGameOver(1);
    return 1;
}

}  // namespace qv
