// The main of every test program. Tests that need a window install a back end themselves
// (see HeadlessFixture); pure tests run with none.
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
