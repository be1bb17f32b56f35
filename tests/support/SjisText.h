// Typed or expected text in the game's CP932 bytes, written as UTF-8 in a test: sj("アイウ").
// A text that does not convert fails the test that wrote it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/Cp932.h"

namespace qvtest {

inline std::string sj(const char* utf8) {
    std::string out;
    EXPECT_TRUE(plat::utf8ToCp932(utf8, out)) << utf8;
    return out;
}

}  // namespace qvtest
