/*
 * Turns the readable name lists into three binary images, two for horses and one for people. Each
 * write function loads its lists from scratch, stops at the first fault with a message on stderr,
 * and otherwise hands one image to writeOutputFile. The readers split lines into words, check the
 * words as CP932 text and append them to a vector. A word's id is its index there, so the order of
 * the lists decides the ids. Horse parts are read before ready-made names, which look parts up and
 * add those they miss.
 */
#include "tools/kit/NameDictionary.h"

#include <cstdio>
#include <map>
#include <set>
#include <sstream>

#include "engine/BitFields.h"
#include "engine/ShiftJis.h"
#include "platform/Cp932.h"
#include "tools/kit/DataReader.h"
#include "tools/kit/OutputFile.h"
#include "world/HorseNames.h"
#include "world/HumanNames.h"

namespace kit {

namespace {

namespace na = qv::name_attributes;

// Kinds are numbered 0 to 3. readReadyMade also uses 4 itself to mean that no @ line has chosen a
// kind yet.
constexpr std::uint32_t kKinds = 4;
// Characters a name part may not start with: ー, ッ, ン and the small kana.
const std::set<std::uint32_t> kNoLeadingCharacter = {0x815B, 0x8340, 0x8342, 0x8344, 0x8346,
                                                     0x8348, 0x8362, 0x8383, 0x8385, 0x8387,
                                                     0x838E, 0x8393};
// ヵ and ヶ: a password cannot carry them.
constexpr std::uint32_t kFirstLeftOutKana = 0x8395;

// The words of a list line; the full-width space separates like a space.
std::vector<std::string> splitWords(std::string text) {
    // E3 80 80 is U+3000 in UTF-8. E3 occurs only as a lead byte, so a match cannot begin inside
    // another character.
    for (std::size_t at = text.find("\xE3\x80\x80"); at != std::string::npos; at = text.find("\xE3\x80\x80")) {
        text.replace(at, 3, " ");
    }
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// "key=value" pairs of an "@" line.
bool parseSettings(const std::string& text, std::map<std::string, std::string>& settings) {
    // For "@ kind=2" this stores "2" under "kind". An empty value passes and is left for the
    // caller to refuse; a key given twice keeps its last value.
    for (const std::string& item : splitWords(text.substr(text.find('@') + 1))) {
        const std::size_t equals = item.find('=');
        if (equals == std::string::npos || equals == 0) return false;
        settings[item.substr(0, equals)] = item.substr(equals + 1);
    }
    return true;
}

// The attributes an "@" line of horse-name-parts.txt sets.
bool attributesOf(const std::map<std::string, std::string>& settings, std::uint16_t& result,
                  std::string& problem) {
    using namespace qv;
    // The bit fields are set in this two-byte buffer, clear at first, and read out as one
    // little-endian word at the end. result is therefore untouched when a check fails.
    std::uint8_t word[2] = {0, 0};
    // A missing setting reads as an empty string, which none of the checks below accepts, so an @
    // line must give all six settings.
    auto value = [&](const char* key) -> std::string {
        auto it = settings.find(key);
        return it == settings.end() ? std::string() : it->second;
    };
    for (const auto& [key, v] : settings) {
        if (key != "use" && key != "origin" && key != "sex" && key != "coats" && key != "owner" &&
            key != "position") {
            problem = "unknown setting '" + key + "'";
            return false;
        }
    }
    const std::string use = value("use");
    if (use != "generated" && use != "reserved") {
        problem = "use must be generated or reserved";
        return false;
    }
    na::Generated::set(word, use == "generated" ? 1 : 0);
    const std::string origin = value("origin");
    const std::string owner = value("owner");
    // Length and digit are both tested, so the subtractions below yield 0 to 3: "2" becomes 2,
    // while "12" and "" are refused.
    if (origin.size() != 1 || origin[0] < '0' || origin[0] > '3' || owner.size() != 1 ||
        owner[0] < '0' || owner[0] > '3') {
        problem = "origin and owner must be 0-3";
        return false;
    }
    na::Origin::set(word, static_cast<std::uint16_t>(origin[0] - '0'));
    na::OwnerClass::set(word, static_cast<std::uint16_t>(owner[0] - '0'));
    const std::string sex = value("sex");
    if (sex != "colt" && sex != "filly" && sex != "both") {
        problem = "sex must be colt, filly or both";
        return false;
    }
    na::Colt::set(word, sex != "filly" ? 1 : 0);
    na::Filly::set(word, sex != "colt" ? 1 : 0);
    std::string coats = value("coats");
    if (coats == "all") coats = "grey,bay,dark";
    std::istringstream list(coats);
    bool anyCoat = false;
    // An empty coats value yields no items, so anyCoat stays false and the line is refused further
    // down.
    for (std::string coat; std::getline(list, coat, ',');) {
        if (coat == "grey") {
            na::GreyCoat::set(word, 1);
        } else if (coat == "bay") {
            na::BayCoat::set(word, 1);
        } else if (coat == "dark") {
            na::DarkCoat::set(word, 1);
        } else {
            problem = "coats are grey, bay, dark or all";
            return false;
        }
        anyCoat = true;
    }
    const std::string position = value("position");
    if (!anyCoat || (position != "first" && position != "second" && position != "both")) {
        problem = anyCoat ? "position must be first, second or both" : "no coats given";
        return false;
    }
    na::First::set(word, position != "second" ? 1 : 0);
    na::Second::set(word, position != "first" ? 1 : 0);
    result = loadLittle<std::uint16_t>(word);
    return true;
}

// The CP932 text of a name part, checked character by character.
bool namePartText(const std::string& word, std::string& text, std::string& problem) {
    using namespace qv;
    if (!plat::utf8ToCp932(word, text)) {
        problem = "'" + word + "' has a character CP932 cannot hold";
        return false;
    }
    std::uint32_t characters = 0;
    for (std::size_t at = 0; at < text.size(); at += 2, ++characters) {
        const auto lead = static_cast<std::uint8_t>(text[at]);
        // A single-byte character such as a Latin letter fails the lead-byte test. The length test
        // keeps the read of the second byte inside the text.
        if (at + 1 >= text.size() || isShiftJisLeadByte(lead) == 0) {
            problem = "'" + word + "' is not full-width katakana";
            return false;
        }
        const std::uint32_t character = lead * 256u + static_cast<std::uint8_t>(text[at + 1]);
        const std::uint8_t code = kanaCodeOf(character);
        // Bytes 83 95 give 0x83 * 256 + 0x95 = 0x8395, the first kana the upper bound refuses.
        // Codes 0 and 87 to 96 are refused as well.
        if (code == 0 || (code >= 87 && code <= 96) || character >= kFirstLeftOutKana) {
            problem = "'" + word + "' holds a character a horse name may not have";
            return false;
        }
        // The same characters are allowed further into the word. Both parts of a ready-made name
        // pass through here, so neither may start with one.
        if (at == 0 && kNoLeadingCharacter.count(character) != 0) {
            problem = "'" + word + "' starts with a character no name starts with";
            return false;
        }
    }
    if (characters == 0 || characters > kMaxNamePartCodes) {
        problem = "'" + word + "' is longer than 11 characters";
        return false;
    }
    return true;
}

bool readParts(const std::string& path, HorseNameDictionary& out, std::string& error) {
    DataLines source;
    if (!source.read(path, error)) return false;
    bool haveAttributes = false;
    std::uint16_t attributes = 0;
    for (const DataLine& line : source.lines()) {
        std::string problem;
        if (line.text.find('@') != std::string::npos) {
            std::map<std::string, std::string> settings;
            if (!parseSettings(line.text, settings) || !attributesOf(settings, attributes, problem)) {
                error = source.where(line.number) + (problem.empty() ? "a bad @ line" : problem);
                return false;
            }
            haveAttributes = true;
            continue;
        }
        if (!haveAttributes) {
            error = source.where(line.number) + "words before the first @ line";
            return false;
        }
        for (const std::string& word : splitWords(line.text)) {
            std::string text;
            if (!namePartText(word, text, problem)) {
                error = source.where(line.number) + problem;
                return false;
            }
            // The search covers all parts read so far, so a word may be listed only once in the
            // whole file, even under another @ line.
            if (out.find(text) != 0xFFFF) {
                error = source.where(line.number) + "'" + word + "' is listed twice";
                return false;
            }
            out.parts.push_back({text, attributes});
        }
    }
    return true;
}

// A reserved part for a ready-made name: drawn by nobody, fit to stand where it is used.
std::uint32_t readyMadePart(HorseNameDictionary& dictionary, const std::string& text,
                            std::uint32_t position) {
    using namespace qv;
    std::uint32_t id = dictionary.find(text);
    std::uint8_t word[2] = {0, 0};
    if (id == 0xFFFF) {
        // A part the list lacks is added at the end with the Generated bit left clear. It suits
        // both sexes and all coats, and gets its position from the step below.
        na::Origin::set(word, 1);
        na::Colt::set(word, 1);
        na::Filly::set(word, 1);
        na::GreyCoat::set(word, 1);
        na::BayCoat::set(word, 1);
        na::DarkCoat::set(word, 1);
        na::OwnerClass::set(word, 2);
        dictionary.parts.push_back({text, loadLittle<std::uint16_t>(word)});
        id = static_cast<std::uint32_t>(dictionary.parts.size() - 1);
    }
    storeLittle<std::uint16_t>(word, dictionary.parts[id].attributes);
    // Only reserved parts gain a position bit; a generated part keeps what its @ line gave it. The
    // bits add up: a reserved part that opens one name and closes another ends with both.
    if (na::Generated::get(word) == 0) {
        if (position == 0) na::First::set(word, 1);
        if (position == 1) na::Second::set(word, 1);
    }
    dictionary.parts[id].attributes = loadLittle<std::uint16_t>(word);
    return id;
}

// Fills readyMade and adds the parts it needs to out.parts. A later @ line may return to an
// earlier kind, and counts carries on where that kind stopped.
bool readReadyMade(const std::string& path, HorseNameDictionary& out, std::string& error) {
    using namespace qv;
    DataLines source;
    if (!source.read(path, error)) return false;
    std::uint32_t kind = kKinds;
    std::uint32_t counts[kKinds] = {};
    std::set<std::string> seen;
    for (const DataLine& line : source.lines()) {
        if (line.text.find('@') != std::string::npos) {
            std::map<std::string, std::string> settings;
            // settings["kind"] inserts an empty entry when the key is absent. A line with another
            // key then has two settings, and a bare @ has an empty value, so both are refused.
            const std::string k = parseSettings(line.text, settings) ? settings["kind"] : "";
            if (settings.size() != 1 || k.size() != 1 || k[0] < '0' || k[0] > '3') {
                error = source.where(line.number) + "an @ line gives kind=0 to kind=3";
                return false;
            }
            kind = static_cast<std::uint32_t>(k[0] - '0');
            continue;
        }
        const std::vector<std::string> words = splitWords(line.text);
        if (kind >= kKinds || words.empty() || words.size() > 2) {
            error = source.where(line.number) + "a name is one or two parts after an @ line";
            return false;
        }
        // Checked before the name is stored, since a 63rd name would land in the next kind's
        // slots, or past the array for kind 3.
        if (counts[kind] >= kReadyMadeNamesPerKind) {
            error = source.where(line.number) + "more than 62 names of one kind";
            return false;
        }
        std::string whole;
        ReadyMadeName name;
        for (std::uint32_t position = 0; position < words.size(); ++position) {
            std::string text;
            std::string problem;
            if (!namePartText(words[position], text, problem)) {
                error = source.where(line.number) + problem;
                return false;
            }
            whole += text;
            // A one-part name never reaches position 1, so its second id stays 0xFFFF. The ids fit
            // 16 bits in any dictionary that passes the size check in readHorseNameDictionary.
            const auto id = static_cast<std::uint16_t>(readyMadePart(out, text, position));
            (position == 0 ? name.first : name.second) = id;
        }
        // The limits count bytes, two per character, hence limit / 2 in the message. Each part may
        // pass namePartText and the joined name still be too long.
        const std::size_t limit = kind < 2 ? kHomeNameLimit : kAbroadNameLimit;
        if (whole.size() > limit) {
            error = source.where(line.number) + "the name is longer than " +
                    std::to_string(limit / 2) + " characters";
            return false;
        }
        // The joined text is compared over all kinds, so two names that split the same characters
        // differently count as one.
        if (!seen.insert(whole).second) {
            error = source.where(line.number) + "the name is listed twice";
            return false;
        }
        // The third name of kind 2 goes to slot 2 * 62 + 2 = 126; the count rises only after it
        // has served as the index.
        out.readyMade[kind * kReadyMadeNamesPerKind + counts[kind]++] = name;
    }
    for (std::uint32_t k = 0; k < kKinds; ++k) {
        if (counts[k] != kReadyMadeNamesPerKind) {
            error = path + ": kind " + std::to_string(k) + " holds " + std::to_string(counts[k]) +
                    " names, not 62";
            return false;
        }
    }
    return true;
}

// A people's name word: one to three full-width characters of CP932.
bool humanWord(const std::string& word, std::string& text, std::string& problem) {
    using namespace qv;
    if (!plat::utf8ToCp932(word, text)) {
        problem = "'" + word + "' has a character CP932 cannot hold";
        return false;
    }
    // The size is in bytes. humanNameFileImage gives each word a slot of kHumanNameEntryBytes, so
    // a longer word would be cut there.
    if (text.empty() || text.size() > kHumanNameEntryBytes) {
        problem = "'" + word + "' is not one to three full-width characters";
        return false;
    }
    for (std::size_t at = 0; at < text.size(); at += 2) {
        if (at + 1 >= text.size() || isShiftJisLeadByte(static_cast<std::uint8_t>(text[at])) == 0) {
            problem = "'" + word + "' is not full-width";
            return false;
        }
    }
    return true;
}

}  // namespace

std::uint32_t HorseNameDictionary::find(const std::string& text) const {
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (parts[i].text == text) return static_cast<std::uint32_t>(i);
    }
    return 0xFFFF;
}

// The pointer leads into lists, so adding a list may leave it dangling; use it before the vector
// grows.
const HumanNameList* HumanNameTable::list(const std::string& name) const {
    for (const HumanNameList& l : lists) {
        if (l.name == name) return &l;
    }
    return nullptr;
}

bool readHorseNameDictionary(const std::string& dataDir, HorseNameDictionary& out,
                             std::string& error) {
    using namespace qv;
    out = HorseNameDictionary{};
    // The parts come first: ready-made names must find the listed parts with their own attributes,
    // and readParts would report as a duplicate any word that a ready-made name had added before
    // it.
    if (!readParts(dataDir + "/names/horse-name-parts.txt", out, error)) return false;
    if (!readReadyMade(dataDir + "/names/ready-made-names.txt", out, error)) return false;
    if (out.parts.size() >= kDictionaryNameLimit) {
        error = "the horse-name dictionary holds 14996 parts or more";
        return false;
    }
    return true;
}

bool readHumanNameTable(const std::string& dataDir, HumanNameTable& out, std::string& error) {
    using namespace qv;
    out = HumanNameTable{};
    DataTable families;
    if (!families.read(dataDir + "/names/family-names.tsv", error) ||
        !families.expectColumns({"family", "reading"}, error)) {
        return false;
    }
    // The family list takes place 0 and its ids start at 0, so a family's word id is also its
    // index in familyReadings. The count is set once all rows are in.
    out.lists.push_back({"family", 0, 0});
    for (std::size_t i = 0; i < families.rowCount(); ++i) {
        TableRow row = families.row(i, error);
        std::string text;
        std::string problem;
        if (row.ok() && !humanWord(row.text("family"), text, problem)) row.fail("family", problem);
        if (!row.ok()) return false;
        out.words.push_back(text);
        out.familyReadings.push_back(row.text("reading"));
    }
    out.lists[0].count = static_cast<std::uint32_t>(out.words.size());

    DataLines source;
    if (!source.read(dataDir + "/names/name-words.txt", error)) return false;
    std::vector<std::string> defaults;
    std::size_t current = 0;  // the list the words go to; 0 before the first @ line
    bool inDefault = false;
    for (const DataLine& line : source.lines()) {
        if (line.text.find('@') != std::string::npos) {
            std::map<std::string, std::string> settings;
            // A name that already has a list is refused, and that includes family. The default
            // list is never entered in lists, so this test does not stop it from being opened
            // again.
            if (!parseSettings(line.text, settings) || settings.size() != 1 ||
                settings.count("list") == 0 || out.list(settings["list"]) != nullptr) {
                error = source.where(line.number) + "an @ line names one new list";
                return false;
            }
            inDefault = settings["list"] == "default";
            if (!inDefault) {
                // A list starts at the next free id. With 300 families and a first list of 20
                // words, that list has first 300 and count 20, and the next starts at 320.
                out.lists.push_back({settings["list"], static_cast<std::uint32_t>(out.words.size()), 0});
                current = out.lists.size() - 1;
            }
            continue;
        }
        if (current == 0 && !inDefault) {
            error = source.where(line.number) + "words before the first @ line";
            return false;
        }
        for (const std::string& word : splitWords(line.text)) {
            std::string text;
            std::string problem;
            if (!humanWord(word, text, problem)) {
                error = source.where(line.number) + problem;
                return false;
            }
            // Default words stay out of words, so they take no id and leave each list one unbroken
            // run of ids.
            if (inDefault) {
                defaults.push_back(text);
            } else {
                out.words.push_back(text);
                ++out.lists[current].count;
            }
        }
    }
    if (defaults.size() != 1) {
        error = source.path() + ": the default list holds one word";
        return false;
    }
    out.defaultWord = defaults[0];
    if (out.words.size() >= kClubNameWord) {
        error = "too many name words";
        return false;
    }
    return true;
}

// Layout: a two-byte count, a four-byte offset for each part, then the codes of the parts end to
// end. Offsets count from the start of the codes: with three parts these begin at byte 2 + 4 * 3 =
// 14, and the first offset is 0.
std::vector<std::uint8_t> horseNameFileImage(const std::vector<HorseNamePart>& parts) {
    using namespace qv;
    const auto count = static_cast<std::uint32_t>(parts.size());
    std::vector<std::uint8_t> image(2 + 4 * static_cast<std::size_t>(count), 0);
    storeLittle<std::uint16_t>(image.data(), static_cast<std::uint16_t>(count));
    std::vector<std::uint8_t> pool;
    for (std::uint32_t i = 0; i < count; ++i) {
        storeLittle<std::uint32_t>(image.data() + 2 + 4 * static_cast<std::size_t>(i),
                                   static_cast<std::uint32_t>(pool.size()));
        std::uint8_t code[kMaxNamePartCodes + 1];
        const std::uint32_t n = encodeKatakanaName(parts[i].text.c_str(), code);
        pool.insert(pool.end(), code, code + n);
    }
    image.insert(image.end(), pool.begin(), pool.end());
    return image;
}

// Two bytes of attributes per part, then four per ready-made name, with no count stored. With 100
// parts the pairs start at byte 200 and the size is 200 + 4 * 248 = 1192. The parts must be those
// of the horse-name image, in the same order.
std::vector<std::uint8_t> nameAttributeFileImage(const std::vector<HorseNamePart>& parts,
                                                 const std::array<ReadyMadeName, 248>& readyMade) {
    using namespace qv;
    std::vector<std::uint8_t> image(2 * parts.size() + 4 * readyMade.size(), 0);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        storeLittle<std::uint16_t>(image.data() + 2 * i, parts[i].attributes);
    }
    std::uint8_t* pairs = image.data() + 2 * parts.size();
    for (std::size_t i = 0; i < readyMade.size(); ++i) {
        storeLittle<std::uint16_t>(pairs + 4 * i, readyMade[i].first);
        storeLittle<std::uint16_t>(pairs + 4 * i + 2, readyMade[i].second);
    }
    return image;
}

std::vector<std::uint8_t> humanNameFileImage(const std::vector<std::string>& words,
                                             const std::string& defaultWord) {
    using namespace qv;
    std::vector<std::uint8_t> image(2 + kHumanNameEntryBytes * (words.size() + 1), 0);
    storeLittle<std::uint16_t>(image.data(), static_cast<std::uint16_t>(words.size()));
    // The loop runs one step past the words: index words.size() is the slot of the default word,
    // which the stored count leaves out. Short words keep the zero fill behind them.
    for (std::size_t i = 0; i <= words.size(); ++i) {
        const std::string& word = i < words.size() ? words[i] : defaultWord;
        for (std::size_t b = 0; b < word.size() && b < kHumanNameEntryBytes; ++b) {
            image[2 + kHumanNameEntryBytes * i + b] = static_cast<std::uint8_t>(word[b]);
        }
    }
    return image;
}

// The ready-made names are read here too although only parts are written, since those names can
// add parts and the ids must match the attribute file.
bool writeHorseNameFile(const std::string& dataDir, const std::string& outPath) {
    HorseNameDictionary dictionary;
    std::string error;
    if (!readHorseNameDictionary(dataDir, dictionary, error)) {
        std::fprintf(stderr, "qv-kit: %s\n", error.c_str());
        return false;
    }
    return writeOutputFile(outPath, horseNameFileImage(dictionary.parts));
}

bool writeNameAttributeFile(const std::string& dataDir, const std::string& outPath) {
    HorseNameDictionary dictionary;
    std::string error;
    if (!readHorseNameDictionary(dataDir, dictionary, error)) {
        std::fprintf(stderr, "qv-kit: %s\n", error.c_str());
        return false;
    }
    return writeOutputFile(outPath, nameAttributeFileImage(dictionary.parts, dictionary.readyMade));
}

bool writeHumanNameFile(const std::string& dataDir, const std::string& outPath) {
    HumanNameTable table;
    std::string error;
    if (!readHumanNameTable(dataDir, table, error)) {
        std::fprintf(stderr, "qv-kit: %s\n", error.c_str());
        return false;
    }
    return writeOutputFile(outPath, humanNameFileImage(table.words, table.defaultWord));
}

}  // namespace kit
