/*
 * Offers the player a trip to an away race one of his horses runs in, and draws the pictures and
 * field sheet of such a race. The offer collects his runners from the area's race slots, puts the
 * richest race first, introduces it, lets the trainer or jockey speak and then asks whether to
 * travel. These talks print into the shared message window, which has to be open before the first
 * line. The sheet and the backdrop are short-lived windows over the main window that share one
 * painting routine for the picture.
 */
#include "raceday/AwayTrip.h"

#include <algorithm>
#include <vector>

#include "MessageIds.h"
#include "PictureIds.h"
#include "engine/Application.h"
#include "engine/Format.h"
#include "engine/GroupPictureFile.h"
#include "engine/Random.h"
#include "engine/ShiftJis.h"
#include "engine/SoundManager.h"
#include "game/world/GameState.h"
#include "platform/SjisLiteral.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceNames.h"
#include "programme/world/RaceOpenTable.h"
#include "programme/world/RaceTracks.h"
#include "programme/world/WeeklyRaceSlots.h"
#include "race/rules/RaceConditions.h"
#include "race/rules/RunnerTable.h"
#include "raceday/RaceDayViews.h"
#include "raceday/world/RaceCard.h"
#include "stable/Services.h"
#include "ui/DrawingFunctions.h"
#include "ui/InputWaits.h"
#include "ui/MessageWindow.h"
#include "ui/Popup.h"
#include "ui/views/GameMessageReader.h"
#include "world/CareerChain.h"
#include "world/CareerFigures.h"
#include "world/EnumerationNames.h"
#include "world/HorseRecords.h"
#include "world/Jockeys.h"
#include "world/PlayerRecord.h"
#include "world/Trainers.h"

namespace qv {

using namespace plat::literals;

namespace {

// Shared by the field sheet and the plain backdrop; each is hidden again before the function that
// shows it returns.
constexpr std::uint16_t kFieldSheetWindowId = 242;

// A row counts for a horse that has won both first and second and now runs in target.
struct CrownRow {
    RaceId first, second, target;
};
// The order matters: introduceAwayRace picks its lines by row number. The three targets differ, so
// a race matches one row at most.
constexpr CrownRow kCrownRows[3] = {{race_id::EpsomDerby, race_id::KingGeorge, race_id::Arc},
                                    {race_id::KentuckyDerby, race_id::Preakness, race_id::Belmont},
                                    {race_id::UnicornStakes, race_id::DerbyGrandPrix, race_id::SuperDirtDerby}};

// prize is the sort key that decides which race the talk is about.
struct AwayRecord {
    RaceId race;
    std::uint32_t prize, horse;
};

// The music of the race day at home.
MusicNumber homeRaceDayMusic() { return ownHorseRunsG1ThisWeek() != 0 ? 3 : 2; }

// The place the talks name: the track of a local race, else the track's country.
const char* awayPlace(std::uint32_t area, RaceId race) {
    const std::uint32_t track = raceTrackId(race);
    return area == 5 ? trackName(track) : countryName(trackCountry(track));
}

void sayOnAwayTrip(MessageNumber message) {
    printMessage(messageText(message).c_str(), ClearFirst::Yes, WaitClick::Yes);
}

// Messages use one to three of the texts; the unused ones stay empty strings. The arguments are
// all strings, so a message with a number in its format does not belong here.
void awaySayFormatted(MessageNumber message, const char* a, const char* b = "", const char* c = "") {
    char text[512];
    formatString(text, messageText(message).c_str(), a, b, c);
    printMessage(text, ClearFirst::Yes, WaitClick::Yes);
}

// A horse on a crown row gets a single line and the talk ends there; row 3, no match, falls
// through to the ordinary introduction of three lines.
void introduceAwayRace(std::uint32_t area, RaceId race, std::uint32_t horse) {
    setMessageHorse(horse, 0);
    const std::uint32_t row = awayCrownRow(race, horse);
    std::uint16_t names[1] = {0xFFFF};
    std::uint32_t starts = 0;
    std::uint32_t byArea[3] = {};
    // Only the wins and starts are used afterwards; names and byArea just receive the rest of the
    // answer.
    const std::uint32_t wins = horseMainWins(horse, 1, names, &starts, byArea, false);
    // The test for a win keeps out a horse with no counted starts, where 0 == 0 would otherwise
    // pass as unbeaten.
    const bool unbeaten = wins > 0 && wins == starts;
    if (row == 0) return sayOnAwayTrip(unbeaten ? msg::AwayCrownUnbeatenFinalLeg : msg::AwayCrownFinalLeg);
    if (row == 1) return sayOnAwayTrip(unbeaten ? msg::AwayCrownUnbeatenBid : msg::AwayCrownBid);
    if (row == 2) return sayOnAwayTrip(msg::AwayCrownLastRace);
    const std::uint32_t track = raceTrackId(race);
    if (area == 5)
        awaySayFormatted(msg::AwayRunsAtLocalTrackToday, trackName(track), raceShortNameOf(race));
    else
        awaySayFormatted(msg::AwayRunsAbroadToday, countryName(trackCountry(track)), trackName(track),
                         raceShortNameOf(race));
    awaySayFormatted(msg::AwayRaceDrawsStrongField, raceShortNameOf(race));
    sayOnAwayTrip(msg::AwayLookingForwardToRace);
}

// Sets the trainer, jockey and horse for the messages before any line is said. A graded G1 abroad
// gets a staged phone call, any other race one line naming the track.
void awayRaceTeamTalk(std::uint32_t area, RaceId race, std::uint32_t horse) {
    const std::uint32_t trainer = horseTrainer(horse);
    const std::uint32_t jockey = entrantJockeyOfHorse(horse);
    setMessageTrainer(trainer, 0);
    setMessageJockey(jockey, 0);
    setMessageHorse(horse, 0);
    if (isAbroadGradedRace(race) && isG1Race(race)) {
        // The window is closed for the ringing sound and opened anew under the secretary, who
        // announces the call before the face changes to the caller.
        closeMessageWindow();
        playTalkStartSound1();
        openMessageWindow(currentSecretaryPortrait(), "", mainWindowHandle());
        awaySayFormatted(msg::AwayPhoneCallFrom, awayPlace(area, race));
        playTalkStartSound2();
        const char* name = raceShortNameOf(race);
        switch (randomBelow(3)) {
        case 0:
            setMessageFace(jockeyFaceId(jockey));
            awaySayFormatted(msg::AwayJockeyCallsIn, name);
            sayOnAwayTrip(msg::AwayJockeyUsedToGround);
            sayOnAwayTrip(msg::AwayJockeyCanCompete);
            sayOnAwayTrip(msg::AwayJockeyWillDoHisBest);
            break;
        case 1:
            setMessageFace(trainerFaceId(trainer));
            awaySayFormatted(msg::AwayTrainerCallsIn, name);
            sayOnAwayTrip(msg::AwayTrainerOverTravel);
            sayOnAwayTrip(msg::AwayTrainerJockeyConfident);
            sayOnAwayTrip(msg::AwayTrainerAwaitResult);
            break;
        // The third draw is the one where both speak, so the face changes again halfway.
        default:
            setMessageFace(jockeyFaceId(jockey));
            awaySayFormatted(msg::AwayJockeyCallsIn, name);
            sayOnAwayTrip(msg::AwayJockeyHorseThriving);
            setMessageFace(trainerFaceId(trainer));
            sayOnAwayTrip(msg::AwayTrainerOnSchedule);
            sayOnAwayTrip(msg::AwayTrainerReadyForRace);
            break;
        }
        playTalkEndSound();
    } else {
        awaySayFormatted(msg::AwayConnectionsAtTrack, trackName(raceTrackId(race)));
    }
    // The callers leave their own face in the window; the question that follows is put under the
    // secretary's.
    setMessageFace(currentSecretaryPortrait());
}

// Asks in turn whether to travel and whether to stay until one gets a Yes, so there is no way out
// without a decision. No, No, Yes returns 1; No, Yes returns 0.
std::uint32_t askTravelToAwayRace(std::uint32_t area, RaceId race, std::uint32_t horse) {
    const char* place = awayPlace(area, race);
    setMessageTrainer(horseTrainer(horse), 0);
    char text[512];
    for (;;) {
        formatString(text, messageText(msg::AskTravelToWatch).c_str(), place);
        if (askInMessageWindow(text, ClearFirst::Yes) == 1) {
            awaySayFormatted(msg::TravelToWatchAgreed, place);
            return 1;
        }
        if (askInMessageWindow(messageText(msg::AskStayAtHome).c_str(), ClearFirst::Yes) == 1) {
            sayOnAwayTrip(msg::ResultWillBeReported);
            return 0;
        }
    }
}

// race has to be set before the window is shown, since paint reads it.
class RaceFieldSheetWindow : public Window {
public:
    void paint() override;
    int onLeftButton(EventRecord&) override {
        // Ends the modal loop that showRaceFieldSheet is waiting in; the window itself is hidden
        // there.
        requestModalExit();
        return 1;
    }
    RaceId race{};
};

void RaceFieldSheetWindow::paint() {
    drawAwayRacePicture(*this, race);
    const std::uint32_t n = std::min(raceRunnerCount(), kMaxRunners);
    const int y0 = fieldSheetTop(n);
    // The panel starts 80 pixels above the first runner to hold the two heading lines. With 16
    // runners y0 is 160, so it runs from 80 to 496 and stays inside the 512-pixel window.
    drawPanelRect(*this, Rect{96, y0 - 80, 608, 20 * static_cast<int>(n) + 96}, 1);
    char text[160];
    // A versus race is a race of its own: its name, course and distance are the stored
    // conditions', and its runners are the stand-alone field, none of them the player's.
    const bool versus = versusModeActive() != 0;
    if (versus) {
        copyString(text, standAloneRaceConditions().raceNameText());
    } else {
        formatString(text, "%s(%s)", raceName(race), raceGradeNameOf(race));
    }
    // Centred by counting 8 pixels for each unit of length: a text of 20 starts at (800 - 160) / 2
    // = 320.
    drawOutlinedText(*this, (800 - 8 * static_cast<int>(stringLength(text))) / 2, y0 - 64, text, kWhite, kNearBlack);
    // In a versus race the race id is not asked for track, surface or distance; they come from the
    // current race, as the name above comes from its conditions.
    const std::uint32_t track = versus ? currentRaceTrack() : raceTrackId(race);
    const char* surface = versus ? surfaceName(currentRaceSurface()) : raceSurfaceName(race);
    const std::uint32_t metres = versus ? currentRaceDistance() : raceDistance(race);
    formatString(text, "%s競馬場  %s%4dｍ  %s・%s"_sj.c_str(), trackName(track), surface, metres,
                 weatherShortName(currentRaceWeather()), goingName(currentRaceGoing()));
    drawOutlinedText(*this, (800 - 8 * static_cast<int>(stringLength(text))) / 2, y0 - 32, text, kWhite, kNearBlack);
    const ProgrammeRunnerTable& table = programmeRunnerTable();
    for (std::uint32_t i = 0; i < n; ++i) {
        // Runners are indexed from 0 but numbered from 1 on the sheet, one every 20 pixels.
        formatString(text, "%y  %-26s  %s%y  %dkg  %-12s  %dkg"_sj.c_str(), i + 1, runnerNameWithMark(i),
                     sexName(runnerSex(i)), runnerAge(i), runnerWeightCarried(i), runnerJockeyName(i), runnerBodyWeight(i));
        // The sheet's panel is the light card of the lists: its lines are outlined as the result
        // table's are, so that the white reads on it, and the player's runner is a light red, as
        // the plain red inside the outline reads at 3.7:1.
        const bool players = !versus && table.isPlayersRunner(i) != 0;
        drawOutlinedText(*this, 128, y0 + 20 * static_cast<int>(i), text, players ? kLightRed : kWhite, kNearBlack);
    }
}

// Takes no clicks, as it is shown and hidden again without a modal loop. race must be set first
// here too.
class AwayPictureWindow : public Window {
public:
    void paint() override { drawAwayRacePicture(*this, race); }
    RaceId race{};
};

}  // namespace

// Returning false from the callback stops the walk. The first entry met for the race decides, win
// or not, and further entries for it are not looked at. Places count from 0, so 0 is the win and
// 15 the last accepted.
bool horseWonRace(std::uint32_t horse, RaceId race) {
    bool won = false;
    walkCareerChain(horse, false, [&](const CareerResult& result) {
        // A place past the field (a damaged chain) ends the walk at this race.
        if (result.place >= 16) return false;
        if (raceOfKey(result.key) != race) return true;
        won = result.place == 0;
        return false;
    });
    return won;
}

// Returns the matching row, or 3 for none. Arc gives 0 for a horse that has won EpsomDerby and
// KingGeorge. The target is compared first, so the career is walked only for a race that could
// match.
std::uint32_t awayCrownRow(RaceId race, std::uint32_t horse) {
    for (std::uint32_t row = 0; row < 3; ++row) {
        const CrownRow& c = kCrownRows[row];
        if (c.target == race && horseWonRace(horse, c.first) && horseWonRace(horse, c.second)) return row;
    }
    return 3;
}

// Returns 1 when the player travels, 0 when he stays or has no runner in the area. Music is
// started in either case.
std::uint32_t askAwayRaceTrip(std::uint32_t area) {
    std::vector<AwayRecord> records;
    // A local card is searched in slot 0 alone, the others in slots 0 to 13.
    const std::uint32_t last = area == 5 ? 0 : 13;
    for (std::uint32_t j = 0; j <= last; ++j) {
        const RaceId race = raceOpenAt(area, currentMonth(), currentWeek(), raceCardDay(), j);
        if (!isValidRaceId(race)) continue;
        // One horse stands for each slot, so two of the player's runners in the same race make one
        // record.
        const std::uint32_t horse = firstPlayerRunnerInSlot(area, raceCardDay(), j);
        if (isValidHorseId(horse)) records.push_back({race, racePrize(race, 0), horse});
    }
    if (records.empty()) {
        playMusic(homeRaceDayMusic(), 1, 0);
        return 0;
    }
    playMusic(area == 3 ? 5 : area == 4 ? 4 : homeRaceDayMusic(), 1, 0);
    // Richest first; being stable, the sort leaves races of equal prize in slot order.
    std::stable_sort(records.begin(), records.end(), [](const AwayRecord& a, const AwayRecord& b) { return a.prize > b.prize; });
    if (!gameMessageWindow().isMessageWindowOpen()) openMessageWindow(currentSecretaryPortrait(), "", mainWindowHandle());
    const AwayRecord& first = records[0];
    introduceAwayRace(area, first.race, first.horse);
    awayRaceTeamTalk(area, first.race, first.horse);
    // Only the second race is named, and only if it is graded abroad. Two records get the "one
    // more" line, three or more the "several" line.
    if (records.size() >= 2 && isAbroadGradedRace(records[1].race)) {
        // The message horse changes to the second runner for this line; the question after it is
        // again about the first race.
        setMessageHorse(records[1].horse, 0);
        awaySayFormatted(records.size() == 2 ? msg::AwayAlsoRunsOneMore : msg::AwayAlsoRunsSeveral,
                         raceShortNameOf(records[1].race));
    }
    const std::uint32_t result = askTravelToAwayRace(area, first.race, first.horse);
    closeMessageWindow();
    return result;
}

// The top of the first runner's line. Each runner short of 16 moves it down 5 pixels, which keeps
// a small field from hugging the top: 16 give 160, 10 give 190.
int fieldSheetTop(std::uint32_t runners) { return (16 - static_cast<int>(runners)) * 5 + 160; }

// The tests run in order and the first match wins, so OverseasCup gets its own picture whatever
// the later tests would say of it. A race that matches none keeps the ordinary racecourse.
void drawAwayRacePicture(TextCanvas& canvas, RaceId race) {
    MainWindowKey picture = pic::mainwin::RacecourseBackdrop;
    if (race == race_id::OverseasCup)
        picture = pic::mainwin::AmericaSceneRaceBackdrop;
    else if (isEuropeGradedRace(race))
        picture = pic::mainwin::OverseasRaceBackdrop;
    else if (isUsaGradedRace(race))
        picture = pic::mainwin::AmericaRaceBackdrop;
    else if (isAlternateSceneRace(race))
        picture = pic::mainwin::AlternateRacecourseBackdrop;
    mainWindowGroup.drawGroupPicture(picture, 0, 0, kRasterCopy, canvas);
}

// Blocks until a click on the sheet ends the modal loop. The window is a local object, so it is
// hidden before it goes out of scope.
void showRaceFieldSheet(RaceId race) {
    RaceFieldSheetWindow window;
    window.race = race;
    window.placeWindow(mainWindowHandle(), kFieldSheetWindowId, kPopupWindowFlags, 0, 0, 800, 512);
    beginDraw(window);
    window.showWindow();
    endDraw(window);
    runModal(mainWindowHandle());
    window.hideWindow();
}

// Returns at once, with no loop to wait in. kNoRace stands for the home screen instead of a
// picture.
void showAwayRaceBackdrop(RaceId race) {
    if (race == kNoRace) {
        openHomeScreen(3);
        return;
    }
    // Hiding a plain window leaves its picture on the screen.
    AwayPictureWindow picture;
    picture.race = race;
    picture.placeWindow(mainWindowHandle(), kFieldSheetWindowId, kPopupWindowFlags, 0, 0, 800, 512);
    beginDraw(picture);
    picture.showWindow();
    endDraw(picture);
    picture.hideWindow();
}

// The message window is closed first, and only if it is open, so this can be called whether or not
// a talk is still up.
void closeAwayRaceScreens() {
    if (gameMessageWindow().isMessageWindowOpen()) closeMessageWindow();
    closeHomeScreen(0);
}

void noteAwayRacesRunning() {
    static const char* const kAreaNames[3] = {"米国"_sj.c_str(), "欧州"_sj.c_str(), "地方"_sj.c_str()};
    const std::uint32_t kind = raceCardKind();
    char text[256];
    // Kinds 3, 4 and 5 pick names 0, 1 and 2; any other kind falls back to the last name, which
    // keeps the index in range.
    formatString(text, messageText(msg::AwayRacesRunning).c_str(), kAreaNames[kind >= 3 && kind <= 5 ? kind - 3 : 2]);
    // Does not wait for a click, so the caller carries on straight after the line is printed.
    printMessage(text, ClearFirst::Yes, WaitClick::No);
}

}  // namespace qv
