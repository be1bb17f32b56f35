/*
 * Sends speaker changes, spoken lines and questions through one table of function pointers, by
 * default the functions below that work the real dialogue window. Lines built from a message
 * format are filled into one shared buffer and handed to the table's say entry. A question about a
 * line is two calls, the line without waiting and then the bare Yes/No, so nothing may be said
 * between them.
 */
#include "raceday/AfterRaceTalk.h"

#include <cstdio>

#include "engine/Application.h"
#include "engine/Format.h"
#include "platform/Platform.h"
#include "ui/MessageBox.h"
#include "ui/MessageWindow.h"
#include "ui/Popup.h"
#include "ui/views/GameMessageReader.h"

namespace qv {

namespace {

void windowFace(FaceKey face) {
    if (gameMessageWindow().isMessageWindowOpen()) setMessageFace(face);
    else openMessageWindow(face, nullptr, mainWindowHandle());
}
void windowClose() { closeMessageWindow(); }
bool windowIsOpen() { return gameMessageWindow().isMessageWindowOpen(); }
// Without a backend nothing is logged. "talk " and the ten digits of the largest 32-bit number
// need 16 bytes with the terminator, so 32 are ample.
void logTalk(MessageNumber number) {
    if (!plat::hasBackend()) return;
    char line[32];
    std::snprintf(line, sizeof line, "talk %u", static_cast<unsigned>(number.number()));
    plat::backend().log(line);
}
void windowSay(MessageNumber number, const char* text, int waitClick) {
    logTalk(number);
    printMessage(text, ClearFirst::Yes, waitClick != 0 ? WaitClick::Yes : WaitClick::No);
}
// Logs for itself, because this question does not pass through windowSay.
int windowAskOnce(FaceKey face, MessageNumber number) {
    logTalk(number);
    return askYesNoOnce(face, messageText(number).c_str(), mainWindowHandle()) != 0 ? 1 : 0;
}
// A negative row means the list was left; it becomes count, the first value that is no row. With 5
// rows, -1 comes back as 5.
std::uint32_t windowChoose(std::uint32_t count, const ChoiceRowText& rowText, int cancelButton) {
    const int row = runChoiceList(count, rowText, cancelButton, mainWindowHandle(), 0, 10, 0);
    return row < 0 ? count : static_cast<std::uint32_t>(row);
}
int windowAsk() { return askYesNo(nullptr, 0, mainWindowHandle()) != 0 ? 1 : 0; }
void windowPause() { runModal(mainWindowHandle()); }

// Filled by position, so the order must follow the fields of AfterRaceVoice. close and
// pauseForMemo have the same type: swapping them would still compile.
const AfterRaceVoice kWindowVoice{windowFace,  windowClose,   windowSay,    windowAsk,
                                  windowPause, windowAskOnce, windowChoose, windowIsOpen};
// The table is pointed to, not copied, so a replacement must live as long as it is set.
const AfterRaceVoice* voice = &kWindowVoice;

// Overwritten by the next formatted line; a voice that keeps its text has to copy it.
char buffer[1024];

}  // namespace

void setAfterRaceVoice(const AfterRaceVoice* v) { voice = v != nullptr ? v : &kWindowVoice; }

// kNoFace is the request to close. A voice without isOpen gets the close call each time, even
// twice running.
void setTalkFace(FaceKey face) {
    if (face != kNoFace) {
        voice->face(face);
    } else if (voice->isOpen == nullptr || voice->isOpen()) {
        voice->close();
    }
}
// -1 is none's number.
void setMessageSpeaker(std::int32_t face) { setTalkFace(FaceKey::fromData(face)); }
void openTalk(FaceKey face) { setTalkFace(face); }
void closeTalk() { setTalkFace(kNoFace); }
int askTalk() { return voice->ask(); }
void pauseForMemo() { voice->pauseForMemo(); }
int askTalkOnce(FaceKey face, MessageNumber number) { return voice->askOnce(face, number); }
std::uint32_t chooseTalkRow(std::uint32_t count, const ChoiceRowText& rowText, int cancelButton) {
    return voice->choose(count, rowText, cancelButton);
}

void sayText(const char* text, int waitClick) { voice->say(kNoMessage, text, waitClick); }
void sayMessage(MessageNumber number, int waitClick) { voice->say(number, messageText(number).c_str(), waitClick); }
void sayMessageNumber(MessageNumber number, std::uint32_t value, int waitClick) {
    formatString(buffer, sizeof buffer, messageText(number).c_str(), value);
    voice->say(number, buffer, waitClick);
}
void sayMessageText(MessageNumber number, const char* text, int waitClick) {
    formatString(buffer, sizeof buffer, messageText(number).c_str(), text);
    voice->say(number, buffer, waitClick);
}
void sayMessageTextNumber(MessageNumber number, const char* text, std::uint32_t value, int waitClick) {
    formatString(buffer, sizeof buffer, messageText(number).c_str(), text, value);
    voice->say(number, buffer, waitClick);
}
void sayMessageTwoNumbers(MessageNumber number, std::uint32_t a, std::uint32_t b, int waitClick) {
    formatString(buffer, sizeof buffer, messageText(number).c_str(), a, b);
    voice->say(number, buffer, waitClick);
}
// The wait is off so that the question follows at once, with no click asked for in between.
int askMessageText(MessageNumber number, const char* text) {
    sayMessageText(number, text, 0);
    return askTalk();
}
int askMessage(MessageNumber number) {
    sayMessage(number, 0);
    return askTalk();
}

}  // namespace qv
