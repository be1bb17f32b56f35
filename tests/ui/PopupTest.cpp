// Popups over saved pixels: the save-under stack in WindowMem, moving, resizing and dragging,
// and the placement helper every box uses.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/SurfacePrimitives.h"
#include "tests/ui/ToolkitFixture.h"

namespace {

using namespace qv;
using qvtest::RecordingPopup;

TEST(FitSpanTest, CentresWhenAskedAndKeepsTheSpanInsideTheLimit) {
    // Only an offset of -1 asks for centring, rounded down: (800 - 101) / 2 gives 349. Another
    // negative offset, such as -5, is moved to 0, and 750 + 100 runs past 800, so it is pulled
    // back to 700. A span larger than the limit depends on how it was asked for: centred it starts
    // at 0, but from offset 0 it is aligned to the end, 800 - 900 = -100.
    const struct {
        int offset, size, limit, place;
    } cases[] = {
        {-1, 100, 800, 350}, {750, 100, 800, 700}, {-5, 100, 800, 0}, {-1, 900, 800, 0},
        {0, 900, 800, -100}, {700, 100, 800, 700}, {-1, 101, 800, 349}, {10, 0, 800, 10},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fitSpan(c.offset, c.size, c.limit), c.place) << c.offset << " " << c.size << " " << c.limit;
    }
}

class PopupTest : public qvtest::ToolkitFixture {
protected:
    void SetUp() override {
        ToolkitFixture::SetUp();
        startScreen();
        // A background whose every row and column differs, drawn straight onto the Surface.
        Surface& s = screen().surface();
        s.setSurfaceClip(0, 0, 799, 511);
        s.setFillState(kRasterCopy, 0, 0);
        for (int y = 0; y < 512; ++y) {
            for (int x = 0; x < 800; x += 100) {
                // Rows step by 8 and the eight blocks of a row add 0 to 7, so no two blocks share
                // a colour: y 10 and x 300 give 83, and the largest value is 4095. Pixels put back
                // in the wrong row or block therefore show up in a comparison.
                fillSurfaceRect(s, x, y, x + 99, y, static_cast<Colour>((y * 8 + x / 100) & 0x7FFF), kFillSolid);
            }
        }
        // Taken before any popup is shown; the tests compare the screen with it once their popups
        // are hidden.
        background_ = snapshot();
    }
    std::vector<Colour> snapshot() {
        const Surface& s = screen().surface();
        return std::vector<Colour>(s.pixels(), s.pixels() + 800 * 512);
    }
    // Copies only the bytes below the top of the stack, the part that belongs to open popups.
    std::vector<std::uint8_t> savedBytes() {
        return std::vector<std::uint8_t>(WindowMem.data(), WindowMem.data() + popupSaveTop());
    }
    // Fills the stack with full-screen popups until one more of w x h would not fit.
    void fillStack(std::vector<std::unique_ptr<RecordingPopup>>& fillers) {
        // A full-screen save takes 800 * 512 * 2 = 819,200 bytes, so less than that is left
        // afterwards. The tests also need the rest to be under 420,000 bytes, so that a 700 x 300
        // popup does not fit, and at least 20,000, so that a 100 x 100 one does. A change of
        // kWindowMemSize can break this.
        while (popupSaveTop() + 800u * 512u * 2u <= kWindowMemSize) {
            // Held by pointer so that a popup keeps its address when the vector grows; the screen
            // points at open windows.
            fillers.push_back(std::make_unique<RecordingPopup>(0x0155));
            fillers.back()->placePopup(mainWindow(), static_cast<std::uint16_t>(100 + fillers.size()), 0, 0, 800, 512);
            fillers.back()->show();
        }
    }
    void hideAll(std::vector<std::unique_ptr<RecordingPopup>>& fillers) {
        // Last shown, first hidden, because the saves are popped from the top of the stack.
        for (auto it = fillers.rbegin(); it != fillers.rend(); ++it) (*it)->hide();
    }

    std::vector<Colour> background_;
};

TEST_F(PopupTest, HidingPutsBackExactlyWhatShowingCoveredInReverseOrder) {
    RecordingPopup a(0x001F), b(0x7C00);
    a.placePopup(mainWindow(), 1, 100, 100, 200, 100);
    // Overlaps the first popup from (250, 150) to (299, 199), so the pixel (260, 160) belongs to
    // both.
    b.placePopup(mainWindow(), 2, 250, 150, 100, 100);
    EXPECT_EQ(a.flags, kPopupWindowFlags);
    a.show();
    EXPECT_EQ(a.saveOffset, 0);
    EXPECT_EQ(popupSaveTop(), 200u * 100u * 2u);
    b.show();
    // The second save begins where the first ends, at byte 40,000.
    EXPECT_EQ(b.saveOffset, 200 * 100 * 2);
    EXPECT_EQ(pixel(260, 160), 0x7C00);
    EXPECT_EQ(pixel(110, 110), 0x001F);
    b.hide();
    EXPECT_EQ(pixel(260, 160), 0x001F) << "b's saved pixels held a's image";
    a.hide();
    EXPECT_EQ(popupSaveTop(), 0u);
    EXPECT_EQ(snapshot(), background_);
}

// A popup hidden leaves its save where it was in WindowMem, alike to the place it went back
// to; shown again, it must save what lies there then, whatever changed the place or the save
// in between.
TEST_F(PopupTest, APopupShownAgainSavesWhatLiesUnderItThen) {
    Surface& s = screen().surface();
    // Sets the clip and fill state anew on each call, so it does not depend on what drawing a
    // popup left behind.
    const auto fill = [&s](int x1, int y1, int x2, int y2, Colour colour) {
        s.setSurfaceClip(0, 0, 799, 511);
        s.setFillState(kRasterCopy, 0, 0);
        fillSurfaceRect(s, x1, y1, x2, y2, colour, kFillSolid);
    };
    const struct {
        const char* what;
        // Runs while the popup is closed. The direct write uses 511 - 150 because the buffer
        // stores the bottom row first, and it bypasses the drawing functions, so a change made
        // that way must be noticed too.
        std::function<void()> between;
        Point again;
    } cases[] = {
        {"nothing", [] {}, {100, 100}},
        {"a fill over part of its place", [&] { fill(250, 150, 320, 220, 0x7C1F); }, {100, 100}},
        {"a fill beside it", [&] { fill(320, 100, 400, 220, 0x7C1F); }, {100, 100}},
        {"its place changed and it shows elsewhere", [&] { fill(100, 100, 120, 120, 0x03FF); }, {150, 100}},
        {"WindowMem written by another owner", [] { WindowMem.pointer(0)[2] ^= 0x7F; }, {100, 100}},
        {"the buffer written directly", [&] { s.pixels()[(511 - 150) * 800 + 150] ^= 0x1F; }, {100, 100}},
        {"another popup saved over its bytes",
         [&] {
             // With the stack empty again, this popup's 100 x 50 save takes 10,000 bytes from the
             // bottom and overwrites the start of the first popup's old save.
             RecordingPopup other(0x7FE0);
             other.placePopup(mainWindow(), 2, 500, 300, 100, 50);
             other.show();
             other.hide();
         },
         {100, 100}},
    };
    for (const auto& c : cases) {
        RecordingPopup a(0x001F);
        a.placePopup(mainWindow(), 1, 100, 100, 200, 100);
        a.show();
        a.hide();
        c.between();
        // Taken after the change, since hiding must bring back the screen as it is now and not the
        // original background.
        const std::vector<Colour> under = snapshot();
        a.setWindowRect(c.again.x, c.again.y, 200, 100);
        a.show();
        EXPECT_EQ(pixel(c.again.x + 10, c.again.y + 10), 0x001F) << c.what;
        a.hide();
        EXPECT_EQ(popupSaveTop(), 0u) << c.what;
        EXPECT_EQ(snapshot(), under) << c.what;
    }
}

TEST_F(PopupTest, ShowingAnOpenPopupRaisesItAndHidingAClosedOneDoesNothing) {
    RecordingPopup a, b;
    a.placePopup(mainWindow(), 1, 0, 0, 10, 10);
    b.placePopup(mainWindow(), 2, 5, 5, 10, 10);
    a.show();
    b.show();
    // Raising an open popup must not save again: the pixels under it would then include its own
    // image.
    const std::uint32_t top = popupSaveTop();
    a.show();
    EXPECT_EQ(popupSaveTop(), top) << "nothing pushed";
    EXPECT_EQ(screen().topWindow, &a);
    RecordingPopup closed;
    closed.placePopup(mainWindow(), 3, 0, 0, 10, 10);
    closed.hide();
    EXPECT_EQ(popupSaveTop(), top);
    // Raising the first popup changed the window order but not the stack, where the second one's
    // save is still on top, so that one is hidden first.
    b.hide();
    a.hide();
}

TEST_F(PopupTest, APopupDestroyedWhileOpenLeavesTheScreenAndTheStack) {
    {
        RecordingPopup forgotten(0x001F);
        forgotten.placePopup(mainWindow(), 1, 100, 100, 50, 50);
        forgotten.show();
        EXPECT_EQ(screen().topWindow, &forgotten);
    }
    // The destructor ran at the end of the block without a call to hide(). It must unlink the
    // window and restore the pixels, or the screen would keep a pointer to a dead object.
    EXPECT_EQ(screen().topWindow, nullptr);
    EXPECT_EQ(popupSaveTop(), 0u);
    EXPECT_EQ(snapshot(), background_);
}

TEST_F(PopupTest, AZeroSizedPopupPushesAndPopsNothing) {
    // Width and height are zeroed in turn, because either one makes the save zero bytes long.
    const Rect sizes[] = {{10, 10, 0, 50}, {10, 10, 50, 0}};
    for (const Rect& r : sizes) {
        RecordingPopup p;
        p.placePopupRect(mainWindow(), 1, r);
        p.show();
        EXPECT_EQ(popupSaveTop(), 0u);
        p.hide();
        EXPECT_EQ(popupSaveTop(), 0u);
    }
    EXPECT_EQ(snapshot(), background_);
}

TEST_F(PopupTest, APopupThatDoesNotFitIsShownUnsavedAndLeavesItsImageWhenHidden) {
    std::vector<std::unique_ptr<RecordingPopup>> fillers;
    fillStack(fillers);
    const std::uint32_t top = popupSaveTop();
    RecordingPopup big(0x03E0);
    big.placePopup(mainWindow(), 1, 0, 0, 700, 300);  // more than is left
    big.show();
    // The offset -1 marks a popup with nothing saved; hiding it must not pop, since the top entry
    // belongs to another popup.
    EXPECT_EQ(big.saveOffset, -1);
    EXPECT_EQ(popupSaveTop(), top);
    big.hide();
    EXPECT_EQ(popupSaveTop(), top);
    EXPECT_EQ(pixel(10, 10), 0x03E0) << "until the windows below are redrawn";
    // The fillers' saves were taken before the big popup drew, so putting them back also removes
    // the image it left.
    hideAll(fillers);
    EXPECT_EQ(popupSaveTop(), 0u);
    EXPECT_EQ(snapshot(), background_);
}

// The race scene fills WindowMem while it is shown: a popup that saves nothing leaves the
// stack and the pixels saved under the popups below it alone, and hides by having the
// windows below repaint its place instead of putting back what WindowMem now holds.
TEST_F(PopupTest, APopupThatSavesNothingLeavesTheStackAndRepaintsFromBelowWhenHidden) {
    RecordingPopup below(0x0155);
    below.placePopup(mainWindow(), 1, 0, 0, 800, 512);
    below.show();
    const std::uint32_t top = popupSaveTop();
    const std::vector<std::uint8_t> saved = savedBytes();
    RecordingPopup scene(0x03E0);
    // Set before show(), which is where the saving is decided.
    scene.savesPixelsUnder = false;
    scene.placePopup(mainWindow(), 2, 100, 100, 300, 200);
    scene.show();
    EXPECT_EQ(scene.saveOffset, -1);
    EXPECT_EQ(popupSaveTop(), top);
    EXPECT_EQ(pixel(150, 150), 0x03E0);
    scene.hide();
    EXPECT_EQ(popupSaveTop(), top);
    // Compares the saved bytes as well as the top, since a stray write could damage them without
    // moving it.
    EXPECT_EQ(savedBytes(), saved);
    EXPECT_EQ(pixel(150, 150), 0x0155) << "the window below repainted the scene's place";
    // The lower popup's save was never touched, so the full background can still come back from
    // it.
    below.hide();
    EXPECT_EQ(snapshot(), background_);
}

TEST_F(PopupTest, MovingASavedPopupSwapsItsPixelsWithTheBackground) {
    RecordingPopup p(0x001F);
    p.placePopup(mainWindow(), 1, 100, 100, 200, 100);
    p.show();
    // The new place covers (250, 150) to (449, 249) and shares a corner with the old one, so a
    // plain copy that restored the old place last would wipe part of the popup.
    p.moveSavedPopup(Point{250, 150});  // overlaps the old place
    EXPECT_EQ(p.windowPosition(), (Point{250, 150}));
    EXPECT_EQ(popupSaveTop(), 200u * 100u * 2u);
    // Row 110 is found at 511 - 110 because the buffer is stored bottom row first.
    EXPECT_EQ(pixel(110, 110), background_[static_cast<std::size_t>((511 - 110) * 800 + 110)]);
    EXPECT_EQ(pixel(260, 160), 0x001F);
    EXPECT_EQ(pixel(449, 249), 0x001F);
    // The save must now hold what lies under the new place; a save still describing the old one
    // would spoil the background here.
    p.hide();
    EXPECT_EQ(snapshot(), background_);
}

// The save stack is full when the popup is shown, so nothing is saved under it: dragging it
// must neither touch WindowMem nor the stack, and it must show what lies below its old place.
TEST_F(PopupTest, MovingAPopupWithNothingSavedRepaintsInsteadOfSwapping) {
    std::vector<std::unique_ptr<RecordingPopup>> fillers;
    fillStack(fillers);
    const std::uint32_t top = popupSaveTop();
    const std::vector<std::uint8_t> saved = savedBytes();
    RecordingPopup big(0x03E0);
    big.placePopup(mainWindow(), 1, 0, 0, 700, 300);
    big.show();
    // The rest tests the unsaved path only, so the test stops if the popup was saved after all.
    ASSERT_EQ(big.saveOffset, -1);
    // The popup now covers (100, 212) to (799, 511). Of the pixels checked below, (50, 50) lies
    // only in the old place, (750, 400) only in the new one and (150, 250) in both.
    big.moveSavedPopup(Point{100, 212});
    EXPECT_EQ(big.windowPosition(), (Point{100, 212}));
    EXPECT_EQ(popupSaveTop(), top);
    EXPECT_EQ(savedBytes(), saved);
    EXPECT_EQ(pixel(50, 50), 0x0155) << "the window below shows at the old place";
    EXPECT_EQ(pixel(750, 400), 0x03E0) << "the popup is drawn at the new place";
    EXPECT_EQ(pixel(150, 250), 0x03E0);
    // The area is in the popup's own coordinates, so a move leaves its origin at (0, 0).
    EXPECT_EQ(big.area, (Rect{0, 0, 700, 300}));
    big.hide();
    hideAll(fillers);
    EXPECT_EQ(snapshot(), background_);
}

TEST_F(PopupTest, ResizingASavedPopupRestoresTheOldPlaceAndSavesUnderTheNewOne) {
    RecordingPopup p(0x001F);
    p.placePopup(mainWindow(), 1, 100, 100, 100, 100);
    p.show();
    p.resizeSavedPopup(Rect{150, 180, 150, 50});
    EXPECT_EQ(popupSaveTop(), 150u * 50u * 2u);
    // Offset 0 again shows that the old save was popped before the new one was pushed; otherwise
    // the new save would start at byte 20,000.
    EXPECT_EQ(p.saveOffset, 0);
    EXPECT_EQ(pixel(110, 110), background_[static_cast<std::size_t>((511 - 110) * 800 + 110)]);
    p.redraw();
    // The last pixel of the new size: 150 + 150 - 1 and 180 + 50 - 1. It lies outside the old 100
    // x 100 place, so a canvas that kept the old size would miss it.
    EXPECT_EQ(pixel(299, 229), 0x001F) << "the canvas draws over the whole new size";
    p.hide();
    EXPECT_EQ(popupSaveTop(), 0u);
    EXPECT_EQ(snapshot(), background_);
}

TEST_F(PopupTest, ResizingAPopupWithNothingSavedPopsNothingThatWasNeverPushed) {
    std::vector<std::unique_ptr<RecordingPopup>> fillers;
    fillStack(fillers);
    const std::uint32_t top = popupSaveTop();
    const std::vector<std::uint8_t> saved = savedBytes();
    RecordingPopup big(0x03E0);
    big.placePopup(mainWindow(), 1, 0, 0, 700, 300);
    big.show();
    // Only 100 * 100 * 2 = 20,000 bytes are needed now, so a popup that was unsaved gains a save
    // on top of the fillers'.
    big.resizeSavedPopup(Rect{0, 0, 100, 100});  // now it fits
    EXPECT_EQ(big.saveOffset, static_cast<std::int32_t>(top));
    EXPECT_EQ(popupSaveTop(), top + 100u * 100u * 2u);
    // The stack has grown, so savedBytes() would return more than before; only the part below the
    // old top is compared.
    EXPECT_EQ(std::vector<std::uint8_t>(WindowMem.data(), WindowMem.data() + top), saved);
    EXPECT_EQ(pixel(600, 200), 0x0155) << "the old place shows the window below";
    big.redraw();
    big.hide();
    // The popup has a save of its own by now, so hiding it pops exactly that one and returns to
    // the fillers' top.
    EXPECT_EQ(popupSaveTop(), top);
    EXPECT_EQ(pixel(50, 50), 0x0155) << "what the smaller popup covered came back";
    hideAll(fillers);
    EXPECT_EQ(snapshot(), background_);
}

}  // namespace
