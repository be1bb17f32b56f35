// No id, command, race, text limit or racetrack is written as a number where its name belongs
// in the game's code; and the search itself on a small tree of one line each.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/layers/IncludeLayers.h"
#include "tests/layers/NumberLiterals.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using qvtest::LiteralKind;

// Runs findNumberLiterals over the real tree, where it must find nothing, and over a one-file tree
// for each row of a table of cases, where it must find exactly one number of the stated kind or
// none. The rows that must be found come first, and the near misses that must be left alone follow
// them, so both a search that grows too narrow and one that grows too wide will fail. The layers
// come from gameLayers() in both tests, which means a row's path has to lie in a folder the table
// names for its file to be read. The two helpers only turn findings into failure text.
const char* literalKindName(LiteralKind kind) {
    switch (kind) {
        case LiteralKind::Id: return "id";
        case LiteralKind::CaseLabel: return "case label";
        case LiteralKind::EventCode: return "event code";
        case LiteralKind::TextLimit: return "text limit";
        case LiteralKind::Track: return "track";
    }
    // The switch has no default, so a compiler can warn when a new kind has no case; this return
    // serves a value outside the enum.
    return "?";
}

std::string listedLiterals(const std::vector<qvtest::NumberLiteral>& found) {
    std::string out;
    for (const qvtest::NumberLiteral& f : found) {
        out += "\n  " + f.file + ":" + std::to_string(f.line) + ": " + literalKindName(f.kind) + ": " + f.text;
    }
    return out;
}

TEST(NumberLiterals, TheGamesCodeNamesTheNumbersItUses) {
    // The folders to search come from the table. If it was read only in part, the folders of the
    // remaining rows would go unsearched and an empty result would prove little, so the test stops
    // here.
    ASSERT_EQ(qvtest::gameLayersProblem(), "");
    const std::vector<qvtest::NumberLiteral> found = qvtest::findNumberLiterals(QV_SOURCE_DIR, qvtest::gameLayers());
    // The failure text lists all the findings at once and says where the names of each kind are
    // kept, so one run is enough to see what has to be named.
    EXPECT_TRUE(found.empty()) << found.size()
                               << " number(s) written where a name belongs: name a race key or race in "
                                  "data/races/keys.tsv, a picture or face in data/pictures, a window's commands "
                                  "in its enum class of commands (switch on commandOf), a scroll bar's codes by "
                                  "their names (kScrollLineUp), a text printed whole with kNoTextLimit, a track by "
                                  "its region or name (programme/world/RaceTracks.h):"
                               << listedLiterals(found);
}

// The snippets are searched as text and never compiled, so they may use names that are declared
// nowhere and leave statements unfinished.
TEST(NumberLiterals, EachLineThatWritesANumberWhereANameBelongsIsFound) {
    // The kind comes last and defaults to Id, so rows for ids and rows that expect nothing can
    // leave it out.
    struct Case {
        const char* what;
        const char* file;
        const char* lines;
        bool found;
        LiteralKind kind = LiteralKind::Id;
    };
    // The label rows sit around the limits, which are 100 for decimal and 0x100 for other bases.
    // Octal 0400 and binary 0b100000000 are both 256 and are found, while 0xBA is 186 and passes.
    // 0x8141 passes as a character, with lead byte 0x81 and trail byte 0x41; 0xE009 has a possible
    // lead byte, but its trail byte 0x09 is below 0x40, so it is found. In "case 61: case 1539:"
    // the first label passes and the second is reported. A line gives at most one finding, even
    // when it holds two such numbers.
    const Case cases[] = {
        {"a key made of a hex literal", "programme/world/Plan.cpp", "return RaceKey::fromData(0x5F40);", true},
        {"a key made of a decimal literal", "news/rules/Topic.cpp", "f(RaceKey::fromData( 24384), 0);", true},
        {"a key made of a braced literal", "stable/Pasture.cpp", "return RaceKey::fromData(std::uint16_t{0x5F40});",
         true},
        {"a key made of a cast literal", "events/Scenes.cpp",
         "at(RaceKey::fromData(static_cast<std::uint16_t>(24384)));", true},
        {"a key's word compared with a literal", "stable/Pasture.cpp", "if (key.word() == 0x5F40) return;", true},
        {"a literal compared with a key's word", "events/Scenes.cpp", "if (0x6F48u != next.word()) return;", true},
        {"a face made of a literal", "game/SaveLoad.cpp", "constexpr FaceKey kFace = FaceKey::fromData(403);", true},
        {"a face made of a braced literal", "world/Secretaries.cpp", "return FaceKey::fromData(std::uint32_t{0});",
         true},
        {"a message made of a literal", "ui/Box.cpp", "show(MessageNumber::fromData(7011));", true},
        {"a race made of a literal", "raceday/rules/Forecast.cpp", "if (race == RaceId::fromData(637u)) return;", true},
        {"a race's number compared with a literal", "race/Commentary.cpp", "if (currentRaceId().number() != 1263) f();",
         true},
        {"a literal compared with a race's number", "versus/rules/Files.cpp", "return 131 == race.number();", true},
        {"a race's switch value made of a literal", "raceday/AwayTrip.cpp", "if (race == RaceId::Value{175}) return;",
         true},
        {"a race's switch value cast from a literal", "news/rules/Topic.cpp",
         "case static_cast<RaceId::Value>(1135): break;", true},
        {"a case label of three digits", "stable/HomeScreen.cpp", "        case 256:", true, LiteralKind::CaseLabel},
        {"case labels on one line", "game/rules/Campaigns.cpp", "case 61: case 1539: return 1;", true,
         LiteralKind::CaseLabel},
        {"a case label of an unsigned literal", "programme/world/Data.cpp", "case 774u: return 0;", true,
         LiteralKind::CaseLabel},
        {"a case label of a scroll bar's code in hex", "raceday/TicketWindow.cpp", "    case 0xE001:", true,
         LiteralKind::CaseLabel},
        {"a case label in lower-case hex", "raceday/TicketWindow.cpp", "case 0xe00c: return;", true,
         LiteralKind::CaseLabel},
        {"a case label of a short hex number", "ui/ListWindow.cpp", "case 0x100: break;", true, LiteralKind::CaseLabel},
        {"a case label with digit separators", "race/RaceCommentary.cpp", "case 1'263: return;", true,
         LiteralKind::CaseLabel},
        {"a case label in binary", "stable/HomeScreen.cpp", "case 0b100000000: return;", true, LiteralKind::CaseLabel},
        {"a case label in octal", "stable/HomeScreen.cpp", "case 0400: return;", true, LiteralKind::CaseLabel},
        {"a case label of a long literal", "game/rules/Campaigns.cpp", "case 1539UL: return 1;", true,
         LiteralKind::CaseLabel},
        {"a command after a character's case label", "ui/TextArea.cpp", "case 0x8141: case 0xE009:", true,
         LiteralKind::CaseLabel},
        {"an event's code compared with a command", "stable/FarmVisit.cpp", "if (event.code == 259) leave();", true,
         LiteralKind::EventCode},
        {"an event's code in a run of commands", "stable/FarmVisit.cpp",
         "if (event.code >= 256 && event.code <= 258) show(event.code - 256);", true, LiteralKind::EventCode},
        {"a command compared with an event's code", "stable/TrainerVisit.cpp", "if (0x101 != e->code) return;", true,
         LiteralKind::EventCode},
        {"an event's code compared with a scroll bar's code", "screens/Lists.cpp", "return event.code == 0xE009u;",
         true, LiteralKind::EventCode},
        {"a text printed with the bare limit", "raceday/Board.cpp", "printText(8, 8, name, 0xFFFF);", true,
         LiteralKind::TextLimit},
        {"a text put with the bare limit", "engine/TextCanvas.cpp", "putText(text, 0xffff);", true,
         LiteralKind::TextLimit},
        {"a limit on the call's next line", "news/Paper.cpp",
         "canvas.printText(kColumnX + 8, row * kRowHeight,\n                 \"(%s)\", 0xFFFF);", true,
         LiteralKind::TextLimit},
        {"a track compared with a number", "race/RaceViewer.cpp", "if (track < 10 || track >= 47) {", true,
         LiteralKind::Track},
        {"a number compared with a track", "honours/HonoursScreen.cpp", "if (10 <= track) return;", true,
         LiteralKind::Track},
        {"the current race's track", "race/RaceCommentary.cpp", "if (currentRaceTrack() == 0) longRace();", true,
         LiteralKind::Track},
        {"a race's track id", "programme/world/RaceData.cpp", "return raceTrackId(f(race)) >= 48 ? 2 : 0;", true,
         LiteralKind::Track},
        {"a record's track", "raceday/Card.cpp", "if (row.race.track > 27) return;", true, LiteralKind::Track},
        {"a face read from a record", "world/Jockeys.h", "return FaceKey::fromData(Face::get(id));", false},
        {"a track's region by name", "race/RaceViewer.cpp", "if (!isOverseasTrack(track)) {", false},
        {"a track compared with a named one", "events/Single.cpp", "if (raceCardTrack() != kTokyoTrack) return;",
         false},
        {"a yes-or-no of a track", "race/RaceViewer.cpp", "if (race->raceIsLocalTrack() != 0) return;", false},
        {"a track's straight", "race/Turn.cpp", "if (trackStraightLength(t) < 400) return;", false},
        {"a course's index among its tracks", "versus/Course.cpp", "if (course.trackIndex < 0) return;", false},
        {"a music track", "engine/SoundManager.cpp", "if (track < 0 || track > 99) return -1;", false},
        {"the tracks' own header", "programme/world/RaceTracks.h", "return track <= 60;", false},
        {"a key read from a record", "world/HorseRecords.h", "return RaceKey::fromData(NextRace::get(id));", false},
        {"a key's word stored", "world/StableSlots.cpp", "storeLittle<std::uint16_t>(at, key.word());", false},
        {"a race read from a record", "world/PlayerRecord.cpp", "return RaceId::fromData(Race::get(slot));", false},
        {"a race by its name", "race/Commentary.cpp", "if (currentRaceId() != race_id::AutumnMile) f();", false},
        {"a race key's number of the day", "programme/Rows.cpp", "if (key.number() == 11) return;", false},
        {"a message's section", "ui/Script.cpp", "if (n.number() >= 1000) load(n.number() / 1000);", false},
        {"a case label of two digits", "race/RaceTitleCard.cpp", "case 61: return 26;", false},
        {"a case label of a character code", "ui/TextArea.cpp", "case 0x8141: case 0x8142:", false},
        {"a case label of a character literal", "ui/MessageScript.cpp", "case '{': return left <= right;", false},
        {"a case label of a small hex number", "engine/Format.cpp", "case 0x20: case 0x63:", false},
        {"a case label of a byte's code in hex", "platform/common/WindowSystem.cpp",
         "case 0xBA: return m.shift ? ':' : ';';", false},
        {"an event's code compared with a key", "stable/RaceGearDialog.cpp", "if (event.code != 13) return 0;", false},
        {"an event's code compared with a name", "stable/FarmVisit.cpp", "if (event.code == kConfirmCommand) return;",
         false},
        {"a case label of a name", "stable/HomeScreen.cpp", "case HomeCommand::HorseInfo:", false},
        {"a number in a comment", "stable/HomeScreen.cpp", "return;  // case 256: was the office", false},
        {"a text printed with a limit of its own", "raceday/Board.cpp", "printText(8, 8, name, 0xFFF);", false},
        {"a text printed whole by name", "raceday/Board.cpp", "printText(8, 8, name, kNoTextLimit);", false},
        {"0xFFFF inside the text's argument", "raceday/Board.cpp", "printText(8, 8, f(0xFFFF), 18);", false},
        {"the kit's own tables", "tools/kit/RaceCalendarCheck.cpp", "at(RaceKey::fromData(0x5F40)); case 256:", false},
        {"the key's own header", "programme/world/RaceKey.h", "kNoRaceKey = RaceKey::fromData(std::uint16_t{0xFFFF});",
         false},
    };
    // The path in a row matters as much as its text. A comparison of track with a number is found
    // under race/ but left alone under engine/, and the same fromData call on a hex literal is
    // found in programme/world/Plan.cpp but not under tools/ or in the race key's own header.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A folder for each row keeps the file of one row out of the count of the next.
        const qvtest::TempFolder root("number-literals");
        fs::create_directories((root / c.file).parent_path());
        std::ofstream(root / c.file) << "// a file\n" << c.lines << "\n";
        // A file in a folder the table lacks is not walked. A row that expects a finding would
        // then fail, but one that expects none would pass without testing anything, so a new row
        // needs a folder from the table.
        const std::vector<qvtest::NumberLiteral> found = qvtest::findNumberLiterals(root.path(), qvtest::gameLayers());
        // The count is exact, so a line reported twice fails too. The assertion also guards
        // found[0] below, which does not exist when the search came back empty.
        ASSERT_EQ(found.size(), c.found ? 1u : 0u) << listedLiterals(found);
        if (c.found) {
            EXPECT_EQ(found[0].file, c.file);
            EXPECT_EQ(found[0].line, 2);
            // The search tries the kinds in a fixed order, id, case label, event code, text limit
            // and track, and keeps the first that matches. Comparing the kind shows that a line
            // was found for the intended reason and not caught by an earlier pattern.
            EXPECT_EQ(found[0].kind, c.kind);
        }
    }
}

}  // namespace
