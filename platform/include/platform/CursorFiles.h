// Mouse cursors from the kit's files: Windows cursor files (.CUR, icon directories of
// uncompressed bitmaps with hotspots) and animated cursors (.ANI, a RIFF "ACON" of such
// files with an optional rate and sequence). Both back ends read them through here; the
// files come from outside, so every size and offset is checked and bad input is refused.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace plat {

// One picture of a cursor: 0xAARRGGBB pixels, rows top first.
struct CursorFrame {
    int width = 0;
    int height = 0;
    int hotspotX = 0;
    int hotspotY = 0;
    std::vector<std::uint32_t> pixels;
};

// One step of an animation: the frame shown and for how long, in jiffies of 1/60 second.
struct CursorStep {
    int frame = 0;
    int jiffies = 0;
};

// A still cursor has one frame and one step.
struct CursorImage {
    std::vector<CursorFrame> frames;
    std::vector<CursorStep> steps;

    bool animated() const { return steps.size() > 1; }
};

// Limits far above any cursor the kit writes.
constexpr int kMaxCursorSide = 256;
constexpr int kMaxCursorFrames = 64;
constexpr int kMaxCursorSteps = 256;

// A .CUR (or .ICO) file: the image closest to 32 x 32. False, with the reason, when the
// bytes are not a cursor this reader knows.
bool parseCursor(std::span<const std::uint8_t> bytes, CursorImage& out, std::string& error);
// A .ANI file.
bool parseAnimatedCursor(std::span<const std::uint8_t> bytes, CursorImage& out, std::string& error);
// Either kind, told apart by the first bytes.
bool parseCursorFile(std::span<const std::uint8_t> bytes, CursorImage& out, std::string& error);
// Reads a file of the program folder by the game's name ("CURSOR2.ANI") and parses it.
bool loadCursorFile(const std::string& name, CursorImage& out, std::string& error);

// Milliseconds of a step (at least one).
int cursorStepMilliseconds(const CursorStep& step);

}  // namespace plat
