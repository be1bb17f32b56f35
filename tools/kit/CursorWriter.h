// The mouse cursors: CURSOR1.CUR (pointing hand), CURSOR2.ANI (the arrow with a turning ring
// of gold dots, shown while the game waits for a click), CURSOR3.CUR (carrot) and CURSOR4.CUR
// (apple), from the letter drawings of data/pictures/cursors.txt. Each is a 32 x 32 image of
// 32-bit colour with its transparency mask.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kit {

struct CursorArt {
    int hotspotX = 0;
    int hotspotY = 0;
    std::vector<std::uint32_t> pixels;  // 32 x 32, 0xAARRGGBB, rows top first
};

inline constexpr int kCursorSide = 32;
inline constexpr int kWaitFrames = 8;

bool readCursorArt(const std::string& path, std::map<std::string, CursorArt>& art, std::string& error);

// A .CUR file of one image, and a .ANI file of frames each shown for the given jiffies.
std::vector<std::uint8_t> buildCursorFile(const CursorArt& art);
std::vector<std::uint8_t> buildAnimatedCursorFile(const std::vector<CursorArt>& frames, int jiffies);
// Frame k of the waiting cursor.
CursorArt waitingFrame(const CursorArt& arrow, int k);

bool writeCursor1(const std::string& dataFolder, const std::string& outPath);
bool writeCursor2(const std::string& dataFolder, const std::string& outPath);
bool writeCursor3(const std::string& dataFolder, const std::string& outPath);
bool writeCursor4(const std::string& dataFolder, const std::string& outPath);

}  // namespace kit
