/*
 * Builds a 256-entry RGB555 palette on first use and finds the entry closest to a given colour.
 * The search reads the same table that callers get, and it passes over entry 0, so the transparent
 * key is never its answer.
 */
#include "stable/rules/WorkoutColours.h"

namespace qv {

namespace {

// 1-216 a six-level cube of red, green and blue; 217-230 a ramp of greys; 231-255 a ramp of
// the horses' browns, from the darkest coat through bay and chestnut to tan, which the cube
// would turn muddy.
std::uint16_t rgb555Of(double r, double g, double b) {
    const auto five = [](double v) { return static_cast<std::uint16_t>(v * 31 / 255 + 0.5); };
    return static_cast<std::uint16_t>(five(r) << 10 | five(g) << 5 | five(b));
}

std::array<std::uint16_t, 256> buildTable() {
    std::array<std::uint16_t, 256> t{};
    t[0] = 0x7C1F;
    static constexpr std::uint16_t kLevels[6] = {0, 6, 12, 18, 25, 31};
    std::uint32_t i = 1;
    for (std::uint16_t r : kLevels) {
        for (std::uint16_t g : kLevels) {
            // Blue runs fastest, so a colour sits at 1 + 36 * red level + 6 * green level + blue
            // level; full red and blue without green is entry 186, an opaque twin of the key.
            for (std::uint16_t b : kLevels) t[i++] = static_cast<std::uint16_t>(r << 10 | g << 5 | b);
        }
    }
    for (std::uint32_t k = 0; k < 14; ++i, ++k) {
        const std::uint16_t v = static_cast<std::uint16_t>(2 + k * 29 / 13);
        t[i] = static_cast<std::uint16_t>(v << 10 | v << 5 | v);
    }
    static constexpr double kBrowns[5][3] = {
        {24, 18, 16}, {70, 44, 32}, {126, 70, 38}, {176, 100, 50}, {226, 176, 126}};
    const std::uint32_t steps = 256 - i;
    for (std::uint32_t k = 0; i < 256; ++i, ++k) {
        const double at = static_cast<double>(k) * 4 / (steps - 1);
        // The last step lands exactly on 4, where lo + 1 would run past the array; holding lo at 3
        // makes f 1 and yields the last brown.
        const int lo = at >= 4 ? 3 : static_cast<int>(at);
        const double f = at - lo;
        const double* a = kBrowns[lo];
        const double* b = kBrowns[lo + 1];
        t[i] = rgb555Of(a[0] + (b[0] - a[0]) * f, a[1] + (b[1] - a[1]) * f, a[2] + (b[2] - a[2]) * f);
    }
    return t;
}

}  // namespace

const std::array<std::uint16_t, 256>& workoutColourTable() {
    static const std::array<std::uint16_t, 256> table = buildTable();
    return table;
}

std::uint8_t nearestWorkoutColour(std::uint16_t rgb555) {
    const auto& t = workoutColourTable();
    const int r = rgb555 >> 10 & 31, g = rgb555 >> 5 & 31, b = rgb555 & 31;
    int best = 1;
    int bestDistance = 1 << 30;
    for (int i = 1; i < 256; ++i) {
        const int dr = (t[i] >> 10 & 31) - r, dg = (t[i] >> 5 & 31) - g, db = (t[i] & 31) - b;
        // Green differences weigh most and blue ones least.
        const int d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        // A tie keeps the lower index: white is found at 216 in the cube, not at 230 in the greys.
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return static_cast<std::uint8_t>(best);
}

}  // namespace qv
