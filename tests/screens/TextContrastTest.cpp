// The contrast of the text a player reads on the golden frames of the screens whose colours
// and places are fixed, and on every page of the newspaper as it paints them over a new game's
// world: every line, measured as its colour against the pixels around its strokes (WCAG
// relative luminance), must reach 4.5:1.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "MessageIds.h"
#include "engine/Application.h"
#include "engine/Fonts.h"
#include "engine/GlobalBlocks.h"
#include "engine/GroupPictureFile.h"
#include "engine/Screen.h"
#include "game/world/GameState.h"
#include "honours/MemorialHall.h"
#include "news/NewspaperWindow.h"
#include "news/rules/NewspaperData.h"
#include "news/rules/TopicRecord.h"
#include "news/rules/WeekSchedule.h"
#include "tests/game/GameUiFixture.h"
#include "tests/support/Golden.h"
#include "tests/support/GoldenPng.h"
#include "world/IdTests.h"
#include "world/PlayerRecord.h"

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
constexpr std::uint16_t kContrastRoyalBlue = 0x1979;      // the award panels' titles, blue on the paper
constexpr std::uint16_t kContrastDarkGreen = 0x0DA4;
constexpr std::uint16_t kContrastBrown = 0x3924;
constexpr std::uint16_t kContrastAmber = 0x7EC3;
constexpr std::uint16_t kContrastRaceGrey = 0x39CE;  // the result pages' figures
// The light drop shadows of the memorial hall's lit names: a titled horse's, an untitled one's.
constexpr std::uint16_t kContrastHallTitledShadow = 0x5AD6;
constexpr std::uint16_t kContrastHallShadow = 0x7FFF;
// No shadow colour is left out of the ground (no RGB555 colour has bit 15).
constexpr std::uint16_t kContrastNoShadow = 0x8000;

struct ContrastLine {
    const char* suite;  // under tests/golden
    const char* frame;  // the PNG's name without .png
    int x, y, w, h;     // the line's box on the frame (menu bar included for the e2e frames)
    std::uint16_t colour;
    const char* what;
    // A drop shadow of this colour, lighter than the ground it lies on, is left out of the
    // ground: the line is read against the ground itself.
    std::uint16_t shadow = kContrastNoShadow;
};

// clang-format off
const ContrastLine kContrastLines[] = {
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
    // The versus file chooser's chosen row, on the same pressed face.
    {"versus_chooser", "chosen", 12, 96, 376, 24, kContrastDeepRed, "file chooser: the chosen row"},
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
    {"e2e/overseas_trip", "result", 136, 222, 540, 20, kContrastLightRed, "away result: the player's runner"},
    {"e2e/win_race", "board", 320, 128, 476, 20, kContrastLightRed, "result board: the player's winner"},
    {"e2e/entry_race_day", "result", 320, 180, 476, 20, kContrastLightRed, "result board: the player's runner"},
    // The home result board's other rows, white on the shaded sky: the first, the second and the
    // last place, and the payouts below them.
    {"e2e/entry_race_day", "result", 320, 148, 476, 20, kContrastWhite, "result board: 1着"},
    {"e2e/entry_race_day", "result", 320, 168, 476, 20, kContrastWhite, "result board: 2着"},
    {"e2e/entry_race_day", "result", 320, 328, 476, 20, kContrastWhite, "result board: 10着"},
    {"e2e/win_race", "board", 320, 148, 476, 20, kContrastWhite, "result board: 2着 behind the player's winner"},
    {"e2e/entry_race_day", "result", 340, 364, 440, 20, kContrastWhite, "result board: 単勝式 and 枠番連勝"},
    // Red on light ground: the player's race in the race-day programme, the horses' names in
    // the commentary (the box's lower rows on their ruled lines), the checked rows of the
    // lists; and the load list's キャンセル.
    {"e2e/race_day", "programme", 72, 454, 120, 20, kContrastDeepRed, "programme: the player's race"},
    {"e2e/race_scene", "home_straight", 124, 378, 310, 20, kContrastDeepRed, "commentary line 2"},
    {"e2e/race_scene", "home_straight", 124, 398, 310, 20, kContrastDeepRed, "commentary line 3"},
    {"e2e/race_grade_one", "home_straight", 124, 358, 310, 20, kContrastDeepRed, "grade-one race: commentary line 1"},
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
    // The year-end award panels' titles in their blue on the heading band, or in a column beside
    // the portrait when one jockey holds all four of the jockeys' titles.
    {"e2e/year_end_awards", "award_age3", 14, 32, 772, 36, kContrastRoyalBlue, "award heading, three-year-olds"},
    {"e2e/year_end_awards", "award_breeders_owners", 14, 32, 772, 36, kContrastRoyalBlue, "award heading, breeders"},
    {"e2e/year_end_awards", "award_europe", 14, 32, 772, 36, kContrastRoyalBlue, "award heading, Europe"},
    {"e2e/year_end_awards", "award_horse_of_the_year", 14, 32, 772, 36, kContrastRoyalBlue, "award heading, the year"},
    {"e2e/year_end_awards", "award_jockeys", 60, 64, 210, 128, kContrastRoyalBlue, "award titles, one jockey's four"},
    {"e2e/year_end_awards", "award_leading_sire", 14, 32, 772, 36, kContrastRoyalBlue, "award heading, the sire"},
    // The newspaper's pages that need a week of results (its other pages are painted below):
    // the front page's tab of a local result, the grand prix card on its deep green, the
    // blood-line ranking on its deep walnut (its headers, the first, eleventh and last family,
    // the chosen region's tab and another; a family's page), and on the plain paper the result
    // pages, the forecast and the horoscope.
    {"e2e/newspaper", "front_page", 176, 492, 128, 32, 0x7FFF, "front page: tab 地方競馬成績"},
    {"news", "grand-prix-card", 16, 96, 768, 20, 0x1BDF, "grand prix card: headline"},
    {"news", "grand-prix-card", 16, 128, 768, 164, 0x7FDE, "grand prix card: article and race"},
    {"news", "grand-prix-card", 16, 304, 584, 24, kContrastDarkGreen, "grand prix card: table headings"},
    {"news", "grand-prix-card", 16, 328, 584, 168, kContrastRoyalBlue, "grand prix card: finishers"},
    {"e2e/newspaper", "blood_lines", 16, 132, 768, 24, kContrastAmber, "blood lines: headers"},
    {"e2e/newspaper", "blood_lines", 16, 156, 768, 24, 0x7BFE, "blood lines: rank 1"},
    {"e2e/newspaper", "blood_lines", 16, 396, 768, 24, 0x7B34, "blood lines: rank 11"},
    {"e2e/newspaper", "blood_lines", 16, 492, 768, 24, 0x7AD0, "blood lines: rank 15"},
    {"e2e/newspaper", "blood_lines", 536, 108, 56, 22, kContrastRoyalBlue, "blood lines: the chosen tab 日本"},
    {"e2e/newspaper", "blood_lines", 600, 108, 56, 22, kContrastRoyalBlue, "blood lines: the tab 米国"},
    {"e2e/newspaper", "blood_lines_world", 728, 108, 56, 22, kContrastRoyalBlue, "blood lines: the chosen tab 全世界"},
    {"e2e/newspaper", "blood_line_family", 16, 104, 400, 36, kContrastAmber, "blood-line family: its name"},
    {"e2e/newspaper", "blood_line_family", 16, 148, 768, 24, kContrastAmber, "blood-line family: headers"},
    {"e2e/newspaper", "blood_line_family", 16, 172, 768, 24, 0x7B9B, "blood-line family: line 1"},
    {"e2e/newspaper", "blood_line_family", 16, 244, 768, 24, 0x7B38, "blood-line family: line 4, the last"},
    {"e2e/newspaper", "blood_line_family", 472, 108, 56, 22, kContrastWhite, "blood-line family: もどる"},
    {"e2e/newspaper", "results_central", 16, 116, 560, 68, kContrastBlack, "central results: heading and conditions"},
    {"e2e/newspaper", "results_central", 256, 196, 330, 20, kContrastRaceGrey, "central results: the winner"},
    {"e2e/newspaper", "results_central", 256, 220, 72, 120, kContrastDarkGreen, "central results: labels"},
    {"e2e/newspaper", "results_central", 312, 220, 280, 120, kContrastRaceGrey, "central results: the winner's card"},
    {"e2e/newspaper", "results_central", 16, 372, 584, 24, kContrastDarkGreen, "central results: table headings"},
    {"e2e/newspaper", "results_central", 16, 396, 48, 120, kContrastDarkGreen, "central results: places"},
    {"e2e/newspaper", "results_central", 64, 396, 536, 120, kContrastRaceGrey, "central results: finishers"},
    {"e2e/newspaper", "results_central", 576, 116, 208, 24, kContrastDeepRed, "central results: the chosen race"},
    {"e2e/newspaper", "results_central", 576, 140, 208, 24, kContrastDarkGreen, "central results: a race not read"},
    {"e2e/newspaper", "results_central_second", 576, 116, 208, 24, kContrastBlack, "central results: a race read"},
    {"e2e/newspaper", "results_local", 16, 116, 560, 68, kContrastBlack, "local result: heading and conditions"},
    {"e2e/newspaper", "results_local", 256, 196, 330, 20, kContrastRaceGrey, "local result: the winner, of a local track"},
    {"e2e/newspaper", "results_local", 64, 396, 536, 120, kContrastRaceGrey, "local result: finishers"},
    {"e2e/newspaper", "results_overseas", 16, 116, 540, 68, kContrastBlack, "overseas results: heading and conditions"},
    {"e2e/newspaper", "results_overseas", 64, 396, 536, 120, kContrastRaceGrey, "overseas results: finishers"},
    {"e2e/newspaper", "results_overseas", 560, 116, 208, 24, kContrastDeepRed, "overseas results: the chosen race"},
    {"e2e/newspaper", "results_overseas", 560, 140, 208, 72, kContrastDarkGreen, "overseas results: races not read"},
    {"e2e/newspaper", "forecast", 16, 116, 600, 20, kContrastBrown, "forecast: its lead"},
    {"e2e/newspaper", "forecast", 16, 148, 300, 20, kContrastRoyalBlue, "forecast: a track"},
    {"e2e/newspaper", "forecast", 16, 172, 56, 20, kContrastDarkGreen, "forecast: a day"},
    {"e2e/newspaper", "forecast", 80, 172, 320, 80, kContrastBlack, "forecast: a forecast"},
    {"e2e/newspaper", "horoscope", 16, 116, 700, 20, kContrastBrown, "horoscope: its lead"},
    {"e2e/newspaper", "horoscope", 16, 204, 64, 64, kContrastDarkGreen, "horoscope: a sign and its days"},
    {"e2e/newspaper", "horoscope", 16, 148, 56, 56, 0x7F8F, "horoscope: a sign's disc"},
    {"e2e/newspaper", "horoscope", 80, 148, 120, 20, kContrastRoyalBlue, "horoscope: 勝負 金銭 愛情"},
    {"e2e/newspaper", "horoscope", 80, 172, 120, 20, kContrastBlack, "horoscope: the marks"},
    {"e2e/newspaper", "horoscope", 88, 220, 104, 44, kContrastBlack, "horoscope: the lucky jockeys"},
    // The lists' sort order: 昇順, and 降順 chosen, on its sunk face.
    {"ui", "list-window", 72, 12, 40, 24, kContrastBlack, "list: 昇順"},
    {"ui", "list-window", 72, 36, 40, 24, kContrastBlack, "list: the chosen 降順"},
    // The memorial hall's lit names in the colours of their medals, on the pedestals' dark plate
    // (a light drop shadow beside the strokes): gold with a title, silver without, bronze with.
    {"e2e/honours_and_memorial", "memorial_lit", 90, 400, 152, 20, qv::medalHighlightColour(2), "lit gold name",
     kContrastHallTitledShadow},
    {"e2e/honours_and_memorial", "memorial_lit", 90, 424, 152, 20, qv::medalHighlightColour(2), "lit gold title",
     kContrastHallTitledShadow},
    {"e2e/honours_and_memorial", "memorial_lit_silver", 323, 400, 152, 20, qv::medalHighlightColour(1),
     "lit silver name", kContrastHallShadow},
    {"e2e/honours_and_memorial", "memorial_lit_bronze", 556, 400, 152, 20, qv::medalHighlightColour(0),
     "lit bronze name", kContrastHallTitledShadow},
    {"e2e/honours_and_memorial", "memorial_lit_bronze", 556, 424, 152, 20, qv::medalHighlightColour(0),
     "lit bronze title", kContrastHallTitledShadow},
    // The workout settings on their deep green panel: the horse, the kind, the intensity and
    // the partner.
    {"e2e/workout_partner", "settings", 256, 232, 170, 20, kContrastWhite, "workout settings: the horse"},
    {"e2e/workout_partner", "settings", 400, 268, 60, 20, kContrastWhite, "workout settings: 併せ馬"},
    {"e2e/workout_partner", "settings", 400, 300, 60, 20, kContrastWhite, "workout settings: 強め"},
    {"e2e/workout_partner", "settings", 400, 332, 150, 20, kContrastWhite, "workout settings: the partner"},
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
    bool shaded = false;
};

// The line's colour against the mean luminance of the pixels that touch its strokes (their
// outline or shadow, or the ground right beside them), inside the line's box; those of the
// shadow colour given are left out. A line drawn with half its pixels (a chessboard, no two of
// its pixels side by side) reads as the mean of its colour and that ground.
LineContrast measureLineIn(const qvtest::Rgb555Image& image, int x, int y, int w, int h, std::uint16_t colour,
                           std::uint16_t shadow = kContrastNoShadow) {
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(image.width, x + w), y1 = std::min(image.height, y + h);
    const auto isText = [&](int px, int py) {
        return px >= x0 && px < x1 && py >= y0 && py < y1 && (image.at(px, py) & 0x7FFF) == colour;
    };
    LineContrast out;
    double ground = 0;
    int groundPixels = 0;
    int loose = 0;  // text pixels with no text pixel beside, above or below them
    for (int py = y0; py < y1; ++py) {
        for (int px = x0; px < x1; ++px) {
            if (isText(px, py)) {
                ++out.textPixels;
                if (!isText(px - 1, py) && !isText(px + 1, py) && !isText(px, py - 1) && !isText(px, py + 1)) ++loose;
                continue;
            }
            bool touches = false;
            for (int dy = -1; dy <= 1 && !touches; ++dy) {
                for (int dx = -1; dx <= 1 && !touches; ++dx) touches = isText(px + dx, py + dy);
            }
            if (!touches || (image.at(px, py) & 0x7FFF) == shadow) continue;
            ground += relativeLuminance(image.at(px, py) & 0x7FFF);
            ++groundPixels;
        }
    }
    if (groundPixels == 0) return out;
    const double b = ground / groundPixels;
    double a = relativeLuminance(colour);
    out.shaded = loose * 10 >= out.textPixels * 9;
    if (out.shaded) a = (a + b) / 2;
    out.ratio = (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
    return out;
}

LineContrast measureLine(const qvtest::Rgb555Image& image, const ContrastLine& line) {
    return measureLineIn(image, line.x, line.y, line.w, line.h, line.colour, line.shadow);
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

// ---- The newspaper, painted page by page ----

// What a line of a page is drawn in: a colour of the page's scheme, the front page's accent,
// or a fixed colour.
enum class PaperInk { Headline, Body, Value, Caption, Rank, Accent, Fixed };

struct PaperLine {
    int x, y, w, h;  // on the window's client area
    PaperInk ink;
    std::uint16_t colour;  // for PaperInk::Fixed
    const char* what;
};

// The kit's lettering on the newspaper's own pictures.
constexpr std::uint16_t kPaperKitWhite = 0x7FFE;     // labels, buttons, titles (cut-out pictures)
constexpr std::uint16_t kPaperTabWhite = 0x7FFF;     // the front page's tabs and its column heading
constexpr std::uint16_t kPaperIssueInk = 0x0C62;     // 毎週金曜日発行
constexpr std::uint16_t kPaperCoverInk = 0x77BC;     // 地方競馬 休催
constexpr std::uint16_t kPaperLabelLight = 0x6F9F;   // the big race's record labels
constexpr std::uint16_t kPaperLabelGreen = 0x4F92;   // the horse panels' labels
constexpr std::uint16_t kPaperDeepRed = 0x3C43;      // ボタンを押して運だめし, QUORVEL RACING TIMES
constexpr std::uint16_t kPaperMastheadInk = 0x0C63;  // 競馬新報, おみくじ

// clang-format off
// What every page shows: the masthead and the two buttons; and the title of every page but the
// front page.
constexpr PaperLine kMastheadLines[] = {
    {32, 16, 60, 72, PaperInk::Fixed, kPaperKitWhite, "週刊"},
    {100, 18, 250, 52, PaperInk::Fixed, kPaperMastheadInk, "競馬新報"},
    {100, 74, 250, 14, PaperInk::Fixed, kPaperDeepRed, "QUORVEL RACING TIMES"},
    {688, 8, 90, 64, PaperInk::Fixed, kPaperKitWhite, "閉じる and １面へ"},
};
constexpr PaperLine kPageTitleLine = {368, 28, 312, 56, PaperInk::Fixed, kPaperKitWhite, "the page's title"};
constexpr PaperLine kFrontPageLines[] = {
    {16, 104, 96, 20, PaperInk::Accent, 0, "今週の話題"},
    {372, 44, 300, 20, PaperInk::Accent, 0, "the motto"},
    {372, 72, 120, 16, PaperInk::Fixed, kPaperIssueInk, "毎週金曜日発行"},
    {586, 104, 188, 20, PaperInk::Fixed, kPaperTabWhite, "特集・ランキング"},
    {16, 128, 96, 24, PaperInk::Fixed, kPaperKitWhite, "label レース結果"},
    {16, 184, 96, 24, PaperInk::Fixed, kPaperKitWhite, "label レース展望"},
    {16, 240, 96, 24, PaperInk::Fixed, kPaperKitWhite, "label 海外競馬"},
    {16, 296, 96, 24, PaperInk::Fixed, kPaperKitWhite, "label ニュース"},
    {16, 352, 96, 24, PaperInk::Fixed, kPaperKitWhite, "label 特集"},
    {16, 152, 560, 24, PaperInk::Fixed, kContrastDarkGreen, "a title not read"},
    {16, 264, 560, 24, PaperInk::Fixed, kContrastRoyalBlue, "a title read"},
    {592, 128, 176, 32, PaperInk::Fixed, kPaperKitWhite, "獲得賞金ランキング"},
    {592, 160, 176, 32, PaperInk::Fixed, kPaperKitWhite, "４歳牡馬ランキング"},
    {592, 192, 176, 32, PaperInk::Fixed, kPaperKitWhite, "４歳牝馬ランキング"},
    {592, 224, 176, 32, PaperInk::Fixed, kPaperKitWhite, "古馬ランキング"},
    {592, 256, 176, 32, PaperInk::Fixed, kPaperKitWhite, "種牡馬ランキング"},
    {592, 288, 176, 32, PaperInk::Fixed, kPaperKitWhite, "馬主ランキング"},
    {592, 320, 176, 32, PaperInk::Fixed, kPaperKitWhite, "調教師ランキング"},
    {592, 352, 176, 32, PaperInk::Fixed, kPaperKitWhite, "騎手ランキング"},
    {592, 384, 176, 32, PaperInk::Fixed, kPaperKitWhite, "生産者ランキング"},
    {592, 416, 176, 32, PaperInk::Fixed, kPaperKitWhite, "血統勢力図"},
    {16, 472, 128, 32, PaperInk::Fixed, kPaperTabWhite, "tab 中央競馬成績"},
    {336, 472, 128, 32, PaperInk::Fixed, kPaperTabWhite, "tab 海外競馬成績"},
    {496, 472, 128, 32, PaperInk::Fixed, kPaperTabWhite, "tab 天気予報"},
    {656, 472, 128, 32, PaperInk::Fixed, kPaperTabWhite, "tab 星占い"},
    {176, 472, 128, 32, PaperInk::Fixed, kPaperCoverInk, "地方競馬 休催"},
};
constexpr PaperLine kRaceResultLines[] = {
    {16, 96, 512, 20, PaperInk::Headline, 0, "headline"},
    {256, 128, 288, 20, PaperInk::Body, 0, "the winner"},
    {256, 152, 64, 120, PaperInk::Fixed, kPaperLabelLight, "the winner's labels"},
    {312, 152, 232, 120, PaperInk::Body, 0, "the winner's record"},
    {16, 288, 512, 192, PaperInk::Body, 0, "the article"},
    {544, 376, 240, 20, PaperInk::Body, 0, "the jockey"},
    {544, 400, 240, 100, PaperInk::Body, 0, "the jockey's words"},
};
constexpr PaperLine kRacePreviewLines[] = {
    {16, 96, 512, 20, PaperInk::Headline, 0, "headline"},
    {16, 128, 512, 288, PaperInk::Body, 0, "the article"},
    {560, 236, 224, 20, PaperInk::Headline, 0, "the favourite"},
    {16, 480, 528, 20, PaperInk::Body, 0, "the trainer's line"},
};
constexpr PaperLine kOverseasLines[] = {
    {16, 96, 512, 20, PaperInk::Headline, 0, "headline"},
    {16, 128, 512, 368, PaperInk::Body, 0, "the article"},
    {560, 288, 224, 44, PaperInk::Value, 0, "the horse and its age"},
    {560, 336, 64, 120, PaperInk::Fixed, kPaperLabelGreen, "the horse's labels"},
    {616, 336, 168, 120, PaperInk::Value, 0, "the horse's record"},
};
constexpr PaperLine kRaceReportLines[] = {
    {16, 104, 512, 20, PaperInk::Headline, 0, "headline"},
    {16, 144, 512, 224, PaperInk::Body, 0, "the article"},
    {208, 384, 336, 112, PaperInk::Body, 0, "the closing line"},
    {560, 304, 224, 44, PaperInk::Value, 0, "the winner and its age"},
    {560, 352, 64, 120, PaperInk::Fixed, kPaperLabelGreen, "the winner's labels"},
    {616, 352, 168, 120, PaperInk::Value, 0, "the winner's record"},
};
constexpr PaperLine kSeriesWinnerLines[] = {
    {0, 96, 800, 32, PaperInk::Headline, 0, "headline"},
    {144, 144, 496, 160, PaperInk::Body, 0, "the article"},
    {384, 312, 400, 44, PaperInk::Value, 0, "the winner and its age"},
    {384, 360, 64, 120, PaperInk::Fixed, kPaperLabelGreen, "the winner's labels"},
    {440, 360, 344, 120, PaperInk::Value, 0, "the winner's record"},
};
constexpr PaperLine kRookieLines[] = {
    {0, 96, 800, 32, PaperInk::Headline, 0, "headline"},
    {144, 144, 496, 96, PaperInk::Body, 0, "the article"},
    {200, 464, 584, 16, PaperInk::Fixed, kContrastBlack, "the jockeys on their strips"},
};
constexpr PaperLine kPictureRowLines[] = {
    {0, 96, 800, 32, PaperInk::Headline, 0, "headline"},
    {144, 144, 496, 160, PaperInk::Body, 0, "the article"},
    {32, 480, 752, 20, PaperInk::Caption, 0, "the names under the pictures"},
};
constexpr PaperLine kFeaturedSireLines[] = {
    {0, 96, 800, 32, PaperInk::Headline, 0, "headline"},
    {144, 144, 496, 160, PaperInk::Body, 0, "the article"},
    {384, 320, 400, 44, PaperInk::Caption, 0, "the sire and his age"},
    {384, 368, 144, 92, PaperInk::Value, 0, "the sire's labels"},
    {472, 368, 312, 92, PaperInk::Caption, 0, "the sire's figures"},
};
constexpr PaperLine kStarInjuryLines[] = {
    {0, 96, 800, 32, PaperInk::Headline, 0, "headline"},
    {144, 144, 512, 160, PaperInk::Body, 0, "the article"},
    {384, 312, 400, 44, PaperInk::Value, 0, "the horse and its age"},
    {384, 360, 72, 140, PaperInk::Fixed, kPaperLabelGreen, "the horse's labels"},
    {456, 360, 328, 140, PaperInk::Value, 0, "the horse's record"},
};
constexpr PaperLine kMilestoneLines[] = {
    {0, 96, 800, 32, PaperInk::Headline, 0, "headline"},
    {144, 144, 496, 96, PaperInk::Body, 0, "the article"},
    {400, 344, 384, 20, PaperInk::Value, 0, "the jockey"},
    {400, 368, 80, 116, PaperInk::Fixed, kPaperLabelGreen, "the jockey's labels"},
    {488, 368, 296, 116, PaperInk::Value, 0, "the jockey's figures"},
};
constexpr PaperLine kJockeyTableLines[] = {
    {272, 88, 512, 32, PaperInk::Headline, 0, "headline"},
    {288, 144, 464, 96, PaperInk::Body, 0, "the article"},
    {16, 88, 40, 20, PaperInk::Rank, 0, "１位"},
    {16, 360, 250, 20, PaperInk::Body, 0, "the leader"},
    {16, 384, 80, 116, PaperInk::Value, 0, "the leader's labels"},
    {104, 384, 180, 116, PaperInk::Body, 0, "the leader's figures"},
    {296, 260, 488, 20, PaperInk::Value, 0, "table headings"},
    {296, 284, 488, 216, PaperInk::Caption, 0, "table rows"},
};
constexpr PaperLine kHorseTableLines[] = {
    {256, 96, 528, 32, PaperInk::Headline, 0, "headline"},
    {288, 144, 464, 96, PaperInk::Body, 0, "the article"},
    {16, 88, 40, 20, PaperInk::Rank, 0, "１位"},
    {16, 272, 250, 44, PaperInk::Body, 0, "the leader and its age"},
    {16, 320, 72, 140, PaperInk::Value, 0, "the leader's labels"},
    {88, 320, 180, 140, PaperInk::Body, 0, "the leader's record"},
    {272, 260, 512, 20, PaperInk::Value, 0, "table headings"},
    {272, 284, 512, 216, PaperInk::Caption, 0, "table rows"},
};
constexpr PaperLine kOwnerTableLines[] = {
    {272, 88, 512, 32, PaperInk::Headline, 0, "headline"},
    {288, 144, 464, 96, PaperInk::Body, 0, "the article"},
    {16, 88, 40, 20, PaperInk::Rank, 0, "１位"},
    {16, 360, 250, 20, PaperInk::Body, 0, "the leader"},
    {16, 384, 40, 116, PaperInk::Value, 0, "the leader's labels"},
    {56, 384, 230, 116, PaperInk::Body, 0, "the leader's figures"},
    {304, 260, 480, 20, PaperInk::Value, 0, "table headings"},
    {304, 284, 480, 216, PaperInk::Caption, 0, "table rows"},
};
constexpr PaperLine kFortuneLines[] = {
    {128, 96, 300, 32, PaperInk::Headline, 0, "headline"},
    {368, 320, 288, 96, PaperInk::Body, 0, "the fortune's reading"},
    {352, 200, 160, 32, PaperInk::Fixed, kPaperDeepRed, "ボタンを押して運だめし"},
    {352, 144, 208, 48, PaperInk::Fixed, kPaperKitWhite, "おみくじを引く"},
    {368, 256, 160, 48, PaperInk::Fixed, 0x4161, "the fortune drawn, 小吉"},
    {212, 209, 24, 56, PaperInk::Fixed, kPaperMastheadInk, "おみくじ on the box"},
    {250, 230, 50, 80, PaperInk::Fixed, 0x5884, "御神籤 on the slip"},
};
constexpr PaperLine kTextOnlyLines[] = {
    {0, 96, 800, 32, PaperInk::Headline, 0, "headline"},
    {144, 144, 512, 352, PaperInk::Body, 0, "the article"},
};
constexpr PaperLine kGreetingLines[] = {
    {16, 96, 768, 32, PaperInk::Headline, 0, "headline"},
    {272, 144, 496, 352, PaperInk::Body, 0, "the greeting"},
    {16, 392, 250, 20, PaperInk::Caption, 0, "the person"},
};
// The rankings: the three leaders' ranks, the table's headings and rank numbers in amber, its
// rows, and the leaders' panels.
constexpr PaperLine kHorseRankingLines[] = {
    {16, 88, 40, 20, PaperInk::Rank, 0, "１位"},
    {288, 88, 40, 20, PaperInk::Rank, 0, "２位"},
    {544, 88, 40, 20, PaperInk::Rank, 0, "３位"},
    {272, 308, 512, 20, PaperInk::Fixed, kContrastAmber, "table headings"},
    {272, 332, 80, 168, PaperInk::Fixed, kContrastAmber, "ranks 4-10"},
    {320, 332, 464, 168, PaperInk::Value, 0, "table rows"},
    {16, 272, 250, 44, PaperInk::Value, 0, "the leader and its age"},
    {16, 320, 72, 140, PaperInk::Body, 0, "the leader's labels"},
    {88, 320, 180, 140, PaperInk::Value, 0, "the leader's record"},
    {288, 112, 250, 44, PaperInk::Value, 0, "the second and its age"},
    {288, 160, 72, 140, PaperInk::Body, 0, "the second's labels"},
    {360, 160, 180, 140, PaperInk::Value, 0, "the second's record"},
};
constexpr PaperLine kSireRankingLines[] = {
    {16, 88, 40, 20, PaperInk::Rank, 0, "１位"},
    {544, 88, 40, 20, PaperInk::Rank, 0, "３位"},
    {336, 308, 448, 20, PaperInk::Fixed, kContrastAmber, "table headings"},
    {336, 332, 56, 168, PaperInk::Fixed, kContrastAmber, "ranks 4-10"},
    {392, 332, 392, 168, PaperInk::Value, 0, "table rows"},
    {16, 272, 250, 20, PaperInk::Value, 0, "the leader"},
    {16, 296, 88, 92, PaperInk::Body, 0, "the leader's labels"},
    {104, 296, 170, 92, PaperInk::Value, 0, "the leader's figures"},
};
constexpr PaperLine kPersonRankingLines[] = {
    {16, 88, 40, 20, PaperInk::Rank, 0, "１位"},
    {288, 88, 40, 20, PaperInk::Rank, 0, "２位"},
    {272, 308, 512, 20, PaperInk::Fixed, kContrastAmber, "table headings"},
    {272, 332, 120, 168, PaperInk::Fixed, kContrastAmber, "ranks 4-10"},
    {392, 332, 392, 168, PaperInk::Value, 0, "table rows"},
    {16, 360, 250, 20, PaperInk::Value, 0, "the leader"},
    {16, 384, 40, 116, PaperInk::Body, 0, "the leader's labels"},
    {56, 384, 230, 116, PaperInk::Value, 0, "the leader's figures"},
    {288, 136, 40, 116, PaperInk::Body, 0, "the second's labels"},
};
// clang-format on

struct PaperPage {
    const char* name;
    std::uint32_t code;   // a topic kind, a ranking, or kFrontPage
    std::uint32_t month;  // the season's paper
    std::uint32_t week;   // the front page's look
    std::uint16_t accent;
    const PaperLine* lines;
    std::size_t lineCount;
};

template <std::size_t N>
constexpr PaperPage paperPage(const char* name, std::uint32_t code, std::uint32_t month, const PaperLine (&lines)[N],
                              std::uint32_t week = 1, std::uint16_t accent = 0) {
    return PaperPage{name, code, month, week, accent, lines, N};
}

// A month of each season: May, August, November, January.
constexpr std::uint32_t kPaperSeasons[4] = {4, 7, 10, 0};

// The article pages whose paper is the season's, and the layout of each.
struct SeasonalArticle {
    std::uint32_t kind;
    const PaperLine* lines;
    std::size_t lineCount;
};

template <std::size_t N>
constexpr SeasonalArticle seasonal(std::uint32_t kind, const PaperLine (&lines)[N]) {
    return SeasonalArticle{kind, lines, N};
}

const SeasonalArticle kSeasonalArticles[] = {
    seasonal(qv::kRookieJockeys, kRookieLines),          seasonal(qv::kBroodmares, kPictureRowLines),
    seasonal(qv::kPromisingFoals, kPictureRowLines),     seasonal(qv::kYoungHorsesFromTopMares, kPictureRowLines),
    seasonal(qv::kFeaturedSire, kFeaturedSireLines),     seasonal(qv::kLeadingHorsesByDistance, kPictureRowLines),
    seasonal(qv::kOverseasStarHorses, kPictureRowLines), seasonal(qv::kForeignSires, kPictureRowLines),
    seasonal(qv::kJockeyRanking, kJockeyTableLines),     seasonal(qv::kHorseRanking, kHorseTableLines),
    seasonal(qv::kOwnerRanking, kOwnerTableLines),       seasonal(qv::kJockeyWinsRanking, kJockeyTableLines),
    seasonal(qv::kOwnerPrizeRanking, kOwnerTableLines),  seasonal(qv::kHorseOfTheYearRace, kHorseTableLines),
};

std::vector<PaperPage> newspaperPages() {
    using namespace qv;
    std::vector<PaperPage> pages = {
        // The front page's three looks (the week chooses one), the motto and the column
        // heading in each accent.
        paperPage("front page, red", kFrontPage, 4, kFrontPageLines, 2, 0x4043),
        paperPage("front page, blue", kFrontPage, 4, kFrontPageLines, 0, 0x08CD),
        paperPage("front page, green", kFrontPage, 4, kFrontPageLines, 1, 0x0925),
        // The articles on the papers of their own.
        paperPage("big race result", kBigRaceResult, 4, kRaceResultLines),
        paperPage("big race preview", kBigRacePreview, 4, kRacePreviewLines),
        paperPage("overseas result", kOverseasRaceResult, 4, kOverseasLines),
        paperPage("overseas preview", kOverseasRacePreview, 4, kOverseasLines),
        paperPage("race report A", kRaceReportA, 4, kRaceReportLines),
        paperPage("race report B", kRaceReportB, 4, kRaceReportLines),
        paperPage("series winner", kSeriesWinner, 4, kSeriesWinnerLines),
        paperPage("yearling sale", kYearlingSaleTopSale, 4, kPictureRowLines),
        paperPage("mare auction", kMareAuctionTopSale, 4, kPictureRowLines),
        paperPage("star's injury", kStarHorseInjury, 4, kStarInjuryLines),
        paperPage("jockey's milestone", kJockeyMilestone, 4, kMilestoneLines),
        paperPage("grand prix vote", kGrandPrixVote, 4, kHorseTableLines),
        paperPage("last year's leaders", kLastYearLeaders, 4, kTextOnlyLines),
        // The new year's pages, on winter's paper.
        paperPage("new-year fortune", kNewYearFortune, 0, kFortuneLines),
        paperPage("new-year greeting", kNewYearGreeting, 0, kGreetingLines),
        // The rankings.
        paperPage("ranking: all horses", kRankAllHorses, 4, kHorseRankingLines),
        paperPage("ranking: colts", kRankColts, 4, kHorseRankingLines),
        paperPage("ranking: fillies", kRankFillies, 4, kHorseRankingLines),
        paperPage("ranking: older horses", kRankOlderHorses, 4, kHorseRankingLines),
        paperPage("ranking: sires", kRankSires, 4, kSireRankingLines),
        paperPage("ranking: owners", kRankOwners, 4, kPersonRankingLines),
        paperPage("ranking: trainers", kRankTrainers, 4, kPersonRankingLines),
        paperPage("ranking: jockeys", kRankJockeys, 4, kPersonRankingLines),
        paperPage("ranking: breeders", kRankBreeders, 4, kPersonRankingLines),
    };
    // Every article that takes the season's paper, in each season.
    for (std::uint32_t month : kPaperSeasons) {
        for (const SeasonalArticle& a : kSeasonalArticles) {
            pages.push_back(PaperPage{"season's article", a.kind, month, 1, 0, a.lines, a.lineCount});
        }
    }
    return pages;
}

class NewspaperTextContrast : public qvtest::GameUiFixture {
protected:
    void SetUp() override {
        GameUiFixture::SetUp();
        start("");
        qv::loadCustomGlyphs();
        qv::mainWindowGroup.openGroupFile("MAINWIN.QVL", qv::PackMem.data(), qv::PackMem.size());
        qv::horseGroup.openGroupFile("HORSEGRP.QVL", qv::PackMem.data(), qv::PackMem.size());
        // The sales' and the vote's subjects, which the game state lists for their pages.
        std::uint32_t pony = 0, mare = 0, horse = 0;
        for (std::uint32_t i = 0; i < 10; ++i) {
            while (!qv::isValidPonyId(pony)) ++pony;
            while (!qv::isValidMareId(mare)) ++mare;
            while (!qv::isValidHorseId(horse)) ++horse;
            ponies_[i] = pony++;
            mares_[i] = mare++;
            horses_[i] = horse++;
        }
    }
    void TearDown() override {
        qv::horseGroup.closeGroupFile();
        qv::mainWindowGroup.closeGroupFile();
        GameUiFixture::TearDown();
    }

    // Paints the page as the player opens it and returns the window's client area.
    qvtest::Rgb555Image paint(const PaperPage& page, qv::PageStyle& style) {
        using namespace qv;
        setCurrentDate(page.month, page.week, 0);
        const std::uint32_t* ids = page.code == kYearlingSaleTopSale  ? ponies_
                                   : page.code == kMareAuctionTopSale ? mares_
                                                                      : horses_;
        for (std::uint32_t i = 0; i < 10; ++i) setTopicListId(i, static_cast<std::int32_t>(ids[i]));
        TopicRecord ticker{};
        resetTopicRecord(ticker);
        // The front page lists a title of each category, the third of them read.
        const std::uint32_t kinds[] = {kBigRaceResult, kBigRacePreview, kOverseasRaceResult, kRaceReportA,
                                       kRookieJockeys};
        if (page.code == kFrontPage) {
            for (std::uint32_t kind : kinds) {
                setTopicKindAt(ticker, newsItemCount(ticker), kind);
                incrementTopicCount(ticker);
            }
        } else if (page.code < kTopicKindCount) {
            setTopicKindAt(ticker, 0, page.code);
            incrementTopicCount(ticker);
        }
        // The titles and leads that the week's rules would have chosen.
        ticker.raceResult.titleMessage = msg::BigRaceResultTitle;
        ticker.racePreview.titleMessage = msg::PreviewTitle;
        ticker.overseasResult.titleMessage = msg::OverseasRaceTitle;
        ticker.overseasPreview.titleMessage = msg::OverseasRaceTitle;
        ticker.reportA.titleMessage = msg::RaceReportTitleA;
        ticker.reportB.titleMessage = msg::RaceReportTitleB;
        ticker.rookieJockeys.titleMessage = msg::RookieJockeysTitle;
        ticker.starInjury.titleMessage = msg::StarInjuryTitle;
        ticker.jockeyMilestone.titleMessage = msg::JockeyMilestoneTitle;
        ticker.horseTrio.secondLineMessage = msg::LeadingHorsesByDistanceLead;
        ticker.overseasTrio.firstLineMessage = msg::OverseasStarOverseasG1Wins;
        setTopicResumePosition(ticker, kMaxWeekRules);
        if (page.code == kNewYearFortune) drawSmallLuck();
        NewspaperWindow paper;
        paper.openNewspaper(ticker);
        if (page.code == kFrontPage) {
            paper.drawTopicArticlePage(kOverseasRaceResult);
            paper.backToFrontPage();
        } else if (page.code < kTopicKindCount) {
            paper.drawTopicArticlePage(page.code);
            if (page.code == kNewYearFortune) {
                EventRecord press{};
                press.type = kEventLeftButton;
                press.code = kFortuneDrawCommand;
                paper.onEvent(press);
            }
        } else {
            paper.drawRankingPage(page.code);
        }
        style = paper.pageStyle(page.code);
        qvtest::Rgb555Image image = qvtest::imageFromSurface(screenOfWindow(mainWindowHandle())->surface());
        paper.hide();
        return image;
    }

    // The draw reads the world's horses and the player's birthday: a birthday that draws 小吉,
    // whose ink the page's box names.
    static void drawSmallLuck() {
        constexpr std::uint32_t kSmallLuck = 2;
        for (std::uint32_t month = 0; month < 12; ++month) {
            for (std::uint32_t day = 0; day < 28; ++day) {
                qv::setPlayerBirthMonth(month);
                qv::setPlayerBirthDay(day);
                if (qv::fortuneOfScore(qv::fortuneScore()) == kSmallLuck) return;
            }
        }
        ADD_FAILURE() << "no birthday draws 小吉";
    }

    std::uint32_t ponies_[10] = {}, mares_[10] = {}, horses_[10] = {};
};

std::uint16_t paperInkColour(const PaperLine& line, const PaperPage& page, const qv::PageStyle& s) {
    switch (line.ink) {
        case PaperInk::Headline: return s.headline;
        case PaperInk::Body: return s.body;
        case PaperInk::Value: return s.value;
        case PaperInk::Caption: return s.caption;
        case PaperInk::Rank: return s.rank;
        case PaperInk::Accent: return page.accent;
        case PaperInk::Fixed: break;
    }
    return line.colour;
}

TEST_F(NewspaperTextContrast, EveryLineOfEveryPageReadsAtLeastFourAndAHalfToOne) {
    double worst = 100;
    std::string worstLine;
    for (const PaperPage& page : newspaperPages()) {
        qv::PageStyle style{};
        const qvtest::Rgb555Image image = paint(page, style);
        std::vector<PaperLine> lines(page.lines, page.lines + page.lineCount);
        lines.insert(lines.end(), std::begin(kMastheadLines), std::end(kMastheadLines));
        if (page.code != qv::kFrontPage) lines.push_back(kPageTitleLine);
        for (const PaperLine& line : lines) {
            const std::string what = std::string(page.name) + " (code " + std::to_string(page.code) + ", month " +
                                     std::to_string(page.month) + "): " + line.what;
            SCOPED_TRACE(what);
            const LineContrast c =
                measureLineIn(image, line.x, line.y, line.w, line.h, paperInkColour(line, page, style));
            EXPECT_GE(c.textPixels, kLeastTextPixels) << "no line of that colour in the box";
            EXPECT_GE(c.ratio, kLeastTextContrast);
            if (c.ratio < worst) {
                worst = c.ratio;
                worstLine = what;
            }
        }
    }
    RecordProperty("worst_line", worstLine);
    RecordProperty("worst_contrast", std::to_string(worst));
}

}  // namespace
