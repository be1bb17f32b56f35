/*
 * Shows one of the player's horses in a modal chart, with a box of race details under the mouse.
 * openConditionChart gathers the data once into three series, the race keys and the places, with
 * this week in column 24; painting and hovering then read those arrays. Points, bars and hover
 * zones share one column formula based on the plot rectangle. The details box is painted straight
 * over the chart and the pixels beneath it are kept, so it has to go before the chart is redrawn
 * or the window hidden.
 */
#include "programme/ConditionChart.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "PictureIds.h"
#include "engine/Application.h"
#include "engine/GroupPictureFile.h"
#include "engine/PictureCache.h"
#include "engine/SurfacePrimitives.h"
#include "game/world/GameState.h"
#include "platform/Messages.h"
#include "platform/SjisLiteral.h"
#include "programme/Services.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceNames.h"
#include "programme/world/ResultHistory.h"
#include "programme/world/WeeklyRaceSlots.h"
#include "ui/DrawingFunctions.h"
#include "world/HorseRecords.h"
#include "world/StableSlots.h"

namespace qv {

using namespace plat::literals;

namespace {

constexpr MainWindowKey kChartBackground = pic::mainwin::ConditionChart;
constexpr PictureId kNowMarker = pic::ConditionNowMarker;
constexpr Colour kNowColour = 0x773D;
constexpr int kCanvasX = 16;
constexpr int kCanvasY = 48;
constexpr Rect kPlot{24, 32, 720, 384};
constexpr int kColumnWidth = 24;
constexpr int kColumns = kPlot.w / kColumnWidth;  // 30: five weeks ahead of this one
// This week's column. It has to equal kChartWeeks - 1, as the data arrays end here while the plot
// goes on to column 29.
constexpr int kNowColumn = 24;
// Negative because 0 is a real point, the one weightPoint gives up to 370 kg.
constexpr std::int32_t kNoPoint = -1;
constexpr int kBoxWidth = 208;
constexpr int kBoxHeight = 56;

// scale is in pixels per unit. At 6, the history value 31 becomes 63 units or 378 pixels, just
// inside the plot's height of 384.
struct SeriesLook {
    std::int32_t scale;
    std::int32_t colour;
    const char* label;
};
const SeriesLook kSeriesLooks[3] = {
    {3, kGold, " 体　重 "_sj.c_str()},
    {6, kPlayersRed, "疲労具合"_sj.c_str()},
    {6, kRoyalBlue, "調子具合"_sj.c_str()},
};

// A point is two kilograms above 370, rounded down: 471 gives 50, which is 150 pixels at scale 3.
// The test comes first because the unsigned difference would wrap below 370.
std::int32_t weightPoint(std::uint32_t kilograms) {
    return kilograms > 370 ? static_cast<std::int32_t>(kilograms - 370) / 2 : 0;
}

// A 3 x 3 plus: the pixel and its four neighbours.
void stampPlus(TextCanvas& c, int x, int y, Colour colour) {
    c.fillRect(x - 1, y, 3, 1, kFillSolid, kRasterCopy, colour);
    c.fillRect(x, y - 1, 1, 3, kFillSolid, kRasterCopy, colour);
}

// Upright and level lines are one rectangle reaching a pixel past both ends, to match the plus
// stamps of sloping lines: from y 10 to 20 it fills rows 9 to 21, a height of 13.
void thickLine(TextCanvas& c, int x0, int y0, int x1, int y1, Colour colour) {
    if (x0 == x1) {
        const int top = std::min(y0, y1);
        c.fillRect(x0 - 1, top - 1, 3, std::abs(y1 - y0) + 3, kFillSolid, kRasterCopy, colour);
        return;
    }
    if (y0 == y1) {
        const int left = std::min(x0, x1);
        c.fillRect(left - 1, y0 - 1, std::abs(x1 - x0) + 3, 3, kFillSolid, kRasterCopy, colour);
        return;
    }
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    // Bresenham's error term with dy held negative, so that one sum serves both axes. A pass may
    // step in x, in y or in both.
    int err = dx + dy;
    for (;;) {
        stampPlus(c, x0, y0, colour);
        if (x0 == x1 && y0 == y1) break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void drawMarker(TextCanvas& c, int x, int y, Colour colour) {
    c.fillRect(x - 2, y - 2, 5, 5, kFillSolid, kRasterCopy, colour);
    c.fillRect(x - 3, y - 1, 7, 3, kFillSolid, kRasterCopy, colour);
    c.fillRect(x - 1, y - 3, 3, 7, kFillSolid, kRasterCopy, colour);
}

}  // namespace

// A null from leaves the values alone; otherwise it must point to kChartWeeks numbers.
void ChartSeries::setupSeries(std::int32_t scaleValue, std::int32_t colourValue, const std::int32_t* from) {
    if (from != nullptr) std::memcpy(values.data(), from, sizeof values);
    scale = scaleValue;
    colour = colourValue;
}

// The two parts meet without a jump: 16 gives 48, 17 gives 49 and 31 gives 63.
std::int32_t chartHistoryValue(std::uint32_t v) {
    return v <= 16 ? static_cast<std::int32_t>(3 * v) : static_cast<std::int32_t>(v + 32);
}

ConditionChartWindow::~ConditionChartWindow() { hide(); }

// The box lies right of its column up to 15 and left of it from 16 on, which keeps it inside the
// canvas: column 15 at x 400 has it from 416 to 624, column 16 at x 424 from 200 to 408.
Rect ConditionChartWindow::detailsBoxOf(std::uint32_t column) {
    const int x = kCanvasX + kPlot.x + kColumnWidth * static_cast<int>(column);
    return Rect{column < 16 ? x + 16 : x - kBoxWidth - 16, kCanvasY + 16, kBoxWidth, kBoxHeight};
}

// Data, buttons and canvas are ready before the window is shown, since painting reads them. The
// horse must be the player's own, as fatigue and condition come from its stable slot.
void ConditionChartWindow::openConditionChart(std::uint32_t horse) {
    if (isWindowOpen()) return;
    horse_ = horse;
    for (std::uint32_t i = 0; i < 3; ++i) series_[i].setupSeries(kSeriesLooks[i].scale, kSeriesLooks[i].colour, nullptr);
    const std::uint32_t slot = findOwnHorse(horse);
    for (std::uint32_t c = 0; c < kChartWeeks; ++c) {
        raceKeys_[c] = kNoRaceKey;
        racePlaces_[c] = -1;
        series_[0].setSeriesValue(c, kNoPoint);
        // History counts back from this week: column 0 asks for 24 weeks ago, column 24 for 0.
        series_[1].setSeriesValue(c, chartHistoryValue(ownHorseHistoryFatigue(slot, kChartWeeks - 1 - c)));
        series_[2].setSeriesValue(c, chartHistoryValue(ownHorseHistoryCondition(slot, kChartWeeks - 1 - c)));
    }
    // The races of the last 24 weeks, newest first along the career chain.
    const std::uint32_t age = horseAge(horse);
    // Counts 48 weeks to a year, with the horse's age as the year. Age 4, month 2, week 1 is 201;
    // a race at age 3, month 11, week 3 is 191, so it lies ten weeks back in column 14.
    const auto weekIndex = [](std::uint32_t year, std::uint32_t month, std::uint32_t week) {
        return static_cast<std::int32_t>(year * 48 + month * 4 + week);
    };
    const std::int32_t now = weekIndex(age, currentMonth(), currentWeek());
    RaceKey key = horseLatestResult(horse);
    for (std::uint32_t walked = 0; walked < 5 * 48 && isCareerRaceKey(key); ++walked) {
        const std::int32_t g = now - weekIndex(key.year(), key.month(), key.week());
        // Older races follow, so the first one off the chart ends the walk. The test also has to
        // precede the unsigned subtraction below.
        if (g > kNowColumn || g < 0 || key.year() > age) break;
        const std::uint32_t yearsAgo = age - key.year();
        const std::uint32_t place = resultPlaceOf(key, horse, yearsAgo);
        const auto column = static_cast<std::uint32_t>(kNowColumn - g);
        raceKeys_[column] = key;
        racePlaces_[column] = static_cast<std::int32_t>(place);
        series_[0].setSeriesValue(column, weightPoint(resultBodyWeightAt(key, place, yearsAgo)));
        key = resultPreviousRaceAt(key, place, yearsAgo);
    }
    const RaceKey coming = horseNextRace(horse);
    // A race booked for this week. Its place is left as it was; -1, when no result was found,
    // tells showDetails to use the present weight and entrants.
    if (isCareerRaceKey(coming) && weekIndex(coming.year(), coming.month(), coming.week()) == now) {
        raceKeys_[kNowColumn] = coming;
        series_[0].setSeriesValue(kNowColumn, weightPoint(horseBodyWeight(horse)));
    }

    placePopup(mainWindowHandle(), kWindowId, 0, 0, 800, 512);
    closeButton_ = new PushButton(kCloseId, 728, 16, 56, 24, pic::CloseButton, pic::CloseButtonPressed, kNoPicture, 0);
    addChild(closeButton_);
    // Laid out from right to left: weight at x 632, fatigue at 512, condition at 392. They start
    // pressed, so all three lines show.
    for (std::uint32_t i = 0; i < 3; ++i) {
        toggles_[i] =
            new PictureToggleButton(static_cast<std::uint16_t>(kFirstToggleId + i), 632 - 120 * static_cast<int>(i), 20,
                                    16, 16, pic::ToggleBox, pic::ToggleBoxPressed, kNoPicture, 0);
        toggles_[i]->setPressed(1);
        addChild(toggles_[i]);
    }
    chartCanvas_.attachCanvas(mainWindowHandle(), this);
    chartCanvas_.setCanvasArea(Rect{kCanvasX, kCanvasY, 768, 448});
    chartCanvas_.plot = kPlot;
    hoveredColumn_ = -1;
    beginDraw(*this);
    showPopup();
    endDraw(*this);
}

// The details go first, as removeDetails repaints only while the window is open. With the pointers
// nulled, isLineShown answers false until the next opening makes new buttons.
void ConditionChartWindow::hide() {
    if (!isWindowOpen()) return;
    removeDetails();
    hidePopup();
    removeChild(closeButton_);
    delete closeButton_;
    closeButton_ = nullptr;
    for (auto*& t : toggles_) {
        removeChild(t);
        delete t;
        t = nullptr;
    }
}

void ConditionChartWindow::paint() {
    mainWindowGroup.drawGroupPicture(kChartBackground, 0, 0, kRasterCopy, *this);
    for (std::uint32_t i = 0; i < 3; ++i) {
        const int x = 656 - 120 * static_cast<int>(i);
        setTextColour(kRasterTransparent, kNearBlack, 0);
        printText(x, 20, kSeriesLooks[i].label, 255);
        fillRect(x, 36, 64, 4, kFillSolid, kRasterCopy, static_cast<Colour>(series_[i].colour));
    }
    drawChart();
}

// Paints from back to front, the series last so that bars don't hide them. The details box is
// removed first, or its saved pixels would later be put back over the new picture.
void ConditionChartWindow::drawChart() {
    removeDetails();
    ChartCanvas& c = chartCanvas_;
    const Rect& p = c.plot;
    beginDraw(c);
    mainWindowGroup.drawGroupPicture(kChartBackground, -kCanvasX, -kCanvasY, kRasterCopy, c);
    // The week of the year in column 0. In a year of 48 weeks, 24 back equals 24 ahead, which
    // avoids a negative number: month 2, week 1 is 9, so column 0 is week 33 and column 3, week
    // 36, is labelled 10.
    const std::uint32_t first = (currentMonth() * 4 + currentWeek() + 24) % 48;
    c.setTextColour(kRasterTransparent, kNearBlack, 0);
    for (int col = 0; col < kColumns; ++col) {
        const std::uint32_t week = (first + static_cast<std::uint32_t>(col)) % 48;
        if (week % 4 != 0) continue;
        const int x = p.x + kColumnWidth * col;
        c.fillRect(x, p.y, 1, p.h, kFillSolid, kRasterCopy, 0);
        c.printAt(x - 16, p.y + p.h + 4, "%y月"_sj.c_str(), week / 4 + 1);
    }
    const int nowX = p.x + kColumnWidth * kNowColumn;
    c.fillRect(nowX, p.y, 1, p.h, kFillSolid, kRasterCopy, kNowColour);
    drawCachedPicture(mainPictureCache, kNowMarker, nowX, p.y + 16, kRasterTransparent, c);
    c.setTextColour(kRasterTransparent, kNearBlack, 0);
    c.printAt(nowX + 20, p.y + 20, "%y月%y週"_sj.c_str(), currentMonth() + 1, currentWeek() + 1);
    // The arrays hold this week and the 24 before it; the five columns ahead have no data.
    for (std::uint32_t col = 0; col < kChartWeeks; ++col) {
        if (!isValidRaceKey(raceKeys_[col])) continue;
        const int x = p.x + kColumnWidth * static_cast<int>(col);
        c.fillRect(x - 1, p.y, 3, p.h, kFillSolid, kRasterCopy,
                   isDirtRace(raceOfKey(raceKeys_[col])) ? kBrown : kDarkGreen);
    }
    for (std::uint32_t i = 0; i < 3; ++i) {
        if (isLineShown(i)) drawSeries(series_[i]);
    }
    endDraw(c);
}

// Weeks without a value are skipped but bridged, so the weight line runs straight from race to
// race. Values rise from the plot's bottom row: 48 units at scale 6 lie 288 pixels up.
void ConditionChartWindow::drawSeries(const ChartSeries& s) {
    ChartCanvas& c = chartCanvas_;
    const Rect& p = c.plot;
    const auto colour = static_cast<Colour>(s.colour);
    bool havePrevious = false;
    int px = 0;
    int py = 0;
    for (std::uint32_t col = 0; col < kChartWeeks; ++col) {
        const std::int32_t v = s.seriesValue(col);
        if (v == kNoPoint) continue;
        const int x = p.x + kColumnWidth * static_cast<int>(col);
        const int y = p.y + p.h - s.scale * v - 1;
        if (havePrevious) thickLine(c, px, py, x, y, colour);
        drawMarker(c, x, y, colour);
        havePrevious = true;
        px = x;
        py = y;
    }
}

void ConditionChartWindow::removeDetails() {
    if (hoveredColumn_ >= 0 && !detailsSave_.empty() && isWindowOpen()) {
        beginDraw(*this);
        drawPixelsIn(detailsRect_, kRasterCopy, detailsSave_.data());
        endDraw(*this);
    }
    detailsSave_.clear();
    hoveredColumn_ = -1;
}

// The column must hold a valid race key, which hoverAt checks. The old box goes before the pixels
// are read, or it would be saved as part of the chart.
void ConditionChartWindow::showDetails(std::uint32_t column) {
    removeDetails();
    hoveredColumn_ = static_cast<std::int32_t>(column);
    detailsRect_ = detailsBoxOf(column);
    const Rect& r = detailsRect_;
    detailsSave_.assign(static_cast<std::size_t>(r.w * r.h), 0);
    beginDraw(*this);
    readPixelsIn(r, detailsSave_.data());
    fillRectIn(r, kFillSolid, kRasterCopy, kWhite);
    fillRectIn(r, kFillOutline, kRasterCopy, 0);
    const RaceKey key = raceKeys_[column];
    const RaceId race = raceOfKey(key);
    setTextColour(kRasterCopy, kNearBlack, kWhite);
    printAt(r.x + 8, 72, "%y月%y週"_sj.c_str(), key.month() + 1, key.week() + 1);
    setTextColour(kRasterCopy, raceGradeColour(race), kWhite);
    printTextFitted(r.x + 88, 72, raceName(race), 14);
    setTextColour(kRasterCopy, kNearBlack, kWhite);
    const std::int32_t place = racePlaces_[column];
    // Without a place the race has no result yet: the weight is today's, and the number of
    // entrants is shown once the weekly slot has some.
    if (place < 0) {
        const std::uint32_t entered = copyWeeklyEntrants(raceSlotThisWeek(key), nullptr, nullptr);
        if (entered > 0) {
            printAt(r.x + 8, 96, "%s%uｍ %uKg %yト"_sj.c_str(), raceSurfaceName(race), raceDistance(race),
                    horseBodyWeight(horse_), entered);
        } else {
            printAt(r.x + 8, 96, "%s%uｍ %uKg"_sj.c_str(), raceSurfaceName(race), raceDistance(race),
                    horseBodyWeight(horse_));
        }
    } else {
        const std::uint32_t yearsAgo = horseAge(horse_) - std::min(key.year(), horseAge(horse_));
        const auto p = static_cast<std::uint32_t>(place);
        printAt(r.x + 8, 96, "%s%uｍ %uKg %yト %y着"_sj.c_str(), raceSurfaceName(race), raceDistance(race),
                resultBodyWeightAt(key, p, yearsAgo), resultRunnerCount(key, yearsAgo), p + 1);
    }
    endDraw(*this);
}

// Zones are 17 pixels wide on columns 24 apart, so they never overlap and the gaps between them
// close the box. The box is redrawn only when the column changes, as this runs on every tick.
void ConditionChartWindow::hoverAt(int x, int y) {
    const Rect& p = chartCanvas_.plot;
    std::int32_t found = -1;
    for (std::uint32_t col = 0; col < kChartWeeks; ++col) {
        const Rect zone{kCanvasX + p.x + kColumnWidth * static_cast<int>(col) - 8, kCanvasY + p.y, 17, p.h};
        if (isPointInRect(Point{x, y}, zone) && isValidRaceKey(raceKeys_[col])) {
            found = static_cast<std::int32_t>(col);
            break;
        }
    }
    if (found < 0) {
        removeDetails();
        return;
    }
    if (found != hoveredColumn_) showDetails(static_cast<std::uint32_t>(found));
}

void ConditionChartWindow::onTick(EventRecord& event) {
    PopupWindow::onTick(event);
    if (!isWindowOpen()) return;
    hoverAt(event.x, event.y);
}

int ConditionChartWindow::onRightButton(EventRecord&) {
    requestModalExit();
    return 1;
}

// The keys switch the button here, whereas onEvent leaves its state alone and just redraws the
// chart.
void ConditionChartWindow::flipToggle(std::uint32_t i) {
    toggles_[i]->setPressed(toggles_[i]->isPressed() ? 0 : 1);
    beginDraw(*this);
    toggles_[i]->redraw();
    endDraw(*this);
    drawChart();
}

int ConditionChartWindow::onKey(EventRecord& event) {
    switch (event.code) {
        case plat::VK_ESCAPE: requestModalExit(); return 1;
        // F1 to F3 follow the toggles from left to right on screen, the reverse of their index.
        case plat::VK_F1: flipToggle(2); event.code = kFirstToggleId + 2; return 1;
        case plat::VK_F1 + 1: flipToggle(1); event.code = kFirstToggleId + 1; return 1;
        case plat::VK_F1 + 2: flipToggle(0); event.code = kFirstToggleId; return 1;
        default: return 0;
    }
}

void ConditionChartWindow::onEvent(EventRecord& event) {
    if (event.type != kEventLeftButton) return;
    if (event.code == kCloseId) {
        requestModalExit();
    } else if (event.code >= kFirstToggleId && event.code < kFirstToggleId + 3) {
        drawChart();
    }
}

void showConditionChart(std::uint32_t horse) {
    ConditionChartWindow window;
    window.openConditionChart(horse);
    runModal(mainWindowHandle());
    window.hide();
}

}  // namespace qv
