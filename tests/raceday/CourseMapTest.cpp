// The course map's clock: the map closes at the first blink step after three seconds at which
// the blinking lamp shows frame 0, never before.
#include <gtest/gtest.h>

#include "raceday/rules/CourseMapRules.h"

namespace qv::test {
namespace {

TEST(CourseMapClock, TheAutomaticCloseWaitsForFrameZeroAfterThreeSeconds) {
    struct Case {
        const char* what;
        std::uint32_t first;  // tick of the first timer event
    };
    const Case cases[] = {
        {"starting on a blink step", 1000}, {"starting between steps", 1050}, {"starting late", 123450}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CourseMapClock clock;
        std::uint32_t closedAt = 0;
        std::uint32_t blinks = 0;
        for (std::uint32_t t = c.first; t < c.first + 10000 && closedAt == 0; t += 50) {
            const std::uint32_t frameBefore = clock.frame();
            const CourseMapClock::Step step = clock.tick(t);
            if (step.blink) ++blinks;
            if (step.close) {
                closedAt = t;
                EXPECT_EQ(frameBefore, 0u) << "closed while the lamp was not at frame 0";
            }
        }
        ASSERT_NE(closedAt, 0u);
        EXPECT_GT(closedAt, c.first + 3000);
        EXPECT_LE(closedAt, c.first + 3000 + 450) << "at most two blink steps and a tick late";
        EXPECT_GE(blinks, 15u) << "one blink step every 200 ms";
    }
}

TEST(CourseMapClock, AClickPutsTheLampBackToFrameZero) {
    CourseMapClock clock;
    clock.tick(1000);
    ASSERT_EQ(clock.frame(), 1u);
    clock.click();
    EXPECT_EQ(clock.frame(), 0u);
    EXPECT_FALSE(clock.tick(1050).close) << "no close inside the first three seconds without a click";
}

}  // namespace
}  // namespace qv::test
