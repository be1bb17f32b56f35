// The options dialog of the system menu: music, effects, the season greetings, the race
// programme and schedule views and the month-end result lists. The options are bits of the
// game state, so they are saved with the game; each change takes effect at once, OK keeps it
// and Cancel (or a right click) puts back what the dialog found.
#pragma once

#include <array>
#include <cstdint>

#include "ui/Button.h"
#include "ui/Popup.h"

namespace qv {

constexpr std::uint16_t kOptionsDialogId = 2002;

class OptionsDialog : public PopupWindow {
public:
    static constexpr int kWidth = 448;
    static constexpr int kHeight = 400;
    // Control ids: OK, Cancel, and the first of each row of buttons.
    static constexpr std::uint16_t kOkId = 256;
    static constexpr std::uint16_t kCancelId = 257;
    static constexpr std::uint16_t kOnRowId = 512;          // + row 0-4
    static constexpr std::uint16_t kOffRowId = 768;         // + row 0-4
    static constexpr std::uint16_t kProgramFlagOnId = 1024;   // + flag 0-2
    static constexpr std::uint16_t kProgramFlagOffId = 1280;  // + flag 0-2
    static constexpr std::uint16_t kProgramModeId = 1536;   // + mode 0-2
    static constexpr std::uint16_t kScheduleModeId = 1792;  // + mode 0-2

    OptionsDialog() = default;
    ~OptionsDialog() override;

    void show() override { openOptionsDialog(); }
    void hide() override { closeOptionsDialog(); }
    void onEvent(EventRecord& event) override { onOptionsEvent(event); }
    void paint() override { paintOptionsDialog(); }
    int onRightButton(EventRecord& event) override { return cancelOptionsByRightClick(event); }

    // Centred on the screen with every button pressed as the options stand; nothing when open.
    void openOptionsDialog();
    // Hides the dialog and deletes its buttons; nothing when closed.
    void closeOptionsDialog();
    void onOptionsEvent(EventRecord& event);
    void paintOptionsDialog();
    int cancelOptionsByRightClick(EventRecord& event);
    // The options as the dialog found them, the music playing again when it was on.
    void restoreOptions();

    // The button of a control id; null when there is none.
    PushButton* buttonOf(std::uint16_t controlId) const;

private:
    struct Remembered {
        int music = 0;
        int sound = 0;
        int seasonGreetings = 0;
        int raceProgramWindow = 0;
        std::uint32_t programMode = 0;
        std::array<int, 3> programFlags{};
        std::uint32_t scheduleMode = 0;
        int raceReports = 0;
    };

    // Makes a button, pressed when asked, as a child of the dialog.
    void addOptionButton(bool radio, std::uint16_t controlId, int x, int y, int w, PictureId normal, PictureId pressed,
                         bool down);
    // Lets go of a button and draws it so.
    void release(std::uint16_t controlId);

    std::array<PushButton*, 32> buttons_{};
    std::uint32_t buttonCount_ = 0;
    Remembered remembered_;
};

// Runs the dialog modally on the main window under its help context; returns 0.
int runOptionsDialog();

// The home screen's music: 1 when one of the player's horses runs a G1 this week, else 0.
int homeScreenMusic();

}  // namespace qv
