/*
 * Turns letter drawings into Windows cursor files. Each writeCursor function loads all the
 * drawings through readCursorArt, picks one by name, builds the file's bytes in memory and hands
 * them to writeOutputFile. The animated cursor takes one more step: waitingFrame paints dots over
 * a copy of the arrow, and each frame goes as a complete cursor file into a RIFF container. Pixels
 * are 0xAARRGGBB; a value of 0 means transparent, which the outline and the dots test for, while
 * the mask looks at the alpha alone.
 */
#include "tools/kit/CursorWriter.h"

#include <cmath>
#include <cstdio>

#include "tools/kit/DataReader.h"
#include "tools/kit/OutputFile.h"

namespace kit {

namespace {

constexpr std::uint32_t kOutline = 0xFF1A120Au;

// Leaves argb alone for an unknown letter, so the result must be checked before the pixel is
// stored. Case matters: R and r, or G and g, are different colours. Every letter but the dot has
// alpha FF, so no drawn pixel passes for a transparent one.
bool colourOfLetter(char c, std::uint32_t& argb) {
    switch (c) {
        case '.': argb = 0; return true;
        case 'W': argb = 0xFFFFFFFFu; return true;
        case 'G': argb = 0xFFB4B0A8u; return true;
        case 'K': argb = kOutline; return true;
        case 'R': argb = 0xFFCC2630u; return true;
        case 'r': argb = 0xFF8C101Cu; return true;
        case 'P': argb = 0xFFFFC8BEu; return true;
        case 'O': argb = 0xFFF08420u; return true;
        case 'Y': argb = 0xFFFFC070u; return true;
        case 'B': argb = 0xFF603C1Eu; return true;
        case 'g': argb = 0xFF44A236u; return true;
        case 'h': argb = 0xFF24682Au; return true;
        default: return false;
    }
}

// Every transparent pixel beside a coloured one becomes the outline.
void addOutline(CursorArt& art) {
    // Neighbours are looked up in a copy from before the pass. In the image being changed, a fresh
    // outline pixel would count as coloured and the outline would run on to the right and down.
    const std::vector<std::uint32_t> before = art.pixels;
    auto coloured = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < kCursorSide && y < kCursorSide &&
               before[static_cast<std::size_t>(y * kCursorSide + x)] != 0;
    };
    for (int y = 0; y < kCursorSide; ++y) {
        for (int x = 0; x < kCursorSide; ++x) {
            std::uint32_t& p = art.pixels[static_cast<std::size_t>(y * kCursorSide + x)];
            // Diagonals do not count: a lone pixel at (5, 5) gains (4, 5), (6, 5), (5, 4) and (5,
            // 6), and its corners stay transparent.
            if (p == 0 && (coloured(x - 1, y) || coloured(x + 1, y) || coloured(x, y - 1) || coloured(x, y + 1))) {
                p = kOutline;
            }
        }
    }
}

// Appends the low 16 bits, low byte first, and drops the rest: 0x1234 goes out as 34 12.
void cursorPut16(std::vector<std::uint8_t>& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void cursorPut32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    cursorPut16(b, v & 0xFFFF);
    cursorPut16(b, v >> 16);
}
void tag(std::vector<std::uint8_t>& b, const char* t) {
    for (int k = 0; k < 4; ++k) b.push_back(static_cast<std::uint8_t>(t[k]));
}

// The size field leaves out the pad byte, which keeps the next chunk on an even offset. A body of
// 5 bytes writes size 5 and takes 14 bytes in all.
void putChunk(std::vector<std::uint8_t>& out, const char* id, const std::vector<std::uint8_t>& body) {
    tag(out, id);
    cursorPut32(out, static_cast<std::uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() % 2 != 0) out.push_back(0);
}

bool loadArt(const std::string& dataFolder, std::map<std::string, CursorArt>& art) {
    std::string error;
    if (!readCursorArt(dataFolder + "/pictures/cursors.txt", art, error)) {
        std::fprintf(stderr, "qv-kit: %s\n", error.c_str());
        return false;
    }
    return true;
}

bool writeStill(const std::string& dataFolder, const std::string& outPath, const char* name) {
    std::map<std::string, CursorArt> art;
    if (!loadArt(dataFolder, art)) return false;
    const auto found = art.find(name);
    if (found == art.end()) {
        std::fprintf(stderr, "qv-kit: cursors.txt has no cursor %s\n", name);
        return false;
    }
    return writeOutputFile(outPath, buildCursorFile(found->second));
}

}  // namespace

// Short rows and drawings of fewer than 32 rows stay transparent where nothing is drawn, because
// the pixels start at 0. After a false return art may still hold the drawings read so far.
bool readCursorArt(const std::string& path, std::map<std::string, CursorArt>& art, std::string& error) {
    DataLines source;
    if (!source.read(path, error)) return false;
    art.clear();
    CursorArt* current = nullptr;
    int row = 0;
    // A blank line ends a cursor's rows.
    for (const DataLine& line : source.linesWithBlanks()) {
        const std::string where = source.where(line.number);
        if (line.text.rfind("cursor ", 0) == 0) {
            char name[32] = {};
            int x = -1, y = -1;
            // The width 31 leaves room in name for the closing zero. The test for a repeated name
            // has to come before art[name], which creates the entry.
            if (std::sscanf(line.text.c_str(), "cursor %31s %d %d", name, &x, &y) != 3 || x < 0 || y < 0 ||
                x >= kCursorSide || y >= kCursorSide || art.count(name) != 0) {
                error = where + "expected \"cursor NAME X Y\" with a new name and a hotspot inside 32 x 32";
                return false;
            }
            // A std::map does not move its elements, so this pointer stays valid while entries are
            // added.
            current = &art[name];
            current->hotspotX = x;
            current->hotspotY = y;
            current->pixels.assign(kCursorSide * kCursorSide, 0);
            row = 0;
            continue;
        }
        if (line.text.empty()) {
            if (current != nullptr) addOutline(*current);
            current = nullptr;
            continue;
        }
        if (current == nullptr || row >= kCursorSide || line.text.size() > static_cast<std::size_t>(kCursorSide)) {
            error = where + "a row outside a cursor, or wider or longer than 32";
            return false;
        }
        for (std::size_t x = 0; x < line.text.size(); ++x) {
            std::uint32_t argb = 0;
            if (!colourOfLetter(line.text[x], argb)) {
                error = where + "unknown letter '" + std::string(1, line.text[x]) + "'";
                return false;
            }
            current->pixels[static_cast<std::size_t>(row * kCursorSide) + x] = argb;
        }
        ++row;
    }
    // The last drawing may end with the file instead of a blank line and still needs its outline.
    if (current != nullptr) addOutline(*current);
    return true;
}

// The image is built first because the directory entry before it holds its size: 40 bytes of
// header, 32 x 32 x 4 = 4096 of colour and 32 x 4 = 128 of mask, 4264 in all. art.pixels must hold
// all 1024 values; no index is checked.
std::vector<std::uint8_t> buildCursorFile(const CursorArt& art) {
    const int side = kCursorSide;
    std::vector<std::uint8_t> image;
    cursorPut32(image, 40);
    cursorPut32(image, side);
    cursorPut32(image, 2 * side);  // the colour rows and the mask
    cursorPut16(image, 1);
    cursorPut16(image, 32);
    for (int k = 0; k < 6; ++k) cursorPut32(image, 0);
    // Bitmap rows are stored bottom up, so row 0 takes y = 31. The bytes of a pixel go out as
    // blue, green, red, alpha.
    for (int row = 0; row < side; ++row) {
        const int y = side - 1 - row;
        for (int x = 0; x < side; ++x) {
            const std::uint32_t p = art.pixels[static_cast<std::size_t>(y * side + x)];
            image.push_back(static_cast<std::uint8_t>(p));
            image.push_back(static_cast<std::uint8_t>(p >> 8));
            image.push_back(static_cast<std::uint8_t>(p >> 16));
            image.push_back(static_cast<std::uint8_t>(p >> 24));
        }
    }
    // One bit per pixel, the leftmost in the high bit, set where the pixel is transparent: x = 10
    // sets 0x20 in bits[1]. A row of 32 pixels fills exactly the 4 bytes that bitmap rows are
    // aligned to, so no padding is written.
    for (int row = 0; row < side; ++row) {
        const int y = side - 1 - row;
        std::uint8_t bits[4] = {};
        for (int x = 0; x < side; ++x)
            if ((art.pixels[static_cast<std::size_t>(y * side + x)] >> 24) == 0) bits[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        for (const std::uint8_t byte : bits) image.push_back(byte);
    }
    std::vector<std::uint8_t> out;
    cursorPut16(out, 0);
    cursorPut16(out, 2);  // a cursor
    cursorPut16(out, 1);
    out.push_back(static_cast<std::uint8_t>(side));
    out.push_back(static_cast<std::uint8_t>(side));
    out.push_back(0);
    out.push_back(0);
    cursorPut16(out, static_cast<std::uint32_t>(art.hotspotX));
    cursorPut16(out, static_cast<std::uint32_t>(art.hotspotY));
    cursorPut32(out, static_cast<std::uint32_t>(image.size()));
    // The image follows the 6-byte file header and its single 16-byte entry.
    cursorPut32(out, 22);
    out.insert(out.end(), image.begin(), image.end());
    return out;
}

std::vector<std::uint8_t> buildAnimatedCursorFile(const std::vector<CursorArt>& frames, int jiffies) {
    std::vector<std::uint8_t> header;
    // Nine 32-bit fields make up these 36 bytes. The frame and step counts are equal because no
    // separate step order is written.
    cursorPut32(header, 36);
    cursorPut32(header, static_cast<std::uint32_t>(frames.size()));
    cursorPut32(header, static_cast<std::uint32_t>(frames.size()));
    cursorPut32(header, kCursorSide);
    cursorPut32(header, kCursorSide);
    cursorPut32(header, 32);
    cursorPut32(header, 1);
    cursorPut32(header, static_cast<std::uint32_t>(jiffies));
    cursorPut32(header, 1);  // the frames are cursor files, shown in order
    std::vector<std::uint8_t> list;
    tag(list, "fram");
    for (const CursorArt& frame : frames) putChunk(list, "icon", buildCursorFile(frame));
    std::vector<std::uint8_t> body;
    tag(body, "ACON");
    putChunk(body, "anih", header);
    putChunk(body, "LIST", list);
    std::vector<std::uint8_t> out;
    tag(out, "RIFF");
    // Counts the ACON tag and both chunks, but not the RIFF tag or this field itself.
    cursorPut32(out, static_cast<std::uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

CursorArt waitingFrame(const CursorArt& arrow, int k) {
    CursorArt frame = arrow;
    // Eight dots on a ring at the lower right; the brightest one moves on a step each frame
    // and the others fade behind it.
    const double cx = 22.5, cy = 22.5, radius = 6.0;
    for (int i = 0; i < kWaitFrames; ++i) {
        // y grows downwards, so taking off a quarter turn puts dot 0 at the top, (22.5, 16.5), and
        // a rising i runs clockwise: dot 2 is at the right, (28.5, 22.5).
        const double angle = 2 * 3.14159265358979 * i / kWaitFrames - 3.14159265358979 / 2;
        const double dx = cx + radius * std::cos(angle), dy = cy + radius * std::sin(angle);
        // Adding kWaitFrames keeps the remainder from going negative for any k from 0 up. In frame
        // 1, dot 1 has age 0 and t = 1, dot 0 has age 1 and t = 0.875, and dot 2 has age 7 and t =
        // 0.125.
        const int age = (k - i + kWaitFrames) % kWaitFrames;
        const double t = 1.0 - age / static_cast<double>(kWaitFrames);
        // The result stays between dim and lit, so it fits its byte and cannot spill into the next
        // channel. Red at t = 0.125 is 110 + 140 x 0.125 = 127.5, cut to 127.
        const auto channel = [t](int lit, int dim) { return static_cast<std::uint32_t>(dim + (lit - dim) * t); };
        const std::uint32_t colour =
            0xFF000000u | channel(250, 110) << 16 | channel(208, 84) << 8 | channel(96, 40);
        for (int y = -2; y <= 2; ++y) {
            for (int x = -2; x <= 2; ++x) {
                const double ex = std::floor(dx) + x + 0.5 - dx, ey = std::floor(dy) + y + 0.5 - dy;
                const double d = ex * ex + ey * ey;
                const int px = static_cast<int>(std::floor(dx)) + x, py = static_cast<int>(std::floor(dy)) + y;
                if (px < 0 || py < 0 || px >= kCursorSide || py >= kCursorSide) continue;
                std::uint32_t& p = frame.pixels[static_cast<std::size_t>(py * kCursorSide + px)];
                // d is the squared distance from the pixel's centre to the dot's. For dot 0, d of
                // 0 or 1 colours a plus of five pixels and d of 2 outlines its four corners.
                // Colour covers whatever is there; the outline takes only transparent pixels, so
                // it never cuts into the arrow or an earlier dot.
                if (d <= 1.9) {
                    p = colour;
                } else if (d <= 3.6 && p == 0) {
                    p = kOutline;
                }
            }
        }
    }
    return frame;
}

bool writeCursor1(const std::string& dataFolder, const std::string& outPath) {
    return writeStill(dataFolder, outPath, "hand");
}

bool writeCursor2(const std::string& dataFolder, const std::string& outPath) {
    std::map<std::string, CursorArt> art;
    if (!loadArt(dataFolder, art)) return false;
    const auto arrow = art.find("arrow");
    if (arrow == art.end()) {
        std::fprintf(stderr, "qv-kit: cursors.txt has no cursor arrow\n");
        return false;
    }
    std::vector<CursorArt> frames;
    for (int k = 0; k < kWaitFrames; ++k) frames.push_back(waitingFrame(arrow->second, k));
    // A jiffy is 1/60 second, so each frame lasts a tenth of a second and the eight make one turn
    // in 0.8 seconds.
    return writeOutputFile(outPath, buildAnimatedCursorFile(frames, 6));
}

bool writeCursor3(const std::string& dataFolder, const std::string& outPath) {
    return writeStill(dataFolder, outPath, "carrot");
}

bool writeCursor4(const std::string& dataFolder, const std::string& outPath) {
    return writeStill(dataFolder, outPath, "apple");
}

}  // namespace kit
