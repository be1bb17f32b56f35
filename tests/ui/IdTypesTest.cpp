// The message and picture ids are types the compiler holds code to: the names have them, a
// plain number reaches no message or picture parameter, and the spaces do not mix. Most of it
// is checked as the file compiles; the test itself reads a run as a base and an offset.
#include <gtest/gtest.h>

#include <concepts>
#include <cstdint>
#include <type_traits>

#include "MessageIds.h"
#include "PictureIds.h"
#include "engine/GroupPictureFile.h"
#include "engine/NumberedId.h"
#include "engine/PictureCache.h"
#include "engine/TextCanvas.h"
#include "ui/Button.h"
#include "ui/views/GameMessageReader.h"

namespace {

// Whether a message function, a drawing call, a group file and a button take the argument.
template <typename Id>
concept TakenAsIdMessage = requires(Id id) {
    qv::messageText(id);
};
template <typename Id>
concept TakenAsIdPicture = requires(Id id, qv::TextCanvas& canvas) {
    qv::drawCachedPicture(qv::mainPictureCache, id, 0, 0, 0, canvas);
};
template <typename Id>
concept TakenAsIdGroupKey = requires(Id id, qv::GroupPictureFile& file, qv::TextCanvas& canvas) {
    file.drawGroupPicture(id, 0, 0, 0, canvas);
};
template <typename Id>
concept TakenAsIdButtonPicture =
    std::is_constructible_v<qv::PushButton, std::uint16_t, int, int, int, int, Id, Id, Id, int>;

static_assert(std::same_as<decltype(msg::AskJockeyComments), const qv::MessageNumber>);
static_assert(std::same_as<decltype(pic::OkButton), const qv::PictureId>);
static_assert(std::same_as<decltype(pic::mainwin::SeriesStandings), const qv::GroupPictureKey>);

static_assert(TakenAsIdMessage<qv::MessageNumber>);
static_assert(!TakenAsIdMessage<int>);
static_assert(!TakenAsIdMessage<std::uint32_t>);
static_assert(!TakenAsIdMessage<qv::PictureId>);

static_assert(TakenAsIdPicture<qv::PictureId>);
static_assert(!TakenAsIdPicture<int>);
static_assert(!TakenAsIdPicture<std::int32_t>);
static_assert(!TakenAsIdPicture<qv::GroupPictureKey>);

static_assert(TakenAsIdGroupKey<qv::GroupPictureKey>);
static_assert(!TakenAsIdGroupKey<int>);
static_assert(!TakenAsIdGroupKey<std::uint32_t>);
static_assert(!TakenAsIdGroupKey<qv::PictureId>);

static_assert(TakenAsIdButtonPicture<qv::PictureId>);
static_assert(!TakenAsIdButtonPicture<int>);

// No conversion either way but fromData and value.
static_assert(!std::is_convertible_v<int, qv::MessageNumber>);
static_assert(!std::is_constructible_v<qv::MessageNumber, std::uint32_t>);
static_assert(!std::is_convertible_v<qv::MessageNumber, std::uint32_t>);
static_assert(!std::is_constructible_v<qv::PictureId, std::int32_t>);
static_assert(!std::is_constructible_v<qv::GroupPictureKey, std::uint32_t>);
static_assert(!std::is_convertible_v<qv::PictureId, qv::GroupPictureKey>);

TEST(IdTypes, ARunIsItsFirstNameAndAnOffset) {
    const qv::MessageNumber third = msg::JockeyRaceWinTalks + 2;
    EXPECT_EQ(third - msg::JockeyRaceWinTalks, 2u);
    EXPECT_EQ(third.value, msg::JockeyRaceWinTalks.value + 2);
    EXPECT_GT(third, msg::JockeyRaceWinTalks);
    EXPECT_EQ(qv::MessageNumber::fromData(msg::JockeyRaceWinTalks.value + 2), third);
    EXPECT_EQ(qv::MessageNumber{}, qv::kNoMessage);
    EXPECT_EQ(qv::kNoPicture.value, -1);
    EXPECT_EQ((pic::PadDigitKeys + 9) - pic::PadDigitKeys, 9);
}

}  // namespace
