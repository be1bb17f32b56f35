// Showing a sprite canvas on the main window, and the two reveals of the race's title card.
#include <algorithm>

#include "engine/Application.h"
#include "engine/Screen.h"
#include "engine/Surface.h"
#include "engine/TextCanvas.h"
#include "race/rules/SpriteCanvas.h"

namespace qv {

namespace {

Screen* mainScreen() { return screenOfWindow(mainWindowHandle()); }

// The whole picture at once, shown: how a reveal ends when a button cuts it short.
int showWhole(SpriteCanvas& c, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
              const std::uint16_t* picture) {
    blitPixelsTransparent(c, x, y, w, h, picture);
    presentSurface(c);
    return 1;
}

// Waits until the tick count reaches the deadline; true when a button went down meanwhile.
bool waitUntilOrButton(std::uint32_t deadline) {
    while (static_cast<std::int32_t>(currentTickCount() - deadline) < 0) {
        if (isScreenButtonDown(mainScreen()) != 0) return true;
    }
    return false;
}

}  // namespace

void initScreenCanvas(SpriteCanvas& c, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    c = SpriteCanvas{};
    Screen* screen = mainScreen();
    if (screen == nullptr) return;
    Surface& surface = screen->surface();
    // The canvas's rows are 800 pixels apart, upward in memory from row 0.
    if (!surface.hasBitmap() || surface.width() != kScreenStride || surface.height() <= 0) return;
    initSpriteCanvas(c, w, h, surface.surfacePixelAddress(0, 0), 1, 1, x, y);
    // Whatever the caller asks, the canvas stays on the buffer.
    const std::int32_t right = std::min(x + w, kScreenStride), bottom = std::min(y + h, surface.height());
    c.clip = {std::max(x, 0), std::max(y, 0), std::max(0, right - std::max(x, 0)),
              std::max(0, bottom - std::max(y, 0))};
}

void presentSurface(const SpriteCanvas& c) {
    if (!c.isScreen()) return;
    Screen* screen = mainScreen();
    if (screen != nullptr) screen->surface().addDirtyRect(c.clip.x, c.clip.y, c.clip.w, c.clip.h);
}

bool isScreenButtonDown(Screen* screen) {
    if (screen == nullptr) return false;
    if (screen->isLeftButtonDown() != 0) return true;
    return screen->isRightButtonDown() != 0;
}

int dissolveIn(SpriteCanvas c, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
               const std::uint16_t* picture) {
    if (w <= 0 || h <= 0 || picture == nullptr) return 0;
    // 59 is the block stride: with 2-pixel blocks the 30 offsets 0, 2, ..., 58 reach every pixel.
    const std::int64_t blocks = static_cast<std::int64_t>(w) * h / 59 + 1;
    for (std::int32_t pass = 0; pass < 30; ++pass) {
        const std::uint32_t t0 = currentTickCount();
        // The buttons are asked once a pass: each question pumps the window's messages, and a
        // pass lays some thousands of blocks.
        const bool cut = isScreenButtonDown(mainScreen()) != 0;
        for (std::int64_t j = 0; j < blocks && !cut; ++j) {
            const std::int64_t k = 2 * pass + 59 * j;
            const std::int32_t dx = static_cast<std::int32_t>(k % w);
            const std::int32_t dy = static_cast<std::int32_t>((k / w) % h);
            const std::int32_t bw = dx == w - 1 ? 1 : 2;
            blitPixelsTransparent(c, x + dx, y + dy, bw, 1, picture + static_cast<std::int64_t>(dy) * w + dx);
        }
        presentSurface(c);
        if (cut || waitUntilOrButton(t0 + 250)) return showWhole(c, x, y, w, h, picture);
        pumpOneMessage();
    }
    return 0;
}

int wipeUp(SpriteCanvas c, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, const std::uint16_t* picture,
           const std::uint16_t* background) {
    if (h / 2 <= 0 || w <= 0 || picture == nullptr || background == nullptr) return 0;
    std::int32_t top = y + h - 2;
    for (std::int32_t step = 0; step < h / 2; ++step) {
        const std::uint32_t t0 = currentTickCount();
        blitPixels(c, x, y, w, h, background, w);
        blitPixelsTransparent(c, x, top, w, h, picture);
        presentSurface(c);
        if (isScreenButtonDown(mainScreen()) != 0 || waitUntilOrButton(t0 + 100)) {
            blitPixels(c, x, y, w, h, background, w);
            return showWhole(c, x, y, w, h, picture);
        }
        pumpOneMessage();
        top -= 2;
    }
    return 0;
}

}  // namespace qv
