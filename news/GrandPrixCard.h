// The card on last year's grand prix that the newspaper command shows in the first week of the
// year: the headline and article frozen at the year end, the race's conditions and the table of
// its finishers (seven rows, with a scroll bar when more ran). In the first year of a game there
// was no grand prix before, and the card says so.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "RaceKeys.h"
#include "programme/world/RaceKey.h"
#include "ui/Button.h"
#include "ui/Popup.h"
#include "ui/ScrollBar.h"
#include "ui/TextArea.h"

namespace qv {

// The box of the card's article: four lines of 20 pixels. Whatever the year end chose, the
// article fits them; a fifth line would be printed over the first.
inline constexpr Rect kGrandPrixArticleArea{16, 128, 768, 80};
inline constexpr int kGrandPrixArticleLineHeight = 20;

// The article of the card from the lines the year end chose, the winner's owner and last
// year's result of the race of the key.
std::string grandPrixArticle(RaceKey key);
// The article of the first year's card, which has no grand prix before it to tell of.
std::string grandPrixNoRecordArticle();

class GrandPrixCardWindow : public PopupWindow {
public:
    static constexpr std::uint32_t kVisibleRows = 7;

    GrandPrixCardWindow() = default;
    ~GrandPrixCardWindow() override { hideGrandPrixCard(); }

    void openGrandPrixCard();
    void hideGrandPrixCard();
    void hide() override { hideGrandPrixCard(); }
    void paint() override;
    void onEvent(EventRecord& event) override;
    int onRightButton(EventRecord& event) override;
    int onWheel(EventRecord& event) override;

    // Draws the finishers' table unless the scroll position is the one last drawn; true when it
    // drew.
    bool drawFinishersTable();
    bool scrollGrandPrixByWheel(int steps, std::uint32_t lines);

    std::uint32_t runnerCount() const { return runnerCount_; }
    const ScrollBar* tableScrollBar() const { return tableScrollBar_.get(); }
    ScrollBar* tableScrollBar() { return tableScrollBar_.get(); }
    std::int32_t firstShownRow() const { return firstShownRow_; }

private:
    std::unique_ptr<PushButton> closeButton_;
    std::unique_ptr<ScrollBar> tableScrollBar_;
    TextArea articleText_;
    RaceKey grandPrixKey_ = race_key::DecemberGrandPrix;
    std::uint32_t runnerCount_ = 0;
    std::int32_t firstShownRow_ = -1;
    bool open_ = false;
};

void showGrandPrixCard();

}  // namespace qv
