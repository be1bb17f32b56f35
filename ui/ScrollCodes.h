// Whether a code that reaches a list's owner comes from its vertical scroll bar, so that the
// rows shown may have moved and are drawn again.
#pragma once

#include <cstdint>

#include "ui/ScrollBar.h"

namespace qv {

// The arrows, the thumb and the track, and the codes of the thumb's and the track's parts and
// the spare thumb code that the screens' own lists were written to take as well.
inline bool isRowScrollCode(std::uint32_t code) {
    switch (code) {
        case kScrollLineUp:
        case kScrollLineDown:
        case kScrollThumbPart:
        case kScrollThumbVertical:
        case kScrollTrackPart:
        case kScrollThumbSpare:
        case kScrollPageUp:
        case kScrollPageDown: return true;
        default: return false;
    }
}

}  // namespace qv
