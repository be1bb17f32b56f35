/*
 * Gives the story's scenes their shared steps: opening a conversation, saying further lines,
 * asking a question and showing a picture. A conversation starts with one of the opening calls,
 * which brings up the message window and waits for a click; the later lines go to that window,
 * clearing it first and waiting again. Calls that take a message number look up its text and pass
 * it on. Closing the window is mostly left to the caller.
 */
#include "events/StoryScenes.h"

#include <iterator>
#include <string>

#include "MessageIds.h"
#include "PictureIds.h"
#include "engine/GroupPictureFile.h"
#include "engine/Random.h"
#include "engine/TextCanvas.h"
#include "events/Scenes.h"
#include "platform/Platform.h"
#include "ui/InputWaits.h"
#include "ui/MessageBox.h"
#include "ui/MessageWindow.h"

namespace qv {

namespace {

// The friends' scene pictures, by friend.
constexpr MainWindowKey kFriendScenePictures[] = {pic::mainwin::FriendZeroScene, pic::mainwin::FriendOneScene,
                                                  pic::mainwin::FriendTwoScene, pic::mainwin::FriendThreeScene};

// The back end's log notes each conversation of the story as it opens, by its first message.
void logConversation(MessageNumber message) {
    if (plat::hasBackend()) plat::backend().log("story conversation " + std::to_string(message.number()));
}

}  // namespace

void opensWith(FaceKey face, MessageNumber message) {
    logConversation(message);
    opensWithText(face, messageText(message).c_str());
}

// Does not log the conversation, unlike opensWith, as there is no message number to note.
void opensWithText(FaceKey face, const char* text) {
    openMessageWindow(face, text, sceneWindow());
    waitForClick(sceneWindow());
}

void says(FaceKey face, MessageNumber message) {
    sayWithFace(face, messageText(message).c_str(), ClearFirst::Yes, WaitClick::Yes);
}
void saysText(FaceKey face, const char* text) { sayWithFace(face, text, ClearFirst::Yes, WaitClick::Yes); }
void printed(MessageNumber message) { printMessage(messageText(message).c_str(), ClearFirst::Yes, WaitClick::Yes); }
void printedText(const char* text) { printMessage(text, ClearFirst::Yes, WaitClick::Yes); }
bool asksInWindow(MessageNumber message) {
    return askInMessageWindow(messageText(message).c_str(), ClearFirst::Yes) != 0;
}

// In 60 of 100 cases the friend walks in; otherwise the secretary asks first. Only a refusal
// closes the message window; the other two results leave it open for the caller to go on.
FriendArrival friendArrives(FaceKey secretary, FaceKey friendFace) {
    if (chancePercent(60)) {
        opensWith(friendFace, msg::FriendArrivesHello);
        says(secretary, msg::FriendArrivesWelcome);
        return FriendArrival::CameIn;
    }
    opensWith(secretary, msg::FriendArrivesAnnounced);
    if (askYesNo(nullptr, 0, sceneWindow()) == 0) {
        printed(msg::FriendArrivesSentAway);
        closeMessageWindow();
        return FriendArrival::SentAway;
    }
    printed(msg::FriendArrivesShowIn);
    says(friendFace, msg::FriendArrivesHello);
    return FriendArrival::Announced;
}

MainWindowKey friendScenePicture(std::uint32_t friendIndex) {
    // An index past the table falls back to the first friend's picture.
    return kFriendScenePictures[friendIndex < std::size(kFriendScenePictures) ? friendIndex : 0];
}

// Centred on an 800 by 512 screen: (800 - 400) / 2 = 200 and (512 - 256) / 2 = 128.
PicturePanel::PicturePanel(MainWindowKey picture) : PicturePanel(200, 128, 400, 256, picture, 0, 0) {}

PicturePanel::PicturePanel(int x, int y, int w, int h, MainWindowKey picture, int px, int py) {
    panel_.openPanel(x, y, w, h, 0, 0, sceneWindow());
    beginDraw(panel_);
    mainWindowGroup.drawGroupPicture(picture, px, py, kRasterCopy, panel_);
    endDraw(panel_);
}

PicturePanel::~PicturePanel() { hide(); }

void PicturePanel::hide() {
    // The test lets a scene hide the panel early and the destructor call this again.
    if (panel_.isWindowOpen()) panel_.hide();
}

}  // namespace qv
