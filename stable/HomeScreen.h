// The home screen of the weekday: one full-window view of the player's base (office, stable
// or farm) with the status header, the news band, the watch list, the command buttons, the
// hover labels and the animals. What other subsystems call of it is in stable/Services.h.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "stable/HomeSprites.h"
#include "stable/NewsTicker.h"
#include "stable/Services.h"
#include "stable/rules/HomeRules.h"
#include "ui/Button.h"
#include "ui/Window.h"

namespace qv {

class Screen;

// The results of a visit request and of the watch list (the modal loop's result).
inline constexpr int kHomeEndWeek = 0;
inline constexpr int kHomeVisitFarm = 1;
inline constexpr int kHomeVisitTrainer = 3;
inline constexpr int kHomeRedraw = 4;

// Feeding: a carrot or an apple is held out, or nothing.
inline constexpr std::uint32_t kCarrotOffered = 0;
inline constexpr std::uint32_t kAppleOffered = 1;
inline constexpr std::uint32_t kNoFood = 2;

class HomeScreenWindow : public Window {
public:
    HomeScreenWindow();
    ~HomeScreenWindow() override;

    void buildHomeScreen(std::uint32_t base);
    void hide() override;
    void onEvent(EventRecord& event) override;
    void onTick(EventRecord& event) override;
    void paint() override;
    // Every right press reaches onEvent.
    int onRightButton(EventRecord& event) override;

    // The first look at the week: no visit targets, the week's topics, the animals.
    void prepareHomeWeek();
    // The plate of the date and the money, drawn now.
    void drawStatusHeader();
    // The plate brought up to date: drawn now when no window lies over it, else at the first
    // tick that finds it uncovered (a window that closes puts back the old plate it covered).
    void refreshStatusHeader();
    // After a change of the player's money, and at each tick: the plate follows the money.
    void followPlayerMoney();
    void drawStablePanels();
    void switchHomeBase(std::uint32_t base);
    void markTickerStale(std::uint32_t flag) { tickerStale_ = flag; }
    void refreshTickerWhenStale();

    // The watch list.
    void drawWatchList();
    void drawWatchListEntry(std::uint32_t slot);
    int openWatchEntry(std::uint32_t slot);

    // The animals.
    void setupStableSprite();
    void setupFarmSprite();
    void setupBaseSprite();
    void animateHomeSprite();
    void syncHomeSprites();
    void resetHomeSprites();
    void stepHomeSprites(Point mouse);
    bool isStableHorseHit(Point point);
    void offerFood();
    void feedingClick(EventRecord& event);

    // Hover labels.
    void resetHoverLabels();
    void updateHoverLabel(Point point);
    void hideHoverLabel();

    std::uint32_t shownHomeBase() const { return base_; }
    std::uint32_t feeding() const { return feeding_; }
    std::uint32_t visitFarmOf() const { return visitFarm_; }
    std::uint32_t visitTrainerOf() const { return visitTrainer_; }
    void setVisitFarm(std::uint32_t farm) { visitFarm_ = farm; }
    void setVisitTrainer(std::uint32_t trainer) { visitTrainer_ = trainer; }
    int shownLabel() const { return shownLabel_; }
    PushButton* button(HomeCommand id) const;
    NewsTicker& ticker() { return ticker_; }
    StableHorseSprite& stableSprite() { return stableSprite_; }
    MareFoalSprite& farmSprite() { return farmSprite_; }

private:
    void runCommand(HomeCommand command, Point point);
    void chooseShownHorse();
    void setBaseButtons(std::uint32_t base, int visible);
    void playAmbientSound();
    Rect labelRect(int index) const;
    void endFeeding();
    bool isStatusHeaderCovered();
    bool isAmongWindowsOf(const Screen* screen) const;

    std::array<PushButton*, kHomeButtonCount> buttons_{};
    std::array<PushButton*, kWatchEntryButtons> watchButtons_{};
    std::uint32_t base_ = 0;
    std::uint32_t feeding_ = kNoFood;
    std::uint32_t visitFarm_ = 50;
    std::uint32_t visitTrainer_ = 90;
    StableHorseSprite stableSprite_;
    MareFoalSprite farmSprite_;
    std::uint32_t labelCount_ = 0;
    int shownLabel_ = -1;
    std::vector<Colour> labelSave_;
    std::uint32_t tickerStale_ = 0;
    NewsTicker ticker_;
    // The money the plate shows, and whether it must be drawn again whatever it shows.
    std::uint32_t shownMoney_ = 0;
    bool headerStale_ = true;
};

HomeScreenWindow& homeScreen();
bool isHomeScreenOpen();

// The watch-list panel of the base (a MAINWIN.QVL key).
MainWindowKey homePanelKey(std::uint32_t base);
// A list of ids the home screen's commands fill (4096 entries), never kept past a command.
std::uint16_t* homeScratchIds();

// The menus of buttons 259 and 260 (the people menu answers 1 or 3 for a visit).
void showHorseLists();
int showPeopleLists();
// The menu of the watch-list button.
void manageWatchList();
// The secretary's refusal (WatchListAlreadyHas with the entity's name) when the entity is on the watch list
// already; none when it may be registered.
std::optional<std::string> watchListDuplicateText(std::uint32_t id, std::uint32_t kind);

}  // namespace qv
