/*
 * Runs a talk in the dialogue window for the lifetime of a RaceDayTalk object: construction may
 * switch the music, the first line opens the window, later lines reuse it, and destruction closes
 * it and restores the music. Display calls first check canShowScenes, so callers can run the same
 * talk without a window.
 */
#include "events/RaceDayTalk.h"

#include <cstdio>

#include "engine/SoundManager.h"
#include "events/Scenes.h"
#include "platform/Platform.h"
#include "ui/InputWaits.h"
#include "ui/MessageWindow.h"
#include "world/FriendsAndSecretaries.h"
#include "world/PlayerRecord.h"

namespace qv {

FaceKey friendFace(std::uint32_t friendIndex) { return friendFaceId(friendIndex); }
FaceKey otherSecretaryPortrait() { return secretaryPortrait(otherSecretary()); }
FaceKey clubFriendFace() { return friendFaceId(clubOwnerFriend()); }

// With kKeepMusic the marker itself is stored, so the destructor knows there is no track to bring
// back.
RaceDayTalk::RaceDayTalk(std::int32_t music) : saved_(music == kKeepMusic ? kKeepMusic : currentMusic()) {
    if (music != kKeepMusic) playMusic(music);
}

RaceDayTalk::~RaceDayTalk() {
    closeMessageWindow();
    if (saved_ != kKeepMusic) playMusic(saved_);
}

// The log line is written before the window check, so it appears even when nothing is shown.
void RaceDayTalk::open(FaceKey face, MessageNumber message) {
    // The back end's log names the talk by its first message (the headless runs wait for it).
    if (plat::hasBackend()) {
        char line[40];
        std::snprintf(line, sizeof line, "race-day talk %u", message.number());
        plat::backend().log(line);
    }
    openText(face, messageText(message).c_str());
}

void RaceDayTalk::openText(FaceKey face, const char* text) {
    if (!canShowScenes()) return;
    openMessageWindow(face, text, sceneWindow());
    waitForClick(sceneWindow());
}

void RaceDayTalk::say(FaceKey face, MessageNumber message) { sayText(face, messageText(message).c_str()); }

void RaceDayTalk::sayText(FaceKey face, const char* text) {
    if (canShowScenes()) sayWithFace(face, text, ClearFirst::Yes, WaitClick::Yes);
}

void RaceDayTalk::print(MessageNumber message) {
    if (canShowScenes()) printMessage(messageText(message).c_str(), ClearFirst::Yes, WaitClick::Yes);
}

void showOnce(FaceKey face, MessageNumber message) {
    if (canShowScenes()) showMessageOnce(face, messageText(message).c_str(), sceneWindow());
}

void RaceDayTalk::play(std::initializer_list<TalkLine> lines) {
    bool first = true;
    for (const TalkLine& line : lines) {
        // The first line goes to open whatever its face, so kPrinted has its meaning only from the
        // second line on.
        if (first)
            open(line.face, line.message);
        else if (line.face == kPrinted)
            print(line.message);
        else
            say(line.face, line.message);
        first = false;
    }
}

void RaceDayTalk::sayNumber(FaceKey face, MessageNumber message, std::uint32_t value) {
    sayText(face, formatMessage(message, value).c_str());
}

}  // namespace qv
