// The rows a click opens are framed where the pointer is, in windows away from the screen's
// corner: the race information's registered horses and result, the month's results and the
// rest proposals (one of the entry windows). The pointer comes as the back end delivers a
// player's moves and presses; each frame is read back from the pixels, and each click is known
// by the card or the race information it opens, held against the same window opened directly
// for the horse or the race the row shows.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/Fonts.h"
#include "engine/GlobalBlocks.h"
#include "engine/GroupPictureFile.h"
#include "engine/Palette.h"
#include "game/world/GameState.h"
#include "platform/Cp932.h"
#include "platform/MenuBar.h"
#include "programme/RaceInfo.h"
#include "programme/RestProposal.h"
#include "programme/RotationWindow.h"
#include "programme/Services.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceEligibility.h"
#include "programme/world/RaceKey.h"
#include "programme/world/RaceRightHolders.h"
#include "programme/world/ResultHistory.h"
#include "screens/MonthResults.h"
#include "screens/Services.h"
#include "tests/game/GameUiFixture.h"
#include "tests/support/GoldenPng.h"
#include "ui/Popup.h"
#include "world/HorseNames.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"
#include "world/StableSlots.h"

namespace qv::test {
namespace {

// No row framed; more than one.
constexpr int kNoFramedRow = -1;
constexpr int kSeveralFramedRows = -2;

// A point of the client area and the row framed while the pointer rests there.
struct PointerCase {
    const char* what;
    int x, y;
    int framed;
};

// A click on a row and the horse whose card it opens.
struct CardClick {
    int x, y;
    const char* horse;  // UTF-8
};

// A card is known by its header: the portrait, the name, age, owner, stable and weight (left of
// the buttons).
constexpr Rect kCardHeader{0, 0, 664, 168};

class RowUnderPointerTest : public qvtest::GameUiFixture {
protected:
    void startWorld(const std::string& script) {
        start(script);
        loadCustomGlyphs();
        mainWindowGroup.openGroupFile("MAINWIN.QVL", PackMem.data(), PackMem.size());
        ASSERT_GT(mainWindowGroup.indexRecordCount(), 0);
        // Each page of the race information where it stands first.
        raceInfoPageCorners() = {Point{156, 96}, Point{72, 20}, Point{48, 12}};
    }
    void TearDown() override {
        mainWindowGroup.closeGroupFile();
        GameUiFixture::TearDown();
    }

    // The next horse of the world from *from on of five or six still racing; kNoHorse when none.
    static std::uint32_t nextRacingHorse(std::uint32_t* from) {
        for (; *from < kMainHorseCount; ++*from) {
            const std::uint32_t age = horseAge(*from);
            if (age >= 5 && age <= 6 && isHorseRetired(*from) == 0 && isHorseAtStud(*from) == 0) return (*from)++;
        }
        return kNoHorse;
    }
    // The next racing horse, named as a player names a horse (UTF-8, at most nine characters).
    static std::uint32_t nameHorse(const char* utf8, std::uint32_t* from) {
        const std::uint32_t horse = nextRacingHorse(from);
        std::string name;
        if (horse == kNoHorse || !plat::utf8ToCp932(utf8, name)) return kNoHorse;
        const std::uint32_t id = registerUserHorseName(name.c_str());
        if (id == kNoNamePart) return kNoHorse;
        setHorseNameId(horse, 0, id);
        setHorseNameId(horse, 1, kNoNamePart);
        return horse;
    }
    // The horse of the world's main table with the name; kNoHorse when none has it.
    static std::uint32_t horseNamed(const char* utf8) {
        std::string name;
        if (!plat::utf8ToCp932(utf8, name)) return kNoHorse;
        for (std::uint32_t h = 0; h < kMainHorseCount; ++h) {
            if (std::strcmp(horseName(h), name.c_str()) == 0) return h;
        }
        return kNoHorse;
    }

    qvtest::Rgb555Image frame(const std::string& name) {
        qvtest::Rgb555Image image;
        EXPECT_TRUE(qvtest::readRgb555Png(outDir() + "/" + name + ".png", image)) << name;
        return image;
    }

    // The script's steps that rest the pointer on each case and take a frame named prefix and
    // the case's index.
    static std::string pointAt(const PointerCase* cases, std::size_t n, const std::string& prefix) {
        std::string script;
        for (std::size_t i = 0; i < n; ++i) {
            script += "move " + std::to_string(cases[i].x) + " " + std::to_string(cases[i].y) + "\nwait 150\nframe " +
                      prefix + std::to_string(i) + "\n";
        }
        return script;
    }
    // A click, a frame of what it opened, named so, and the right click that closes that.
    static std::string clickAt(int x, int y, const std::string& name) {
        return "click " + std::to_string(x) + " " + std::to_string(y) + "\nwait 1500\nframe " + name +
               "\nrclick 400 300\nwait 1000\n";
    }
    // For each horse named, a frame of its card opened directly (played by directCards, before
    // the window under test changes anything), named card and its index.
    static std::string directCardFrames(std::size_t n) {
        std::string script;
        for (std::size_t i = 0; i < n; ++i)
            script += "wait 1000\nframe card" + std::to_string(i) + "\nrclick 400 300\n";
        return script;
    }
    void directCards(const CardClick* clicks, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint32_t horse = horseNamed(clicks[i].horse);
            ASSERT_NE(horse, kNoHorse) << clicks[i].horse;
            ASSERT_TRUE(play([horse] { showHorseCard(horse, 0, nullptr); }));
        }
    }

    // Whether every pixel of the one-pixel ring on r (client coordinates) has the colour.
    static bool ringIs(const qvtest::Rgb555Image& image, const Rect& r, Colour colour) {
        const auto is = [&](int x, int y) { return (image.at(x, y + plat::MenuBar::kHeight) & 0x7FFF) == colour; };
        for (int x = r.x; x < r.x + r.w; ++x) {
            if (!is(x, r.y) || !is(x, r.y + r.h - 1)) return false;
        }
        for (int y = r.y; y < r.y + r.h; ++y) {
            if (!is(r.x, y) || !is(r.x + r.w - 1, y)) return false;
        }
        return true;
    }
    void expectFramedRows(const PointerCase* cases, std::size_t n, const std::string& prefix,
                          const std::vector<Rect>& rings, Colour colour) {
        for (std::size_t i = 0; i < n; ++i) {
            SCOPED_TRACE(std::string(cases[i].what) + " (" + std::to_string(cases[i].x) + ", " +
                         std::to_string(cases[i].y) + ")");
            const qvtest::Rgb555Image image = frame(prefix + std::to_string(i));
            int framed = kNoFramedRow;
            for (std::size_t r = 0; r < rings.size(); ++r) {
                if (ringIs(image, rings[r], colour))
                    framed = framed == kNoFramedRow ? static_cast<int>(r) : kSeveralFramedRows;
            }
            EXPECT_EQ(framed, cases[i].framed);
        }
    }
    // Whether the area (client coordinates) holds the same pixels in both frames.
    static bool sameArea(const qvtest::Rgb555Image& a, const qvtest::Rgb555Image& b, const Rect& r) {
        if (a.width != b.width || a.height != b.height) return false;
        for (int y = r.y; y < r.y + r.h; ++y) {
            for (int x = r.x; x < r.x + r.w; ++x) {
                if (a.at(x, y + plat::MenuBar::kHeight) != b.at(x, y + plat::MenuBar::kHeight)) return false;
            }
        }
        return true;
    }
    // Each clicked card (frames prefix + index) against the direct card of its horse (frames
    // card + first + index).
    void expectCards(const CardClick* clicks, std::size_t n, const std::string& prefix, std::size_t first = 0) {
        for (std::size_t i = 0; i < n; ++i) {
            SCOPED_TRACE(std::string(clicks[i].horse) + " clicked at (" + std::to_string(clicks[i].x) + ", " +
                         std::to_string(clicks[i].y) + ")");
            EXPECT_TRUE(
                sameArea(frame(prefix + std::to_string(i)), frame("card" + std::to_string(first + i)), kCardHeader));
        }
    }

    // The skip-th open race of the month at a home track for horses of four and up that no horse
    // plans to run; kNoRaceKey when none.
    static RaceKey unplannedOpenRace(std::uint32_t month, std::uint32_t skip = 0) {
        for (std::uint32_t area = 0; area < 3; ++area) {
            for (std::uint32_t week = 0; week < 4; ++week) {
                for (std::uint32_t day = 0; day < 2; ++day) {
                    for (std::uint32_t number = 0; number < 7; ++number) {
                        const RaceKey k = makeRaceKey(month, week, day, area, number, 0);
                        if (isOpenRaceForOlderHorses(raceOfKey(k)) && !isPlanned(k) && skip-- == 0) return k;
                    }
                }
            }
        }
        return kNoRaceKey;
    }
    static bool isOpenRaceForOlderHorses(RaceId race) {
        return isValidRaceId(race) && raceGrade(race) >= 7 && raceAgeCondition(race) >= 2 &&
               raceSexCondition(race) == 0;
    }
    static bool isPlanned(RaceKey key) {
        for (std::uint32_t h = 0; h < kMainHorseCount; ++h) {
            if (horseNextRace(h).withoutYear() == key) return true;
        }
        return false;
    }
    // This year's result of the race: ten runners, the horses given at their places (kNoHorse:
    // the next racing horse from *from on).
    static void writeResult(RaceKey key, const std::array<std::uint32_t, 10>& placed, std::uint32_t* from) {
        clearResultRecord(key, 0);
        setResultRunnerCount(key, 10, 0);
        for (std::uint32_t place = 0; place < 10; ++place) {
            const std::uint32_t horse = placed[place] != kNoHorse ? placed[place] : nextRacingHorse(from);
            setResultHorseAt(key, place, horse, 0);
            setResultHorseNumberAt(key, place, place * 3 % 10, 0);
            setResultPopularityAt(key, place, place * 7 % 10, 0);
            setResultTimeOffsetAt(key, place, 3 * place, 0);
            setResultWeightCarriedAt(key, place, horseSex(horse) == 0 ? 57 : 55, 0);
            setResultJockeyAt(key, place, horseJockey(horse), 0);
        }
    }
};

// --- The race information -----------------------------------------------------------------

// The 登録馬 page stands at (72, 20), the 結果 page at (48, 12); the rows lie in the window.
Rect registeredRow(int r) { return Rect{72 + 16, 20 + 168 + 24 * r, 304, 24}; }
Rect resultRow(int r) { return Rect{48 + 16, 12 + 88 + 24 * r, 608, 24}; }

constexpr PointerCase kRegisteredPointer[] = {
    {"the 3rd row at its top edge", 200, 236, 2},    {"the 3rd row at its bottom edge", 200, 259, 2},
    {"the 1st row at its left end", 88, 200, 0},     {"the 1st row at its right end", 391, 200, 0},
    {"left of the rows", 87, 200, kNoFramedRow},     {"between the two columns", 392, 200, kNoFramedRow},
    {"above the first row", 200, 187, kNoFramedRow}, {"the row below the last horse", 200, 270, kNoFramedRow},
};
constexpr CardClick kRegisteredClicks[] = {{100, 212, "マリンスケルツォ"}};

constexpr PointerCase kResultPointer[] = {
    {"8th place at its top edge", 300, 268, 7},        {"8th place in its top half", 300, 272, 7},
    {"8th place at its bottom edge", 300, 291, 7},     {"8th place at its left end", 64, 280, 7},
    {"8th place at its right end", 671, 280, 7},       {"7th place at its bottom edge", 300, 267, 6},
    {"1st place at its top edge", 300, 100, 0},        {"left of the rows", 63, 280, kNoFramedRow},
    {"right of the rows", 672, 280, kNoFramedRow},     {"above the first row", 300, 99, kNoFramedRow},
    {"below the last runner", 300, 340, kNoFramedRow},
};
constexpr CardClick kResultClicks[] = {{300, 272, "テンクウフィナーレ"}, {660, 266, "ベガエッジ"}};

TEST_F(RowUnderPointerTest, TheRaceInformationFramesAndOpensTheRowUnderThePointer) {
    // The entry screens' opening leaves the 登録馬 page shown last; the race schedule's opening
    // then shows it, and its 結果 button the result.
    std::string script = directCardFrames(std::size(kRegisteredClicks) + std::size(kResultClicks));
    script += "wait 1000\nrclick 780 500\nwait 1000\n";
    script += pointAt(kRegisteredPointer, std::size(kRegisteredPointer), "registered");
    for (std::size_t i = 0; i < std::size(kRegisteredClicks); ++i)
        script += clickAt(kRegisteredClicks[i].x, kRegisteredClicks[i].y, "registeredcard" + std::to_string(i));
    script += "click 656 108\nwait 1000\n";
    script += pointAt(kResultPointer, std::size(kResultPointer), "result");
    for (std::size_t i = 0; i < std::size(kResultClicks); ++i)
        script += clickAt(kResultClicks[i].x, kResultClicks[i].y, "resultcard" + std::to_string(i));
    script += "rclick 780 500\n";
    startWorld(script);

    // An open race for four-year-olds and up ran in March; it is April. Ten runners, the 7th and
    // the 8th named by the player.
    setCurrentDate(3, 0, 0);
    const RaceKey key = unplannedOpenRace(2);
    ASSERT_NE(key, kNoRaceKey);
    std::uint32_t from = 0;
    std::array<std::uint32_t, 10> placed;
    placed.fill(kNoHorse);
    placed[6] = nameHorse("ベガエッジ", &from);
    placed[7] = nameHorse("テンクウフィナーレ", &from);
    ASSERT_NE(placed[6], kNoHorse);
    ASSERT_NE(placed[7], kNoHorse);
    writeResult(key, placed, &from);
    // Three horses that hold no right of the race plan it, the richest first in the 登録馬 rows.
    const char* const planning[3] = {"リバーアヴァロン", "マリンスケルツォ", "スピードエメラルド"};
    for (std::uint32_t i = 0; i < 3; ++i) {
        while (from < kMainHorseCount && inRaceRightList(raceRightKind(raceOfKey(key)), from) != 0) ++from;
        const std::uint32_t horse = nameHorse(planning[i], &from);
        ASSERT_NE(horse, kNoHorse) << planning[i];
        setHorseClassEarningsStored(horse, 3000 - 1000 * i);
        setHorseNextRace(horse, key, 1);
        ASSERT_EQ(horseNextRace(horse).withoutYear(), key) << planning[i];
    }

    directCards(kRegisteredClicks, std::size(kRegisteredClicks));
    directCards(kResultClicks, std::size(kResultClicks));
    ASSERT_TRUE(play([key] { showRaceInfo(key, 2, kNoHorse); }));
    ASSERT_TRUE(play([key] { showRaceInfo(key, 0, kNoHorse); }));

    std::vector<Rect> registered, result;
    for (int r = 0; r < 12; ++r) registered.push_back(registeredRow(r));
    for (int r = 0; r < 16; ++r) result.push_back(resultRow(r));
    expectFramedRows(kRegisteredPointer, std::size(kRegisteredPointer), "registered", registered, kRoyalBlue);
    expectFramedRows(kResultPointer, std::size(kResultPointer), "result", result, kRoyalBlue);
    expectCards(kRegisteredClicks, std::size(kRegisteredClicks), "registeredcard");
    expectCards(kResultClicks, std::size(kResultClicks), "resultcard", std::size(kRegisteredClicks));
}

// The race: 阪神's 6th race of the Sunday (its cell on the schedule's first page).
constexpr int kRaceArea = 1, kRaceDay = 1, kRaceNumber = 5;

// The 登録馬 page opened from the race schedule of a rotation, where its ローテ button hands the
// race to the trainer: the pointer rests on the first row until it is framed, then jumps onto
// ローテ and presses it at once, before a tick finds it off the rows. The frame is written while
// the trainer talks, the race information still up under his words.

TEST_F(RowUnderPointerTest, RotationPressedRightAfterARowLeavesNoFrameUnderTheTrainersWords) {
    // The schedule opens on this week; its 次週 button shows next week, where the race's cell is
    // clicked. The race information opens on the 登録馬 page its last opening showed.
    std::string script = "wait 1000\nrclick 780 500\n";
    script += "wait 1000\nclick 760 28\nwait 1000\nclick " + std::to_string(80 + 320 * kRaceDay + 160) + " " +
              std::to_string(56 + 150 * kRaceArea + 20 * kRaceNumber + 10) + "\nwait 1500\n";
    script += "move 200 200\nwait 300\nframe framed\nclick 684 120\nwait 1500\nframe talk\n";
    // No to the trainer's question, then the schedule closed.
    script += "key esc\nwait 1500\nkey esc\nwait 1500\nkey esc\nwait 1500\n";

    startWorld(script);
    std::uint32_t from = 0;
    const std::uint32_t horse = nextRacingHorse(&from);
    ASSERT_NE(horse, kNoHorse);
    setHorseOwner(horse, kPlayerOwner);
    ASSERT_LT(addOwnHorse(horse), kStableSlotCount);
    // It is April's first week; the race is an open one of the second week at a home track that
    // the horse may run and no horse plans.
    setCurrentDate(3, 0, 0);
    const RaceKey key = makeRaceKey(3, 1, kRaceDay, kRaceArea, kRaceNumber, 0);
    ASSERT_TRUE(isOpenRaceForOlderHorses(raceOfKey(key)));
    ASSERT_FALSE(isPlanned(key));
    ASSERT_NE(canEnterRace(key, horse), 0u);
    // Two horses that hold no right of the race plan it: the 登録馬 page's rows.
    for (std::uint32_t i = 0; i < 2; ++i) {
        while (from < kMainHorseCount && inRaceRightList(raceRightKind(raceOfKey(key)), from) != 0) ++from;
        const std::uint32_t planner = nextRacingHorse(&from);
        ASSERT_NE(planner, kNoHorse);
        setHorseNextRace(planner, key, 1);
    }

    // From the entry screens the race information opens on the 登録馬 page.
    ASSERT_TRUE(play([key] { showRaceInfo(key, 2, kNoHorse); }));
    RotationWindow rotation;
    ASSERT_TRUE(play([&] {
        rotation.openRotationWindow(horse);
        rotation.onAddRace();
        rotation.hide();
    }));

    EXPECT_TRUE(ringIs(frame("framed"), registeredRow(0), kRoyalBlue)) << "the row under the pointer is framed";
    // Any of the frame's blue along the row's top edge, below the menu bar.
    const qvtest::Rgb555Image talk = frame("talk");
    const Rect row = registeredRow(0);
    int blue = 0;
    for (int x = row.x; x < row.x + row.w; ++x)
        blue += (talk.at(x, row.y + plat::MenuBar::kHeight) & 0x7FFF) == (kRoyalBlue & 0x7FFF) ? 1 : 0;
    EXPECT_EQ(blue, 0);
}

// --- The month's results ------------------------------------------------------------------

// The window stands at (208, 32); a row's frame is a ring in the list's green with one in royal
// blue inside it.
Rect monthResultInnerRing(int r) { return Rect{208 + 16 + 1, 32 + 56 + 2 + 20 * r + 1, 542, 18}; }

constexpr PointerCase kMonthPointer[] = {
    {"the 2nd row at its top edge", 300, 110, 1},
    {"the 2nd row at its bottom edge", 300, 129, 1},
    {"the 2nd row at its left end", 224, 120, 1},
    {"the 2nd row at its right end", 767, 120, 1},
    {"the 1st row", 500, 95, 0},
    {"left of the rows", 223, 120, kNoFramedRow},
    {"right of the rows", 768, 120, kNoFramedRow},
    {"above the first row", 300, 89, kNoFramedRow},
    {"below the last row", 300, 150, kNoFramedRow},
};

// A click on a row and the row whose race information it opens.
struct RaceClick {
    int x, y;
    std::uint32_t row;
};
constexpr RaceClick kMonthClicks[] = {{300, 110, 1}, {760, 149, 2}};

TEST_F(RowUnderPointerTest, TheMonthsResultsFrameTheRowUnderThePointerAndOpenItsRace) {
    // The race information of each row clicked, opened directly first.
    std::string script;
    for (std::size_t i = 0; i < std::size(kMonthClicks); ++i)
        script += "wait 1000\nframe race" + std::to_string(i) + "\nrclick 780 500\n";
    script += "wait 1000\n" + pointAt(kMonthPointer, std::size(kMonthPointer), "month");
    for (std::size_t i = 0; i < std::size(kMonthClicks); ++i)
        script += "click " + std::to_string(kMonthClicks[i].x) + " " + std::to_string(kMonthClicks[i].y) +
                  "\nwait 1500\nframe monthrace" + std::to_string(i) + "\nrclick 780 500\nwait 1000\n";
    script += "click 712 40\n";  // 閉じる
    startWorld(script);

    // Three of March's open races, where three horses the player named came 1st, 2nd and 3rd.
    setCurrentDate(3, 0, 0);
    const char* const runners[3] = {"リバーアヴァロン", "マリンスケルツォ", "スピードエメラルド"};
    std::array<std::uint16_t, 3> horses{};
    std::array<RaceKey, 3> keys{};
    std::array<std::uint32_t, 3> words{};
    std::uint32_t from = 0;
    for (std::uint32_t i = 0; i < 3; ++i) {
        horses[i] = static_cast<std::uint16_t>(nameHorse(runners[i], &from));
        ASSERT_NE(horses[i], kNoHorse) << runners[i];
        keys[i] = unplannedOpenRace(2, i);
        ASSERT_NE(keys[i], kNoRaceKey);
        std::array<std::uint32_t, 10> placed;
        placed.fill(kNoHorse);
        placed[i] = horses[i];
        writeResult(keys[i], placed, &from);
        // As a result names a race: with the horse's age at it.
        keys[i].setYear(horseAge(horses[i]));
        // 1st, 2nd and 3rd place, with their money.
        words[i] =
            (15u - i) << 28 | raceGrade(raceOfKey(keys[i])) << 24 | (3000u - 1000u * i) << 8 | (keys[i].word() & 0xFFu);
    }
    for (const RaceClick& c : kMonthClicks) {
        const RaceKey key = keys[c.row];
        const std::uint32_t horse = horses[c.row];
        ASSERT_TRUE(play([key, horse] { showRaceInfo(key, 4, horse); }));
    }
    MonthResultsWindow window;
    ASSERT_TRUE(play([&] {
        window.showMonthRaceResults(3, horses.data(), keys.data(), words.data());
        runModal(mainWindowHandle());
        window.closeMonthResults();
    }));

    std::vector<Rect> rings;
    for (int r = 0; r < 3; ++r) rings.push_back(monthResultInnerRing(r));
    expectFramedRows(kMonthPointer, std::size(kMonthPointer), "month", rings, kRoyalBlue);
    // From a month's results the race information opens on the result, at (48, 12).
    const Rect result{48, 12, 704, 488};
    for (std::size_t i = 0; i < std::size(kMonthClicks); ++i) {
        SCOPED_TRACE("row " + std::to_string(kMonthClicks[i].row));
        EXPECT_TRUE(sameArea(frame("monthrace" + std::to_string(i)), frame("race" + std::to_string(i)), result));
    }
}

// --- The rest proposals ---------------------------------------------------------------------

// Three rows: the dialog is 160 high, at (40, 176). A row's cell is the band 16 high inside its
// row, from x 64 to 679, outlined in royal blue.
Rect restProposalCell(int r) { return Rect{40 + 64, 176 + 40 + 24 * r + 4, 616, 16}; }

constexpr PointerCase kRestPointer[] = {
    {"the 2nd row at its top edge", 300, 244, 1},          {"the 2nd row at its bottom edge", 300, 259, 1},
    {"the 2nd row at its left end", 104, 250, 1},          {"the 2nd row at its right end", 719, 250, 1},
    {"the gap above the 2nd row", 300, 243, kNoFramedRow}, {"the gap below the 2nd row", 300, 260, kNoFramedRow},
    {"left of the rows", 103, 250, kNoFramedRow},          {"right of the rows", 720, 250, kNoFramedRow},
    {"below the last row", 300, 290, kNoFramedRow},
};
constexpr CardClick kRestClicks[] = {{300, 250, "テンクウフィナーレ"}, {700, 283, "マリンスケルツォ"}};

TEST_F(RowUnderPointerTest, TheRestProposalsFrameTheRowUnderThePointerAndOpenItsCard) {
    std::string script = directCardFrames(std::size(kRestClicks));
    script += "wait 1000\n" + pointAt(kRestPointer, std::size(kRestPointer), "rest");
    for (std::size_t i = 0; i < std::size(kRestClicks); ++i)
        script += clickAt(kRestClicks[i].x, kRestClicks[i].y, "restcard" + std::to_string(i));
    script += "click 700 300\n";  // 決定
    startWorld(script);

    const char* const proposed[3] = {"ベガエッジ", "テンクウフィナーレ", "マリンスケルツォ"};
    std::array<std::uint16_t, 4> horses{0, 0, 0, static_cast<std::uint16_t>(kNoHorse)};
    std::uint32_t from = 0;
    for (std::uint32_t i = 0; i < 3; ++i) {
        horses[i] = static_cast<std::uint16_t>(nameHorse(proposed[i], &from));
        ASSERT_NE(horses[i], kNoHorse) << proposed[i];
    }
    directCards(kRestClicks, std::size(kRestClicks));
    RestProposalWindow window;
    ASSERT_TRUE(play([&] {
        window.openRestProposal(3, horses.data());
        runModal(mainWindowHandle());
        window.closeEntryWindow();
    }));

    std::vector<Rect> cells;
    for (int r = 0; r < 3; ++r) cells.push_back(restProposalCell(r));
    expectFramedRows(kRestPointer, std::size(kRestPointer), "rest", cells, kRoyalBlue);
    expectCards(kRestClicks, std::size(kRestClicks), "restcard");
}

}  // namespace
}  // namespace qv::test
