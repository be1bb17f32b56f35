#include "tools/kit/WorldInputs.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/Cp932.h"
#include "world/HorseNames.h"
#include "world/HumanNames.h"

namespace kit {

namespace {

using qv::kEmptyNameWord;

// One table: its header's column names and its rows, each with its line number.
struct Table {
    std::string path;
    std::vector<std::string> columns;
    struct Row {
        std::uint32_t line = 0;
        std::vector<std::string> fields;
    };
    std::vector<Row> rows;
};

std::vector<std::string> splitTabs(const std::string& text) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(text);
    while (std::getline(in, field, '\t')) {
        while (!field.empty() && (field.back() == '\r' || field.back() == ' ')) field.pop_back();
        fields.push_back(field);
    }
    return fields;
}

bool readTable(const std::string& path, Table& table, std::string& error) {
    table = Table{};
    table.path = path;
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::string text;
    std::uint32_t number = 0;
    while (std::getline(in, text)) {
        ++number;
        if (text.empty() || text[0] == '#' || text.find_first_not_of(" \t\r") == std::string::npos) continue;
        std::vector<std::string> fields = splitTabs(text);
        if (table.columns.empty()) {
            table.columns = fields;
            continue;
        }
        if (fields.size() != table.columns.size()) {
            error = path + ":" + std::to_string(number) + ": " + std::to_string(table.columns.size()) +
                    " tab-separated columns expected";
            return false;
        }
        table.rows.push_back({number, fields});
    }
    if (table.columns.empty()) {
        error = path + ": no header line";
        return false;
    }
    return true;
}

// Reads the fields of one row by column name and remembers the first fault.
class RowReader {
public:
    RowReader(const Table& table, const Table::Row& row, std::string& error)
        : table_(table), row_(row), error_(error) {}

    bool ok() const { return ok_; }

    const std::string& text(const char* column) {
        static const std::string empty;
        for (std::size_t i = 0; i < table_.columns.size(); ++i) {
            if (table_.columns[i] == column) return row_.fields[i];
        }
        fail(std::string("the table has no column '") + column + "'");
        return empty;
    }

    std::uint32_t number(const char* column, std::uint32_t low, std::uint32_t high) {
        const std::string& t = text(column);
        if (!ok_) return low;
        std::uint32_t value = 0;
        bool digits = !t.empty() && t.size() <= 9;
        for (char c : t) {
            if (c < '0' || c > '9') digits = false;
            if (digits) value = value * 10 + static_cast<std::uint32_t>(c - '0');
        }
        if (!digits || value < low || value > high) {
            fail(std::string(column) + " must be a number from " + std::to_string(low) + " to " +
                 std::to_string(high) + ", not '" + t + "'");
            return low;
        }
        return value;
    }

    // A comma-separated list of n numbers.
    template <std::size_t N>
    std::array<std::uint32_t, N> numbers(const char* column, std::uint32_t high) {
        std::array<std::uint32_t, N> out{};
        const std::vector<std::uint32_t> values = list(column, high);
        if (ok_ && values.size() != N) {
            fail(std::string(column) + " must hold " + std::to_string(N) + " numbers");
            return out;
        }
        for (std::size_t i = 0; i < N && i < values.size(); ++i) out[i] = values[i];
        return out;
    }

    std::vector<std::uint32_t> list(const char* column, std::uint32_t high) {
        std::vector<std::uint32_t> out;
        const std::string& t = text(column);
        if (!ok_ || t == "-") return out;
        std::istringstream in(t);
        std::string item;
        while (std::getline(in, item, ',')) {
            std::uint32_t value = 0;
            bool digits = !item.empty() && item.size() <= 9;
            for (char c : item) {
                if (c < '0' || c > '9') digits = false;
                if (digits) value = value * 10 + static_cast<std::uint32_t>(c - '0');
            }
            if (!digits || value > high) {
                fail(std::string(column) + " holds '" + item + "', not a number up to " + std::to_string(high));
                return out;
            }
            out.push_back(value);
        }
        return out;
    }

    template <std::size_t N>
    std::array<bool, N> flags(const char* column) {
        std::array<bool, N> out{};
        const std::string& t = text(column);
        if (!ok_) return out;
        if (t.size() != N || t.find_first_not_of("01") != std::string::npos) {
            fail(std::string(column) + " must be " + std::to_string(N) + " digits 0 or 1");
            return out;
        }
        for (std::size_t i = 0; i < N; ++i) out[i] = t[i] == '1';
        return out;
    }

    void fail(const std::string& problem) {
        if (!ok_) return;
        ok_ = false;
        error_ = table_.path + ":" + std::to_string(row_.line) + ": " + problem;
    }

private:
    const Table& table_;
    const Table::Row& row_;
    std::string& error_;
    bool ok_ = true;
};

// Name words by list, for the people's names of the tables.
class WordIndex {
public:
    explicit WordIndex(const HumanNameTable& table) : table_(table) {
        for (const HumanNameList& list : table.lists) {
            for (std::uint32_t i = 0; i < list.count; ++i) {
                ids_[{list.name, table.words[list.first + i]}] = list.first + i;
            }
        }
    }

    // The id of a word of the first of the lists that holds it; "-" gives none.
    std::uint32_t find(RowReader& row, const char* column, std::initializer_list<const char*> lists,
                       std::uint32_t none) const {
        const std::string& utf8 = row.text(column);
        if (!row.ok()) return none;
        if (utf8 == "-") return none;
        std::string text;
        if (!plat::utf8ToCp932(utf8, text)) {
            row.fail(std::string(column) + " '" + utf8 + "' has a character CP932 cannot hold");
            return none;
        }
        for (const char* list : lists) {
            auto it = ids_.find({list, text});
            if (it != ids_.end()) return it->second;
        }
        std::string names;
        for (const char* list : lists) names += std::string(names.empty() ? "" : ", ") + list;
        row.fail(std::string(column) + " '" + utf8 + "' is in none of the name lists " + names);
        return none;
    }

private:
    const HumanNameTable& table_;
    std::map<std::pair<std::string, std::string>, std::uint32_t> ids_;
};

constexpr std::initializer_list<const char*> kFamilyLists = {"family", "foreign-family"};
constexpr std::initializer_list<const char*> kGivenLists = {"given-male", "given-female",
                                                            "foreign-given-male",
                                                            "foreign-given-female"};

// Every table must list its ids 0..count-1 (or first..first+count-1) in order.
bool checkId(RowReader& row, const char* column, std::uint32_t expected, std::uint32_t high) {
    const std::uint32_t id = row.number(column, 0, high);
    if (row.ok() && id != expected) {
        row.fail(std::string(column) + " " + std::to_string(id) + " out of order, " +
                 std::to_string(expected) + " expected");
    }
    return row.ok();
}

bool checkCount(const Table& table, std::size_t count, std::string& error) {
    if (table.rows.size() == count) return true;
    error = table.path + ": " + std::to_string(count) + " rows expected, " +
            std::to_string(table.rows.size()) + " found";
    return false;
}

bool readSettings(const std::string& path, WorldSettings& settings, std::string& error) {
    Table table;
    if (!readTable(path, table, error)) return false;
    if (!checkCount(table, 1, error)) return false;
    RowReader row(table, table.rows[0], error);
    settings.seed = row.number("seed", 0, 999999999);
    settings.historyYears = row.number("history_years", 40, 80);
    return row.ok();
}

bool readFarms(const std::string& path, const WordIndex& words, WorldInputs& in, std::string& error) {
    Table table;
    if (!readTable(path, table, error) || !checkCount(table, 50, error)) return false;
    for (std::uint32_t i = 0; i < 50; ++i) {
        RowReader row(table, table.rows[i], error);
        FarmEntry f;
        f.id = i;
        checkId(row, "farm", i, 49);
        const auto farmLists = {"farm", "foreign-farm"};
        f.words[0] = words.find(row, "word1", farmLists, kEmptyNameWord);
        f.words[1] = words.find(row, "word2", farmLists, kEmptyNameWord);
        f.kind = row.number("kind", 0, 3);
        f.region = row.number("region", 0, 11);
        f.size = row.number("size", 0, 3);
        f.managerFamily = words.find(row, "manager_family", kFamilyLists, in.noName());
        f.managerGiven = words.find(row, "manager_given", kGivenLists, in.noName());
        f.managerSex = row.number("manager_sex", 0, 1);
        f.face = row.number("face", 0, 1023);
        if (!row.ok()) return false;
        in.farms.push_back(f);
    }
    return true;
}

bool readOwners(const std::string& path, const WordIndex& words, WorldInputs& in, std::string& error) {
    Table table;
    if (!readTable(path, table, error) || !checkCount(table, 50, error)) return false;
    for (std::uint32_t i = 0; i < 50; ++i) {
        RowReader row(table, table.rows[i], error);
        OwnerEntry o;
        o.id = i;
        checkId(row, "owner", i, 49);
        o.family = words.find(row, "family", kFamilyLists, in.noName());
        o.given = words.find(row, "given", kGivenLists, in.noName());
        o.company[0] = words.find(row, "company1", {"company"}, 0xFFFF);
        o.company[1] = words.find(row, "company2", {"company"}, 0xFFFF);
        o.sex = row.number("sex", 0, 1);
        o.region = row.number("region", 0, 5);
        o.style = row.number("style", 0, 3);
        o.anyRegion = row.number("any_region", 0, 1);
        o.trainers[0] = row.number("trainer0", 0, 90);
        o.trainers[1] = row.number("trainer1", 0, 90);
        o.farm = row.number("farm", 0, 50);
        o.state = row.number("state", 0, 3);
        o.fame = row.number("fame", 0, 10000);
        o.colours = row.numbers<4>("colours", 12);
        o.patterns = row.numbers<2>("patterns", 17);
        for (std::uint32_t k = 0; k < 2; ++k) {
            const char* column = k == 0 ? "crown0" : "crown1";
            const std::string& utf8 = row.text(column);
            if (!row.ok() || utf8 == "-") continue;
            std::string text;
            if (!plat::utf8ToCp932(utf8, text) || in.horseNames.find(text) == 0xFFFF) {
                row.fail(std::string(column) + " '" + utf8 + "' is not a part of horse-name-parts.txt");
                continue;
            }
            o.crowns[k] = in.horseNames.find(text);
        }
        o.crownPositions = row.numbers<2>("crown_positions", 3);
        o.crownRule = row.number("crown_rule", 0, 2);
        o.face = row.number("face", 0, 1023);
        if (!row.ok()) return false;
        in.owners.push_back(o);
    }
    return true;
}

bool readTrainers(const std::string& path, const WordIndex& words, WorldInputs& in,
                  std::string& error) {
    Table table;
    if (!readTable(path, table, error) || !checkCount(table, 90, error)) return false;
    for (std::uint32_t i = 0; i < 90; ++i) {
        RowReader row(table, table.rows[i], error);
        TrainerEntry t;
        t.id = i;
        checkId(row, "trainer", i, 89);
        t.family = words.find(row, "family", kFamilyLists, in.noName());
        t.given = words.find(row, "given", kGivenLists, in.noName());
        t.sex = row.number("sex", 0, 1);
        t.region = row.number("region", 0, 5);
        t.skill = row.number("skill", 0, 7);
        t.specialty = row.number("specialty", 0, 5);
        t.policy = row.number("policy", 0, 2);
        t.face = row.number("face", 0, 1023);
        if (!row.ok()) return false;
        in.trainers.push_back(t);
    }
    return true;
}

bool readJockeys(const std::string& path, const WordIndex& words, WorldInputs& in,
                 std::string& error) {
    Table table;
    if (!readTable(path, table, error) || !checkCount(table, 116, error)) return false;
    for (std::uint32_t i = 0; i < 116; ++i) {
        RowReader row(table, table.rows[i], error);
        JockeyEntry j;
        j.slot = i;
        checkId(row, "slot", i, 115);
        j.family = words.find(row, "family", kFamilyLists, in.noName());
        j.given = words.find(row, "given", kGivenLists, in.noName());
        j.sex = row.number("sex", 0, 1);
        j.centre = row.number("centre", 0, 1);
        j.retired = row.number("retired", 0, 1);
        j.tier = row.number("tier", 0, 5);
        j.face = row.number("face", 0, 1023);
        j.grades = row.numbers<3>("grades", 3);
        j.riding = row.numbers<3>("riding", 3);
        j.talents = row.flags<5>("talents");
        j.pose = row.number("pose", 0, 1);
        if (!row.ok()) return false;
        in.jockeys.push_back(j);
    }
    return true;
}

bool readExtraJockeys(const std::string& path, const WordIndex& words, WorldInputs& in,
                      std::string& error) {
    Table table;
    if (!readTable(path, table, error) || !checkCount(table, 124, error)) return false;
    for (std::uint32_t i = 0; i < 124; ++i) {
        RowReader row(table, table.rows[i], error);
        ExtraJockeyEntry j;
        j.id = 116 + i;
        checkId(row, "jockey", 116 + i, 239);
        j.family = words.find(row, "family", kFamilyLists, in.noName());
        j.given = words.find(row, "given", kGivenLists, in.noName());
        j.sex = row.number("sex", 0, 1);
        j.region = row.number("region", i < 84 ? 2 : 8, i < 84 ? 7 : 21);
        j.face = row.number("face", 0, 1023);
        j.grades = row.numbers<3>("grades", 3);
        j.pose = row.number("pose", 0, 1);
        if (!row.ok()) return false;
        in.extras.push_back(j);
    }
    return true;
}

bool readRookies(const std::string& path, const WordIndex& words, WorldInputs& in,
                 std::string& error) {
    Table table;
    if (!readTable(path, table, error) || !checkCount(table, 220, error)) return false;
    for (std::uint32_t i = 0; i < 220; ++i) {
        RowReader row(table, table.rows[i], error);
        RookieEntry r;
        r.record = i;
        checkId(row, "record", i, 219);
        r.family = words.find(row, "family", kFamilyLists, in.noName());
        r.given = words.find(row, "given", kGivenLists, in.noName());
        r.sex = row.number("sex", 0, 1);
        r.centre = row.number("centre", 0, 1);
        r.face = row.number("face", 0, 1023);
        r.grades = row.numbers<3>("grades", 3);
        r.riding = row.numbers<3>("riding", 3);
        r.talents = row.flags<5>("talents");
        r.pose = row.number("pose", 0, 1);
        if (!row.ok()) return false;
        in.rookies.push_back(r);
    }
    return true;
}

bool readLines(const std::string& path, WorldInputs& in, std::string& error) {
    Table table;
    if (!readTable(path, table, error)) return false;
    if (table.rows.empty() || table.rows.size() > 62) {
        error = path + ": 1 to 62 lines expected";
        return false;
    }
    const std::uint32_t count = static_cast<std::uint32_t>(table.rows.size());
    for (std::uint32_t i = 0; i < count; ++i) {
        RowReader row(table, table.rows[i], error);
        LineEntry l;
        l.line = i;
        checkId(row, "line", i, 62);
        const std::string& utf8 = row.text("name");
        if (row.ok()) {
            std::uint8_t code[32] = {};
            std::string text;
            bool good = plat::utf8ToCp932(utf8, text);
            const std::uint32_t n = good ? qv::encodeKatakanaName(text.c_str(), code, sizeof code) : 0;
            for (std::uint32_t k = 0; k < n && good; ++k) {
                if (code[k] == 255 || (code[k] >= 85 && code[k] <= 96)) good = false;
            }
            if (!good || n == 0 || n > 14) {
                row.fail("name '" + utf8 + "' must be 1 to 14 katakana a horse's name may hold");
            }
            l.name = text;
            l.codedName.assign(reinterpret_cast<const char*>(code), n);
        }
        l.root = row.number("root", 0, count - 1);
        l.flagA = row.number("flag_a", 0, 1);
        l.bias = row.number("bias", 0, 2);
        l.flagB = row.number("flag_b", 0, 1);
        l.surface = row.number("surface", 0, 2);
        l.growth = row.number("growth", 0, 2);
        l.temper = row.number("temper", 0, 1);
        l.kick = row.number("kick", 0, 1);
        l.travel = row.number("travel", 0, 1);
        l.early = row.number("early", 0, 1);
        l.nicks = row.list("nicks", count - 1);
        const std::string& founders = row.text("founders");
        if (row.ok()) {
            std::istringstream items(founders);
            std::string item;
            while (std::getline(items, item, ',')) {
                static const char* const kRegions[] = {"JP", "US", "EU"};
                bool known = false;
                for (std::uint32_t g = 0; g < 3; ++g) {
                    if (item.size() >= 3 && item.compare(0, 2, kRegions[g]) == 0 &&
                        item.find_first_not_of("0123456789", 2) == std::string::npos) {
                        l.founders[g] += static_cast<std::uint32_t>(std::stoul(item.substr(2)));
                        known = true;
                    }
                }
                if (!known) row.fail("founders '" + item + "' is not JP, US or EU with a number");
            }
        }
        if (!row.ok()) return false;
        in.lines.push_back(l);
    }
    return true;
}

bool readFriends(const std::string& path, const WordIndex& words, WorldInputs& in,
                 std::string& error) {
    Table table;
    if (!readTable(path, table, error) || !checkCount(table, 4, error)) return false;
    for (std::uint32_t i = 0; i < 4; ++i) {
        RowReader row(table, table.rows[i], error);
        FriendEntry f;
        f.index = i;
        checkId(row, "friend", i, 3);
        f.family = words.find(row, "family", kFamilyLists, in.noName());
        f.given = words.find(row, "given", kGivenLists, in.noName());
        f.sex = row.number("sex", 0, 1);
        f.face = row.number("face", 0, 1023);
        if (!row.ok()) return false;
        in.friends.push_back(f);
    }
    return true;
}

bool readSecretaries(const std::string& path, const WordIndex& words, WorldInputs& in,
                     std::string& error) {
    Table table;
    if (!readTable(path, table, error) || !checkCount(table, 2, error)) return false;
    for (std::uint32_t i = 0; i < 2; ++i) {
        RowReader row(table, table.rows[i], error);
        SecretaryEntry s;
        s.index = i;
        checkId(row, "secretary", i, 1);
        s.family = words.find(row, "family", kFamilyLists, in.noName());
        s.given = words.find(row, "given", kGivenLists, in.noName());
        s.portraits = row.number("portraits", 0, 1020);
        s.flag = row.number("flag", 0, 1);
        if (!row.ok()) return false;
        in.secretaries.push_back(s);
    }
    return true;
}

// Order keys 0-511 of the family names by reading (the jockey list sorts by them).
std::vector<std::uint32_t> familyKeys(const HumanNameTable& people) {
    const std::size_t n = people.familyReadings.size();
    std::vector<std::uint32_t> order(n);
    for (std::size_t i = 0; i < n; ++i) order[i] = static_cast<std::uint32_t>(i);
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return people.familyReadings[a] < people.familyReadings[b];
    });
    std::vector<std::uint32_t> keys(n, 0);
    for (std::size_t rank = 0; rank < n; ++rank) {
        keys[order[rank]] = static_cast<std::uint32_t>(rank * 511 / (n > 1 ? n - 1 : 1));
    }
    return keys;
}

}  // namespace

bool readWorldInputs(const std::string& dataDir, WorldInputs& out, std::string& error) {
    out = WorldInputs{};
    if (!readHorseNameDictionary(dataDir, out.horseNames, error)) return false;
    if (!readHumanNameTable(dataDir, out.people, error)) return false;
    out.horseNameImage = horseNameFileImage(out.horseNames.parts);
    out.nameAttributeImage = nameAttributeFileImage(out.horseNames.parts, out.horseNames.readyMade);
    out.humanNameImage = humanNameFileImage(out.people.words, out.people.defaultWord);
    out.familySortKeys = familyKeys(out.people);

    const WordIndex words(out.people);
    const std::string dir = dataDir + "/world/";
    return readSettings(dir + "world.tsv", out.settings, error) &&
           readFarms(dir + "farms.tsv", words, out, error) &&
           readOwners(dir + "owners.tsv", words, out, error) &&
           readTrainers(dir + "trainers.tsv", words, out, error) &&
           readJockeys(dir + "jockeys.tsv", words, out, error) &&
           readExtraJockeys(dir + "extra-jockeys.tsv", words, out, error) &&
           readRookies(dir + "rookies.tsv", words, out, error) &&
           readLines(dir + "blood-lines.tsv", out, error) &&
           readFriends(dir + "friends.tsv", words, out, error) &&
           readSecretaries(dir + "secretaries.tsv", words, out, error);
}

}  // namespace kit
