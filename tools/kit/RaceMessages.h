// RACEMSG.QVL, the race commentary: the lines of data/race/commentary.msg compiled into entry
// 0 of a packed archive, an offset table of every line number followed by the lines in CP932
// with the commentary's slot codes and control bytes, each ended by three 05 bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kit {

// The entry's bytes from the source text (path names it in messages); empty with the reason
// in error on a fault.
std::vector<std::uint8_t> raceMessageEntry(const std::string& source, const std::string& path, std::string& error);
bool writeRaceMessageFile(const std::string& dataDir, const std::string& outPath);

}  // namespace kit
