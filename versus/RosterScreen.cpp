// The roster screen: the qualifying horses of a loaded world on the left, the roster on the
// right; horses are copied over one by one, all marked at once or by limits, taken out again,
// written to horse files and read from them, and shown or typed as passwords.
#include <algorithm>
#include <cstring>
#include <limits>

#include "MessageIds.h"
#include "PictureIds.h"
#include "engine/Application.h"
#include "engine/WindowCommands.h"
#include "game/Services.h"
#include "game/world/GameState.h"
#include "platform/SjisLiteral.h"
#include "ui/DrawingFunctions.h"
#include "ui/InputWaits.h"
#include "ui/ScrollBar.h"
#include "versus/VersusWindow.h"
#include "world/Breeders.h"
#include "world/EnumerationNames.h"
#include "world/Finders.h"
#include "world/HorseId.h"
#include "world/HorseRecords.h"

namespace qv {

using namespace plat::literals;

namespace {

// The roster screen's commands; its finish button confirms as every versus screen's does.
enum class RosterCommand : std::uint16_t {
    ChooseSlot = 6,
    WriteFile = 7,
    ShowPassword = 8,
    ReadFiles = 9,
    EnterPassword = 10,
    // The four sort commands must stay consecutive and in column order, because onRosterEvent
    // turns them into a column number by their distance from this one.
    SortByName = 11,
    SortByAgeSex = 12,
    SortByPrize = 13,
    SortByAttribute = 14,
    AddByLimits = 15,
    AddMarked = 16,
    RemoveMarked = 17,
    Finish = kConfirmCommand,
};

// One push button of the screen: the slot it is later looked up by, the command it sends, its
// place and its three pictures.
struct RosterButton {
    std::uint32_t slot;
    RosterCommand command;
    int x, y, w, h;
    PictureId normal, pressed, disabled;
};
// The order of these rows is tied to the enabled array in updateRosterButtons, which is matched to
// them by index.
constexpr RosterButton kRosterButtons[] = {
    {0, RosterCommand::ChooseSlot, 8, 56, 128, 32, pic::SaveDataButton, pic::SaveDataButtonPressed, kNoPicture},
    {1, RosterCommand::WriteFile, 152, 56, 128, 32, pic::WriteHorseFileButton, pic::WriteHorseFileButtonPressed,
     pic::WriteHorseFileDisabled},
    {2, RosterCommand::ShowPassword, 296, 56, 128, 32, pic::ShowPasswordButton, pic::ShowPasswordButtonPressed,
     pic::ShowPasswordDisabled},
    {3, RosterCommand::ReadFiles, 520, 56, 128, 32, pic::ReadHorseFilesButton, pic::ReadHorseFilesButtonPressed,
     pic::ReadOrEnterDisabled},
    {4, RosterCommand::EnterPassword, 664, 56, 128, 32, pic::EnterPasswordButton, pic::EnterPasswordButtonPressed,
     pic::ReadOrEnterDisabled},
    {5, RosterCommand::Finish, 664, 8, 128, 32, pic::FinishRosterButton, pic::FinishRosterButtonPressed, kNoPicture},
    {6, RosterCommand::AddByLimits, 432, 176, 80, 80, pic::AddByLimitsButton, pic::AddByLimitsButtonPressed,
     pic::AddByLimitsDisabled},
    {7, RosterCommand::AddMarked, 440, 288, 64, 64, pic::AddMarkedButton, pic::AddMarkedButtonPressed,
     pic::AddMarkedDisabled},
    {8, RosterCommand::RemoveMarked, 440, 384, 64, 64, pic::RemoveMarkedButton, pic::RemoveMarkedButtonPressed,
     pic::RemoveMarkedDisabled},
};
// A column heading that doubles as a sort button.
struct ColumnButton {
    RosterCommand command;
    int x, w;
    const char* caption;
};
// The index is the column number sortRows takes: 0 name, 1 age and sex, 2 prize money, 3
// attribute.
const ColumnButton kColumnButtons[4] = {{RosterCommand::SortByName, 8, 224, "馬名"_sj},
                                        {RosterCommand::SortByAgeSex, 232, 48, "齢性"_sj},
                                        {RosterCommand::SortByPrize, 280, 80, "本賞金"_sj},
                                        {RosterCommand::SortByAttribute, 360, 48, "属性"_sj}};
// The push buttons take slots 0 to 8, so the four headings follow in 9 to 12 and the scroll bar in
// 13.
constexpr std::uint32_t kColumnSlot = 9;
constexpr std::uint32_t kScrollSlot = 13;

bool bredAtPlayersFarm(std::uint32_t horse) { return isPlayerFarm(horseBreeder(horse)); }

// The filter refreshHorseList hands to findHorses. A horse must be a main horse, not at stud and
// at least four; then owning it, having bred it or a graded win is enough. The range test comes
// first, so the other questions are not asked about ids beyond the main horses.
std::uint32_t isVersusCandidateHorse(std::uint32_t horse) {
    if (horse >= kMainHorseCount || isHorseAtStud(horse) != 0 || horseAge(horse) < 4) return 0;
    return isPlayersHorse(horse) || bredAtPlayersFarm(horse) || isGradedWinner(horse) ? 1 : 0;
}

// Puts older horses first and, within an age, lower sex codes first. At age four the sexes 0, 1
// and 2 give 42, 41 and 40; codes above 2 count as 0, which keeps the unsigned subtraction from
// wrapping.
std::uint32_t ageSexKey(std::uint32_t horse) {
    const std::uint32_t sex = horseSex(horse);
    return horseAge(horse) * 10 + (sex > 2 ? 0 : 2 - sex);
}
// Multiplying by 4096 leaves the low twelve bits to the age and sex key, which therefore only
// decides between equal earnings. Earnings of 100 and a key of 42 give 409642.
std::uint32_t rosterPrizeKey(std::uint32_t horse) { return horseClassEarningsStored(horse) * 4096 + ageSexKey(horse); }
// Ownership outranks breeding: a horse the player both owns and bred is 3, not 2.
std::uint32_t attributeOf(std::uint32_t horse) {
    return isPlayersHorse(horse) ? 3 : (bredAtPlayersFarm(horse) ? 2 : 1);
}
// The attribute sits from bit 28 upwards and dominates as long as the prize key stays below 2 to
// the 28th, that is, with stored earnings below 65536.
std::uint32_t attributeKey(std::uint32_t horse) { return (attributeOf(horse) << 28) + rosterPrizeKey(horse); }

// Stable sort of ids with their marks by a key, highest first (names: lowest first).
void sortRows(std::uint16_t* ids, std::uint16_t* marks, std::uint32_t count, std::uint32_t column) {
    // Positions are sorted instead of ids, so that each mark can follow its horse. With ids 7 and
    // 3 where the second ranks higher, order becomes 1, 0 and both arrays are rearranged by it.
    std::vector<std::uint32_t> order(count);
    for (std::uint32_t i = 0; i < count; ++i) order[i] = i;
    auto nameLess = [&](std::uint32_t a, std::uint32_t b) {
        // Bytes are compared as signed, so those from 0x80 up, which lead two-byte Shift-JIS
        // characters, are negative and sort before plain ASCII.
        const auto* na = reinterpret_cast<const signed char*>(horseName(ids[a]));
        const auto* nb = reinterpret_cast<const signed char*>(horseName(ids[b]));
        for (int k = 0; k < 16; ++k) {
            if (na[k] != nb[k]) return na[k] < nb[k];
            // Both names end here and are equal; falling through to false keeps this a valid
            // strict ordering for the sort.
            if (na[k] == 0) break;
        }
        return false;
    };
    auto keyOf = [&](std::uint32_t i) {
        const std::uint32_t h = ids[i];
        // Column 0 never gets here, and any number other than 1 or 2 sorts by attribute.
        return column == 1 ? ageSexKey(h) : column == 2 ? rosterPrizeKey(h) : attributeKey(h);
    };
    if (column == 0) {
        // Stable sorting keeps ties in their former order, so the previous column's order still
        // shows within equal names or keys.
        std::stable_sort(order.begin(), order.end(), nameLess);
    } else {
        std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return keyOf(a) > keyOf(b); });
    }
    // The new order is gathered in copies first; writing straight into ids would overwrite entries
    // that later positions still have to read.
    std::vector<std::uint16_t> sortedIds(count);
    std::vector<std::uint16_t> sortedMarks(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        sortedIds[i] = ids[order[i]];
        sortedMarks[i] = marks[order[i]];
    }
    std::copy(sortedIds.begin(), sortedIds.end(), ids);
    std::copy(sortedMarks.begin(), sortedMarks.end(), marks);
}

// The limits window's commands: OK, cancel, then the choices row by row.
enum class EntryLimitsCommand : std::uint16_t {
    Decide = 0,
    Cancel = 1,
    G1WinnersOnly = 2,
    AnyWinners = 3,
    HomeBredOnly = 4,
    AnyBreeding = 5,
    FiveAndOlder = 6,
    FourYearOlds = 7,
    AnyAge = 8,
    Males = 9,
    Females = 10,
    AnySex = 11,
};

// The limits window of adding by limits: four rows of choices, OK and cancel.
class EntryLimitsWindow : public PopupWindow {
public:
    // Indexed by row: G1, home-bred, age, sex. The starting values set no limit at all, and since
    // each question builds a new window, earlier choices are not carried over.
    std::uint32_t choice[4] = {0, 0, 2, 2};

    void open() {
        placePopup(mainWindowHandle(), 242, (800 - 288) / 2, (512 - 176) / 2, 288, 176);
        addButton(new PushButton(commandId(EntryLimitsCommand::Decide), 168, 8, 56, 24, pic::DecideButton,
                                 pic::DecideButtonPressed, kNoPicture, 0));
        addButton(new PushButton(commandId(EntryLimitsCommand::Cancel), 224, 8, 56, 24, pic::CancelButton,
                                 pic::CancelButtonPressed, kNoPicture, 0));
        for (std::uint32_t row = 0; row < 4; ++row) {
            for (std::uint32_t k = 0; k < choiceCount(row); ++k) {
                const Option& o = option(row, k);
                auto* b = new PictureRadioButton(commandId(o.command), o.x, 48 + 32 * static_cast<int>(row), 56, 24,
                                                 o.normal, o.pressed, kNoPicture, 0);
                // The pressed button of each row must agree with choice, both here and after every
                // click in onEvent.
                b->setPressed(choice[row] == k ? 1 : 0);
                // radios gives access by row and choice for switching; buttons_ is the list close
                // deletes from.
                radios[row][k] = b;
                addButton(b);
            }
        }
        beginDraw(*this);
        showPopup();
        endDraw(*this);
    }
    // Pairs with open, which allocated the controls. The window is hidden first, then each control
    // is detached before it is deleted. The pointers in radios are stale afterwards until open
    // fills them again.
    void close() {
        beginDraw(*this);
        hidePopup();
        endDraw(*this);
        for (Control* c : buttons_) {
            removeChild(c);
            delete c;
        }
        buttons_.clear();
    }
    int onRightButton(EventRecord& event) override {
        // The window's own id replaces the code, so a right click carries no button's command;
        // onEvent recognises it by its type.
        event.code = id;
        return 1;
    }
    // Left clicks either end the window or change one row's choice; the choices are read by
    // askEntryLimits after the modal loop.
    void onEvent(EventRecord& event) override {
        const EntryLimitsCommand command = commandOf<EntryLimitsCommand>(event.code);
        if (event.type == kEventRightButton ||
            (event.type == kEventLeftButton && command == EntryLimitsCommand::Cancel)) {
            // Cancelling does not set the result 0, which askEntryLimits takes as agreement.
            requestModalExit();
            return;
        }
        if (event.type != kEventLeftButton) return;
        if (command == EntryLimitsCommand::Decide) {
            setModalResult(0);
            return;
        }
        for (std::uint32_t row = 0; row < 4; ++row) {
            for (std::uint32_t k = 0; k < choiceCount(row); ++k) {
                // A command belongs to exactly one row and choice, so the first match settles
                // both. FourYearOlds is found at row 2, choice 1; choice[2] becomes 1 and the
                // other rows keep theirs.
                if (option(row, k).command != command) continue;
                choice[row] = k;
                // All buttons of the row get their state before any is redrawn, so exactly one is
                // shown pressed.
                for (std::uint32_t j = 0; j < choiceCount(row); ++j) radios[row][j]->setPressed(j == k ? 1 : 0);
                beginDraw(*this);
                for (std::uint32_t j = 0; j < choiceCount(row); ++j) radios[row][j]->redraw();
                endDraw(*this);
                return;
            }
        }
        // Reached when no choice matched: a press carrying the window's own id moves the window.
        if (event.code == id) dragWindow();
    }
    void paint() override {
        drawPanel(*this, 0, 0, 288, 176, 12);
        setTextColour(4, kWhite, 0);
        const char* const labels[4] = {"ＧⅠ限定"_sj, "内国産限定"_sj, "年齢限定"_sj, "性別限定"_sj};
        // Rows are 32 apart like the buttons, with the text four lower than their tops at 48.
        for (int row = 0; row < 4; ++row) printText(16, 52 + 32 * row, labels[row], kNoTextLimit);
    }

private:
    struct Option {
        EntryLimitsCommand command;
        int x;
        PictureId normal, pressed;
    };
    // Rows 0 and 1 have two choices. Their empty third entry would read as command 0, which is
    // Decide, so loops must stop at this count.
    static std::uint32_t choiceCount(std::uint32_t row) { return row < 2 ? 2 : 3; }
    // Rows 0 and 1 list "no" first, as the choice value 0 means no limit.
    static const Option& option(std::uint32_t row, std::uint32_t k) {
        // The second index is the value stored in choice, not the place on screen: in rows 0 and 1
        // value 0 stands at x 168, to the right of value 1 at 112.
        static const Option kOptions[4][3] = {
            {{EntryLimitsCommand::AnyWinners, 168, pic::LimitDoNotButton, pic::LimitDoNotButtonPressed},
             {EntryLimitsCommand::G1WinnersOnly, 112, pic::LimitDoButton, pic::LimitDoButtonPressed},
             {}},
            {{EntryLimitsCommand::AnyBreeding, 168, pic::LimitDoNotButton, pic::LimitDoNotButtonPressed},
             {EntryLimitsCommand::HomeBredOnly, 112, pic::LimitDoButton, pic::LimitDoButtonPressed},
             {}},
            {{EntryLimitsCommand::FiveAndOlder, 112, pic::LimitFiveAndOlderButton, pic::LimitFiveAndOlderButtonPressed},
             {EntryLimitsCommand::FourYearOlds, 168, pic::LimitFourYearOldButton, pic::LimitFourYearOldButtonPressed},
             {EntryLimitsCommand::AnyAge, 224, pic::LimitAnyButton, pic::LimitAnyButtonPressed}},
            {{EntryLimitsCommand::Males, 112, pic::LimitMalesButton, pic::LimitMalesButtonPressed},
             {EntryLimitsCommand::Females, 168, pic::LimitFemalesButton, pic::LimitFemalesButtonPressed},
             {EntryLimitsCommand::AnySex, 224, pic::LimitAnyButton, pic::LimitAnyButtonPressed}},
        };
        return kOptions[row][k];
    }
    void addButton(Control* c) {
        buttons_.push_back(c);
        addChild(c);
    }
    std::vector<Control*> buttons_;
    PictureRadioButton* radios[4][3] = {};
};

// 0 when cancelled; else the limits: G1, home-bred, age (0 five and older, 1 four, 2 any),
// sex (0 male, 1 female, 2 any).
int askEntryLimits(std::uint32_t limits[4]) {
    EntryLimitsWindow window;
    window.open();
    const int result = runModal(mainWindowHandle());
    // The limits are copied out even after a cancel, so callers must test the return value before
    // using them.
    for (int i = 0; i < 4; ++i) limits[i] = window.choice[i];
    window.close();
    return result == 0 ? 1 : 0;
}

// Whether a horse of the list that is not the player's meets the limits askEntryLimits gave.
bool meetsEntryLimits(std::uint32_t h, const std::uint32_t limits[4]) {
    // The player's own horses are never added by limits, whatever the choices.
    if (isPlayersHorse(h)) return false;
    if (limits[0] == 1 && !isG1Winner(h)) return false;
    // Home-bred here means not foreign-bred, which is a different question from having been bred
    // at the player's farm.
    if (limits[1] == 1 && isForeignBredHorse(h)) return false;
    // Age value 2 passes this test and the next, so it admits every age.
    if (limits[2] == 0 && horseAge(h) < 5) return false;
    if (limits[2] == 1 && horseAge(h) != 4) return false;
    // Values 0 and 1 are compared directly with the horse's sex code; a horse with any other code
    // passes only when the limit is 2.
    return limits[3] >= 2 || horseSex(h) == limits[3];
}

}  // namespace

// --- The screen ------------------------------------------------------------------------------------

void VersusWindow::buildRosterScreen() {
    for (const RosterButton& b : kRosterButtons) {
        auto* button = new PushButton(commandId(b.command), b.x, b.y, b.w, b.h, b.normal, b.pressed, b.disabled, 1);
        addControl(b.slot, button);
    }
    for (std::uint32_t i = 0; i < 4; ++i) {
        const ColumnButton& c = kColumnButtons[i];
        auto* button = new CaptionButton(commandId(c.command), c.x, 96, c.w, 24, c.caption);
        button->setFrameStyle(3);
        button->setCaptionColours(kWhite);
        button->setCaptionOutline(kVersusTextOutline);
        // The headings start disabled; refreshHorseList below enables them if the list has rows.
        button->setButtonEnabled(0);
        addControl(kColumnSlot + i, button);
    }
    // The list's bar stands at the right of its rows, inside the panel.
    auto* bar = new ScrollBar();
    // The bar has to be in its slot before refreshHorseList runs, which looks it up there to set
    // its range and visibility.
    addControl(kScrollSlot, bar);
    bar->placeScrollBar({workArea.x + workArea.w, workArea.y, kScrollBarBreadth, workArea.h});
    bar->setScrollMinimum(0);
    bar->setScrollPage(kRowsShown);
    bar->useStandardArrowImages();
    // Called last, when every control exists. The 0 leaves out the painting of the rows, but the
    // button states are still brought up to date.
    refreshHorseList(0);
}

// Rebuilds the list from the loaded world and then brings everything derived from it into line:
// marks, order, top row, scroll bar and buttons.
void VersusWindow::refreshHorseList(int redraw) {
    listCount = findHorses(kHomeRegionHorses, isVersusCandidateHorse, listIds);
    if (listCount > kHorseListCapacity) listCount = kHorseListCapacity;
    // Marks belong to row positions, which now hold other horses, so the marks and their count are
    // cleared together.
    std::memset(listMarks, 0, sizeof listMarks);
    markedCount = 0;
    // The column chosen earlier stays in force for the new list.
    sortRows(listIds, listMarks, listCount, static_cast<std::uint32_t>(sortColumn));
    // Keeps the last page full: a list three rows longer than the view allows a top row of at most
    // 3, and a list that fits starts at 0. The comparison also guards the unsigned subtraction.
    topRow = std::min(topRow, listCount > kRowsShown ? listCount - kRowsShown : 0u);
    auto* bar = control<ScrollBar>(kScrollSlot);
    // Noted before the visibility changes below, because the redraw has to know whether a bar must
    // disappear from the screen.
    const bool barWasShown = bar != nullptr && bar->isControlVisible();
    if (bar != nullptr) {
        // Only a list with rows has a bar.
        bar->setScrollMaximum(listCount);
        bar->setScrollPosition(topRow);
        bar->setControlVisible(listCount > 0 ? 1 : 0);
    }
    updateRosterButtons();
    if (redraw != 0) {
        beginDraw(*this);
        if (barWasShown && listCount == 0) {
            paintRosterScreen();  // the panel again where the bar stood
        } else {
            // The rows cover only the work area, which is enough unless the bar beside it has to
            // be wiped.
            paintHorseRows();
            if (bar != nullptr) bar->redraw();
        }
        endDraw(*this);
    }
}

// Derives every button's state from the marks, the roster and the list length, so it has to follow
// each change to any of them.
void VersusWindow::updateRosterButtons() {
    const bool marked = markedCount > 0;
    const bool room = roster.rosterCount() < kRosterSize;
    // In the order of kRosterButtons. Writing and passwords need a mark, reading and entering need
    // room, and adding by limits needs both rows and room. Adding marked horses stays enabled on a
    // full roster, where addMarkedHorses answers with a message.
    const int enabled[9] = {1, marked, marked, room, room, 1, listCount > 0 && room, marked, roster.countRosterMarks() > 0};
    beginDraw(*this);
    for (std::uint32_t i = 0; i < 9; ++i) {
        auto* b = control<PushButton>(kRosterButtons[i].slot);
        if (b == nullptr) continue;
        b->setButtonEnabled(enabled[i]);
        b->redraw();
    }
    for (std::uint32_t i = 0; i < 4; ++i) {
        auto* c = control<CaptionButton>(kColumnSlot + i);
        if (c == nullptr) continue;
        c->setButtonEnabled(listCount > 0 ? 1 : 0);
        c->redraw();
    }
    endDraw(*this);
}

void VersusWindow::paintRosterScreen() {
    // The panel goes first, because the rows and the bar stand on it and would be covered.
    drawPanel(*this, 4, 92, 424, 416, 1);
    paintHorseRows();
    if (auto* bar = control<ScrollBar>(kScrollSlot)) bar->redraw();
}

void VersusWindow::paintHorseRows() {
    // Every visible place is painted, also those past the end of the list, so that rows of a
    // longer list do not remain.
    for (std::uint32_t r = 0; r < kRowsShown; ++r) paintHorseRow(topRow + r);
}

// Takes an index into the list, not a place on screen, and ignores rows scrolled out of view.
void VersusWindow::paintHorseRow(std::uint32_t row) {
    if (row < topRow || row >= topRow + kRowsShown) return;
    // With a top row of 10, row 12 is drawn 48 below the top of the work area.
    const int y = workArea.y + 24 * static_cast<int>(row - topRow);
    // The length is tested first, since places past the end have no mark to read.
    const bool marked = row < listCount && listMarks[row] != 0;
    if (marked) {
        fillRect(workArea.x, y, workArea.w, 24, 0, kRasterCopy, kAmber);
    } else {
        fillBackground(*this, workArea.x, y, workArea.w, 24, 10);
    }
    // An empty place has its background by now, which wiped any earlier text.
    if (row >= listCount) return;
    const std::uint32_t h = listIds[row];
    // Tested in the same order as attributeOf, so the text agrees with the attribute column's
    // sorting.
    const char* mark = isPlayersHorse(h) ? "所有"_sj : (bredAtPlayersFarm(h) ? "生産"_sj : "－－"_sj);
    setTextColour(4, isPlayersHorse(h) ? kVersusPlayersColour : kWhite, 0);
    printAt(workArea.x + 8, y + 4, "%-26s  %w%s  %6d万  %s"_sj, horseNameWithMark(h, 0), horseAge(h),
            horseSexName(h), horseClassEarnings(h), mark);
}

// Takes a signed row so that callers can overshoot freely: top row 1 less a step of 3 gives -2,
// which becomes 0. Overshooting the end stops at the last full page.
void VersusWindow::scrollHorseList(std::int32_t top) {
    const std::int32_t last = listCount > kRowsShown ? static_cast<std::int32_t>(listCount - kRowsShown) : 0;
    const auto wanted = static_cast<std::uint32_t>(std::clamp(top, 0, last));
    auto* bar = control<ScrollBar>(kScrollSlot);
    beginDraw(*this);
    // Rows are repainted only when the top row really changes; the bar is redrawn in either case.
    if (wanted != topRow) {
        topRow = wanted;
        paintHorseRows();
    }
    // The bar may have stepped on its own: it always shows the list's top row.
    if (bar != nullptr) {
        bar->setScrollPosition(topRow);
        bar->redraw();
    }
    endDraw(*this);
}

// Turns the bar's codes into a new top row. Handled events get their code replaced and return
// true; others return false with the code untouched, so that onRosterEvent can go on with them.
bool VersusWindow::onHorseListScroll(EventRecord& event) {
    const auto* bar = control<ScrollBar>(kScrollSlot);
    const auto top = static_cast<std::int32_t>(topRow);
    const auto page = static_cast<std::int32_t>(kRowsShown);
    // A held arrow speeds up: one row for its first four reports, two for the next four, ...
    const std::int32_t step = 1 + (bar != nullptr ? bar->scrollRepeatCount() : 0) / 4;
    switch (event.code) {
        case kScrollLineUp: scrollHorseList(top - step); break;
        case kScrollLineDown: scrollHorseList(top + step); break;
        case kScrollPageUp: scrollHorseList(top - page); break;
        case kScrollPageDown: scrollHorseList(top + page); break;
        case kScrollThumbVertical:
            // The bar's range was set in rows, so its position is used as the top row without
            // conversion.
            scrollHorseList(bar != nullptr ? static_cast<std::int32_t>(bar->scrollBarPosition()) : top);
            break;
        default: return false;
    }
    event.code = kEventHandled;
    return true;
}

// Converts wheel steps into rows, positive meaning down the list. At 3 lines a step, and with more
// than 3 rows in view, one step towards the user gives 3 and two steps away give -6.
std::int32_t wheelRowsFor(int steps, unsigned lines) {
    if (lines == 0 || steps == 0) return 0;
    // The largest unsigned value is the system's setting for a page at a time; it and any setting
    // of a page or more become one page, which also keeps the cast in range.
    const std::int32_t perStep = lines == std::numeric_limits<unsigned>::max() || lines >= kRowsShown
                                     ? static_cast<std::int32_t>(kRowsShown)
                                     : static_cast<std::int32_t>(lines);
    // A step towards the user (negative) moves down the list.
    return -steps * perStep;
}

int VersusWindow::onWheel(EventRecord& event) {
    // Other screens and events without wheel movement return 0 and leave the list alone.
    if (currentScreen != kVersusRoster || event.wheelSteps == 0) return 0;
    const std::int32_t rows = wheelRowsFor(event.wheelSteps, wheelScrollLines());
    if (rows != 0) scrollHorseList(static_cast<std::int32_t>(topRow) + rows);
    return 1;
}

void VersusWindow::onRosterEvent(EventRecord& event) {
    // Scrolling is tried first, before the code is read as a window click or a command.
    if (onHorseListScroll(event)) return;
    if (event.code == id) {
        // A click on the window itself: a row of the list or of the roster.
        toggleRowMarkAt(event.x, event.y);
        waitRelease(mainWindowHandle());
        return;
    }
    switch (const RosterCommand command = commandOf<RosterCommand>(event.code)) {
        case RosterCommand::ChooseSlot: loadChosenWorld(); break;
        case RosterCommand::WriteFile:
        // Both commands work on the one marked horse and differ only in how it is handed over,
        // which the flag tells.
        case RosterCommand::ShowPassword: handOverMarkedHorse(command == RosterCommand::WriteFile); break;
        case RosterCommand::ReadFiles:
            readVersusFiles(*this);
            updateRosterButtons();
            break;
        case RosterCommand::EnterPassword:
            // A result of 0 skips the refresh; otherwise both the buttons and the rows are
            // renewed.
            if (enterHorsePassword(*this) != 0) {
                updateRosterButtons();
                repaintListAndRoster();
            }
            break;
        case RosterCommand::SortByName:
        case RosterCommand::SortByAgeSex:
        case RosterCommand::SortByPrize:
        case RosterCommand::SortByAttribute:
            // SortByPrize, for example, is 13 less 11, which is column 2.
            sortHorseList(static_cast<std::uint32_t>(commandOffset(command, RosterCommand::SortByName)));
            break;
        case RosterCommand::AddByLimits: addHorsesByLimits(); break;
        case RosterCommand::AddMarked: addMarkedHorses(); break;
        case RosterCommand::RemoveMarked:
            roster.removeMarkedRosterEntries();
            // Removal can open up room and takes marks away, so buttons that depend on either may
            // change.
            updateRosterButtons();
            repaintListAndRoster();
            break;
        default: break;
    }
}

// Finds the row under a click in either area, flips its mark and repaints just that row; clicks
// elsewhere or below the last entry do nothing.
void VersusWindow::toggleRowMarkAt(int x, int y) {
    if (x >= workArea.x && x < workArea.x + workArea.w && y >= workArea.y && y < workArea.y + workArea.h) {
        // Rows are 24 high: a click 50 below the top of the area is two rows below topRow.
        const std::uint32_t row = topRow + static_cast<std::uint32_t>((y - workArea.y) / 24);
        if (row >= listCount) return;
        listMarks[row] = listMarks[row] != 0 ? 0 : 1;
        // Counted afresh from the marks themselves, so the count the buttons and addMarkedHorses
        // rely on cannot drift from them.
        markedCount = static_cast<std::uint32_t>(
            std::count_if(listMarks, listMarks + listCount, [](std::uint16_t m) { return m != 0; }));
        beginDraw(*this);
        paintHorseRow(row);
        endDraw(*this);
        updateRosterButtons();
    } else if (x >= rosterArea.x && x < rosterArea.x + rosterArea.w && y >= rosterArea.y &&
               y < rosterArea.y + rosterArea.h) {
        const auto i = static_cast<std::uint32_t>((y - rosterArea.y) / 24);
        if (i >= roster.rosterCount()) return;
        roster.setRosterMark(i, roster.isRosterMarked(i) == 0);
        beginDraw(*this);
        paintRosterRow(i);
        endDraw(*this);
        updateRosterButtons();
    }
}

void VersusWindow::repaintListAndRoster() {
    beginDraw(*this);
    paintHorseRows();
    // All places of the roster are painted, not just the filled ones, so that removed horses
    // disappear.
    for (std::uint32_t i = 0; i < kRosterSize; ++i) paintRosterRow(i);
    endDraw(*this);
}

// The marks and markedCount are cleared as one step, before the buttons are judged by them and
// both lists are repainted.
void VersusWindow::clearListMarks() {
    std::memset(listMarks, 0, sizeof listMarks);
    markedCount = 0;
    updateRosterButtons();
    repaintListAndRoster();
}

void VersusWindow::loadChosenWorld() {
    const std::uint32_t slot = chooseLoadSlot();
    // Tested from left to right, so loadSlot runs only for a slot below the master world that is
    // not already loaded. If it fails, the list, top row and loadedSlot keep their values.
    if (slot >= kMasterWorldSlot || slot == loadedSlot || loadSlot(slot) == 0) return;
    setSoundOn(1);
    loadedSlot = slot;
    // The old scroll position means nothing in another world's list.
    topRow = 0;
    refreshHorseList(1);
}

void VersusWindow::handOverMarkedHorse(bool asFile) {
    // With nothing marked the two buttons are disabled, so refusing two or more leaves exactly one
    // horse for the search below.
    if (markedCount >= 2) {
        showVersusMessage(msg::MarkOneHorse);
        return;
    }
    std::uint32_t horse = kNoHorse;
    for (std::uint32_t r = 0; r < listCount; ++r) {
        if (listMarks[r] != 0) {
            horse = listIds[r];
            break;
        }
    }
    if (asFile) {
        // The mark stays when no file was written.
        if (writeVersusFile(*this, horse) == 0) return;
    } else {
        showHorsePassword(horse);
    }
    // Reached after a password was shown or a file written; the handed-over horse loses its mark.
    clearListMarks();
}

void VersusWindow::sortHorseList(std::uint32_t column) {
    // Each column has one fixed direction, so choosing it again would change nothing.
    if (static_cast<std::int32_t>(column) == sortColumn) return;
    sortColumn = static_cast<std::int32_t>(column);
    // Marks move with their horses and their number stays the same, so neither markedCount nor the
    // buttons need an update.
    sortRows(listIds, listMarks, listCount, column);
    repaintListAndRoster();
}

// Asks for confirmation and limits, gathers the matching horses of the list and adds them in order
// of prize money until the roster is full. Marks in the list play no part and are left as they
// are.
void VersusWindow::addHorsesByLimits() {
    if (roster.rosterCount() >= kRosterSize || askVersusQuestion(msg::AskAddByLimits) != 1) return;
    std::uint32_t limits[4];
    if (askEntryLimits(limits) == 0) return;
    std::vector<std::uint16_t> candidates;
    for (std::uint32_t r = 0; r < listCount; ++r) {
        if (meetsEntryLimits(listIds[r], limits)) candidates.push_back(listIds[r]);
    }
    if (candidates.empty()) {
        showVersusMessage(msg::NoHorseMatchesLimits);
        return;
    }
    // sortRows always rearranges marks along with ids, so it is given a blank set.
    std::vector<std::uint16_t> marks(candidates.size(), 0);
    // Column 2 puts the highest earners first, so they get the places when there are too few: with
    // three places free and five new candidates, the top three are tried first.
    sortRows(candidates.data(), marks.data(), static_cast<std::uint32_t>(candidates.size()), 2);
    std::uint32_t added = 0;
    for (const std::uint16_t h : candidates) {
        if (roster.rosterCount() >= kRosterSize) break;
        // A name already on the roster is passed over without using up a place, so repeating the
        // command moves on to further horses.
        if (roster.rosterHasName(horseName(h)) != 0) continue;
        // A refused horse ends the whole run, whereas a repeated name only skips one.
        if (roster.addRosterHorse(h) == 0) break;
        ++added;
    }
    // Nothing was added, so the roster and the buttons need no refresh.
    if (added == 0) {
        showVersusMessage(msg::NoHorseAdded);
        return;
    }
    updateRosterButtons();
    repaintListAndRoster();
    showVersusMessage(roster.rosterCount() >= kRosterSize ? msg::RosterFull : msg::RosterHorsesAdded);
}

void VersusWindow::addMarkedHorses() {
    // All or nothing: with two places free and three horses marked none is added, and the marks
    // stay for the player to thin out. The subtraction is unsigned and relies on the count never
    // exceeding kRosterSize.
    if (kRosterSize - roster.rosterCount() < markedCount) {
        showVersusMessage(msg::RosterNoRoom);
        return;
    }
    for (std::uint32_t r = 0; r < listCount; ++r) {
        if (listMarks[r] != 0) roster.addRosterHorse(listIds[r]);
    }
    // Besides dropping the marks this refreshes the buttons and both lists, which shows the new
    // entries.
    clearListMarks();
}

}  // namespace qv
