// The course map before an overseas race: North America or Europe with a lamp beside every
// racecourse of the legend. The course of the coming race blinks, in the legend and on the
// map; the other lamps say where the player's horses have won every graded race. The map
// closes after about three seconds or at a click.
#include <array>

#include "PictureIds.h"
#include "engine/Application.h"
#include "engine/CursorManager.h"
#include "engine/GroupPictureFile.h"
#include "engine/PictureCache.h"
#include "raceday/RaceDayViews.h"
#include "raceday/rules/CourseMapRules.h"
#include "ui/Popup.h"

namespace qv {

namespace {

constexpr std::uint16_t kCourseMapWindowId = 246;
constexpr int kLampSize = 16;

// Both points are the top left corners of a 16 x 16 lamp. The index into a region's table is the
// track's number less the region's first track, so the order of the rows must follow the track
// numbers.
struct LampPoints {
    Point legend;
    Point map;
};

// clang-format off
constexpr std::array<LampPoints, 18> kAmericaLamps = {{
    {{511, 203}, {406, 162}}, {{511, 228}, {352, 145}}, {{511, 253}, {259, 257}}, {{511, 278}, {397, 178}},
    {{511, 303}, {363, 309}}, {{511, 328}, {329, 213}}, {{511, 353}, {393, 158}}, {{511, 378}, {45, 236}},
    {{511, 403}, {324, 209}}, {{511, 428}, {313, 217}}, {{512, 453}, {58, 255}},  {{14, 403}, {368, 312}},
    {{14, 428}, {53, 243}},   {{14, 453}, {379, 192}},  {{14, 478}, {406, 162}},  {{261, 403}, {397, 178}},
    {{261, 428}, {260, 273}}, {{261, 453}, {379, 192}},
}};
constexpr std::array<LampPoints, 19> kEuropeLamps = {{
    {{384, 143}, {87, 189}},  {{384, 311}, {98, 198}},  {{384, 80}, {188, 245}},  {{384, 101}, {157, 137}},
    {{384, 122}, {197, 253}}, {{384, 164}, {183, 269}}, {{384, 185}, {191, 248}}, {{384, 206}, {188, 207}},
    {{384, 227}, {182, 256}}, {{384, 248}, {195, 242}}, {{384, 269}, {152, 225}}, {{384, 290}, {184, 175}},
    {{560, 185}, {196, 262}}, {{560, 206}, {252, 337}}, {{560, 227}, {257, 328}}, {{560, 248}, {220, 320}},
    {{560, 269}, {244, 327}}, {{560, 290}, {242, 332}}, {{608, 336}, {520, 409}},
}};
// clang-format on

class CourseMapWindow : public PopupWindow {
public:
    CourseMapWindow(std::uint32_t mode, bool europe, std::uint32_t track);
    void paint() override;
    void onTick(EventRecord& event) override;
    void onEvent(EventRecord& event) override;

private:
    LampPoints lamp(std::uint32_t i) const { return europe_ ? kEuropeLamps[i] : kAmericaLamps[i]; }
    // Bit i of lampBits_ picks the lit or the unlit series, and the frame is added to the first
    // picture's number. The frames of a series must therefore have consecutive numbers.
    PictureId lampPicture(std::uint32_t i, std::uint32_t frame) const {
        return static_cast<PictureId>(((lampBits_ >> i) & 1) != 0 ? pic::CourseMapLampsLit + frame
                                                                  : pic::CourseMapLampsUnlit + frame);
    }
    void drawShownLamp();

    std::uint32_t mode_;
    bool europe_;
    std::uint32_t lampBits_;
    std::uint32_t lampCount_;
    std::uint32_t shownLamp_;
    CourseMapClock clock_;
    // The 16 x 16 pixels under every legend lamp, and under the map point last.
    std::array<std::array<Colour, kLampSize * kLampSize>, 20> saved_{};
};

CourseMapWindow::CourseMapWindow(std::uint32_t mode, bool europe, std::uint32_t track)
    : mode_(mode), europe_(europe), lampBits_(courseMapLampBits(europe)) {
    const CourseMapRegion region = courseMapRegion(europe);
    lampCount_ = region.lampCount;
    // Mode 0 takes the region's first course whatever the track is. A track outside the region
    // falls back to lamp 0: with 18 lamps, first track + 17 gives lamp 17 and first track + 18
    // gives lamp 0.
    const std::uint32_t shown = mode == 0 ? region.firstTrack : track;
    shownLamp_ =
        shown >= region.firstTrack && shown < region.firstTrack + region.lampCount ? shown - region.firstTrack : 0;
    placePopup(mainWindowHandle(), kCourseMapWindowId, 0, 0, 800, 512);
}

void CourseMapWindow::paint() {
    mainWindowGroup.drawGroupPicture(europe_ ? pic::mainwin::EuropeCourseMap : pic::mainwin::AmericaCourseMap, 0, 0,
                                     kRasterCopy, *this);
    // The bare background is saved before a lamp is drawn. The lamps are drawn transparently, so
    // without these pixels a new blink frame would mix with the one before it.
    for (std::uint32_t i = 0; i < lampCount_; ++i) {
        const Point p = lamp(i).legend;
        readPixels(p.x, p.y, kLampSize, kLampSize, saved_[i].data());
    }
    // The slot after the last legend lamp holds the map point; mode 1 alone marks the course on
    // the map as well.
    if (mode_ == 1) {
        const Point p = lamp(shownLamp_).map;
        readPixels(p.x, p.y, kLampSize, kLampSize, saved_[lampCount_].data());
    }
    for (std::uint32_t i = 0; i < lampCount_; ++i) {
        // The shown lamp is left to drawShownLamp(), so its place stays bare until the first
        // blink.
        if (i == shownLamp_) continue;
        const Point p = lamp(i).legend;
        drawCachedPicture(mainPictureCache, lampPicture(i, 0), p.x, p.y, kRasterTransparent, *this);
    }
}

// Puts the saved background back before each frame of the lamp. It runs from the event handlers,
// outside paint(), and so opens and ends a drawing batch of its own.
void CourseMapWindow::drawShownLamp() {
    beginDraw(*this);
    const PictureId picture = lampPicture(shownLamp_, clock_.frame());
    const Point legend = lamp(shownLamp_).legend;
    drawPixels(legend.x, legend.y, kLampSize, kLampSize, kRasterCopy, saved_[shownLamp_].data());
    drawCachedPicture(mainPictureCache, picture, legend.x, legend.y, kRasterTransparent, *this);
    if (mode_ == 1) {
        const Point map = lamp(shownLamp_).map;
        drawPixels(map.x, map.y, kLampSize, kLampSize, kRasterCopy, saved_[lampCount_].data());
        drawCachedPicture(mainPictureCache, picture, map.x, map.y, kRasterTransparent, *this);
    }
    endDraw(*this);
}

void CourseMapWindow::onTick(EventRecord& event) {
    if (!isWindowOpen()) return;
    const CourseMapClock::Step step = clock_.tick(event.tick);
    // The exit is a request: the window is hidden after runModal() returns, so a blink due in the
    // same tick can still be drawn.
    if (step.close) requestModalExit();
    if (step.blink) drawShownLamp();
}

void CourseMapWindow::onEvent(EventRecord& event) {
    if (event.type != kEventLeftButton && event.type != kEventRightButton) return;
    // The clock takes the click first, because drawShownLamp() reads its frame from the clock.
    clock_.click();
    drawShownLamp();
    requestModalExit();
}

}  // namespace

// Returns when the map has closed. The inner block destroys the window before the cursor is
// restored. paint() opens no batch itself, hence the pair around showPopup().
void showCourseMap(std::uint32_t mode, std::uint32_t europe, std::uint32_t track) {
    setCursorKind(kCursorWaiting);
    {
        CourseMapWindow window(mode, europe != 0, track);
        beginDraw(window);
        window.showPopup();
        endDraw(window);
        runModal(mainWindowHandle());
        // No drawing batch is left open for the screens that follow: none of them ends one.
        window.hidePopup();
    }
    restoreCursorKind();
}

}  // namespace qv
