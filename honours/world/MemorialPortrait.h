// The portrait attributes stored in a memorial horse record.
//
// Stand-in until the awards, honours and memorial subsystem lands (with isMemorialSlotUsed of
// honours/world/Memorial.h): no slot holds a horse, so every slot reads as an empty record; an
// invalid index reads coat 0, build 2 and kick 2, as the real records answer it.
#pragma once

#include <cstdint>

namespace qv {

std::uint32_t memorialCoatColour(std::uint32_t slot);
std::uint32_t memorialBuild(std::uint32_t slot);
std::uint32_t memorialHighKick(std::uint32_t slot);
std::uint32_t memorialFaceMark(std::uint32_t slot);
std::uint32_t memorialLegMark0(std::uint32_t slot);
std::uint32_t memorialLegMark1(std::uint32_t slot);
std::uint32_t memorialLegMark2(std::uint32_t slot);
std::uint32_t memorialLegMark3(std::uint32_t slot);

}  // namespace qv
