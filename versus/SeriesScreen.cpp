// The series: screen 4 with the ten series to choose from and their information, who may run,
// and the points table after each race.
#include <algorithm>
#include <cstring>
#include <numeric>
#include <string>

#include "MessageIds.h"
#include "PictureIds.h"
#include "engine/Application.h"
#include "engine/Format.h"
#include "engine/GroupPictureFile.h"
#include "engine/PictureCache.h"
#include "engine/TextCanvas.h"
#include "platform/SjisLiteral.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceNames.h"
#include "programme/world/RaceOpenTable.h"
#include "programme/world/RaceTracks.h"
#include "ui/DrawingFunctions.h"
#include "ui/InputWaits.h"
#include "ui/views/GameMessageReader.h"
#include "versus/VersusWindow.h"
#include "world/EnumerationNames.h"

namespace qv {

using namespace plat::literals;

namespace {

// A series button's id is this plus the series number, and onSeriesEvent subtracts it again.
constexpr std::uint16_t kFirstSeries = 203;
// Indexed by series number, then 0 for the normal and 1 for the pressed picture, so the order must
// match the numbering seriesName uses.
constexpr PictureId kSeriesPictures[kSeriesKinds][2] = {
    {pic::TripleCrownSeriesButton, pic::TripleCrownSeriesButtonPressed},
    {pic::FilliesTripleCrownSeriesButton, pic::FilliesTripleCrownSeriesButtonPressed},
    {pic::EuropeanTripleCrownSeriesButton, pic::EuropeanTripleCrownSeriesButtonPressed},
    {pic::AmericanTripleCrownSeriesButton, pic::AmericanTripleCrownSeriesButtonPressed},
    {pic::TurfSeriesButton, pic::TurfSeriesButtonPressed},
    {pic::DirtSeriesButton, pic::DirtSeriesButtonPressed},
    {pic::MileSeriesButton, pic::MileSeriesButtonPressed},
    {pic::SprintSeriesButton, pic::SprintSeriesButtonPressed},
    {pic::FilliesSeriesButton, pic::FilliesSeriesButtonPressed},
    {pic::AllRoundSeriesButton, pic::AllRoundSeriesButtonPressed}};
constexpr PictureId kSeriesPlate = pic::SeriesInfoPlate;

}  // namespace

void VersusWindow::buildSeriesScreen() {
    addControl(0, new PushButton(kConfirmCommand, 392, 16, 56, 24, pic::DecideButton, pic::DecideButtonPressed,
                                 kNoPicture, 0));
    addControl(
        1, new PushButton(kBackCommand, 448, 16, 56, 24, pic::CancelButton, pic::CancelButtonPressed, kNoPicture, 0));
    // Even numbers stand in the left column and odd ones in the right, with a new row every 48:
    // series 5 is at x 288, y 352. The slots start at 2, after OK and cancel.
    for (std::uint32_t k = 0; k < kSeriesKinds; ++k) {
        auto* b = new PictureRadioButton(static_cast<std::uint16_t>(kFirstSeries + k), k % 2 == 0 ? 40 : 288,
                                         256 + 48 * static_cast<int>(k / 2), 192, 32, kSeriesPictures[k][0],
                                         kSeriesPictures[k][1], kNoPicture, 1);
        b->setPressed(k == seriesKind ? 1 : 0);
        addControl(2 + k, b);
    }
}

void VersusWindow::paintSeriesScreen() {
    drawPanel(*this, 4, 4, 512, 504, 13);
    drawCachedPicture(mainPictureCache, kSeriesPlate, 24, 56, kRasterCopy, *this);
    setTextColour(4, kWhite, 0);
    const char* name = seriesName(seriesKind);
    const char* limit = seriesLimitText(seriesLimit(seriesKind));
    // Centres the text in a width of 472 from x 24, counting 8 pixels a byte, so a two-byte
    // character counts 16. A name of 20 bytes starts at 24 + 156 = 180.
    printText(24 + (472 - 8 * static_cast<int>(std::strlen(name))) / 2, 80, name, kNoTextLimit);
    printText(24 + (472 - 8 * static_cast<int>(std::strlen(limit))) / 2, 104, limit, kNoTextLimit);
    RaceKey keys[kSeriesMaxRaces];
    const std::uint32_t count = seriesRaceKeys(seriesKind, keys);
    // Up to three races stand 32 apart, at 128, 160 and 192. Longer series close up to 16, so that
    // five races also end at 192, above the buttons that begin at 256.
    const int step = count > 3 ? 16 : 32;
    for (std::uint32_t i = 0; i < count; ++i) {
        const RaceId race = raceOfKey(keys[i]);
        const int y = 128 + step * static_cast<int>(i);
        printTextFitted(72, y, qv::raceName(race), 20);
        printAt(240, y, "%-18s・%s%4dｍ"_sj, trackName(raceKeyTrack(keys[i])), surfaceName(raceSurface(race)),
                raceDistance(race));
    }
}

void VersusWindow::onSeriesEvent(int command) {
    // Codes outside the series buttons, such as OK and cancel, are not dealt with here.
    if (command < kFirstSeries || command >= kFirstSeries + static_cast<int>(kSeriesKinds)) return;
    // Stored before anything is drawn, because both the button states and paintSeriesScreen read
    // it.
    seriesKind = static_cast<std::uint32_t>(command - kFirstSeries);
    beginDraw(*this);
    for (std::uint32_t k = 0; k < kSeriesKinds; ++k) {
        auto* b = control<PushButton>(2 + k);
        b->setPressed(k == seriesKind ? 1 : 0);
        b->redraw();
    }
    paintSeriesScreen();
    endDraw(*this);
}

// Returns 1 only when no horse of the roster is barred and the player agrees to start. Otherwise
// it returns 0, after naming a single barred horse or giving the number of several.
int VersusWindow::checkSeriesEligibility() {
    std::uint32_t barred = 0;
    std::uint32_t first = 0;
    for (std::uint32_t i = 0; i < roster.rosterCount(); ++i) {
        if (isEligibleForSeries(roster, i, seriesKind) != 0) continue;
        // Only the first barred entry is remembered, as a name is shown only when it is the sole
        // one. If entries 2 and 5 are barred, first stays 2 and barred becomes 2.
        if (barred++ == 0) first = i;
    }
    if (barred == 0) return askVersusQuestion(msg::AskStartVersusRace) == 1 ? 1 : 0;
    char text[600];
    if (barred == 1) {
        formatString(text, sizeof text, messageText(msg::OneHorseCannotRunSeries).c_str(), roster.name(first),
                     roster.name(first));
    } else {
        formatString(text, sizeof text, messageText(msg::SomeHorsesCannotRunSeries).c_str(), barred);
    }
    showVersusText(text);
    return 0;
}

// Here race is the zero-based number of the race just run: 1 means that two races count. The table
// is drawn on the main canvas, not in the versus window.
void showSeriesPoints(VersusWindow& window, std::uint32_t race) {
    const Roster& roster = window.roster;
    const std::uint32_t n = roster.rosterCount();
    std::vector<std::int32_t> totals(n, 0);
    for (std::uint32_t i = 0; i < n; ++i) {
        // Sums the races run so far; the second bound keeps the index inside the points row even
        // if race is too large.
        for (std::uint32_t e = 0; e <= race && e < kSeriesMaxRaces; ++e) totals[i] += window.points[i][e];
    }
    std::vector<std::uint32_t> order(n);
    std::iota(order.begin(), order.end(), 0u);
    // Sorts roster positions by total, highest first, and leaves ties in roster order: totals of
    // 5, 9 and 9 give the order 1, 2, 0.
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return totals[a] > totals[b]; });

    TextCanvas& canvas = MainCanvas;
    beginDraw(canvas);
    mainWindowGroup.drawGroupPicture(pic::mainwin::SeriesStandings, 0, 0, kRasterCopy, canvas);
    // Every other pixel darkened, so that the table stands out on the picture.
    shadeWithNearBlack(canvas, 0, 0, 800, 512);
    canvas.setTextColour(4, kWhite, 0);
    canvas.printAt(272, 32, "%=32s"_sj, (std::string(seriesName(window.seriesKind)) + "  ポイント一覧"_sj.c_str()).c_str());
    // The headings start at 320 and the points below at 344, both advancing by 72, so the two
    // loops must keep the same step.
    for (std::uint32_t b = 0; b < kSeriesMaxRaces; ++b) {
        canvas.printAt(320 + 72 * static_cast<int>(b), 64, "レース%w"_sj, b + 1);
    }
    canvas.printText(704, 64, "合計"_sj, kNoTextLimit);
    for (std::uint32_t r = 0; r < n; ++r) {
        // From here r is the place in the table and i the roster entry. Equal totals still get
        // successive places, as the number printed is r + 1.
        const std::uint32_t i = order[r];
        const int y = 96 + 24 * static_cast<int>(r);
        canvas.printAt(64, y, "%y  %-26s"_sj, r + 1, roster.name(i));
        for (std::uint32_t e = 0; e < kSeriesMaxRaces; ++e) {
            // Races still to come show a dash, which tells them apart from a race that brought 0
            // points.
            if (e <= race) {
                canvas.printAt(344 + 72 * static_cast<int>(e), y, "%y", window.points[i][e]);
            } else {
                canvas.printText(344 + 72 * static_cast<int>(e), y, "－"_sj, kNoTextLimit);
            }
        }
        canvas.printAt(712, y, "%y", totals[i]);
    }
    endDraw(canvas);
    // Drawing is finished before the wait, and the function returns only after it, so the caller
    // does not go on while the table is being read.
    waitForClick(mainWindowHandle());
}

}  // namespace qv
