/*
 * Reads the kit's text sources and checks their form. DataLines cuts a text into numbered lines,
 * DataTable splits the non-blank ones at tabs into a header and rows, and TableRow converts the
 * cells of one row by column name. A fault in the data comes back as false, or as a cleared ok(),
 * with a message in the caller's error string. Callers read a table, check its columns, then take
 * rows, and ask ok() before using the values, since a failed read can return a plausible one. The
 * paths used collect in one log shared by all threads.
 */
#include "tools/kit/DataReader.h"

#include <fstream>
#include <iterator>
#include <mutex>
#include <set>

#include "platform/Cp932.h"

namespace kit {

namespace {

bool isBlank(std::string_view text) { return text.find_first_not_of(" \t") == std::string_view::npos; }

// Tabs need no trimming, because build has already split the line at them.
std::string trimSpaces(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

std::string quoted(std::string_view column) { return "column '" + std::string(column) + "': "; }

}  // namespace

std::size_t commentStart(std::string_view text) {
    // In "F#5 # sharp" the '#' at 1 follows a letter and is passed over; the one at 4 stands alone
    // and is returned.
    for (std::size_t at = text.find('#'); at != std::string_view::npos; at = text.find('#', at + 1)) {
        const bool wordStart = at == 0 || text[at - 1] == ' ' || text[at - 1] == '\t';
        const bool wordEnd = at + 1 == text.size() || text[at + 1] == ' ' || text[at + 1] == '\t';
        if (wordStart && wordEnd) return at;
    }
    return std::string_view::npos;
}

bool parseDecimal(std::string_view text, std::uint32_t& value) {
    // Nine digits reach at most 999999999, which fits in 32 bits, so the sum below cannot
    // overflow. Signs and spaces are refused, leading zeros accepted, and value is left alone on
    // failure.
    if (text.empty() || text.size() > 9) return false;
    std::uint32_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + static_cast<std::uint32_t>(c - '0');
    }
    value = v;
    return true;
}

// --- Lines ---------------------------------------------------------------------------------

bool DataLines::read(const std::string& path, std::string& error, Presence presence) {
    // Binary mode hands over the line ends as they are; parse takes off the CR itself.
    std::ifstream in(path, std::ios::binary);
    // An absent file's folder: adding the file there changes the folder.
    const std::size_t slash = path.find_last_of('/');
    // For an absent data/pictures/cursors.txt this notes data/pictures, and for a bare file name
    // the current folder.
    noteSourceRead(in ? path : slash == std::string::npos ? std::string(".") : path.substr(0, slash));
    if (!in) {
        // Parsing an empty text drops what an earlier read left and sets the path, but it also
        // marks the source as present, so the flag must be cleared after it.
        parse({}, path);
        present_ = false;
        if (presence == Presence::Optional) return true;
        error = path + ": cannot be read";
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = path + ": cannot be read";
        return false;
    }
    parse(text, path);
    return true;
}

void DataLines::parse(std::string_view text, const std::string& path) {
    path_ = path;
    present_ = true;
    lines_.clear();
    withBlanks_.clear();
    std::uint32_t number = 0;
    // A line feed at the very end adds no empty line, since start then equals the size.
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        start = end + 1;
        // Counted before a comment line can be skipped, so the numbers in messages match the file.
        ++number;
        const std::size_t comment = commentStart(line);
        if (comment != std::string_view::npos) {
            // A line that is only a comment is dropped, not kept as a blank line.
            if (isBlank(line.substr(0, comment))) continue;
            // The text before the comment is not blank here, so comment is at least 1 and a last
            // character is found. "a b  # note" has its comment at 5 and keeps 3 characters.
            line = line.substr(0, line.find_last_not_of(" \t", comment - 1) + 1);
        }
        withBlanks_.push_back({number, std::string(line)});
        if (!isBlank(line)) lines_.push_back(withBlanks_.back());
    }
}

std::string DataLines::where(std::uint32_t line) const { return path_ + ":" + std::to_string(line) + ": "; }

// --- Tables --------------------------------------------------------------------------------

bool DataTable::read(const std::string& path, std::string& error, Presence presence) {
    DataLines source;
    *this = DataTable{};
    // An absent optional table never reaches build, yet messages from expectColumns and expectRows
    // need the path.
    path_ = path;
    if (!source.read(path, error, presence)) return false;
    return !source.present() || build(source, error);
}

bool DataTable::parse(std::string_view text, const std::string& path, std::string& error) {
    DataLines source;
    source.parse(text, path);
    return build(source, error);
}

// Starts from an empty table, so a second parse does not add to the first. After a false return,
// rows before the faulty one may still be there.
bool DataTable::build(const DataLines& source, std::string& error) {
    *this = DataTable{};
    path_ = source.path();
    present_ = true;
    for (const DataLine& line : source.lines()) {
        std::vector<std::string> cells;
        // Empty cells are kept, so a tab at the end of a line counts as one more cell.
        for (std::size_t start = 0;;) {
            const std::size_t tab = line.text.find('\t', start);
            const std::size_t length = tab == std::string::npos ? std::string::npos : tab - start;
            cells.push_back(trimSpaces(std::string_view(line.text).substr(start, length)));
            if (tab == std::string::npos) break;
            start = tab + 1;
        }
        // Lines are numbered from 1, so 0 means that no header has been met.
        if (headerLine_ == 0) {
            std::set<std::string> seen;
            for (const std::string& name : cells) {
                if (name.empty() || !seen.insert(name).second) {
                    error = source.where(line.number) + "the header names a column twice or leaves one unnamed";
                    return false;
                }
            }
            headerLine_ = line.number;
            columns_ = std::move(cells);
            continue;
        }
        // Equal counts let a column's index serve as the cell's index in every row, which
        // TableRow::text relies on.
        if (cells.size() != columns_.size()) {
            error = source.where(line.number) + std::to_string(cells.size()) + " cells, the header names " +
                    std::to_string(columns_.size()) + " columns";
            return false;
        }
        rows_.push_back({line.number, std::move(cells)});
    }
    // A header without rows passes; expectRows is there for tables that need a certain number.
    if (headerLine_ == 0) {
        error = path_ + ": no header line naming the columns";
        return false;
    }
    return true;
}

std::size_t DataTable::columnIndex(std::string_view name) const {
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        if (columns_[i] == name) return i;
    }
    return columns_.size();
}

bool DataTable::expectColumns(std::initializer_list<std::string_view> names, std::string& error) const {
    const std::string where = path_ + ":" + std::to_string(headerLine_) + ": ";
    for (std::string_view name : names) {
        if (columnIndex(name) == columns_.size()) {
            error = where + quoted(name) + "missing from the header";
            return false;
        }
    }
    // The first loop finds missing columns, this one surplus ones. As build refuses repeated
    // names, passing both means the header holds the same set of names.
    for (const std::string& column : columns_) {
        bool known = false;
        for (std::string_view name : names) known = known || column == name;
        if (!known) {
            error = where + quoted(column) + "not a column of this table";
            return false;
        }
    }
    return true;
}

bool DataTable::expectRows(std::size_t count, std::string& error) const {
    if (rows_.size() == count) return true;
    error = path_ + ": " + std::to_string(count) + " rows expected, " + std::to_string(rows_.size()) + " found";
    return false;
}

// The result refers to this table, its row and error, so all three must outlive it and the table
// must not be read again meanwhile. An index past the end throws std::out_of_range.
TableRow DataTable::row(std::size_t index, std::string& error) const { return TableRow(*this, rows_.at(index), error); }

// --- Cells ---------------------------------------------------------------------------------

const std::string& TableRow::text(std::string_view column) {
    // Static because a reference is returned, which needs something lasting to refer to when the
    // column is missing.
    static const std::string empty;
    const std::size_t index = table_.columnIndex(column);
    if (index < row_.cells.size()) return row_.cells[index];
    if (ok_) {
        ok_ = false;
        // Not sent through fail, which would name this row's line; the fault is in the header.
        // Unlike the other readers, text still returns the cell after an earlier fault.
        error_ = table_.path() + ":" + std::to_string(table_.headerLine()) + ": " + quoted(column) +
                 "missing from the header";
    }
    return empty;
}

std::string TableRow::cp932(std::string_view column) {
    const std::string& utf8 = text(column);
    std::string out;
    if (ok_ && !plat::utf8ToCp932(utf8, out)) fail(column, "'" + utf8 + "' has a character CP932 cannot hold");
    return out;
}

// With limits 1 to 12, both "13" and "x" give 1, so only ok() tells a fault from a real 1.
std::uint32_t TableRow::number(std::string_view column, std::uint32_t low, std::uint32_t high) {
    const std::string& t = text(column);
    if (!ok_) return low;
    std::uint32_t value = 0;
    if (!parseDecimal(t, value) || value < low || value > high) {
        fail(column, "'" + t + "' is not a number from " + std::to_string(low) + " to " + std::to_string(high));
        return low;
    }
    return value;
}

std::vector<std::uint32_t> TableRow::list(std::string_view column, std::uint32_t high) {
    std::vector<std::uint32_t> out;
    const std::string& t = text(column);
    // Only "-" stands for no numbers. An empty cell, "3,,5" and "3, 5" are faults, because
    // parseDecimal refuses an item that is empty or starts with a space.
    if (!ok_ || t == "-") return out;
    for (std::size_t start = 0;;) {
        const std::size_t comma = t.find(',', start);
        const std::string item = t.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        std::uint32_t value = 0;
        if (!parseDecimal(item, value) || value > high) {
            fail(column, "holds '" + item + "', not a number up to " + std::to_string(high));
            return {};
        }
        out.push_back(value);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

// The position in words is the result, so reordering a caller's list changes its values. A fault
// gives 0, which is also the index of the first word.
std::uint32_t TableRow::word(std::string_view column, std::initializer_list<std::string_view> words) {
    const std::string& t = text(column);
    if (!ok_) return 0;
    std::uint32_t index = 0;
    std::string known;
    for (std::string_view w : words) {
        if (t == w) return index;
        known += (index == 0 ? "" : ", ") + std::string(w);
        ++index;
    }
    fail(column, "'" + t + "' is none of " + known);
    return 0;
}

std::uint32_t TableRow::word(std::string_view column, const std::vector<std::string>& words) {
    const std::string& t = text(column);
    if (!ok_) return 0;
    std::string known;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (t == words[i]) return static_cast<std::uint32_t>(i);
        known += (i == 0 ? "" : ", ") + words[i];
    }
    fail(column, "'" + t + "' is none of " + known);
    return 0;
}

void TableRow::fail(std::string_view column, const std::string& problem) { failRow(quoted(column) + problem); }

// The caller's error string is written on the first fault only and stays untouched when the row is
// good.
void TableRow::failRow(const std::string& problem) {
    if (!ok_) return;
    ok_ = false;
    error_ = table_.path() + ":" + std::to_string(row_.line) + ": " + problem;
}

namespace {

struct SourceLog {
    std::mutex mutex;  // the music and the sounds read their sources on worker threads
    std::set<std::string> paths;
};

// A local static is built on first use, and only once even when several threads arrive together.
SourceLog& sourceLog() {
    static SourceLog log;
    return log;
}

}  // namespace

void noteSourceRead(const std::string& path) {
    // DataLines::read passes an empty folder for an absent file directly under the root.
    if (path.empty()) return;
    SourceLog& log = sourceLog();
    const std::lock_guard<std::mutex> lock(log.mutex);
    log.paths.insert(path);
}

// Returns a copy made under the lock, so the caller can walk it while workers add paths. The set
// keeps it sorted and without duplicates, whatever order the threads read in.
std::vector<std::string> sourcesRead() {
    SourceLog& log = sourceLog();
    const std::lock_guard<std::mutex> lock(log.mutex);
    return {log.paths.begin(), log.paths.end()};
}

}  // namespace kit
