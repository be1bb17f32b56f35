// The one reader of the kit's sources under data/ (data/README.md describes the format).
// Every source is read as numbered lines under one comment rule; a tab-separated table is read
// by the column names of its header. A fault reads "file:line: column 'x': what is wrong".
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

// Whether a source may be absent. A missing required source is a fault; a missing optional
// one reads as present() false and empty.
enum class Presence { Required, Optional };

struct DataLine {
    std::uint32_t number = 0;  // counted from 1, comments and blank lines included
    std::string text;          // without the line end (LF or CR LF)
};

// Where the comment of a line starts, or npos. A comment is a '#' standing as a word of its
// own (at the start of the line or after a space or tab, and followed by a space, a tab or the
// line's end); it runs to the end of the line. Any other '#' is data: the sharp of F#5, a set
// pixel of a glyph row, the "## " of a help page's heading.
std::size_t commentStart(std::string_view text);

// A source as lines, comments dropped: a line that holds only a comment is left out, a
// comment after text is cut off with the spaces before it.
class DataLines {
public:
    bool read(const std::string& path, std::string& error, Presence presence = Presence::Required);
    // The same for a text already in memory; path names it in messages.
    void parse(std::string_view text, const std::string& path);

    const std::string& path() const { return path_; }
    bool present() const { return present_; }
    // The lines that are neither comments nor blank.
    const std::vector<DataLine>& lines() const { return lines_; }
    // Every line but the comments, blank ones kept as empty texts: for pages whose paragraphs
    // and blocks blank lines separate.
    const std::vector<DataLine>& linesWithBlanks() const { return withBlanks_; }
    // "path:line: ", the start of a message about that line.
    std::string where(std::uint32_t line) const;

private:
    std::string path_;
    bool present_ = false;
    std::vector<DataLine> lines_;
    std::vector<DataLine> withBlanks_;
};

class TableRow;

// A tab-separated table: the first line that is neither a comment nor blank is the header,
// naming the columns; every later such line is a row with exactly one cell per column. Cells
// are trimmed of spaces at both ends.
class DataTable {
public:
    struct Row {
        std::uint32_t line = 0;
        std::vector<std::string> cells;
    };

    bool read(const std::string& path, std::string& error, Presence presence = Presence::Required);
    bool parse(std::string_view text, const std::string& path, std::string& error);

    const std::string& path() const { return path_; }
    bool present() const { return present_; }
    std::uint32_t headerLine() const { return headerLine_; }
    const std::vector<std::string>& columns() const { return columns_; }
    // The index of a column, or columns().size() when the header has none of that name.
    std::size_t columnIndex(std::string_view name) const;
    const std::vector<Row>& rows() const { return rows_; }
    std::size_t rowCount() const { return rows_.size(); }

    // A fault naming the header's line unless the header holds exactly these columns, in any
    // order: a column missing, or one no reader takes (a misspelt name would be ignored).
    bool expectColumns(std::initializer_list<std::string_view> names, std::string& error) const;
    // A fault naming the file unless the table has exactly count rows.
    bool expectRows(std::size_t count, std::string& error) const;

    // Row index for reading; its first fault goes to error.
    TableRow row(std::size_t index, std::string& error) const;

private:
    bool build(const DataLines& source, std::string& error);

    std::string path_;
    bool present_ = false;
    std::uint32_t headerLine_ = 0;
    std::vector<std::string> columns_;
    std::vector<Row> rows_;
};

// Reads the cells of one row by column name. The first fault is kept (later reads return
// their low value and change nothing), so a reader takes every field and then asks ok().
class TableRow {
public:
    TableRow(const DataTable& table, const DataTable::Row& row, std::string& error)
        : table_(table), row_(row), error_(error) {}

    bool ok() const { return ok_; }
    std::uint32_t line() const { return row_.line; }

    const std::string& text(std::string_view column);
    // The text in CP932; a fault when a character has no CP932 code.
    std::string cp932(std::string_view column);
    // A decimal number from low to high.
    std::uint32_t number(std::string_view column, std::uint32_t low, std::uint32_t high);
    // Comma-separated numbers up to high; "-" is none.
    std::vector<std::uint32_t> list(std::string_view column, std::uint32_t high);
    // Exactly N comma-separated numbers up to high.
    template <std::size_t N>
    std::array<std::uint32_t, N> numbers(std::string_view column, std::uint32_t high) {
        std::array<std::uint32_t, N> out{};
        const std::vector<std::uint32_t> values = list(column, high);
        if (ok_ && values.size() != N) fail(column, "must hold " + std::to_string(N) + " numbers");
        for (std::size_t i = 0; ok_ && i < N; ++i) out[i] = values[i];
        return out;
    }
    // N digits 0 or 1.
    template <std::size_t N>
    std::array<bool, N> flags(std::string_view column) {
        std::array<bool, N> out{};
        const std::string& t = text(column);
        if (!ok_) return out;
        if (t.size() != N || t.find_first_not_of("01") != std::string::npos) {
            fail(column, "must be " + std::to_string(N) + " digits 0 or 1, not '" + t + "'");
            return out;
        }
        for (std::size_t i = 0; i < N; ++i) out[i] = t[i] == '1';
        return out;
    }
    // The index of the cell's text among words.
    std::uint32_t word(std::string_view column, std::initializer_list<std::string_view> words);
    std::uint32_t word(std::string_view column, const std::vector<std::string>& words);

    // Records a fault of one cell: "path:line: column 'x': problem".
    void fail(std::string_view column, const std::string& problem);
    // Records a fault of the row as a whole: "path:line: problem".
    void failRow(const std::string& problem);

private:
    const DataTable& table_;
    const DataTable::Row& row_;
    std::string& error_;
    bool ok_ = true;
};

// Parses a decimal number of at most nine digits; false for anything else.
bool parseDecimal(std::string_view text, std::uint32_t& value);

// The sources the kit has read since it started, for the build's record of what each output
// depends on: every file read, the folder of a file looked for and not found, and every folder
// listed (a file added there changes the folder). The readers above note theirs; a writer that
// reads or lists sources itself notes them with noteSourceRead.
void noteSourceRead(const std::string& path);
std::vector<std::string> sourcesRead();

}  // namespace kit
