// The driver keeps what a surface presents by reference and takes the pixels from the surface
// when a picture is looked at. Whatever a surface draws, in brackets or not, whatever else is
// presented over it and whatever becomes of its buffer, the picture must be the one a copy of
// every present makes; and the check that compares the two must catch a picture that is not.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Surface.h"
#include "engine/SurfacePrimitives.h"
#include "tests/support/HeadlessFixture.h"

namespace {

constexpr int kByRefWidth = 64;
constexpr int kByRefHeight = 40;

std::intptr_t byRefWindowProc(plat::WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                              std::intptr_t lParam) {
    return plat::defWindowProc(window, message, wParam, lParam);
}

struct ByRefStep {
    enum Kind {
        Fill,     // a solid rectangle drawn (presented at once outside a bracket)
        Open,     // a drawing bracket opened
        Close,    // and closed: what it drew is presented
        Foreign,  // a buffer of another owner (as the movie's) presented over a rectangle
        Resize,   // the window's client area resized
        Free,     // the surface's buffer freed
        Suspend,  // presents suspended (the window minimised)
        Resume,   // and resumed, the whole surface presented again
        Look,     // the picture looked at
    };
    Kind kind = Look;
    int x = 0, y = 0, w = 0, h = 0;
    qv::Colour colour = 0;
};

ByRefStep byRefFill(int x, int y, int w, int h, qv::Colour colour) { return {ByRefStep::Fill, x, y, w, h, colour}; }
ByRefStep byRefForeign(int x, int y, int w, int h, qv::Colour colour) {
    return {ByRefStep::Foreign, x, y, w, h, colour};
}
ByRefStep byRefStep(ByRefStep::Kind kind, int w = 0, int h = 0) { return {kind, 0, 0, w, h, 0}; }

struct ByRefCase {
    const char* what;
    std::vector<ByRefStep> steps;
};

std::vector<ByRefCase> byRefCases() {
    using S = ByRefStep;
    std::vector<ByRefCase> cases = {
        {"drawing elsewhere after a present leaves it shown",
         {byRefFill(0, 0, 20, 20, 0x7C00), byRefFill(30, 10, 10, 10, 0x03E0), byRefStep(S::Look),
          byRefFill(5, 5, 4, 4, 0x001F), byRefStep(S::Look)}},
        {"a bracket shows its drawing only as a whole, at its end",
         {byRefFill(0, 0, 64, 40, 0x001F), byRefStep(S::Look), byRefStep(S::Open), byRefStep(S::Look),
          byRefFill(10, 10, 30, 5, 0x7FFF), byRefFill(12, 20, 3, 3, 0x7C00), byRefStep(S::Close), byRefStep(S::Look)}},
        {"another owner's present lies over the surface's and under its later ones",
         {byRefFill(0, 0, 40, 40, 0x7C00), byRefForeign(10, 10, 30, 20, 0x03E0), byRefStep(S::Look),
          byRefFill(30, 0, 20, 15, 0x001F), byRefStep(S::Look), byRefFill(0, 0, 12, 12, 0x7FFF),
          byRefForeign(0, 30, 64, 10, 0x1234), byRefStep(S::Look)}},
        {"the picture is kept across resizes of the client area",
         {byRefFill(0, 0, 64, 40, 0x03E0), byRefFill(50, 30, 10, 10, 0x7C00), byRefStep(S::Resize, 56, 36),
          byRefStep(S::Look), byRefFill(0, 0, 8, 8, 0x001F), byRefStep(S::Resize, 64, 40), byRefStep(S::Look)}},
        {"resizes before the picture is first made keep what was presented, black beyond it",
         {byRefFill(0, 0, 64, 40, 0x03E0), byRefFill(50, 30, 10, 10, 0x7C00), byRefStep(S::Resize, 56, 36),
          byRefFill(0, 0, 8, 8, 0x001F), byRefStep(S::Resize, 40, 30), byRefFill(36, 26, 20, 10, 0x7FFF),
          byRefStep(S::Resize, 64, 40), byRefFill(60, 0, 4, 4, 0x1234), byRefStep(S::Look)}},
        {"a freed buffer leaves what it showed",
         {byRefFill(0, 0, 30, 30, 0x7C00), byRefFill(20, 20, 30, 10, 0x001F), byRefStep(S::Free), byRefStep(S::Look)}},
        {"drawing while presents are suspended shows only when they resume",
         {byRefFill(0, 0, 64, 40, 0x7C00), byRefStep(S::Suspend), byRefFill(10, 10, 10, 10, 0x03E0), byRefStep(S::Look),
          byRefStep(S::Resume), byRefStep(S::Look)}},
    };
    // More scattered presents than are looked through one by one, each over the last.
    ByRefCase scattered{"many scattered presents, each drawn over again", {}};
    for (int i = 0; i < 40; ++i) {
        scattered.steps.push_back(
            byRefFill((i * 7) % 60, (i * 5) % 36, 4 + i % 3, 4, static_cast<qv::Colour>(0x0421 * (i % 31 + 1))));
        if (i % 13 == 0) scattered.steps.push_back(byRefStep(S::Look));
    }
    scattered.steps.push_back(byRefStep(S::Look));
    cases.push_back(scattered);
    return cases;
}

// Empty when the looks are the same, else the first look and pixel that differ.
std::string firstByRefDifference(const std::vector<std::vector<std::uint32_t>>& got,
                                 const std::vector<std::vector<std::uint32_t>>& expected) {
    if (got.size() != expected.size())
        return std::to_string(got.size()) + " looks, not " + std::to_string(expected.size());
    for (std::size_t look = 0; look < got.size(); ++look) {
        if (got[look].size() != expected[look].size()) return "look " + std::to_string(look) + " of another size";
        for (std::size_t i = 0; i < got[look].size(); ++i) {
            if (got[look][i] != expected[look][i]) {
                return "look " + std::to_string(look) + " pixel " + std::to_string(i) + ": " +
                       std::to_string(got[look][i]) + ", not " + std::to_string(expected[look][i]);
            }
        }
    }
    return {};
}

class PresentByReferenceTest : public qvtest::HeadlessFixture {
protected:
    // A back end with these options and a window of the test's size on it.
    plat::WindowHandle openWindow(plat::HeadlessOptions options, std::string_view script = "") {
        installHeadless(script, options);
        plat::WindowSpec spec;
        spec.className = "ByRef";
        spec.title = "ByRef";
        spec.proc = byRefWindowProc;
        const plat::WindowHandle window = plat::backend().createWindow(spec);
        plat::backend().setClientSize(window, kByRefWidth, kByRefHeight, false);
        return window;
    }

    // The pictures looked at while the steps run on a back end with these options.
    std::vector<std::vector<std::uint32_t>> run(const std::vector<ByRefStep>& steps, plat::HeadlessOptions options,
                                                std::string_view script = "") {
        const plat::WindowHandle window = openWindow(options, script);
        std::vector<std::vector<std::uint32_t>> looks;
        std::vector<std::uint16_t> other(static_cast<std::size_t>(kByRefWidth) * kByRefHeight);
        {
            qv::Surface surface;
            surface.bindSurfaceToWindow(window, kByRefWidth, kByRefHeight, 0);
            surface.createSurfaceBitmap();
            for (const ByRefStep& s : steps) {
                switch (s.kind) {
                    case ByRefStep::Fill:
                        qv::fillSurfaceRect(surface, s.x, s.y, s.x + s.w - 1, s.y + s.h - 1, s.colour, qv::kFillSolid);
                        break;
                    case ByRefStep::Open: surface.lockDrawing(0); break;
                    case ByRefStep::Close: surface.lockDrawing(1); break;
                    case ByRefStep::Foreign:
                        std::fill(other.begin(), other.end(), s.colour);
                        plat::backend().presentPixels(window, other.data(), kByRefWidth, kByRefHeight,
                                                      plat::PixelRect{s.x, s.y, s.w, s.h});
                        // The other owner's buffer changes freely after its present.
                        std::fill(other.begin(), other.end(), std::uint16_t{0x7FFF});
                        break;
                    case ByRefStep::Resize: plat::backend().setClientSize(window, s.w, s.h, false); break;
                    case ByRefStep::Free: surface.destroySurfaceBitmap(); break;
                    case ByRefStep::Suspend: surface.setBlitsSuspended(1); break;
                    case ByRefStep::Resume:
                        surface.setBlitsSuspended(0);
                        surface.blitToWindow(0, 0, kByRefWidth, kByRefHeight);
                        break;
                    case ByRefStep::Look: {
                        std::vector<std::uint32_t> picture;
                        int width = 0, height = 0;
                        EXPECT_TRUE(headless().windowPicture(window, picture, width, height));
                        looks.push_back(std::move(picture));
                        break;
                    }
                }
            }
        }
        plat::setBackend(nullptr);
        return looks;
    }
};

TEST_F(PresentByReferenceTest, PicturesAreThoseThatCopiesOfEveryPresentMake) {
    for (const ByRefCase& c : byRefCases()) {
        SCOPED_TRACE(c.what);
        const auto copied = run(c.steps, {});
        plat::HeadlessOptions byReference;
        byReference.presentByReference = true;
        plat::HeadlessOptions checked;
        checked.checkPresents = true;
        EXPECT_EQ(firstByRefDifference(run(c.steps, byReference), copied), "");
        // The check compares every look with its own copies and ends the run on a difference.
        try {
            EXPECT_EQ(firstByRefDifference(run(c.steps, checked), copied), "");
        } catch (const plat::HeadlessExit& e) {
            ADD_FAILURE() << "the check ended the run with " << e.code;
        }
    }
}

// A bracket opened when a frame may come before it closes (the race scene's steps look for
// messages with one open) leaves the picture as presented, whatever it draws meanwhile.
TEST_F(PresentByReferenceTest, APictureTakenInsideABracketShowsWhatWasPresented) {
    using S = ByRefStep;
    const std::vector<ByRefStep> steps = {byRefFill(0, 0, 64, 40, 0x001F),
                                          byRefFill(8, 8, 20, 20, 0x7C00),
                                          byRefStep(S::Open),
                                          byRefFill(0, 0, 30, 30, 0x03E0),
                                          byRefStep(S::Look),
                                          byRefStep(S::Close),
                                          byRefStep(S::Look)};
    const char* const frameSoon = "wait 100\nframe soon\n";
    const auto copied = run(steps, {}, frameSoon);
    plat::HeadlessOptions byReference;
    byReference.presentByReference = true;
    try {
        EXPECT_EQ(firstByRefDifference(run(steps, byReference, frameSoon), copied), "");
    } catch (const plat::HeadlessExit& e) {
        ADD_FAILURE() << "the picture inside the bracket ended the run with " << e.code;
    }
}

TEST_F(PresentByReferenceTest, APictureNotAsPresentedEndsTheRun) {
    struct Case {
        const char* what;
        bool checked;
        // Changes the surface in a way the picture taken next does not show as presented.
        void (*spoil)(qv::Surface&);
    } const cases[] = {
        {"a pixel written behind the surface's back", true,
         [](qv::Surface& s) { *s.surfacePixelAddress(3, 4) = 0x7FFF; }},
        {"looked at while a bracket's drawing is not yet presented", false,
         [](qv::Surface& s) {
             s.lockDrawing(0);
             qv::fillSurfaceRect(s, 0, 0, 9, 9, 0x03E0, qv::kFillSolid);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plat::HeadlessOptions options;
        options.presentByReference = true;
        options.checkPresents = c.checked;
        const plat::WindowHandle window = openWindow(options);
        qv::Surface surface;
        surface.bindSurfaceToWindow(window, kByRefWidth, kByRefHeight, 0);
        surface.createSurfaceBitmap();
        qv::fillSurfaceRect(surface, 0, 0, kByRefWidth - 1, kByRefHeight - 1, 0x7C00, qv::kFillSolid);
        c.spoil(surface);
        std::vector<std::uint32_t> picture;
        int width = 0, height = 0;
        int code = -1;
        try {
            headless().windowPicture(window, picture, width, height);
        } catch (const plat::HeadlessExit& e) {
            code = e.code;
        }
        EXPECT_EQ(code, plat::kHeadlessUntilFailedCode);
        EXPECT_TRUE(logHas("script failed: frame not as presented"));
        surface.destroySurfaceBitmap();
        plat::setBackend(nullptr);
    }
}

}  // namespace
