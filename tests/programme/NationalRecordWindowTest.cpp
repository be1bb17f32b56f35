// The records window on the game's main window with the kit's world and pictures: the title of
// each block, the column heads, every course's time and holder (or the marks of a course
// without a record) at their places, the course buttons, and the ways out of it.
#include "programme/NationalRecordWindow.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/GroupPictureFile.h"
#include "engine/TextCanvas.h"
#include "platform/SjisLiteral.h"
#include "programme/world/NationalRecords.h"
#include "programme/Services.h"
#include "tests/game/GameUiFixture.h"
#include "tests/support/GoldenPng.h"
#include "tools/kit/PictureArt.h"
#include "ui/DrawingFunctions.h"

namespace qv {
namespace {

using namespace plat::literals;

constexpr Colour kHead = 0x46FF;

// Where a course's row stands: the label, time and name columns and the row's y.
struct Row {
    int label, time, name, y;
};
Row rowOf(std::uint32_t course) {
    const int c = static_cast<int>(course);
    if (c <= 12) return {64, 128, 200, 80 + 32 * c};
    if (c <= 15) return {416, 480, 552, 80 + 32 * (c - 13)};
    return {416, 480, 552, 208 + 32 * (c - 16)};
}

Colour kindColour(std::uint32_t kind) {
    constexpr Colour colours[] = {0x7FE0, 0x7DE0, 0x577D, 0x7FFF};
    return kind < 4 ? colours[kind] : 0x0421;
}

class NationalRecordWindowTest : public qvtest::GameUiFixture {
protected:
    // The game's window with the background pictures of MAINWIN.QVL, as the start-up opens it.
    void startWindow(const std::string& script) {
        start(script);
        mainWindowGroup.openGroupFile("MAINWIN.QVL", PackMem.data(), PackMem.size());
        ASSERT_GT(mainWindowGroup.indexRecordCount(), 0);
    }
    void TearDown() override {
        mainWindowGroup.closeGroupFile();
        GameUiFixture::TearDown();
    }

    static qvtest::Rgb555Image screen() { return qvtest::imageFromSurface(*MainCanvas.surface()); }

    // The text, printed over its shadow at (x, y) in that colour, is what the screen shows in
    // that colour over the text's box: every pixel of its letters, and no other.
    static testing::AssertionResult showsText(const qvtest::Rgb555Image& shown, int x, int y, Colour colour,
                                              const char* text) {
        const int w = static_cast<int>(std::strlen(text)) * 8 + 1;
        kit::Art expected(shown.width, shown.height);
        drawShadowText(expected.canvas(), x, y, colour, 0, text);
        int wrong = 0;
        for (int py = y; py < y + 17; ++py) {
            for (int px = x; px < x + w; ++px) {
                if ((expected.at(px, py) == colour) != (shown.at(px, py) == colour)) ++wrong;
            }
        }
        if (wrong == 0) return testing::AssertionSuccess();
        return testing::AssertionFailure()
               << wrong << " pixels differ from \"" << text << "\" at (" << x << ", " << y << ")";
    }

    // The title, the heads and every course of the shown block.
    static void expectBlock(const qvtest::Rgb555Image& shown, std::uint32_t block) {
        EXPECT_TRUE(showsText(shown, block == 0 ? 336 : 272, 16, kWhite, nationalRecordTitle(block)));
        EXPECT_TRUE(showsText(shown, 64, 48, kHead, "距離"_sj.c_str()));
        EXPECT_TRUE(showsText(shown, 480, 48, kHead, "タイム"_sj.c_str()));
        EXPECT_TRUE(showsText(shown, 592, 48, kHead, "馬名"_sj.c_str()));
        EXPECT_TRUE(showsText(shown, 384, 208, kHead, "ダ"_sj.c_str()));
        for (std::uint32_t course = 0; course < kNationalRecordCourses; ++course) {
            SCOPED_TRACE(testing::Message() << "block " << block << " course " << course);
            const Row row = rowOf(course);
            char label[8];
            std::snprintf(label, sizeof label, "%u", kRecordCourseMetres[course]);
            EXPECT_TRUE(showsText(shown, row.label, row.y, kHead, label));
            const std::uint32_t index = block * kNationalRecordCourses + course;
            const std::uint32_t time = nationalRecordTime(index);
            EXPECT_TRUE(showsText(shown, row.time, row.y, kWhite, recordTimeText(time)));
            if (time == kNoRecordTime) {
                EXPECT_TRUE(showsText(shown, row.name, row.y, kWhite, "－－－－－－－－－"_sj.c_str()));
            } else {
                EXPECT_TRUE(showsText(shown, row.name, row.y, kindColour(nationalRecordHolderKind(index)),
                                      nationalRecordHolderName(index)));
            }
        }
    }
};

TEST_F(NationalRecordWindowTest, TitlesAndTimesReadAsTheBoardPrintsThem) {
    EXPECT_STREQ(nationalRecordTitle(0), "日本レコード"_sj.c_str());
    EXPECT_STREQ(nationalRecordTitle(3), "京都競馬場  レコード"_sj.c_str());
    EXPECT_STREQ(nationalRecordTitle(10), "小倉競馬場  レコード"_sj.c_str());
    EXPECT_STREQ(nationalRecordTitle(11), "");
    const struct {
        std::uint32_t tenths;
        const char* text;
    } times[] = {{kNoRecordTime, "-.--.-"}, {1380, "2.18.0"}, {891, "1.29.1"}, {600, "1.00.0"}, {535, "0.53.5"}};
    for (const auto& t : times) EXPECT_STREQ(recordTimeText(t.tenths), t.text);
}

TEST_F(NationalRecordWindowTest, ItOpensOnTheJapaneseRecordsAndShowsTheChosenTrack) {
    startWindow("");
    // The kit's course records of 京都 leave some courses without a record.
    std::uint32_t emptyCourses = 0;
    for (std::uint32_t c = 0; c < kNationalRecordCourses; ++c) {
        if (nationalRecordTime(3 * kNationalRecordCourses + c) == kNoRecordTime) ++emptyCourses;
    }
    ASSERT_GT(emptyCourses, 0u);
    ASSERT_TRUE(play([&] {
        NationalRecordWindow window;
        window.show();
        EXPECT_EQ(window.shownBlock(), 0u);
        expectBlock(screen(), 0);
        EventRecord kyoto;
        kyoto.type = kEventLeftButton;
        kyoto.code = NationalRecordWindow::kFirstBlockId + 3;
        window.onEvent(kyoto);
        EXPECT_EQ(window.shownBlock(), 3u);
        expectBlock(screen(), 3);
        window.hide();
        window.show();
        EXPECT_EQ(window.shownBlock(), 0u);
        window.hide();
    }));
    EXPECT_EQ(popupSaveTop(), 0u);
}

// The script chooses 京都 (its button at 756, 180) and leaves by the close button (756, 28) or a
// right click.
TEST_F(NationalRecordWindowTest, TheCloseButtonOrARightClickEndsIt) {
    const char* const endings[] = {"click 756 28", "rclick 400 300"};
    for (const char* ending : endings) {
        SCOPED_TRACE(ending);
        startWindow("wait 2500\nclick 756 180\nwait 300\nframe kyoto\n" + std::string(ending) + "\n");
        ASSERT_TRUE(play([] { showNationalRecords(); }));
        EXPECT_EQ(popupSaveTop(), 0u);
        qvtest::Rgb555Image frame;
        ASSERT_TRUE(qvtest::readRgb555Png(outDir() + "/kyoto.png", frame));
        qvtest::Rgb555Image client(800, 512);
        for (int y = 0; y < 512; ++y) {
            for (int x = 0; x < 800; ++x) client.pixels[static_cast<std::size_t>(y) * 800 + x] = frame.at(x, 20 + y);
        }
        EXPECT_TRUE(showsText(client, 272, 16, kWhite, "京都競馬場  レコード"_sj.c_str()));
        TearDown();
        SetUp();
    }
}

}  // namespace
}  // namespace qv
