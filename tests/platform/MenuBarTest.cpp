/*
 * Drives a menu bar without a window, feeding it mouse positions and key presses and reading back
 * its state and the Outcome of each call. An Outcome tells whether the bar took the input, which
 * command was chosen (0 for none) and which rectangle must be drawn again. The tests keep to the
 * order real input has, press before release and move before click, because the bar carries its
 * open popup, lit title and keyboard mode from one call to the next. Positions come from the bar's
 * own rectangles, so the tests do not depend on font or label widths. The last test draws into a
 * plain pixel array and checks single pixels on both sides of an edge.
 */
#include <gtest/gtest.h>

#include "platform/MenuBar.h"
#include "platform/common/ChromeText.h"

namespace {

using namespace plat;

struct MenuPoint {
    int x, y;
};
// Halves round down, so the point stays inside any rectangle at least one pixel wide and high: x
// 10 with w 5 gives 12, within 10 to 14.
MenuPoint menuCentreOf(const PixelRect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

// The order matters to the tests below, which name items by index: in the second menu 3 is a
// separator and 6 is the about item. Separators count as items and carry command 0.
TEST(MenuBar, TheMainMenuHoldsItsCommandsInOrder) {
    const auto& menu = mainMenu();
    ASSERT_EQ(menu.size(), 2u);
    EXPECT_STREQ(menu[0].title, "機能");
    ASSERT_EQ(menu[0].items.size(), 1u);
    EXPECT_EQ(menu[0].items[0].command, kCommandExit);
    EXPECT_STREQ(menu[1].title, "ﾍﾙﾌﾟ(&H)");
    std::vector<int> commands;
    for (const MenuItem& item : menu[1].items) commands.push_back(item.command);
    EXPECT_EQ(commands, (std::vector<int>{kCommandHelpContents, kCommandHelpSearch, kCommandHelpScreen, 0,
                                          kCommandGlossary, 0, kCommandAbout}));
}

// The index counts characters of the shown text, not bytes: ﾍﾙﾌﾟ is four characters and the
// bracket the fifth, so H stands at 5. The letter is given in upper case even where the text keeps
// a small x. A doubled mark shows as one, a mark at the very end stays, and neither gives an
// access letter.
TEST(MenuBar, LabelsShowTheirAccessLetterWithoutTheMark) {
    struct Case {
        const char* label;
        std::u32string text;
        int index;
        char32_t letter;
    };
    const Case cases[] = {
        {"ﾍﾙﾌﾟ(&H)", U"ﾍﾙﾌﾟ(H)", 5, U'H'},
        {"終了(&x)", U"終了(x)", 3, U'X'},
        {"機能", U"機能", -1, 0},
        {"A&&B", U"A&B", -1, 0},
        {"end&", U"end&", -1, 0},
    };
    for (const Case& c : cases) {
        const chrome::Label label = chrome::parseLabel(c.label);
        EXPECT_TRUE(label.text == c.text) << c.label;
        EXPECT_EQ(label.accessIndex, c.index) << c.label;
        EXPECT_EQ(label.accessLetter, c.letter) << c.label;
    }
}

TEST(MenuBar, ClickingTheHelpTitleOpensItsPopupAndTheAboutItemChoosesIt) {
    MenuBar bar;
    const MenuPoint help = menuCentreOf(bar.titleRect(1));
    ASSERT_GE(help.x, 0);
    EXPECT_EQ(bar.titleAt(help.x, help.y), 1);
    // The same x just below the bar is no title, so the height is checked as well as the column.
    EXPECT_EQ(bar.titleAt(help.x, MenuBar::kHeight + 5), -1);

    MenuBar::Outcome o = bar.mouseDown(help.x, help.y);
    EXPECT_TRUE(o.taken);
    EXPECT_GT(o.dirty.w, 0);
    o = bar.mouseUp(help.x, help.y);
    EXPECT_TRUE(o.taken);
    // Releasing on the title that was just pressed chooses nothing and leaves the popup open for a
    // second click.
    EXPECT_EQ(o.command, 0);
    ASSERT_TRUE(bar.isOpen());
    EXPECT_EQ(bar.openPopup(), 1);
    const PixelRect drop = bar.dropdownRect();
    EXPECT_EQ(drop.y, MenuBar::kHeight) << "the popup hangs below the bar, over the client area";
    EXPECT_LE(drop.x + drop.w, bar.width());

    // Separators neither light up nor choose anything.
    const MenuPoint separator = menuCentreOf(bar.itemRect(1, 3));
    bar.mouseMove(separator.x, separator.y);
    EXPECT_EQ(bar.hotItem(), -1);
    bar.mouseDown(separator.x, separator.y);
    EXPECT_EQ(bar.mouseUp(separator.x, separator.y).command, 0);
    EXPECT_TRUE(bar.isOpen());

    const MenuPoint about = menuCentreOf(bar.itemRect(1, 6));
    o = bar.mouseMove(about.x, about.y);
    EXPECT_EQ(bar.hotItem(), 6);
    EXPECT_GT(o.dirty.w, 0) << "the lit item is drawn again";
    bar.mouseDown(about.x, about.y);
    o = bar.mouseUp(about.x, about.y);
    // Choosing an item hands over its command and closes the popup in the same call.
    EXPECT_EQ(o.command, kCommandAbout);
    EXPECT_FALSE(bar.isOpen());
}

// One press and one release are enough: the button goes down on the title, and the release over
// the item chooses it.
TEST(MenuBar, PressOnATitleDragAndReleaseOnAnItemChoosesIt) {
    MenuBar bar;
    const MenuPoint file = menuCentreOf(bar.titleRect(0));
    bar.mouseDown(file.x, file.y);
    const MenuPoint exit = menuCentreOf(bar.itemRect(0, 0));
    bar.mouseMove(exit.x, exit.y);
    EXPECT_EQ(bar.mouseUp(exit.x, exit.y).command, kCommandExit);
}

TEST(MenuBar, ClicksElsewhereCloseAndAreTaken) {
    MenuBar bar;
    const MenuPoint help = menuCentreOf(bar.titleRect(1));
    bar.mouseDown(help.x, help.y);
    bar.mouseUp(help.x, help.y);
    // Moving onto the other title switches popups while one is open.
    const MenuPoint file = menuCentreOf(bar.titleRect(0));
    bar.mouseMove(file.x, file.y);
    EXPECT_EQ(bar.openPopup(), 0);
    MenuBar::Outcome o = bar.mouseDown(700, 400);
    EXPECT_TRUE(o.taken) << "the click that closes a popup does not reach the game";
    EXPECT_FALSE(bar.isOpen());
    // The popup is already closed here, yet the release is still taken, so the game never gets a
    // release whose press it did not see.
    EXPECT_TRUE(bar.mouseUp(700, 400).taken);
    // With nothing open, the client area is not the bar's.
    EXPECT_FALSE(bar.mouseDown(700, 400).taken);
    EXPECT_FALSE(bar.mouseMove(700, 400).taken);
    // A second click on the open title closes it.
    bar.mouseDown(help.x, help.y);
    bar.mouseUp(help.x, help.y);
    // The press alone closes the popup; no release is needed.
    bar.mouseDown(help.x, help.y);
    EXPECT_FALSE(bar.isOpen());
}

// The arguments of key are the key code, whether it goes down, and whether Alt is held.
TEST(MenuBar, KeyboardReachesTheMenu) {
    MenuBar bar;
    // Alt with the title's letter opens it on its first item.
    MenuBar::Outcome o = bar.key('H', true, true);
    EXPECT_FALSE(o.taken) << "the window sees the key as well";
    EXPECT_EQ(bar.openPopup(), 1);
    EXPECT_EQ(bar.hotItem(), 0);
    bar.key(VK_UP, true, false);
    EXPECT_EQ(bar.hotItem(), 6) << "up from the first item wraps to the last";
    // The first Down wraps from 6 back to 0, the second reaches 1.
    bar.key(VK_DOWN, true, false);
    bar.key(VK_DOWN, true, false);
    EXPECT_EQ(bar.hotItem(), 1);
    EXPECT_TRUE(bar.key(VK_DOWN, false, false).taken) << "releases are the menu's too";
    o = bar.key(VK_RETURN, true, false);
    EXPECT_EQ(o.command, kCommandHelpSearch);
    EXPECT_FALSE(bar.inKeyboardMode());

    // F10 lights the first title; Right moves on, Down opens, a letter chooses.
    EXPECT_FALSE(bar.key(VK_F10, true, false).taken);
    EXPECT_TRUE(bar.inKeyboardMode());
    EXPECT_EQ(bar.hotTitle(), 0);
    bar.key(VK_RIGHT, true, false);
    EXPECT_EQ(bar.hotTitle(), 1);
    bar.key(VK_DOWN, true, false);
    EXPECT_EQ(bar.openPopup(), 1);
    // In an open popup a bare letter chooses the item; Alt is not needed.
    EXPECT_EQ(bar.key('A', true, false).command, kCommandAbout);

    // A lone Alt tap lights the bar; Enter opens the lit title's popup.
    bar.key(VK_MENU, true, true);
    // Pressing Alt does not light the bar yet, since another key may still follow; only its
    // release completes the tap.
    EXPECT_FALSE(bar.inKeyboardMode());
    bar.key(VK_MENU, false, false);
    EXPECT_TRUE(bar.inKeyboardMode());
    bar.key(VK_RETURN, true, false);
    EXPECT_EQ(bar.openPopup(), 0);
    // A single Esc leaves both the popup and keyboard mode, not one level at a time.
    bar.key(VK_ESCAPE, true, false);
    EXPECT_FALSE(bar.inKeyboardMode());

    // Alt used with another key is no tap.
    bar.key(VK_MENU, true, true);
    bar.key(VK_F4, true, true);
    bar.key(VK_MENU, false, false);
    EXPECT_FALSE(bar.inKeyboardMode());
    EXPECT_FALSE(bar.key('Q', true, false).taken);
}

TEST(MenuBar, OneEscLeavesTheMenuAndTheNextClickIsTheGames) {
    struct Case {
        const char* name;
        void (*open)(MenuBar&);
        bool esc;  // false: the click in the game leaves the menu instead
    };
    const Case cases[] = {
        {"popup opened by a click, then Esc",
         [](MenuBar& bar) {
             const MenuPoint file = menuCentreOf(bar.titleRect(0));
             bar.mouseDown(file.x, file.y);
             bar.mouseUp(file.x, file.y);
         },
         true},
        {"popup opened by Alt+H, then Esc", [](MenuBar& bar) { bar.key('H', true, true); }, true},
        {"F10 and Down, then Esc",
         [](MenuBar& bar) {
             bar.key(VK_F10, true, false);
             bar.key(VK_DOWN, true, false);
         },
         true},
        {"bar lit by F10, then Esc", [](MenuBar& bar) { bar.key(VK_F10, true, false); }, true},
        {"bar lit by an Alt tap, then a click in the game",
         [](MenuBar& bar) {
             bar.key(VK_MENU, true, true);
             bar.key(VK_MENU, false, false);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuBar bar;
        c.open(bar);
        // Guards against an opening step that did nothing, after which the checks for a closed
        // menu would pass without proving anything.
        ASSERT_TRUE(bar.isOpen() || bar.inKeyboardMode());
        if (c.esc) {
            const MenuBar::Outcome o = bar.key(VK_ESCAPE, true, false);
            EXPECT_TRUE(o.taken) << "the Esc itself is the menu's";
            EXPECT_GT(o.dirty.w, 0) << "the bar is drawn again, unlit";
        }
        EXPECT_FALSE(bar.isOpen());
        // In the click case the bar is still in keyboard mode at this point; the press below ends
        // it.
        if (c.esc) {
            EXPECT_FALSE(bar.inKeyboardMode());
        }
        EXPECT_FALSE(bar.mouseDown(400, 300).taken) << "the click reaches the game";
        EXPECT_FALSE(bar.mouseUp(400, 300).taken);
        EXPECT_FALSE(bar.inKeyboardMode());
        EXPECT_EQ(bar.hotTitle(), -1) << "機能 is not left lit";
        EXPECT_FALSE(bar.key('Q', true, false).taken) << "and keys are the game's again";
    }
}

TEST(MenuBar, DrawsOnlyInsideTheClip) {
    MenuBar bar;
    const MenuPoint help = menuCentreOf(bar.titleRect(1));
    bar.mouseDown(help.x, help.y);
    // The fill is a colour the bar does not use, so an untouched pixel can be told from a drawn
    // one.
    std::vector<std::uint32_t> pixels(800 * 532, 0x123456);
    bar.draw(PixelCanvas{pixels.data(), 800, 532, 800, PixelRect{0, 0, 400, 10}});
    // The clip covers columns 0 to 399 and rows 0 to 9. Column 399 is the last one drawn, column
    // 400 and row 10 the first left alone, though the bar itself reaches further both ways.
    EXPECT_EQ(pixels[5 * 800 + 399], 0xC0C0C0u);
    EXPECT_EQ(pixels[5 * 800 + 400], 0x123456u);
    EXPECT_EQ(pixels[10 * 800 + 5], 0x123456u);
    bar.draw(PixelCanvas{pixels.data(), 800, 532, 800, PixelRect{0, 0, 800, 532}});
    const PixelRect drop = bar.dropdownRect();
    EXPECT_NE(pixels[(drop.y + drop.h / 2) * 800 + drop.x + drop.w / 2], 0x123456u) << "the popup covers the client";
    EXPECT_EQ(pixels[(drop.y + drop.h + 1) * 800 + drop.x], 0x123456u) << "and nothing below it";
}

}  // namespace
