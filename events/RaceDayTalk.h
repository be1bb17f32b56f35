// What the race-day scenes share: the faces of the friends and secretaries and a talk in the
// dialogue window with its own music, closed and with the earlier music back at its end. A run
// without a window shows nothing (events/Scenes.h, canShowScenes).
#pragma once

#include <cstdint>
#include <initializer_list>

#include "engine/NumberedId.h"

namespace qv {

FaceKey friendFace(std::uint32_t friendIndex);
FaceKey otherSecretaryPortrait();
FaceKey clubFriendFace();
// The message with the face in a window of its own, until a click.
void showOnce(FaceKey face, MessageNumber message);

// A line of a talk: the face that says the message, or kPrinted for the face already shown.
inline constexpr FaceKey kPrinted = kNoFace;
struct TalkLine {
    FaceKey face;
    MessageNumber message;
};

// The music of a talk: a conversation, and one after a defeat of the player's side.
inline constexpr std::int32_t kConversationMusic = 6;
inline constexpr std::int32_t kDefeatMusic = 7;
// A talk that keeps the music playing.
inline constexpr std::int32_t kKeepMusic = -1;

class RaceDayTalk {
public:
    explicit RaceDayTalk(std::int32_t music);
    ~RaceDayTalk();
    RaceDayTalk(const RaceDayTalk&) = delete;
    RaceDayTalk& operator=(const RaceDayTalk&) = delete;

    // The window opens with the face and the message, and the click is awaited.
    void open(FaceKey face, MessageNumber message);
    void openText(FaceKey face, const char* text);
    // The face says the message (cleared first, the click awaited).
    void say(FaceKey face, MessageNumber message);
    void sayText(FaceKey face, const char* text);
    // The message printed under the face already shown.
    void print(MessageNumber message);
    // The lines in order: the first opens the window, the others follow it.
    void play(std::initializer_list<TalkLine> lines);
    // The message used as a format with one integer.
    void sayNumber(FaceKey face, MessageNumber message, std::uint32_t value);

private:
    std::int32_t saved_;
};

}  // namespace qv
