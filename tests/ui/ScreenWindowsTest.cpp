// The z-order list of a Screen: showing, hiding and raising windows with their activation
// events, what stays visible, repainting, child lists and the redraw of a window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/SurfacePrimitives.h"
#include "tests/ui/ToolkitFixture.h"

namespace {

using namespace qv;
using qvtest::RecordingWindow;
using Types = std::vector<std::int32_t>;

class ScreenWindowsTest : public qvtest::ToolkitFixture {
protected:
    void SetUp() override {
        ToolkitFixture::SetUp();
        startScreen();
    }
    // Placing only gives the window its id, flags and rectangle. It joins the z-order list when
    // the test calls show().
    void place(RecordingWindow& w, std::uint16_t id, std::uint16_t flags, Rect r) {
        w.placeWindow(mainWindow(), id, flags, r.x, r.y, r.w, r.h);
    }
    ScreenWindow* top() { return screen().topWindow; }
};

// Follows one window through its whole life. The event lists pile up in a.types(), so each check
// repeats the earlier events and shows that nothing else came in between.
TEST_F(ScreenWindowsTest, ShowingAddsOnTopActivatesAndPaintsHidingRemovesAndRepaints) {
    RecordingWindow never;
    never.show();
    EXPECT_FALSE(never.isWindowOpen()) << "a window never placed is not shown";
    EXPECT_EQ(top(), nullptr);

    RecordingWindow a(0x001F);
    place(a, 1, 0, {10, 20, 100, 50});
    // The id given was 1; placing a window adds the 0xF000 bits that isWindowId looks for.
    EXPECT_EQ(a.id, 0xF001);
    EXPECT_TRUE(isWindowId(a.id));
    a.show();
    EXPECT_TRUE(a.isWindowOpen());
    EXPECT_EQ(top(), &a);
    EXPECT_NE(a.flags & kWindowActive, 0);
    EXPECT_EQ(a.types(), (Types{kEventActivated, kEventRedrawn}));
    EXPECT_EQ(pixel(10, 20), 0x001F);
    // The last pixel inside is 10 + 100 - 1 = 109 across and 20 + 50 - 1 = 69 down, so (110, 70)
    // is the first one outside on the diagonal.
    EXPECT_EQ(pixel(109, 69), 0x001F);
    EXPECT_EQ(pixel(110, 70), 0);

    a.show();  // already open: raised, not added twice
    EXPECT_EQ(a.windowBelow(), nullptr);
    EXPECT_EQ(a.types(), (Types{kEventActivated, kEventRedrawn}));

    a.hide();
    EXPECT_FALSE(a.isWindowOpen());
    EXPECT_EQ(top(), nullptr);
    EXPECT_EQ(a.flags & kWindowActive, 0);
    EXPECT_EQ(a.types(), (Types{kEventActivated, kEventRedrawn, kEventDeactivated}));
    EXPECT_EQ(pixel(10, 20), 0) << "what it covered is repainted (black: no window below)";
    // Hiding a closed window sends no second deactivation, so the count stays at three.
    a.hide();
    EXPECT_EQ(a.seen.size(), 3u);
}

// Topmost windows form the upper end of the list. A plain window shown later goes in below them,
// gets painted where it is visible, and leaves the active window active.
TEST_F(ScreenWindowsTest, AWindowAddedUnderATopmostOneIsNeitherActivatedNorOnTop) {
    RecordingWindow topmost(0x7C00), b(0x03E0);
    place(topmost, 1, kWindowTopmost, {0, 0, 100, 100});
    place(b, 2, 0, {50, 50, 100, 100});
    topmost.show();
    b.show();
    EXPECT_EQ(top(), &topmost);
    EXPECT_EQ(topmost.windowBelow(), &b);
    EXPECT_EQ(b.windowAbove(), &topmost);
    EXPECT_EQ(b.flags & kWindowActive, 0);
    EXPECT_NE(topmost.flags & kWindowActive, 0);
    EXPECT_EQ(b.types(), (Types{kEventRedrawn})) << "repainted, never activated";
    EXPECT_EQ(topmost.ofType(kEventDeactivated).size(), 0u);
    // (120, 120) lies in b alone, while (60, 60) lies in both windows and so shows which one is
    // above.
    EXPECT_EQ(pixel(120, 120), 0x03E0);
    EXPECT_EQ(pixel(60, 60), 0x7C00) << "the topmost window stays painted above";

    // Raising the lower window keeps it under the topmost one.
    RecordingWindow c(0x0010);
    place(c, 3, 0, {300, 0, 10, 10});
    c.show();
    // Before this call the list is topmost, c, b. Raising b moves it past c but not past the
    // topmost window, which gives topmost, b, c.
    b.show();
    EXPECT_EQ(top(), &topmost);
    EXPECT_EQ(topmost.windowBelow(), &b);
    EXPECT_EQ(b.windowBelow(), &c);
    EXPECT_EQ(c.windowAbove(), &b);
}

TEST_F(ScreenWindowsTest, RemovingTheTopDeactivatesItRepaintsBelowThenActivatesTheNext) {
    RecordingWindow a(0x001F), b(0x03E0);
    place(a, 1, 0, {0, 0, 200, 200});
    place(b, 2, 0, {100, 100, 200, 200});
    a.show();
    b.show();
    EXPECT_EQ(a.types(), (Types{kEventActivated, kEventRedrawn, kEventDeactivated}));
    // Forgets the events of showing, so that the next check sees only what hiding b sends to a.
    a.seen.clear();
    b.hide();
    EXPECT_EQ(b.seen.back().type, kEventDeactivated);
    EXPECT_EQ(a.types(), (Types{kEventRedrawn, kEventActivated})) << "repainted first, then activated";
    EXPECT_EQ(top(), &a);
    EXPECT_EQ(a.windowAbove(), nullptr);
    EXPECT_EQ(b.windowBelow(), nullptr);
    // (150, 150) was covered by b and belongs to a, so a's colour returns. (250, 250) was in b
    // alone and turns black.
    EXPECT_EQ(pixel(150, 150), 0x001F);
    EXPECT_EQ(pixel(250, 250), 0);
}

// With kWindowNoRepaintUnder the pixels of b stay on the surface after it has left the list, even
// where it covered a. The activation still passes on to a, so only the painting is skipped.
TEST_F(ScreenWindowsTest, RemovingAWindowThatKeepsItsPixelsRepaintsNothing) {
    RecordingWindow a(0x001F), b(0x03E0);
    place(a, 1, 0, {0, 0, 200, 200});
    place(b, 2, kWindowNoRepaintUnder, {100, 100, 200, 200});
    a.show();
    b.show();
    const int paints = a.paints;
    b.hide();
    EXPECT_EQ(a.paints, paints);
    EXPECT_EQ(pixel(150, 150), 0x03E0);
    EXPECT_EQ(pixel(250, 250), 0x03E0);
    EXPECT_EQ(a.seen.back().type, kEventActivated);
}

// The three windows stand apart, so no overlap can cause a redraw. Hiding the middle one only has
// to join its neighbours c and a, and c stays the active window throughout.
TEST_F(ScreenWindowsTest, RemovingAWindowBelowTheTopUnlinksItWithoutActivationEvents) {
    RecordingWindow a, b, c;
    place(a, 1, 0, {0, 0, 10, 10});
    place(b, 2, 0, {20, 0, 10, 10});
    place(c, 3, 0, {40, 0, 10, 10});
    a.show();
    b.show();
    c.show();
    const std::size_t seenByC = c.seen.size();
    b.hide();
    EXPECT_EQ(c.windowBelow(), &a);
    EXPECT_EQ(a.windowAbove(), &c);
    EXPECT_EQ(c.seen.size(), seenByC);
    EXPECT_EQ(b.seen.back().type, kEventDeactivated) << "deactivated when c came, nothing since";
}

// A raise costs a repaint only if some window above covered part of the raised one. The first
// raise finds b beside a and leaves the paint count alone; the second finds c over a's lower right
// corner and adds one paint.
TEST_F(ScreenWindowsTest, RaisingChangesActivationAndRedrawsOnlyAWindowThatWasOverlapped) {
    RecordingWindow a(0x001F), b(0x03E0), c(0x7C00);
    place(a, 1, 0, {0, 0, 100, 100});
    place(b, 2, 0, {200, 0, 100, 100});
    a.show();
    b.show();
    const int paints = a.paints;
    a.show();
    EXPECT_EQ(top(), &a);
    EXPECT_EQ(a.windowBelow(), &b);
    EXPECT_EQ(a.seen.back().type, kEventActivated);
    EXPECT_EQ(b.seen.back().type, kEventDeactivated);
    EXPECT_EQ(a.paints, paints) << "nothing overlapped it";

    place(c, 3, 0, {50, 50, 100, 100});
    c.show();
    EXPECT_EQ(pixel(75, 75), 0x7C00);
    a.show();
    EXPECT_EQ(a.paints, paints + 1);
    EXPECT_EQ(pixel(75, 75), 0x001F);
    EXPECT_EQ(top(), &a);
    // The order was c, a, b before the raise; a moves to the front and the other two keep their
    // order.
    EXPECT_EQ(a.windowBelow(), &c);
    EXPECT_EQ(c.windowBelow(), &b);
}

// A covered rectangle gives 1. Otherwise the result is 0 and the rectangle may come back smaller,
// because the part hidden by a window above needs no painting. It must remain one rectangle, so a
// cut is made only where the window spans a whole side of it.
TEST_F(ScreenWindowsTest, CoveredRectanglesAreTrimmedOnlyByOverlapsSpanningAWholeEdge) {
    RecordingWindow under, w;
    place(under, 1, 0, {0, 0, 400, 400});
    place(w, 2, 0, {100, 100, 100, 100});  // corners 100,100 - 199,199
    under.show();
    w.show();
    struct Case {
        const char* what;
        CornerRect in;
        int covered;
        CornerRect out;
    };
    // Corners are inclusive and w ends at 199. For {120, 150, 180, 250} w hides rows 150 to 199
    // over the full width, so the top moves to 200. For {120, 50, 180, 150} it hides rows 100 to
    // 150, so the bottom moves to 99. An overlap at one corner would leave an L shape and changes
    // nothing. The all-zero rectangle counts as covered although w does not reach it.
    const Case cases[] = {
        {"inside", {120, 120, 150, 150}, 1, {120, 120, 150, 150}},
        {"corner only", {150, 150, 250, 250}, 0, {150, 150, 250, 250}},
        {"whole width at r's top", {120, 150, 180, 250}, 0, {120, 200, 180, 250}},
        {"whole height at r's left", {150, 120, 250, 180}, 0, {200, 120, 250, 180}},
        {"whole width at r's bottom", {120, 50, 180, 150}, 0, {120, 50, 180, 99}},
        {"whole height at r's right", {50, 120, 150, 180}, 0, {50, 120, 99, 180}},
        {"no overlap", {300, 300, 310, 310}, 0, {300, 300, 310, 310}},
        {"all zero", {0, 0, 0, 0}, 1, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // isRectCovered changes the rectangle it is given, so it works on a copy and the table
        // stays as written.
        CornerRect r = c.in;
        // With the bottom window given, only w (above it) counts.
        EXPECT_EQ(screen().isRectCovered(&under, r), c.covered);
        EXPECT_EQ(r, c.out);
    }
    CornerRect inside{120, 120, 150, 150};
    EXPECT_EQ(screen().isRectCovered(&w, inside), 0) << "no window above the top one";
    CornerRect anywhere{300, 300, 310, 310};
    // This rectangle lies outside w but inside under, so the 1 can come only from counting the
    // bottom window as well.
    EXPECT_EQ(screen().isRectCovered(nullptr, anywhere), 1) << "every window counts without one";

    EXPECT_EQ(screen().isWindowOverlapped(&under), 1);
    EXPECT_EQ(screen().isWindowOverlapped(&w), 0);
    // A width of 100 from 0 ends at pixel 99, and w begins at 100. With 101 the two share the
    // single pixel (100, 100).
    EXPECT_EQ(screen().isOverlappedAbove(Rect{0, 0, 100, 100}, &under), 0) << "touching is not overlapping";
    EXPECT_EQ(screen().isOverlappedAbove(Rect{0, 0, 101, 101}, &under), 1);
}

TEST_F(ScreenWindowsTest, RepaintingFillsUncoveredBackgroundBlackAndRedrawsTheWindowsThere) {
    Surface& s = screen().surface();
    // Opens the clip to the area about to be filled. The fill colour 0x1234 then marks the pixels
    // that no later repaint has touched.
    s.setSurfaceClip(0, 0, 799, 511);
    fillSurfaceRect(s, 0, 0, 799, 511, 0x1234, kFillSolid);
    RecordingWindow a(0x001F);
    place(a, 1, kWindowNoRepaintUnder, {0, 0, 100, 100});
    // Put on the list by hand, so that nothing is painted yet.
    a.flags |= kWindowOpen;
    screen().topWindow = &a;
    // The rectangle covers 50 to 149 and the window 0 to 99 both ways. The four pixels checked
    // below lie in both, in the rectangle alone, in neither and in the window alone.
    screen().repaintScreenRect(Rect{50, 50, 100, 100});
    EXPECT_EQ(a.paints, 1);
    EXPECT_EQ(pixel(60, 60), 0x001F) << "the window's part repainted";
    EXPECT_EQ(pixel(120, 120), 0) << "no window there: black";
    EXPECT_EQ(pixel(160, 160), 0x1234) << "outside the rectangle nothing changes";
    EXPECT_EQ(pixel(10, 10), 0x1234) << "the window redraws only the part";

    screen().repaintScreenRect(Rect{10, 10, 20, 20});
    EXPECT_EQ(a.paints, 2) << "wholly inside the window: only the window redraws";
    screen().repaintScreenRect(Rect{10, 10, 0, 5});
    EXPECT_EQ(a.paints, 2) << "an empty rectangle repaints nothing";
    // The window was linked by hand, so it is unlinked by hand too; otherwise the screen would
    // keep a pointer to a local variable that is about to disappear.
    screen().topWindow = nullptr;
    a.flags = 0;
}

// The large window reaches under the popup, but hiding the third one repaints only the area from 0
// to 99. If big were redrawn whole, its colour would wipe out the popup at (310, 310), which has
// no reason to be painted again.
TEST_F(ScreenWindowsTest, AWindowRepaintedUnderAPopupNeverDrawsOverItOutsideThePart) {
    RecordingWindow big(0x001F), closing(0x03E0);
    qvtest::RecordingPopup popup(0x7C00);
    big.placeWindow(mainWindow(), 1, 0, 0, 0, 400, 400);
    popup.placePopup(mainWindow(), 2, 300, 300, 50, 50);
    closing.placeWindow(mainWindow(), 3, 0, 0, 0, 100, 100);
    big.show();
    popup.show();
    closing.show();
    EXPECT_EQ(pixel(50, 50), 0x03E0);
    closing.hide();
    EXPECT_EQ(pixel(50, 50), 0x001F);
    EXPECT_EQ(pixel(310, 310), 0x7C00);
    popup.hide();
    big.hide();
}

// Redrawing one part of a lower window can spoil the windows above it, so those that overlap the
// part are painted after it, from the bottom up, and the others are left alone.
TEST_F(ScreenWindowsTest, RepaintingAWindowPartRedrawsTheWindowsAboveOverIt) {
    RecordingWindow a(0x001F), b(0x03E0), far(0x7C00);
    place(a, 1, 0, {0, 0, 200, 200});
    place(b, 2, 0, {25, 25, 100, 100});
    place(far, 3, 0, {500, 0, 50, 50});
    a.show();
    b.show();
    far.show();
    const int aPaints = a.paints, bPaints = b.paints, farPaints = far.paints;
    // The part covers 0 to 49 and b starts at 25, so they share 25 to 49. Pixel (30, 30) must end
    // in b's colour and (10, 10) in a's, while far, which starts at 500, gets no paint.
    repaintWindowPart(mainWindow(), &a, Rect{0, 0, 50, 50});
    EXPECT_EQ(a.paints, aPaints + 1);
    EXPECT_EQ(b.paints, bPaints + 1) << "b overlaps the part and is drawn again over it";
    EXPECT_EQ(far.paints, farPaints);
    EXPECT_EQ(pixel(30, 30), 0x03E0);
    EXPECT_EQ(pixel(10, 10), 0x001F);
    EXPECT_EQ(a.redrawClip, nullptr) << "a redraw uses and drops its clip";

    // A part wholly under a window above is not painted at all.
    repaintWindowPart(mainWindow(), &a, Rect{30, 30, 10, 10});
    EXPECT_EQ(a.paints, aPaints + 1);
}

// A child control that notes the order of redraws and whether drawing was locked meanwhile.
class NotingControl : public Control {
public:
    NotingControl(std::uint16_t i, std::vector<std::string>& log) : Control(i, 0, 0, 10, 10), log_(log) {}
    void redraw() override {
        log_.push_back("child " + std::to_string(id) + " lock " +
                       std::to_string(screenOfWindow(mainWindowHandle())->surface().lockCount()));
    }

private:
    // A reference, so that both children and the window's handler write into one list and their
    // order can be compared. The list must outlive the controls.
    std::vector<std::string>& log_;
};

TEST_F(ScreenWindowsTest, ARedrawPaintsThenDrawsTheChildrenUnderOneLockThenReportsIt) {
    std::vector<std::string> log;
    RecordingWindow w;
    place(w, 1, 0, {0, 0, 100, 100});
    NotingControl c1(1, log), c2(2, log);
    w.addChild(&c1);
    w.addChild(&c2);
    // The handler logs every event the window gets, so the single entry after the children also
    // shows that the redraw sends nothing else.
    w.handler = [&](EventRecord& e) { log.push_back("event " + std::to_string(e.type)); };
    w.setRedrawClip(Rect{5, 5, 10, 10});
    w.redrawWindow();
    EXPECT_EQ(log, (std::vector<std::string>{"child 1 lock 1", "child 2 lock 1", "event 5"}));
    EXPECT_EQ(w.paints, 1);
    // The clip set above served for this one redraw only and is gone afterwards, and the lock
    // count is back at 0.
    EXPECT_EQ(w.redrawClip, nullptr);
    EXPECT_EQ(screen().surface().lockCount(), 0);
    // The controls are destroyed before w, because they were declared after it, so they leave its
    // list first.
    w.removeChild(&c1);
    w.removeChild(&c2);
}

// A child's position is relative to its parent. The origin is therefore 100 + 10 = 110 and 50 + 20
// = 70, and the inclusive clip corners are 110 + 40 - 1 = 149 and 70 + 30 - 1 = 99. The same call
// sets the mouse origin and the surface clip.
TEST_F(ScreenWindowsTest, WindowClipsFollowThePositionsUpTheParentChain) {
    RecordingWindow outer, inner;
    place(outer, 1, 0, {100, 50, 300, 200});
    inner.placeWindow(mainWindow(), 2, kChildWindowFlags, 10, 20, 40, 30);
    outer.addChild(&inner);
    inner.computeWindowClip();
    EXPECT_EQ(screen().mouse().originX, 110);
    EXPECT_EQ(screen().mouse().originY, 70);
    const SurfaceCorners clip = screen().surface().clip();
    EXPECT_EQ(clip.x1, 110);
    EXPECT_EQ(clip.y1, 70);
    EXPECT_EQ(clip.x2, 149);
    EXPECT_EQ(clip.y2, 99);
    EXPECT_EQ(inner.windowScreenRect(), (Rect{110, 70, 40, 30}));
    EXPECT_EQ(inner.topLevelWindow(), &outer);
    EXPECT_EQ(outer.topLevelWindow(), &outer);

    // The redraw clip is in screen coordinates and can only narrow the window's own area. It spans
    // 120 to 219 by 60 to 79, the window 110 to 149 by 70 to 99, and what they share is 120 to 149
    // by 70 to 79.
    inner.setRedrawClip(Rect{120, 60, 100, 20});
    inner.computeWindowClip();
    const SurfaceCorners clipped = screen().surface().clip();
    EXPECT_EQ(clipped.x1, 120);
    EXPECT_EQ(clipped.y1, 70);
    EXPECT_EQ(clipped.x2, 149);
    EXPECT_EQ(clipped.y2, 79);
    outer.removeChild(&inner);
}

// The list runs through the controls themselves, by prev, next and parent, with its ends in the
// window. The windows here are never placed, so linking needs no screen.
TEST_F(ScreenWindowsTest, ChildListsLinkAndUnlinkFromEitherEnd) {
    Window w;
    Control a(1, 0, 0, 1, 1), b(2, 0, 0, 1, 1), c(3, 0, 0, 1, 1), stranger(9, 0, 0, 1, 1);
    w.addChild(nullptr);
    EXPECT_EQ(w.firstChild, nullptr);
    w.removeChild(&a);  // an empty list: only a's own links are cleared
    w.addChild(&a);
    w.addChild(&b);
    w.addChild(&c);
    EXPECT_EQ(w.firstChild, &a);
    EXPECT_EQ(w.lastChild, &c);
    EXPECT_EQ(a.next, &b);
    EXPECT_EQ(c.prev, &b);
    EXPECT_EQ(b.parent, &w);
    EXPECT_EQ(a.topLevelWindow(), &w);

    // A control that is not in the list only loses its own links.
    Window other;
    // The stranger gets links into the real list on purpose. If removeChild followed them, it
    // would join a to b through the wrong neighbours or move the ends of w's list.
    stranger.parent = &other;
    stranger.prev = &a;
    stranger.next = &b;
    w.removeChild(&stranger);
    EXPECT_EQ(stranger.parent, nullptr);
    EXPECT_EQ(stranger.prev, nullptr);
    EXPECT_EQ(stranger.next, nullptr);
    EXPECT_EQ(a.next, &b);

    w.removeChild(&b);  // from the middle
    EXPECT_EQ(a.next, &c);
    EXPECT_EQ(c.prev, &a);
    w.removeChild(&c);  // the last: the one before it ends the list
    EXPECT_EQ(w.lastChild, &a);
    EXPECT_EQ(a.next, nullptr) << "no walk from the first child reaches a removed control";
    EXPECT_EQ(c.parent, nullptr);
    // A removed control can be added again and goes to the end, which makes the list a, b.
    w.addChild(&b);
    w.removeChild(&a);  // the first
    EXPECT_EQ(w.firstChild, &b);
    EXPECT_EQ(b.prev, nullptr);
    w.removeChild(&b);  // the only one
    EXPECT_EQ(w.firstChild, nullptr);
    EXPECT_EQ(w.lastChild, nullptr);
}

// No screen belongs to the handle 777. Showing and hiding then change only the window's own open
// flag, and the list of the real screen stays empty.
TEST_F(ScreenWindowsTest, ForwardersDoNothingForAWindowWithoutAScreen) {
    RecordingWindow w;
    w.placeWindow(777, 1, 0, 0, 0, 10, 10);
    w.show();
    EXPECT_TRUE(w.isWindowOpen());
    EXPECT_EQ(top(), nullptr);
    EXPECT_EQ(saveDrawingState(777), nullptr);
    // Accepts the null that saveDrawingState has just returned for such a handle, so callers can
    // pair the two calls without a check.
    restoreDrawingState(nullptr, 777);
    w.hide();
    EXPECT_FALSE(w.isWindowOpen());
}

}  // namespace
