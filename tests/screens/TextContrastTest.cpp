// The contrast of the text a player reads on the golden frames of the screens whose colours
// and places are fixed: every line, measured as its colour against the pixels around its
// strokes (WCAG relative luminance), must reach 4.5:1.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>

#include "tests/support/Golden.h"
#include "tests/support/GoldenPng.h"

namespace {

constexpr double kLeastTextContrast = 4.5;
// A line with fewer pixels of its colour than this is not where the table says it is.
constexpr int kLeastTextPixels = 12;

// RGB555 colours of the lines, as the screens and the kit's pictures give them.
constexpr std::uint16_t kContrastWhite = 0x7FFF;
constexpr std::uint16_t kContrastBlack = 0x0000;
constexpr std::uint16_t kContrastLightRed = 0x7ED5;
constexpr std::uint16_t kContrastOrange = 0x6AE6;
constexpr std::uint16_t kContrastLabelGreen = 0x4F92;
constexpr std::uint16_t kContrastSheetInk = 0x50A7;       // the win-and-place card's crimson
constexpr std::uint16_t kContrastButtonCaption = 0x7FDC;  // the green buttons' ivory
constexpr std::uint16_t kContrastDeepRed = 0x5400;        // red on light ground
constexpr std::uint16_t kContrastLightBlue = 0x531F;      // blue on dark ground
constexpr std::uint16_t kContrastCancelBrown = 0x4920;    // the choice lists' キャンセル
constexpr std::uint16_t kContrastAwardBlue = 0x1979;      // the award panels' labels and titles

struct ContrastLine {
    const char* suite;  // under tests/golden
    const char* frame;  // the PNG's name without .png
    int x, y, w, h;     // the line's box on the frame (menu bar included for the e2e frames)
    std::uint16_t colour;
    const char* what;
};

// clang-format off
constexpr ContrastLine kContrastLines[] = {
    // The versus race card and result: white lines outlined on the light card.
    {"e2e/versus_mode", "race_card", 100, 164, 600, 20, kContrastWhite, "race card title"},
    {"e2e/versus_mode", "race_card", 100, 196, 600, 20, kContrastWhite, "race card conditions"},
    {"e2e/versus_mode", "race_card", 120, 228, 560, 20, kContrastWhite, "race card runner 1"},
    {"e2e/versus_mode", "race_card", 120, 248, 560, 20, kContrastWhite, "race card runner 2"},
    {"e2e/versus_mode", "race_card", 120, 268, 560, 20, kContrastWhite, "race card runner 3"},
    {"e2e/versus_mode", "race_card", 120, 288, 560, 20, kContrastWhite, "race card runner 4"},
    {"e2e/versus_mode", "race_card", 120, 308, 560, 20, kContrastWhite, "race card runner 5"},
    {"e2e/versus_mode", "race_card", 120, 328, 560, 20, kContrastWhite, "race card runner 6"},
    {"e2e/versus_mode", "result", 124, 164, 552, 20, kContrastWhite, "result title"},
    {"e2e/versus_mode", "result", 124, 196, 552, 20, kContrastWhite, "result conditions"},
    {"e2e/versus_mode", "result", 128, 228, 544, 20, kContrastWhite, "result place 1"},
    {"e2e/versus_mode", "result", 128, 248, 544, 20, kContrastWhite, "result place 2"},
    {"e2e/versus_mode", "result", 128, 268, 544, 20, kContrastWhite, "result place 3"},
    {"e2e/versus_mode", "result", 128, 288, 544, 20, kContrastWhite, "result place 4"},
    {"e2e/versus_mode", "result", 128, 308, 544, 20, kContrastWhite, "result place 5"},
    {"e2e/versus_mode", "result", 128, 328, 544, 20, kContrastWhite, "result place 6"},
    // The entry confirmation on its dark wood.
    {"e2e/entry_confirmation", "confirmation", 80, 234, 640, 20, kContrastWhite, "confirmation headings"},
    {"e2e/entry_confirmation", "confirmation", 134, 262, 164, 20, kContrastWhite, "confirmation horse"},
    {"e2e/entry_confirmation", "confirmation", 300, 262, 104, 20, kContrastLightRed, "confirmation Sunday race"},
    {"e2e/entry_confirmation", "confirmation", 404, 262, 316, 20, kContrastWhite, "confirmation race and jockey"},
    {"e2e/entry_confirmation", "confirmation", 360, 298, 90, 20, kContrastWhite, "confirmation money label"},
    {"e2e/entry_confirmation", "confirmation", 450, 298, 122, 20, kContrastWhite, "confirmation money left"},
    {"e2e/entry_confirmation", "confirmation", 90, 262, 36, 20, kContrastWhite, "confirmation entered button"},
    {"e2e/entry_confirmation", "confirmation", 578, 294, 36, 20, kContrastBlack, "confirmation comment button"},
    {"e2e/entry_confirmation", "confirmation", 626, 294, 36, 20, kContrastBlack, "confirmation decide button"},
    // The mark sheet: the small print, the figures in the cells, the window's buttons.
    {"e2e/race_day", "ticket_marked", 12, 42, 400, 20, kContrastSheetInk, "sheet headings"},
    {"e2e/race_day", "ticket_marked", 142, 80, 108, 24, kContrastSheetInk, "sheet numbers 2-8"},
    {"e2e/race_day", "ticket_marked", 126, 112, 124, 24, kContrastSheetInk, "sheet numbers 9-16"},
    {"e2e/race_day", "ticket_marked", 310, 80, 60, 24, kContrastSheetInk, "sheet amounts"},
    {"e2e/race_day", "ticket_marked", 8, 152, 400, 20, kContrastSheetInk, "sheet note"},
    {"e2e/race_day", "ticket_marked", 432, 8, 52, 24, kContrastButtonCaption, "ticket close button"},
    // The bidding panel: the broodmare's sheet with its labels, and the bids.
    {"e2e/mare_to_foal", "bidding", 256, 34, 240, 20, kContrastWhite, "sheet name and age"},
    {"e2e/mare_to_foal", "bidding", 504, 34, 50, 20, kContrastLabelGreen, "label 評価額"},
    {"e2e/mare_to_foal", "bidding", 256, 66, 68, 20, kContrastLabelGreen, "label 競走成績"},
    {"e2e/mare_to_foal", "bidding", 328, 66, 100, 20, kContrastWhite, "starts and wins"},
    {"e2e/mare_to_foal", "bidding", 472, 66, 68, 20, kContrastLabelGreen, "label 所属牧場"},
    {"e2e/mare_to_foal", "bidding", 256, 90, 84, 20, kContrastLabelGreen, "label 主な勝ち鞍"},
    {"e2e/mare_to_foal", "bidding", 472, 90, 36, 20, kContrastLabelGreen, "label 出身"},
    {"e2e/mare_to_foal", "bidding", 472, 114, 68, 20, kContrastLabelGreen, "label 距離適性"},
    {"e2e/mare_to_foal", "bidding", 472, 138, 52, 20, kContrastLabelGreen, "label ダート"},
    {"e2e/mare_to_foal", "bidding", 552, 138, 52, 20, kContrastLabelGreen, "label 重馬場"},
    {"e2e/mare_to_foal", "bidding", 472, 162, 36, 20, kContrastLabelGreen, "label 成長"},
    {"e2e/mare_to_foal", "bidding", 472, 186, 36, 20, kContrastLabelGreen, "label 気性"},
    {"e2e/mare_to_foal", "bidding", 16, 194, 68, 20, kContrastLabelGreen, "label 受胎状況"},
    {"e2e/mare_to_foal", "bidding", 16, 218, 100, 20, kContrastLabelGreen, "label 種付け種牡馬"},
    {"e2e/mare_to_foal", "bidding", 120, 218, 150, 20, kContrastWhite, "mating sire"},
    {"e2e/mare_to_foal", "bidding", 16, 258, 190, 20, kContrastBlack, "money panel"},
    {"stable", "sale-broodmare", 280, 206, 230, 20, kContrastWhite, "bid table heads"},
    {"stable", "sale-broodmare", 280, 230, 230, 20, kContrastLightRed, "winning bid"},
    {"stable", "sale-broodmare", 280, 254, 230, 20, kContrastWhite, "another bid"},
    {"stable", "sale-broodmare", 280, 278, 230, 20, kContrastOrange, "the player's bid"},
    // The race programme's side buttons.
    {"e2e/race_day", "programme", 718, 398, 52, 20, kContrastButtonCaption, "programme やり直し"},
    {"e2e/race_day", "programme", 718, 422, 52, 20, kContrastButtonCaption, "programme 所有馬"},
    {"e2e/race_day", "programme", 718, 446, 52, 20, kContrastButtonCaption, "programme 全レース"},
    {"e2e/race_day", "programme", 718, 470, 52, 20, kContrastButtonCaption, "programme 解除"},
    {"e2e/race_day", "programme", 718, 494, 52, 20, kContrastButtonCaption, "programme 決定"},
    // The versus runners: the roster's names and the dashes of the empty rows, outlined on the
    // light panel.
    {"e2e/versus_mode", "runners", 60, 134, 224, 20, kContrastWhite, "runners name 1"},
    {"e2e/versus_mode", "runners", 60, 158, 224, 20, kContrastWhite, "runners name 2"},
    {"e2e/versus_mode", "runners", 60, 182, 224, 20, kContrastWhite, "runners name 3"},
    {"e2e/versus_mode", "runners", 60, 206, 224, 20, kContrastWhite, "runners name 4"},
    {"e2e/versus_mode", "runners", 60, 230, 224, 20, kContrastWhite, "runners name 5"},
    {"e2e/versus_mode", "runners", 60, 254, 224, 20, kContrastWhite, "runners name 6"},
    {"e2e/versus_mode", "runners", 60, 278, 224, 20, kContrastWhite, "runners dashes, row 7"},
    {"e2e/versus_mode", "runners", 60, 494, 224, 20, kContrastWhite, "runners dashes, row 16"},
    // The versus roster screen: the list's column captions, the player's horses in the list and
    // in the roster, the roster's heads.
    {"e2e/versus_players_horses", "roster", 10, 118, 396, 20, kContrastWhite, "list column captions"},
    {"e2e/versus_players_horses", "roster", 16, 142, 392, 20, kContrastLightRed, "list: the player's horse 1"},
    {"e2e/versus_players_horses", "roster", 16, 166, 392, 20, kContrastLightRed, "list: the player's horse 2"},
    {"e2e/versus_players_horses", "roster", 600, 118, 190, 20, kContrastWhite, "roster heads"},
    {"e2e/versus_players_horses", "roster", 520, 142, 270, 20, kContrastLightRed, "roster: the player's horse 1"},
    {"e2e/versus_players_horses", "roster", 520, 166, 270, 20, kContrastLightRed, "roster: the player's horse 2"},
    // The versus course: the enabled track and distance buttons, and the chosen ones.
    {"e2e/versus_mode", "course", 98, 110, 380, 20, kContrastWhite, "track buttons row 1"},
    {"e2e/versus_mode", "course", 98, 134, 380, 20, kContrastWhite, "track buttons row 2"},
    {"e2e/versus_mode", "course", 98, 182, 380, 20, kContrastWhite, "track buttons row 4"},
    {"e2e/versus_mode", "course", 98, 206, 380, 20, kContrastWhite, "track buttons row 5"},
    {"e2e/versus_mode", "course", 290, 158, 188, 20, kContrastWhite, "track button 中山"},
    {"e2e/versus_mode", "course", 98, 158, 188, 20, kContrastDeepRed, "the chosen track"},
    {"e2e/versus_mode", "course", 354, 382, 60, 20, kContrastWhite, "distance button 1400m"},
    {"e2e/versus_mode", "course", 162, 406, 60, 20, kContrastWhite, "distance button 1600m"},
    {"e2e/versus_mode", "course", 290, 406, 60, 20, kContrastWhite, "distance button 1800m"},
    {"e2e/versus_mode", "course", 162, 430, 60, 20, kContrastWhite, "distance button 2000m"},
    {"e2e/versus_mode", "course", 98, 454, 60, 20, kContrastWhite, "distance button 2500m"},
    {"e2e/versus_mode", "course", 98, 478, 60, 20, kContrastWhite, "distance button 3200m"},
    {"e2e/versus_mode", "course", 418, 430, 60, 20, kContrastDeepRed, "the chosen distance"},
    // The overseas registration on its light panel, and the overseas race in the entry
    // confirmation on the dark wood.
    {"e2e/overseas_trip", "registration", 80, 234, 620, 20, kContrastWhite, "registration headings"},
    {"e2e/overseas_trip", "registration", 134, 262, 164, 20, kContrastWhite, "registration horse"},
    {"e2e/overseas_trip", "registration", 404, 262, 170, 20, kContrastDeepRed, "registration ＧⅡ race and class"},
    {"e2e/overseas_trip", "registration", 590, 262, 100, 20, kContrastWhite, "registration jockey"},
    {"e2e/overseas_trip", "registration", 360, 298, 90, 20, kContrastWhite, "registration money label"},
    {"e2e/overseas_trip", "registration", 578, 294, 36, 20, kContrastWhite, "registration comment button"},
    {"e2e/overseas_trip", "registration", 626, 294, 36, 20, kContrastWhite, "registration decide button"},
    {"e2e/overseas_trip", "confirmation", 404, 262, 170, 20, kContrastLightBlue, "confirmation ＧⅠ race and class"},
    // The player's runners, outlined in near-black, on the away field sheet, the away result
    // table and the home result board.
    {"e2e/overseas_trip", "field_sheet", 128, 304, 560, 20, kContrastLightRed, "field sheet: the player's runner"},
    {"e2e/overseas_trip", "result", 136, 342, 540, 20, kContrastLightRed, "away result: the player's runner"},
    {"e2e/win_race", "board", 320, 128, 476, 20, kContrastLightRed, "result board: the player's winner"},
    {"e2e/entry_race_day", "result", 320, 238, 476, 20, kContrastLightRed, "result board: the player's runner"},
    // The home result board's other rows, white on the shaded sky: the first, the second and the
    // last place, and the payouts below them.
    {"e2e/entry_race_day", "result", 320, 138, 476, 20, kContrastWhite, "result board: 1着"},
    {"e2e/entry_race_day", "result", 320, 158, 476, 20, kContrastWhite, "result board: 2着"},
    {"e2e/entry_race_day", "result", 320, 338, 476, 20, kContrastWhite, "result board: 11着"},
    {"e2e/win_race", "board", 320, 148, 476, 20, kContrastWhite, "result board: 2着 behind the player's winner"},
    {"e2e/entry_race_day", "result", 340, 374, 440, 20, kContrastWhite, "result board: 単勝式 and 枠番連勝"},
    // Red on light ground: the player's race in the race-day programme, the horses' names in
    // the commentary (the box's lower rows on their ruled lines), the checked rows of the
    // lists; and the load list's キャンセル.
    {"e2e/race_day", "programme", 72, 454, 120, 20, kContrastDeepRed, "programme: the player's race"},
    {"e2e/race_scene", "home_straight", 124, 378, 310, 20, kContrastDeepRed, "commentary line 2"},
    {"e2e/race_grade_one", "home_straight", 124, 438, 310, 20, kContrastDeepRed, "grade-one race: commentary line 5, ruled"},
    {"e2e/race_scene", "home_straight", 124, 418, 310, 20, kContrastDeepRed, "commentary line 4, ruled"},
    {"e2e/race_scene", "home_straight", 124, 438, 310, 20, kContrastDeepRed, "commentary line 5, ruled"},
    {"ui", "list-window", 72, 84, 640, 20, kContrastDeepRed, "list: checked row 1"},
    {"ui", "list-window", 72, 404, 640, 20, kContrastDeepRed, "list: checked row 17"},
    {"e2e/information_lists", "farm_card", 20, 160, 180, 20, kContrastDeepRed, "farm list: checked row"},
    {"e2e/title_continue", "slots", 300, 180, 198, 30, kContrastCancelBrown, "load list キャンセル"},
    // The month's results, outlined on the list's light rows: the first, a middle and the last
    // row of the page.
    {"e2e/month_results", "month_results", 224, 110, 548, 20, kContrastWhite, "month results row 1"},
    {"e2e/month_results", "month_results", 224, 190, 548, 20, kContrastWhite, "month results row 5"},
    {"e2e/month_results", "month_results", 224, 290, 548, 20, kContrastWhite, "month results row 10"},
    // The year-end award panels' titles in their blue on the heading band.
    {"e2e/year_end_awards", "award_age3", 14, 32, 772, 36, kContrastAwardBlue, "award heading, three-year-olds"},
    {"e2e/year_end_awards", "award_breeders_owners", 14, 32, 772, 36, kContrastAwardBlue, "award heading, breeders"},
    {"e2e/year_end_awards", "award_europe", 14, 32, 772, 36, kContrastAwardBlue, "award heading, Europe"},
    {"e2e/year_end_awards", "award_horse_of_the_year", 14, 32, 772, 36, kContrastAwardBlue, "award heading, the year"},
    {"e2e/year_end_awards", "award_jockeys", 14, 32, 772, 36, kContrastAwardBlue, "award heading, jockeys"},
    {"e2e/year_end_awards", "award_leading_sire", 14, 32, 772, 36, kContrastAwardBlue, "award heading, the sire"},
};
// clang-format on

double contrastChannel(int five) {
    const double c = ((five << 3) | (five >> 2)) / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double relativeLuminance(std::uint16_t rgb555) {
    return 0.2126 * contrastChannel((rgb555 >> 10) & 31) + 0.7152 * contrastChannel((rgb555 >> 5) & 31) +
           0.0722 * contrastChannel(rgb555 & 31);
}

struct LineContrast {
    int textPixels = 0;
    double ratio = 0;
};

// The line's colour against the mean luminance of the pixels that touch its strokes (their
// outline or shadow, or the ground right beside them), inside the line's box.
LineContrast measureLine(const qvtest::Rgb555Image& image, const ContrastLine& line) {
    const int x0 = std::max(0, line.x), y0 = std::max(0, line.y);
    const int x1 = std::min(image.width, line.x + line.w), y1 = std::min(image.height, line.y + line.h);
    const auto isText = [&](int x, int y) { return (image.at(x, y) & 0x7FFF) == line.colour; };
    LineContrast out;
    double ground = 0;
    int groundPixels = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            if (isText(x, y)) {
                ++out.textPixels;
                continue;
            }
            bool touches = false;
            for (int dy = -1; dy <= 1 && !touches; ++dy) {
                for (int dx = -1; dx <= 1 && !touches; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    touches = nx >= x0 && nx < x1 && ny >= y0 && ny < y1 && isText(nx, ny);
                }
            }
            if (!touches) continue;
            ground += relativeLuminance(image.at(x, y) & 0x7FFF);
            ++groundPixels;
        }
    }
    if (groundPixels == 0) return out;
    const double a = relativeLuminance(line.colour), b = ground / groundPixels;
    out.ratio = (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
    return out;
}

TEST(TextContrast, EveryLineOfTheFixedScreensReadsAtLeastFourAndAHalfToOne) {
    // While the goldens are being written the frames are not settled yet.
    if (qvtest::goldenUpdateRequested()) GTEST_SKIP() << "goldens are being rewritten";
    std::map<std::string, qvtest::Rgb555Image> frames;
    double worst = 100;
    std::string worstLine;
    for (const ContrastLine& line : kContrastLines) {
        SCOPED_TRACE(std::string(line.suite) + "/" + line.frame + ": " + line.what);
        const std::string path = qvtest::goldenPath(line.suite, line.frame);
        if (frames.count(path) == 0) {
            ASSERT_TRUE(qvtest::readRgb555Png(path, frames[path]));
        }
        const LineContrast c = measureLine(frames[path], line);
        EXPECT_GE(c.textPixels, kLeastTextPixels) << "no line of that colour in the box";
        EXPECT_GE(c.ratio, kLeastTextContrast);
        if (c.ratio < worst) {
            worst = c.ratio;
            worstLine = line.what;
        }
    }
    RecordProperty("worst_line", worstLine);
    RecordProperty("worst_contrast", std::to_string(worst));
}

}  // namespace
