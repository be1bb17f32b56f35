// Golden texts for tests where a readable dump is the behaviour: the text is compared with
// tests/golden/<suite>/<name>.txt. With QV_UPDATE_GOLDEN=1 the golden is written instead. A
// mismatch writes the actual text to <build>/golden-actual/<suite>/<name>.txt and names the
// first line that differs, so `diff -u` of the two shows the whole change.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace qvtest {

// Use as EXPECT_TRUE(matchesGoldenText("suite", "name", text)).
testing::AssertionResult matchesGoldenText(const std::string& suite, const std::string& name,
                                           const std::string& text);

}  // namespace qvtest
