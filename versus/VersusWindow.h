// The versus mode's one window: a full-screen popup that shows the menu, the roster screen, the
// two screens of a custom race and the series choice, with the roster panel on every screen.
// The versus folder's own header; the rest of the game goes through versus/Services.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Palette.h"
#include "ui/Button.h"
#include "ui/Popup.h"
#include "versus/rules/Roster.h"
#include "versus/rules/VersusRaces.h"

namespace qv {

enum VersusScreen : std::uint32_t {
    kVersusMenu = 0,
    kVersusRoster = 1,
    kVersusCourse = 2,
    kVersusRunners = 3,
    kVersusSeries = 4,
};

inline constexpr std::uint32_t kVersusControlSlots = 192;
inline constexpr std::uint32_t kNoLoadedSlot = 0xFFFF;
inline constexpr std::uint32_t kMasterWorldSlot = 5;
inline constexpr std::uint16_t kConfirmCommand = 213;
inline constexpr std::uint16_t kBackCommand = 214;
inline constexpr std::uint32_t kHorseListCapacity = 2400;
inline constexpr std::uint32_t kRowsShown = 16;
// The screens' text colours where the panels would swallow the plain ones: the player's horses
// in a light red on the dark rows, light captions and names inside a near-black ring, the
// chosen course in a deep red on the light face.
inline constexpr Colour kVersusPlayersColour = kLightRed;
inline constexpr Colour kVersusTextOutline = kNearBlack;
inline constexpr Colour kVersusChosenCaption = kMarkedRed;

class VersusWindow : public PopupWindow {
public:
    VersusWindow() = default;
    ~VersusWindow() override;

    void hide() override;
    int onRightButton(EventRecord& event) override {
        event.code = id;
        return 1;
    }
    int onWheel(EventRecord& event) override;
    void onEvent(EventRecord& event) override;
    void onTick(EventRecord& event) override;
    void paint() override;

    void resetVersusWindow();
    void openVersusScreen(std::uint32_t screen);
    void closeVersusScreen();
    void addControl(std::uint32_t slot, Control* control);
    template <class T>
    T* control(std::uint32_t slot) const {
        return slot < kVersusControlSlots ? static_cast<T*>(controls[slot]) : nullptr;
    }

    // Each screen's controls, paint and left-button handler.
    void buildMenuScreen();
    void onMenuEvent(int command);
    void buildRosterScreen();
    void paintRosterScreen();
    void onRosterEvent(EventRecord& event);
    void buildCourseScreen();
    void paintCourseScreen();
    void onCourseEvent(int command);
    void buildRunnersScreen();
    void paintRunnersScreen();
    void onRunnersEvent(int command);
    void buildSeriesScreen();
    void paintSeriesScreen();
    void onSeriesEvent(int command);
    int checkSeriesEligibility();

    void paintRosterPanel();
    void paintRosterRow(std::uint32_t i);

    // The roster screen's horse list.
    void refreshHorseList(int redraw);
    // By a column (0 name, 1 age and sex, 2 prize, 3 attribute), unless sorted by it already.
    void sortHorseList(std::uint32_t column);
    void paintHorseRow(std::uint32_t row);
    void paintHorseRows();
    void updateRosterButtons();
    // Puts the top row (kept within the list), redraws the rows that change and the bar.
    void scrollHorseList(std::int32_t top);
    // The bar's scroll codes; false for any other event.
    bool onHorseListScroll(EventRecord& event);
    // The roster screen's commands (RosterScreen.cpp). A click marks or unmarks the row of the
    // list or of the roster under it.
    void toggleRowMarkAt(int x, int y);
    void repaintListAndRoster();
    // Unmarks the whole list and shows it.
    void clearListMarks();
    // The world of the save slot the player chooses, when another than the one loaded.
    void loadChosenWorld();
    // The one marked horse written to a horse file or shown as a password; the marks go after.
    void handOverMarkedHorse(bool asFile);
    // Adds the horses of the list, not the player's, that meet the limits the player sets: the
    // richest first, while the roster has room.
    void addHorsesByLimits();
    void addMarkedHorses();

    std::uint32_t loadedSlot = kNoLoadedSlot;
    Rect rosterArea{520, 120, 272, 384};
    Rect workArea{8, 120, 400, 384};
    std::uint32_t markedCount = 0;
    std::uint32_t topRow = 0;
    std::uint32_t listCount = 0;
    std::int32_t sortColumn = 3;
    std::uint32_t currentScreen = kVersusMenu;
    std::uint32_t seriesKind = 0;
    CourseChoice course{};
    std::uint32_t weatherChoice = kRandomWeatherChoice;
    char raceName[16] = {};
    std::int32_t points[kRosterSize][kSeriesMaxRaces] = {};
    char weightCaptions[kRosterSize][5] = {};
    char jockeyCaptions[kRosterSize][9] = {};
    Control* controls[kVersusControlSlots] = {};
    Roster roster;
    Roster replayRoster;
    bool backgroundDrawn = false;

    std::uint16_t listIds[kHorseListCapacity] = {};
    std::uint16_t listMarks[kHorseListCapacity] = {};
};

// The rows one wheel movement scrolls the horse list by (positive: down the list), from the
// system's wheel setting (0: none; page scrolling or a page or more: 16 rows a step).
std::int32_t wheelRowsFor(int steps, unsigned lines);

// Messages of the mode, in a window with the face of the player's first friend.
void showVersusMessage(MessageNumber number);
void showVersusText(const char* text);
int askVersusQuestion(MessageNumber number);
int askVersusText(const char* text);
// The text of a message used as the format of one text parameter.
std::string versusMessageWith(MessageNumber number, const char* parameter);

// The sub-modes.
void runRosterScreen(VersusWindow& window);
int runCustomRaceMode(VersusWindow& window);
int runSeriesMode(VersusWindow& window);
int runReplayMode(VersusWindow& window);
int runVersusRace(VersusWindow& window, int offerReplay);
void showSeriesPoints(VersusWindow& window, std::uint32_t race);
void awardSeriesPoints(VersusWindow& window, std::uint32_t race);

// Horse files, passwords and replays (VersusFileDialogs.cpp).
int writeVersusFile(VersusWindow& window, std::uint32_t horse);
int readVersusFile(VersusWindow& window, const std::string& path);
int readVersusFiles(VersusWindow& window);
int enterHorsePassword(VersusWindow& window);
void showHorsePassword(std::uint32_t horse);
int writeReplayFile(VersusWindow& window);
std::uint32_t chooseReplayFile(VersusWindow& window);

// The in-game file chooser over the user's versus folder. Open: the chosen files' full paths
// (several only when allowed), empty when cancelled. Save: the full path to write, empty when
// cancelled.
std::vector<std::string> chooseVersusFilesToOpen(const char* title, const char* extension, bool several);
std::string chooseVersusFileToSave(const char* title, const std::string& defaultName);

}  // namespace qv
