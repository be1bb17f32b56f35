// The one reader of the kit's sources: the comment rule and line numbers, a missing source,
// tables read by their header's column names, and cell faults named by file, line and column.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>

#include "tools/kit/DataReader.h"

namespace {

namespace fs = std::filesystem;

// Flattens lines to pairs of number and text, so one comparison checks the numbering and the texts
// together.
std::vector<std::pair<std::uint32_t, std::string>> numbered(const std::vector<kit::DataLine>& lines) {
    std::vector<std::pair<std::uint32_t, std::string>> out;
    for (const kit::DataLine& line : lines) out.emplace_back(line.number, line.text);
    return out;
}

TEST(DataLines, OneCommentRuleForEverySource) {
    // In these cases a # opens a comment where the line starts or a blank stands before it, and a
    // blank or the line's end follows. "F#m" and "E/G#" have no blank before the sign,
    // "#hash-word" has none after it. The blanks before a comment go with it: "x #y stays, x # y
    // goes" is kept as "x #y stays, x".
    const struct {
        const char* text;
        const char* kept;  // the line as read; nullptr when it is dropped
    } cases[] = {
        {"# a comment", nullptr},
        {"   \t# an indented comment", nullptr},
        {"#", nullptr},
        {"#\tafter a tab", nullptr},
        {"tempo 86   # a note after the setting", "tempo 86"},
        {"a\tb\t# after the last cell", "a\tb"},
        {"section A F#m | C#7 | E/G#", "section A F#m | C#7 | E/G#"},
        {"## a heading of a help page", "## a heading of a help page"},
        {"#..##..#", "#..##..#"},
        {"#hash-word is data", "#hash-word is data"},
        {"x #y stays, x # y goes", "x #y stays, x"},
        {"CRLF line\r", "CRLF line"},
    };
    for (const auto& c : cases) {
        kit::DataLines source;
        source.parse(std::string("first\n") + c.text + "\nlast\n", "t.txt");
        std::vector<std::pair<std::uint32_t, std::string>> expected = {{1, "first"}};
        if (c.kept != nullptr) expected.emplace_back(2, c.kept);
        expected.emplace_back(3, "last");
        EXPECT_EQ(numbered(source.lines()), expected) << c.text;
    }
}

TEST(DataLines, BlankLinesAreKeptOnlyWhereAsked) {
    kit::DataLines source;
    source.parse("title: t\n\n# gone\nparagraph\n  \nend", "page.txt");
    using Lines = std::vector<std::pair<std::uint32_t, std::string>>;
    EXPECT_EQ(numbered(source.lines()), (Lines{{1, "title: t"}, {4, "paragraph"}, {6, "end"}}));
    EXPECT_EQ(numbered(source.linesWithBlanks()),
              (Lines{{1, "title: t"}, {2, ""}, {4, "paragraph"}, {5, "  "}, {6, "end"}}))
        << "a comment line is left out, not turned into a blank one";
    EXPECT_EQ(source.where(4), "page.txt:4: ");
}

TEST(DataLines, AMissingSourceIsAFaultUnlessOptional) {
    // The process id makes it unlikely that a file of this name exists.
    const std::string path = (fs::temp_directory_path() / ("qv-no-such-source-" + std::to_string(::getpid()))).string();
    kit::DataLines lines;
    std::string error;
    EXPECT_FALSE(lines.read(path, error));
    EXPECT_EQ(error, path + ": cannot be read");

    // Cleared so that the text printed if the next call fails is that call's own.
    error.clear();
    EXPECT_TRUE(lines.read(path, error, kit::Presence::Optional)) << error;
    // An optional source that is absent reads successfully, so a caller has to ask present() to
    // learn that there was none.
    EXPECT_FALSE(lines.present());
    EXPECT_TRUE(lines.lines().empty());

    kit::DataTable table;
    EXPECT_FALSE(table.read(path, error));
    EXPECT_EQ(error, path + ": cannot be read");
    error.clear();
    // Absence passes here although a source with no header line is refused by parse(): an optional
    // table that is absent is not held to the header rule.
    EXPECT_TRUE(table.read(path, error, kit::Presence::Optional)) << error;
    EXPECT_FALSE(table.present());
    EXPECT_EQ(table.rowCount(), 0u);
}

TEST(DataTable, ColumnsAreFoundByTheirHeaderName) {
    kit::DataTable table;
    std::string error;
    // The same columns in another order, cells padded with spaces.
    const char* text = "# people\nface\tname\tsex\n 310 \t 岩井 \t1\n\n12\t山本\t0\n";
    ASSERT_TRUE(table.parse(text, "people.tsv", error)) << error;
    EXPECT_EQ(table.headerLine(), 2u);
    ASSERT_EQ(table.rowCount(), 2u);
    kit::TableRow row = table.row(0, error);
    EXPECT_EQ(row.line(), 3u);
    EXPECT_EQ(row.text("name"), "岩井");
    // Padding is cut before the cell is read, so " 310 " gives 310.
    EXPECT_EQ(row.number("face", 0, 1023), 310u);
    // word() returns the position of the cell in the list of allowed words, not its value: "1" is
    // the fourth entry, hence 3.
    EXPECT_EQ(row.word("sex", {"man", "woman", "0", "1"}), 3u);
    EXPECT_TRUE(row.ok()) << error;
    EXPECT_EQ(table.row(1, error).line(), 5u);
    // The order of the names asked for is free; here it differs from the header's.
    EXPECT_TRUE(table.expectColumns({"sex", "face", "name"}, error)) << error;
    EXPECT_TRUE(table.expectRows(2, error)) << error;
}

TEST(DataTable, MalformedTablesAreRefusedNamingTheLine) {
    // A trailing tab opens one more, empty cell, so the row "1, tab, 2, tab" counts as 3 cells.
    // The table without a header has no line to blame, and its message names just the file.
    const struct {
        const char* what;
        const char* text;
        const char* error;
    } cases[] = {
        {"a row short of a cell", "a\tb\tc\n1\t2\t3\n1\t2\n", "t.tsv:3: 2 cells, the header names 3 columns"},
        {"a row with a cell too many", "a\tb\n1\t2\t\n", "t.tsv:2: 3 cells, the header names 2 columns"},
        {"a column named twice", "# x\na\tb\ta\n", "t.tsv:2: the header names a column twice"},
        {"a column without a name", "a\t\tc\n", "t.tsv:1: the header names a column twice or leaves one unnamed"},
        {"no header", "# only comments\n\n", "t.tsv: no header line naming the columns"},
    };
    for (const auto& c : cases) {
        kit::DataTable table;
        std::string error;
        EXPECT_FALSE(table.parse(c.text, "t.tsv", error)) << c.what;
        // rfind from position 0 matches at the very start alone, so this tests for a prefix. The
        // wording for a repeated name is also how the message for an unnamed column begins.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.what << ": " << error;
    }
}

TEST(DataTable, TheHeaderMustHoldExactlyTheColumnsAReaderTakes) {
    kit::DataTable table;
    std::string error;
    // parse() accepts the misspelt "faec", since it checks the table's shape; which names belong
    // there is known to the reader that calls expectColumns().
    ASSERT_TRUE(table.parse("# t\nid\tname\tfaec\n0\ta\t1\n", "t.tsv", error));
    // Two faults are present, "face" lacking and "faec" unknown, and the lacking column is the one
    // reported.
    EXPECT_FALSE(table.expectColumns({"id", "name", "face"}, error));
    EXPECT_EQ(error, "t.tsv:2: column 'face': missing from the header");
    EXPECT_FALSE(table.expectColumns({"id", "name"}, error));
    EXPECT_EQ(error, "t.tsv:2: column 'faec': not a column of this table");
    EXPECT_FALSE(table.expectRows(3, error));
    EXPECT_EQ(error, "t.tsv: 3 rows expected, 1 found");
    // A reader asking for a column the header lacks is told so, naming the header's line.
    kit::TableRow row = table.row(0, error);
    row.number("face", 0, 9);
    EXPECT_FALSE(row.ok());
    EXPECT_EQ(error, "t.tsv:2: column 'face': missing from the header");
}

TEST(TableRow, ACellFaultNamesFileLineAndColumn) {
    using Read = std::function<void(kit::TableRow&)>;
    // Both ends of a range belong to it: 7 passes for 0 to 7, 8 does not. 1234567890 is refused
    // although it lies below 4000000000, so the limit is not the sole test. numbers<3> wants
    // exactly three entries, while list() takes a varying count, reads "-" as empty and refuses a
    // gap such as "1,,3".
    const struct {
        const char* cell;
        Read read;
        const char* error;  // empty when the cell reads
    } cases[] = {
        {"7", [](kit::TableRow& r) { r.number("x", 0, 7); }, ""},
        {"8", [](kit::TableRow& r) { r.number("x", 0, 7); }, "'8' is not a number from 0 to 7"},
        {"-1", [](kit::TableRow& r) { r.number("x", 0, 7); }, "'-1' is not a number from 0 to 7"},
        {"1234567890", [](kit::TableRow& r) { r.number("x", 0, 4000000000u); }, "is not a number"},
        {"", [](kit::TableRow& r) { r.number("x", 0, 7); }, "'' is not a number from 0 to 7"},
        {"1,2,3", [](kit::TableRow& r) { r.numbers<3>("x", 3); }, ""},
        {"1,2", [](kit::TableRow& r) { r.numbers<3>("x", 3); }, "must hold 3 numbers"},
        {"1,,3", [](kit::TableRow& r) { r.list("x", 3); }, "holds '', not a number up to 3"},
        {"1,4", [](kit::TableRow& r) { r.list("x", 3); }, "holds '4', not a number up to 3"},
        {"-", [](kit::TableRow& r) { EXPECT_TRUE(r.list("x", 3).empty()); }, ""},
        {"01001", [](kit::TableRow& r) { r.flags<5>("x"); }, ""},
        {"0102", [](kit::TableRow& r) { r.flags<4>("x"); }, "must be 4 digits 0 or 1, not '0102'"},
        {"混", [](kit::TableRow& r) { EXPECT_EQ(r.word("x", {"-", "混"}), 1u); }, ""},
        {"牝", [](kit::TableRow& r) { r.word("x", {"-", "混"}); }, "'牝' is none of -, 混"},
        {"\xF0\x9F\x90\x8E", [](kit::TableRow& r) { r.cp932("x"); }, "has a character CP932 cannot hold"},
    };
    for (const auto& c : cases) {
        kit::DataTable table;
        std::string error;
        ASSERT_TRUE(table.parse(std::string("# t\nid\tx\n0\t") + c.cell + "\n", "dir/t.tsv", error)) << error;
        kit::TableRow row = table.row(0, error);
        c.read(row);
        if (std::string(c.error).empty()) {
            EXPECT_TRUE(row.ok()) << c.cell << ": " << error;
            continue;
        }
        EXPECT_FALSE(row.ok()) << c.cell;
        // The place has to open the message; the reason may stand anywhere in it.
        EXPECT_EQ(error.rfind("dir/t.tsv:3: column 'x': ", 0), 0u) << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(TableRow, TheFirstFaultOfARowIsKept) {
    kit::DataTable table;
    std::string error;
    ASSERT_TRUE(table.parse("a\tb\tc\nx\t9\t1\n", "t.tsv", error));
    kit::TableRow row = table.row(0, error);
    EXPECT_EQ(row.number("a", 0, 9), 0u);
    // The cell holds a valid 9, yet 0 comes back because column a has already failed. A caller can
    // thus read a whole row and test ok() once at the end, but must not use the values before
    // that.
    EXPECT_EQ(row.number("b", 0, 9), 0u) << "a row already at fault reads its low values";
    row.fail("c", "a later fault");
    EXPECT_EQ(error, "t.tsv:2: column 'a': 'x' is not a number from 0 to 9");
}

// Every tab-separated table of data/ has a header and rows of its width.
TEST(DataTable, EveryTableOfTheKitsSourcesHasAHeaderAndRowsOfItsWidth) {
    std::size_t tables = 0;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(QV_SOURCE_DIR) / "data")) {
        if (entry.path().extension() != ".tsv") continue;
        kit::DataTable table;
        std::string error;
        // EXPECT rather than ASSERT, so one faulty table does not hide faults in the others.
        EXPECT_TRUE(table.read(entry.path().string(), error)) << error;
        EXPECT_GT(table.rowCount(), 0u) << entry.path();
        ++tables;
    }
    // A lower bound, so that a walk which finds few or no tables cannot pass unnoticed. New tables
    // need no change here; removing some may.
    EXPECT_GE(tables, 28u);
}

}  // namespace
