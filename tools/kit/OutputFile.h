// The one writer of the kit's output: every file the kit puts into the program folder (and
// every scratch file its tests and its world generator make) is written here, whole or not at
// all: a file that cannot be written completely is removed.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kit {

bool writeOutputFile(const std::string& path, std::span<const std::uint8_t> bytes);
bool writeOutputFile(const std::string& path, std::string_view text);

}  // namespace kit
