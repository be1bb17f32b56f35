/*
 * Compiles the commentary source into one binary entry and writes it as a packed archive. The text
 * is first gathered by line number, so the source may give the numbers in any order; a second pass
 * then writes the lines in ascending order, filling the offset table as it goes. A fault stops the
 * work with a message, and an empty result is the sign of failure between the steps.
 */
#include "tools/kit/RaceMessages.h"

#include <cstdio>
#include <map>

#include "platform/Cp932.h"
#include "tools/kit/DataReader.h"
#include "tools/kit/IdNames.h"
#include "tools/kit/PackWriter.h"

namespace kit {
namespace {

// The room of the game's buffer.
constexpr std::size_t kEntryLimit = 65'536;
// raceMessageEntry keeps 60 of these back for inserted names, so 241 compiled bytes pass and 242
// are refused. A slot command counts as its two code bytes, not as the text it will become.
constexpr std::size_t kLineLimit = 301;

// The commands of a line and the bytes they become.
const std::map<std::string, std::vector<std::uint8_t>>& commands() {
    // Slots are a 2 followed by the slot's number; the other commands are a single byte. Names
    // must match exactly, capitals included.
    static const std::map<std::string, std::vector<std::uint8_t>> table = {
        {"racenumber", {2, 1}}, {"race", {2, 2}},      {"subject", {2, 3}},    {"runnerA", {2, 4}},
        {"runnerB", {2, 6}},    {"count", {2, 7}},     {"time1", {2, 8}},      {"time2", {2, 9}},
        {"lengths1", {2, 10}},  {"lengths2", {2, 11}}, {"ordinal", {2, 12}},   {"value", {2, 13}},
        {"jockey", {2, 17}},    {"raceid", {2, 18}},   {"favourite", {2, 19}}, {"player", {2, 20}},
        {"track", {2, 21}},     {"country", {2, 22}},  {"featured", {2, 23}},  {"starts", {2, 24}},
        {"wins", {2, 25}},      {"mainwin", {2, 26}},  {"owner", {2, 27}},     {"number", {2, 28}},
        {"guest", {2, 29}},     {"pause", {0xA0}},     {"longpause", {0xA1}},  {"clear", {0xA2}},
        {"hi", {0xA3}},         {"/hi", {0xA4}},       {"n", {0x0A}},          {"sp", {0x20}},
    };
    return table;
}

// One line's bytes: text in CP932 and the commands; false with the reason on a fault.
bool compileLine(const std::string& utf8, std::vector<std::uint8_t>& out, std::string& error) {
    // Commands are sought in the UTF-8 text, before conversion: there the byte of '{' is never
    // part of a longer character, while in CP932 it can be the second byte of one. Example: A{n}B
    // becomes 41 0A 42.
    std::size_t i = 0;
    std::string plain;
    // Converts the plain text gathered so far and empties it, so that the next run starts afresh.
    const auto flush = [&]() {
        std::string cp932;
        if (!plat::utf8ToCp932(plain, cp932)) {
            error = "'" + plain + "' has a character CP932 cannot hold";
            return false;
        }
        out.insert(out.end(), cp932.begin(), cp932.end());
        plain.clear();
        return true;
    };
    while (i < utf8.size()) {
        if (utf8[i] == '{') {
            // Every '{' opens a command, so the source cannot show a brace as text; a '}' on its
            // own is plain text.
            const std::size_t end = utf8.find('}', i);
            if (end == std::string::npos) {
                error = "a '{' without its '}'";
                return false;
            }
            const std::string name = utf8.substr(i + 1, end - i - 1);
            const auto it = commands().find(name);
            if (it == commands().end()) {
                error = "unknown command {" + name + "}";
                return false;
            }
            // The text before the command has to go out first, or the command's bytes would
            // overtake it.
            if (!flush()) return false;
            out.insert(out.end(), it->second.begin(), it->second.end());
            i = end + 1;
            continue;
        }
        plain += utf8[i++];
    }
    return flush();
}

}  // namespace

std::vector<std::uint8_t> raceMessageEntry(const std::string& source, const std::string& path, std::string& error) {
    DataLines lines;
    lines.parse(source, path);
    std::map<std::uint32_t, std::string> texts;
    std::uint32_t current = 0;
    bool open = false;
    for (const DataLine& line : lines.lines()) {
        std::string text = line.text;
        while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.erase(0, 1);
        while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
        if (!text.empty() && text[0] == '@') {
            MessageHead head;
            std::string problem;
            if (!parsePhraseHead(text, head, problem)) {
                error = lines.where(line.number) + problem;
                return {};
            }
            // Text lines up to the next head belong to this number.
            current = head.number;
            if (texts.count(current) != 0) {
                error = lines.where(line.number) + "line " + std::to_string(current) + " is given twice";
                return {};
            }
            // Creates the number even when no text follows, so that a second head with the same
            // number is still caught above.
            texts[current];
            open = true;
            continue;
        }
        if (!open) {
            error = lines.where(line.number) + "text before the first @N";
            return {};
        }
        // Source lines are joined with nothing between them, and their outer blanks are already
        // gone. A space or line break wanted at the join has to be written as {sp} or {n}.
        texts[current] += text;
    }
    // Numbers start at 0, hence the one more. The entry opens with this count and then one offset
    // per number, all 16 bits with the low byte first.
    const std::uint32_t count = kLastRacePhrase + 1;
    std::vector<std::uint8_t> entry(2 + 2 * static_cast<std::size_t>(count), 0);
    entry[0] = static_cast<std::uint8_t>(count & 0xFF);
    entry[1] = static_cast<std::uint8_t>(count >> 8);
    for (std::uint32_t n = 0; n < count; ++n) {
        const std::size_t offset = entry.size();
        entry[2 + 2 * n] = static_cast<std::uint8_t>(offset & 0xFF);
        entry[3 + 2 * n] = static_cast<std::uint8_t>(offset >> 8 & 0xFF);
        std::vector<std::uint8_t> bytes;
        const auto it = texts.find(n);
        // A number without text in the source still gets its offset and the three closing bytes,
        // so the table has no gaps.
        if (it != texts.end() && !compileLine(it->second, bytes, error)) {
            error = path + ": line " + std::to_string(n) + ": " + error;
            return {};
        }
        // The game expands a line into 301 bytes; the names it inserts must fit as well.
        if (bytes.size() > kLineLimit - 60) {
            error = path + ": line " + std::to_string(n) + " is too long for the commentary window";
            return {};
        }
        entry.insert(entry.end(), bytes.begin(), bytes.end());
        entry.insert(entry.end(), {5, 5, 5});
        // At most 65,535 bytes pass, which keeps the next line's offset within its 16 bits.
        if (entry.size() > kEntryLimit - 1) {
            error = path + ": the commentary does not fit in 65,536 bytes";
            return {};
        }
    }
    return entry;
}

bool writeRaceMessageFile(const std::string& dataDir, const std::string& outPath) {
    const std::string path = dataDir + "/race/commentary.msg";
    DataLines source;
    std::string error;
    noteSourceRead(path);
    // Opened as binary so that the bytes reach the parser unchanged on every platform.
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
        std::fprintf(stderr, "%s: cannot be read\n", path.c_str());
        return false;
    }
    std::string text;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
    std::fclose(f);
    const std::vector<std::uint8_t> entry = raceMessageEntry(text, path, error);
    // A successful entry holds at least its count and table, so empty can only mean a fault, with
    // the reason in error.
    if (entry.empty()) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    PackWriter pack;
    pack.addEntry(entry);
    return pack.writeFile(outPath);
}

}  // namespace kit
