// Code names the message ids it uses: no call passes a bare message number and no message
// variable is compared with or set to one, over the game's sources; and the scanner itself on
// small sources, each case a way of writing a number or a name.
#include "tests/layers/BareIds.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

std::string listedBareIds(const std::vector<qvtest::BareId>& ids) {
    std::string out;
    for (const qvtest::BareId& id : ids) out += "\n  " + qvtest::describe(id);
    return out;
}

TEST(BareMessageIds, TheGameNamesEveryMessageItUses) {
    const std::vector<qvtest::BareId> ids =
        qvtest::findBareIdsInTree(QV_SOURCE_DIR, qvtest::kFoldersNotYetNamed, qvtest::kFoldersWithPictureNumbers);
    EXPECT_TRUE(ids.empty()) << ids.size()
                             << " bare id(s); name a message on its @ line in data/messages (data/messages/README.md), "
                                "a picture in its table (data/pictures/README.md):"
                             << listedBareIds(ids);
}

struct BareIdCase {
    const char* what;
    const char* source;
    const char* found;  // what the scanner reports, or "" for nothing
};

TEST(BareMessageIds, TheScannerTellsNumbersFromNames) {
    const BareIdCase cases[] = {
        {"a number to messageText", "f(messageText(38015));", "messageText(38015)"},
        {"a number with a suffix", "printMessage(messageText(7011u), 1, 1);", "messageText(7011u)"},
        {"a small number alone", "messageText(6);", "messageText(6)"},
        {"a name", "messageText(msg::AskJockeyComments);", ""},
        {"a name and an offset", "messageText(msg::BigRaceTitles + kind * 2 + 1);", ""},
        {"a number and an offset", "messageText(45000 + kind);", "messageText(45000 + kind)"},
        {"a choice of numbers", "messageText(won ? 7011 : 7012);", "messageText(won ? 7011 : 7012)"},
        {"the message argument of formatMessage",
         "formatMessage(45056,\n    name, 12000);", "formatMessage(45056, name, 12000)"},
        {"a number in another argument", "formatMessage(msg::Prize, 12000, 3);", ""},
        {"a message parameter declared in the source",
         "void say(std::uint32_t message, int wait);\nvoid f() { say(2004, 1); say(msg::A, 1000); }",
         "say(2004, 1)"},
        {"a MessageNumber parameter in second place",
         "bool ask(int face, MessageNumber question) { return true; }\nvoid f() { ask(5, 2043); }", "ask(5, 2043)"},
        {"a comment and a string", "// messageText(2004)\nf(\"messageText(2004)\"); /* messageText(1) */", ""},
        {"a member call", "talk.sayMessage(26000, 1);", "sayMessage(26000, 1)"},
        {"a comparison", "if (line2Message == 5195) {}", "line2Message == 5195"},
        {"a comparison the other way", "if (5195u != lastMessage) {}", "5195u != lastMessage"},
        {"a store", "record.message = 2004;", "message = 2004"},
        {"a none value", "if (line2Message == 0) {}", ""},
        {"a MessageNumber constant", "constexpr MessageNumber kNoMoneyForAny = 2004;", "MessageNumber kNoMoneyForAny = 2004"},
        {"a MessageNumber from a name", "constexpr MessageNumber kFirst = msg::Explanation;", ""},
        {"an enumeration of messages", "enum : MessageNumber {\n    kAsk = 1100,\n    kDone = msg::Done,\n};",
         "kAsk = 1100"},
        {"a count is no message", "messageCount = 2004; messages.resize(2004);", ""},
    };
    for (const BareIdCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string code = qvtest::codeOnly(c.source);
        qvtest::MessageFunctions functions = qvtest::knownMessageFunctions();
        qvtest::addDeclaredMessageFunctions(code, functions);
        const std::vector<qvtest::BareId> ids = qvtest::findBareIds(code, "x.cpp", functions);
        if (std::string(c.found).empty()) {
            EXPECT_TRUE(ids.empty()) << listedBareIds(ids);
        } else {
            ASSERT_EQ(ids.size(), 1u) << listedBareIds(ids);
            EXPECT_EQ(ids[0].what, c.found);
        }
    }
}

TEST(BareMessageIds, TheScannerTellsPictureNumbersFromNames) {
    const BareIdCase cases[] = {
        {"a key declared with a number", "constexpr GroupPictureKey kHallBackground = 71;",
         "GroupPictureKey kHallBackground = 71"},
        {"a picture declared with a number", "constexpr PictureId kOkNormal = 970;", "PictureId kOkNormal = 970"},
        {"a table of keys", "constexpr GroupPictureKey kBackgrounds[] = {150, 151};",
         "GroupPictureKey kBackgrounds[] = {150, 151}"},
        {"a key from a name", "constexpr GroupPictureKey kHall = pic::mainwin::MemorialHall;", ""},
        {"a table of a name and its neighbour",
         "constexpr GroupPictureKey k[2] = {pic::mainwin::Card, pic::mainwin::Card + 1};", ""},
        {"a table of names", "constexpr GroupPictureKey kBackgrounds[] = {pic::mainwin::A, pic::mainwin::B};", ""},
        {"a parameter", "void draw(GroupPictureKey key, int x);", ""},
        {"a none value", "PictureId picture = -1;", ""},
        {"a start value", "GroupPictureKey key = 0;", ""},
        {"a number to drawGroupPicture", "mainWindowGroup.drawGroupPicture(121, 0, 0, kRasterCopy, canvas);",
         "drawGroupPicture(121, 0, 0, kRasterCopy, canvas)"},
        {"a name to drawGroupPicture", "mainWindowGroup.drawGroupPicture(pic::mainwin::Series, 0, 0, 1, c);", ""},
        {"a button's pictures", "new PushButton(kBoxOkCode, (w - 56) / 2, y, 56, 24, 966, 967, -1, 0);",
         "PushButton(kBoxOkCode, (w - 56) / 2, y, 56, 24, 966, 967, -1, 0)"},
        {"a button's named pictures", "new PushButton(kOk, 728, 16, 56, 24, pic::Close, pic::ClosePressed, -1, 0);",
         ""},
    };
    for (const BareIdCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<qvtest::BareId> ids = qvtest::findBarePictureIds(qvtest::codeOnly(c.source), "x.cpp");
        if (std::string(c.found).empty()) {
            EXPECT_TRUE(ids.empty()) << listedBareIds(ids);
        } else {
            ASSERT_EQ(ids.size(), 1u) << listedBareIds(ids);
            EXPECT_EQ(ids[0].what, c.found);
            EXPECT_TRUE(ids[0].picture);
        }
    }
}

TEST(BareMessageIds, AHeadersMessageFunctionsCountWhereItIsIncludedAndFoldersOnTheListAreSkipped) {
    const qvtest::TempFolder root("bare-ids");
    auto write = [&](const std::string& file, const std::string& text) {
        fs::create_directories((root / file).parent_path());
        std::ofstream(root / file) << text;
    };
    write("game/Talk.h", "void talk(std::uint32_t message);\n");
    write("game/Week.cpp", "#include \"game/Talk.h\"\nvoid week() {\n    talk(3001);\n}\n");
    write("screens/Other.cpp", "void other() { talk(3001); }\n");  // another talk()
    write("events/Ball.cpp", "void ball() { messageText(3002); }\n");
    write("events/Picture.cpp", "constexpr GroupPictureKey kBall = 75;\n");
    const std::vector<qvtest::BareId> ids = qvtest::findBareIdsInTree(root.path(), {"events"}, {"events"});
    ASSERT_EQ(ids.size(), 1u) << listedBareIds(ids);
    EXPECT_EQ(qvtest::describe(ids[0]).substr(0, 30), "game/Week.cpp:3: talk(3001): a");
    EXPECT_EQ(qvtest::findBareIdsInTree(root.path(), {}, {"events"}).size(), 2u);
    EXPECT_EQ(qvtest::findBareIdsInTree(root.path(), {"events"}, {}).size(), 2u);
}

}  // namespace
