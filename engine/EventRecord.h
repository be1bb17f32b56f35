// One input event as it travels down a Screen's windows.
#pragma once

#include <cstdint>

namespace qv {

enum EventType : std::int32_t {
    kEventNone = 0,
    kEventLeftButton = 1,
    kEventRightButton = 2,
    kEventWheel = 3,
    kEventKey = 4,
    kEventRedrawn = 5,
    kEventActivated = 6,
    kEventDeactivated = 7,
    kEventTick = 8,
};

struct EventRecord {
    std::int32_t type = kEventNone;
    std::int32_t code = 0xFFFF;
    std::uint32_t tick = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int16_t wheelSteps = 0;
};

}  // namespace qv
