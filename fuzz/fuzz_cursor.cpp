// Cursor files come from the program folder: any bytes must be read or refused without a
// crash, a hang or a read outside the file, and a cursor that is read is whole.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/CursorFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    plat::CursorImage image;
    std::string error;
    if (!plat::parseCursorFile(std::span<const std::uint8_t>(data, size), image, error)) return 0;
    if (image.frames.empty() || image.steps.empty()) __builtin_trap();
    for (const plat::CursorFrame& frame : image.frames) {
        if (frame.pixels.size() != static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height))
            __builtin_trap();
        if (frame.hotspotX < 0 || frame.hotspotX >= frame.width || frame.hotspotY < 0 ||
            frame.hotspotY >= frame.height)
            __builtin_trap();
    }
    for (const plat::CursorStep& step : image.steps) {
        if (step.frame < 0 || static_cast<std::size_t>(step.frame) >= image.frames.size()) __builtin_trap();
    }
    return 0;
}
