#include "stable/rules/WorkoutColours.h"

namespace qv {

namespace {

// 1-216 a six-level cube of red, green and blue; 217-255 a ramp of greys.
std::array<std::uint16_t, 256> buildTable() {
    std::array<std::uint16_t, 256> t{};
    t[0] = 0x7C1F;
    static constexpr std::uint16_t kLevels[6] = {0, 6, 12, 18, 25, 31};
    std::uint32_t i = 1;
    for (std::uint16_t r : kLevels) {
        for (std::uint16_t g : kLevels) {
            for (std::uint16_t b : kLevels) t[i++] = static_cast<std::uint16_t>(r << 10 | g << 5 | b);
        }
    }
    for (std::uint32_t k = 0; i < 256; ++i, ++k) {
        const std::uint16_t v = static_cast<std::uint16_t>(k * 31 / 38);
        t[i] = static_cast<std::uint16_t>(v << 10 | v << 5 | v);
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
        const int d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return static_cast<std::uint8_t>(best);
}

}  // namespace qv
