// The standard boxes as the player sees them, compared with tests/golden/boxes/<name>.png
// (QV_UPDATE_GOLDEN=1 rewrites them): each box laid out by its own code on the main screen,
// over a plain backdrop, with the kit's pictures and the IPA fonts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/SjisLiteral.h"
#include "tests/ui/BoxesFixture.h"
#include "ui/Button.h"
#include "ui/ChoiceList.h"
#include "ui/MessageBox.h"
#include "ui/NumberEntry.h"
#include "ui/Panel.h"

namespace {

using namespace qv;
using namespace plat::literals;
using qvtest::RecordingPopup;

class BoxesGolden : public qvtest::BoxesFixture {
protected:
    void SetUp() override {
        qvtest::BoxesFixture::SetUp();
        if (!fontsAvailable()) GTEST_SKIP() << "IPA fonts are not installed";
        startBoxes();
    }
    // The window with a margin of backdrop around it.
    qvtest::Rgb555Image around(const Window& w) {
        return shot(Rect{w.position.x - 8, w.position.y - 8, w.area.w + 16, w.area.h + 16});
    }
};

TEST_F(BoxesGolden, MessageBox) {
    MessageBoxWindow box;
    box.layoutMessageBox(40, 40, "セーブが終わりました。"_sj, kMessageBoxOk, mainWindow());
    EXPECT_TRUE(qvtest::matchesGolden("boxes", "message-box", around(box)));
    box.hide();
}

TEST_F(BoxesGolden, YesNoBox) {
    MessageBoxWindow box;
    box.layoutMessageBox(40, 40, "スロット２にセーブしますか？\n前のデータは消えてしまいます。"_sj, kMessageBoxYesNo,
                         mainWindow());
    EXPECT_TRUE(qvtest::matchesGolden("boxes", "yes-no-box", around(box)));
    box.hide();
}

TEST_F(BoxesGolden, ChoiceList) {
    const char* const rows[] = {"環境設定"_sj, "セーブ"_sj, "ｽﾀｯﾌﾛｰﾙ"_sj, "中断"_sj};
    ChoiceListWindow list;
    list.setupChoiceList(40, 40, 4, rows, nullptr, 1, mainWindow(), 0, 10, 0);
    // The row under a held button.
    list.selected = 1;
    list.drawChoiceRow(1);
    EXPECT_TRUE(qvtest::matchesGolden("boxes", "choice-list", around(list)));
    list.hide();
}

TEST_F(BoxesGolden, KeyboardChoiceListWithScrollBar) {
    const char* const rows[] = {"牡羊座"_sj, "牡牛座"_sj, "双子座"_sj, "蟹座"_sj, "獅子座"_sj, "乙女座"_sj,
                                "天秤座"_sj, "蠍座"_sj, "射手座"_sj, "山羊座"_sj, "水瓶座"_sj, "魚座"_sj};
    KeyboardChoiceListWindow list;
    list.setupKeyboardChoiceList(40, 20, 12, rows, nullptr, 0, mainWindow(), 0, 10);
    EventRecord down;
    down.type = kEventKey;
    down.code = 40;
    for (int i = 0; i < 10; ++i) list.onKey(down);  // the cursor on 乙女座... then one row scrolled
    EXPECT_EQ(list.first, 1u);
    EXPECT_TRUE(qvtest::matchesGolden("boxes", "keyboard-choice-list", around(list)));
    list.hide();
}

TEST_F(BoxesGolden, NumberPad) {
    NumberEntryWindow pad;
    pad.setupNumberEntry(0, 99'999'999, 1, mainWindow());
    for (const int d : {1, 2, 3, 4}) pad.handleNumberCommand(kNumberDigitCode + d);
    // The 7 key held down.
    pad.digitButtons[7]->setPressed(1);
    pad.digitButtons[7]->redraw();
    const Rect r{pad.position.x - 8, pad.position.y - 8, pad.area.w + 16, pad.area.h + 16};
    EXPECT_TRUE(qvtest::matchesGolden("boxes", "number-pad", shot(r)));
    pad.digitButtons[7]->setPressed(0);
    pad.hide();
}

TEST_F(BoxesGolden, CaptionButtons) {
    // Flat and framed faces, released and pressed, enabled and disabled, and a chosen radio.
    RecordingPopup host(0);
    host.placePopup(mainWindow(), 3, 20, 20, 408, 112);
    host.show();
    std::vector<CaptionButton*> buttons;
    const char* caption = "決定"_sj;
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 6; ++col) {
            const int x = 8 + 66 * col, y = 8 + 52 * row;
            CaptionButton* b = col == 5 ? new CaptionRadioButton(300 + col, x, y, 60, 40, "並び順"_sj)
                                        : new CaptionButton(300 + col, x, y, 60, 40, caption);
            if (row == 1) {
                const int styles[6] = {1, 5, 6, 7, 9, 14};
                b->setFrameStyle(styles[col]);
                // White on the dark frames, brown on the light one.
                b->setCaptionColours(col == 5 ? 0x5960 : 0x7FFF);
            }
            if (col == 1 || col == 3 || col == 5) b->setPressed(1);
            if (col == 2) b->setButtonEnabled(0);
            if (col == 3) b->setCaptionColours(0x7FFF | (0x6800 << 16));
            if (col == 4) b->setCaption("とても長い見出し"_sj);  // wider than the button: from x = 0
            host.addChild(b);
            buttons.push_back(b);
        }
    }
    host.redraw();
    EXPECT_TRUE(qvtest::matchesGolden("boxes", "caption-buttons", around(host)));
    host.hide();
    for (CaptionButton* b : buttons) {
        host.removeChild(b);
        delete b;
    }
}

TEST_F(BoxesGolden, ToggleButtons) {
    // Two switches on a panel, the first one on.
    PanelWindow panel;
    panel.openPanel(40, 40, 176, 64, 1, 4, mainWindow());
    PictureToggleButton on(2, 12, 12, 16, 16, pic::ToggleBox, pic::ToggleBoxPressed, kNoPicture, 0);
    PictureToggleButton off(3, 12, 36, 16, 16, pic::ToggleBox, pic::ToggleBoxPressed, kNoPicture, 0);
    on.setPressed(1);
    panel.addChild(&on);
    panel.addChild(&off);
    panel.redraw();
    panel.setTextColour(kRasterTransparent, 0x7FFF, 0);
    panel.printText(36, 12, "疲労具合を表示"_sj, 0xFFFF);
    panel.printText(36, 36, "調子具合を表示"_sj, 0xFFFF);
    EXPECT_TRUE(qvtest::matchesGolden("boxes", "toggle-buttons", around(panel)));
    panel.removeChild(&on);
    panel.removeChild(&off);
    panel.hide();
}

}  // namespace
