// The result screen after a race: a plain result table for a race of its own, an overseas or
// a local race; for a home race the racecourse's finish board with its lamps (flashing while
// a photo is decided), then the full result with the odds of the paying tickets.
#include <cstdint>

#include "PictureIds.h"
#include "RaceKeys.h"
#include "engine/Application.h"
#include "engine/EventRecord.h"
#include "engine/Format.h"
#include "engine/GroupPictureFile.h"
#include "engine/PictureCache.h"
#include "engine/ShiftJis.h"
#include "engine/SoundManager.h"
#include "engine/TextCanvas.h"
#include "platform/Platform.h"
#include "platform/SjisLiteral.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceKey.h"
#include "programme/world/RaceNames.h"
#include "programme/world/RaceTracks.h"
#include "race/rules/LastRaceResult.h"
#include "race/rules/RaceConditions.h"
#include "race/rules/RunnerTable.h"
#include "raceday/RaceRun.h"
#include "raceday/rules/BettingPools.h"
#include "raceday/world/RaceCard.h"
#include "ui/DrawingFunctions.h"
#include "ui/InputWaits.h"
#include "ui/Popup.h"
#include "world/EnumerationNames.h"

namespace qv {

using namespace plat::literals;

namespace {

constexpr std::uint16_t kBoardWindowId = 241;
// Margin codes below this have a plate picture; this value and above draw the empty frame, so it
// doubles as the request for a blank.
constexpr std::uint32_t kBlankCode = 20;
constexpr EffectNumber kPhotoDecidedEffect = 32;
constexpr EffectNumber kBigPayoutEffect = 35;
// Odds are held in tenths, so 1000 means 100.0 times the stake, or 10000 yen for a 100-yen ticket.
constexpr std::uint32_t kBigOdds = 1000;

void logLine(const char* line) {
    if (plat::hasBackend()) plat::backend().log(line);
}

// Text in the face colour on a black outline.
void printOutlined(TextCanvas& canvas, int x, int y, const char* text, Colour face) {
    drawOutlinedText(canvas, x, y, text, face, kNearBlack);
}

// Reckons 8 pixels for each unit of stringLength. A text of length 40 in a width of 800 takes 320
// pixels and starts 240 to the right of left. A text wider than the span gets a negative offset
// and starts before left.
int centredX(const char* text, int left, int width) {
    return left + (width - static_cast<int>(stringLength(text)) * 8) / 2;
}

// The drawing methods write straight to this window between beginDraw and endDraw, and paint adds
// nothing. Small helpers such as picture, the number, margin and time methods expect the caller to
// have opened that pair, while drawPhotoLamp, drawFinishBoard and the two result tables open their
// own.
class ResultBoardWindow : public PopupWindow {
public:
    // The board covers the screen and takes the click that ends it.
    void onEvent(EventRecord& event) override {
        // Either mouse button or a key ends the modal loop that showResultBoard starts once the
        // drawing is done.
        if (event.type == kEventLeftButton || event.type == kEventRightButton || event.type == kEventKey) {
            requestModalExit();
        }
    }
    void onTick(EventRecord&) override {}
    void paint() override {}

    void open() {
        placePopup(mainWindowHandle(), kBoardWindowId, 0, 0, 800, 512);
        beginDraw(*this);
        showPopup();
        endDraw(*this);
    }

    void picture(PictureId picture, int x, int y) {
        drawCachedPicture(mainPictureCache, picture, x, y, kRasterCopy, *this);
    }

    // Takes a zero-based runner; kMaxRunners or more means a blank cell. Runner 11 becomes number
    // 12, with the 1 at x and the 2 at x + 44. For numbers below 10 the tens cell is not touched,
    // so it keeps what was drawn there before.
    void drawBoardNumber(int x, int y, std::uint32_t runner) {
        if (runner >= kMaxRunners) {
            picture(pic::BlankBoardDigit, x, y);
            picture(pic::BlankBoardDigit, x + 44, y);
            return;
        }
        const std::uint32_t number = runner + 1;
        if (number >= 10) picture(pic::FinishBoardDigits + static_cast<std::int32_t>(number / 10), x, y);
        picture(pic::FinishBoardDigits + static_cast<std::int32_t>(number % 10), x + 44, y);
    }

    // The frame is two stacked pieces left of the plate. The blank branch covers the same three
    // spots, so it fully wipes a margin shown earlier, which the photo flashing relies on.
    void drawBoardMargin(int x, int y, std::uint32_t code) {
        if (code < kBlankCode) {
            picture(pic::MarginFrameUpper, x - 36, y);
            picture(pic::MarginFrameLower, x - 36, y + 20);
            picture(pic::FinishBoardMarginPlates + static_cast<std::int32_t>(code), x, y);
            return;
        }
        picture(pic::BlankMarginFrame, x - 36, y);
        picture(pic::BlankMarginFrame, x - 36, y + 20);
        picture(pic::BlankMarginPlate, x, y);
    }

    // The time comes in tenths of a second. For 1234 the minutes are 1234 / 600 = 2, the seconds
    // 123 % 60 = 3, drawn as 0 and 3, and the last digit is 4, giving 2:03.4.
    void drawBoardTime(int x, int y, std::uint32_t tenths, bool withMinutes) {
        if (withMinutes) picture(pic::FinishBoardTimeDigits + static_cast<std::int32_t>(tenths / 600 % 60), x, y);
        const std::uint32_t seconds = tenths / 10 % 60;
        picture(pic::FinishBoardTimeDigits + static_cast<std::int32_t>(seconds / 10), x + 28, y);
        picture(pic::FinishBoardTimeDigits + static_cast<std::int32_t>(seconds % 10), x + 52, y);
        picture(pic::FinishBoardTimeDigits + static_cast<std::int32_t>(tenths % 10), x + 80, y);
    }

    // State 1 lights the decided lamp with its mark; other values show the lamp as still on. Both
    // lamps share the position 220, 48, so the decided one replaces the other.
    void drawPhotoLamp(std::uint32_t state) {
        beginDraw(*this);
        if (state == 1) {
            picture(pic::PhotoLampMark, 204, 20);
            picture(pic::PhotoLampDecided, 220, 48);
        } else {
            picture(pic::PhotoLampOn, 220, 48);
        }
        endDraw(*this);
    }

    void drawBoardRow(std::uint32_t row, bool blank) {
        const LastRaceResult& result = lastRaceResult();
        // Rows are 56 pixels apart, from y 80 for the winner to y 304 for fifth place. Passing
        // kMaxRunners asks drawBoardNumber for its blank cells.
        drawBoardNumber(80, 80 + 56 * static_cast<int>(row), blank ? kMaxRunners : result.resultRunnerAtPlace(row));
    }
    void drawBoardRowMargin(std::uint32_t row, bool blank) {
        const LastRaceResult& result = lastRaceResult();
        // A margin belongs between two places: row 1 lands at y 116, between the numbers at 80 and
        // 136. Row 0 has nobody ahead of it, so drawFinishBoard starts the margins at row 1.
        drawBoardMargin(216, 60 + 56 * static_cast<int>(row), blank ? kBlankCode : result.resultMarginAtPlace(row));
    }

    // Kind 3 shows the numbers one by one; kinds 0-2 draw the board at once: 1 blank, 2 only
    // the places past the photo.
    void drawFinishBoard(std::uint32_t kind) {
        // The board has five places, and a smaller field uses as many rows as it has runners.
        const std::uint32_t rows = raceRunnerCount() < 5 ? raceRunnerCount() : 5;
        if (kind == 3) {
            for (std::uint32_t row = 0; row < rows; ++row) {
                // Each number gets its own draw pair, closed before the wait, so that it is on the
                // screen during the pause of three tenths. Input cuts a pause short, and the
                // margins follow together after the last number.
                beginDraw(*this);
                drawBoardRow(row, false);
                endDraw(*this);
                waitInputOrTenths(3, mainWindowHandle());
            }
            beginDraw(*this);
            for (std::uint32_t row = 1; row < rows; ++row) drawBoardRowMargin(row, false);
            endDraw(*this);
            return;
        }
        const std::uint32_t photo = lastRaceResult().resultPhotoCount();
        beginDraw(*this);
        for (std::uint32_t row = 0; row < rows; ++row) {
            // With a photo count of 1, kind 2 leaves the numbers of rows 0 and 1 undrawn. Skipped
            // cells are not wiped; they keep what the previous pass left, which is why kind 1
            // draws every row blank.
            if (!(kind == 2 && row <= photo)) drawBoardRow(row, kind == 1);
            if (row >= 1 && !(kind == 2 && row < photo)) drawBoardRowMargin(row, kind == 1);
        }
        endDraw(*this);
    }

    void printTitle(int left, int width, int titleY, int conditionsY) {
        char line[160];
        const RaceId race = currentRaceId();
        // A programme race is named from its id with its grade, while a stand-alone race carries
        // its own name text in its conditions.
        if (isProgrammeRace()) formatString(line, "%s(%s)"_sj.c_str(), raceName(race), raceGradeNameOf(race));
        else formatString(line, "%s", standAloneRaceConditions().raceNameText());
        printOutlined(*this, centredX(line, left, width), titleY, line, kWhite);
        formatString(line, "%s競馬場  %s%4dｍ  %s・%s"_sj.c_str(), trackName(currentRaceTrack()),
                     surfaceName(currentRaceSurface()), currentRaceDistance(), weatherShortName(currentRaceWeather()),
                     goingName(currentRaceGoing()));
        printOutlined(*this, centredX(line, left, width), conditionsY, line, kWhite);
    }

    // The winner gets a time, later places get their margin. Both are nine columns wide, so 1234
    // tenths reads " 2分 3秒4" and lines up with the right-aligned margins below it.
    static void resultTimeText(char (&out)[32], std::uint32_t place) {
        const LastRaceResult& result = lastRaceResult();
        if (place == 0) {
            const std::uint32_t t = result.resultTimeAtPlace(0);
            formatString(out, " %d分%2d秒%d"_sj.c_str(), t / 600, t / 10 % 60, t % 10);
        } else {
            formatString(out, "%9s", marginName(result.resultMarginAtPlace(place)));
        }
    }

    void showPlainTable() {
        const std::uint32_t n = raceRunnerCount();
        beginDraw(*this);
        if (!isProgrammeRace()) {
            mainWindowGroup.drawGroupPicture(pic::mainwin::SeriesStandings, 0, 0, kRasterCopy, *this);
            shadeWithNearBlack(*this, 0, 0, 800, 512);
        } else {
            mainWindowGroup.drawGroupPicture(plainBackground(), 0, 0, kRasterCopy, *this);
        }
        // Centres the table by field size: 16 runners start at y 160, and 8 start at (8 * 20) / 4
        // + 160 = 200. The panel begins 80 above that to make room for the two title lines.
        const int top = ((16 - static_cast<int>(n)) * 20) / 4 + 160;
        drawPanel(*this, 120, top - 80, 560, static_cast<int>(n) * 20 + 96, 1);
        printTitle(0, 800, top - 64, top - 32);
        const LastRaceResult& result = lastRaceResult();
        RunnerTable* table = result.resultRunnerTable();
        for (std::uint32_t i = 0; i < n; ++i) {
            const std::uint32_t runner = result.resultRunnerAtPlace(i);
            // The result may have no runner table; then no row is marked as the player's.
            const bool players = table != nullptr && table->isPlayersRunner(runner) != 0;
            char line[160];
            // Place, gate and runner are zero-based inside the program, so each is raised by one
            // for display.
            formatString(line, "%y着  %y枠%y番 %-26s  %-12s "_sj.c_str(), i + 1, runnerGate(runner) + 1, runner + 1,
                         isProgrammeRace() ? runnerName(runner) : runnerNameWithMark(runner), runnerJockeyName(runner));
            char time[32];
            resultTimeText(time, i);
            appendString(line, time);
            // The player's runners in a light red: the near-black outline around the lines would
            // take the plain red's contrast down to 3.7:1.
            printOutlined(*this, 136, top + 20 * static_cast<int>(i), line, players ? kLightRed : kWhite);
        }
        endDraw(*this);
    }

    // The order of the tests matters. The alternate scene wins over anything the key says, the USA
    // test is made within the overseas branch, and the OverseasCup test is reached only when the
    // key is not a USA one. Local races fall through to the ordinary racecourse.
    MainWindowKey plainBackground() const {
        const RaceId race = currentRaceId();
        if (isAlternateSceneRace(race)) return pic::mainwin::AlternateRacecourseBackdrop;
        RaceKey key = kNoRaceKey;
        programmeRaceConditions().conditionsRaceKey(&key);
        if (isOverseasRaceKey(key)) {
            if (isUsaRaceKey(key)) return pic::mainwin::AmericaRaceBackdrop;
            return race == race_id::OverseasCup ? pic::mainwin::AmericaSceneRaceBackdrop
                                                : pic::mainwin::OverseasRaceBackdrop;
        }
        return pic::mainwin::RacecourseBackdrop;
    }

    // Draws the fixed parts first, then the places, then the lamp, and ends with the full result
    // over the board. The first draw pair is closed before drawFinishBoard, which opens pairs of
    // its own and waits between them.
    void showFinishBoard() {
        const LastRaceResult& result = lastRaceResult();
        beginDraw(*this);
        mainWindowGroup.drawGroupPicture(pic::mainwin::FinishBoard, 0, 0, kRasterCopy, *this);
        drawBoardTime(188, 360, result.resultTimeAtPlace(0), true);
        if (result.resultCourseRecord() != 0 || result.resultNationalRecord() != 0) picture(pic::RecordLamp, 32, 360);
        picture(pic::FinishBoardDigits + static_cast<std::int32_t>((raceCardNumber() + 1) % 10), 48, 24);
        // The remainder keeps the picture index within the four going lamps. The two lamps show
        // the card's goings 0 and 1.
        picture(pic::GoingLamps + static_cast<std::int32_t>(raceCardTrackGoing(0) % 4), 72, 456);
        picture(pic::GoingLamps + static_cast<std::int32_t>(raceCardTrackGoing(1) % 4), 224, 456);
        endDraw(*this);
        const bool photo = result.isPhotoFinish();
        if (photo) {
            logLine("result board photo finish");
            drawPhotoLamp(0);
            // Six passes alternate kind 2 on even passes and kind 1 on odd ones, each lasting up
            // to six tenths, so about 3.6 seconds without input. The last pass is blank, and the
            // kind 0 call after the loop then draws all the places.
            for (std::uint32_t i = 0; i < 6; ++i) {
                logLine(i % 2 == 0 ? "result board flash places" : "result board flash blank");
                drawFinishBoard(i % 2 == 0 ? 2 : 1);
                waitInputOrTenths(6, mainWindowHandle());
            }
            drawFinishBoard(0);
        } else {
            drawFinishBoard(3);
        }
        // The decided lamp is drawn for every home race, but the sound is kept for those that went
        // to a photo.
        drawPhotoLamp(1);
        if (photo) playEffect(kPhotoDecidedEffect, 0, 0, 0);
        showFullResult();
    }

    // Lays the complete order and the payouts over the right side of the board, all in one draw
    // pair so they appear together.
    void showFullResult() {
        const std::uint32_t n = raceRunnerCount();
        const LastRaceResult& result = lastRaceResult();
        RunnerTable* table = result.resultRunnerTable();
        // Centres the block by field size: 16 runners start at y 72, and 8 start at 80 + 72 = 152.
        // The shading adds 164 pixels to the rows, for the titles above and the payouts below.
        const int top = ((16 - static_cast<int>(n)) * 20) / 2 + 72;
        beginDraw(*this);
        shadeWithNearBlack(*this, 316, top - 64, 480, static_cast<int>(n) * 20 + 164);
        printTitle(320, 480, top - 56, top - 32);
        for (std::uint32_t i = 0; i < n; ++i) {
            const std::uint32_t runner = result.resultRunnerAtPlace(i);
            const bool players = table != nullptr && table->isPlayersRunner(runner) != 0;
            char line[160];
            formatString(line, "%y着  %y枠%y番 %y人気 %-26s  "_sj.c_str(), i + 1, runnerGate(runner) + 1, runner + 1,
                         runnerPopularity(runner) + 1, runnerNameWithMark(runner));
            char time[32];
            resultTimeText(time, i);
            // Every row outlined: the shading lets the sky show through, and the first rows
            // stand where it is lightest (plain white read at 3.6:1 there).
            const int y = top + 20 * static_cast<int>(i);
            const Colour face = players ? kLightRed : kWhite;
            printOutlined(*this, 320, y, line, face);
            // The time is printed apart from the row, in a fixed column. Nine characters of 8
            // pixels from x 720 end at 792, just inside the shading, which ends at 796.
            printOutlined(*this, 720, y, time, face);
        }
        const bool big = printPayouts(top + 20 * static_cast<int>(n) + 16);
        endDraw(*this);
        // The sound waits until the draw pair is closed, so the payout is on the screen before it
        // is heard.
        if (big) playEffect(kBigPayoutEffect, 0, 1, 0);
    }

    // The odds of the paying tickets as the payout of a 100-yen ticket; true when one pays
    // 100 times the stake or more.
    bool printPayouts(int p) {
        const LastRaceResult& result = lastRaceResult();
        const std::uint32_t n = raceRunnerCount();
        const std::uint32_t r0 = result.resultRunnerAtPlace(0);
        const std::uint32_t r1 = result.resultRunnerAtPlace(1);
        // The third runner is read even when two places are paid, because placeOdds takes all
        // three.
        const std::uint32_t r2 = result.resultRunnerAtPlace(2);
        const std::uint32_t g0 = runnerGate(r0);
        const std::uint32_t g1 = runnerGate(r1);
        bool big = false;
        // Wraps each odds value on its way into the text: it passes the value on unchanged and
        // remembers whether any reached kBigOdds. Odds that are not printed therefore do not count
        // towards the big payout.
        auto note = [&big](std::uint32_t odds) {
            big = big || odds >= kBigOdds;
            return odds;
        };
        setTextColour(kRasterTransparent, kWhite, 0);
        char line[96];
        // The zero written after the number turns tenths into yen per 100-yen ticket: odds of 35,
        // or 3.5 times, read 350円.
        formatString(line, "%s　%s　%5d0円"_sj.c_str(), betTypeName(0), horseNumberMark(r0), note(winOdds(r0)));
        printText(352, p, line, kNoTextLimit);
        printText(352, p + 24, betTypeName(1), kNoTextLimit);
        // Three places are paid from nine runners up, two for eight or fewer. The same limit
        // decides below whether the runner pair is shown.
        const std::uint32_t places = n > 8 ? 3 : 2;
        const std::uint32_t placed[3] = {r0, r1, r2};
        for (std::uint32_t i = 0; i < places; ++i) {
            formatString(line, "%s　%5d0円"_sj.c_str(), horseNumberMark(placed[i]), note(placeOdds(i, r0, r1, r2)));
            printText(416, p + 24 + 20 * static_cast<int>(i), line, kNoTextLimit);
        }
        // A pair is shown lower number first, whatever the finishing order. Gates 4 and 1, being
        // zero-based, read as 2－5, while the odds lookup still gets them in finishing order.
        formatString(line, "%s　%w－%w　%5d0円"_sj.c_str(), betTypeName(2), (g0 < g1 ? g0 : g1) + 1,
                     (g0 < g1 ? g1 : g0) + 1, note(bracketPairOdds(g0, g1)));
        printText(544, p, line, kNoTextLimit);
        char shown[64];
        formatString(shown, "result board payouts place %u runner pair %s", places, n > 8 ? "yes" : "no");
        logLine(shown);
        if (n > 8) {
            formatString(line, "%s　%s－%s　%5d0円"_sj.c_str(), betTypeName(3), horseNumberMark(r0 < r1 ? r0 : r1),
                         horseNumberMark(r0 < r1 ? r1 : r0), note(runnerPairOdds(r0, r1)));
            printText(544, p + 24, line, kNoTextLimit);
        }
        return big;
    }
};

}  // namespace

// Runs the board from opening to closing and returns once the player has dismissed it. The
// drawing, with its timed waits, is finished before the modal loop starts.
void showResultBoard(bool leaveOnScreen) {
    const plat::WindowHandle window = mainWindowHandle();
    // Waits for the button to be let go, so that a press held over from the previous screen does
    // not carry into the board. The wait before the modal loop does the same for a press that cut
    // a pause short, and the one after it for the closing click.
    waitRelease(window);
    ResultBoardWindow board;
    board.open();
    RaceKey key = kNoRaceKey;
    programmeRaceConditions().conditionsRaceKey(&key);
    // The lamp board is for home programme races; a stand-alone, overseas or local race gets the
    // plain table.
    const bool plain = !isProgrammeRace() || isOverseasRaceKey(key) || isLocalRaceKey(key);
    char line[96];
    formatString(line, "result board %s runners %u", plain ? "table" : "finish", raceRunnerCount());
    logLine(line);
    if (plain) board.showPlainTable();
    else board.showFinishBoard();
    waitRelease(window);
    runModal(window);
    waitRelease(window);
    // Effects are stopped before the window goes, so that a payout sound does not run on into the
    // next screen.
    stopEffect(0, 0, 1);
    stopEffect(1, 0, 1);
    if (leaveOnScreen) {
        board.hidePopupLeavingPicture();
    } else {
        board.hidePopup();
    }
}

}  // namespace qv
