/*
 * Runs the game's options as a modal popup, with each click taking effect at once. OK therefore
 * only leaves the loop, while Cancel and a right click write back the values remembered when the
 * dialog was opened. The control ids tie the parts together: the distance from a group's first id
 * is the row, flag or mode, so building the buttons and handling a click must count alike. After a
 * click the handler releases the other buttons of the group.
 */
#include "game/OptionsDialog.h"

#include "PictureIds.h"
#include "engine/Application.h"
#include "engine/GroupPictureFile.h"
#include "engine/ProcessStart.h"
#include "engine/Screen.h"
#include "engine/SoundManager.h"
#include "game/world/GameState.h"
#include "stable/Services.h"

namespace qv {

namespace {

constexpr MainWindowKey kLabelPicture = pic::mainwin::OptionsCard;
constexpr int kOptionsButtonWidth = 80;
constexpr int kOptionsButtonHeight = 24;
// Sizes both tables below and the id ranges for the on and off buttons, so the ids from kOnRowId
// and from kOffRowId each need this many free numbers in a row.
constexpr int kOnRows = 5;

// The on/off rows in order: music, effects, season greetings, the race programme window,
// reports on all races.
bool (*const kRowGetters[kOnRows])() = {isMusicOn, isSoundOn, optionFlag10, optionFlag11, optionFlag24};
// Must keep the order of kRowGetters, as one row number picks from both. Row 0 has to stay the
// music, because onOptionsEvent also starts or stops the music for that row.
void (*const kRowSetters[kOnRows])(std::uint32_t) = {setMusicOn, setSoundOn, setOptionFlag10, setOptionFlag11,
                                                     setOptionFlag24};

struct ModeRowPictures {
    PictureId normal;
    PictureId pressed;
};
// The position is the value stored as the race schedule mode: 0 do, 1 do not, 2 click.
constexpr ModeRowPictures kSchedulePictures[3] = {{pic::DoButton, pic::DoButtonPressed},
                                                  {pic::DoNotButton, pic::DoNotButtonPressed},
                                                  {pic::ClickButton, pic::ClickButtonPressed}};
// The position is the value stored as the race programme mode: 0 all races, 1 G1 only, 2 none.
constexpr ModeRowPictures kProgramPictures[3] = {{pic::AllButton, pic::AllButtonPressed},
                                                 {pic::G1OnlyButton, pic::G1OnlyButtonPressed},
                                                 {pic::DoNotButton, pic::DoNotButtonPressed}};

// The end is left out: with first 10 and count 5 it accepts 10 to 14.
bool inRange(int id, int first, int count) { return id >= first && id < first + count; }

}  // namespace

// Picks the track by whether one of the player's horses runs in a G1 race this week, so music
// switched on again here suits the week.
int homeScreenMusic() { return ownHorseRunsG1ThisWeek() != 0 ? 1 : 0; }

// May follow an explicit close, as in runOptionsDialog; the second call then finds no open window
// and returns.
OptionsDialog::~OptionsDialog() { closeOptionsDialog(); }

void OptionsDialog::addOptionButton(bool radio, std::uint16_t controlId, int x, int y, int w, PictureId normal,
                                    PictureId pressed, bool down) {
    // With the table full the button is dropped before anything is allocated. The table is also
    // what closeOptionsDialog deletes from, so a button outside it would never be freed.
    if (buttonCount_ >= buttons_.size()) return;
    PushButton* button =
        radio ? new PictureRadioButton(controlId, x, y, w, kOptionsButtonHeight, normal, pressed, kNoPicture, 0)
              : new PushButton(controlId, x, y, w, kOptionsButtonHeight, normal, pressed, kNoPicture, 0);
    button->setPressed(down ? 1 : 0);
    addChild(button);
    buttons_[buttonCount_++] = button;
}

PushButton* OptionsDialog::buttonOf(std::uint16_t controlId) const {
    for (std::uint32_t i = 0; i < buttonCount_; ++i) {
        if (buttons_[i]->id == controlId) return buttons_[i];
    }
    return nullptr;
}

// Only a button that is down is changed and redrawn, so a caller may release all the others of a
// group and just the one that was pressed gets painted.
void OptionsDialog::release(std::uint16_t controlId) {
    PushButton* button = buttonOf(controlId);
    if (button == nullptr || !button->isPressed()) return;
    button->setPressed(0);
    beginDraw(*this);
    button->redraw();
    endDraw(*this);
}

void OptionsDialog::openOptionsDialog() {
    // A second call while open would add the buttons again and overwrite the remembered options
    // with values already changed.
    if (isWindowOpen()) return;
    Screen* screen = screenOfWindow(mainWindowHandle());
    const Point client = screen != nullptr ? screen->screenClientSize() : Point{800, 512};
    placePopup(mainWindowHandle(), kOptionsDialogId, fitSpan(-1, kWidth, client.x), fitSpan(-1, kHeight, client.y),
               kWidth, kHeight);

    addOptionButton(false, kOkId, 376, 16, 56, pic::DecideButton, pic::DecideButtonPressed, false);
    addOptionButton(false, kCancelId, 376, 40, 56, pic::CancelButton, pic::CancelButtonPressed, false);
    // Rows are 32 apart: the five on/off rows stand at y 28 to 156 and the schedule row follows at
    // 188. Exactly one button of each on/off pair starts pressed.
    for (int r = 0; r < kOnRows; ++r) {
        const bool on = kRowGetters[r]() != 0;
        addOptionButton(true, static_cast<std::uint16_t>(kOnRowId + r), 160, 28 + 32 * r, kOptionsButtonWidth,
                        pic::OnButton, pic::OnButtonPressed, on);
        addOptionButton(true, static_cast<std::uint16_t>(kOffRowId + r), 240, 28 + 32 * r, kOptionsButtonWidth,
                        pic::OffButton, pic::OffButtonPressed, !on);
    }
    // The button whose number equals the stored mode starts pressed; a mode above 2 would leave
    // all three up.
    for (int k = 0; k < 3; ++k) {
        addOptionButton(true, static_cast<std::uint16_t>(kScheduleModeId + k), 160 + 80 * k, 188, kOptionsButtonWidth,
                        kSchedulePictures[k].normal, kSchedulePictures[k].pressed,
                        raceScheduleMode() == static_cast<std::uint32_t>(k));
        addOptionButton(true, static_cast<std::uint16_t>(kProgramModeId + k), 160 + 80 * k, 252, kOptionsButtonWidth,
                        kProgramPictures[k].normal, kProgramPictures[k].pressed,
                        raceProgramMode() == static_cast<std::uint32_t>(k));
    }
    for (int i = 0; i < 3; ++i) {
        const bool on = raceProgramFlag(static_cast<std::uint32_t>(i)) != 0;
        addOptionButton(true, static_cast<std::uint16_t>(kProgramFlagOnId + i), 160, 284 + 32 * i, kOptionsButtonWidth,
                        pic::DoButton, pic::DoButtonPressed, on);
        addOptionButton(true, static_cast<std::uint16_t>(kProgramFlagOffId + i), 240, 284 + 32 * i, kOptionsButtonWidth,
                        pic::DoNotButton, pic::DoNotButtonPressed, !on);
    }

    // Must cover every option a click can change, since Cancel can bring back only what is kept
    // here. A new row needs a line here and one in restoreOptions.
    remembered_.music = isMusicOn();
    remembered_.sound = isSoundOn();
    remembered_.seasonGreetings = optionFlag10();
    remembered_.raceProgramWindow = optionFlag11();
    remembered_.programMode = raceProgramMode();
    for (std::uint32_t i = 0; i < 3; ++i) remembered_.programFlags[i] = raceProgramFlag(i);
    remembered_.scheduleMode = raceScheduleMode();
    remembered_.raceReports = optionFlag24();

    beginDraw(*this);
    showPopup();
    endDraw(*this);
}

void OptionsDialog::closeOptionsDialog() {
    if (!isWindowOpen()) return;
    // The popup is hidden first, and each button is taken out of the window before it is deleted,
    // so that the window holds no pointer to a freed child. The count goes back to 0 for the next
    // opening.
    hidePopup();
    for (std::uint32_t i = 0; i < buttonCount_; ++i) {
        removeChild(buttons_[i]);
        delete buttons_[i];
        buttons_[i] = nullptr;
    }
    buttonCount_ = 0;
}

// The dialog draws no label text of its own, so the button positions in openOptionsDialog have to
// fit this picture.
void OptionsDialog::paintOptionsDialog() { mainWindowGroup.drawGroupPicture(kLabelPicture, 0, 0, kRasterCopy, *this); }

void OptionsDialog::restoreOptions() {
    // Besides the flag, the music itself is started or stopped to match, as a click may have
    // changed both.
    setMusicOn(static_cast<std::uint32_t>(remembered_.music));
    if (remembered_.music != 0) {
        playMusic(homeScreenMusic(), 1, 0);
    } else {
        stopMusic();
    }
    setSoundOn(static_cast<std::uint32_t>(remembered_.sound));
    setOptionFlag10(static_cast<std::uint32_t>(remembered_.seasonGreetings));
    setOptionFlag11(static_cast<std::uint32_t>(remembered_.raceProgramWindow));
    setRaceProgramMode(remembered_.programMode);
    for (std::uint32_t i = 0; i < 3; ++i) {
        setRaceProgramFlag(i, static_cast<std::uint32_t>(remembered_.programFlags[i]));
    }
    setRaceScheduleMode(remembered_.scheduleMode);
    setOptionFlag24(static_cast<std::uint32_t>(remembered_.raceReports));
}

int OptionsDialog::cancelOptionsByRightClick(EventRecord&) {
    restoreOptions();
    requestModalExit();
    return 1;
}

void OptionsDialog::onOptionsEvent(EventRecord& event) {
    if (event.type != kEventLeftButton) return;
    const int hit = event.code;
    // Nothing to store: the clicks have already set the options.
    if (hit == kOkId) {
        requestModalExit();
    } else if (hit == kCancelId) {
        restoreOptions();
        requestModalExit();
    } else if (inRange(hit, kOnRowId, kOnRows)) {
        const int row = hit - kOnRowId;
        if (row == 0) playMusic(homeScreenMusic(), 1, 0);
        kRowSetters[row](1);
        // The partner has the same row number in the other id range, so on-row 2 releases off-row
        // 2.
        release(static_cast<std::uint16_t>(kOffRowId + row));
    } else if (inRange(hit, kOffRowId, kOnRows)) {
        const int row = hit - kOffRowId;
        if (row == 0) stopMusic();
        kRowSetters[row](0);
        release(static_cast<std::uint16_t>(kOnRowId + row));
    } else if (inRange(hit, kProgramFlagOnId, 3)) {
        setRaceProgramFlag(static_cast<std::uint32_t>(hit - kProgramFlagOnId), 1);
        release(static_cast<std::uint16_t>(hit - kProgramFlagOnId + kProgramFlagOffId));
    } else if (inRange(hit, kProgramFlagOffId, 3)) {
        setRaceProgramFlag(static_cast<std::uint32_t>(hit - kProgramFlagOffId), 0);
        release(static_cast<std::uint16_t>(hit - kProgramFlagOffId + kProgramFlagOnId));
    } else if (inRange(hit, kProgramModeId, 3)) {
        setRaceProgramMode(static_cast<std::uint32_t>(hit - kProgramModeId));
        // Leaves out the button just clicked, which has to stay down.
        for (int k = 0; k < 3; ++k) {
            if (kProgramModeId + k != hit) release(static_cast<std::uint16_t>(kProgramModeId + k));
        }
    } else if (inRange(hit, kScheduleModeId, 3)) {
        setRaceScheduleMode(static_cast<std::uint32_t>(hit - kScheduleModeId));
        for (int k = 0; k < 3; ++k) {
            if (kScheduleModeId + k != hit) release(static_cast<std::uint16_t>(kScheduleModeId + k));
        }
    } else {
        // A left click that hit none of the dialog's controls moves the window.
        dragWindow();
    }
}

// The help context is pushed and popped around the whole run. The result is 0 for OK and Cancel
// alike, so a caller cannot tell them apart by it.
int runOptionsDialog() {
    pushHelpContext(HelpContext::Options);
    OptionsDialog dialog;
    dialog.openOptionsDialog();
    runModal(mainWindowHandle());
    dialog.closeOptionsDialog();
    popHelpContext();
    return 0;
}

}  // namespace qv
