/*
 * Edits one horse's plan of races and pasture rests, talking each change over with its trainer.
 * Three copies of the plan carry the work: plan_ is what the window shows, scratch_ takes the
 * changes while questions are being asked, and loaded_ stays as it was at opening. A change
 * reaches plan_ only once its questions are answered, and the horse itself only in onDecide. A
 * race to add comes from the schedule window through addRaceToActiveRotation, which finds this
 * window through activeWindow. The confirm methods return 1 to go on and 0 to give up, and may
 * already have removed entries from scratch_.
 */
#include "programme/RotationWindow.h"

#include <cstring>

#include "MessageIds.h"
#include "PictureIds.h"
#include "RaceKeys.h"
#include "engine/Application.h"
#include "engine/Format.h"
#include "engine/GroupPictureFile.h"
#include "engine/ShiftJis.h"
#include "game/world/GameState.h"
#include "platform/SjisLiteral.h"
#include "programme/Services.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceNames.h"
#include "programme/world/RaceOpenTable.h"
#include "programme/world/RaceTracks.h"
#include "programme/world/WeeklyRaceSlots.h"
#include "programme/world/WeightsCarried.h"
#include "stable/Services.h"
#include "ui/ChoiceList.h"
#include "ui/DrawingFunctions.h"
#include "ui/InputWaits.h"
#include "ui/MessageWindow.h"
#include "ui/views/GameMessageReader.h"
#include "ui/views/GradeUnderline.h"
#include "world/CareerChain.h"
#include "world/EnumerationNames.h"
#include "world/Finders.h"
#include "world/HorseRecords.h"
#include "world/StableSlots.h"
#include "world/Trainers.h"

namespace qv {

using namespace plat::literals;

namespace {

constexpr MainWindowKey kRotationBackground = pic::mainwin::Rotation;
// The trainer asks back from this weight upwards: 59 passes without a word, 60 brings the
// question.
constexpr std::uint32_t kRotationHeavyWeight = 60;
constexpr RaceId kRotationOverseasCupRace = race_id::OverseasCup;

// Set only while onAddRace has the schedule open, so a race chosen in the schedule at other times
// changes no plan.
RotationWindow* activeWindow = nullptr;

struct ButtonPlace {
    std::uint16_t id;
    int x, w;
    PictureId normal, pressed;
};
// The entries stand in the order of commands_ and touch each other: 256 + 72 = 328, 328 + 72 =
// 400, 400 + 56 = 456. Their common top and height are given in openRotationWindow.
constexpr ButtonPlace kCommandButtons[4] = {
    {RotationWindow::kAddRaceId, 256, 72, pic::AddRaceButton, pic::AddRaceButtonPressed},
    {RotationWindow::kAddRestId, 328, 72, pic::PastureButton, pic::PastureButtonPressed},
    {RotationWindow::kDecideId, 400, 56, pic::DecideButton, pic::DecideButtonPressed},
    {RotationWindow::kCancelId, 456, 56, pic::CancelButton, pic::CancelButtonPressed},
};

// The horse and its trainer in the message slots; the trainer's face.
FaceKey setTalkSlots(std::uint32_t horse) {
    const std::uint32_t trainer = horseTrainer(horse);
    setMessageHorse(horse, 0);
    setMessageTrainer(trainer, 0);
    return trainerFaceId(trainer);
}

// One test serves the delete buttons, the deletion itself and the clicks on empty rows, so these
// agree on which rows are filled.
bool isPlanRow(const RacePlanRecord& plan, std::uint32_t i) {
    return i < plan.count && (isValidRaceKey(plan.races[i]) || isPastureRestKey(plan.races[i]));
}

// Another horse of the player's stable with the race among its ten planned races.
std::uint32_t stablematePlanningRace(std::uint32_t horse, RaceKey key) {
    // The search stops at the first slot that matches, so when several stablemates plan the race
    // the one in the lowest slot is named.
    for (std::uint32_t slot = 0; slot < kStableSlotCount; ++slot) {
        if (!isOwnHorseSlotUsed(slot) || ownHorseId(slot) == horse) continue;
        if (hasPlannedRace(slot, key)) return ownHorseId(slot);
    }
    return kNoHorse;
}

// The horses whose next race is the key's race, year ignored, in id order.
RaceKey planningKey = kNoRaceKey;
// findHorses takes a plain function that gets only the horse, so the key has to travel through
// planningKey, which must be set before the search starts.
std::uint32_t nextRaceIsPlanningKey(std::uint32_t horse) {
    return isSameRaceKey(horseNextRace(horse), planningKey) ? 1 : 0;
}
std::uint32_t listHorsesPlanningRace(RaceKey key, std::uint16_t* out) {
    planningKey = key;
    return findHorses(0, nextRaceIsPlanningKey, out);
}

}  // namespace

// Returns 1 when the race went into the plan, and 0 when it was refused or no rotation window is
// waiting for one.
std::uint32_t addRaceToActiveRotation(RaceKey key) {
    if (activeWindow == nullptr) return 0;
    return activeWindow->talkRacePlanChange(key);
}

// Describes the gap between entry i and entry i + 1. There is no label after the last entry or
// before a rest, and label is then left untouched.
bool planIntervalLabel(const RacePlanRecord& plan, std::uint32_t i, PlanIntervalLabel& label) {
    if (i + 1 >= plan.count || isPastureRestKey(plan.races[i + 1])) return false;
    const bool afterRest = isPastureRestKey(plan.races[i]);
    std::int32_t n = weeksAfterEntry(plan, i);
    if (n == kNoNextRace) return false;
    // After a rest three weeks are taken off before the gap is judged, so an entry 5 weeks after
    // the rest gives n = 2 and the text for one week. The kNoNextRace test has to come first, as
    // the subtraction would hide that value.
    if (afterRest) n -= 3;
    label.colour = kPlayersRed;
    if (n <= 1) {
        std::strcpy(label.text, afterRest ? "明０週"_sj.c_str() : "連闘"_sj.c_str());
    } else if (n == 2) {
        std::strcpy(label.text, afterRest ? "明１週"_sj.c_str() : "中１週"_sj.c_str());
    } else {
        // The number shown is the full weeks between: races 5 weeks apart show 4. From n = 3
        // upwards the label is near black, while the shorter gaps keep the red set above.
        formatString(label.text, afterRest ? "明%y週"_sj.c_str() : "中%y週"_sj.c_str(), n - 1);
        label.colour = kNearBlack;
    }
    return true;
}

RotationWindow::~RotationWindow() {
    if (activeWindow == this) activeWindow = nullptr;
    hide();
}

// Does nothing when the window is already open, so the buttons are not created twice. The month
// and week are noted here, and weeksAhead counts from them for as long as the window stays open.
void RotationWindow::openRotationWindow(std::uint32_t horse) {
    if (isWindowOpen()) return;
    activeWindow = nullptr;
    openMonth_ = currentMonth();
    openWeek_ = currentWeek();
    horse_ = horse;
    changed_ = false;
    placePopup(mainWindowHandle(), kWindowId, 140, 100, 520, 312);
    for (std::size_t b = 0; b < commands_.size(); ++b) {
        const ButtonPlace& p = kCommandButtons[b];
        commands_[b] = new PushButton(p.id, p.x, 8, p.w, 24, p.normal, p.pressed, kNoPicture, 0);
        addChild(commands_[b]);
    }
    for (std::uint32_t i = 0; i < kPlanPositions; ++i) {
        // The id carries the row, which onEvent gets back by subtracting kFirstDeleteId. Row 3 has
        // its button at y = 64 + 72 = 136.
        deleteButtons_[i] =
            new PushButton(static_cast<std::uint16_t>(kFirstDeleteId + i), 400, 64 + 24 * static_cast<int>(i), 48, 24,
                           pic::DeleteButton, pic::DeleteButtonPressed, kNoPicture, 0);
        addChild(deleteButtons_[i]);
    }
    loadRacePlan(plan_, horse);
    copyRacePlan(scratch_, plan_);
    // This copy is the measure for onCancel, which asks before closing only when plan_ differs
    // from it.
    copyRacePlan(loaded_, plan_);
    refreshDeleteButtons();
    beginDraw(*this);
    showPopup();
    endDraw(*this);
}

// Takes each button off the window before deleting it and clears the pointer. A second call
// returns at once, which lets showRotation hide the window and the destructor call this again.
void RotationWindow::hide() {
    if (!isWindowOpen()) return;
    hidePopup();
    for (PushButton*& b : commands_) {
        removeChild(b);
        delete b;
        b = nullptr;
    }
    for (PushButton*& b : deleteButtons_) {
        removeChild(b);
        delete b;
        b = nullptr;
    }
}

void RotationWindow::refreshDeleteButtons() {
    for (std::uint32_t i = 0; i < kPlanPositions; ++i) {
        if (deleteButtons_[i] != nullptr) deleteButtons_[i]->setControlVisible(isPlanRow(plan_, i) ? 1 : 0);
    }
}

void RotationWindow::redrawRotationWindow() {
    if (!isWindowOpen()) return;
    beginDraw(*this);
    redraw();
    endDraw(*this);
}

void RotationWindow::paint() {
    drawPanel(*this, 0, 0, 520, 312, kStandardPanelTheme);
    mainWindowGroup.drawGroupPicture(kRotationBackground, 0, 0, kRasterCopy, *this);
    setTextColour(kRasterTransparent, kNearBlack, 0);
    for (std::uint32_t i = 0; i < plan_.count && i < kPlanPositions; ++i) drawPlanRow(i);
    drawPlanIntervals();
}

void RotationWindow::drawPlanRow(std::uint32_t i) {
    const RaceKey key = plan_.races[i];
    // The text begins 4 pixels below the top of its row, whose height of 24 matches the delete
    // buttons: row 0 at 68, row 1 at 92.
    const int y = 68 + 24 * static_cast<int>(i);
    setTextColour(kRasterTransparent, kNearBlack, 0);
    if (isPastureRestKey(key)) {
        printText(168, y, "放     牧"_sj.c_str(), 255);
        return;
    }
    if (!isValidRaceKey(key)) return;
    // A key without a day has no race number to show either, so both places get a dash.
    const bool dayless = isDaylessRaceKey(key);
    printAt(12, y, "%y %y %s"_sj.c_str(), key.month() + 1, key.week() + 1,
            dayless ? "－"_sj.c_str() : dayNameOfRaceKey(key));
    const std::uint32_t track = raceKeyTrack(key);
    char label[16];
    if (isOverseasRaceKey(key)) {
        formatString(label, " %s", countryLetter(trackCountry(track)));
    } else {
        copyStringLimited(label, trackName(track), 4);
    }
    printText(84, y, label, 255);
    printText(124, y, dayless ? "－"_sj.c_str() : fullWidthDigitText(key.number() + 1), 255);
    const RaceId race = raceOfKey(key);
    drawGradeUnderline(*this, race, 148, y);
    drawRaceName(*this, 148, y, race, 14);
    setTextColour(kRasterTransparent, kNearBlack, 0);
    printAt(268, y, "%s %s%d %s", raceClassShortName(race), raceSurfaceName(race), raceDistance(race),
            raceWeightRuleShortName(race));
}

void RotationWindow::drawPlanIntervals() {
    for (std::uint32_t i = 0; i + 1 < plan_.count && i < kPlanPositions; ++i) {
        PlanIntervalLabel label;
        if (!planIntervalLabel(plan_, i, label)) continue;
        setTextColour(kRasterTransparent, label.colour, 0);
        // The label stands halfway between the two rows it concerns: 80 lies between the text of
        // row 0 at 68 and that of row 1 at 92.
        printText(456, 80 + 24 * static_cast<int>(i), label.text, 255);
    }
}

void RotationWindow::onEvent(EventRecord& event) {
    if (event.type != kEventLeftButton) return;
    const int code = event.code;
    // The delete buttons are told apart by their range of ids and handled first, and the command
    // buttons by the switch. Whatever is left is a click on the window's own surface.
    if (code >= kFirstDeleteId && code < kFirstDeleteId + static_cast<int>(kPlanPositions)) {
        onDeleteEntry(static_cast<std::uint32_t>(code - kFirstDeleteId));
        return;
    }
    switch (code) {
        case kAddRaceId: onAddRace(); return;
        case kAddRestId: onAddRest(); return;
        case kDecideId: onDecide(); return;
        case kCancelId: onCancel(); return;
        default: break;
    }
    // A click on an empty row among the first nine adds a race; anywhere else drags.
    // The dispatch leaves the point in the window's coordinates.
    const int px = event.x;
    const int py = event.y;
    for (std::uint32_t i = 0; i < kPlanPositions - 1; ++i) {
        const int top = 64 + 24 * static_cast<int>(i);
        // The clickable strip ends at 400, where the delete buttons begin. A filled row does not
        // match, so pressing on it drags the window.
        if (px >= 8 && px < 400 && py >= top && py < top + 24 && !isPlanRow(plan_, i)) {
            onAddRace();
            return;
        }
    }
    dragWindow();
}

// A right click does the same as the cancel button, after waiting for the button to be let go.
int RotationWindow::onRightButton(EventRecord&) {
    waitRelease(mainWindowHandle());
    onCancel();
    return 1;
}

void RotationWindow::say(MessageNumber message) {
    noteTalk(message);
    printMessage(messageText(message).c_str(), ClearFirst::Yes, WaitClick::Yes);
}

bool RotationWindow::ask(MessageNumber message) {
    noteTalk(message);
    return askInMessageWindow(messageText(message).c_str(), ClearFirst::Yes) != 0;
}

bool RotationWindow::askWithWeight(MessageNumber message, std::uint32_t weight) {
    noteTalk(message);
    char text[600];
    formatString(text, messageText(message).c_str(), weight);
    return askInMessageWindow(text, ClearFirst::Yes) != 0;
}

// Keeps the numbers of the messages spoken in the current talk. Once talk_ is full further numbers
// are dropped, and the talk itself goes on.
void RotationWindow::noteTalk(MessageNumber message) {
    if (talkLength_ < talk_.size()) talk_[talkLength_++] = static_cast<std::uint16_t>(message.number());
}

// Starts a new record of the talk and leaves the message window open, so each caller has to close
// it on every path.
FaceKey RotationWindow::openTalk() {
    talkLength_ = 0;
    const FaceKey face = setTalkSlots(horse_);
    openMessageWindow(face, nullptr, mainWindowHandle());
    return face;
}

std::int32_t RotationWindow::weeksAhead(RaceKey key) const { return weeksToRaceKeyFrom(openMonth_, openWeek_, key); }

void RotationWindow::onAddRace() {
    if (plan_.count >= kPlanPositions) {
        const FaceKey face = setTalkSlots(horse_);
        char text[600];
        formatString(text, messageText(msg::RotationFull).c_str(), "レース"_sj.c_str());
        showMessageOnce(face, text, mainWindowHandle());
        return;
    }
    // The schedule reports back through addRaceToActiveRotation while chooseRaceInSchedule is
    // running, so activeWindow must be set before the call and cleared after it. changed_ is reset
    // first and tells afterwards whether a redraw is needed.
    activeWindow = this;
    changed_ = false;
    chooseRaceInSchedule(horse_, 0);
    activeWindow = nullptr;
    if (changed_) {
        refreshDeleteButtons();
        redrawRotationWindow();
    }
}

// Works in two stages: first the race to rest after is chosen, then the trainer asks about entries
// the rest would push out. A refusal at either stage leaves plan_ as it was, because only scratch_
// has been changed.
void RotationWindow::onAddRest() {
    talkLength_ = 0;
    copyRacePlan(scratch_, plan_);
    const FaceKey face = setTalkSlots(horse_);
    // The race to rest after.
    std::int32_t chosen = -1;
    if (plan_.count == 0) {
        showMessageOnce(face, messageText(msg::RotationNoRaceYet).c_str(), mainWindowHandle());
    } else if (plan_.count >= kPlanPositions) {
        char text[600];
        formatString(text, messageText(msg::RotationFull).c_str(), "放牧"_sj.c_str());
        showMessageOnce(face, text, mainWindowHandle());
    } else {
        std::uint32_t positions[kPlanPositions];
        std::uint32_t n = 0;
        for (std::uint32_t j = 0; j < plan_.count && j < kPlanPositions - 1; ++j) {
            // A race that already has a rest behind it is not offered. With race, rest, race in
            // the plan only position 2 qualifies, so positions holds {2} and n is 1.
            if (isValidRaceKey(plan_.races[j]) && !isPastureRestKey(plan_.races[j + 1])) positions[n++] = j;
        }
        if (n == 0) {
            showMessageOnce(face, messageText(msg::NoRaceForPasture).c_str(), mainWindowHandle());
        } else {
            openMessageWindow(face, nullptr, mainWindowHandle());
            printMessage(messageText(msg::AskPastureAfterWhich).c_str(), ClearFirst::Yes, WaitClick::No);
            const int c = runChoiceList(
                n, [&](std::uint32_t r) { return raceName(raceOfKey(plan_.races[positions[r]])); }, 1,
                mainWindowHandle(), 0, 10, 0);
            closeMessageWindow();
            // The list answers with a line number, which positions turns back into a place in the
            // plan. An answer outside the list leaves chosen at -1 and ends the method below.
            if (c >= 0 && static_cast<std::uint32_t>(c) < n) chosen = static_cast<std::int32_t>(positions[c]);
        }
    }
    if (chosen < 0) return;
    const RaceKey s = plan_.races[static_cast<std::uint32_t>(chosen)];
    setMessageRace(raceOfKey(s), 0);
    openMessageWindow(face, nullptr, mainWindowHandle());
    // The two questions come one after the other on the same scratch_, so the second one judges
    // the plan as the first has left it.
    if (isNextEntryWithin5(scratch_, static_cast<std::uint32_t>(chosen))) {
        if (!ask(msg::AskPastureDropsNext)) {
            closeMessageWindow();
            return;
        }
        say(msg::PastureDropsNextRace);
        dropRacesSoonAfter(scratch_, s);
    }
    if (planHasEntryMatching(scratch_, 1, s)) {
        if (!ask(msg::AskPastureDropsAbroad)) {
            closeMessageWindow();
            return;
        }
        say(msg::PastureDropsAbroadRace);
        dropOverseasRacesSoonAfter(scratch_, s);
    }
    say(msg::PastureAfterRace);
    // A nonzero answer means the rest was added but the trainer has a warning to give, so the plan
    // is still taken over.
    if (addRestAfterRace(scratch_, s) != 0) say(msg::PastureTightReturn);
    copyRacePlan(plan_, scratch_);
    closeMessageWindow();
    refreshDeleteButtons();
    redrawRotationWindow();
}

void RotationWindow::onDeleteEntry(std::uint32_t i) {
    if (!isPlanRow(plan_, i)) return;
    copyRacePlan(scratch_, plan_);
    openTalk();
    const bool rest = isPastureRestKey(plan_.races[i]);
    // A rest has no race of its own, so the question names the race in the row before it.
    const RaceKey shown = rest ? (i > 0 ? plan_.races[i - 1] : kNoRaceKey) : plan_.races[i];
    setMessageRace(raceOfKey(shown), 0);
    const bool yes = ask(rest ? msg::AskCancelPasture : msg::AskRemovePlannedRace);
    if (yes) say(rest ? msg::PastureCancelled : msg::PlannedRaceRemoved);
    closeMessageWindow();
    if (!yes) return;
    removePlanEntry(scratch_, i);
    copyRacePlan(plan_, scratch_);
    refreshDeleteButtons();
    redrawRotationWindow();
}

void RotationWindow::onDecide() {
    openTalk();
    // An empty plan is accepted only for a horse of 7 or older when currentMonth() is at least 11.
    // Otherwise the trainer objects and the window stays open.
    if (plan_.count > 0 || (horseAge(horse_) >= 7 && currentMonth() >= 11)) {
        say(msg::RotationSettled);
        closeMessageWindow();
        // The old next race must be read before applyRacePlan writes the new plan to the horse. If
        // it was to be run this week, the ticker is marked stale.
        const RaceKey before = horseNextRace(horse_);
        applyRacePlan(plan_, horse_);
        setHorseStatus(horse_, plan_.status);
        if (isValidRaceKey(before) && isRaceKeyThisWeek(before)) markTickerStale(1);
        requestModalExit();
        return;
    }
    say(msg::RotationEmpty);
    closeMessageWindow();
}

// An unchanged plan closes without a question. Otherwise a yes closes the window without writing
// plan_ to the horse, and a no returns to the window with the edits still there.
void RotationWindow::onCancel() {
    if (isSamePlan(plan_, loaded_)) {
        requestModalExit();
        return;
    }
    openTalk();
    if (ask(msg::AskUndoRotation)) {
        say(msg::RotationKept);
        requestModalExit();
    }
    closeMessageWindow();
}

// --- The trainer's talk about a race to add ----------------------------------------------------

std::uint32_t RotationWindow::talkRacePlanChange(RaceKey key) {
    // Runs the whole conversation about one race on scratch_ and returns 1 only when the race was
    // added. onAddRace learns of the success through changed_.
    changed_ = false;
    talkLength_ = 0;
    const FaceKey face = setTalkSlots(horse_);
    setMessageRace(raceOfKey(key), 0);
    openMessageWindow(face, nullptr, mainWindowHandle());
    copyRacePlan(scratch_, plan_);
    RaceKey k = key;
    // The year of a planned race is the horse's age when it is run. For a horse of 4, a race still
    // to come gets year 4, and one whose week has passed gets year 5.
    k.setYear(horseAge(horse_) + (isRaceKeyPast(k) ? 1 : 0));
    bool added = false;
    if (isValidRaceKey(k) && checkPlanConflicts(k) != 0) {
        const std::uint32_t raceArea = k.area();
        if (raceArea == 3 || raceArea == 4) {
            // The checks run from left to right and stop at the first 0. Outright refusals come
            // first, so the player is not asked to give up other entries for a race the horse may
            // not enter.
            if (confirmOverseasEligible(k) != 0 && confirmOverseasTravel(k) != 0 && confirmOverseasWeight(k) != 0) {
                addOverseasRaceToPlan(k);
                added = true;
            }
        } else if (raceArea == 5) {
            if (confirmLocalRace(k) != 0 && confirmHomeRaceSpacing(k) != 0) {
                addHomeRaceToPlan(k);
                added = true;
            }
        } else if (confirmHomeRace(k) != 0) {
            addHomeRaceToPlan(k);
            added = true;
        }
    }
    closeMessageWindow();
    if (added) {
        copyRacePlan(plan_, scratch_);
        changed_ = true;
        return 1;
    }
    // Every removal the player agreed to on the way is undone.
    copyRacePlan(scratch_, plan_);
    return 0;
}

// Returns 0 when the race cannot be added at all or the player keeps the race already in that
// week. A yes to the replacement removes the old race from scratch_ before the later checks look
// at the spacing.
std::uint32_t RotationWindow::checkPlanConflicts(RaceKey k) {
    const std::int32_t w = weeksAhead(k);
    if (planHasRace(scratch_, k)) {
        say(msg::RaceAlreadyPlanned);
        return 0;
    }
    if (w == 0 && !isSameRaceKey(k, scratch_.races[0])) {
        say(msg::RaceThisWeek);
        return 0;
    }
    const std::uint32_t raceArea = k.area();
    // A horse that is abroad cannot be back for a race at home or on a local track one week from
    // now.
    if (horseStatus(horse_) == HorseStatus::Abroad && w == 1 && (raceArea <= 2 || raceArea == 5)) {
        say(msg::AbroadCannotReturn);
        return 0;
    }
    std::int32_t samePosition = -1;
    const RaceKey same = planEntryInSameWeek(scratch_, k, samePosition);
    if (isValidRaceKey(same)) {
        // Message slot 0 is lent to the race being replaced while the question is asked, then
        // given back to the new race for the rest of the talk.
        setMessageRace(raceOfKey(same), 0);
        if (!ask(msg::AskReplacePlannedRace)) return 0;
        removePlanRaceByKey(scratch_, same);
        setMessageRace(raceOfKey(k), 0);
    }
    return 1;
}

std::uint32_t RotationWindow::confirmOverseasClash(RaceKey k) {
    if (!planHasEntryMatching(scratch_, 0, k)) return 1;
    if (!ask(msg::AskDropAbroadRaceAfter)) return 0;
    say(msg::AbroadRaceDropped);
    dropOverseasRacesWithin4(scratch_, k);
    return 1;
}

std::uint32_t RotationWindow::confirmRestBefore(RaceKey k) {
    // A negative position means no rest stands in the way, so the race may go on without a
    // question.
    const std::int32_t rest = restAfterRecentRace(scratch_, k);
    if (rest < 0) return 1;
    if (!ask(msg::AskDropPastureBefore)) return 0;
    say(msg::PastureDropped);
    removePlanEntry(scratch_, static_cast<std::uint32_t>(rest));
    return 1;
}

std::uint32_t RotationWindow::confirmHomeRaceSpacing(RaceKey k) {
    // Tells whether the plan's first race comes before the new one. If none does, there is nothing
    // earlier to collide with, and only a horse now abroad needs the question about coming back.
    const bool afterFirst = isValidRaceKey(scratch_.races[0]) && weeksToPlanEntry(scratch_, 0, k) < 0;
    if (!afterFirst) {
        if (scratch_.status == HorseStatus::Abroad && weeksAhead(k) >= 1) {
            if (!ask(msg::AskRecallFromAbroad)) return 0;
            say(msg::RecalledFromAbroad);
        }
        return confirmOverseasClash(k);
    }
    if (confirmOverseasClash(k) == 0) return 0;
    const std::int32_t before = overseasRaceWeekBefore(scratch_, k);
    if (before >= 0) {
        // The earlier race goes into message slot 1, as slot 0 still holds the race being added.
        setMessageRace(raceOfKey(scratch_.races[static_cast<std::uint32_t>(before)]), 1);
        if (!ask(msg::AskDropRaceBeforeAbroad)) return 0;
        say(msg::RaceBeforeAbroadDropped);
        removePlanEntry(scratch_, static_cast<std::uint32_t>(before));
    }
    return confirmRestBefore(k);
}

std::uint32_t RotationWindow::confirmHomeRace(RaceKey k) {
    if (confirmHomeRaceSpacing(k) == 0) return 0;
    const RaceId race = raceOfKey(k);
    const RaceKey first = scratch_.races[0];
    // This is asked only for a race at most 3 weeks ahead with condition 10 or lower, and only
    // when the first entry is a race in the same week or later, so that the new race would be run
    // before it.
    if (weeksAhead(k) <= 3 && horseCondition(horse_) <= 10 && isValidRaceKey(first) &&
        weeksBetweenRaceKeys(k, first) >= 0) {
        if (!ask(msg::AskRunOutOfForm)) return 0;
    }
    const std::uint32_t raceClass = raceHorseClass(race);
    // Class 2 races are left out of the comparison. For the others a race of class 4 brings the
    // question for a horse of class 3, but not for one of class 4.
    if (raceClass != 2 && raceClass > horseClass(horse_)) {
        if (!ask(msg::AskRunAboveClass)) return 0;
    }
    const std::uint32_t rule = raceWeightRule(race);
    // Under rule 0 the weight is worked out without a field. Rule 3 needs the other runners and
    // shares confirmOverseasWeight, so that method serves home races too. Other rules bring no
    // question about weight.
    if (rule == 0) {
        const std::uint32_t weight = weightCarried(raceSlotThisWeek(k), race, horse_, nullptr, 0);
        if (weight >= kRotationHeavyWeight && !askWithWeight(msg::AskRunHeavyWeight, weight)) return 0;
    } else if (rule == 3) {
        return confirmOverseasWeight(k);
    }
    return 1;
}

std::uint32_t RotationWindow::confirmOverseasWeight(RaceKey k) {
    // The field planning the race, with room for the horse itself.
    std::uint16_t field[kHorseIdCount + 2];
    std::uint32_t n = listHorsesPlanningRace(k, field);
    // With fewer than 4 horses planning the race no weight is estimated and the race passes.
    if (n < 4) return 1;
    // The horse is put behind the others and kNoHorse closes the list. With n = 5 the horse goes
    // to field[5], the end mark to field[6], and the count passed is 6, without the mark.
    field[n] = static_cast<std::uint16_t>(horse_);
    field[n + 1] = static_cast<std::uint16_t>(kNoHorse);
    const std::uint32_t weight = weightCarried(raceSlotThisWeek(k), raceOfKey(k), horse_, field, n + 1);
    if (weight >= kRotationHeavyWeight && !askWithWeight(msg::AskRunLikelyWeight, weight)) return 0;
    return 1;
}

std::uint32_t RotationWindow::confirmOverseasEligible(RaceKey k) {
    if (!hasGradedWin(horse_)) {
        say(msg::AbroadNeedsGradedWin);
        return 0;
    }
    // With the window opened in month 2, week 0, as these values count, the overseas cup is closed
    // to a horse unless it already is its next race.
    if (openMonth_ == 2 && openWeek_ == 0 && isSameRaceKey(k, race_key::OverseasCup) &&
        !isSameRaceKey(horseNextRace(horse_), race_key::OverseasCup)) {
        setMessageRace(kRotationOverseasCupRace, 0);
        say(msg::EntriesClosed);
        return 0;
    }
    return confirmNoStablemateClash(k);
}

// Overseas and local races share this check. Besides the clash it demands time to prepare: a race
// 3 weeks ahead is refused, one 4 weeks ahead is accepted.
std::uint32_t RotationWindow::confirmNoStablemateClash(RaceKey k) {
    const std::uint32_t mate = stablematePlanningRace(horse_, k);
    if (mate != kNoHorse) {
        // The stablemate borrows message slot 0 for one line. The horse must be put back, since
        // later messages speak of it through the same slot.
        setMessageHorse(mate, 0);
        say(msg::StableRunsAnotherThere);
        setMessageHorse(horse_, 0);
        return 0;
    }
    if (weeksAhead(k) < 4) {
        say(msg::AbroadTooSoon);
        return 0;
    }
    return 1;
}

// Looks first at what follows the new race and then at what comes before it. Each yes removes
// entries from scratch_ at once, and talkRacePlanChange puts them back if a later answer is no.
std::uint32_t RotationWindow::confirmOverseasTravel(RaceKey k) {
    const std::int32_t after = otherContinentRaceWeekAfter(scratch_, k);
    if (after >= 0) {
        setMessageRace(raceOfKey(scratch_.races[static_cast<std::uint32_t>(after)]), 1);
        if (!ask(msg::AskDropNextContinent)) return 0;
        removePlanEntry(scratch_, static_cast<std::uint32_t>(after));
    }
    // With no race planned before the new one, the checks on earlier entries have nothing to find
    // and are skipped.
    if (!isValidRaceKey(scratch_.races[0]) || weeksToPlanEntry(scratch_, 0, k) >= 0) return 1;
    if (hasHomeRaceJustBefore(scratch_, k)) {
        if (!ask(msg::AskDropHomeRaceBefore)) return 0;
        dropHomeRacesJustBefore(scratch_, k);
    }
    // The position is looked up only after the home races have been dropped, because removing
    // entries can shift the ones behind them.
    const std::int32_t before = otherContinentRaceWeekBefore(scratch_, k);
    if (before >= 0) {
        setMessageRace(raceOfKey(scratch_.races[static_cast<std::uint32_t>(before)]), 1);
        if (!ask(msg::AskDropPreviousContinent)) return 0;
        removePlanEntry(scratch_, static_cast<std::uint32_t>(before));
    }
    return confirmRestBefore(k);
}

// A horse below class 6 is turned away before the check for stablemates and time.
std::uint32_t RotationWindow::confirmLocalRace(RaceKey k) {
    if (horseClass(horse_) < 6) {
        say(msg::LocalRaceOpenOnly);
        return 0;
    }
    return confirmNoStablemateClash(k);
}

void RotationWindow::addHomeRaceToPlan(RaceKey k) {
    say(msg::RaceTargetSet);
    if (addPlannedRace(scratch_, k) != 0) say(msg::RaceTargetTightGap);
}

// Adds the race first and then picks the trainer's remark. The spacing result is kept until the
// end, so the warning about a tight gap is the last thing said.
void RotationWindow::addOverseasRaceToPlan(RaceKey k) {
    const std::uint32_t spacing = addPlannedRace(scratch_, k);
    const RaceKey v = overseasRaceBefore(scratch_, k);
    // The count is negative when the earlier overseas race v lies before k: v two weeks earlier
    // gives -2. Without such a race c is 0, which leads to the remarks drawn from the horse's
    // career.
    const std::int32_t c = isValidRaceKey(v) ? weeksBetweenRaceKeys(k, v) : 0;
    if (c == -1 || c == -2 || c == -3) {
        setMessageRace(raceOfKey(v), 1);
        say(c == -1 ? msg::AbroadBackToBack : msg::AbroadAfterGap);
    } else {
        bool ranAbroad = false;
        bool wonAbroad = false;
        walkCareerChain(horse_, false, [&](const CareerResult& r) {
            if (isOverseasRaceKey(r.key)) {
                ranAbroad = true;
                if (r.place == 0) wonAbroad = true;
            }
            return true;
        });
        // The remark on a first trip needs both no earlier overseas race in the plan and none in
        // the career. Otherwise a past win abroad, where place 0 is first, decides between the two
        // other remarks.
        if (c >= 0 && !ranAbroad) {
            say(msg::AbroadFirstTrip);
        } else {
            say(wonAbroad ? msg::AbroadWinnerConfident : msg::AbroadRevenge);
        }
    }
    if (spacing != 0) say(msg::RaceTargetTightGap);
}

// Returns once onDecide or onCancel has ended the modal loop. The window lives on the stack, so
// its buttons are freed by hide before it goes.
void showRotation(std::uint32_t horse) {
    RotationWindow window;
    window.openRotationWindow(horse);
    runModal(mainWindowHandle());
    window.hide();
}

}  // namespace qv
