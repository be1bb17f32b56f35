// The course map's rules: which lamps of a map are lit (every graded race of the region held
// at that course won at least once by the player's horses, or none held there) and when the
// blinking map closes by itself. No screen here.
#pragma once

#include <cstdint>

namespace qv {

struct CourseMapRegion {
    std::uint32_t firstTrack;
    std::uint32_t lampCount;
    std::uint32_t planFlag;
};
// North America or Europe, with the overseas cup's track.
CourseMapRegion courseMapRegion(bool europe);
// Bit i set: lamp i (track firstTrack + i) lit.
std::uint32_t courseMapLampBits(bool europe);

// The map's clock: it closes at the first blink step after three seconds at which the
// blinking lamp shows frame 0, or at once after a click.
class CourseMapClock {
public:
    struct Step {
        bool close = false;
        bool blink = false;
    };
    // A timer event at tick t (milliseconds).
    Step tick(std::uint32_t t);
    // A click: the lamp goes back to frame 0.
    void click() { frame_ = 0; }
    std::uint32_t frame() const { return frame_; }

private:
    std::uint32_t start_ = 0;
    std::uint32_t frame_ = 0;
};

}  // namespace qv
