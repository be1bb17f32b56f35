// The texts of the memorial horses' honour titles, read from the message file.
#pragma once

#include <cstdint>

namespace qv {

// The text of honour title 0-39 (the empty text for 40 and above), in one buffer that the next
// call overwrites.
const char* memorialTitleText(std::uint32_t title);
// The title text of memorial horse `index`; the empty text without a title.
const char* memorialHorseTitle(std::uint32_t index);

}  // namespace qv
