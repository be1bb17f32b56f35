// Stand-in until the news and topics subsystem lands (listed in docs/stand-ins.md): the week
// has no topic, so the home screen's ticker shows its fillers; the newspaper says plainly
// that it is not there yet, and no grand-prix headline is kept.
#include <cstdint>

#include "news/Services.h"
#include "ui/MessageBox.h"

namespace qv {

void resetTopicRecord(TopicRecord& record) {
    record.bytes.fill(0);
    for (std::uint32_t i = 0; i < kTopicKindSlots; ++i) record.bytes[6 + i] = kNoTopicKind;
}

void runWeekSchedule(TopicRecord& record, int shortMode) {
    (void)record;
    (void)shortMode;
}

const char* topicHeadline(TopicRecord& record, std::uint32_t kind) {
    (void)record;
    (void)kind;
    return "";
}

void newspaperCommand(TopicRecord& record) {
    (void)record;
    showNotYetPlayable("newspaperCommand");
}

std::int32_t grandPrixMessage(std::uint32_t i) {
    (void)i;
    return -1;
}

}  // namespace qv
