// How the screens after a race, and the trainer's talk before one, speak: every line is a
// message said in the dialogue window under a speaker's face, cleared first and, when asked,
// waiting for the player's click; a message may be a format filled with a number or a text.
// Each line said is logged ("talk N"), so a headless run shows the whole conversation. A test
// replaces the voice to hear the lines and answer the questions without the window.
#pragma once

#include <cstdint>

#include "engine/NumberedId.h"
#include "ui/ChoiceList.h"

namespace qv {

struct AfterRaceVoice {
    // Opens the window with the face, or changes the face of the open window.
    void (*face)(FaceKey face) = nullptr;
    void (*close)() = nullptr;
    // A line: its message (kNoMessage for a plain text), the text, and whether to wait.
    void (*say)(MessageNumber number, const char* text, int waitClick) = nullptr;
    // A bare Yes/No after the line just said: 1 for Yes.
    int (*ask)() = nullptr;
    // The modal loop that the memo dialog ends, after each of a jockey's remarks.
    void (*pauseForMemo)() = nullptr;
    // The message in a window of its own under the face, asked Yes/No: 1 for Yes.
    int (*askOnce)(FaceKey face, MessageNumber number) = nullptr;
    // A choice among count rows (at most 10 visible), with a cancel entry when asked: the row,
    // or count or more when left.
    std::uint32_t (*choose)(std::uint32_t count, const ChoiceRowText& rowText, int cancelButton) = nullptr;
    // Whether the window is open; a voice without it counts as always open.
    bool (*isOpen)() = nullptr;
};
// Null gives back the game's own window.
void setAfterRaceVoice(const AfterRaceVoice* voice);

// The speaker of the after-race screens: face -1 closes an open window (and leaves a closed
// one closed); any other face opens the window with no text, or becomes the open window's face.
void setMessageSpeaker(std::int32_t face);
void openTalk(FaceKey face);
void setTalkFace(FaceKey face);
void closeTalk();
int askTalk();
void pauseForMemo();
int askTalkOnce(FaceKey face, MessageNumber number);
std::uint32_t chooseTalkRow(std::uint32_t count, const ChoiceRowText& rowText, int cancelButton = 1);

void sayText(const char* text, int waitClick);
void sayMessage(MessageNumber number, int waitClick);
void sayMessageNumber(MessageNumber number, std::uint32_t value, int waitClick);
void sayMessageText(MessageNumber number, const char* text, int waitClick);
// The message formatted with the text, said without waiting, then a bare Yes/No: 1 for Yes.
int askMessageText(MessageNumber number, const char* text);
void sayMessageTextNumber(MessageNumber number, const char* text, std::uint32_t value, int waitClick);
void sayMessageTwoNumbers(MessageNumber number, std::uint32_t a, std::uint32_t b, int waitClick);
// The message said without waiting, then a bare Yes/No: 1 for Yes.
int askMessage(MessageNumber number);

}  // namespace qv
