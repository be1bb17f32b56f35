// The texts of the memorial horses' honour titles, read from the message file.
#pragma once

#include <cstdint>
#include <string>

namespace qv {

// The text of honour title 0-39 (the empty text for 40 and above).
std::string memorialTitleText(std::uint32_t title);
// The title text of memorial horse `index`; the empty text without a title.
std::string memorialHorseTitle(std::uint32_t index);

}  // namespace qv
