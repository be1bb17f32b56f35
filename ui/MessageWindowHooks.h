// What the message scripts ask of the dialogue window. The scripts' window commands and
// their Yes/No questions reach the window through these hooks, which the message window
// registers when it comes into being; with none registered a command does nothing and a
// question is answered No.
#pragma once

#include <cstdint>

#include "engine/NumberedId.h"

namespace qv {

struct MessageWindowHooks {
    // Opens the game's message window on the main window with a face and no text.
    void (*openMessageWindow)(FaceKey face) = nullptr;
    void (*closeMessageWindow)() = nullptr;
    // Prints into the open window, clearing it first, and waits for a click.
    void (*printMessage)(const char* text) = nullptr;
    void (*clearMessageText)() = nullptr;
    // A window of its own with the face and text that waits for a click and closes.
    void (*showMessageOnce)(FaceKey face, const char* text) = nullptr;
    // Waits up to that many seconds, ending early on a click or a key.
    void (*waitSecondsOrInput)(std::uint32_t seconds) = nullptr;
    // Prints into the open window and asks Yes/No under the mouse: 1 for Yes.
    int (*askInMessageWindow)(const char* text) = nullptr;
    // A one-shot window with the face asks Yes/No: 1 for Yes.
    int (*askYesNoOnce)(FaceKey face, const char* text) = nullptr;
};

void setMessageWindowHooks(const MessageWindowHooks& hooks);
const MessageWindowHooks& messageWindowHooks();

}  // namespace qv
