// The name entry window run by a headless script that types through the main window, as a
// player does: what each layout accepts and refuses, Esc, the right button and cancel, the
// crown-name suggestion, the memo that opens with its text, and the window's look with its
// caret and a composition (golden pictures of the frames the script takes).
#include "ui/views/NameEntryWindow.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "engine/GlobalBlocks.h"
#include "engine/MainWindowHooks.h"
#include "engine/ProcessStart.h"
#include "engine/Random.h"
#include "game/StartUp.h"
#include "platform/Cp932.h"
#include "tests/support/SjisText.h"
#include "tests/ui/BoxesFixture.h"
#include "ui/TextEntryField.h"
#include "ui/views/GameMessageReader.h"
#include "versus/rules/HorsePassword.h"
#include "world/HorseNames.h"
#include "world/HorseRecords.h"
#include "world/Owners.h"
#include "world/PlayerRecord.h"

namespace {

using namespace qv;

using qvtest::sj;

// The name entry on the kit's pictures and messages, with the world's tables allocated as the
// start-up leaves them and the field hooked to the main window's procedure.
class NameEntryTest : public qvtest::BoxesFixture {
protected:
    // Also called by hand between the cases of a test, and by the framework after a SetUp with no
    // start(), so it has to work with no window open. The screen is closed while the tables still
    // exist; the memory blocks are freed after it.
    void TearDown() override {
        nameEntryWindow().hide();
        setTextEntryHooks({});
        gameMessageReader.closeMessageFile();
        freeNameAttributes();
        if (main_ != 0) closeScreen(main_);
        main_ = 0;
        freeAllMemoryBlocks();
        BoxesFixture::TearDown();
    }

    // The toolkit's screen with the game's main window procedure, frames written to outDir().
    void start(const std::string& script) {
        installHeadless(script, {}, true);
        // The other toolkit tests leave blocks of their own allocated.
        freeAllMemoryBlocks();
        // Loading may end the process; caught here, that shows up as a failed start rather than
        // the end of the test run.
        const auto exit = runUntilExit([] {
            allocateMemoryBlocks();
            loadStartupTables();
        });
        ASSERT_FALSE(exit.has_value()) << "the start-up's tables did not load";
        ASSERT_TRUE(loadHorseNameAttributes());
        // Owners, player record and used names start out empty, so whether a name is accepted
        // depends only on what the test itself adds after start().
        std::memset(OwnerMem.data(), 0, OwnerMem.size());
        std::memset(&playerRecord(), 0, sizeof playerRecord());
        clearUsedNameIndex();
        constructApplication();
        installTextEntryHooks();
        plat::WindowSpec spec;
        spec.className = "Quorvel";
        spec.title = "Quorvel";
        // Typed text reaches the field by way of the game's own window procedure and the hooks
        // installed above, the same path a player's typing takes.
        spec.proc = mainWindowProc;
        spec.hasMenu = true;
        main_ = plat::backend().createWindow(spec);
        ASSERT_EQ(initApplication(main_, 800, 512, nullptr), 1);
        // The popup save stack, the modal state and the random generator are global and outlive a
        // test. With a fixed seed and no stirring, every start() leads to the same draws, which
        // the suggestion test builds on.
        resetPopupSaveStack();
        modalState = ModalState{};
        setRandomStir(0);
        setRandomSeed(1);
        gameMessageReader.openMessageFile(0x8000);
        // Paints the whole client area in one known colour, so the golden pictures don't depend on
        // what was drawn before.
        Surface& s = screenOfWindow(main_)->surface();
        for (int y = 0; y < s.height(); ++y) {
            for (int x = 0; x < s.width(); ++x) *s.surfacePixelAddress(x, y) = qvtest::kBackdrop;
        }
    }

    // Runs an entry; -2 when the run ended the process (the script ran out while it waited).
    template <class Entry>
    int run(Entry entry) {
        // An entry returns 1 when accepted and 0 when cancelled, so -2 can't be mistaken for
        // either. A text that is wrongly refused usually ends up here, with the window still
        // waiting when the script runs out.
        int result = -2;
        const auto exit = runUntilExit([&] { result = entry(); });
        return exit.has_value() ? -2 : result;
    }

    // Part of a frame the script wrote, in client coordinates.
    qvtest::Rgb555Image frameArea(const std::string& name, const Rect& r) {
        qvtest::Rgb555Image whole;
        EXPECT_TRUE(qvtest::readRgb555Png(outDir() + "/" + name + ".png", whole)) << name;
        qvtest::Rgb555Image part(r.w, r.h);
        for (int y = 0; y < r.h; ++y) {
            for (int x = 0; x < r.w; ++x) {
                // The frame includes the 20 rows of the menu bar: a window at client y 212 is read
                // from row 232. Pixels beyond the frame's edge are left as the new image has them.
                const int fx = r.x + x, fy = r.y + y + 20;  // below the menu bar
                if (fx < whole.width && fy < whole.height) {
                    part.pixels[static_cast<std::size_t>(y * r.w + x)] = whole.at(fx, fy);
                }
            }
        }
        return part;
    }

    // Call it after start(), which clears the player record. Both names get position 1, the front
    // of the horse name, where the suggestion test looks for them.
    static void setCrownNames(const char* first, const char* second, std::uint32_t rule) {
        setPlayerCrownName(0, first);
        setPlayerCrownNamePosition(0, 1);
        setPlayerCrownName(1, second);
        setPlayerCrownNamePosition(1, 1);
        setPlayerCrownNameRule(rule);
        setPlayerCrownNames(2);
    }

    // 0 while no window is open; TearDown closes the screen only when it is set.
    plat::WindowHandle main_ = 0;
};

// The composition is photographed while still open and never reaches the result: only 山田 and the
// later 太 are committed text. The pointer is parked at (400, 200), just above the window, to keep
// it off the picture's controls.
TEST_F(NameEntryTest, AFreeTextTypedThroughTheInputMethodLooksFinished) {
    if (!fontsAvailable()) GTEST_SKIP() << "no IPA fonts";
    start(
        "wait 100\n"
        "move 400 200\n"
        "wait 100\n"
        "text \"山田\"\n"
        "wait 100\n"
        "compose \"たろう\"\n"
        "wait 100\n"
        "frame composing\n"
        "wait 100\n"
        "text \"太\"\n"
        "wait 100\n"
        "frame typed\n"
        "wait 100\n"
        "key enter\n");
    // Room for four full-width characters and the terminator. The old content must not show up in
    // the result.
    char name[9] = "old";
    EXPECT_EQ(run([&] { return enterText(name, sizeof name, 0, 0, -1, -1); }), 1);
    EXPECT_EQ(std::string(name), sj("山田太"));
    EXPECT_TRUE(logHas("text input on")) << "the input method opens with the field";
    EXPECT_TRUE(logHas("text input off")) << "and closes with it";
    EXPECT_FALSE(nameEntryWindow().isWindowOpen());
    // Centred: 272 x 88 in the 800 x 512 client area.
    const Rect window{264, 212, 272, 88};
    EXPECT_TRUE(qvtest::matchesGolden("name_entry", "free_text_composing", frameArea("composing", window)));
    EXPECT_TRUE(qvtest::matchesGolden("name_entry", "free_text_typed", frameArea("typed", window)));
}

// The first Enter is refused and opens the box, the second closes it. The field still holds its ア,
// so typing one more letter makes アオ, which is long enough.
TEST_F(NameEntryTest, OneKatakanaLetterAsAHorseNameIsTooShort) {
    if (!fontsAvailable()) GTEST_SKIP() << "no IPA fonts";
    start(
        "wait 100\n"
        "move 400 320\n"
        "wait 100\n"
        "text \"あ\"\n"
        "wait 100\n"
        "key enter\n"
        "wait 100\n"
        "frame refused\n"
        "wait 100\n"
        "key enter\n"
        "wait 100\n"
        "text \"お\"\n"
        "wait 100\n"
        "key enter\n");
    setCrownNames(sj("ミナト").c_str(), sj("ホクト").c_str(), 0);
    char name[19] = {};
    EXPECT_EQ(run([&] { return enterHorseName(1, name, -1, -1); }), 1);
    EXPECT_EQ(std::string(name), sj("アオ")) << "katakana from the input method; the refused text stayed";
    EXPECT_TRUE(logHas("text input on katakana"));
    // The horse-name window (320 x 80, centred) and the box that says why, under the pointer.
    EXPECT_TRUE(qvtest::matchesGolden("name_entry", "horse_name_too_short", frameArea("refused", Rect{200, 200, 400, 192})));
}

// Each case types a text that must be refused, then one that must be accepted in the same open
// window. The result 1 together with the accepted text proves that the refusal neither closed the
// window nor left anything behind in the field.
TEST_F(NameEntryTest, RefusedTextsKeepTheWindowOpenUntilAnAcceptedOne) {
    const struct {
        const char* what;
        int layout;
        std::string refused;  // typed first; Enter shows a box, Enter closes it, Esc clears
        bool silent;          // refused without a box
        std::string accepted;
    } cases[] = {
        {"a full-width space", kNameLayoutFreeText, sj("山　田"), false, sj("山田")},
        {"a half-width letter", kNameLayoutFreeText, sj("山a"), false, sj("山田")},
        {"a horse's name", kNameLayoutHorseName, sj("ハヤテ"), false, sj("ハヤテオー")},
        {"a kanji in a horse name", kNameLayoutHorseName, sj("青葉"), false, sj("アオバ")},
        {"a young horse's name with a voiced mark", kNameLayoutYoungHorseName, sj("ｶﾞ"), true, sj("ｱｵ")},
        {"an empty young horse's name", kNameLayoutYoungHorseName, "", false, sj("青葉")},
        {"a short text of half-width letters", kNameLayoutShortText, "abc", false, sj("天皇賞")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string script = "wait 100\nmove 400 300\nwait 100\n";
        // The table keeps CP932 text, as the entry functions return it, while the script is
        // written in UTF-8.
        if (!c.refused.empty()) script += "text \"" + plat::cp932ToUtf8(c.refused) + "\"\nwait 100\n";
        script += "key enter\nwait 100\n";
        // This Enter closes the box. A silent refusal has no box, so there the key would go to the
        // field again.
        if (!c.silent) script += "key enter\nwait 100\n";
        // Left out when nothing was typed: Esc on an empty field cancels in layouts that allow it,
        // and the accepted text would never be entered.
        if (!c.refused.empty()) script += "key esc\nwait 100\n";
        script += "text \"" + plat::cp932ToUtf8(c.accepted) + "\"\nwait 100\nkey enter\n";
        start(script);
        // Must follow start(), which clears the used names. ハヤテ is now taken, so the horse-name
        // case refuses it, while the longer ハヤテオー passes.
        addUsedName(sj("ハヤテ").c_str());
        sortUsedNameIndex();
        char text[19] = {};
        const int result = run([&] {
            switch (c.layout) {
                case kNameLayoutHorseName: return enterHorseName(1, text, -1, -1);
                case kNameLayoutYoungHorseName: return enterName19(text);
                case kNameLayoutShortText: return enterShortText(text);
                default: return enterText(text, 9, 0, 0, -1, -1);
            }
        });
        EXPECT_EQ(result, 1);
        EXPECT_EQ(std::string(text), c.accepted);
        // A script belongs to one start, so each case gets a fresh fixture. The framework's own
        // SetUp serves the first case and its TearDown cleans up after the last SetUp here.
        TearDown();
        SetUp();
    }
}

// Five entries in a row, each on a fresh fixture. A cancelled entry returns 0 and leaves an empty
// text; where cancelling isn't allowed, the window must survive the attempt and still accept a
// name typed afterwards.
TEST_F(NameEntryTest, EscClearsFirstAndCancelsOnlyWhereCancellingIsAllowed) {
    {
        SCOPED_TRACE("a short text: the second Esc cancels");
        start("wait 100\ntext \"やま\"\nwait 100\nkey esc\nwait 100\nkey esc\n");
        // Starts non-empty to show that a cancelled entry leaves the buffer empty rather than
        // untouched.
        char text[15] = "x";
        EXPECT_EQ(run([&] { return enterShortText(text); }), 0);
        EXPECT_EQ(std::string(text), "");
    }
    TearDown();
    SetUp();
    {
        SCOPED_TRACE("a horse name: Esc never cancels");
        // The first Esc clears アオ, the next two meet an empty field. Had one of them cancelled,
        // アオバ would have had no window to go to.
        start("wait 100\ntext \"アオ\"\nwait 100\nkey esc\nwait 100\nkey esc\nwait 100\nkey esc\nwait 100\n"
              "text \"アオバ\"\nwait 100\nkey enter\n");
        char text[19] = {};
        EXPECT_EQ(run([&] { return enterHorseName(1, text, -1, -1); }), 1);
        EXPECT_EQ(std::string(text), sj("アオバ"));
    }
    TearDown();
    SetUp();
    {
        SCOPED_TRACE("a free text without cancel: Esc on an empty field does nothing");
        // Tries both ways out, Esc and the right button, before typing anything.
        start("wait 100\nkey esc\nwait 100\nrclick 10 10\nwait 100\ntext \"森\"\nwait 100\nkey enter\n");
        char text[9] = {};
        EXPECT_EQ(run([&] { return enterText(text, sizeof text, 0, 0, -1, -1); }), 1);
        EXPECT_EQ(std::string(text), sj("森"));
    }
    TearDown();
    SetUp();
    {
        SCOPED_TRACE("a young horse's name: the right button cancels");
        start("wait 100\ntext \"ｱｵ\"\nwait 100\nrclick 400 256\n");
        char text[19] = {};
        EXPECT_EQ(run([&] { return enterName19(text); }), 0);
        EXPECT_EQ(std::string(text), "");
    }
    TearDown();
    SetUp();
    {
        SCOPED_TRACE("the cancel button");
        // The short-text window is 152 x 96, centred at (324, 208); cancel lies at (88, 32).
        start("wait 100\ntext \"やま\"\nwait 100\nclick 440 250\n");
        char text[15] = {};
        EXPECT_EQ(run([&] { return enterShortText(text); }), 0);
        EXPECT_EQ(std::string(text), "");
    }
}

// The text has the full length, so it is the check that turns it down and not a missing character.
// After the picture, Enter closes the box, one Esc clears the field and the next cancels, hence
// the result 0.
TEST_F(NameEntryTest, APasswordThatDoesNotDecodeIsRefusedWithItsMessage) {
    if (!fontsAvailable()) GTEST_SKIP() << "no IPA fonts";
    std::string password;
    // 36 full-width letters make 72 bytes; with the terminator they fill the 73-byte buffer.
    for (int i = 0; i < 36; ++i) password += "ア";
    start("wait 100\nmove 400 200\nwait 100\ntext \"" + password +
          "\"\nwait 100\nkey enter\nwait 100\nframe refused\nwait 100\nkey enter\nwait 100\nkey esc\nwait 100\nkey esc\n");
    char text[73] = {};
    const PasswordCheck isPassword = [](const char* typed) { return decodeHorsePassword(nullptr, typed) != 0; };
    EXPECT_EQ(run([&] { return enterPasswordText(text, isPassword); }), 0);
    // The box under the pointer, with game message 34013.
    EXPECT_TRUE(qvtest::matchesGolden("name_entry", "password_refused", frameArea("refused", Rect{100, 120, 600, 180})));
}

// The one password the check below takes.
std::string gTakenPassword;

// A full field (the 72 bytes of a horse password): Backspace takes the character last typed,
// forty of them clear it, and a tap on 決定 right after the pointer came to it counts. The
// password window is 600 x 80, centred at (100, 216): 決定 at (572, 224).
TEST_F(NameEntryTest, AFullPasswordIsEditedFromItsEndAndATapOnOKCounts) {
    std::string first, second;
    for (int i = 0; i < 35; ++i) {
        first += "ア";
        second += "カ";
    }
    const struct {
        const char* what;
        std::string script;
        std::string taken;
    } cases[] = {
        {"a tap on 決定 right after a move",
         "text \"" + first + "イ\"\nwait 100\nmove 100 100\nwait 100\ntap 600 236\n", first + "イ"},
        {"Backspace takes the last character typed",
         "text \"" + first +
             "イ\"\nwait 100\nkey backspace\nwait 100\n"
             "text \"ウ\"\nwait 100\nkey enter\n",
         first + "ウ"},
        {"forty quick Backspaces clear the field",
         "text \"" + first + "イ\"\nwait 100\nrepeat 40\nkey backspace\nend\nwait 100\ntext \"" + second +
             "キ\"\nwait 100\nkey enter\n",
         second + "キ"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        start("wait 100\n" + c.script);
        // Set before the entry runs, because the check captures nothing and compares with this
        // global. Any other text is refused, and the run then ends with -2.
        gTakenPassword = sj(c.taken.c_str());
        char text[73] = {};
        const PasswordCheck isTaken = [](const char* typed) { return typed == gTakenPassword; };
        EXPECT_EQ(run([&] { return enterPasswordText(text, isTaken); }), 1);
        EXPECT_EQ(std::string(text), gTakenPassword);
        TearDown();
        SetUp();
    }
}

// The suggestion is drawn at random, so one try can't show which crowns are possible. Eight tries
// with different draws collect the crowns seen, and the set must match exactly: both names have to
// turn up where both are allowed, and no other may appear where one is ruled out.
TEST_F(NameEntryTest, SuggestionsUseTheCrownNamesTheTogglesLeavePressed) {
    // The horse-name window is 320 x 80, centred at (240, 216): the suggestion button at
    // (248, 40), the crown toggles at (16, 16) and (128, 16).
    const std::string suggest = "click 500 266\nwait 100\n";
    const std::string firstToggle = "click 264 240\nwait 100\n";
    // The rule decides which toggles start out pressed: both under rule 0, the one for the horse's
    // sex under rule 1. The same click on the first toggle therefore leaves the second crown under
    // rule 0, but none for a colt under rule 1.
    const struct {
        const char* what;
        std::uint32_t rule;
        std::uint32_t sex;
        std::string clicks;
        std::set<std::string> crowns;
    } cases[] = {
        {"rule none: either crown name", 0, 0, suggest, {sj("ミナト"), sj("ホクト")}},
        {"rule by sex, a colt: the first", 1, 0, suggest, {sj("ミナト")}},
        {"rule by sex, a filly: the second", 1, 1, suggest, {sj("ホクト")}},
        {"the first toggle released: the second", 0, 0, firstToggle + suggest, {sj("ホクト")}},
        {"no toggle pressed: no crown", 1, 0, firstToggle + suggest, {""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::set<std::string> seen;
        for (int attempt = 0; attempt < 8; ++attempt) {
            start("wait 100\n" + c.clicks + "key enter\n");
            setCrownNames(sj("ミナト").c_str(), sj("ホクト").c_str(), c.rule);
            // Horse 1 is the one named below, so its sex decides the crown under rule 1.
            setHorseSex(1, c.sex);
            // start() sets the same seed each time; without these extra draws all eight tries
            // would suggest the same name.
            for (int skip = 0; skip < attempt; ++skip) randomBelow(2);
            char text[19] = {};
            ASSERT_EQ(run([&] { return enterHorseName(1, text, -1, -1); }), 1);
            const std::string name = text;
            // A crown name here is three full-width characters, 6 bytes. Any other beginning is
            // counted as no crown.
            const std::string crown = name.substr(0, 6);
            seen.insert(crown == sj("ミナト") || crown == sj("ホクト") ? crown : "");
            // Two to nine full-width characters, the limits a typed horse name has to keep as
            // well.
            EXPECT_GE(name.size(), 4u);
            EXPECT_LE(name.size(), 18u);
            TearDown();
            SetUp();
        }
        EXPECT_EQ(seen, c.crowns);
    }
}

// 次走 is typed without moving the caret and must land in front of the old text; after End, the full
// stop must land behind it. Together they show where the caret started and that the old text was
// kept.
TEST_F(NameEntryTest, TheMemoOpensWithItsTextAndTheCaretAtItsStart) {
    start("wait 100\ntext \"次走\"\nwait 100\nkey end\nwait 100\ntext \"。\"\nwait 100\nkey enter\n");
    char memo[45] = {};
    std::strcpy(memo, sj("調子良し").c_str());
    EXPECT_EQ(run([&] { return enterMemoText(memo); }), 1);
    EXPECT_EQ(std::string(memo), sj("次走調子良し。"));
}

// Nine full-width characters are 18 bytes, which with the terminator fill the 19-byte buffer. The
// tenth, コ, is dropped, and Enter still accepts the rest.
TEST_F(NameEntryTest, TenKatakanaInAHorseNameKeepNine) {
    start("wait 100\ntext \"アイウエオカキクケコ\"\nwait 100\nkey enter\n");
    char name[19] = {};
    EXPECT_EQ(run([&] { return enterHorseName(1, name, -1, -1); }), 1);
    EXPECT_EQ(std::string(name), sj("アイウエオカキクケ"));
}

}  // namespace
