// A rectangle of a Screen's Surface that knows where it lies, what it may touch and where its
// text cursor stands. Every painter draws through one: the canvas turns its coordinates into
// surface coordinates, clips the Surface to itself and calls the raster primitive. It also
// prints Shift-JIS text through one put-character machine (TAB, LF, CR and the ESC escapes),
// which formatted printing feeds as well.
//
// Main thread only: the current canvas, the text palette and the half-width switch are shared
// by all canvases, so printing is not re-entrant.
#pragma once

#include <cstdint>

#include "engine/Format.h"
#include "engine/Geometry.h"
#include "engine/Surface.h"
#include "engine/SurfacePrimitives.h"
#include "platform/Platform.h"

namespace qv {

// The one rectangle of every canvas, control and window; a shared virtual base, so that an
// object that is both a canvas and a control has exactly one. x and y are relative to the
// owner window (or to the screen when there is none).
struct Area {
    Rect area{};
};

// Where the put-character machine stands between bytes. Values from 0x81 up are a pending
// Shift-JIS lead byte.
enum PutState : std::int32_t {
    kPutIdle = 0,
    kPutEscape = 1,      // after ESC, waiting for the escape's letter
    kPutColour = 2,      // ESC C d
    kPutBackground = 3,  // ESC B d
    kPutMode = 4,        // ESC M d
    kPutSpare = 5,       // ESC S d: takes its digit and does nothing
    kPutShading = 6,     // ESC N d
    kPutHalfWidth = 7,   // ESC H d
};

struct TextState {
    std::int32_t cursorX = 0;
    std::int32_t cursorY = 0;
    std::int32_t leftMargin = 0;  // where a line break returns to
    std::int32_t lineHeight = 20;
    std::int32_t colour = 0;
    std::int32_t background = 0;
    std::int32_t drawMode = kRasterTransparent;
    std::int32_t putState = kPutIdle;
    std::int32_t shading = 0;
};

// The column limit of a text printed whole (putText, printText): more columns than any line has.
inline constexpr int kNoTextLimit = 0xFFFF;

class TextCanvas : public virtual Area {
public:
    // Draws on the main screen's Surface (none yet before the main window exists), no owner,
    // cursor (0, 0), line height 20, colours 0, draw mode 4.
    TextCanvas();
    virtual ~TextCanvas();
    TextCanvas(const TextCanvas&) = delete;
    TextCanvas& operator=(const TextCanvas&) = delete;

    // Draws one character's glyph with its cell's top-left at (x, y).
    virtual void drawGlyph(int x, int y, std::uint16_t code);

    // The owner chain. A window overrides these with its position in its parent (or on the
    // screen) and its parent window; canvasOrigin adds the positions up the chain.
    virtual Point placeInParent() const { return {}; }
    virtual TextCanvas* parentCanvas() const { return nullptr; }

    // Set-up.
    void attachCanvas(plat::WindowHandle window, TextCanvas* owner);
    // An off-screen Surface (the data kit draws its pictures so): no owner, the whole Surface.
    void attachCanvasToSurface(Surface& surface);
    void setCanvasOwner(TextCanvas* owner);
    void setCanvasArea(const Rect& rect);
    void setCanvasClip(const Rect& rect);
    Point canvasOrigin() const;
    void clipSurfaceToCanvas();
    void clipSurfaceToCanvasAt(Point origin);
    void setCanvasFillState(int mode, Colour colour, Colour second);
    void setTextColour(int mode, Colour colour, Colour background);
    // Moves the cursor and makes x the left margin.
    void setTextCursor(int x, int y);
    void setLineHeight(int pixels) { text_.lineHeight = pixels; }
    void setFillPattern(int rows, const Colour* data);

    // Drawing in canvas coordinates.
    void putPixel(int x, int y, Colour colour);
    void drawLine(int x1, int y1, int x2, int y2, std::uint16_t pattern, int mode, Colour colour);
    // Nothing at all (not even the Surface's mode) when w or h is 0.
    void fillRect(int x, int y, int w, int h, int kind, int mode, Colour colour);
    void drawMonoBitmap(int x, int y, int w, int h, int mode, const std::uint8_t* bits);
    void drawPixels(int x, int y, int w, int h, int mode, const Colour* pixels);
    // drawPixels in the transparent mode from the picture's runs of colours (pixelRunsOf).
    void drawTransparentPixelRuns(int x, int y, int w, int h, const Colour* pixels, const PixelRuns& runs);
    void drawIndexedPixels(int x, int y, int w, int h, int mode, const std::uint8_t* bytes);
    void copyCanvasArea(int srcX, int srcY, int w, int h, int dstX, int dstY);
    void exchangePixels(int x, int y, int w, int h, Colour* buffer);
    // Leaves the Surface clip alone; 0 when the area misses the Surface.
    int readPixels(int x, int y, int w, int h, Colour* buffer);
    void fillRectIn(const Rect& rect, int kind, int mode, Colour colour);
    void drawPixelsIn(const Rect& rect, int mode, const Colour* pixels);
    int readPixelsIn(const Rect& rect, Colour* buffer);

    // Printing.
    void putChar(std::uint8_t byte);
    // Stops at the terminating 0 or when the column count reaches limit (a TAB first raises
    // the count to the next multiple of 8); kNoTextLimit prints to the terminator.
    void putText(const char* text, int limit);
    void printText(int x, int y, const char* text, int limit);
    template <FormatArgument... Args>
    void printFormatted(const char* format, const Args&... args);
    template <FormatArgument... Args>
    void printAt(int x, int y, const char* format, const Args&... args);
    // Half-width katakana when the text is longer than n bytes.
    void putTextFitted(const char* text, int n);
    void printTextFitted(int x, int y, const char* text, int n);

    Surface* surface() const { return surface_; }
    TextCanvas* owner() const { return owner_; }
    const Rect& localClip() const { return localClip_; }
    const TextState& textState() const { return text_; }
    TextState& textState() { return text_; }

private:
    void drawingBracket(bool open);

    Surface* surface_ = nullptr;
    TextCanvas* owner_ = nullptr;
    Rect localClip_{};
    TextState text_{};
};

// Brackets around every paint: the outermost endDraw copies everything changed to the window
// at once.
void beginDraw(TextCanvas& canvas);
void endDraw(TextCanvas& canvas);
// Every pixel of the canvas's Surface to 0.
void clearCanvas(TextCanvas& canvas);

// The 16 colours of the ESC C escape; all 0 until the start-up sets them.
Colour textPaletteColour(int index);
// Ignored for an index from 16 up.
void setPaletteColour(int index, Colour colour);

// How many half-width cells the text takes when printed fitted to n bytes (printTextFitted):
// a single byte one, a double-byte character two, or one when the text is longer than n
// bytes and the character has a half-width form. A column made for n bytes holds n cells.
int fittedTextCells(const char* text, int n);

// The canvas that formatted printing feeds.
TextCanvas* currentCanvas();
void setCurrentCanvas(TextCanvas* canvas);
// The sink of the format engine that prints on the current canvas.
void putCharOnCurrentCanvas(void* context, std::uint8_t byte);

// The canvas of the main screen.
extern TextCanvas MainCanvas;

// The two waits of the escapes: ESC V pauses up to half a second (ending early on a click or
// key), ESC W waits for a click or key with the waiting cursor. The window toolkit's input
// waits install them (installPrintWaits); without them, as in the data kit, which has no
// player, ESC V waits its half second and ESC W goes on at once. Null restores those.
struct PrintWaits {
    void (*shortPause)() = nullptr;
    void (*waitForClick)() = nullptr;
};
void setPrintWaits(const PrintWaits& waits);

template <FormatArgument... Args>
void TextCanvas::printFormatted(const char* format, const Args&... args) {
    drawingBracket(true);
    setCurrentCanvas(this);
    formatOutput(&putCharOnCurrentCanvas, nullptr, format, args...);
    drawingBracket(false);
}

template <FormatArgument... Args>
void TextCanvas::printAt(int x, int y, const char* format, const Args&... args) {
    drawingBracket(true);
    setCurrentCanvas(this);
    setTextCursor(x, y);
    formatOutput(&putCharOnCurrentCanvas, nullptr, format, args...);
    drawingBracket(false);
}

}  // namespace qv
