// The two screens of a custom race: the course (racetrack group and track, surface, distance)
// and the runners (numbers, jockeys, weights, identification marks), the weather choice and the
// race name; and the identification picker.
#include <cstring>

#include "MessageIds.h"
#include "PictureIds.h"
#include "engine/Application.h"
#include "engine/Format.h"
#include "engine/ShiftJis.h"
#include "platform/SjisLiteral.h"
#include "programme/Services.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceKey.h"
#include "programme/world/RaceOpenTable.h"
#include "programme/world/RaceTracks.h"
#include "race/rules/RaceColours.h"
#include "screens/Services.h"
#include "ui/DrawingFunctions.h"
#include "ui/MessageWindow.h"
#include "ui/NumberEntry.h"
#include "ui/views/GameMessageReader.h"
#include "ui/views/NameEntryWindow.h"
#include "versus/Services.h"
#include "versus/VersusWindow.h"
#include "world/EnumerationNames.h"
#include "world/Finders.h"
#include "world/FriendsAndSecretaries.h"
#include "world/IdTests.h"
#include "world/Jockeys.h"

namespace qv {

using namespace plat::literals;

namespace {

constexpr std::uint16_t kFromProgramme = 18;
// Each kFirst constant opens a run of consecutive command codes, one per button, and the handlers
// get the index back by subtracting it. Code 21 is track group 2, and code 77 is the number button
// of row 2. The runs must not overlap, so a longer run means moving the ones after it.
constexpr std::uint16_t kFirstGroup = 19;
constexpr std::uint16_t kFirstSurface = 24;
constexpr std::uint16_t kFirstTrack = 26;
constexpr std::uint16_t kFirstDistance = 44;
constexpr std::uint16_t kResetRunners = 72;
constexpr std::uint16_t kWeather = 73;
constexpr std::uint16_t kRaceName = 74;
constexpr std::uint16_t kFirstNumber = 75;
constexpr std::uint16_t kFirstJockey = 91;
constexpr std::uint16_t kFirstWeight = 107;
constexpr std::uint16_t kFirstIdentification = 123;
// The down and up runs touch (139 + 16 = 155, 171 + 16 = 187), and the handler relies on this to
// test each pair as one range.
constexpr std::uint16_t kFirstWeightDown = 139;
constexpr std::uint16_t kFirstWeightUp = 155;
constexpr std::uint16_t kFirstMarkDown = 171;
constexpr std::uint16_t kFirstMarkUp = 187;

// The track groups in order: the ten central tracks, the local tracks, America, Europe, Dubai.
constexpr PictureId kGroupPictures[5][2] = {{pic::CentralTracksButton, pic::CentralTracksButtonPressed},
                                            {pic::LocalTracksButton, pic::LocalTracksButtonPressed},
                                            {pic::AmericanTracksButton, pic::AmericanTracksButtonPressed},
                                            {pic::EuropeanTracksButton, pic::EuropeanTracksButtonPressed},
                                            {pic::DubaiTrackButton, pic::DubaiTrackButtonPressed}};
constexpr PictureId kSurfacePictures[2][3] = {{pic::TurfButton, pic::TurfButtonPressed, pic::TurfDisabled},
                                              {pic::DirtButton, pic::DirtButtonPressed, pic::DirtDisabled}};
constexpr int kIdentificationColours[14] = {119, 121, 123, 125, 127, 129, 145, 133, 131, 135, 137, 139, 141, 143};

// Marks 1 to 14 look up entry mark - 1 of the list above, so mark 1 takes colour 119 of the table.
// Any other value, including 0 for no mark, gets the blue face.
std::uint16_t identificationFace(std::uint32_t mark) {
    return mark >= 1 && mark <= 14 ? raceColourTable(0)[static_cast<std::size_t>(kIdentificationColours[mark - 1])]
                                   : kRoyalBlue;
}

// The picker of an identification mark: cancel, none, and the fourteen colours.
class IdentificationPicker : public PopupWindow {
public:
    // Shows the picker, waits for a choice and returns 0 for no mark, 1 to 14 for a colour, or 15
    // when nothing was chosen. The buttons exist only while it runs: they are created here, report
    // through onEvent, and are deleted before the return.
    int run() {
        placePopup(mainWindowHandle(), 243, (800 - 80) / 2, (512 - 400) / 2, 80, 400);
        for (int i = 0; i < 16; ++i) {
            // Button 0 cancels and button i carries i - 1, which is the mark itself: button 1
            // sends 0 and button 15 sends 14.
            const std::uint16_t command = i == 0 ? kBackCommand : static_cast<std::uint16_t>(i - 1);
            auto* b = new CaptionButton(command, 8, 8 + 24 * i, 64, 24, i == 0 ? "ｷｬﾝｾﾙ"_sj : (i == 1 ? "なし"_sj : ""));
            b->setFillColour(i == 0 ? kAmber : identificationFace(static_cast<std::uint32_t>(i - 1)));
            b->setCaptionColours(kWhite);
            buttons_[i] = b;
            addChild(b);
        }
        beginDraw(*this);
        showPopup();
        endDraw(*this);
        const int result = runModal(mainWindowHandle());
        beginDraw(*this);
        hidePopup();
        endDraw(*this);
        for (CaptionButton*& b : buttons_) {
            // Taken out of the window before it is deleted, so the window is not left holding a
            // dead child.
            removeChild(b);
            delete b;
            b = nullptr;
        }
        // Folds whatever lies outside 0 to 14 into 15, the one value the caller has to test for.
        return result < 0 || result > 14 ? 15 : result;
    }
    int onRightButton(EventRecord& event) override {
        // Marks the event with the window's own id; onEvent closes the picker on a right button
        // whatever the code.
        event.code = id;
        return 1;
    }
    void onEvent(EventRecord& event) override {
        // Leaves without setting a modal result, unlike a click on a mark, which sets its code as
        // the result.
        if (event.type == kEventRightButton || (event.type == kEventLeftButton && event.code == kBackCommand)) {
            requestModalExit();
            return;
        }
        if (event.type != kEventLeftButton) return;
        if (event.code >= 0 && event.code <= 14) {
            setModalResult(event.code);
        } else if (event.code == id) {
            dragWindow();
        }
    }
    void paint() override { drawPanel(*this, 0, 0, 80, 400, 9); }

private:
    CaptionButton* buttons_[16] = {};
};

}  // namespace

// The schedule asks this when a race is chosen for a custom race: its course is taken over.
std::uint32_t confirmVersusRace(RaceKey key) {
    // Turned away before the race is looked up, so the lines below work with a real key.
    if (!isRealRaceKey(key)) return 0;
    const RaceId race = raceOfKey(key);
    setMessageRace(race, 0);
    char text[600];
    formatString(text, sizeof text, messageText(msg::AskRaceOnCourse).c_str(), trackName(raceKeyTrack(key)),
                 surfaceLongName(raceSurface(race)), raceDistance(race));
    // Any answer other than 1 counts as a refusal.
    return askVersusText(text) == 1 ? 1 : 0;
}

// --- Screen 2: the course ---------------------------------------------------------------------------

void VersusWindow::buildCourseScreen() {
    // The selection is put in order before the screen is built, since it may be left over from
    // earlier use.
    validateCourseSelection(course);
    // The first argument is the control's slot, by which onCourseEvent finds the button again:
    // groups from 3, surfaces at 8 and 9, tracks from 10, distances from 28. A slot changed here
    // has to change there too.
    addControl(0, new PushButton(kFromProgramme, 336, 16, 56, 24, pic::ProgrammeButton, pic::ProgrammeButtonPressed,
                                 kNoPicture, 0));
    addControl(1, new PushButton(kConfirmCommand, 392, 16, 56, 24, pic::DecideButton, pic::DecideButtonPressed,
                                 kNoPicture, 0));
    addControl(
        2, new PushButton(kBackCommand, 448, 16, 56, 24, pic::CancelButton, pic::CancelButtonPressed, kNoPicture, 0));
    for (std::uint32_t g = 0; g < kTrackGroupCount; ++g) {
        addControl(3 + g, new PictureRadioButton(static_cast<std::uint16_t>(kFirstGroup + g), 32,
                                                 88 + 24 * static_cast<int>(g), 48, 24, kGroupPictures[g][0],
                                                 kGroupPictures[g][1], kNoPicture, 0));
    }
    for (std::uint32_t s = 0; s < 2; ++s) {
        addControl(8 + s, new PictureRadioButton(static_cast<std::uint16_t>(kFirstSurface + s), 32, 360 + 24 * static_cast<int>(s),
                                                 48, 24, kSurfacePictures[s][0], kSurfacePictures[s][1], kSurfacePictures[s][2], 0));
    }
    for (std::uint32_t i = 0; i < 18; ++i) {
        // Two columns of nine, filled row by row: track 5 goes to the right column (x 288) in the
        // third row (y 88 + 48 = 136).
        auto* b = new CaptionRadioButton(static_cast<std::uint16_t>(kFirstTrack + i), i % 2 == 0 ? 96 : 288,
                                         88 + 24 * static_cast<int>(i / 2), 192, 24, "");
        b->setFrameStyle(10);
        b->setCaptionColours(kWhite | (kVersusChosenCaption << 16));
        b->setCaptionOutline(kVersusTextOutline);
        // The chosen track keeps its caption whole: its sunk face marks it, and a shaded caption
        // would not read.
        b->radioFlag = 0;
        addControl(10 + i, b);
    }
    // Static, so the label texts last beyond this call, as the buttons given them do.
    static char distanceLabels[kDistanceChoices][12];
    for (std::uint32_t i = 0; i < kDistanceChoices; ++i) {
        formatString(distanceLabels[i], "%dｍ"_sj, distanceOfIndex(i));
        // Six to a row: distance 7 stands at x 96 + 64 = 160, y 360 + 24 = 384.
        auto* b = new CaptionRadioButton(static_cast<std::uint16_t>(kFirstDistance + i), 96 + 64 * static_cast<int>(i % 6),
                                         360 + 24 * static_cast<int>(i / 6), 64, 24, distanceLabels[i]);
        b->setFrameStyle(10);
        b->setCaptionColours(kWhite | (kVersusChosenCaption << 16));
        b->setCaptionOutline(kVersusTextOutline);
        b->radioFlag = 0;  // the chosen distance too
        addControl(28 + i, b);
    }
    // No command has the code -1, so this changes no choice and just fills in the captions and
    // button states.
    onCourseEvent(-1);
}

void VersusWindow::paintCourseScreen() {
    drawPanel(*this, 4, 4, 512, 504, 1);
    drawLine(8, 48, 511, 48, 0xFFFF, kRasterCopy, 0);
    drawLine(8, 320, 511, 320, 0xFFFF, kRasterCopy, 0);
    setTextColour(4, kBlack, 0);
    printText(16, 56, "競馬場"_sj, kNoTextLimit);
    printText(16, 328, "距離"_sj, kNoTextLimit);
}

// Works in two steps: the command changes one part of the course, or several when a race is taken
// from the schedule, and then all buttons are set again from the course. The full refresh is
// needed because one choice affects the others: a new track changes which surfaces and distances
// can be picked.
void VersusWindow::onCourseEvent(int command) {
    if (command == kFromProgramme) {
        const RaceKey key = chooseRaceInSchedule(kNoHorse, 1);
        // Without a real key the course stays as it was.
        if (isRealRaceKey(key)) {  // accepted in the schedule
            const RaceId race = raceOfKey(key);
            // The track is set from the key, and surface and distance then come from the race
            // itself, so the three belong together.
            courseOfTrack(raceKeyTrack(key), course);
            course.surface = static_cast<std::int32_t>(raceSurface(race));
            course.distanceIndex = raceDistanceIndexOf(race);
        }
    } else if (command >= kFirstGroup && command < kFirstGroup + 5) {
        course.group = command - kFirstGroup;
    } else if (command >= kFirstSurface && command < kFirstSurface + 2) {
        course.surface = command - kFirstSurface;
    } else if (command >= kFirstTrack && command < kFirstTrack + 18) {
        course.trackIndex = command - kFirstTrack;
    } else if (command >= kFirstDistance && command < kFirstDistance + static_cast<int>(kDistanceChoices)) {
        course.distanceIndex = static_cast<std::uint32_t>(command - kFirstDistance);
    }
    // A new group, track or surface may not go with the rest of the old selection, so this has to
    // run before the track is read and the buttons are set.
    validateCourseSelection(course);
    const std::uint32_t track = courseTrack(course);
    // Static, because the buttons are handed these buffers as captions and outlive the call.
    static char trackCaptions[18][40];
    beginDraw(*this);
    for (std::uint32_t g = 0; g < kTrackGroupCount; ++g) {
        auto* b = control<PushButton>(3 + g);
        b->setPressed(course.group == static_cast<std::int32_t>(g) ? 1 : 0);
        b->redraw();
    }
    for (std::uint32_t s = 0; s < 2; ++s) {
        auto* b = control<PushButton>(8 + s);
        bool any = false;
        // A surface can be picked when the track has at least one distance on it.
        for (std::uint32_t d = 0; d < kDistanceChoices; ++d) any = any || trackHasCourse(track, s, d);
        b->setButtonEnabled(any ? 1 : 0);
        b->setPressed(course.surface == static_cast<std::int32_t>(s) ? 1 : 0);
        b->redraw();
    }
    for (std::uint32_t i = 0; i < 18; ++i) {
        auto* b = control<CaptionRadioButton>(10 + i);
        // The 18 buttons serve all the groups. Those past the size of the chosen group show
        // dashes, are disabled and are never pressed.
        const bool real = i < trackGroupSize(course.group);
        copyString(trackCaptions[i], real ? trackName(trackGroupFirstId(course.group) + i) : "－－－－－－－－－－－"_sj);
        b->setCaption(trackCaptions[i]);
        // The test of real comes first, so no course is looked up for an id past the end of the
        // group.
        b->setButtonEnabled(real && trackHasAnyCourse(trackGroupFirstId(course.group) + i) ? 1 : 0);
        b->setPressed(real && course.trackIndex == static_cast<std::int32_t>(i) ? 1 : 0);
        b->redraw();
    }
    for (std::uint32_t d = 0; d < kDistanceChoices; ++d) {
        auto* b = control<CaptionRadioButton>(28 + d);
        // Depends on the chosen track and surface together, so a distance run on turf alone is
        // disabled while dirt is chosen.
        b->setButtonEnabled(trackHasCourse(track, course.surface, d) ? 1 : 0);
        b->setPressed(course.distanceIndex == d ? 1 : 0);
        b->redraw();
    }
    endDraw(*this);
}

// --- Screen 3: the runners --------------------------------------------------------------------------

void VersusWindow::buildRunnersScreen() {
    addControl(0,
               new PushButton(kResetRunners, 336, 16, 56, 24, pic::RedoButton, pic::RedoButtonPressed, kNoPicture, 0));
    addControl(1, new PushButton(kConfirmCommand, 392, 16, 56, 24, pic::DecideButton, pic::DecideButtonPressed,
                                 kNoPicture, 0));
    addControl(
        2, new PushButton(kBackCommand, 448, 16, 56, 24, pic::CancelButton, pic::CancelButtonPressed, kNoPicture, 0));
    addControl(3, new CaptionButton(kRaceName, 88, 48, 120, 24, raceName));
    addControl(4, new CaptionButton(kWeather, 264, 48, 80, 24, ""));
    // Each row takes eight slots spaced 16 apart, from 8 + i to 120 + i: row 2 has its number
    // button in slot 10, its jockey in 26 and its weight in 42. The loops at the end of
    // onRunnersEvent rely on this spacing.
    for (std::uint32_t i = 0; i < kRosterSize; ++i) {
        const int y = 112 + 24 * static_cast<int>(i);
        const auto row = static_cast<std::uint16_t>(i);
        addControl(8 + i, new CaptionButton(kFirstNumber + row, 16, y, 40, 24, ""));
        addControl(24 + i, new CaptionButton(kFirstJockey + row, 288, y, 56, 24, jockeyCaptions[i]));
        addControl(40 + i, new CaptionButton(kFirstWeight + row, 368, y, 40, 24, weightCaptions[i]));
        addControl(56 + i, new CaptionButton(kFirstIdentification + row, 448, y, 40, 24, ""));
        addControl(72 + i, new PushButton(kFirstWeightDown + row, 352, y, 16, 24, pic::ArrowLeftButton,
                                          pic::ArrowLeftButtonPressed, pic::ArrowLeftDisabled, 0));
        addControl(88 + i, new PushButton(kFirstWeightUp + row, 408, y, 16, 24, pic::ArrowRightButton,
                                          pic::ArrowRightButtonPressed, pic::ArrowRightDisabled, 0));
        addControl(104 + i, new PushButton(kFirstMarkDown + row, 432, y, 16, 24, pic::ArrowLeftButton,
                                           pic::ArrowLeftButtonPressed, pic::ArrowLeftDisabled, 0));
        addControl(120 + i, new PushButton(kFirstMarkUp + row, 488, y, 16, 24, pic::ArrowRightButton,
                                           pic::ArrowRightButtonPressed, pic::ArrowRightDisabled, 0));
    }
    // As on the course screen, -1 matches no command and only the refresh runs.
    onRunnersEvent(-1);
}

void VersusWindow::paintRunnersScreen() {
    drawPanel(*this, 4, 4, 512, 504, 1);
    drawLine(8, 80, 511, 80, 0xFFFF, kRasterCopy, 0);
    setTextColour(4, kBlack, 0);
    const std::uint32_t track = courseTrack(course);
    printAt(16, 20, "%s競馬場"_sj, trackName(track));
    printAt(256, 20, "%s%4dｍ"_sj, surfaceName(course.surface), distanceOfIndex(course.distanceIndex));
    printText(16, 52, "レース名"_sj, kNoTextLimit);
    printText(224, 52, "馬場"_sj, kNoTextLimit);
    printText(20, 88, "馬番"_sj, kNoTextLimit);
    printText(66, 88, "馬名"_sj, kNoTextLimit);
    printText(300, 88, "騎手"_sj, kNoTextLimit);
    printText(372, 88, "斤量"_sj, kNoTextLimit);
    printText(452, 88, "識別"_sj, kNoTextLimit);
    for (std::uint32_t i = 0; i < kRosterSize; ++i) {
        // Names are painted as text, having no button of their own, 4 pixels below the top of
        // their row: row 3 has its buttons at y 184 and its name at 188.
        drawOutlinedText(*this, 64, 116 + 24 * static_cast<int>(i), roster.name(i), kWhite, kVersusTextOutline);
    }
}

// Applies the command to the weather, the race name or one runner in the roster, then rebuilds all
// captions and button states from those values. Dialogs opened on the way may be cancelled, in
// which case the value is kept and the refresh still runs.
void VersusWindow::onRunnersEvent(int command) {
    const std::uint32_t count = roster.rosterCount();
    // Call it only once the command is known to be at or above first; a smaller command would wrap
    // round to a huge row. The conditions below therefore test the lower bound before they ask for
    // the row.
    auto rowOf = [command](int first) { return static_cast<std::uint32_t>(command - first); };
    if (command == kResetRunners) {
        weatherChoice = kRandomWeatherChoice;
        copyString(raceName, "カスタムレース"_sj);
        roster.resetAllRosterSettings();
    } else if (command == kWeather) {
        // Goes round 0 to 4 and back to 0. The caption below names a going for 0 to 3 and reads
        // random for 4.
        weatherChoice = (weatherChoice + 1) % 5;
    } else if (command == kRaceName) {
        // Edits a copy, because a cancelled entry empties its buffer and would otherwise wipe the
        // current race name.
        char name[16];
        copyString(name, raceName);
        // The prompt stays up while the text is typed and is closed whichever way the entry ends.
        openMessageWindow(friendFaceId(0), messageText(msg::RaceNamePrompt).c_str(), mainWindowHandle());
        const int ok = enterShortText(name);
        closeMessageWindow();
        if (ok != 0 && name[0] != 0) copyString(raceName, name);
    } else if (command >= kFirstNumber && command < kFirstNumber + 16 && rowOf(kFirstNumber) < count) {
        // The player types numbers from 1 while the roster stores them from 0, so 5 is kept as 4.
        // Typing 0 clears the choice, and a negative answer changes nothing.
        const int n = askNumber(0, count, 1, mainWindowHandle());
        if (n == 0) {
            roster.setChosenNumber(rowOf(kFirstNumber), kNoChosenNumber);
        } else if (n > 0) {
            // Checked before storing, so a number already taken brings a message and leaves the
            // runner's old number in place.
            if (isNumberFree(roster, n - 1, rowOf(kFirstNumber)) == 0) {
                showVersusMessage(msg::RunnerNumberTaken);
            } else {
                roster.setChosenNumber(rowOf(kFirstNumber), n - 1);
            }
        }
    } else if (command >= kFirstJockey && command < kFirstJockey + 16 && rowOf(kFirstJockey) < count) {
        std::uint16_t ids[260];
        // The list offers the generic jockey at index 0, the n found ones at 1 to n, and ends with
        // 0xFFFF at n + 1.
        ids[0] = static_cast<std::uint16_t>(kGenericExtraJockey);
        const std::uint32_t n = findJockeysByFlags(kKantoHorses | kKansaiHorses, ids + 1);
        ids[1 + n] = 0xFFFF;
        const std::int32_t at =
            chooseJockeyIndex({.ids = ids, .columnMask = kJockeyColumnsRiding, .sortColumn = -1, .scrollRow = 0});
        // Index n is still a jockey, the last one found, hence the <=; a negative index means none
        // was chosen.
        if (at >= 0 && at <= static_cast<std::int32_t>(n)) roster.setJockey(rowOf(kFirstJockey), ids[at]);
    } else if (command >= kFirstWeight && command < kFirstWeight + 16 && rowOf(kFirstWeight) < count) {
        const int kg = askNumber(48, 79, 1, mainWindowHandle());
        // An answer below the lowest weight offered is no entry, and the runner keeps the old
        // weight.
        if (kg >= 48) roster.setWeight(rowOf(kFirstWeight), kg);
    } else if (command >= kFirstIdentification && command < kFirstIdentification + 16 &&
               rowOf(kFirstIdentification) < count) {
        IdentificationPicker picker;
        const int mark = picker.run();
        // 15 is the picker's answer for no choice; 0 is a real one and removes the mark.
        if (mark < 15) roster.setIdentification(rowOf(kFirstIdentification), static_cast<std::uint32_t>(mark));
    } else if (command >= kFirstWeightDown && command < kFirstWeightUp + 16) {
        const bool up = command >= kFirstWeightUp;
        const std::uint32_t i = up ? rowOf(kFirstWeightUp) : rowOf(kFirstWeightDown);
        roster.setWeight(i, stepWeight(roster.weight(i), up ? 1 : -1));
    } else if (command >= kFirstMarkDown && command < kFirstMarkUp + 16) {
        const bool up = command >= kFirstMarkUp;
        const std::uint32_t i = up ? rowOf(kFirstMarkUp) : rowOf(kFirstMarkDown);
        roster.setIdentification(i, stepIdentification(roster.identification(i), up ? 1 : -1));
    }
    // Every caption and state again.
    static char numberCaptions[kRosterSize][4];
    beginDraw(*this);
    control<CaptionButton>(3)->setCaption(raceName);
    control<CaptionButton>(4)->setCaption(weatherChoice < 4 ? goingName(weatherChoice) : "ランダム"_sj);
    for (std::uint32_t c = 3; c <= 4; ++c) control<CaptionButton>(c)->redraw();
    for (std::uint32_t i = 0; i < kRosterSize; ++i) {
        // Rows from count on have no runner: they show dashes or a grey face, and all eight of
        // their buttons are disabled.
        const bool used = i < count;
        const std::int32_t number = roster.chosenNumber(i);
        // A stored number of 16 or more is not a runner number and shows as a dash.
        copyString(numberCaptions[i], used && number < 16 ? horseNumberMark(number) : "－"_sj);
        const std::uint32_t jockey = roster.jockey(i);
        copyString(jockeyCaptions[i], used && jockey < 240 ? jockeyShortName(jockey) : "－－－"_sj);
        const std::int32_t kg = roster.weight(i);
        // The same 48 to 79 that the weight dialog offers; a weight outside it shows as dashes.
        if (used && kg >= 48 && kg <= 79) {
            formatString(weightCaptions[i], "%w", kg);
        } else {
            copyString(weightCaptions[i], "－－"_sj);
        }
        auto* numberButton = control<CaptionButton>(8 + i);
        numberButton->setCaption(numberCaptions[i]);
        auto* markButton = control<CaptionButton>(56 + i);
        const std::int32_t mark = roster.identification(i);
        // The colour alone tells marks 1 to 14 apart; only mark 0 needs a word.
        markButton->setCaption(used && mark == 0 ? "なし"_sj : "");
        markButton->setFillColour(used ? identificationFace(static_cast<std::uint32_t>(mark)) : kMidGrey);
        if (used && mark == 0) markButton->setFrameStyle(10);
        // Slots 8 + 16k + i for k 0 to 3 hold the caption buttons, and k 4 to 7 the arrows, which
        // are plain push buttons. The loops are split so that each asks for the type that was
        // built. The redraw comes last, when captions and colours are set.
        for (std::uint32_t k = 0; k < 4; ++k) {
            auto* b = control<CaptionButton>(8 + 16 * k + i);
            b->setButtonEnabled(used ? 1 : 0);
            b->redraw();
        }
        for (std::uint32_t k = 4; k < 8; ++k) {
            auto* b = control<PushButton>(8 + 16 * k + i);
            b->setButtonEnabled(used ? 1 : 0);
            b->redraw();
        }
    }
    endDraw(*this);
}

}  // namespace qv
