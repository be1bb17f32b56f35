// The comments under the first three tipsters' predictions: the rules choose the messages and
// what goes into their slots (raceday/rules/ForecastComments.h); here the slots are set and the
// texts formatted, a second part appended to the first.
#include <cstring>

#include "engine/Format.h"
#include "raceday/RaceDayViews.h"
#include "raceday/rules/ForecastComments.h"
#include "ui/views/GameMessageReader.h"

namespace qv {

namespace {

constexpr std::size_t kCommentBytes = 512;

// Shared by all three comment functions, which return a pointer to it: each call overwrites the
// text of the one before, so a caller must use or copy it first.
char commentText[kCommentBytes];
char secondPartText[kCommentBytes];

// The slots are shared by all messages, so they have to be filled just before the text that reads
// them is fetched.
void setForecastSlots(const ForecastPart& part) {
    for (std::uint32_t i = 0; i < part.slotCount; ++i) {
        const ForecastSlot& s = part.slots[i];
        switch (s.kind) {
            case ForecastSlotKind::Horse: setMessageHorse(s.id, s.slot); break;
            case ForecastSlotKind::Jockey: setMessageJockey(s.id, s.slot); break;
            case ForecastSlotKind::Race: setMessageRace(RaceId::fromData(s.id), s.slot); break;
            case ForecastSlotKind::Stallion: setMessageStallion(s.id, s.slot); break;
        }
    }
}

void formatForecastPart(const ForecastPart& part, char* out) {
    setForecastSlots(part);
    // Room for two arguments, so a part's argCount must not be above 2.
    FormatArg args[2];
    for (std::uint32_t i = 0; i < part.argCount; ++i) {
        const ForecastArg& a = part.args[i];
        args[i] = a.isText ? FormatArg(a.text.data()) : FormatArg(a.number);
    }
    formatStringArgs(out, kCommentBytes, messageText(part.message).c_str(), FormatArgs{args, part.argCount});
}

// Without parts the result is an empty string, never null. The first part is formatted completely
// before the second begins, because the second may refill the same slots.
const char* composeForecastComment(const ForecastChoice& choice) {
    commentText[0] = 0;
    if (choice.partCount == 0) return commentText;
    formatForecastPart(choice.parts[0], commentText);
    if (choice.partCount > 1) {
        formatForecastPart(choice.parts[1], secondPartText);
        const std::size_t used = std::strlen(commentText);
        // Appends within what is left: after 200 bytes of first part, 312 remain. The "%s" keeps
        // percent signs in the finished text from being read as formats.
        formatString(commentText + used, kCommentBytes - used, "%s", secondPartText);
    }
    return commentText;
}

}  // namespace

const char* forecastCommentOne(const TipsterPicks& picks) {
    return composeForecastComment(chooseForecastCommentOne(picks));
}
const char* forecastCommentTwo(const TipsterPicks& picks) {
    return composeForecastComment(chooseForecastCommentTwo(picks));
}
const char* forecastCommentThree(const TipsterPicks& picks) {
    return composeForecastComment(chooseForecastCommentThree(picks));
}

}  // namespace qv
