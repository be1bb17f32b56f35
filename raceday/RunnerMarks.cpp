/*
 * Draws a horse's name with a small sign of its origin in front. The signs are kept as text
 * pictures, which are checked and packed into one-bit glyphs at compile time, so nothing has to be
 * loaded or converted when the program runs. On drawing, the horse's id gives a kind, the kind and
 * the size choose a glyph, and the name is set to the right of it. The kind numbers are also the
 * order of the pictures, so both must be changed together.
 */
#include "raceday/RunnerMarks.h"

#include <array>
#include <cstddef>

#include "engine/Surface.h"
#include "engine/TextCanvas.h"
#include "world/HorseId.h"
#include "world/HorseRecords.h"

namespace qv {

namespace {

// The designs, '#' a set pixel. The large marks are drawn twice, one pixel apart, so their
// upright strokes are one pixel wide here and two on the screen; their level strokes are two
// rows high to match. The small ones are drawn once, as they stand.
constexpr const char* kOriginMark12Rows[kOriginMarkKinds * 12] = {
    // kind: a 外 in a circle: a foreign-bred horse
    "...######...",
    ".##......##.",
    ".#.#...#..#.",
    "#..###.#...#",
    "#.#..#.#...#",
    "#..#.#.##..#",
    "#...##.#.#.#",
    "#...#..#...#",
    "#.##...#...#",
    ".#.....#..#.",
    ".##......##.",
    "...######...",
    // kind: a 外 in a square: a horse of the abroad or Oceania tables
    "############",
    "#..........#",
    "#..#...#...#",
    "#..###.#...#",
    "#.#..#.#...#",
    "#..#.#.##..#",
    "#...##.#.#.#",
    "#...#..#...#",
    "#..#...#...#",
    "#.#....#...#",
    "#..........#",
    "############",
    // kind: a 地 in a square: a local-track horse
    "############",
    "#..........#",
    "#..#...#...#",
    "#..#.#.#...#",
    "#..#.#####.#",
    "#.####.#.#.#",
    "#..#.#.#.#.#",
    "#..#.#.#...#",
    "#.##.#...#.#",
    "#....#####.#",
    "#..........#",
    "############",
};

// Column 0 is empty in every row. The second drawing lies one pixel further left, so the strokes
// from column 1 on then fill the mark's box from its left edge; a pixel in column 0 would stick
// out to the left of it.
constexpr const char* kOriginMark24Rows[kOriginMarkKinds * 24] = {
    // kind: a 外 in a circle: a foreign-bred horse
    "..........#####.........",
    ".......###########......",
    "......###.......###.....",
    ".....##...........##....",
    "....##...#......#..##...",
    "...##....#......#...##..",
    "..##....#.......#....##.",
    "..#.....######..#.....#.",
    "..#....#######..#.....#.",
    ".#.....#....#...#......#",
    ".#....#.....#...###....#",
    ".#....#....#....####...#",
    ".#.....#...#....#..#...#",
    ".#......###.....#..#...#",
    ".#.......##.....#......#",
    "..#......#......#.....#.",
    "..#.....#.......#.....#.",
    "..##...#........#....##.",
    "...####.........#...##..",
    "....##.............##...",
    ".....##...........##....",
    "......###.......###.....",
    ".......###########......",
    "..........#####.........",
    // kind: a 外 in a square: a horse of the abroad or Oceania tables
    ".#######################",
    ".#######################",
    ".#.....................#",
    ".#......#......#.......#",
    ".#......#......#.......#",
    ".#.....#.......#.......#",
    ".#.....######..#.......#",
    ".#....#######..#.......#",
    ".#....#....#...#.......#",
    ".#...#.....#...###.....#",
    ".#...#....#....####....#",
    ".#....#...#....#..##...#",
    ".#.....###.....#...##..#",
    ".#......##.....#....#..#",
    ".#......#......#.......#",
    ".#.....#.......#.......#",
    ".#....#........#.......#",
    ".#...#.........#.......#",
    ".#..#..........#.......#",
    ".#.............#.......#",
    ".#.............#.......#",
    ".#.....................#",
    ".#######################",
    ".#######################",
    // kind: a 地 in a square: a local-track horse
    ".#######################",
    ".#######################",
    ".#.....................#",
    ".#....#........#.......#",
    ".#....#........#.......#",
    ".#....#....#...#.......#",
    ".#....#....#...#.......#",
    ".#....#....#########...#",
    ".#..#####..#########...#",
    ".#..#####..#...#...#...#",
    ".#....#....#...#...#...#",
    ".#....#....#...#...#...#",
    ".#....#....#...#...#...#",
    ".#....#....#...#..##...#",
    ".#....#....#...#..#....#",
    ".#....#....#...#.......#",
    ".#....###..#...#....#..#",
    ".#..###....#........#..#",
    ".#..#......#........#..#",
    ".#.........##########..#",
    ".#.........#########...#",
    ".#.....................#",
    ".#######################",
    ".#######################",
};

constexpr std::uint32_t kSmallMark = 12;
constexpr std::uint32_t kLargeMark = 24;

// Each row is rounded up to whole bytes: a 12-pixel mark takes 2 * 12 = 24 bytes, a 24-pixel mark
// 3 * 24 = 72.
template <std::uint32_t N>
using MarkBits = std::array<std::uint8_t, (N + 7) / 8 * N>;

template <std::uint32_t N>
constexpr bool designIsWhole(const char* const (&rows)[kOriginMarkKinds * N]) {
    for (const char* row : rows) {
        std::uint32_t n = 0;
        // The count stops at the first other character, the end of the string included, so it
        // cannot run past a short row. A row of 11 or of 13 pixels fails the test that follows.
        for (; row[n] == '#' || row[n] == '.'; ++n) {
        }
        if (n != N || row[n] != '\0') return false;
    }
    return true;
}
// A mistyped row stops the build here instead of giving a skewed mark; packMarks relies on rows of
// full length when it indexes them.
static_assert(designIsWhole<kSmallMark>(kOriginMark12Rows), "every small row is 12 pixels of '#' and '.'");
static_assert(designIsWhole<kLargeMark>(kOriginMark24Rows), "every large row is 24 pixels of '#' and '.'");

template <std::uint32_t N>
constexpr std::array<MarkBits<N>, kOriginMarkKinds> packMarks(const char* const (&rows)[kOriginMarkKinds * N]) {
    std::array<MarkBits<N>, kOriginMarkKinds> out{};
    constexpr std::uint32_t pitch = (N + 7) / 8;
    for (std::uint32_t k = 0; k < kOriginMarkKinds; ++k) {
        for (std::uint32_t y = 0; y < N; ++y) {
            for (std::uint32_t x = 0; x < N; ++x) {
                // The leftmost pixel is the highest bit of its byte. The small row "...######..."
                // sets pixels 3 to 8 and becomes 0x1F, 0x80; the last four bits of each small row
                // are padding and stay 0.
                if (rows[k * N + y][x] == '#') out[k][y * pitch + x / 8] |= static_cast<std::uint8_t>(0x80u >> (x % 8));
            }
        }
    }
    return out;
}

// These tables live as long as the program, so the spans and pointers handed out by
// originMarkGlyph stay valid.
constexpr auto kSmallMarks = packMarks<kSmallMark>(kOriginMark12Rows);
constexpr auto kLargeMarks = packMarks<kLargeMark>(kOriginMark24Rows);

}  // namespace

// The first test that holds decides: a foreign-bred horse gets the circle even if its id also lies
// in one of the ranges tested below.
std::uint32_t originMarkKind(std::uint32_t horse) {
    if (isForeignBredHorse(horse)) return 0;
    if (isAbroadHorseId(horse) || isOceaniaHorseId(horse)) return 1;
    if (isPublicHorseId(horse)) return 2;
    return kNoOriginMark;
}

std::span<const std::uint8_t> originMarkGlyph(std::uint32_t kind, std::uint32_t size) {
    // A kind outside the table gives an empty span, so callers must check before they use its
    // data.
    if (kind >= kOriginMarkKinds) return {};
    if (size == 0) return kSmallMarks[kind];
    return kLargeMarks[kind];
}

// Size 0 means the small mark, other values the large one. The name starts 2 pixels after the
// mark, at x + 14 or x + 26; without a mark it moves up to x + 2, so names with and without one do
// not line up.
void drawRunnerMarks(TextCanvas& canvas, std::uint32_t horse, int x, int y, std::uint32_t size) {
    const std::uint32_t kind = originMarkKind(horse);
    const int s = static_cast<int>(size == 0 ? kSmallMark : kLargeMark);
    int nameX = x + 2;
    if (kind != kNoOriginMark) {
        const std::uint8_t* glyph = originMarkGlyph(kind, size).data();
        canvas.drawMonoBitmap(x, y, s, s, kRasterTransparent, glyph);
        if (size != 0) canvas.drawMonoBitmap(x - 1, y, s, s, kRasterTransparent, glyph);
        nameX = x + s + 2;
    }
    canvas.printText(nameX, y, horseName(horse), kNoTextLimit);
}

}  // namespace qv
