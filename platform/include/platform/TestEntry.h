// The test entry a run was started for (the headless driver's --entry): a shortcut that takes
// the game straight to a scene the tests watch. Empty in play.
#pragma once

#include <string>

namespace plat {

void setTestEntry(const std::string& name);
const std::string& testEntry();

}  // namespace plat
