/*
 * Collects the names that the data sources give to numbers, checks them, and turns them into the
 * text of C++ headers. Message and phrase sources go through addHeadNames, the picture and race
 * tables through loops over their rows; both paths gather names in an IdNameTable, which refuses
 * repeats and returns the names in number order. A failure is reported as false with a text in
 * error, and the first fault ends the read. The functions that read names assign their output list
 * only on success, so a caller can pass it on to the header text functions and then to
 * writeIfChanged once they return true.
 */
#include "tools/kit/IdNames.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include "tools/kit/CalendarPosition.h"
#include "tools/kit/DataReader.h"

namespace kit {
namespace {

// Plain ASCII ranges, so the answer doesn't depend on the locale and a char with a negative value
// is simply no letter.
bool isIdLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isIdDigit(char c) { return c >= '0' && c <= '9'; }

// Returns a view into the caller's text, valid only as long as that text is. A carriage return is
// dropped at the end only, which takes care of lines ending in CR LF.
std::string_view trimHeadBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

// Accepts digits only, without sign or blanks, and leaves value alone on failure. Leading zeros
// are allowed within the length limit, so "00012" reads as 12.
bool parseHeadNumber(std::string_view text, std::uint32_t& value, std::uint32_t last = kLastMessageNumber) {
    // Eight digits make at most 99999999, which fits in 32 bits, so the sum below can't overflow
    // before it is compared with last.
    if (text.empty() || text.size() > 8) return false;
    std::uint32_t v = 0;
    for (char c : text) {
        if (!isIdDigit(c)) return false;
        v = v * 10 + static_cast<std::uint32_t>(c - '0');
    }
    if (v > last) return false;
    value = v;
    return true;
}

}  // namespace

// With a capital in front and no underscore allowed, a name can be written into a header as a C++
// identifier and can't be a keyword, as those don't start with a capital.
bool isIdName(std::string_view name) {
    if (name.empty() || name.front() < 'A' || name.front() > 'Z') return false;
    for (char c : name) {
        if (!isIdLetter(c) && !isIdDigit(c)) return false;
    }
    return true;
}

namespace {

// An @ line of a number 0-last and maybe a name: what kind of thing it numbers, and an example
// of a name for the message.
bool parseNumberedHead(std::string_view line, std::uint32_t last, const char* kind, const char* example,
                       MessageHead& head, std::string& problem) {
    line = trimHeadBlanks(line);
    if (line.empty() || line.front() != '@') {
        problem = "an @ line starts with @";
        return false;
    }
    // Blanks after the @ are dropped as well, so "@ 12 Off" reads like "@12 Off": number "12",
    // name "Off".
    line = trimHeadBlanks(line.substr(1));
    const std::size_t blank = line.find_first_of(" \t");
    const std::string_view number = line.substr(0, blank);
    // Without a blank the whole rest is the number. The test for npos is needed because substr
    // would throw on a start beyond the end. Whatever follows the first blank counts as the name,
    // so "@12 Off now" yields "Off now", which isIdName then refuses for its inner blank.
    const std::string_view name = blank == std::string_view::npos ? std::string_view() : trimHeadBlanks(line.substr(blank));
    if (!parseHeadNumber(number, head.number, last)) {
        problem =
            std::string("an @ line gives one ") + kind + " number 0-" + std::to_string(last) + " and may give its name";
        return false;
    }
    // A missing name is fine and leaves head.name empty. By this point head.number is already set,
    // so head is meaningful only when the function returns true.
    if (!name.empty() && !isIdName(name)) {
        problem = "'" + std::string(name) + "' is not a " + kind +
                  " name: one word of ASCII letters and digits starting with a capital (" + example + ")";
        return false;
    }
    head.name = std::string(name);
    return true;
}

}  // namespace

bool parseMessageHead(std::string_view line, MessageHead& head, std::string& problem) {
    return parseNumberedHead(line, kLastMessageNumber, "message", "AskJockeyComments", head, problem);
}

bool parsePhraseHead(std::string_view line, MessageHead& head, std::string& problem) {
    return parseNumberedHead(line, kLastRacePhrase, "phrase", "Off", head, problem);
}

// Both lookups come before both insertions, so a refused name changes nothing and the two maps
// stay exact inverses of each other. Giving the same name to the same number a second time is
// refused too.
bool IdNameTable::add(const std::string& name, std::uint32_t number, const std::string& where, std::string& problem) {
    const auto sameName = names_.find(name);
    if (sameName != names_.end()) {
        problem = where + ": the name " + name + " is given before, to " + std::to_string(sameName->second.number) +
                  " at " + sameName->second.where;
        return false;
    }
    const auto sameNumber = numbers_.find(number);
    if (sameNumber != numbers_.end()) {
        problem = where + ": " + std::to_string(number) + " is named " + sameNumber->second + " already";
        return false;
    }
    names_.emplace(name, Given{number, where});
    numbers_.emplace(number, name);
    return true;
}

std::vector<NamedId> IdNameTable::byNumber() const {
    std::vector<NamedId> names;
    // The map iterates in ascending order of its keys, so the list needs no sorting.
    for (const auto& [number, name] : numbers_) names.push_back({name, number});
    return names;
}

bool messageSourceFiles(const std::string& dataDir, std::map<std::uint32_t, std::string>& files,
                        std::string& error) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(dataDir) / "messages";
    std::error_code code;
    if (!fs::is_directory(folder, code)) {
        error = folder.string() + ": the folder of the message sources does not exist";
        return false;
    }
    noteSourceRead(folder.string());
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, code)) {
        const std::string name = entry.path().filename().string();
        // Files with another extension are passed over, while a .msg file with a wrong name is an
        // error.
        if (entry.path().extension() != ".msg") continue;
        std::uint32_t section = 0;
        // The 13 characters are "section", two digits and ".msg". The order of the tests matters:
        // the length is checked before name[7] and name[8] are read, and section is computed only
        // once both are known to be digits. So section07.msg gives 7, and section52.msg is refused
        // because 52 is not below kMessageSections.
        if (name.size() != 13 || name.rfind("section", 0) != 0 || !isIdDigit(name[7]) || !isIdDigit(name[8]) ||
            (section = static_cast<std::uint32_t>((name[7] - '0') * 10 + (name[8] - '0'))) >= kMessageSections) {
            error = entry.path().string() + ": message sources are named section00.msg to section51.msg";
            return false;
        }
        // Keyed by section, so callers go through the files in numerical order whatever order the
        // directory lists them in.
        files[section] = entry.path().string();
    }
    return true;
}

namespace {

// Adds the names the @ lines of a source give, each parsed by parseHead.
bool addHeadNames(const DataLines& source, bool (*parseHead)(std::string_view, MessageHead&, std::string&),
                  IdNameTable& table, std::string& error) {
    for (const DataLine& line : source.lines()) {
        const std::string_view text = trimHeadBlanks(line.text);
        // Only lines whose first character after blanks is @ matter here; the text of the messages
        // is skipped unread.
        if (text.empty() || text.front() != '@') continue;
        MessageHead head;
        std::string problem;
        if (!parseHead(text, head, problem)) {
            error = source.where(line.number) + problem;
            return false;
        }
        const std::string where = source.path() + ":" + std::to_string(line.number);
        // A head without a name has still been checked by parseHead but adds nothing. The table's
        // message already begins with the place, so it goes into error as it is.
        if (!head.name.empty() && !table.add(head.name, head.number, where, error)) return false;
    }
    return true;
}

}  // namespace

bool readMessageNames(const std::string& dataDir, std::vector<NamedId>& names, std::string& error) {
    std::map<std::uint32_t, std::string> files;
    if (!messageSourceFiles(dataDir, files, error)) return false;
    // One table serves all the sections, so a name used in two different files is caught, with
    // both places in the message.
    IdNameTable table;
    for (const auto& [section, path] : files) {
        DataLines source;
        if (!source.read(path, error) || !addHeadNames(source, parseMessageHead, table, error)) return false;
    }
    names = table.byNumber();
    return true;
}

bool readRacePhraseNames(const std::string& dataDir, std::vector<NamedId>& names, std::string& error) {
    DataLines source;
    IdNameTable table;
    if (!source.read(dataDir + "/race/commentary.msg", error) || !addHeadNames(source, parsePhraseHead, table, error)) {
        return false;
    }
    names = table.byNumber();
    return true;
}

bool isIdNameCell(std::string_view cell) { return cell == "-" || isIdName(cell); }

bool readPictureNames(const std::string& dataDir, std::vector<IdGroup>& groups, std::string& error) {
    struct PictureTable {
        const char* file;
        const char* firstColumn;  // the picture the row's name names
        const char* group;        // the space of ids
        const char* type;         // its C++ type
        bool button;              // also names the pressed picture
    };
    // Rows with the same group add to one space of ids and so must agree on the type, because
    // types keeps only the last one written for a group.
    static constexpr PictureTable kPictureTables[] = {
        {"maingrp.tsv", "first", "", "qv::PictureId", false},
        {"trackgrp.tsv", "first", "", "qv::PictureId", false},
        {"button.tsv", "first", "", "qv::PictureId", false},
        {"anime.tsv", "first", "", "qv::PictureId", false},
        {"buttons.tsv", "normal", "", "qv::PictureId", true},
        {"mainwin.tsv", "first", "mainwin", "qv::MainWindowKey", false},
        {"horsegrp.tsv", "first", "horsegrp", "qv::HorseGroupKey", false},
        {"rcwingrp.tsv", "first", "rcwingrp", "qv::RaceWindowKey", false},
        {"facegrp.tsv", "first", "facegrp", "qv::FaceKey", false},
    };
    std::map<std::string, IdNameTable> spaces;
    std::map<std::string, std::string> types;
    for (const PictureTable& picture : kPictureTables) {
        DataTable table;
        const std::string path = dataDir + "/pictures/" + picture.file;
        if (!table.read(path, error)) return false;
        const std::size_t nameColumn = table.columnIndex("name");
        const std::size_t firstColumn = table.columnIndex(picture.firstColumn);
        // Looked up for each table but required only where button is set. Elsewhere the index may
        // be columns().size(), which is how a missing column shows, so it must not be used without
        // testing picture.button first.
        const std::size_t pressedColumn = table.columnIndex("pressed");
        if (nameColumn == table.columns().size() || firstColumn == table.columns().size() ||
            (picture.button && pressedColumn == table.columns().size())) {
            error = path + ":" + std::to_string(table.headerLine()) + ": the header names no column 'name' or '" +
                    picture.firstColumn + "'";
            return false;
        }
        IdNameTable& space = spaces[picture.group];
        types[picture.group] = picture.type;
        for (const DataTable::Row& row : table.rows()) {
            const std::string& name = row.cells[nameColumn];
            const std::string where = path + ":" + std::to_string(row.line);
            if (!isIdNameCell(name)) {
                error = where + ": column 'name': '" + name +
                        "' is not a picture name: '-' or one word of ASCII "
                        "letters and digits starting with a capital";
                return false;
            }
            // Skipped before the numbers are parsed, so the picture cells of an unnamed row are
            // not checked here.
            if (name == "-") continue;
            std::uint32_t first = 0;
            std::uint32_t pressed = 0;
            // The limit passed is 16777215, whose eight digits just fit the length that
            // parseHeadNumber accepts.
            if (!parseHeadNumber(row.cells[firstColumn], first, 0xFFFFFF) ||
                (picture.button && !parseHeadNumber(row.cells[pressedColumn], pressed, 0xFFFFFF))) {
                error = where + ": the picture of the name " + name + " is not a number";
                return false;
            }
            if (!space.add(name, first, where, error)) return false;
            // The pressed picture goes into the same space as the normal one. A row named Start
            // with pictures 10 and 11 gives Start = 10 and StartPressed = 11; it fails if another
            // row already has the name StartPressed, or if both cells hold the same number.
            if (picture.button && !space.add(name + "Pressed", pressed, where, error)) return false;
        }
    }
    groups.clear();
    // Groups come out in the order of their names, not in that of the table above, so rearranging
    // that table leaves the header as it was.
    for (const auto& [group, space] : spaces) {
        groups.push_back({group, types[group], space.byNumber()});
    }
    return true;
}

bool readRaceKeyNames(const std::string& dataDir, std::vector<NamedRaceKey>& names, std::string& error) {
    DataTable table;
    if (!table.read(dataDir + "/races/keys.tsv", error) ||
        !table.expectColumns({"name", "month", "week", "area", "day", "race", "id"}, error)) {
        return false;
    }
    IdNameTable space;
    // A second table is needed because an IdNameTable ties a name to one number, and here each
    // name stands for both a key and a race id.
    IdNameTable races;  // each race id named once, as each key is
    std::vector<NamedRaceKey> read;
    for (std::size_t i = 0; i < table.rowCount(); ++i) {
        TableRow row = table.row(i, error);
        NamedRaceKey named;
        named.name = row.text("name");
        // The name is judged only while the row has no fault yet, so an earlier complaint about
        // the row isn't followed by a second one.
        if (row.ok() && !isIdName(named.name)) {
            row.fail("name", "'" + named.name +
                                 "' is not a race key name: one word of ASCII letters and digits starting with a "
                                 "capital");
        }
        named.key = readCalendarPosition(row).key().word();
        named.race = row.number("id", 0, qv::kRaceIdCount - 1);
        // A single check after the cells are read covers them together; nothing taken from a
        // faulty row gets past it.
        if (!row.ok()) return false;
        named.where = table.path() + ":" + std::to_string(row.line());
        if (!space.add(named.name, named.key, named.where, error)) return false;
        // The first table has already refused a repeated name, so only a repeated race id can fail
        // here. The message shows just a number, and the suffix added below tells the reader it is
        // the id and not the key.
        if (!races.add(named.name, named.race, named.where, error)) {
            error += " (the race id)";
            return false;
        }
        read.push_back(named);
    }
    // Keys are unique by now, so the order is fully determined and moving rows about in the source
    // doesn't alter the generated constants.
    std::sort(read.begin(), read.end(), [](const NamedRaceKey& a, const NamedRaceKey& b) { return a.key < b.key; });
    names = read;
    return true;
}

std::string raceKeyHeaderText(const std::vector<NamedRaceKey>& names) {
    std::ostringstream out;
    out << "// Generated by qv-id-headers from data/races/keys.tsv: edit the names there, not here.\n"
        << "#pragma once\n\n#include \"programme/world/RaceKey.h\"\n\nnamespace race_key {\n\n";
    for (const NamedRaceKey& named : names) {
        // Room enough: "0x" and the four hex digits of a 16-bit key take six characters, plus the
        // terminating zero. A key of 419 is written as 0x01A3.
        char word[8];
        std::snprintf(word, sizeof word, "0x%04X", named.key);
        out << "inline constexpr qv::RaceKey " << named.name << " = qv::RaceKey::fromData(std::uint16_t{" << word
            << "});  // race " << named.race << "\n";
    }
    out << "\n}  // namespace race_key\n\n// The races held there, by the same names: the ids of the races' "
           "records.\nnamespace race_id {\n\n";
    // A second pass over the same list, so each name in race_key has its partner in race_id.
    for (const NamedRaceKey& named : names) {
        out << "inline constexpr qv::RaceId " << named.name << " = qv::RaceId::fromData(" << named.race << "u);\n";
    }
    out << "\n}  // namespace race_id\n";
    return out.str();
}

std::string idHeaderText(std::string_view nameSpace, std::string_view source, const std::vector<IdGroup>& groups) {
    std::ostringstream out;
    out << "// Generated by qv-id-headers from " << source << ": edit the names there, not here.\n"
        << "#pragma once\n\n#include \"engine/NumberedId.h\"\n\nnamespace " << nameSpace << " {\n";
    for (const IdGroup& group : groups) {
        // A nested group without names is left out whole, so that no empty namespace is written.
        if (group.names.empty() && !group.nameSpace.empty()) continue;
        out << "\n";
        if (!group.nameSpace.empty()) out << "namespace " << group.nameSpace << " {\n";
        for (const NamedId& id : group.names) {
            // The type appears twice, as the constant's type and as the owner of fromData, giving
            // for example "inline constexpr qv::PictureId Start = qv::PictureId::fromData(10);".
            out << "inline constexpr " << group.type << " " << id.name << " = " << group.type << "::fromData("
                << id.number << ");\n";
        }
        if (!group.nameSpace.empty()) out << "}  // namespace " << group.nameSpace << "\n";
    }
    out << "\n}  // namespace " << nameSpace << "\n";
    return out.str();
}

std::string idHeaderText(std::string_view nameSpace, std::string_view source, const std::vector<NamedId>& names,
                         std::string_view type) {
    // Wraps the list in a single group without an inner namespace, so the constants stand directly
    // in nameSpace.
    return idHeaderText(nameSpace, source, std::vector<IdGroup>{{"", std::string(type), names}});
}

bool writeIfChanged(const std::string& path, const std::string& text, std::string& error) {
    {
        // Binary mode compares the bytes as they are, with no newline translation. A file that
        // can't be opened counts as different and is written. The inner block closes the stream
        // before the rename below, which Windows could refuse while the file is open.
        std::ifstream in(path, std::ios::binary);
        if (in) {
            const std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (old == text) return true;
        }
    }
    // The new text is first written in full beside the target and then renamed over it, so path
    // never holds half a header, and a failed write leaves the previous one as it was.
    const std::string temporary = path + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        // Output is buffered, so a full disk may show only when it is flushed; without this test a
        // cut-off file could be renamed into place.
        if (!out.flush()) {
            error = temporary + ": cannot be written";
            return false;
        }
    }
    std::error_code code;
    // Replaces an existing file at path. The overload with an error code reports failure through
    // code instead of throwing, so it can be returned in error like the others.
    std::filesystem::rename(temporary, path, code);
    if (code) {
        error = path + ": cannot be written (" + code.message() + ")";
        return false;
    }
    return true;
}

}  // namespace kit
