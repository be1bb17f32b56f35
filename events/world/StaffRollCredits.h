// The credits of the staff roll: 59 items, each a name under up to two heading lines, placed on
// the 800 by 512 roll (-1 centres an item on that axis). An item is rendered into a buffer of
// a fixed room, so every item must fit it; the data kit checks that before it writes the
// roll's pictures.
#pragma once

#include <cstdint>

namespace qv {

inline constexpr std::uint32_t kCreditItemCount = 59;
// The pixels a rendered item may take.
inline constexpr std::uint32_t kCreditPixelRoom = 25600;
inline constexpr int kCreditHeadingLine = 24;

struct CreditItem {
    std::int32_t x;
    std::int32_t y;
    const char* name;
    const char* headings[2];  // null where there is no line
};

const CreditItem& creditItem(std::uint32_t item);

// The font of the item's name and the height of its line.
struct CreditNameStyle {
    int font;
    int lineHeight;
};
CreditNameStyle creditNameStyle(std::uint32_t item);
std::uint32_t creditHeadingCount(std::uint32_t item);
// The size the item is rendered at: the widest of its name (a 16-pixel indent, then half the
// line height a byte) and its heading lines (8 pixels a byte); the heading lines and the name.
int creditItemWidth(std::uint32_t item);
int creditItemHeight(std::uint32_t item);
bool doesCreditItemFit(std::uint32_t item);

}  // namespace qv
