// The weekly newspaper: a full-screen popup over the week's topics. The front page lists the
// titles of the week's articles; ten side buttons open the rankings, five tabs along the
// bottom the race results, the weather forecast and the horoscope; a title opens its article.
// One opening is one reading: the topic record is copied from the ticker's and the schedule
// run in full, the pages prepare their data the first time they are shown, and everything is
// forgotten when the paper closes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "breeding/Services.h"
#include "engine/Geometry.h"
#include "engine/MemoryBlock.h"
#include "engine/NumberedId.h"
#include "news/rules/NewspaperData.h"
#include "news/rules/TopicRecord.h"
#include "ui/Button.h"
#include "ui/Popup.h"
#include "ui/ScrollBar.h"
#include "ui/TextArea.h"

namespace qv {

inline constexpr std::uint32_t kNewspaperBoxCount = 44;
inline constexpr std::uint32_t kFrontPage = 44;
inline constexpr std::uint32_t kNoArticleBox = 44;

// Page codes of the tabs.
enum NewspaperTab : std::uint32_t {
    kHomeResultsPage = 39,
    kLocalResultPage = 40,
    kOverseasResultsPage = 41,
    kForecastPage = 42,
    kHoroscopePage = 43,
};

inline constexpr std::uint16_t kFortuneDrawCommand = 2739;

// The text printed in the shadow colour one pixel right and down, then in the colour.
void drawShadowedText(TextCanvas& canvas, int x, int y, const char* text, Colour colour, Colour shadow);

// The finishers' table of a result: the headings at y, and one finisher's row (the name, when
// given, with the foreign-bred mark; else the caller printed it).
struct FinisherName {
    const char* text;
    bool foreign;
    std::uint32_t age, sex;
};
void drawFinisherHeadings(TextCanvas& canvas, int y, Colour colour);
void drawFinisherRow(TextCanvas& canvas, int y, RaceKey key, std::uint32_t place, std::uint32_t yearsAgo,
                     const FinisherName& name, Colour numberColour, Colour colour);

// The page category 0 to 19 of a page code, its background and title pictures and the index
// of its colour scheme.
std::uint32_t pageCategory(std::uint32_t code);
PictureId pageBackgroundPicture(std::uint32_t code);
std::uint32_t pageSchemeOfPicture(PictureId picture);
PictureId pageTitlePicture(std::uint32_t code);

struct PageStyle {
    Colour headline, body, value, grid, caption, rank;
};

class NewspaperWindow : public PopupWindow {
public:
    NewspaperWindow() = default;
    ~NewspaperWindow() override;

    void openNewspaper(const TopicRecord& tickerRecord);
    void hide() override { closeNewspaper(); }
    void paint() override { drawNewspaperBackground(); }
    void onEvent(EventRecord& event) override;
    void onTick(EventRecord& event) override;
    int onRightButton(EventRecord& event) override;
    int onWheel(EventRecord& event) override;

    // ---- Boxes and state (the screen) ----
    void clearArticleBoxes();
    void layoutArticleBoxes();
    void setArticleBoxes(std::uint32_t count, bool narrow);
    std::uint32_t articleBoxAt(Point p) const;
    bool isArticleBoxAvailable(std::uint32_t box) const;
    const Rect& articleBox(std::uint32_t box) const { return boxes_[box]; }
    void createRaceListScrollBar(const Rect& rect, std::uint32_t total, std::uint32_t visible);
    void closePageScrollBar();
    void closePageButton();
    void clearTitleHighlight();
    void restoreNewspaperCursor();
    void setNewspaperPage(std::uint32_t code) { pageCode_ = code; }
    bool isNewspaperPage(std::uint32_t code) const { return pageCode_ == code; }
    std::uint32_t pageCode() const { return pageCode_; }
    std::uint32_t highlightedBox() const { return highlightedBox_; }
    bool hasPageScrollBar() const { return pageScrollBar_ != nullptr; }
    ScrollBar* pageScrollBar() const { return pageScrollBar_.get(); }
    bool hasPageButton() const { return pageButton_ != nullptr; }
    bool pageButtonUsed() const { return pageButtonUsed_ != 0; }

    // The front-page click at p; the highlight at p, as a tick sees it.
    void clickFrontPage(Point p);
    void updateHighlight(Point p);
    // Back to the front page, as the button or a right click does.
    void backToFrontPage();
    // Wheel steps (negative: towards the player) with the system's scroll lines; true when the
    // page-41 list moved.
    bool scrollRaceListByWheel(int steps, std::uint32_t lines);

    NewspaperRecord& paper() const { return *record_; }
    TopicRecord& topics() const { return record_->topics; }
    NewspaperWorkArea& work() const { return record_->work; }
    PreparedPages& preparedPages() { return prepared_; }
    void markPageRead(std::uint32_t code);
    bool isPageRead(std::uint32_t code) const;

    // ---- Pages ----
    PageStyle pageStyle(std::uint32_t code) const;
    void drawPageTitle(std::uint32_t code);
    void drawMasthead();
    void drawThinFrame(int x, int y, int w, int h);
    void drawThickFrame(int x, int y, int w, int h);
    void drawNewspaperBackground();
    void showNewspaperPage(std::uint32_t code);
    void drawTopicArticlePage(std::uint32_t kind);
    void drawRankingPage(std::uint32_t code);
    void drawRaceArticle(RaceKey key);
    void drawRaceList(const RaceList& list);
    void drawForecastPage();
    void drawHoroscopePage();
    void drawHoroscopeSign(int x, int y, std::uint32_t sign, const std::uint32_t levels[3], std::uint32_t jockey1,
                           std::uint32_t jockey2);
    void drawFortunePage();
    void drawFortuneResult();

private:
    // The common frame of a page around its painter.
    void paintPage(std::uint32_t code, const std::function<void(const PageStyle&)>& painter);
    void repaintButtons();
    void drawFramePieces(int x, int y, int w, int h, int step, const PictureId (&pieces)[8]);
    void printArticle(const Rect& rect, Colour colour, const char* text);
    void listClick(std::uint32_t code, Point p);
    void showBloodLineRanking();
    void closeNewspaper();

    // Article painters (one per kind or family of kinds).
    void paintArticle(std::uint32_t kind, const PageStyle& s);
    void paintRaceResultArticle(const PageStyle& s);
    void paintRacePreviewArticle(const PageStyle& s);
    void paintOverseasArticle(std::uint32_t kind, const PageStyle& s);
    void paintRaceReportArticle(std::uint32_t kind, const PageStyle& s);
    void paintPictureRowArticle(std::uint32_t kind, const PageStyle& s);
    void paintFeaturePanelArticle(std::uint32_t kind, const PageStyle& s);
    void paintLeaderTableArticle(std::uint32_t kind, const PageStyle& s);
    void paintGreetingArticle(const PageStyle& s);
    void paintRanking(std::uint32_t code, const PageStyle& s);
    void drawHorseRecordPanel(int x, int y, std::uint32_t horse, std::uint32_t starts, std::uint32_t wins,
                              std::uint32_t prize, Colour label, Colour value);

    std::unique_ptr<PushButton> frontPageButton_;
    std::unique_ptr<PushButton> closeButton_;
    std::unique_ptr<ScrollBar> pageScrollBar_;
    std::unique_ptr<PushButton> pageButton_;
    PreparedPages prepared_{};
    // The blood-line ranking's regions, ranked once per opening.
    BloodLineRankingData bloodLines_{};
    PreparedPages read_{};
    NewspaperRecord* record_ = nullptr;
    TextArea articleText_;
    Rect boxes_[kNewspaperBoxCount]{};
    std::uint32_t pageCode_ = kFrontPage;
    std::uint32_t titleBytes_[kTopicKindCount]{};
    MemoryBlock highlightPixels_;
    std::uint32_t highlightedBox_ = kNoArticleBox;
    int cursorDepth_ = 0;
    bool backgroundSaved_ = false;
    std::int32_t pageButtonUsed_ = 0;
    bool open_ = false;
};

}  // namespace qv
