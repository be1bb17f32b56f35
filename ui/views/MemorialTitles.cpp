#include "ui/views/MemorialTitles.h"

#include "MessageIds.h"
#include "engine/Format.h"
#include "honours/world/Memorial.h"
#include "ui/views/GameMessageReader.h"

namespace qv {

const char* memorialTitleText(std::uint32_t title) {
    static char text[128];
    text[0] = '\0';
    if (title >= kNoMemorialTitle) return text;
    // A title's text is a format of its own (%% for a percent sign).
    return formatString(text, messageText(msg::MemorialTitles + title));
}

const char* memorialHorseTitle(std::uint32_t index) { return memorialTitleText(memorialTitleNumber(index)); }

}  // namespace qv
