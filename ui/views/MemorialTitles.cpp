#include "ui/views/MemorialTitles.h"

#include "MessageIds.h"
#include "engine/Format.h"
#include "honours/world/Memorial.h"
#include "ui/views/GameMessageReader.h"

namespace qv {

std::string memorialTitleText(std::uint32_t title) {
    if (title >= kNoMemorialTitle) return {};
    // A title's text is a format of its own (%% for a percent sign).
    char text[128];
    return formatString(text, messageText(msg::MemorialTitles + title).c_str());
}

std::string memorialHorseTitle(std::uint32_t index) { return memorialTitleText(memorialTitleNumber(index)); }

}  // namespace qv
