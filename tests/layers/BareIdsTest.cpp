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

// Each entry starts with a line break, so the list can follow a failure's opening sentence
// directly; no ids give an empty string.
std::string listedBareIds(const std::vector<qvtest::BareId>& ids) {
    std::string out;
    for (const qvtest::BareId& id : ids) out += "\n  " + qvtest::describe(id);
    return out;
}

// Both skip lists come from BareIds.h, so taking a folder off a list there widens this check
// without a change here. A failure prints the count and then one line per id.
TEST(BareMessageIds, TheGameNamesEveryMessageItUses) {
    const std::vector<qvtest::BareId> ids =
        qvtest::findBareIdsInTree(QV_SOURCE_DIR, qvtest::kFoldersNotYetNamed, qvtest::kFoldersWithPictureNumbers);
    EXPECT_TRUE(ids.empty()) << ids.size()
                             << " bare id(s); name a message on its @ line in data/messages (data/messages/README.md), "
                                "a picture in its table (data/pictures/README.md):"
                             << listedBareIds(ids);
}

// One row for the two scanner tests below. A row expects either nothing or exactly one finding,
// and the text in found must equal BareId::what to the character, so a source with two faulty
// places would fail as a row.
struct BareIdCase {
    const char* what;
    const char* source;
    const char* found;  // what the scanner reports, or "" for nothing
};

// Each source takes the same steps as a file of the tree: blank comments and literals, add the
// functions the source itself declares, then scan. The expected text is the finding on one line,
// so the break inside the formatMessage call comes back as a single space.
TEST(BareMessageIds, TheScannerTellsNumbersFromNames) {
    // The place of an argument decides as much as its value. In formatMessage(msg::Prize, 12000,
    // 3) the 12000 is no message argument and passes, and ask(5, 2043) is reported because its
    // MessageNumber parameter stands in place 1. A lone 6 given to messageText is reported, while
    // the 2 and the 1 in an offset from msg::BigRaceTitles are not.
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
        // Adds the row's description to a failure inside this pass of the loop; without it the
        // message would not tell which source failed.
        SCOPED_TRACE(c.what);
        // Has to come before both scans, which expect text already through codeOnly. The row with
        // a comment and a string depends on it: its three messageText calls must be gone before
        // the search.
        const std::string code = qvtest::codeOnly(c.source);
        // A copy for each row, so that a function declared in one source, such as say or ask, is
        // not known to the rows after it.
        qvtest::MessageFunctions functions = qvtest::knownMessageFunctions();
        qvtest::addDeclaredMessageFunctions(code, functions);
        const std::vector<qvtest::BareId> ids = qvtest::findBareIds(code, "x.cpp", functions);
        // Compares the text and not the pointer: an empty found means the scanner must stay
        // silent.
        if (std::string(c.found).empty()) {
            EXPECT_TRUE(ids.empty()) << listedBareIds(ids);
        } else {
            // ASSERT and not EXPECT, because ids[0] below needs an element. It leaves the whole
            // test, so the rows after a failing one do not run.
            ASSERT_EQ(ids.size(), 1u) << listedBareIds(ids);
            EXPECT_EQ(ids[0].what, c.found);
        }
    }
}

// The same steps with the picture functions. A table or a button gives one finding however many
// bare numbers it holds: {150, 151} is reported once, as the whole declaration.
TEST(BareMessageIds, TheScannerTellsPictureNumbersFromNames) {
    // What counts as a name is the fine point here. pic::mainwin::Card + 1 and kLegs + 2 pass,
    // since a pic:: name or a k constant carries the number, but 320 + (coat == 0 ? 1 : 0) and 156
    // + turn are reported although they hold variables. The values -1 and 0 pass as none and start
    // values. In the button rows 966 and 967 fall in the range of button pictures (850-1330),
    // while the position 728 beside named pictures lies below it and passes.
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
        {"a sum to drawGroupPicture",
         "mainWindowGroup.drawGroupPicture(static_cast<GroupPictureKey>(156 + turn), 0, 0, kRasterCopy, *this);",
         "drawGroupPicture(static_cast<GroupPictureKey>(156 + turn), 0, 0, kRasterCopy, *this)"},
        {"a choice to drawGroupPicture", "g.drawGroupPicture(east ? 91 : 92, 0, 0, kRasterCopy, *this);",
         "drawGroupPicture(east ? 91 : 92, 0, 0, kRasterCopy, *this)"},
        {"a name and an offset to drawCachedPicture",
         "drawCachedPicture(mainPictureCache, pic::HoroscopeSigns + 3 * s, 592, 128, kRasterCopy, *this);", ""},
        {"an index into a table of pictures",
         "drawCachedPicture(mainPictureCache, kPictures[std::min(kind, 4u)], 16, y, kRasterTransparent, *this);", ""},
        {"an alias of a name",
         "constexpr GroupPictureKey kLegs = pic::horsegrp::Legs;\nconst GroupPictureKey legs[2] = {kLegs + 2, kLegs + 4};",
         ""},
        {"a number to drawCachedPicture", "drawCachedPicture(mainPictureCache, 605, 32, 16, kRasterTransparent, *this);",
         "drawCachedPicture(mainPictureCache, 605, 32, 16, kRasterTransparent, *this)"},
        {"a number to tilePicture", "tilePicture(*this, 0, 0, 800, 512, 669, kRasterCopy);",
         "tilePicture(*this, 0, 0, 800, 512, 669, kRasterCopy)"},
        {"a key computed from a number", "const GroupPictureKey background = 320 + (coat == 0 ? 1 : 0);",
         "GroupPictureKey background = 320 + (coat == 0 ? 1 : 0)"},
        {"a picture of arithmetic", "const PictureId p = 27 * theme + 105 + k;", "PictureId p = 27 * theme + 105 + k"},
        {"a table over lines", "constexpr GroupPictureKey kLegs[4] = {\n    312, 313,\n    314, 316};",
         "GroupPictureKey kLegs[4] = { 312, 313, 314, 316}"},
        {"a table of records", "constexpr Logo kLogos[] = {{637, 26}};\nconstexpr GroupPictureKey k[] = {pic::A, 7};",
         "GroupPictureKey k[] = {pic::A, 7}"},
        {"a function that returns a number", "PictureId themeTile(int theme) {\n    return theme == 0 ? 687 : 5;\n}",
         "return theme == 0 ? 687 : 5"},
        {"a function that returns a name", "PictureId themeTile(int theme) { return pic::Tile + theme; }", ""},
        {"a function's declaration", "PictureId themeTile(int theme);", ""},
        {"a picture parameter declared in the source",
         "void layer(TextCanvas& c, GroupPictureKey key, int x, int y);\nvoid f() { layer(c, 312, 16, 120); layer(c, "
         "pic::horsegrp::Legs, 16, 120); }",
         "layer(c, 312, 16, 120)"},
        {"a button's pictures", "new PushButton(kBoxOkCode, (w - 56) / 2, y, 56, 24, 966, 967, -1, 0);",
         "PushButton(kBoxOkCode, (w - 56) / 2, y, 56, 24, 966, 967, -1, 0)"},
        {"a button made by make_unique",
         "b = std::make_unique<PushButton>(kClose, 688, 8, 90, 30, 1282, 1283, -1, 0);",
         "PushButton>(kClose, 688, 8, 90, 30, 1282, 1283, -1, 0)"},
        {"a radio button's pictures", "new PictureRadioButton(kValueId, 285, 272, 32, 32, 850, 851, -1, 0);",
         "PictureRadioButton(kValueId, 285, 272, 32, 32, 850, 851, -1, 0)"},
        {"a button's named pictures", "new PushButton(kOk, 728, 16, 56, 24, pic::Close, pic::ClosePressed, -1, 0);",
         ""},
        {"a button's pictures by offset",
         "new PictureRadioButton(kId + i, 338, 47 + 32 * i, 112, 24, pic::Gear + i, pic::GearPressed + i, -1, 0);", ""},
    };
    for (const BareIdCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string code = qvtest::codeOnly(c.source);
        // Again a fresh copy, so that layer, declared in one row with its key in place 1, stays
        // unknown to the others.
        qvtest::MessageFunctions functions = qvtest::knownPictureFunctions();
        qvtest::addDeclaredPictureFunctions(code, functions);
        const std::vector<qvtest::BareId> ids = qvtest::findBarePictureIds(code, "x.cpp", functions);
        if (std::string(c.found).empty()) {
            EXPECT_TRUE(ids.empty()) << listedBareIds(ids);
        } else {
            ASSERT_EQ(ids.size(), 1u) << listedBareIds(ids);
            EXPECT_EQ(ids[0].what, c.found);
            // Message and picture ids share one type and one list, so the flag has to be set for a
            // reader to tell them apart.
            EXPECT_TRUE(ids[0].picture);
        }
    }
}

// Builds a small tree with two headers that declare functions, callers with and without the
// include, and one folder to skip. The four scans at the end differ just in their skip lists, so
// the changes in the count show what each list does.
TEST(BareMessageIds, AHeadersMessageAndPictureFunctionsCountWhereItIsIncludedAndFoldersOnTheListAreSkipped) {
    const qvtest::TempFolder root("bare-ids");
    // The folders are made first because ofstream does not create them. The stream is a temporary,
    // closed at the end of its statement, so the text is on disk before the scan reads it.
    auto write = [&](const std::string& file, const std::string& text) {
        fs::create_directories((root / file).parent_path());
        std::ofstream(root / file) << text;
    };
    write("game/Talk.h", "void talk(std::uint32_t message);\n");
    write("game/Week.cpp", "#include \"game/Talk.h\"\nvoid week() {\n    talk(3001);\n}\n");
    // Calls talk and layer with numbers but includes neither header, so it must add nothing to the
    // counts below.
    write("screens/Other.cpp", "void other() { talk(3001); layer(canvas, 669); }\n");  // other functions
    write("ui/Layers.h", "void layer(TextCanvas& canvas, GroupPictureKey key);\n");
    write("news/Paper.cpp", "#include \"ui/Layers.h\"\nvoid paper() {\n    layer(canvas, 669);\n}\n");
    // One bare message and, in the next file, one bare picture in the same folder, so that each
    // skip list can be seen to act on its own kind.
    write("events/Ball.cpp", "void ball() { messageText(3002); }\n");
    write("events/Picture.cpp", "constexpr GroupPictureKey kBall = 75;\n");
    // With events skipped for both kinds, the message in game/Week.cpp and the picture in
    // news/Paper.cpp are left.
    const std::vector<qvtest::BareId> ids = qvtest::findBareIdsInTree(root.path(), {"events"}, {"events"});
    ASSERT_EQ(ids.size(), 2u) << listedBareIds(ids);
    EXPECT_EQ(qvtest::describe(ids[0]).substr(0, 30), "game/Week.cpp:3: talk(3001): a");
    EXPECT_EQ(qvtest::describe(ids[1]).substr(0, 37), "news/Paper.cpp:3: layer(canvas, 669):");
    EXPECT_TRUE(ids[1].picture);
    // Messages are no longer skipped in events, so messageText(3002) joins the first two; the
    // picture 75 stays skipped.
    EXPECT_EQ(qvtest::findBareIdsInTree(root.path(), {}, {"events"}).size(), 3u);
    // The other way round: the picture 75 joins and the message 3002 stays out, so the first list
    // does not hide pictures.
    EXPECT_EQ(qvtest::findBareIdsInTree(root.path(), {"events"}, {}).size(), 3u);
    // Skipping news for pictures also drops layer(canvas, 669), which leaves talk(3001) alone.
    EXPECT_EQ(qvtest::findBareIdsInTree(root.path(), {"events"}, {"events", "news"}).size(), 1u);
}

}  // namespace
