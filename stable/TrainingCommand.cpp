// The week's final workouts (home command 262): the training list of the horses that race this
// week with the trainer's recommendations, the workout settings of one horse, then the
// workouts on the gallops.
#include <algorithm>
#include <cstring>

#include "MessageIds.h"
#include "PictureIds.h"
#include "engine/Application.h"
#include "engine/Format.h"
#include "engine/GlobalBlocks.h"
#include "engine/MergeSorter.h"
#include "engine/ShiftJis.h"
#include "platform/SjisLiteral.h"
#include "programme/world/RaceKey.h"
#include "programme/world/RaceNames.h"
#include "programme/world/RaceOpenTable.h"
#include "programme/world/RaceTracks.h"
#include "screens/Services.h"
#include "stable/Services.h"
#include "stable/WorkoutScene.h"
#include "stable/rules/Training.h"
#include "ui/Button.h"
#include "ui/ChoiceList.h"
#include "ui/DrawingFunctions.h"
#include "ui/ListWindow.h"
#include "ui/MessageWindow.h"
#include "ui/views/GameMessageReader.h"
#include "ui/views/ListNames.h"
#include "world/EnumerationNames.h"
#include "world/Finders.h"
#include "world/HorseRecords.h"
#include "world/PlayerRecord.h"
#include "world/StableSlots.h"
#include "world/Trainers.h"

namespace qv {

using namespace plat::literals;

namespace {

plat::WindowHandle trainingMainWindow() { return mainWindowHandle(); }

// --- The training list ------------------------------------------------------------------

constexpr std::int32_t kTrainingColumns = 7;

// A row stands for a stable slot, and its cells are read from that slot's training record whenever
// they are asked for, so confirmed settings show when the list opens again. Sorting rearranges the
// caller's slot array itself, which is why an index chosen after a sort still fits that array.
class TrainingListWindow : public ListWindow {
public:
    explicit TrainingListWindow(std::uint16_t* slots) : slots_(slots) {}

    int columnWidth(int pos) override {
        static const int kWidths[kTrainingColumns] = {30, 4, 14, 16, 30, 32, 11};
        // pos is the place on the screen and columnOrder turns it into a column number. A number
        // outside the table, such as the end mark 255, gets the narrow width 4.
        const std::int32_t column = columnOrder[pos];
        return column >= 0 && column < kTrainingColumns ? kWidths[column] : 4;
    }

    const char* columnHeader(int columnId) override {
        static const char* const kHeaders[kTrainingColumns] = {
            "馬名"_sj.c_str(),       "年齢"_sj.c_str(), "追い切り種類"_sj.c_str(), "追い切りの強さ"_sj.c_str(),
            "併せ馬相手"_sj.c_str(), "次走"_sj.c_str(), "厩舎"_sj.c_str()};
        return columnId >= 0 && columnId < kTrainingColumns ? kHeaders[columnId] : "";
    }

    std::uint32_t sortKey(int row, int columnId) override {
        const TrainingRecord& r = record(row);
        switch (columnId) {
            // Age decides first and sex only within one age: at age 4 the sexes 0, 1 and 2 give
            // 42, 41 and 40, and age 5 starts at 50.
            case 1: return horseAge(r.horse) * 10 + (2 - horseSex(r.horse));
            case 2: return r.kind;
            case 3: return r.intensity;
            case 5: return horseNextRace(r.horse).word();
            case 6: return horseTrainer(r.horse);
            // Columns 0 and 4 hold names and are sorted as text in sortRows, so they have no
            // numeric key here.
            default: return static_cast<std::uint32_t>(row);
        }
    }

    const char* cellText(int row, int pos) override {
        // Shared by the age, race and stable cells: a returned text lasts only until the next of
        // these cells is asked for.
        static char text[128];
        const TrainingRecord& r = record(row);
        switch (columnOrder[pos]) {
            case 0: return horseName(r.horse);
            case 1: formatString(text, "%y%s", horseAge(r.horse), sexName(horseSex(r.horse))); return text;
            case 2: return workoutKindName(r.kind);
            case 3: return workoutIntensityName(r.intensity);
            case 4: return partnerNameText(r);
            case 5: {
                // Month, week and race number count from 0 in the key and from 1 on the screen, so
                // month 4, week 2, number 10 reads as 5/3 and race 11.
                const RaceKey key = horseNextRace(r.horse);
                formatString(text, "%y/%y%s%s曜%yＲ %s"_sj.c_str(), key.month() + 1, key.week() + 1,
                             trackName(raceKeyTrack(key)), raceKeyDayName(key.day()), key.number() + 1,
                             raceName(raceOfKey(key)));
                return text;
            }
            case 6: formatString(text, "%s厩舎"_sj.c_str(), trainerShortName(horseTrainer(r.horse))); return text;
            default: return "";
        }
    }

    // Numeric columns go to sortRowsByKey. The two name columns build a text key of 16 bytes for
    // each row and sort row numbers by it, moving slots_ and marks along so that a mark stays with
    // its horse.
    int sortRows(int columnId) override {
        if (columnId != 0 && columnId != 4) return sortRowsByKey(columnId, slots_);
        // Without both work buffers the rows keep their order and the result is 0.
        if (!PackMem.isAllocated() || !SortMem.isAllocated()) return 0;
        auto* keys = reinterpret_cast<std::uint32_t*>(SortMem.pointer(0));
        for (std::uint32_t row = 0; row < rowCount; ++row) {
            const TrainingRecord& r = record(static_cast<int>(row));
            // Row 3 has its text at byte 48. The sort key holds just the row number, from which
            // the text's place follows.
            std::uint8_t* key = PackMem.pointer(row * 16);
            std::memset(key, 0, 16);
            if (columnId == 4 && !isValidHorseId(r.partner)) {
                key[0] = 127;  // after every name
            } else {
                const char* name = listHorseName(columnId == 0 ? r.horse : r.partner);
                // At most 15 bytes are copied, so the last byte stays zero and ends the text;
                // names that agree in their first 15 bytes count as equal.
                std::memcpy(key, name, std::min<std::size_t>(std::strlen(name), 15));
            }
            keys[row] = row;
        }
        const std::uint32_t ascending = (listFlags & kListAscending) != 0 ? 1u : 0u;
        return mergeSortK32P16P16(ascending, rowCount, &compareTextKeys, keys, slots_, marks);
    }

private:
    const TrainingRecord& record(int row) const { return trainingRecord(slots_[row]); }
    std::uint16_t* slots_;
};

// Lives outside the list window, which is created anew each time, so the state lasts while the
// player goes back and forth between the list and the settings.
ListWindowState trainingListState;

// The index of the chosen row, -1 cancel or -2 OK.
int chooseFromTrainingList(std::uint16_t* rows, std::uint32_t columnMask, std::uint16_t flags, std::int32_t initialRow) {
    // The columns from left to right, closed by 255. Column 0, the horse's name, is shown whatever
    // the mask says; the mask 126 has bits 1 to 6 set and gives 0 to 6 plus the end mark, which
    // fills the eight entries.
    std::int32_t order[kTrainingColumns + 1];
    std::uint32_t n = 0;
    order[n++] = 0;
    for (std::int32_t c = 1; c < kTrainingColumns; ++c) {
        if ((columnMask & (1u << c)) != 0) order[n++] = c;
    }
    order[n] = 255;
    // The rows end at the first value that is not a stable slot, so the caller must close the
    // array with one.
    std::uint32_t count = 0;
    while (isStableSlot(rows[count])) ++count;
    TrainingListWindow list(rows);
    // The chosen row is read back from the marks afterwards, so none may be left over from an
    // earlier list.
    std::fill(std::begin(ListMarks), std::end(ListMarks), 0);
    list.openListWindow(trainingListState, order, count, 1, static_cast<std::uint16_t>(flags | kListSingleChoice),
                        initialRow, Rect{160, 80, 320, 240});
    list.show();
    resetModalState();
    const int result = runModal(trainingMainWindow());
    list.closeListParts();
    // The result only says that some row was chosen. Which one is found by its mark, and that
    // index fits the rows as they are sorted now. No mark counts as a cancel.
    if (result >= kListResultRowBase) {
        for (std::uint32_t row = 0; row < count; ++row) {
            if (list.marks != nullptr && list.marks[row] != 0) return static_cast<int>(row);
        }
        return -1;
    }
    return result == kListResultOkMinusTwo ? -2 : -1;
}

// --- The workout settings of one horse ----------------------------------------------------

constexpr std::uint16_t kSettingsId = 240;
// These ids tie the buttons made in open to the cases of workoutSettingsEvent.
constexpr std::uint16_t kSettingsOk = 256;
constexpr std::uint16_t kSettingsCancel = 257;
constexpr std::uint16_t kIntensityButton = 258;
constexpr std::uint16_t kKindButton = 259;
constexpr std::uint16_t kPartnerButton = 260;
constexpr int kTrainingPanelTheme = 9;
// White, as on the message boxes that share the panel's deep green.
constexpr Colour kSettingsText = kWhite;

// Edits a private copy of the training records. OK writes the copies back; cancel and the right
// button just end the modal loop, so the real records stay as they were.
class WorkoutSettingsWindow : public PopupWindow {
public:
    explicit WorkoutSettingsWindow(std::uint32_t slot) : slot_(slot) {
        // Every record is copied, not only the edited slot, because confirmWorkoutSettings writes
        // the whole set back.
        for (std::uint32_t i = 0; i < kTrainingRecordCount; ++i) copyTrainingRecord(copies_[i], trainingRecord(i));
    }
    // Covers the case that the window is destroyed while open; after an explicit hide the call
    // returns at once.
    ~WorkoutSettingsWindow() override { hide(); }

    void hide() override {
        if (!isWindowOpen()) return;
        hidePopup();
        for (PushButton*& b : buttons_) {
            // A button leaves the window's children before it is deleted, so the window never
            // holds a pointer to a dead child.
            removeChild(b);
            delete b;
            b = nullptr;
        }
    }
    void onEvent(EventRecord& event) override { workoutSettingsEvent(event); }
    void onTick(EventRecord&) override {}
    int onRightButton(EventRecord&) override {
        requestModalExit();
        return 1;
    }
    void paint() override {
        drawPanel(*this, 0, 0, 320, 152, kTrainingPanelTheme);
        drawFields();
    }

    // The popup has to be placed before the buttons are added, and it is shown inside a drawing
    // pair once they are all there. hide deletes what is created here.
    void open() {
        placePopup(trainingMainWindow(), kSettingsId, 240, 196, 320, 152);
        struct Spec {
            std::uint16_t id;
            int x, y, w;
            PictureId normal, pressed;
        };
        // The three lower buttons sit at 48, 80 and 112, the same tops as their fields. They end
        // at x 128 and the fields begin at 160.
        static constexpr Spec kButtons[5] = {
            {kSettingsOk, 188, 16, 56, pic::DecideButton, pic::DecideButtonPressed},
            {kSettingsCancel, 248, 16, 56, pic::CancelButton, pic::CancelButtonPressed},
            {kKindButton, 16, 48, 112, pic::WorkoutKindButton, pic::WorkoutKindButtonPressed},
            {kIntensityButton, 16, 80, 112, pic::WorkoutIntensityButton, pic::WorkoutIntensityButtonPressed},
            {kPartnerButton, 16, 112, 112, pic::WorkoutPartnerButton, pic::WorkoutPartnerButtonPressed}};
        for (std::uint32_t i = 0; i < 5; ++i) {
            const Spec& s = kButtons[i];
            buttons_[i] = new PushButton(s.id, s.x, s.y, s.w, 24, s.normal, s.pressed, kNoPicture, 0);
            addChild(buttons_[i]);
        }
        beginDraw(*this);
        showPopup();
        endDraw(*this);
    }

private:
    // The copy of the chosen slot; changes made through it reach the real record only on OK.
    TrainingRecord& edited() { return copies_[slot_]; }

    // The background is filled first, or a shorter text would leave the end of a longer one
    // standing. A positive n is passed on as the text's limit, while 0 prints it whole.
    void field(const Rect& r, int textX, int textY, const char* text, int n) {
        fillBackgroundRect(*this, r, kTrainingPanelTheme);
        setTextColour(4, kSettingsText, 0);
        if (n > 0) {
            drawTextAt(*this, textX, textY, text, static_cast<std::uint32_t>(n));
        } else {
            printText(textX, textY, text, kNoTextLimit);
        }
    }

    void drawKindField() { field({160, 48, 48, 24}, 160, 52, workoutKindName(edited().kind), 0); }
    void drawIntensityField() { field({160, 80, 48, 24}, 160, 84, workoutIntensityName(edited().intensity), 0); }
    void drawPartnerField() { field({160, 112, 144, 24}, 160, 116, partnerNameText(edited()), 18); }
    void drawFields() {
        setTextColour(4, kSettingsText, 0);
        drawTextAt(*this, 16, 16, horseName(edited().horse), 18);
        drawKindField();
        drawIntensityField();
        drawPartnerField();
    }
    // For redrawing a field outside paint, where the drawing pair has to be supplied here. The
    // draw functions do not open one themselves.
    void redrawFields(void (WorkoutSettingsWindow::*draw)()) {
        beginDraw(*this);
        (this->*draw)();
        endDraw(*this);
    }

    // Opens an empty message window with the trainer's face and leaves it open, so the caller has
    // to close it on each way out.
    FaceKey openTalk() {
        const std::uint32_t horse = edited().horse;
        const std::uint32_t trainer = horseTrainer(horse);
        setMessageHorse(horse, 0);
        setMessageTrainer(trainer, 0);
        const FaceKey face = trainerFaceId(trainer);
        openMessageWindow(face, nullptr, trainingMainWindow());
        return face;
    }

    void workoutSettingsEvent(EventRecord& event) {
        if (event.type != kEventLeftButton) return;
        switch (event.code & kControlIdMask) {
            case kSettingsOk: return confirmWorkoutSettings();
            case kSettingsCancel: requestModalExit(); return;
            case kIntensityButton: return askIntensity();
            case kKindButton: return toggleWorkoutKind();
            case kPartnerButton: return askPartner();
            // A press that hits none of the buttons moves the window.
            default: dragWindow(); return;
        }
    }

    void confirmWorkoutSettings() {
        const std::uint32_t trainer = horseTrainer(edited().horse);
        setMessageHorse(edited().horse, 0);
        setMessageTrainer(trainer, 0);
        showMessageOnce(trainerFaceId(trainer), messageText(msg::WorkoutSettingsConfirmed).c_str(),
                        trainingMainWindow());
        // The real records change only here, after the trainer's answer has been read and before
        // the modal loop ends.
        for (std::uint32_t i = 0; i < kTrainingRecordCount; ++i) copyTrainingRecord(trainingRecord(i), copies_[i]);
        requestModalExit();
    }

    void askIntensity() {
        TrainingRecord& r = edited();
        char text[600];
        // A score of -1 means that the advice has been given already, and then a plain question
        // with the present intensity is put. It must be tested first, since -1 would otherwise
        // fall into the lowest class. From 25 up the advice is full effort, from 17 to 24 strong
        // and below that easy; a score of 20 gives strong.
        if (r.score == -1) {
            formatString(text, messageText(msg::AskChangeWorkoutIntensity).c_str(), workoutIntensityName(r.intensity));
        } else {
            copyString(text, messageText(r.score >= 25   ? msg::WorkoutAdviceFullEffort
                                         : r.score >= 17 ? msg::WorkoutAdviceStrong
                                                         : msg::WorkoutAdviceEasy)
                                 .c_str());
        }
        // The advice is spent even if the player then says no. As this is the copy, cancelling the
        // window keeps the real score and the advice comes again next time.
        r.score = -1;
        openTalk();
        if (askInMessageWindow(text, ClearFirst::Yes) == 0) {
            closeMessageWindow();
            return;
        }
        // The list counts from 0 and the intensities from 1: the third row returns 2 and stores
        // intensity 3. A cancel falls outside 0 to 2 and changes nothing.
        const int c = runChoiceList(
            3, [](std::uint32_t i) { return workoutIntensityName(i + 1); }, 0, trainingMainWindow(), 0, 10, 0);
        const bool chosen = c >= 0 && c < 3;
        if (chosen) {
            formatString(text, messageText(msg::WorkoutIntensityChosen).c_str(),
                         workoutIntensityName(static_cast<std::uint32_t>(c) + 1));
            printMessage(text, ClearFirst::Yes, WaitClick::Yes);
            setTrainingIntensity(r, static_cast<std::uint32_t>(c) + 1);
        }
        closeMessageWindow();
        // Drawn after the message window has gone, and only if the value changed.
        if (chosen) redrawFields(&WorkoutSettingsWindow::drawIntensityField);
    }

    void toggleWorkoutKind() {
        TrainingRecord& r = edited();
        char text[600];
        formatString(text, messageText(msg::AskChangeWorkoutKind).c_str(), workoutKindName(r.kind));
        openTalk();
        if (askInMessageWindow(text, ClearFirst::Yes) != 0) {
            // Kind 1 turns into 0, and anything else into 1. Only kind 1 needs a partner, so one
            // is picked automatically when the record has no valid one; a partner that is still
            // valid is kept.
            if (r.kind == 1) {
                setTrainingKind(r, 0);
            } else {
                setTrainingKind(r, 1);
                if (!isValidHorseId(r.partner)) choosePartnerAutomatically(r);
            }
        }
        closeMessageWindow();
        // The partner's field is drawn again as well, because the switch may have picked a
        // partner.
        beginDraw(*this);
        drawKindField();
        drawPartnerField();
        endDraw(*this);
    }

    void askPartner() {
        TrainingRecord& r = edited();
        openTalk();
        // A horse that works alone has no partner to change, so the trainer only says so; the kind
        // has to be switched first.
        if (r.kind == 0) {
            printMessage(messageText(msg::WorkoutAlone).c_str(), ClearFirst::Yes, WaitClick::Yes);
            closeMessageWindow();
            return;
        }
        // Index 1 is for the partner and his trainer; openTalk has put the player's horse and its
        // trainer at index 0.
        setMessageHorse(r.partner, 1);
        setMessageTrainer(horseTrainer(r.partner), 1);
        if (askInMessageWindow(messageText(msg::AskChangeWorkoutPartner).c_str(), ClearFirst::Yes) == 0) {
            closeMessageWindow();
            return;
        }
        // Closes the message window and opens it again before it returns, so the close that
        // follows here still has its match.
        choosePartnerManually(r);
        closeMessageWindow();
        redrawFields(&WorkoutSettingsWindow::drawPartnerField);
    }

    // The talk gives way to the horse list and comes back for the answer. Both outcomes leave the
    // message window open for askPartner to close.
    void choosePartnerManually(TrainingRecord& r) {
        printMessage(messageText(msg::PickWorkoutPartner).c_str(), ClearFirst::Yes, WaitClick::Yes);
        closeMessageWindow();
        // Must come before the search: manualPartnerFilter is handed just the candidate, so the
        // horse he is to run with has to be set beforehand.
        setPartnerSearch(r.horse);
        // The horse list with its name, age and sex, trainer, owner, class and next race, so
        // that the player sees which of this week's runners suits his horse.
        static std::uint16_t candidates[kNoHorse + 1];
        // The buffer is static, which keeps an array of kNoHorse + 1 entries off the stack; each
        // search overwrites the last one's result.
        findHorses(kHomeRegionHorses, manualPartnerFilter, candidates);
        const std::uint32_t chosen =
            chooseHorse({.ids = candidates, .columnMask = kHorseColumnsAll, .sortColumn = kHorseColumnClass});
        const FaceKey face = trainerFaceId(horseTrainer(r.horse));
        // A cancelled list gives an id that is not valid. The record is then left alone and the
        // message names the old partner.
        if (isValidHorseId(chosen)) {
            setMessageHorse(chosen, 1);
            setMessageTrainer(horseTrainer(chosen), 1);
            openMessageWindow(face, nullptr, trainingMainWindow());
            setTrainingKind(r, 1);
            setTrainingPartner(r, chosen);
            printMessage(messageText(msg::WorkoutPartnerChosen).c_str(), ClearFirst::Yes, WaitClick::Yes);
        } else {
            setMessageHorse(r.partner, 1);
            openMessageWindow(face, nullptr, trainingMainWindow());
            printMessage(messageText(msg::WorkoutPartnerKept).c_str(), ClearFirst::Yes, WaitClick::Yes);
        }
    }

    std::uint32_t slot_;
    TrainingRecord copies_[kTrainingRecordCount];
    PushButton* buttons_[5] = {};
};

// Runs on top of the list command and returns when the window asks to leave, by OK, cancel or the
// right button. The caller is not told which, as the records already show the outcome.
void runWorkoutSettings(std::uint32_t slot) {
    WorkoutSettingsWindow window(slot);
    window.open();
    resetModalState();
    runModal(trainingMainWindow());
    window.hide();
}

// The horses that race this week in Japan's central racing.
std::uint32_t racesThisWeekAtHome(std::uint32_t horse) {
    const RaceKey next = horseNextRace(horse);
    // The key is tested before the weeks are counted. A race without a fixed day does not count,
    // even if it falls in this week.
    return isValidRaceKey(next) && !isDaylessRaceKey(next) && weeksUntilRaceKey(next) == 0 ? 1 : 0;
}

}  // namespace

// Gathers this week's runners, prepares their records and then alternates between the list and the
// settings until the player starts the workouts or cancels. A nonzero weekly flag means that the
// workouts are done, and nothing is touched then.
void trainingCommand() {
    const FaceKey face = currentSecretaryPortrait();
    if (playerWeeklyFlag() != 0) {
        showMessageOnce(face, messageText(msg::WorkoutAlreadyDone).c_str(), trainingMainWindow());
        return;
    }
    std::uint16_t horses[kStableSlotCount + 1];
    const std::uint32_t count = findStableHorses(kHomeRegionHorses, racesThisWeekAtHome, horses);
    if (count == 0) {
        showMessageOnce(face, messageText(msg::WorkoutNoHorseThisWeek).c_str(), trainingMainWindow());
        return;
    }
    // Starts from empty records, so settings confirmed in an earlier call that ended with a cancel
    // do not survive.
    clearAllTrainingRecords();
    std::uint16_t rows[kStableSlotCount + 1];
    std::uint32_t n = 0;
    for (std::uint32_t i = 0; i < count && n < kStableSlotCount; ++i) {
        // The finder gives horse ids, but records and rows go by stable slot. A horse without a
        // slot is left out, so n can be smaller than count.
        const std::uint32_t slot = findOwnHorse(horses[i]);
        if (!isStableSlot(slot)) continue;
        rows[n++] = static_cast<std::uint16_t>(slot);
        prepareTrainingRecord(trainingRecord(slot), horses[i]);
    }
    // kStableSlotCount is no valid slot and so marks the end that chooseFromTrainingList looks
    // for; the array has one entry more than there are slots for it.
    rows[n] = static_cast<std::uint16_t>(kStableSlotCount);
    for (;;) {
        const int chosen =
            chooseFromTrainingList(rows, 126, kListOkMinusTwo | kListSingleChoice | kListChooseOnPress, 0);
        if (chosen == -2) {
            // The rows are handed over in the order in which the player last sorted them.
            runWorkouts(n, rows);
            return;
        }
        // A cancel leaves without any workout. Any other result is an index into rows, which
        // follows the list's sorting.
        if (chosen < 0 || static_cast<std::uint32_t>(chosen) >= n) return;
        runWorkoutSettings(rows[chosen]);
    }
}

}  // namespace qv
