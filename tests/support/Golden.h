// What every kind of golden shares: where the checked-in file lives, where a failed test
// leaves what it got, and the switch that writes goldens instead of comparing with them
// (QV_UPDATE_GOLDEN=1 in the environment; scripts/update-goldens.sh sets it).
#pragma once

#include <string>

namespace qvtest {

bool goldenUpdateRequested();

// <source>/tests/golden/<suite>/<file>
std::string goldenFilePath(const std::string& suite, const std::string& file);

// <build>/golden-actual/<suite>/<file>: what a failed comparison got.
std::string goldenActualPath(const std::string& suite, const std::string& file);

}  // namespace qvtest
