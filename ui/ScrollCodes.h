// Whether a code that reaches a list's owner comes from its vertical scroll bar, so that the
// rows shown may have moved and are drawn again.
#pragma once

#include <cstdint>

#include "ui/ScrollBar.h"

namespace qv {

// The arrows, the thumb and the track, and the codes 0xE005, 0xE008 and 0xE009 that the
// screens' own lists were written to take as well.
inline bool isRowScrollCode(std::uint32_t code) {
    switch (code) {
        case kScrollLineUp:
        case kScrollLineDown:
        case kScrollThumbPart:
        case kScrollThumbVertical:
        case kScrollTrackPart:
        case 0xE009:
        case kScrollPageUp:
        case kScrollPageDown: return true;
        default: return false;
    }
}

}  // namespace qv
