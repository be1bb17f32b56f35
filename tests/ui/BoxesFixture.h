// The toolkit fixture with what boxes and buttons draw from: the kit's picture packs in the
// program folder read through the main picture cache, and the IPA fonts for their texts
// (tests that print skip without them). The screen starts filled with a dark backdrop so that
// what a box saves and restores shows.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Fonts.h"
#include "engine/GlobalBlocks.h"
#include "engine/PictureCache.h"
#include "engine/Surface.h"
#include "platform/Files.h"
#include "platform/GlyphSource.h"
#include "tests/support/GoldenPng.h"
#include "tests/ui/ToolkitFixture.h"

namespace qvtest {

constexpr qv::Colour kBackdrop = 0x1CE7;

class BoxesFixture : public ToolkitFixture {
protected:
    void SetUp() override {
        ToolkitFixture::SetUp();
        savedFolder_ = plat::programFolder();
        plat::setProgramFolder(QV_PROGRAM_DIR);
        ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(QV_PROGRAM_DIR) / "BUTTON.QVL"))
            << "the kit has not filled the program folder " << QV_PROGRAM_DIR;
        pool_.assign(qv::kGraphMemSize, 0);
        ASSERT_EQ(qv::initPictureCache(qv::mainPictureCache, pool_.data(), qv::kGraphMemSize), 1);
        qv::restoreFont();
    }

    void TearDown() override {
        qv::restoreFont();
        qv::releasePictureCache(qv::mainPictureCache);
        plat::setProgramFolder(savedFolder_);
        ToolkitFixture::TearDown();
    }

    // Opens the main window with the script and fills it with the backdrop. With writeFiles
    // the script's frames go to outDir().
    void startBoxes(std::string_view script = "", bool writeFiles = false) {
        startScreen(script, writeFiles);
        qv::Surface& s = screen().surface();
        for (int y = 0; y < s.height(); ++y) {
            for (int x = 0; x < s.width(); ++x) *s.surfacePixelAddress(x, y) = kBackdrop;
        }
    }

    static bool fontsAvailable() {
        return plat::typefaceAvailable(plat::Typeface::gothic) && plat::typefaceAvailable(plat::Typeface::mincho);
    }

    // The screen's pixels over a rectangle.
    Rgb555Image shot(const qv::Rect& r) { return imageFromSurface(screen().surface(), r.x, r.y, r.w, r.h); }

private:
    std::string savedFolder_;
    std::vector<std::uint8_t> pool_;
};

}  // namespace qvtest
