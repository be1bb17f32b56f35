// The message, picture, group-file and commentary phrase ids are types the compiler holds code
// to: the names have them, a plain number reaches no message, picture, group-file, face or
// phrase parameter, the spaces do not mix (each group file's keys are their own), the number is
// read but not written, and none takes no offset. Most of it is checked as the file compiles;
// the tests read a run as a base and an offset and show what an offset out of the numbers gives
// at run time.
#include <gtest/gtest.h>

#include <concepts>
#include <cstdint>
#include <type_traits>

#include "MessageIds.h"
#include "PictureIds.h"
#include "RacePhrases.h"
#include "engine/GroupPictureFile.h"
#include "engine/NumberedId.h"
#include "engine/PictureCache.h"
#include "engine/TextCanvas.h"
#include "race/CommentaryWindow.h"
#include "ui/Button.h"
#include "ui/MessageWindow.h"
#include "ui/Portraits.h"
#include "ui/views/GameMessageReader.h"
#include "world/Breeders.h"
#include "world/FriendsAndSecretaries.h"
#include "world/Jockeys.h"
#include "world/Owners.h"
#include "world/PlayerRecord.h"
#include "world/Trainers.h"

namespace {

// Whether a message function, a drawing call, a group file, a face and a button take the argument.
template <typename Id>
concept TakenAsIdMessage = requires(Id id) {
    qv::messageText(id);
};
template <typename Id>
concept TakenAsIdPicture = requires(Id id, qv::TextCanvas& canvas) {
    qv::drawCachedPicture(qv::mainPictureCache, id, 0, 0, 0, canvas);
};
template <typename Id>
concept TakenAsIdCacheEntry = requires(Id id, qv::TextCanvas& canvas) {
    qv::drawCacheEntry(qv::mainPictureCache, id, 0, 0, 0, canvas);
};
template <typename Id>
concept TakenAsIdFace = requires(Id id, qv::TextCanvas& canvas) {
    qv::drawCacheEntry(qv::facePictureCache, id, 0, 0, 0, canvas);
    qv::drawFace(canvas, 0, 0, id);
    qv::sayWithFace(id, "", qv::ClearFirst::No, qv::WaitClick::No);
    qv::showMessageOnce(id, "", 0);
};
template <typename Id>
concept TakenAsIdMainWindowKey = requires(Id id, qv::TextCanvas& canvas) {
    qv::mainWindowGroup.drawGroupPicture(id, 0, 0, 0, canvas);
    qv::mainWindowGroup.drawKeptGroupPicture(id, 0, 0, 0, canvas);
};
template <typename Id>
concept TakenAsIdHorseGroupKey = requires(Id id, qv::TextCanvas& canvas) {
    qv::horseGroup.drawGroupPicture(id, 0, 0, 0, canvas);
};
template <typename Id>
concept TakenAsIdRaceWindowKey = requires(Id id, qv::TextCanvas& canvas) {
    qv::raceWindowGroup.drawGroupPicture(id, 0, 0, 0, canvas);
};
template <typename Id>
concept TakenAsIdPhrase = requires(Id id, qv::CommentaryWindow& window) {
    qv::expandCommentaryText(window, id);
    qv::commentarySayMessage(window, 0, id, 0, 0);
};
template <typename Id>
concept TakenAsIdButtonPicture =
    std::is_constructible_v<qv::PushButton, std::uint16_t, int, int, int, int, Id, Id, Id, int>;

// Whether an offset applies to the id, forwards and back.
template <typename Id>
concept TakesAnOffset = requires(Id id) {
    id + 1;
    id - 1;
};
template <typename Id>
concept TakesAnOffsetBack = requires(Id id) {
    id - 1;
};
// Whether the number can be written from outside: through what reads it, or as the public
// member it once was.
template <typename Id>
concept NumberWritableThroughItsReader = requires(Id id) {
    id.number() = 7;
};
template <typename Id>
concept NumberWritableAsAMember = requires(Id id) {
    id.value = 7;
};
template <typename Id>
concept NumberWritable = NumberWritableThroughItsReader<Id> || NumberWritableAsAMember<Id>;
template <typename Id>
concept NumberReadable = requires(const Id id) {
    { id.number() } -> std::integral;
};

static_assert(std::same_as<decltype(msg::AskJockeyComments), const qv::MessageNumber>);
static_assert(std::same_as<decltype(pic::OkButton), const qv::PictureId>);
static_assert(std::same_as<decltype(pic::mainwin::SeriesStandings), const qv::MainWindowKey>);
static_assert(std::same_as<decltype(pic::horsegrp::HorseBodies), const qv::HorseGroupKey>);
static_assert(std::same_as<decltype(pic::rcwingrp::WinnerCoats), const qv::RaceWindowKey>);
static_assert(std::same_as<decltype(race_phrase::Off), const qv::CommentaryPhrase>);

// A bare number, or an id of another kind, is taken by nothing.
static_assert(TakenAsIdMessage<qv::MessageNumber>);
static_assert(!TakenAsIdMessage<int>);
static_assert(!TakenAsIdMessage<std::uint32_t>);
static_assert(!TakenAsIdMessage<qv::PictureId>);
static_assert(!TakenAsIdMessage<qv::CommentaryPhrase>);

static_assert(TakenAsIdPhrase<qv::CommentaryPhrase>);
static_assert(!TakenAsIdPhrase<int>);
static_assert(!TakenAsIdPhrase<std::uint32_t>);
static_assert(!TakenAsIdPhrase<qv::MessageNumber>);

static_assert(TakenAsIdPicture<qv::PictureId>);
static_assert(!TakenAsIdPicture<int>);
static_assert(!TakenAsIdPicture<std::int32_t>);
static_assert(!TakenAsIdPicture<qv::MainWindowKey>);
static_assert(!TakenAsIdPicture<qv::FaceKey>);

static_assert(TakenAsIdCacheEntry<qv::PictureId>);
static_assert(!TakenAsIdCacheEntry<int>);
static_assert(!TakenAsIdCacheEntry<qv::FaceKey>);

static_assert(TakenAsIdFace<qv::FaceKey>);
static_assert(!TakenAsIdFace<int>);
static_assert(!TakenAsIdFace<std::uint32_t>);
static_assert(!TakenAsIdFace<qv::PictureId>);
static_assert(!TakenAsIdFace<qv::MainWindowKey>);
// The people's faces come typed from the world's accessors.
static_assert(std::same_as<decltype(qv::jockeyFaceId(0)), qv::FaceKey>);
static_assert(std::same_as<decltype(qv::trainerFaceId(0)), qv::FaceKey>);
static_assert(std::same_as<decltype(qv::ownerFaceId(0)), qv::FaceKey>);
static_assert(std::same_as<decltype(qv::breederFaceId(0)), qv::FaceKey>);
static_assert(std::same_as<decltype(qv::friendFaceId(0)), qv::FaceKey>);
static_assert(std::same_as<decltype(qv::secretaryFace(0)), qv::FaceKey>);
static_assert(std::same_as<decltype(qv::currentSecretaryPortrait()), qv::FaceKey>);

// Each group file takes its own keys, not another file's.
static_assert(TakenAsIdMainWindowKey<qv::MainWindowKey>);
static_assert(!TakenAsIdMainWindowKey<int>);
static_assert(!TakenAsIdMainWindowKey<std::uint32_t>);
static_assert(!TakenAsIdMainWindowKey<qv::PictureId>);
static_assert(!TakenAsIdMainWindowKey<qv::HorseGroupKey>);
static_assert(!TakenAsIdMainWindowKey<qv::RaceWindowKey>);
static_assert(!TakenAsIdMainWindowKey<qv::FaceKey>);
static_assert(TakenAsIdHorseGroupKey<qv::HorseGroupKey>);
static_assert(!TakenAsIdHorseGroupKey<unsigned>);
static_assert(!TakenAsIdHorseGroupKey<qv::MainWindowKey>);
static_assert(!TakenAsIdHorseGroupKey<qv::RaceWindowKey>);
static_assert(TakenAsIdRaceWindowKey<qv::RaceWindowKey>);
static_assert(!TakenAsIdRaceWindowKey<unsigned>);
static_assert(!TakenAsIdRaceWindowKey<qv::MainWindowKey>);
static_assert(!TakenAsIdRaceWindowKey<qv::HorseGroupKey>);

static_assert(TakenAsIdButtonPicture<qv::PictureId>);
static_assert(!TakenAsIdButtonPicture<int>);
static_assert(!TakenAsIdButtonPicture<qv::MainWindowKey>);

// No conversion either way but fromData and number().
static_assert(!std::is_convertible_v<int, qv::MessageNumber>);
static_assert(!std::is_constructible_v<qv::MessageNumber, std::uint32_t>);
static_assert(!std::is_convertible_v<qv::MessageNumber, std::uint32_t>);
static_assert(!std::is_constructible_v<qv::PictureId, std::int32_t>);
static_assert(!std::is_constructible_v<qv::MainWindowKey, std::uint32_t>);
static_assert(!std::is_constructible_v<qv::FaceKey, std::uint32_t>);
static_assert(!std::is_convertible_v<qv::PictureId, qv::MainWindowKey>);
static_assert(!std::is_convertible_v<qv::MainWindowKey, qv::HorseGroupKey>);
static_assert(!std::is_convertible_v<qv::HorseGroupKey, qv::FaceKey>);
static_assert(NumberReadable<qv::MessageNumber> && !NumberWritable<qv::MessageNumber>);
static_assert(NumberReadable<qv::PictureId> && !NumberWritable<qv::PictureId>);
static_assert(!std::is_assignable_v<std::uint32_t&, qv::MessageNumber>);

// An offset applies to an id, never to none; none is an id where one is taken.
static_assert(TakesAnOffset<qv::MessageNumber> && TakesAnOffset<qv::PictureId> && TakesAnOffset<qv::MainWindowKey>);
static_assert(!TakesAnOffset<decltype(qv::kNoMessage)>);
static_assert(!TakesAnOffsetBack<decltype(qv::kNoMessage)>);
static_assert(!TakesAnOffset<decltype(qv::kNoPicture)>);
static_assert(!TakesAnOffsetBack<decltype(qv::kNoPicture)>);
static_assert(!TakesAnOffset<decltype(qv::kNoFace)>);
static_assert(!TakesAnOffset<decltype(qv::kNoPhrase)>);
static_assert(TakesAnOffset<qv::CommentaryPhrase>);
static_assert(!TakesAnOffset<decltype(qv::MainWindowKey::kNone)>);
static_assert(std::is_convertible_v<decltype(qv::kNoMessage), qv::MessageNumber>);
static_assert(std::is_convertible_v<decltype(qv::kNoPicture), qv::PictureId>);
static_assert(!std::is_convertible_v<decltype(qv::kNoPicture), qv::MessageNumber>);
static_assert(TakenAsIdButtonPicture<decltype(qv::kNoPicture)>);

// Offsets inside the numbers are worked out as the compiler reads them; one that leaves them
// (none plus an offset, a wrap below 0 or past the top) is not a constant, so the compiler
// stops at it.
template <qv::MessageNumber (*Offset)()>
concept AConstant = requires {
    typename std::integral_constant<std::uint32_t, Offset().number()>;
};
constexpr qv::MessageNumber thirdTalk() { return msg::JockeyRaceWinTalks + 2; }
constexpr qv::MessageNumber valueInitialisedPlusOffset() { return qv::MessageNumber{} + 7011; }
constexpr qv::MessageNumber wrapBelowZero() { return qv::MessageNumber{} + -1; }
constexpr qv::MessageNumber runBackPastZero() { return msg::JockeyRaceWinTalks - 0xFFFFFFFFu; }
constexpr qv::MessageNumber wrapPastTheTop() { return msg::JockeyRaceWinTalks + 0xFFFFFFFFu; }
static_assert((msg::JockeyRaceWinTalks + 2).number() == msg::JockeyRaceWinTalks.number() + 2);
static_assert((msg::JockeyRaceWinTalks + 2) - 2 == msg::JockeyRaceWinTalks);
static_assert(AConstant<thirdTalk>);
static_assert(!AConstant<valueInitialisedPlusOffset>);
static_assert(!AConstant<wrapBelowZero>);
static_assert(!AConstant<runBackPastZero>);
static_assert(!AConstant<wrapPastTheTop>);

// A template takes an id as a reference to its named constant.
template <const qv::MessageNumber& First>
constexpr qv::MessageNumber secondOfRun() {
    return First + 1;
}
static_assert(secondOfRun<msg::JockeyRaceWinTalks>() == msg::JockeyRaceWinTalks + 1);

TEST(IdTypes, ARunIsItsFirstNameAndAnOffset) {
    const qv::MessageNumber third = msg::JockeyRaceWinTalks + 2;
    EXPECT_EQ(third - msg::JockeyRaceWinTalks, 2u);
    EXPECT_EQ(third.number(), msg::JockeyRaceWinTalks.number() + 2);
    EXPECT_GT(third, msg::JockeyRaceWinTalks);
    EXPECT_EQ(qv::MessageNumber::fromData(msg::JockeyRaceWinTalks.number() + 2), third);
    EXPECT_EQ(qv::MessageNumber{}, qv::kNoMessage);
    EXPECT_EQ(qv::kNoPicture.number(), -1);
    EXPECT_EQ((pic::PadDigitKeys + 9) - pic::PadDigitKeys, 9);
    qv::MessageNumber walked = msg::JockeyRaceWinTalks;
    ++walked;
    walked += 1;
    EXPECT_EQ(walked, third);
}

// At run time an offset that leaves the numbers, or one added to none, gives none rather than
// a number wrapped round or a message of section 0.
TEST(IdTypes, AnOffsetOutOfTheNumbersOrFromNoneGivesNone) {
    volatile int minusOne = -1;  // not a constant, so worked out as the game does
    volatile int seven = 7011;
    const struct {
        const char* what;
        qv::MessageNumber got, want;
    } messages[] = {
        {"none plus an offset", qv::MessageNumber{} + seven, qv::kNoMessage},
        {"a wrap below 0", qv::MessageNumber::fromData(3) + 4 * minusOne, qv::kNoMessage},
        {"a wrap past the top", qv::MessageNumber::fromData(0xFFFFFFFFu) + 1, qv::kNoMessage},
        {"landing on none", qv::MessageNumber::fromData(1) - (-minusOne), qv::kNoMessage},
        {"an offset past 64 bits' reach", msg::JockeyRaceWinTalks + (std::uint64_t{1} << 63), qv::kNoMessage},
        {"a run read back", (msg::JockeyRaceWinTalks + seven) - seven, msg::JockeyRaceWinTalks},
    };
    for (const auto& c : messages) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.got, c.want);
    }
    const struct {
        const char* what;
        qv::PictureId got, want;
    } pictures[] = {
        {"none plus an offset", qv::PictureId(qv::kNoPicture) + 1, qv::kNoPicture},
        {"below a run's first: no pack's id", pic::PadDigitKeys - (pic::PadDigitKeys.number() + 5),
         qv::PictureId::fromData(-5)},
        {"past the top of 32 bits", qv::PictureId::fromData(0x7FFFFFFF) + 1, qv::kNoPicture},
    };
    for (const auto& c : pictures) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.got, c.want);
    }
    EXPECT_EQ(qv::MainWindowKey::fromData(0xFFFFFFFEu) + 1, qv::MainWindowKey::kNone);
}

}  // namespace
