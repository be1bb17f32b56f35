// The race programme window: the proposal of the day, the player's changes to it, and the
// race information while the pointer rests on a race.
#include <array>

#include "MessageIds.h"
#include "PictureIds.h"
#include "engine/Application.h"
#include "engine/Format.h"
#include "engine/GroupPictureFile.h"
#include "engine/PictureCache.h"
#include "engine/WindowCommands.h"
#include "events/Services.h"
#include "game/world/GameState.h"
#include "platform/SjisLiteral.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceNames.h"
#include "programme/world/RaceOpenTable.h"
#include "programme/world/RaceTracks.h"
#include "programme/world/WeeklyRaceSlots.h"
#include "raceday/RaceDayViews.h"
#include "raceday/RaceProgram.h"
#include "raceday/world/RaceCard.h"
#include "ui/Button.h"
#include "ui/DrawingFunctions.h"
#include "ui/InputWaits.h"
#include "ui/MessageWindow.h"
#include "ui/Popup.h"
#include "ui/views/GameMessageReader.h"
#include "ui/views/GradeUnderline.h"
#include "world/EnumerationNames.h"
#include "world/HorseNames.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"
#include "world/Jockeys.h"
#include "world/PlayerRecord.h"

namespace qv {

using namespace plat::literals;

namespace {

// The race-day views are placed under 240 too; showRaceProgram() hides this window before it
// returns.
constexpr std::uint16_t kProgramWindowId = 240;
// The player's races and horses are in the lists' deep red (kMarkedRed), which reads on the
// light card at 4.5:1 and more.
constexpr std::uint32_t kNoHoveredRace = 0xFFFF;
constexpr std::uint32_t kG1Class = 8;
// Row and column of the event that greet() tries on a day without an honour.
constexpr std::uint32_t kHonourEventRow = 12;
constexpr std::uint32_t kHonourEventColumn = 12;
// A player who marks no race attends a track abroad, where no home race runs.
constexpr std::uint32_t kNoHomeRaceTrack = kNorthAmericanTracks.first;

// The programme window's commands: the five push buttons, then a run of the three venues and
// one of the 21 races (seven of each venue).
enum class ProgramCommand : std::uint16_t {
    FromRunners = 1537,
    AllHeld = 1541,
    NoRaces = 1542,
    Proposal = 1543,
    Done = 1544,
    // Three venue ids, 1545 to 1547, are followed directly by 21 race ids, 1548 to 1568. A race
    // has the id 1548 + 7 * venue + race, so group 1, race index 2 is 1557.
    FirstVenue = 1545,
    FirstRace = 1548,
};

struct ProgramButton {
    ProgramCommand id;
    int y;
    PictureId normal, pressed;
};
constexpr ProgramButton kPushButtons[5] = {
    {ProgramCommand::Proposal, 376, pic::RedoButton, pic::RedoButtonPressed},
    {ProgramCommand::FromRunners, 400, pic::OwnedHorsesButton, pic::OwnedHorsesButtonPressed},
    {ProgramCommand::AllHeld, 424, pic::AllRacesButton, pic::AllRacesButtonPressed},
    {ProgramCommand::NoRaces, 448, pic::NoRacesButton, pic::NoRacesButtonPressed},
    {ProgramCommand::Done, 472, pic::DecideButton, pic::DecideButtonPressed},
};
// The venue buttons by home track.
constexpr PictureId kVenueNormal[kHomeTracks.count()] = {
    pic::KyotoButton,    pic::KokuraButton,  pic::SapporoButton,  pic::ChukyoButton,  pic::TokyoButton,
    pic::NakayamaButton, pic::NiigataButton, pic::HakodateButton, pic::HanshinButton, pic::FukushimaButton,
};
// Must keep the track order of kVenueNormal, since one track number indexes both.
constexpr PictureId kVenuePressed[kHomeTracks.count()] = {
    pic::KyotoButtonPressed,   pic::KokuraButtonPressed,    pic::SapporoButtonPressed, pic::ChukyoButtonPressed,
    pic::TokyoButtonPressed,   pic::NakayamaButtonPressed,  pic::NiigataButtonPressed, pic::HakodateButtonPressed,
    pic::HanshinButtonPressed, pic::FukushimaButtonPressed,
};
// A track outside the home tracks (damaged data) shows the first venue's pictures.
PictureId venuePicture(const PictureId (&table)[kHomeTracks.count()], std::uint32_t track) {
    return table[isHomeTrack(track) ? track : 0];
}

// The id may be invalid when no race is set for the slot, so callers test it with isValidRaceId()
// before use.
RaceId raceAt(std::uint32_t venue, std::uint32_t race) {
    return raceOpenAt(venue, currentMonth(), currentWeek(), programmeDay(), race);
}

bool slotHasPlayersRunner(std::uint32_t venue, std::uint32_t race) {
    return playerHasRunnerInSlot(venue, programmeDay(), race) != 0;
}

bool isHeld(std::uint32_t venue, std::uint32_t race) { return weeklySlotIsHeld(venue, programmeDay(), race) != 0; }

// Whether the options propose races of this class.
bool flagsPropose(std::uint32_t raceClass) {
    // Flag 0 stands for class 8, flag 1 for classes 7 and 6, flag 2 for the rest. The rest
    // includes class 0, which programmeRaceClass() also gives for a slot without a race.
    if (raceClass == kG1Class) return raceProgramFlag(0) != 0;
    if (raceClass == 7 || raceClass == 6) return raceProgramFlag(1) != 0;
    return raceProgramFlag(2) != 0;
}

}  // namespace

// Numbers out of range are ignored. Race index 5 is bit 0x20, and the other six races of the group
// keep their marks.
void RaceProgramChoice::setFollowed(std::uint32_t venue, std::uint32_t race, bool flag) {
    if (venue > 2 || race > 6) return;
    const auto bit = static_cast<std::uint8_t>(1u << race);
    followed[venue] = static_cast<std::uint8_t>(flag ? followed[venue] | bit : followed[venue] & ~bit);
}

std::uint32_t programmeDay() { return currentDayPhase() == 2 ? 1 : 0; }

std::uint32_t programmeRaceClass(std::uint32_t venue, std::uint32_t race) {
    const RaceId id = raceAt(venue, race);
    return isValidRaceId(id) ? raceClass(id) : 0;
}

// Adds marks and takes none away, so a fresh proposal needs an empty choice. Mode 0 adds the
// player's runners to the classes the options name. Mode 1 adds just his G1, and mode 2 goes by
// the options alone. With mode 1, no flag set and a G1 runner in group 1, followed[1] becomes 0x20
// and the others stay 0.
void autoFollowRaces(RaceProgramChoice& choice) {
    const std::uint32_t mode = raceProgramMode();
    if (choice.g1Venue != kNoG1Venue && mode != 2) {
        // Index 5 is the sixth race, the one prepareRaceProgram() looks at for a G1.
        choice.setFollowed(choice.g1Venue, 5, true);
    } else if (mode == 2 && raceProgramFlag(0) == 0 && raceProgramFlag(1) == 0 && raceProgramFlag(2) == 0) {
        // A shortcut: in mode 2 with no flag set the loops below would mark nothing.
        return;
    }
    for (std::uint32_t i = 0; i < choice.venueCount(); ++i) {
        for (std::uint32_t j = 0; j < 7; ++j) {
            // A race with too few entrants is not proposed, whatever its class or runners.
            if (!isHeld(i, j)) continue;
            if (flagsPropose(programmeRaceClass(i, j)) || (mode == 0 && slotHasPlayersRunner(i, j))) {
                choice.setFollowed(i, j, true);
            }
        }
    }
}

// Has three kinds of answer: kNoVenue without a memorial horse, group 0 when its jockey is invalid
// or retired, and otherwise the jockey's booking for today. greet() and applyRaceProgram() test
// the number against 3 before they ask for a track.
std::uint32_t honourVenue() {
    if (!isValidMemorialIndex(newYearHonourHorse())) return kNoVenue;
    const std::uint32_t jockey = newYearHonourJockey();
    if (!isValidJockeyId(jockey) || isJockeyRetired(jockey) != 0) return 0;
    return jockeyDayBooking(jockey, currentDayPhase());
}

// Scores each group as one number whose high bits outweigh the low ones: bits 16 to 24 for the
// classes with counted runners, bits 7 to 15 for the classes the options propose, and the runner
// count below. The fields stay apart as long as classes lie within 0 to 8. In mode 0 with flag 0
// set, a G1 with two runners gives 2^24 + 2^15 + 2 and beats a group whose best runners are in
// class 7.
std::uint32_t bestFollowVenue(const RaceProgramChoice& choice) {
    const std::uint32_t mode = raceProgramMode();
    std::uint32_t best = 0;
    std::uint32_t bestScore = 0;
    for (std::uint32_t i = 0; i < 3; ++i) {
        std::uint32_t score = 0;
        if (i < choice.venueCount()) {
            std::uint32_t count = 0;
            for (std::uint32_t j = 0; j < 7; ++j) {
                const std::uint32_t c = programmeRaceClass(i, j);
                const std::uint32_t n = playerRunnerCountInSlot(i, programmeDay(), j);
                if (flagsPropose(c)) score |= 1u << (7 + c);
                // Mode 1 counts runners in G1 races alone and mode 2 counts none. Two races of one
                // class set the same bit, so there the count makes the difference.
                if (n > 0 && (mode == 0 || (c == kG1Class && mode == 1))) {
                    score |= 1u << (16 + c);
                    count += n;
                }
            }
            // Seven races of 16 entrants make at most 112, which fits below bit 7; the mask keeps
            // the count out of the class bits.
            score |= count & 0x7F;
        }
        // The strict comparison gives a tie to the lower group, and group 0 when no group scores.
        if (score > bestScore) {
            best = i;
            bestScore = score;
        }
    }
    return best;
}

// The steps build on each other: thirdVenueRaces sets how many groups are looked at, and g1Venue
// must be known before the races are proposed. The selected group comes last, with an honour day
// overriding the score.
void prepareRaceProgram(RaceProgramChoice& choice) {
    choice = RaceProgramChoice{};
    choice.thirdVenueRaces = weekHasRaces(2, currentMonth(), currentWeek());
    for (std::uint32_t i = 0; i < 2; ++i) {
        if (programmeRaceClass(i, 5) != kG1Class) continue;
        // A G1 without a field ends the search.
        if (!isHeld(i, 5)) break;
        // A held G1 without a runner of the player does not end the search, so the next group
        // still gets its turn.
        if (slotHasPlayersRunner(i, 5)) {
            choice.g1Venue = i;
            break;
        }
    }
    autoFollowRaces(choice);
    const std::uint32_t honour = honourVenue();
    choice.selectedVenue = honour != kNoVenue ? honour : bestFollowVenue(choice);
}

// Turns the choice into the attended area, the attended track and the followed marks that the race
// day works from. When the window was left without a choice, the marks are cleared, and area and
// track change on an honour day alone.
void applyRaceProgram(const RaceProgramChoice& choice, int result) {
    const std::uint32_t honour = honourVenue();
    if (result == -1) {
        if (honour != kNoVenue) {
            setAttendedArea(kNoAttendedArea);
            setAttendedTrack(kNoHomeRaceTrack);
        }
        clearFollowedRaces();
        return;
    }
    std::uint32_t venue = kNoAttendedArea;
    // An honour day fixes the venue even if no race is followed. Otherwise the selected group
    // counts only together with at least one followed race.
    if (honour != kNoVenue) venue = honour;
    else if (choice.anyFollowed()) venue = choice.selectedVenue;
    setAttendedArea(venue);
    // Without one of the three groups there is no home track to look up, so the track abroad is
    // taken.
    setAttendedTrack(venue < 3 ? raceTrackAt(venue, currentMonth(), 0, 0, 0) : kNoHomeRaceTrack);
    // The loop writes just the groups that race this week. Clearing first keeps old marks from
    // surviving in a third group that is skipped.
    clearFollowedRaces();
    for (std::uint32_t i = 0; i < choice.venueCount(); ++i) {
        for (std::uint32_t j = 0; j < 7; ++j) setRaceFollowed(i, j, choice.isFollowed(i, j) ? 1 : 0);
    }
}

namespace {

// Edits a RaceProgramChoice and writes nothing to the game state itself. The choice must be
// prepared before show(), because it determines how many venue columns are built.
class RaceProgramWindow : public Window {
public:
    ~RaceProgramWindow() override { removeControls(); }
    void show() override;
    void hide() override { hideWindow(); }
    void onEvent(EventRecord& event) override;
    void onTick(EventRecord& event) override;
    void paint() override;

    void removeControls();
    void greet();
    void refreshButtons();
    void drawRaceInformation(std::uint32_t index);
    void clearInformation();

    RaceProgramChoice choice;
    // Race index under the pointer, 7 * venue + race, kept so that paint() can restore the panel
    // and onTick() redraws it on a change alone.
    std::uint32_t hovered = kNoHoveredRace;
    // Set while a message or a command is being handled, so that ticks and events arriving
    // meanwhile are dropped.
    bool busy = false;

private:
    std::array<PushButton*, 5> push_{};
    // The third place, like the last seven of races_, stays null in a week with two groups.
    std::array<PushButton*, 3> venues_{};
    std::array<PushButton*, 21> races_{};
};

void RaceProgramWindow::show() {
    beginDraw(*this);
    placeWindow(mainWindowHandle(), kProgramWindowId, kPopupWindowFlags, 0, 0, 800, 512);
    for (std::size_t k = 0; k < push_.size(); ++k) {
        const ProgramButton& b = kPushButtons[k];
        push_[k] = new PushButton(commandId(b.id), 716, b.y, 56, 24, b.normal, b.pressed, kNoPicture, 0);
        addChild(push_[k]);
    }
    const std::uint32_t honour = honourVenue();
    for (std::uint32_t i = 0; i < choice.venueCount(); ++i) {
        const std::uint32_t track = raceTrackAt(i, currentMonth(), 0, 0, 0);
        const int x = 32 + 192 * static_cast<int>(i);
        venues_[i] = new PictureRadioButton(commandId(commandAt(ProgramCommand::FirstVenue, i)), x, 288, 56, 24,
                                            venuePicture(kVenueNormal, track), venuePicture(kVenuePressed, track),
                                            kNoPicture, 0);
        addChild(venues_[i]);
        // On an honour day the other venues cannot be clicked. applyRaceProgram() takes the honour
        // venue in any case, whatever is selected.
        if (honour != kNoVenue && honour != i) venues_[i]->setButtonEnabled(0);
        for (std::uint32_t j = 0; j < 7; ++j) {
            // Each race number has three pictures in a row, so index 2 starts 6 past the first.
            const auto pic = static_cast<PictureId>(pic::RaceNumberButtons + 3 * j);
            PushButton* b = new PictureToggleButton(commandId(commandAt(ProgramCommand::FirstRace, 7 * i + j)), x,
                                                    312 + 24 * static_cast<int>(j), 40, 24, pic, pic + 1, pic + 2, 0);
            races_[7 * i + j] = b;
            addChild(b);
            // A race that is not held cannot be switched by its button.
            if (!isHeld(i, j)) b->setButtonEnabled(0);
        }
    }
    // The buttons are created without regard to the choice, so their states are set before the
    // window appears.
    refreshButtons();
    showWindow();
    endDraw(*this);
}

// The choice is the truth and the buttons follow it: each pressed state is written anew, over
// whatever a click left on the button. That is why commands need only change the choice.
void RaceProgramWindow::refreshButtons() {
    for (std::uint32_t i = 0; i < choice.venueCount(); ++i) {
        if (venues_[i] != nullptr) {
            venues_[i]->setPressed(i == choice.selectedVenue ? 1 : 0);
            venues_[i]->redraw();
        }
        for (std::uint32_t j = 0; j < 7; ++j) {
            PushButton* b = races_[7 * i + j];
            if (b == nullptr) continue;
            b->setPressed(choice.isFollowed(i, j) ? 1 : 0);
            b->redraw();
        }
    }
}

// Clears each pointer after deleting the button, so the destructor finds nothing left to do after
// showRaceProgram() has made the same call.
void RaceProgramWindow::removeControls() {
    const auto drop = [this](PushButton*& b) {
        if (b == nullptr) return;
        removeChild(b);
        delete b;
        b = nullptr;
    };
    for (PushButton*& b : push_) drop(b);
    for (PushButton*& b : venues_) drop(b);
    for (PushButton*& b : races_) drop(b);
}

void RaceProgramWindow::paint() {
    mainWindowGroup.drawGroupPicture(pic::mainwin::OfficeBackdrop, 0, 0, kRasterCopy, *this);
    drawPanelRect(*this, Rect{64, 48, 480, 224}, 3);
    for (std::uint32_t i = 0; i < choice.venueCount(); ++i) {
        // The names begin 40 to the right of the race buttons, which are 40 wide.
        const int x = 72 + 192 * static_cast<int>(i);
        drawCachedPicture(mainPictureCache, pic::VenueColumnPlate, x, 288, kRasterCopy, *this);
        for (std::uint32_t j = 0; j < 7; ++j) {
            const RaceId race = raceAt(i, j);
            // A slot without a race leaves its row blank.
            if (!isValidRaceId(race)) continue;
            const int y = 314 + 24 * static_cast<int>(j);
            setTextColour(kRasterTransparent, slotHasPlayersRunner(i, j) ? kMarkedRed : kNearBlack, 0);
            drawRaceName(*this, x + 2, y, race, 14);
            drawGradeUnderline(*this, race, x + 2, y);
        }
    }
    // The backdrop and panel have just covered the information, so it is drawn again for the race
    // still under the pointer.
    if (hovered != kNoHoveredRace) drawRaceInformation(hovered);
}

// Clears the inside of the panel, 8 in from its edge on each side, and draws the divider again
// because the fill wipes it. The race's description stands above y 128, the entrants below.
void RaceProgramWindow::clearInformation() {
    fillBackground(*this, 72, 56, 464, 208, 3);
    drawLine(72, 128, 536, 128, 0xFFFF, kRasterCopy, kNearBlack);
}

// Splits the index back into group and race: 12 is group 1, race index 5. It draws over what is
// there, so a change of race needs clearInformation() first.
void RaceProgramWindow::drawRaceInformation(std::uint32_t index) {
    const std::uint32_t venue = index / 7;
    const std::uint32_t j = index % 7;
    const RaceId race = raceAt(venue, j);
    if (!isValidRaceId(race)) return;
    setTextColour(kRasterTransparent, kNearBlack, 0);
    char text[160];
    formatString(text, "%s%s", trackName(raceTrackAt(venue, currentMonth(), 0, 0, 0)), raceNumberName(j));
    printText(72, 56, text, kNoTextLimit);
    printText(152, 56, raceShortNameOf(race), kNoTextLimit);
    formatString(text, "%s%s%s　%s"_sj.c_str(), raceAgeConditionShortName(race), raceSexConditionMark(race),
                 raceMixedLabel(race), raceEntryKindNameOf(race));
    printText(96, 80, text, kNoTextLimit);
    formatString(text, "%s%dｍ　%-14s　%s"_sj.c_str(), raceSurface(race) == 0 ? "芝"_sj.c_str() : "ダ"_sj.c_str(),
                 raceDistance(race), raceGradeNameOf(race), raceWeightRuleName(race));
    printText(96, 104, text, kNoTextLimit);
    const std::uint32_t slot = weekSlotIndex(venue, programmeDay(), j);
    // The description stays for a cancelled race, but the notice takes the place of the entrants.
    if (!isHeld(venue, j)) {
        setTextColour(kRasterTransparent, kMarkedRed, 0);
        printText(256, 208, "レース中止"_sj.c_str(), kNoTextLimit);
        return;
    }
    for (std::uint32_t k = 0; k < 16; ++k) {
        const std::uint32_t horse = weeklyEntrantAt(slot, k);
        if (!isValidHorseId(horse)) continue;
        // Two columns of eight: entrant 10 stands at x 320, y 168. An invalid entrant leaves its
        // line empty, since the position comes from k.
        const int x = k < 8 ? 80 : 320;
        const int y = 136 + 16 * static_cast<int>(k % 8);
        setTextColour(kRasterTransparent, isPlayersHorse(horse) ? kMarkedRed : kNearBlack, 0);
        printText(x, y, horseNameWithMark(horse, 1), kNoTextLimit);
    }
}

void RaceProgramWindow::onTick(EventRecord& event) {
    if (busy) return;
    const int x = event.x;
    const int y = event.y;
    std::uint32_t index = kNoHoveredRace;
    for (std::uint32_t i = 0; i < choice.venueCount(); ++i) {
        const int left = 32 + 192 * static_cast<int>(i);
        // The edges are left out, so y runs from 313 to 479 and the division gives at most 6. The
        // point 250, 390 lies in group 1, and 78 / 24 = 3 makes the index 10. The gaps between the
        // columns count as no race.
        if (x > left && x < left + 176 && y > 312 && y < 480) index = 7 * i + static_cast<std::uint32_t>(y - 312) / 24;
    }
    // Redraws only when the pointer moves to another race or off the races, not on each tick.
    if (index == hovered) return;
    beginDraw(*this);
    hovered = index;
    clearInformation();
    if (index != kNoHoveredRace) drawRaceInformation(index);
    endDraw(*this);
}

// Runs before the modal loop and holds busy while its messages are up, so the window under them
// does not answer.
void RaceProgramWindow::greet() {
    busy = true;
    const std::uint32_t honour = honourVenue();
    char text[512];
    if (honour != kNoVenue) {
        // The horse is set before the greeting is fetched and shown, so that the text can name it.
        setMessageMemorialHorse(newYearHonourHorse(), 0);
        formatString(text, messageText(msg::HonourDayGreeting).c_str(),
                     trackName(raceTrackAt(honour < 3 ? honour : 0, currentMonth(), 0, 0, 0)));
        showMessageOnce(currentSecretaryPortrait(), text, mainWindowHandle());
    } else if (tryEvent(kHonourEventRow, kHonourEventColumn) == 0) {
        // The plain greeting is for the case that tryEvent() answers 0; another answer leaves it
        // out.
        formatString(text, messageText(msg::RaceProgrammeGreeting).c_str(), raceKeyDayName(programmeDay()));
        showMessageOnce(currentSecretaryPortrait(), text, mainWindowHandle());
    }
    busy = false;
}

// Turns a click into a change of the choice, after which one common step brings the buttons in
// line. Nothing returns early once busy is set, so it is lowered again on each path.
void RaceProgramWindow::onEvent(EventRecord& event) {
    if (busy) return;
    busy = true;
    // Anything but a left click is no command; a right click decides.
    ProgramCommand command = commandOf<ProgramCommand>(event.type == kEventLeftButton ? event.code : -1);
    if (event.type == kEventRightButton) {
        // Waits for the button to come up before deciding, since the decision may open a question
        // that the same press could reach.
        waitRelease(mainWindowHandle());
        command = ProgramCommand::Done;
    }
    // Both offsets are computed for any command and count only within their ranges. Command 1550
    // gives venue 5, which is no venue, and race 2, which is taken.
    const int venue = commandOffset(command, ProgramCommand::FirstVenue);
    const int race = commandOffset(command, ProgramCommand::FirstRace);
    bool changed = true;
    if (command == ProgramCommand::Proposal) {
        // The marks are emptied because autoFollowRaces() only adds. The G1 venue found when the
        // window was prepared is kept and used again.
        choice.followed = {};
        choice.selectedVenue = bestFollowVenue(choice);
        autoFollowRaces(choice);
    } else if (command == ProgramCommand::FromRunners) {
        choice.selectedVenue = bestFollowVenue(choice);
        for (std::uint32_t i = 0; i < choice.venueCount(); ++i) {
            // Overwrites each mark, so races without a runner of the player lose theirs.
            for (std::uint32_t j = 0; j < 7; ++j) choice.setFollowed(i, j, slotHasPlayersRunner(i, j));
        }
    } else if (command == ProgramCommand::AllHeld) {
        for (std::uint32_t i = 0; i < choice.venueCount(); ++i) {
            // Adds the held races and keeps marks that are already set.
            for (std::uint32_t j = 0; j < 7; ++j) choice.setFollowed(i, j, isHeld(i, j) || choice.isFollowed(i, j));
        }
    } else if (command == ProgramCommand::NoRaces) {
        choice.selectedVenue = 0;
        for (std::uint32_t i = 0; i < choice.venueCount(); ++i) {
            for (std::uint32_t j = 0; j < 7; ++j) {
                if (isHeld(i, j)) choice.setFollowed(i, j, false);
            }
        }
    } else if (command == ProgramCommand::Done) {
        // Deciding alters no mark, so the buttons need no refresh.
        changed = false;
        // With a followed race the window closes at once. Without one the player is asked, and yes
        // ends the loop with -1, which applyRaceProgram() takes as no choice; otherwise the window
        // stays open.
        if (choice.anyFollowed()) {
            setModalResult(1);
            requestModalExit();
        } else if (askYesNoOnce(currentSecretaryPortrait(), messageText(msg::AskWatchNoRace).c_str(),
                                mainWindowHandle()) == 1) {
            setModalResult(-1);
            requestModalExit();
        }
    } else if (venue >= 0 && venue < 3) {
        choice.selectedVenue = static_cast<std::uint32_t>(venue);
    } else if (race >= 0 && race < 21) {
        const auto k = static_cast<std::uint32_t>(race);
        // Index 12 toggles race index 5 of group 1. The selected venue stays as it is.
        choice.setFollowed(k / 7, k % 7, !choice.isFollowed(k / 7, k % 7));
    } else {
        changed = false;
    }
    if (changed) {
        beginDraw(*this);
        refreshButtons();
        endDraw(*this);
    }
    busy = false;
}

}  // namespace

// Prepares the proposal, lets the player change it and writes it to the game state. The greeting
// comes after show(), so it appears over the finished window.
void showRaceProgram() {
    RaceProgramWindow window;
    prepareRaceProgram(window.choice);
    // With this option off the proposal is applied as it stands and no window opens.
    if (optionFlag11() == 0) {
        applyRaceProgram(window.choice, 1);
        return;
    }
    window.show();
    window.greet();
    const int r = runModal(mainWindowHandle());
    window.hide();
    window.removeControls();
    // Any result but -1 counts as a decision, so the choice is applied as it stood when the loop
    // ended.
    applyRaceProgram(window.choice, r == -1 ? -1 : 1);
}

}  // namespace qv
