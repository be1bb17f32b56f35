/*
 * Lets the player edit one horse's notes in a popup that works on its own copy of the record. The
 * constructor copies the record twice, once to edit and once to compare against. The choice
 * buttons change the working copy at once, while the rating bars hold their values until
 * applyMemoRatings collects them. The child controls exist between showMemoDialog and
 * hideMemoDialog. In edit mode runMemoDialog drives show, modal loop, hide and copy back; in
 * companion mode onTick follows the pointer, and a left click outside the dialog closes it.
 */
#include "stable/MemoDialog.h"

#include <cstring>

#include "MessageIds.h"
#include "PictureIds.h"
#include "engine/Application.h"
#include "engine/CursorManager.h"
#include "engine/GroupPictureFile.h"
#include "engine/PictureCache.h"
#include "engine/Screen.h"
#include "engine/ShiftJis.h"
#include "platform/SjisLiteral.h"
#include "stable/Services.h"
#include "ui/DrawingFunctions.h"
#include "ui/InputWaits.h"
#include "ui/MessageWindow.h"
#include "ui/views/GameMessageReader.h"
#include "ui/views/NameEntryWindow.h"
#include "world/BaseHorses.h"
#include "world/EnumerationNames.h"
#include "world/FoalSlots.h"
#include "world/HorseRecords.h"
#include "world/PlayerRecord.h"
#include "world/Ponies.h"
#include "world/StableSlots.h"

namespace qv {

using namespace plat::literals;

namespace {

// The ids must stay apart because events are told apart by id alone: the dialog is 240, the four
// rating bars 241-244, their steps 256-260, OK and cancel 512 and 513, the choice buttons 514-517.
constexpr std::uint16_t kMemoDialogId = 240;
constexpr Rect kDialogRect{168, 148, 464, 216};
constexpr std::uint16_t kOkId = 512;
constexpr std::uint16_t kMemoCancelId = 513;
constexpr std::uint16_t kFirstChoiceId = 514;
constexpr std::uint16_t kFirstRatingId = 241;
constexpr Colour kStepColours[5] = {0x675F, 0x4E9F, 0x465F, 0x423F, 0x2DBE};
constexpr Rect kRatingRects[4] = {{104, 56, 76, 16}, {296, 56, 76, 16}, {104, 80, 76, 16}, {296, 80, 76, 16}};
constexpr Rect kChoiceRects[4] = {{88, 112, 48, 32}, {224, 112, 48, 32}, {344, 112, 48, 32}, {24, 168, 368, 32}};
constexpr int kChoiceFrameStyle = 15;

void repaint(Window& window, Control& control) {
    beginDraw(window);
    control.redraw();
    endDraw(window);
}

}  // namespace

// --- RatingSelector -------------------------------------------------------------------

RatingSelector::RatingSelector(plat::WindowHandle screen, std::uint16_t selectorId, std::uint16_t windowFlags,
                               const Rect& rect, std::uint32_t value)
    : value_(value > 5 ? 0 : value) {
    // The steps are 14 wide and start every 15 pixels, at 1, 16, 31, 46 and 61, so the last ends
    // at 75 inside a bar 76 wide.
    placeWindowRect(screen, selectorId, windowFlags, rect);
    for (int i = 0; i < 5; ++i) {
        steps_[i] = new CaptionButton(static_cast<std::uint16_t>(256 + i), 1 + 15 * i, 1, 14, 14, "");
        addChild(steps_[i]);
    }
    fillSteps();
}

// Each step leaves the child list before it is deleted, so the window is not left with a pointer
// to a freed button.
RatingSelector::~RatingSelector() {
    for (CaptionButton*& step : steps_) {
        removeChild(step);
        delete step;
        step = nullptr;
    }
}

// Step i is coloured when i is below the value: with value 3 steps 0, 1 and 2 take their own
// colours and steps 3 and 4 turn white.
void RatingSelector::fillSteps() {
    for (std::uint32_t i = 0; i < 5; ++i) steps_[i]->setFillColour(i < value_ ? kStepColours[i] : kWhite);
}

// Step ids map to values by subtracting 255, so 256 gives 1 and 260 gives 5. A click on the
// topmost filled step changes nothing, and no step gives 0, so a bar once rated cannot be emptied
// by clicking.
void RatingSelector::onEvent(EventRecord& event) {
    if (event.type != kEventLeftButton) return;
    const int code = event.code & kControlIdMask;
    if (code < 256 || code > 260 || static_cast<std::uint32_t>(code) == value_ + 255) return;
    value_ = static_cast<std::uint32_t>(code - 255);
    fillSteps();
    beginDraw(*this);
    // The bar picture goes down first and the steps on top of it; the other way round it would
    // cover them.
    paint();
    for (CaptionButton* step : steps_) step->redraw();
    endDraw(*this);
}

void RatingSelector::paint() { drawCachedPicture(mainPictureCache, pic::RatingBar, 0, 0, kRasterCopy, *this); }

// --- HorseMemoDialog -------------------------------------------------------------------

HorseMemoDialog::HorseMemoDialog(const HorseMemoRecord& record, std::uint32_t baseIndex, std::uint32_t sex,
                                 const char* name, std::uint32_t mode)
    : baseIndex_(baseIndex), sex_(sex), mode_(mode) {
    copyHorseMemo(&unedited_, &record);
    copyHorseMemo(&working_, &record);
    copyStringLimited(name_, name != nullptr ? name : "", 32);
}

// Calls hideMemoDialog directly, which returns at once if the dialog is already closed, so closing
// it beforehand is fine.
HorseMemoDialog::~HorseMemoDialog() { hideMemoDialog(); }

void HorseMemoDialog::showMemoDialog() {
    if (isWindowOpen()) return;
    placePopupRect(mainWindowHandle(), kMemoDialogId, kDialogRect);
    if (mode_ == 1) {
        ok_ = new PushButton(kOkId, 392, 40, 56, 24, pic::DecideButton, pic::DecideButtonPressed, kNoPicture, 0);
        cancel_ =
            new PushButton(kMemoCancelId, 392, 16, 56, 24, pic::CancelButton, pic::CancelButtonPressed, kNoPicture, 0);
        addChild(ok_);
        addChild(cancel_);
    } else {
        // The pointer counts as inside at the start, so the first tick that finds it outside
        // changes the cursor.
        pointerInside_ = 1;
    }
    const char* captions[4] = {memoGrowthTypeName(working_.memoGrowthType()), memoMarkName(working_.memoMark()),
                               memoTemperamentName(working_.memoTemperament()), memoTextOf(&working_)};
    for (std::uint32_t i = 0; i < 4; ++i) {
        choices_[i] = new CaptionButton(static_cast<std::uint16_t>(kFirstChoiceId + i), kChoiceRects[i], captions[i]);
        choices_[i]->setCaptionColours(0);
        choices_[i]->setFrameStyle(kChoiceFrameStyle);
        addChild(choices_[i]);
    }
    for (std::uint32_t i = 0; i < 4; ++i) {
        ratings_[i] = new RatingSelector(mainWindowHandle(), static_cast<std::uint16_t>(kFirstRatingId + i),
                                         kChildWindowFlags, kRatingRects[i], working_.memoRating(i));
        addChild(ratings_[i]);
    }
    beginDraw(*this);
    showPopup();
    endDraw(*this);
}

// Frees the controls made by showMemoDialog and sets their pointers to null, which the cycle
// methods and applyMemoRatings test. Ratings not yet collected by applyMemoRatings are lost here,
// so that call has to come first.
void HorseMemoDialog::hideMemoDialog() {
    if (!isWindowOpen()) return;
    hidePopup();
    // onTick changed the cursor if the pointer was last seen outside, so it is put back here; no
    // later tick would do it once the dialog is closed.
    if (mode_ == 0 && pointerInside_ == 0) restoreCursorKind();
    for (RatingSelector*& r : ratings_) {
        removeChild(r);
        delete r;
        r = nullptr;
    }
    // Companion mode never creates these two, hence the null test.
    for (PushButton** b : {&ok_, &cancel_}) {
        if (*b == nullptr) continue;
        removeChild(*b);
        delete *b;
        *b = nullptr;
    }
    for (CaptionButton*& c : choices_) {
        removeChild(c);
        delete c;
        c = nullptr;
    }
}

// Name, age and sex are drawn twice, dark and then white 2 pixels up and to the left, which leaves
// the dark text as a shadow. Age 1 is shown with a character of its own instead of a digit.
void HorseMemoDialog::paint() {
    mainWindowGroup.drawGroupPicture(pic::mainwin::HorseNotes, 0, 0, kRasterCopy, *this);
    const std::uint32_t age = baseHorseAge(baseIndex_);
    const char* ageText = age == 1 ? "当"_sj.c_str() : fullWidthDigitText(age);
    const char* sexText = sexName(sex_);
    setTextColour(4, kNearBlack, 0);
    drawTextAt(*this, 26, 26, name_, 32);
    printAt(250, 26, "%s%s", ageText, sexText);
    setTextColour(4, kWhite, 0);
    drawTextAt(*this, 24, 24, name_, 32);
    printAt(248, 24, "%s%s", ageText, sexText);
}

void HorseMemoDialog::refreshCaption(std::uint32_t i, const char* text) {
    choices_[i]->setCaption(text);
    repaint(*this, *choices_[i]);
}

// Goes round 0, 1, 2, 3 and back to 0. The record changes even when no button exists; only the
// caption update needs one.
void HorseMemoDialog::cycleMemoGrowthType() {
    working_.setMemoGrowthType((working_.memoGrowthType() + 1) % 4);
    if (choices_[0] != nullptr) refreshCaption(0, memoGrowthTypeName(working_.memoGrowthType()));
}

void HorseMemoDialog::cycleMemoMark() {
    working_.setMemoMark((working_.memoMark() + 1) % 4);
    if (choices_[1] != nullptr) refreshCaption(1, memoMarkName(working_.memoMark()));
}

void HorseMemoDialog::cycleMemoTemperament() {
    working_.setMemoTemperament((working_.memoTemperament() + 1) % 4);
    if (choices_[2] != nullptr) refreshCaption(2, memoTemperamentName(working_.memoTemperament()));
}

// Must run while the bars exist and before working_ is read or compared, since a click on a step
// changes the bar's value and not the record.
void HorseMemoDialog::applyMemoRatings() {
    for (std::uint32_t i = 0; i < 4; ++i) {
        if (ratings_[i] != nullptr) working_.setMemoRating(i, ratings_[i]->ratingSelectorValue());
    }
}

void HorseMemoDialog::storeMemoText(const char* entered) {
    // The entry's buffer holds 45 bytes; the field keeps at most 44 and its terminator.
    copyStringLimited(memoTextOf(&working_), entered, kMemoTextLimit);
    if (choices_[3] != nullptr) refreshCaption(3, memoTextOf(&working_));
}

// The entry starts from the current text in a local buffer, so a cancelled entry leaves the notes
// as they were. The last byte is zeroed afterwards so that storeMemoText gets a terminated string.
void HorseMemoDialog::editMemoText() {
    char buffer[kMemoTextBytes + 1] = {};
    copyStringLimited(buffer, memoTextOf(&working_), kMemoTextLimit);
    if (enterMemoText(buffer) != 0) {
        buffer[kMemoTextBytes] = 0;
        storeMemoText(buffer);
    }
}

// The ratings are collected first so that the comparison sees them too. In edit mode changed notes
// bring up a question, and the answer 0 keeps the dialog open; companion mode closes without
// asking.
void HorseMemoDialog::closeMemoDialog() {
    applyMemoRatings();
    if (mode_ == 1 && memoEquals(&working_, &unedited_) == 0) {
        if (askYesNoOnce(currentSecretaryPortrait(), messageText(msg::AskDiscardMemoChanges).c_str(),
                         mainWindowHandle()) == 0)
            return;
    }
    requestModalExit();
}

void HorseMemoDialog::onEvent(EventRecord& event) {
    if (event.type != kEventLeftButton) return;
    switch (event.code & kControlIdMask) {
        case kOkId:
            // Collected before the modal loop ends, because runMemoDialog hides the dialog, and
            // with it the bars, before it reads the record.
            applyMemoRatings();
            setModalResult(0);
            return;
        case kMemoCancelId: closeMemoDialog(); return;
        case kFirstChoiceId: cycleMemoGrowthType(); return;
        case kFirstChoiceId + 1: cycleMemoMark(); return;
        case kFirstChoiceId + 2: cycleMemoTemperament(); return;
        case kFirstChoiceId + 3: editMemoText(); return;
        default: break;
    }
    // The click hit none of the dialog's buttons: in edit mode it drags the window, in companion
    // mode it closes the dialog if the pointer is outside.
    if (mode_ == 1) {
        dragWindow();
    } else if (pointerInside_ == 0) {
        closeMemoDialog();
    }
}

// In companion mode a click outside is not dispatched to the controls but closes the dialog once
// the button is up. Inside or outside is what the last onTick found.
int HorseMemoDialog::onLeftButton(EventRecord& event) {
    if (mode_ == 1 || pointerInside_ == 1) return dispatchLeftButton(event);
    waitRelease(mainWindowHandle());
    closeMemoDialog();
    return 0;
}

int HorseMemoDialog::onRightButton(EventRecord&) {
    waitRelease(mainWindowHandle());
    closeMemoDialog();
    return 1;
}

// Acts only when the pointer crosses the edge, so the cursor is set once on leaving and restored
// once on entering, not on every tick.
void HorseMemoDialog::onTick(EventRecord&) {
    if (mode_ != 0 || !isWindowOpen()) return;
    Screen* screen = screenOfWindow(mainWindowHandle());
    if (screen == nullptr) return;
    const bool inside = isPointInRect(screen->screenMousePosition(), windowScreenRect());
    if (!inside && pointerInside_ == 1) {
        setCursorKind(2);
        pointerInside_ = 0;
    } else if (inside && pointerInside_ == 0) {
        restoreCursorKind();
        pointerInside_ = 1;
    }
}

void runMemoDialog(HorseMemoRecord& record, std::uint32_t baseIndex, std::uint32_t sex, const char* name) {
    HorseMemoDialog dialog(record, baseIndex, sex, name, 1);
    dialog.showMemoDialog();
    resetModalState();
    const int r = runModal(mainWindowHandle());
    dialog.hideMemoDialog();
    // 0 is the result the OK button sets; with any other the caller's record stays untouched.
    if (r == 0) copyHorseMemo(&record, &dialog.memoDialogRecord());
}

// Edits a local copy and stores it back whatever the result; if the dialog was not confirmed, the
// copy still holds the notes as read, so nothing changes. An invalid slot is ignored.
void editUserHorseMemo(std::uint32_t slot) {
    if (!isValidStableSlot(slot)) return;
    HorseMemoRecord local{};
    copyHorseMemo(&local, ownHorseMemo(slot));
    const std::uint32_t horse = ownHorseId(slot);
    runMemoDialog(local, horseBaseIndex(horse), horseSex(horse), horseName(horse));
    setOwnHorseMemo(slot, &local);
}

}  // namespace qv
