// The player's profile: its fixed texts (star signs, forms of address, the days of a month)
// and the dialogue played through by a headless script that types, chooses and answers as a
// player does, on the kit's world, messages and pictures: the whole first run, a change and an
// undo in the final confirmation, the crown names' refusals and the club's crown names.
#include "game/PlayerProfile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "engine/Application.h"
#include "engine/Fonts.h"
#include "engine/GlobalBlocks.h"
#include "engine/MainWindowHooks.h"
#include "engine/PictureCache.h"
#include "engine/ProcessStart.h"
#include "engine/Random.h"
#include "engine/Screen.h"
#include "engine/TextCanvas.h"
#include "game/StartUp.h"
#include "platform/Cp932.h"
#include "platform/Files.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/SjisText.h"
#include "ui/InputWaits.h"
#include "ui/MessageWindow.h"
#include "ui/MessageWindowHooks.h"
#include "ui/Popup.h"
#include "ui/TextEntryField.h"
#include "ui/views/GameMessageReader.h"
#include "world/FriendsAndSecretaries.h"
#include "world/Owners.h"
#include "world/PlayerRecord.h"

namespace {

using namespace qv;

using qvtest::sj;

std::string utf8(const char* cp932) { return plat::cp932ToUtf8(cp932); }

TEST(ProfileTexts, StarSignsChangeAfterTheirLastDay) {
    const struct {
        std::uint32_t month, day;  // the stored values: month 0-11, day of the month less one
        const char* sign;
    } cases[] = {
        {0, 19, "山羊"},  {0, 20, "水瓶"},  {1, 17, "水瓶"},  {1, 18, "魚"},    {1, 28, "魚"},
        {5, 20, "双子"},  {5, 21, "蟹"},    {8, 22, "乙女"},  {8, 23, "天秤"},  {11, 20, "射手"},
        {11, 21, "山羊"}, {11, 30, "山羊"}, {15, 0, "射手"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8(starSignName(c.month, c.day)), c.sign) << c.month << " " << c.day;
    }
}

TEST(ProfileTexts, FormsOfAddressTakeTheNameTheirRowAndSexAsk) {
    ProfileAnswers& a = profileAnswers();
    const ProfileAnswers saved = a;
    std::strcpy(a.familyName, sj("山田").c_str());
    std::strcpy(a.givenName, sj("花子").c_str());
    const char* male[] = {"山田さん", "花子さん", "山田社長", "山田オーナー", "山田の旦那", "山田親分", "その他"};
    const char* female[] = {"山田さん", "花子さん", "山田社長", "山田オーナー", "花子お嬢さん", "花子の姉御", "その他"};
    for (std::uint32_t row = 0; row < 7; ++row) {
        a.sex = 0;
        EXPECT_EQ(utf8(addressFormText(row)), male[row]) << row;
        a.sex = 1;
        EXPECT_EQ(utf8(addressFormText(row)), female[row]) << row;
    }
    // The longest names still fit the 16 bytes of the form of address.
    std::strcpy(a.familyName, sj("長谷川川").c_str());
    a.sex = 0;
    EXPECT_EQ(utf8(addressFormText(3)), "長谷川川オーナー");
    a = saved;
}

TEST(ProfileTexts, FebruaryOffersTwentyNineDays) {
    const std::uint32_t expected[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (std::uint32_t m = 0; m < 12; ++m) EXPECT_EQ(daysInMonth(m), expected[m]) << m;
    EXPECT_EQ(daysInMonth(40), 31u) << "a month out of range reads as December";
}

// The dialogue on the kit's program folder: the start-up's blocks and tables, the people of
// the world, the message store, the pictures and faces, and the game's main window with its
// procedure, so that the script's keys and text reach the name entry.
class PlayerProfileFlow : public qvtest::HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        savedProgram_ = plat::programFolder();
        plat::setProgramFolder(QV_PROGRAM_DIR);
        ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(QV_PROGRAM_DIR) / "OWDATA.QVL"))
            << "the kit has not filled the program folder " << QV_PROGRAM_DIR;
    }

    void TearDown() override {
        gameMessageWindow().closeMessageWindow();
        closeProfilePanel();
        setTextEntryHooks({});
        setMessageWindowHooks({});
        gameMessageReader.closeMessageFile();
        releaseFaceCache();
        releasePictureCache(mainPictureCache);
        deleteFonts();
        if (main_ != 0) closeScreen(main_);
        main_ = 0;
        // The main canvas would keep the closed screen's surface.
        MainCanvas.attachCanvas(0, nullptr);
        freeAllMemoryBlocks();
        plat::setProgramFolder(savedProgram_);
        HeadlessFixture::TearDown();
    }

    void start(const std::string& script) {
        installHeadless(script);
        freeAllMemoryBlocks();
        const auto exit = runUntilExit([] {
            allocateMemoryBlocks();
            installTextColours();
            loadStartupTables();
        });
        ASSERT_FALSE(exit.has_value()) << "the start-up's tables did not load";
        ASSERT_TRUE(loadOwnerFile());
        ASSERT_TRUE(loadFriendFile());
        ASSERT_TRUE(loadSecretaryFile());
        std::memset(&playerRecord(), 0, sizeof playerRecord());
        newGameInitPlayer();
        profileAnswers() = ProfileAnswers{};
        constructApplication();
        installPrintWaits();
        installMessageWindowHooks();
        installTextEntryHooks();
        plat::WindowSpec spec;
        spec.className = "Quorvel";
        spec.title = "Quorvel";
        spec.proc = mainWindowProc;
        spec.hasMenu = true;
        main_ = plat::backend().createWindow(spec);
        ASSERT_EQ(initApplication(main_, 800, 512, nullptr), 1);
        MainCanvas.attachCanvas(main_, nullptr);
        resetPopupSaveStack();
        modalState = ModalState{};
        setRandomStir(0);
        ASSERT_EQ(initPictureCache(mainPictureCache, GraphMem.data(), GraphMem.size()), 1);
        initFaceCache();
        gameMessageReader.openMessageFile(0x8000);
        createFonts();
    }

    // Runs f; false when the process ended inside it (the script ran out while it waited).
    template <class F>
    bool play(F f) {
        const auto exit = runUntilExit(f);
        if (exit.has_value()) {
            for (const std::string& line : log()) ADD_FAILURE() << line;
        }
        return !exit.has_value();
    }

    plat::WindowHandle main_ = 0;

private:
    std::string savedProgram_;
};

// A script of steps, each a few commands after a pause long enough for the text before it to
// be typed out.
class Script {
public:
    Script& then(const std::string& commands) {
        text_ += "wait 2500\n" + commands + "\n";
        return *this;
    }
    Script& click() { return then("click 100 100"); }
    Script& yes() { return then("key enter"); }
    Script& no() { return then("key esc"); }
    Script& type(const char* utf8Text) { return then(std::string("text \"") + utf8Text + "\"\nwait 300\nkey enter"); }
    // The row of a keyboard choice list, counted from 0.
    Script& choose(int row) {
        std::string keys;
        for (int i = 0; i < row; ++i) keys += "key down\nwait 100\n";
        return then(keys + "key enter");
    }
    Script& number(const char* digits) {
        std::string keys;
        for (const char* d = digits; *d != 0; ++d) keys += std::string("key ") + *d + "\nwait 100\n";
        return then(keys + "key enter");
    }
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

// Where the panel's buttons lie on the screen (the panel stands at the top right).
constexpr int kPanelX = 800 - 472;
std::string itemButton(int item) {
    const int y = item < 4 ? 48 + 32 * item : 240 + 32 * (item - 4);
    return "click " + std::to_string(kPanelX + 62) + " " + std::to_string(y + 14);
}
const std::string kPanelOk = "click " + std::to_string(kPanelX + 372) + " 28";

TEST_F(PlayerProfileFlow, AWholeFirstRunWithAChangeWritesTheAcceptedProfile) {
    Script s;
    // One step of the player a line, with what it answers.
    // clang-format off
    s.click()                                      // the opening
        .type("山田").yes()                        // family name
        .type("花子").yes()                        // given name
        .number("2").number("29").yes()            // birthday: February the 29th
        .choose(1).yes()                           // 女
        .choose(2)                                 // two crown names
        .choose(1).yes()                           // used by sex
        .type("みなと").choose(0).yes()            // the first, before the horse name
        .type("ほくと").choose(1).yes()            // the second, after it
        .yes()                                     // both together
        .click()                                   // a secretary will be introduced
        .click().click()                           // the first candidate
        .choose(2).click()                         // her racing experience
        .choose(0)                                 // no more questions
        .click().click().choose(0)                 // the second candidate, no questions
        .choose(1).yes().click()                   // the second is chosen and greets
        .choose(4).yes()                           // 花子お嬢さん
        .click().no()                              // the summary, then a change
        .then(itemButton(1)).click()               // the birthday
        .number("12").number("24").yes()
        .then(kPanelOk).yes()
        .click()                                   // the colours designer's opening word
        .then("click 756 28").yes();               // 決定 at once, and Yes
    // clang-format on
    start(s.text());
    ASSERT_TRUE(play([] { askPlayerProfile(); }));

    EXPECT_EQ(utf8(playerFamilyName()), "山田");
    EXPECT_EQ(utf8(playerGivenName()), "花子");
    EXPECT_EQ(playerBirthMonth(), 11u);
    EXPECT_EQ(playerBirthDay(), 23u);
    EXPECT_EQ(ownerSex(kPlayerOwnerId), 1u);
    EXPECT_EQ(utf8(playerCrownName(0)), "ミナト") << "hiragana typed into a katakana field";
    EXPECT_EQ(utf8(playerCrownName(1)), "ホクト");
    EXPECT_EQ(playerCrownNamePosition(0), 1u);
    EXPECT_EQ(playerCrownNamePosition(1), 2u);
    EXPECT_EQ(playerCrownNameRule(), 1u);
    EXPECT_EQ(currentSecretary(), 1u);
    EXPECT_EQ(utf8(playerAddressForm()), "花子お嬢さん");
    EXPECT_TRUE(logHas("colours designer 0 stored")) << "the colours come last";
    EXPECT_FALSE(isProfilePanelOpen());
    EXPECT_FALSE(gameMessageWindow().isMessageWindowOpen());
    EXPECT_EQ(popupSaveTop(), 0u) << "every window gave back what it covered";
}

TEST_F(PlayerProfileFlow, CancelInTheFinalConfirmationRestoresTheLastAcceptedProfile) {
    Script s;
    s.click().no()                       // the summary; not yet
        .then(itemButton(2)).click()     // the sex
        .choose(0).yes()                 // 男
        .then("rclick 100 100").yes()    // cancel, and undo the change
        .yes();                          // now it is right
    start(s.text());
    ProfileAnswers& a = profileAnswers();
    std::strcpy(a.familyName, sj("山田").c_str());
    std::strcpy(a.givenName, sj("花子").c_str());
    a.sex = 1;
    a.secretary = 0;
    ASSERT_TRUE(play([this] {
        openProfilePanel();
        openMessageWindow(friendFaceId(0), nullptr, main_);
        confirmProfile();
        closeMessageWindow();
        closeProfilePanel();
    }));
    EXPECT_EQ(profileAnswers().sex, 1u) << "the answers went back to the accepted profile";
    EXPECT_EQ(ownerSex(kPlayerOwnerId), 1u);
    EXPECT_EQ(utf8(playerFamilyName()), "山田");
}

TEST_F(PlayerProfileFlow, ASecondCrownNameLikeTheFirstIsRefusedAndCountZeroAsksAgain) {
    Script s;
    s.choose(0).no()                                   // none? no: the count again
        .choose(2).choose(0).yes()                     // two, no rule
        .type("みなと").choose(0).yes()                // the first, before
        .type("みなと").choose(0).click()              // the same again: refused
        .type("みなと").choose(1).yes()                // the same text after the name
        .yes();
    start(s.text());
    ASSERT_TRUE(play([this] {
        openMessageWindow(friendFaceId(0), nullptr, main_);
        askCrownNames(1);
        closeMessageWindow();
    }));
    const ProfileAnswers& a = profileAnswers();
    EXPECT_EQ(a.crownNameCount, 2u);
    EXPECT_EQ(a.crownNameRule, 0u);
    EXPECT_EQ(utf8(a.crownNames[0]), "ミナト");
    EXPECT_EQ(utf8(a.crownNames[1]), "ミナト");
    EXPECT_EQ(a.crownNamePositions[0], 1u);
    EXPECT_EQ(a.crownNamePositions[1], 2u);
}

TEST_F(PlayerProfileFlow, TheClubsCrownNamesLeaveThePlayersAlone) {
    Script s;
    s.choose(1).type("くらぶ").choose(2).yes();
    start(s.text());
    setPlayerCrownName(0, sj("ミナト").c_str());
    setPlayerCrownNamePosition(0, 1);
    setPlayerCrownNames(1);
    ASSERT_TRUE(play([this] {
        openMessageWindow(friendFaceId(0), nullptr, main_);
        reaskCrownNames(gameMessageWindow());
        closeMessageWindow();
    }));
    EXPECT_EQ(utf8(clubCrownName(0)), "クラブ");
    EXPECT_EQ(ownerCrownNamePosition(kClubOwnerId, 0), 3u);
    EXPECT_EQ(utf8(playerCrownName(0)), "ミナト");
    EXPECT_EQ(playerCrownNamePosition(0), 1u);
}

}  // namespace
