// The message boxes: their size and buttons for a text, the place under the pointer, and the
// modal flows of OK and Yes/No boxes driven by the headless script.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PictureIds.h"
#include "platform/SjisLiteral.h"
#include "tests/ui/BoxesFixture.h"
#include "ui/MessageBox.h"
#include "ui/MessageWindow.h"

namespace {

using namespace qv;
using namespace plat::literals;

class MessageBoxTest : public qvtest::BoxesFixture {
protected:
    // A fresh back end for the next case of a table.
    void restart() {
        TearDown();
        SetUp();
    }
};

struct BoxLayoutCase {
    const char* name;
    const char* text;
    int mode;
    Rect box;                 // size, centred on the 800 x 512 client area
    Rect first;               // OK or Yes
    Rect second;              // No (mode 2)
};

TEST_F(MessageBoxTest, TheBoxIsSizedToItsTextWithItsButtonsBelowIt) {
    const BoxLayoutCase cases[] = {
        {"no text, OK", nullptr, 1, {368, 232, 64, 48}, {4, 12, 56, 24}, {}},
        {"empty text, OK", "", 1, {368, 232, 64, 48}, {4, 12, 56, 24}, {}},
        {"no text, Yes/No", nullptr, 2, {368, 220, 64, 72}, {8, 12, 48, 24}, {8, 36, 48, 24}},
        {"three lines, Yes/No", "0123456789\r\nabc\rxyz", 2, {352, 192, 96, 128}, {24, 72, 48, 24}, {24, 96, 48, 24}},
        {"five bytes stay 64 wide", "12345", 1, {368, 224, 64, 64}, {4, 32, 56, 24}, {}},
        {"six bytes are 8 x 6 + 16", "123456", 1, {368, 224, 64, 64}, {4, 32, 56, 24}, {}},
        {"twenty-two bytes", "Quorvel を終了します。"_sj, 1, {304, 224, 192, 64}, {68, 32, 56, 24}, {}},
    };
    startBoxes();
    for (const BoxLayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        MessageBoxWindow box;
        box.layoutMessageBox(-1, -1, c.text, c.mode, mainWindow());
        ASSERT_TRUE(box.isWindowOpen());
        EXPECT_EQ(box.id, 0xFF01);
        EXPECT_EQ((Rect{box.position.x, box.position.y, box.area.w, box.area.h}), c.box);
        PushButton* first = c.mode == 1 ? box.okButton : box.yesButton;
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->area, c.first);
        EXPECT_EQ(first->id, 256);
        EXPECT_EQ(first->transparent, 0);
        if (c.mode == 1) {
            EXPECT_EQ(first->normalPicture, pic::OkButton);
            EXPECT_EQ(first->pressedPicture, pic::OkButtonPressed);
            EXPECT_EQ(first->disabledPicture, pic::OkButton) << "no disabled picture: the normal one";
            EXPECT_EQ(box.noButton, nullptr);
            EXPECT_EQ(box.yesButton, nullptr);
        } else {
            EXPECT_EQ(first->normalPicture, pic::YesButton);
            EXPECT_EQ(first->pressedPicture, pic::YesButtonPressed);
            ASSERT_NE(box.noButton, nullptr);
            EXPECT_EQ(box.noButton->area, c.second);
            EXPECT_EQ(box.noButton->id, 512);
            EXPECT_EQ(box.noButton->normalPicture, pic::NoButton);
            EXPECT_EQ(box.noButton->pressedPicture, pic::NoButtonPressed);
            EXPECT_EQ(box.okButton, nullptr);
        }
        // Laying out an open box changes nothing.
        box.layoutMessageBox(0, 0, "a much longer text than before", 1, mainWindow());
        EXPECT_EQ(box.position.x, c.box.x);
        box.hide();
        EXPECT_FALSE(box.isWindowOpen());
        EXPECT_EQ(box.firstChild, nullptr) << "hiding deletes the buttons";
        EXPECT_EQ(box.okButton, nullptr);
        EXPECT_EQ(box.yesButton, nullptr);
        EXPECT_EQ(box.noButton, nullptr);
    }
    EXPECT_EQ(popupSaveTop(), 0u);
}

TEST_F(MessageBoxTest, ABoxWiderThanTheScreenStartsLeftOfIt) {
    startBoxes();
    const std::string wide(120, 'x');  // 8 x 120 + 16 = 976 pixels
    MessageBoxWindow box;
    box.layoutMessageBox(0, 0, wide.c_str(), 1, mainWindow());
    EXPECT_EQ(box.area.w, 976);
    EXPECT_EQ(box.position.x, 800 - 976);
    box.hide();
}

TEST_F(MessageBoxTest, TheBoxShowsItsPanelItsTextAndPutsTheScreenBackWhenHidden) {
    startBoxes();
    MessageBoxWindow box;
    box.layoutMessageBox(100, 100, "OK?", 1, mainWindow());
    // The border corner of theme 9 and the panel background are drawn, the backdrop is gone.
    EXPECT_NE(pixel(100, 100), qvtest::kBackdrop);
    EXPECT_NE(pixel(130, 120), qvtest::kBackdrop);
    box.hide();
    for (const Point p : {Point{100, 100}, Point{130, 120}, Point{163, 151}}) {
        EXPECT_EQ(pixel(p.x, p.y), qvtest::kBackdrop) << p.x << "," << p.y;
    }
}

// The OK button's centre comes under the pointer, unless the box would leave the screen.
struct PointerCase {
    const char* name;
    const char* text;
    Point pointer;
    Point click;  // where the OK button's centre lies
};

TEST_F(MessageBoxTest, ShowMessagePutsItsOkButtonUnderThePointer) {
    const PointerCase cases[] = {
        {"no text", nullptr, {400, 300}, {400, 300}},
        // 8 x 18 = 144 wide: offset (160 - 56) / 2 = 52.
        {"two lines", "一行目です\n二行目のほうが長い"_sj, {400, 300}, {400, 300}},
        // Near the corner the box stops at (0, 0): OK at (4, 12).
        {"corner", nullptr, {10, 10}, {32, 24}},
    };
    for (const PointerCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string script = "move " + std::to_string(c.pointer.x) + " " + std::to_string(c.pointer.y) +
                                   "\nwait 100\nclick " + std::to_string(c.click.x) + " " +
                                   std::to_string(c.click.y) + "\n";
        startBoxes(script);
        pumpTo(5);
        const auto exit = runUntilExit([&] { showMessage(c.text, mainWindow()); });
        EXPECT_FALSE(exit.has_value()) << "the click missed the OK button";
        EXPECT_GE(now(), 100u);
        EXPECT_EQ(screen().topWindow, nullptr);
        EXPECT_EQ(popupSaveTop(), 0u);
        restart();
    }
}

struct AnswerCase {
    const char* name;
    std::string script;  // the pointer rests at (400, 300): Yes there, No 24 below
    int answer;
};

TEST_F(MessageBoxTest, YesNoAnswersByButtonKeyAndRightClick) {
    const AnswerCase cases[] = {
        {"Yes", "click 400 300\n", 1},
        {"No", "click 400 324\n", 0},
        {"Enter", "key enter\n", 1},
        {"Esc", "key esc\n", 0},
        {"right click on the box", "rclick 400 300\n", 0},
        {"right click far away", "rclick 10 500\n", 0},
        {"other keys are ignored", "key a\nwait 20\nkey space\nwait 20\nkey enter\n", 1},
        {"a click beside the buttons does not answer", "click 370 300\nwait 50\nclick 400 300\n", 1},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.name);
        startBoxes("move 400 300\nwait 100\n" + c.script);
        pumpTo(5);
        int answer = -5;
        const auto exit = runUntilExit([&] { answer = askYesNo("よろしいですか？"_sj, 0, mainWindow()); });
        EXPECT_FALSE(exit.has_value());
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(popupSaveTop(), 0u);
        restart();
    }
}

// The question of the dialogue window stays in sight while its Yes/No box is up: a box that
// would lie over the window stands right above it, its Yes still under the pointer's x.
TEST_F(MessageBoxTest, AQuestionOfTheDialogueWindowStaysInSightWhileItsBoxIsUp) {
    const PointerCase cases[] = {
        {"pointer on the question", nullptr, {600, 450}, {600, 352}},
        {"pointer on the window's top edge", nullptr, {300, 405}, {300, 352}},
        {"box would reach down into the window", nullptr, {500, 380}, {500, 352}},
        {"pointer at the screen's corner", nullptr, {790, 500}, {768, 352}},
        {"pointer above the window", nullptr, {400, 300}, {400, 300}},
        {"pointer on the face beside the window", nullptr, {120, 450}, {120, 450}},
    };
    // Three lines, the last one running to the window's right edge.
    std::string question("一行目の文です。\n二行目の文です。\n"_sj);
    question += std::string(60, 'x');
    question += "？"_sj.c_str();
    for (const PointerCase& c : cases) {
        SCOPED_TRACE(c.name);
        startBoxes("move " + std::to_string(c.pointer.x) + " " + std::to_string(c.pointer.y) +
                       "\nwait 3000\nframe asked\nclick " + std::to_string(c.click.x) + " " +
                       std::to_string(c.click.y) + "\n",
                   true);
        MessageWindow window;
        window.openMessageWindow(FaceKey::fromData(0), nullptr, mainWindow());
        int answer = -1;
        const auto exit = runUntilExit([&] { answer = window.askInMessageWindow(question.c_str(), ClearFirst::Yes); });
        EXPECT_FALSE(exit.has_value()) << "the click missed the Yes button";
        EXPECT_EQ(answer, 1);
        // The window as the box left it against the frame taken while the box was up.
        const qvtest::Rgb555Image after = shot(kMessageWindowPlace);
        qvtest::Rgb555Image frame;
        ASSERT_TRUE(qvtest::readRgb555Png(outDir() + "/asked.png", frame));
        int covered = 0;
        for (int y = 0; y < kMessageWindowPlace.h; ++y) {
            for (int x = 0; x < kMessageWindowPlace.w; ++x) {
                // The frame has the menu bar above the client area.
                covered += frame.at(kMessageWindowPlace.x + x, 20 + kMessageWindowPlace.y + y) != after.at(x, y);
            }
        }
        EXPECT_EQ(covered, 0) << "pixels of the dialogue window were hidden by the box";
        window.closeMessageWindow();
        restart();
    }
}

TEST_F(MessageBoxTest, AnOkBoxEndsWithEnterOrARightClickButNotWithEsc) {
    for (const char* ending : {"key enter\n", "rclick 700 20\n"}) {
        SCOPED_TRACE(ending);
        startBoxes("move 400 300\nwait 100\nkey esc\nwait 100\n" + std::string(ending));
        pumpTo(5);
        const auto exit = runUntilExit([&] { showMessage("OK?", mainWindow()); });
        EXPECT_FALSE(exit.has_value());
        EXPECT_GE(now(), 200u) << "Esc did not end the box";
        restart();
    }
}

TEST_F(MessageBoxTest, ABoxDraggedByItsBackgroundMovesAndItsButtonsGoWithIt) {
    // The box (no text) lies at (364, 276) = (400 - 36, 300 - 24); drag it 100 left and 50 up.
    startBoxes("move 400 300\nwait 100\npress 372 280\nwait 20\nmove 300 250\nwait 20\nmove 272 230\nwait 20\n"
               "release 272 230\nwait 50\nclick 300 250\n");
    pumpTo(5);
    const auto exit = runUntilExit([&] { showMessage(nullptr, mainWindow()); });
    EXPECT_FALSE(exit.has_value()) << "the OK button was not found at its new place";
    EXPECT_EQ(pixel(380, 290), qvtest::kBackdrop) << "the old place was put back";
}

}  // namespace
