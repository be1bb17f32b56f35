// The one modal box in which the player types text: his own and his farm's names, horse names
// (with his crown names and a suggestion), horse passwords, race names, young horses' names
// and memos. It hosts the text entry field, checks the typed text against the rules of its
// layout when OK is pressed and says in a message box why a text was refused. Six entry
// operations open it in one of six layouts, run it modally and close it; each returns 1 when
// OK ended it with an accepted text (then in the caller's buffer), else 0 with the buffer
// holding an empty text, as every way of cancelling clears it.
#pragma once

#include <cstdint>

#include "engine/EventRecord.h"
#include "engine/Geometry.h"
#include "ui/Button.h"
#include "ui/Popup.h"
#include "world/IdTests.h"

namespace qv {

enum NameEntryLayout : std::uint8_t {
    kNameLayoutFreeText = 0,
    kNameLayoutHorseName = 1,
    kNameLayoutPassword = 2,
    kNameLayoutShortText = 3,
    kNameLayoutYoungHorseName = 4,
    kNameLayoutMemo = 5,
};
constexpr int kNameLayoutCount = 6;

enum NameEntryCode : std::uint16_t {
    kNameEntryOkCode = 256,
    kNameEntryCancelCode = 257,
    kNameEntrySuggestCode = 258,
    kNameEntryCrownCode = 259,  // and 260 for the second crown name
};

// The check of a horse password, which its subsystem's rules hand in (the toolkit reads no
// rules): true when the text is a password.
using PasswordCheck = bool (*)(const char* text);

// Where the parts of a layout lie (window coordinates); the text box is 24 high and
// capacity x 8 wide.
struct NameEntryGeometry {
    int width, height;
    Point textBox;
    Point okButton;
    Point secondButton;  // the cancel button, in the horse-name layout the suggestion button
};
const NameEntryGeometry& nameEntryGeometry(int layout);

class NameEntryWindow : public PopupWindow {
public:
    NameEntryWindow() = default;
    // An open window is closed first.
    ~NameEntryWindow() override;

    void hide() override;
    void onEvent(EventRecord& event) override;
    void onTick(EventRecord&) override {}
    void paint() override;
    int onRightButton(EventRecord& event) override;
    int onKey(EventRecord& event) override;
    // Opens the window on the main screen in the layout (x or y of -1 centres it) with the
    // field bound to the buffer; nothing when it is open already or the capacity is below 2.
    // The password layout refuses what the check refuses.
    void openNameEntry(char* text, int size, int kana, int cancel, int x, int y, int layoutNumber,
                       std::uint16_t horseId, int clear, PasswordCheck check = nullptr);
    // The text box: black, the text in white.
    void drawEntryText();
    // Checks the text by the layout's rule, telling the player why it is refused; 1 accepted.
    int validateNameEntry();
    // The player's crown name (chosen by the toggles) completed to a suggested horse name.
    void suggestHorseName();
    void createCrownToggles(std::uint16_t horseId);
    Rect textBoxRect() const;

    std::uint8_t layout = kNameLayoutFreeText;
    PushButton* okButton = nullptr;
    PushButton* cancelButton = nullptr;
    PushButton* suggestButton = nullptr;
    PictureToggleButton* crownToggles[2] = {};
    std::int32_t cancelAllowed = 0;
    std::int32_t katakana = 0;
    char* buffer = nullptr;
    std::int32_t capacity = 0;
    std::uint16_t horse = kNoHorse;
    PasswordCheck passwordCheck = nullptr;

private:
    void closeButtons();
};

// The game's one name entry window.
NameEntryWindow& nameEntryWindow();
// Redraws the text box when the window is open (the field calls it after every edit).
void drawOpenNameEntryText();

int openAndRunNameEntry(char* buffer, int capacity, int katakana, int cancelAllowed, int x, int y, int layout,
                        std::uint16_t horse, int clear, PasswordCheck check = nullptr);
int enterText(char* buffer, int capacity, int katakana, int cancelAllowed, int x, int y);
int enterHorseName(std::uint16_t horse, char* buffer, int x, int y);
int enterPasswordText(char* buffer, PasswordCheck isPassword);
int enterShortText(char* buffer);
int enterName19(char* buffer);
int enterMemoText(char* buffer);

}  // namespace qv
