// The pixel rectangle the race scene and its loaders draw 8-bit sprites on: an 8-bit indexed
// buffer where runner frames are composed, or a 16-bit view of an 800-pixel-wide RGB555
// buffer where the scene is shown (8-bit pixels reach it through the current colour table).
// Index 0 is transparent in every 8-bit sprite, the value 0 in every 16-bit picture. The
// canvas owns nothing. The 8-bit operations also run on the graphics loader's worker; they
// never read the current colour table.
#pragma once

#include <cstdint>

namespace qv {

class Screen;
class TextCanvas;

inline constexpr std::int32_t kFullStride = 0xFFFF;
inline constexpr std::int32_t kScreenStride = 800;

struct SpriteRect {
    std::int32_t x = 0, y = 0, w = 0, h = 0;
};

struct SpriteCanvas {
    void* pixels = nullptr;
    std::int32_t width = 0;
    std::int32_t height = 0;
    SpriteRect clip{};
    // 16-bit canvases: negative for rows running downward in memory, else upward.
    std::int32_t orientation = 0;
    // 1: 16-bit view of an 800-wide buffer; anything else: 8-bit buffer.
    std::int32_t mode = 0;

    bool isScreen() const { return mode == 1; }
};

void initSpriteCanvas(SpriteCanvas& c, std::int32_t width, std::int32_t height, void* pixels, std::int32_t orientation,
                      std::int32_t mode, std::int32_t clipX, std::int32_t clipY);

// 0-5 makes table k current; anything else leaves it.
void selectColourTable(int k);
int currentColourTableNumber();

// --- 8-bit sources ----------------------------------------------------------------------------
void blitOpaque(SpriteCanvas& c, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                const std::uint8_t* source, std::int32_t stride);
void blitSheetCell(SpriteCanvas& c, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::int32_t sx,
                   std::int32_t sy, const std::uint8_t* sheet);
void blitOpaqueStrided(SpriteCanvas& c, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                       const std::uint8_t* base, std::int32_t stride, std::int32_t offset);
void blitSprite(SpriteCanvas& c, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                const std::uint8_t* source);
// 8-bit canvases: three source indices become a colour's shades (kinds 0-3; others draw nothing).
void blitRecoloured(SpriteCanvas& c, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                    const std::uint8_t* source, int kind, std::uint32_t colour);
void blitWrapped(SpriteCanvas& c, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::int32_t split,
                 const std::uint8_t* source);
// Unclipped: the caller keeps the rectangle inside the canvas.
void blitWrappedTransparent(SpriteCanvas& c, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                            std::int32_t split, const std::uint8_t* source);
void copyFromCanvas(const SpriteCanvas& c, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                    std::uint8_t* buffer);

// --- 16-bit sources on 16-bit canvases --------------------------------------------------------
void blitPixels(SpriteCanvas& c, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                const std::uint16_t* source, std::int32_t stride);
void blitPixelsTransparent(SpriteCanvas& c, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                           const std::uint16_t* source);

// --- Showing ---------------------------------------------------------------------------------
// A 16-bit canvas over the main screen's back buffer, clipped to the rectangle (screen
// coordinates); a canvas without pixels (no screen, or a buffer of another width) draws
// nothing.
void initScreenCanvas(SpriteCanvas& c, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h);
// A 16-bit canvas: its clip rectangle goes to the window (at once, or at the end of the locked
// paint). An 8-bit canvas: nothing.
void presentSurface(const SpriteCanvas& c);
// Whether the left or the right button is down on the screen (each test pumps one message).
bool isScreenButtonDown(Screen* screen);
// Reveals a w x h 16-bit picture (rows w apart, 0 transparent) at (x, y) in 30 passes of 2 x 1
// blocks a quarter of a second apart; a mouse button shows it whole at once. 1 when cut short.
int dissolveIn(SpriteCanvas c, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
               const std::uint16_t* picture);
// Raises a w x h picture from the bottom of the rectangle over its background two rows every
// tenth of a second; the caller clips the canvas to the rectangle. 1 when cut short.
int wipeUp(SpriteCanvas c, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, const std::uint16_t* picture,
           const std::uint16_t* background);

// --- Composing runner frames ------------------------------------------------------------------
void stampSpriteFrames(std::int32_t frameW, std::int32_t frameH, std::int32_t count, std::uint8_t* frames,
                       std::int32_t x, std::int32_t y, std::int32_t spriteW, std::int32_t spriteH,
                       const std::uint8_t* sprites);
void stampRecolouredFrames(std::int32_t frameW, std::int32_t frameH, std::int32_t count, std::uint8_t* frames,
                           std::int32_t x, std::int32_t y, std::int32_t spriteW, std::int32_t spriteH,
                           const std::uint8_t* sprites, int kind, std::uint32_t colour);
// Paints the silk placeholders 146-154 with racing colours colour1, colour2 and the bracket.
void applySilkColours(std::uint8_t* pixels, std::uint32_t count, std::uint32_t colour1, std::uint32_t colour2,
                      std::uint32_t bracket);

}  // namespace qv
