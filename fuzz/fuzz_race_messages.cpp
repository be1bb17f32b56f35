// The race commentary comes from a file on disk: any bytes given as RACEMSG.QVL must give its
// lines or be refused, and every line of a loaded file must expand inside the commentary's
// text buffer without a read past the lines.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "engine/PackFile.h"
#include "race/CommentaryWindow.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qv::PackFile pack;
    if (!pack.openPackMemory(std::span<const std::uint8_t>(data, size))) return 0;
    // PackMem's room for the lines.
    constexpr std::uint32_t kRoom = 65'536;
    std::vector<std::uint8_t> lines(kRoom);
    const std::uint32_t length = qv::readRaceMessages(pack, lines.data(), kRoom);
    pack.closePackFile();
    if (length == 0) return 0;
    // Only the lines are shown to the expansion: a read past them lands outside the copy.
    std::vector<std::uint8_t> exact(lines.begin(), lines.begin() + length);
    qv::setRaceMessagesForTest(exact.data(), length);
    qv::CommentaryWindow window;
    const std::uint32_t count = exact[0] | static_cast<std::uint32_t>(exact[1]) << 8;
    for (std::uint32_t line = 0; line <= count && line < 1000; ++line) {
        const char* text = qv::expandCommentaryText(window, qv::CommentaryPhrase::fromData(line));
        if (std::strlen(text) >= qv::kCommentaryTextSize) __builtin_trap();
    }
    qv::setRaceMessagesForTest(nullptr, 0);
    return 0;
}
