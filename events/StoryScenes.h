// The steps the story's conversations are written in: a person opens the dialogue window with
// a line and the click is awaited, a person says a line, a line is printed under the face shown
// last; and the picture panel that several of them stand in front of.
#pragma once

#include <cstdint>

#include "engine/NumberedId.h"
#include "ui/Panel.h"

namespace qv {

// The window opens with the face and the message; the click is awaited.
void opensWith(FaceKey face, MessageNumber message);
// The same with a text of our own (a formatted message).
void opensWithText(FaceKey face, const char* text);
// The face changes and the message is shown; the click is awaited.
void says(FaceKey face, MessageNumber message);
void saysText(FaceKey face, const char* text);
// The message under the face shown last; the click is awaited.
void printed(MessageNumber message);
void printedText(const char* text);
// The secretary asks in the open window; true for Yes.
bool asksInWindow(MessageNumber message);

// How a friend's visit begins: she comes in and speaks first (60 %), or the secretary says
// that she has come and asks whether the player will see her.
enum class FriendArrival { CameIn, Announced, SentAway };
// Opens the dialogue window with the arrival; on SentAway the player would not see her and the
// window is closed again. The face shown last is the secretary's when the friend came in, the
// friend's when she was announced.
FriendArrival friendArrives(FaceKey secretary, FaceKey friendFace);

// The group picture of the main window that the friend's scenes stand in front of (the first
// friend's for an index past the friends).
MainWindowKey friendScenePicture(std::uint32_t friendIndex);

// A group picture of the main window on a panel of its own, hidden when the object goes.
class PicturePanel {
public:
    // The 400 by 256 panel at (200, 128) with the picture at its origin.
    explicit PicturePanel(MainWindowKey picture);
    // A panel of the given place and size with the picture at (px, py) of it.
    PicturePanel(int x, int y, int w, int h, MainWindowKey picture, int px, int py);
    ~PicturePanel();
    PicturePanel(const PicturePanel&) = delete;
    PicturePanel& operator=(const PicturePanel&) = delete;
    void hide();

private:
    PanelWindow panel_;
};

}  // namespace qv
