// The race gear of one of the player's horses, chosen with its trainer (card command 272):
// five kinds of gear, four in one of eight variants and one simply worn or not, drawn over the
// horse's portrait, with the trainer's advice on each.
#include <algorithm>
#include <iterator>

#include "MessageIds.h"
#include "PictureIds.h"
#include "engine/Application.h"
#include "engine/GroupPictureFile.h"
#include "engine/PictureCache.h"
#include "engine/Screen.h"
#include "stable/Services.h"
#include "stable/rules/Consultation.h"
#include "stable/rules/Training.h"
#include "ui/Button.h"
#include "ui/InputWaits.h"
#include "ui/MessageBox.h"
#include "ui/MessageWindow.h"
#include "ui/Popup.h"
#include "ui/views/GameMessageReader.h"
#include "world/CareerFigures.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"
#include "world/StableSlots.h"
#include "world/Trainers.h"

namespace qv {

namespace {

// Lets the player change a horse's gear in a modal popup. consultRaceGear opens the dialog and
// runs the modal loop; clicks and keys reach raceGearEvent, which picks a kind, picks a value,
// asks for advice or ends the dialog. Choices live in value_ and show on the portrait at once, but
// reach the horse's record only through storeRaceGear. Cancelling compares value_ with stored_ and
// asks first if they differ.
constexpr std::uint16_t kGearDialogId = 240;
constexpr int kGearWidth = 464;
constexpr int kHeight = 320;
constexpr std::uint16_t kConfirmId = 256;
constexpr std::uint16_t kGearCancelId = 512;
// Kinds use the ids from 768 to 772 and values those from 1024 to 1033, so subtracting the base
// gives the array index.
constexpr std::uint16_t kCategoryId = 768;
constexpr std::uint16_t kValueId = 1024;
constexpr std::uint16_t kAdviceId = 1280;
// The index of the worn button in values_, used for the one kind of gear that is only on or off.
constexpr std::uint32_t kWornValue = 9;

FaceKey trainerFaceOf(std::uint32_t horse) { return trainerFaceId(horseTrainer(horse)); }

class RaceGearDialog : public PopupWindow {
public:
    // Closing twice does no harm, since closeRaceGearDialog returns at once when the window is not
    // open.
    ~RaceGearDialog() override { closeRaceGearDialog(); }
    void hide() override { closeRaceGearDialog(); }
    void onEvent(EventRecord& event) override { raceGearEvent(event); }
    void onTick(EventRecord&) override {}
    void paint() override { paintRaceGearDialog(); }
    int onRightButton(EventRecord&) override {
        // Waits until the button is let go, so that the same press doesn't carry over into the
        // question.
        waitNoInput(mainWindowHandle());
        askDiscardRaceGear();
        return 1;
    }
    int onKey(EventRecord& event) override {
        if (event.code != 13 && event.code != 27) return 0;
        // Enter and Esc are turned into a click on confirm or cancel, on a copy, and take the same
        // path as the mouse. Other keys return 0 as not handled.
        EventRecord command = event;
        command.type = kEventLeftButton;
        command.code = event.code == 13 ? kConfirmId : kGearCancelId;
        raceGearEvent(command);
        return 1;
    }

    void openRaceGearDialog(std::uint32_t horse) {
        horse_ = horse;
        category_ = 0;
        // Kinds 0 and 1 are gear 4 and 5, kinds 2 to 4 are gear 1 to 3. storeRaceGear has to write
        // them back in this same order.
        value_[0] = horseGear4(horse);
        // The record's worn flag becomes 9, so that the value is directly the index of its button.
        value_[1] = horseGear5(horse) != 0 ? kWornValue : 0;
        value_[2] = horseGear1(horse);
        value_[3] = horseGear2(horse);
        value_[4] = horseGear3(horse);
        // Copied after the flag's conversion; the two arrays would otherwise differ without any
        // change by the player.
        std::copy(std::begin(value_), std::end(value_), std::begin(stored_));
        Screen* screen = screenOfWindow(mainWindowHandle());
        const Point client = screen != nullptr ? screen->screenClientSize() : Point{800, 512};
        placePopup(mainWindowHandle(), kGearDialogId, fitSpan(-1, kGearWidth, client.x), fitSpan(-1, kHeight, client.y),
                   kGearWidth, kHeight);
        // The buttons stand 32 pixels apart, at y = 47, 79, 111, 143 and 175; the first kind
        // starts out pressed.
        for (int i = 0; i < 5; ++i) {
            categories_[i] = new PictureRadioButton(static_cast<std::uint16_t>(kCategoryId + i), 338, 47 + 32 * i, 112,
                                                    24, pic::GearCategoryButtons + i,
                                                    pic::GearCategoryButtonsPressed + i, kNoPicture, 0);
            categories_[i]->setPressed(i == 0 ? 1 : 0);
            addChild(categories_[i]);
        }
        pushButtons_[0] =
            new PushButton(kConfirmId, 338, 15, 56, 24, pic::DecideButton, pic::DecideButtonPressed, kNoPicture, 0);
        pushButtons_[1] =
            new PushButton(kGearCancelId, 394, 15, 56, 24, pic::CancelButton, pic::CancelButtonPressed, kNoPicture, 0);
        pushButtons_[2] =
            new PushButton(kAdviceId, 394, 280, 56, 24, pic::AdviceButton, pic::AdviceButtonPressed, kNoPicture, 0);
        for (PushButton* b : pushButtons_) addChild(b);
        values_[0] = new PictureRadioButton(kValueId, 285, 272, 32, 32, pic::NoGearButton, pic::NoGearButtonPressed,
                                            kNoPicture, 0);
        // Variants 1 to 8 run from x = 21 to 252 in steps of 33, which leaves 285 for the button
        // without gear and 318 for the worn one.
        for (int j = 1; j <= 8; ++j) {
            values_[j] = new PictureRadioButton(static_cast<std::uint16_t>(kValueId + j), 33 * (j - 1) + 21, 272, 32,
                                                32, pic::GearVariantButtons + (j - 1),
                                                pic::GearVariantButtonsPressed + (j - 1), kNoPicture, 0);
        }
        values_[9] = new PictureRadioButton(kValueId + 9, 318, 272, 32, 32, pic::GearWornButton,
                                            pic::GearWornButtonPressed, kNoPicture, 0);
        for (int j = 0; j <= 9; ++j) {
            // Kind 0 is shown first and has variants, so the worn button starts hidden and
            // unpressed.
            values_[j]->setControlVisible(j != 9 ? 1 : 0);
            values_[j]->setPressed(static_cast<std::uint32_t>(j) == value_[0] && j != 9 ? 1 : 0);
            addChild(values_[j]);
        }
        beginDraw(*this);
        showPopup();
        endDraw(*this);
    }

    // Undoes openRaceGearDialog. The buttons exist only while the window is open, so the guard
    // also keeps them from being dropped a second time.
    void closeRaceGearDialog() {
        if (!isWindowOpen()) return;
        hidePopup();
        // Unhooks a button from the popup before deleting it, so the popup is never left with a
        // dead child. The reference lets it clear the member itself.
        auto drop = [this](auto*& b) {
            removeChild(b);
            delete b;
            b = nullptr;
        };
        for (auto*& b : categories_) drop(b);
        for (auto*& b : pushButtons_) drop(b);
        for (auto*& b : values_) drop(b);
    }

    void raceGearEvent(EventRecord& event) {
        if (event.type != kEventLeftButton && event.type != kEventKey) return;
        // The mask leaves the bare control id. 770 then selects kind 2 and 1033 selects value 9.
        const int code = event.code & kControlIdMask;
        if (code == kConfirmId) return storeRaceGear();
        if (code == kGearCancelId) return askDiscardRaceGear();
        if (code >= kCategoryId && code < kCategoryId + 5) return selectGearCategory(static_cast<std::uint32_t>(code - kCategoryId));
        if (code >= kValueId && code <= kValueId + 9) return selectGearOption(static_cast<std::uint32_t>(code - kValueId));
        if (code == kAdviceId) return raceGearAdvice();
        // A left press on none of the controls moves the window; a key event with no match does
        // nothing.
        if (event.type == kEventLeftButton) dragWindow();
    }

    void selectGearCategory(std::uint32_t i) {
        beginDraw(*this);
        // The old button is released before the new one is pressed, so choosing the current kind
        // again still leaves it pressed.
        categories_[category_]->setPressed(0);
        categories_[category_]->redraw();
        categories_[i]->setPressed(1);
        categories_[i]->redraw();
        category_ = i;
        // Wipes the row first: buttons hidden below are not redrawn and would otherwise leave
        // their pictures standing.
        drawCachedPicture(mainPictureCache, pic::GearValueStrip, 21, 272, kRasterCopy, *this);
        for (std::uint32_t j = 0; j <= 9; ++j) {
            // Kind 1 shows values 0 and 9, the other kinds 0 to 8. Value 0, no gear, is offered
            // for all of them.
            const bool visible = j == 0 || (j == 9 ? i == 1 : i != 1);
            values_[j]->setControlVisible(visible ? 1 : 0);
            values_[j]->setPressed(visible && j == value_[i] ? 1 : 0);
            if (visible) values_[j]->redraw();
        }
        endDraw(*this);
    }

    void selectGearOption(std::uint32_t j) {
        beginDraw(*this);
        // Values above 9 have no button, so there is nothing to release and values_ must not be
        // indexed with them.
        if (value_[category_] <= 9) {
            values_[value_[category_]]->setPressed(0);
            values_[value_[category_]]->redraw();
        }
        values_[j]->setPressed(1);
        values_[j]->redraw();
        // Set before the portrait is drawn, since drawPortrait reads value_.
        value_[category_] = j;
        drawPortrait();
        endDraw(*this);
    }

    void drawPortrait() {
        GearPicture pictures[6];
        // Gets the values of all kinds, so the portrait shows the whole outfit and not just the
        // kind being edited. The returned count says how many of the six entries to draw, in
        // order, later ones on top.
        const std::uint32_t n = gearPortraitPictures(horseCoatGroup(horse_), value_, pictures);
        for (std::uint32_t i = 0; i < n; ++i) {
            drawCachedPicture(mainPictureCache, pictures[i].picture, pictures[i].x, pictures[i].y,
                              static_cast<int>(pictures[i].mode), *this);
        }
    }

    void paintRaceGearDialog() {
        // The background goes first, as the portrait is drawn over it.
        mainWindowGroup.drawGroupPicture(pic::mainwin::RaceGearDialog, 0, 0, kRasterCopy, *this);
        drawPortrait();
    }

    void storeRaceGear() {
        showMessageOnce(trainerFaceOf(horse_), messageText(msg::RaceGearChanged).c_str(), mainWindowHandle());
        // The setters take a stable slot and not a horse id.
        const std::uint32_t slot = findOwnHorse(horse_);
        if (!isStableSlot(slot)) return;
        setOwnHorseGear4(slot, value_[0]);
        // Turns the button index 9 back into the plain flag 1.
        setOwnHorseGear5(slot, value_[1] != 0 ? 1 : 0);
        setOwnHorseGear1(slot, value_[2]);
        setOwnHorseGear2(slot, value_[3]);
        setOwnHorseGear3(slot, value_[4]);
        // Ends the runModal call in consultRaceGear, which then closes the dialog.
        requestModalExit();
    }

    void askDiscardRaceGear() {
        // Nothing changed, nothing to take back: the dialog just closes.
        if (std::equal(std::begin(value_), std::end(value_), std::begin(stored_))) {
            requestModalExit();
            return;
        }
        MessageWindow window;
        window.openMessageWindow(trainerFaceOf(horse_), messageText(msg::AskUndoRaceGear).c_str(), mainWindowHandle());
        // Undoing needs no write, because the record was never changed: the dialog ends and value_
        // is dropped. On a no it stays open with the choices as they are.
        if (askYesNo(nullptr, 0, mainWindowHandle()) != 0) {
            window.printMessage(messageText(msg::RaceGearUndone).c_str(), ClearFirst::Yes, WaitClick::Yes);
            window.closeMessageWindow();
            requestModalExit();
            return;
        }
        window.closeMessageWindow();
    }

    void raceGearAdvice() {
        // The qv:: is needed, as the member of the same name hides the free function here.
        const GearAdvice advice = qv::raceGearAdvice(
            category_, value_[category_], horseTemperament(horse_), horseGrit(horse_), horseTravelTolerance(horse_),
            tallyHorseResults(horse_, nullptr, nullptr, nullptr, nullptr, nullptr));
        const FaceKey face = trainerFaceOf(horse_);
        // The advice has one or two parts; a single one needs no window that stays open.
        if (advice.second == kNoMessage) {
            showMessageOnce(face, messageText(advice.first).c_str(), mainWindowHandle());
            return;
        }
        MessageWindow window;
        window.openMessageWindow(face, messageText(advice.first).c_str(), mainWindowHandle());
        // The second part clears the first, so the player gets a click's time to read it.
        waitForClick(mainWindowHandle());
        window.printMessage(messageText(advice.second).c_str(), ClearFirst::Yes, WaitClick::Yes);
        window.closeMessageWindow();
    }

private:
    std::uint32_t horse_ = kNoHorse;
    std::uint32_t category_ = 0;
    // One choice per kind: 0 for none, 1 to 8 for a variant, kWornValue for worn.
    std::uint32_t value_[kGearCategories] = {};
    // The gear as the horse wears it, in the same order.
    std::uint32_t stored_[kGearCategories] = {};
    // The dialog owns these buttons: created on opening, deleted and set to null on closing.
    PictureRadioButton* categories_[5] = {};
    PushButton* pushButtons_[3] = {};
    PictureRadioButton* values_[10] = {};
};

}  // namespace

void consultRaceGear(std::uint32_t horse) {
    const std::uint32_t trainer = horseTrainer(horse);
    setMessageHorse(horse, 0);
    setMessageTrainer(trainer, 0);
    const FaceKey face = trainerFaceId(trainer);
    showMessageOnce(face, messageText(msg::RaceGearIntro).c_str(), mainWindowHandle());
    RaceGearDialog dialog;
    // Opened before the next message, so the player sees the dialog while the trainer explains it.
    dialog.openRaceGearDialog(horse);
    showMessageOnce(face, messageText(msg::RaceGearChooseByKind).c_str(), mainWindowHandle());
    // Gives the loop a fresh start after the messages shown before it.
    resetModalState();
    runModal(mainWindowHandle());
    dialog.closeRaceGearDialog();
}

}  // namespace qv
