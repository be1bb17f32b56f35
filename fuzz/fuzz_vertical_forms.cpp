// The vertical forms come from the GSUB table of whatever Japanese face the system provides:
// any bytes must be read without a crash, a hang or a read past the table, and every form
// read must be unique per glyph and in order.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/common/GlyphSourceVertical.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto forms = plat::glyphs::readVerticalSubstitutions(std::span<const std::uint8_t>(data, size));
    for (std::size_t i = 1; i < forms.size(); ++i) {
        if (forms[i - 1].first >= forms[i].first) __builtin_trap();
    }
    return 0;
}
