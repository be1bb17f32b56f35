// The home screen on the headless back end: the news band of the first week and how it moves,
// a week's topic followed by the fillers, the end of the weekday by a right click, and a
// loaded weekday that skips the update.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "MessageIds.h"
#include "engine/Fonts.h"
#include "engine/Format.h"
#include "game/world/GameState.h"
#include "news/TopicTexts.h"
#include "platform/SjisLiteral.h"
#include "stable/HomeScreen.h"
#include "stable/VisitWindow.h"
#include "tests/game/SeasonFixture.h"
#include "tests/support/GoldenPng.h"
#include "ui/views/GameMessageReader.h"
#include "world/HorseRecords.h"

namespace qv::test {
namespace {

// The visits' buttons are made with their windows' commands; a bare number makes none.
static_assert(!std::is_constructible_v<VisitButton, int, int, PictureId, PictureId>);

using namespace plat::literals;

class HomeScreenTest : public SeasonUiTest {
protected:
    std::vector<Colour> strip() {
        std::vector<Colour> pixels(396 * 16);
        homeScreen().readPixels(226, 24, 396, 16, pixels.data());
        return pixels;
    }
    // The office of the first year at the week, its ticker with the week's topics chosen.
    NewsTicker& tickerOfFirstYearWeek(std::uint32_t week) {
        startScreen();
        setYear(0);
        setCurrentDate(0, week, 0);
        openHomeScreen(kOfficeBase);
        homeScreen().prepareHomeWeek();
        return homeScreen().ticker();
    }
    // A weekday of March loaded from a save, played by the script (its frames written) until it
    // ends the week.
    void playLoadedWeekday(const char* script) {
        startScreen(script, true);
        setYear(1);
        setCurrentDate(3, 1, 0);
        setPlayerWeeklyFlag(0);
        setResumedThisWeek(1);
        EXPECT_FALSE(runUntilExit([] { homeLoop(); }).has_value());
        closeHomeScreen(0);
    }
    // Whether the frame shows the label of 厩 (its rectangle at (716, 52), 40 x 24: white,
    // outlined in black).
    bool stablesLabelShown(const char* frame) {
        qvtest::Rgb555Image image;
        EXPECT_TRUE(qvtest::readRgb555Png(outDir() + "/" + frame + ".png", image)) << frame;
        int white = 0;
        for (int y = 53; y < 75; ++y) {
            for (int x = 717; x < 755; ++x) {
                if (x < image.width && y + 20 < image.height && image.at(x, y + 20) == kWhite) ++white;
            }
        }
        return white > 38 * 22 / 2;  // the label's white face, its black text on it
    }
};

TEST_F(HomeScreenTest, TheFirstWeekShowsTheNewYearTextMovingThreePixelsATick) {
    NewsTicker& ticker = tickerOfFirstYearWeek(0);
    ticker.tickTicker();
    EXPECT_EQ(std::string(ticker.text()),
              "新しいシーズンが始まりました。今年も各地で熱戦が繰り広げられます。 "_sj.c_str());
    for (int i = 0; i < 40; ++i) ticker.tickTicker();
    const std::vector<Colour> before = strip();
    ticker.tickTicker();
    const std::vector<Colour> after = strip();
    // Drawn at x 400 - 3 x 40 and then 3 pixels further left: the same picture shifted.
    const int left = 400 - 3 * 41 - 2;
    bool inked = false;
    for (int row = 0; row < 16; ++row) {
        for (int x = left; x < 393; ++x) {
            ASSERT_EQ(after[static_cast<std::size_t>(row * 396 + x)],
                      before[static_cast<std::size_t>(row * 396 + x + 3)])
                << row << "," << x;
            inked = inked || after[static_cast<std::size_t>(row * 396 + x)] != 0;
        }
    }
    EXPECT_TRUE(inked);
    // A paused band stands still.
    ticker.pauseTicker();
    const std::uint32_t step = ticker.step();
    ticker.tickTicker();
    EXPECT_EQ(ticker.step(), step);
    closeHomeScreen(0);
}

// A whole turn of the band, its edges included: at every tick the picture is the last one
// moved three pixels to the left, what comes in at the right edge being the text, which
// starts beyond the band and leaves it black once it has passed; then the turn begins again.
TEST_F(HomeScreenTest, AWholeTurnOfTheBandMovesOnePictureAcrossItAndLeavesItBlack) {
    NewsTicker& ticker = tickerOfFirstYearWeek(0);
    ticker.tickTicker();
    const auto blank = [](const std::vector<Colour>& pixels) {
        return std::all_of(pixels.begin(), pixels.end(), [](Colour c) { return c == 0; });
    };
    std::vector<Colour> before = strip();
    EXPECT_TRUE(blank(before)) << "the text starts beyond the band";
    const std::uint32_t turn = static_cast<std::uint32_t>((ticker.length() * 8 + 400 + 2) / 3);
    bool inked = false;
    for (std::uint32_t step = 1; step < turn; ++step) {
        SCOPED_TRACE(step);
        ticker.tickTicker();
        ASSERT_EQ(ticker.step(), step + 1);
        const std::vector<Colour> after = strip();
        for (int row = 0; row < 16; ++row) {
            for (int x = 0; x < 393; ++x) {
                ASSERT_EQ(after[static_cast<std::size_t>(row * 396 + x)],
                          before[static_cast<std::size_t>(row * 396 + x + 3)])
                    << row << "," << x;
            }
        }
        inked = inked || !blank(after);
        before = after;
    }
    EXPECT_TRUE(inked);
    EXPECT_TRUE(blank(before)) << "the text has passed";
    ticker.tickTicker();
    EXPECT_EQ(ticker.step(), 1u) << "the turn begins again";
    EXPECT_TRUE(blank(strip()));
    closeHomeScreen(0);
}

// The band's glyph cells are kept from one text to the next, but only while the glyphs are
// drawn as they were: a text of kept cells is the picture of the same text rendered afresh,
// and a text rendered in another font has that font's glyphs, not the kept ones.
TEST_F(HomeScreenTest, TheBandsKeptGlyphCellsGiveTheTextAsRenderedInTheFontOfTheMoment) {
    NewsTicker& ticker = tickerOfFirstYearWeek(0);
    // The band 60 steps into the text, rendered again in the font selected (none: the default).
    const auto bandIn = [&](int font) {
        if (font >= 0) selectFont(font);
        ticker.resetTicker();
        for (int i = 0; i < 60; ++i) ticker.tickTicker();
        if (font >= 0) restoreFont();
        return strip();
    };
    const std::vector<Colour> before = bandIn(-1);
    const std::vector<Colour> small = bandIn(kFontGothic12);
    const std::vector<Colour> fresh = bandIn(-1);
    const std::vector<Colour> kept = bandIn(-1);
    EXPECT_TRUE(std::any_of(fresh.begin(), fresh.end(), [](Colour c) { return c != 0; })) << "the text is in the band";
    EXPECT_FALSE(small == fresh) << "the small font's glyphs are its own";
    EXPECT_TRUE(fresh == before);
    EXPECT_TRUE(kept == fresh) << "the kept cells are the glyphs rendered";
    closeHomeScreen(0);
}

// The first week of a later year leads with the grand prix card's headline; a card that holds
// none shows the week's topics and the fillers instead.
TEST_F(HomeScreenTest, ALaterYearLeadsWithTheGrandPrixHeadlineWhenTheCardHasOne) {
    const std::string filler = "今週も各地の競馬場で熱戦が繰り広げられます。"_sj.c_str();
    const struct {
        const char* what;
        MessageNumber lead;
        const char* headline;  // null: none
    } cases[] = {
        {"a headline on the card", msg::GrandPrixHeadlineRepeat, "ABCがグランプリ連覇！　暮れの大一番を再び制す "_sj},
        {"none on the card", kNoMessage, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        startScreen();
        setYear(1);
        setCurrentDate(0, 0, 0);
        setGrandPrixCardValue(0, c.lead);
        setGrandPrixRunnerName(0, "ABC");
        openHomeScreen(kOfficeBase);
        homeScreen().prepareHomeWeek();
        NewsTicker& ticker = homeScreen().ticker();
        ticker.tickTicker();
        const std::string text = ticker.text();
        if (c.headline != nullptr) {
            EXPECT_EQ(text, c.headline);
        } else {
            EXPECT_NE(text.find(filler), std::string::npos) << text;
        }
        closeHomeScreen(0);
    }
}

TEST_F(HomeScreenTest, OneTopicIsFollowedByTheFirstTwoFillers) {
    NewsTicker& ticker = tickerOfFirstYearWeek(1);
    TopicRecord& topics = ticker.topicRecord();
    ASSERT_GE(newsItemCount(topics), 1u) << "the week's schedule chose no topic";
    topics.kindCount = 1;
    ASSERT_EQ(newsItemAt(topics, 0), kStarHorseInjury);
    const std::string headline = std::string(horseName(horseOfTheWeek())) + "が休養で戦線離脱"_sj.c_str();
    ticker.setTickerFlag(0);
    ticker.tickTicker();
    const std::string gap = "　　　　"_sj.c_str();
    const std::string first = "今週も各地の競馬場で熱戦が繰り広げられます。"_sj.c_str();
    const std::string second = "トレーニングセンターでは、各馬が次のレースに向けて調整中。"_sj.c_str();
    EXPECT_EQ(std::string(ticker.text()), headline + gap + first + gap + second + " ");
    closeHomeScreen(0);
}

TEST_F(HomeScreenTest, ARightClickAsksToEndTheWeekAndOnlyYesEndsIt) {
    ASSERT_NE(messageText(msg::AskEndWeek), "");
    struct Case {
        const char* what;
        const char* script;
        bool ends;
    };
    const Case cases[] = {
        {"Yes ends the weekday", "wait 3000\nrclick 400 300\nwait 1500\nkey enter\n", true},
        {"No keeps the home screen", "wait 3000\nrclick 400 300\nwait 1500\nkey esc\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startScreen(c.script);
        setYear(1);
        setCurrentDate(3, 1, 0);
        setPlayerWeeklyFlag(0);
        // A weekday loaded from a save: no weekly update, none logged.
        setResumedThisWeek(1);
        std::vector<MessageNumber> asked;
        gameMessageReader.traceMessages(&asked);
        const bool ended = !runUntilExit([] { homeLoop(); }).has_value();
        gameMessageReader.traceMessages(nullptr);
        EXPECT_EQ(ended, c.ends);
        EXPECT_NE(std::find(asked.begin(), asked.end(), msg::AskEndWeek), asked.end())
            << "the end-of-week question is asked";
        EXPECT_FALSE(logHas("weekly update"));
        if (ended) {
            EXPECT_EQ(playerWeeklyFlag(), 1u);
        }
        closeHomeScreen(0);
    }
}

// The label of 厩 (its rectangle at (716, 52), 40 x 24: white, outlined in black) while the
// pointer rests on the button, after a list over it is closed with its キャンセル, which lies over
// 厩, after the pointer moved away, and after a menu opened and closed again: it shows while the
// pointer is on 厩 and at no other time.
TEST_F(HomeScreenTest, TheStablesLabelShowsOnlyWhileThePointerRestsOnItsButton) {
    playLoadedWeekday(
        "wait 3000\nmove 728 32\nwait 300\nframe label\n"
        // 馬情報, 競走馬: the list; its キャンセル.
        "click 128 484\nwait 1500\nclick 128 352\nwait 2500\nclick 730 20\nwait 1000\n"
        "frame closed\nmove 400 300\nwait 500\nframe moved\n"
        // 馬情報 again, its menu closed by a right click.
        "click 128 484\nwait 1500\nframe menu\nrclick 400 300\nwait 1500\nframe menu_closed\n"
        "rclick 400 300\nwait 1500\nkey enter\n");
    EXPECT_TRUE(stablesLabelShown("label"));
    EXPECT_TRUE(stablesLabelShown("closed")) << "the pointer rests on 厩 again";
    EXPECT_FALSE(stablesLabelShown("moved"));
    EXPECT_FALSE(stablesLabelShown("menu"));
    EXPECT_FALSE(stablesLabelShown("menu_closed"));
}

// A click that takes the pointer from 厩 straight to another button, with no tick of the
// screen between the move and the press (a quick hand, or a screen still busy after a list
// closed), and a right click on 厩 itself: the label goes before the menu or the question
// opens over the screen, and shows again once the pointer rests on 厩 with nothing open.
TEST_F(HomeScreenTest, TheStablesLabelGoesBeforeAClickOpensAnythingOverTheScreen) {
    playLoadedWeekday(
        "wait 3000\nmove 728 32\nwait 300\n"
        // From 厩 to 馬情報 in one step: its menu, closed by a right click.
        "click 128 484\nwait 1500\nframe jumped\nrclick 128 484\nwait 1500\n"
        // 馬情報, 競走馬: the list, its キャンセル over 厩, then 馬情報 again in one step.
        "click 128 484\nwait 1500\nclick 128 352\nwait 2500\nclick 730 20\nwait 1000\n"
        "frame cancelled\nclick 128 484\nwait 1500\nframe jumped_after_list\nrclick 128 484\nwait 1500\n"
        // A right click on 厩: the question to end the week, answered No.
        "move 728 32\nwait 300\nrclick 728 32\nwait 1500\nframe question\nkey esc\nwait 1000\n"
        "frame answered\n"
        "rclick 400 300\nwait 1500\nkey enter\n");
    struct Case {
        const char* frame;
        bool shown;
    };
    const Case cases[] = {
        {"jumped", false}, {"cancelled", true}, {"jumped_after_list", false}, {"question", false}, {"answered", true},
    };
    for (const Case& c : cases) EXPECT_EQ(stablesLabelShown(c.frame), c.shown) << c.frame;
}

TEST_F(HomeScreenTest, AnEntityAlreadyOnTheWatchListIsRefusedWithItsName) {
    makeTrainer(3, 0, 0, 3);
    ASSERT_NE(setWatchListEntry(4, 3, 6), 0u);
    struct Case {
        const char* what;
        std::uint32_t id, kind;
        bool refused;
    };
    const Case cases[] = {
        {"the trainer in slot 4", 3, 6, true},
        {"another trainer", 5, 6, false},
        {"a horse with the trainer's number", 3, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<std::string> text = watchListDuplicateText(c.id, c.kind);
        ASSERT_EQ(text.has_value(), c.refused);
        if (text) {
            EXPECT_NE(text->find(trainerFullName(3)), std::string::npos);
            EXPECT_NE(text->find("調教師"_sj.c_str()), std::string::npos);
        }
    }
    EXPECT_EQ(watchListId(4), 3u);
    EXPECT_EQ(firstFreeWatchListSlot(), 0u);
}

}  // namespace
}  // namespace qv::test
