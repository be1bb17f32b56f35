// The texts of the week's topics: a title, a lead line (the ticker's headline and the
// article's first paragraph), a body and, for the race topics, a closing line, each made of
// messages whose slots are filled from the kind's data slot in the topic record.
#pragma once

#include <cstdint>
#include <string>

#include "news/rules/TopicRecord.h"

namespace qv {

// A finishing time in tenths of a second, as the newspapers print it: "%y秒%y" below one
// minute (seconds, tenths), "%y分%y秒%y" from one minute on (minutes, seconds, tenths).
struct RaceTimeParts {
    const char* format;
    std::uint32_t values[3];
};
RaceTimeParts raceTimeParts(std::uint32_t tenths);
// The time formatted into the given buffer.
const char* formatRaceTime(char* buffer, std::uint32_t capacity, std::uint32_t tenths);

// The title of a kind; the empty text for a kind above 28.
std::string topicArticleText(TopicRecord& record, std::uint32_t kind);
// The lead line of a kind.
std::string topicTickerText(TopicRecord& record, std::uint32_t kind);
// The lead of the rookie jockeys (kind 7) and the fixed line of the new year's greeting.
std::string topicMessageText(TopicRecord& record);
std::string topicFixedMessage();
// The body of a kind; the empty text for kind 26 and above 28.
std::string topicBodyText(TopicRecord& record, std::uint32_t kind);
// The closing line of kinds 0, 1, 4 and 5; the empty text for the others.
std::string topicClosingText(TopicRecord& record, std::uint32_t kind);

}  // namespace qv
