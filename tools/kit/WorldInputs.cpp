/*
 * Loads the name dictionaries and the text tables under world/ into one WorldInputs, turning names
 * into word ids and rejecting values outside their ranges. The dictionaries come first, because
 * WordIndex and the owners' crowns look words up in them. The readers of people, farms and lines
 * then share one path: check the columns and row count, read a row into an entry, and append it
 * only if the row is still good. Rows must stand in id order, so an entry's place in its vector
 * follows from its id. The first failing table ends the load and leaves the WorldInputs partly
 * filled.
 */
#include "tools/kit/WorldInputs.h"

#include <algorithm>
#include <map>

#include "game/rules/RacingWorldRenewal.h"
#include "platform/Cp932.h"
#include "tools/kit/DataReader.h"
#include "world/BloodLines.h"
#include "world/FriendsAndSecretaries.h"
#include "world/HorseNames.h"
#include "world/HumanNames.h"
#include "world/IdTests.h"
#include "world/Jockeys.h"

namespace kit {

namespace {

using qv::kEmptyNameWord;

// Name words by list, for the people's names of the tables.
class WordIndex {
public:
    // Ids count through the one word array shared by the lists, so a word's id is its list's first
    // index plus its place in the list: the third word of a list starting at 200 has id 202. The
    // list name is part of the key, so a word standing in two lists keeps an id for each.
    explicit WordIndex(const HumanNameTable& table) {
        for (const HumanNameList& list : table.lists) {
            for (std::uint32_t i = 0; i < list.count; ++i) {
                ids_[{list.name, table.words[list.first + i]}] = list.first + i;
            }
        }
    }

    // The id of a word of the first of the lists that holds it; "-" gives none.
    std::uint32_t find(TableRow& row, const char* column, std::initializer_list<const char*> lists,
                       std::uint32_t none) const {
        // On a good row only "-" yields none without an error. A word that cannot be converted or
        // found also returns none but marks the row as failed, so callers can go on reading
        // columns and test row.ok() once at the end.
        const std::string& utf8 = row.text(column);
        if (!row.ok()) return none;
        if (utf8 == "-") return none;
        std::string text;
        if (!plat::utf8ToCp932(utf8, text)) {
            row.fail(column, "'" + utf8 + "' has a character CP932 cannot hold");
            return none;
        }
        // The lists are tried in the order given, so a family name present in both family and
        // foreign-family resolves to its id in family.
        for (const char* list : lists) {
            auto it = ids_.find({list, text});
            if (it != ids_.end()) return it->second;
        }
        std::string names;
        for (const char* list : lists) names += std::string(names.empty() ? "" : ", ") + list;
        row.fail(column, "'" + utf8 + "' is in none of the name lists " + names);
        return none;
    }

private:
    std::map<std::pair<std::string, std::string>, std::uint32_t> ids_;
};

constexpr std::initializer_list<const char*> kFamilyLists = {"family", "foreign-family"};
// The sexes are not told apart here: a given name from any of the four lists is accepted, whatever
// the row's sex column says.
constexpr std::initializer_list<const char*> kGivenLists = {"given-male", "given-female",
                                                            "foreign-given-male",
                                                            "foreign-given-female"};

// Every table must list its ids 0..count-1 (or first..first+count-1) in order.
bool checkId(TableRow& row, const char* column, std::uint32_t expected, std::uint32_t high) {
    // The expected id comes from the row's position, so a gap, a swap or a duplicate shows at the
    // first row that departs from the count: ids 0, 1, 3 fail at the third row with "3 out of
    // order, 2 expected". The readers ignore the return value and rely on the failure kept in the
    // row.
    const std::uint32_t id = row.number(column, 0, high);
    if (row.ok() && id != expected) {
        row.fail(column, std::to_string(id) + " out of order, " + std::to_string(expected) + " expected");
    }
    return row.ok();
}

// Reads a table of data/world that must have exactly that many rows (unless rows is 0) and
// exactly these columns.
bool readWorldTable(const std::string& path, std::size_t rows, std::initializer_list<std::string_view> columns,
                    DataTable& table, std::string& error) {
    // Each check runs only if the one before it passed, so error describes the first problem. With
    // rows at 0 the count is left to the caller, as in readLines, where the number of lines may
    // vary.
    return table.read(path, error) && table.expectColumns(columns, error) &&
           (rows == 0 || table.expectRows(rows, error));
}

bool readSettings(const std::string& path, WorldSettings& settings, std::string& error) {
    DataTable table;
    if (!readWorldTable(path, 1, {"seed", "history_years"}, table, error)) return false;
    TableRow row = table.row(0, error);
    settings.seed = row.number("seed", 0, 999999999);
    settings.historyYears = row.number("history_years", 40, 80);
    return row.ok();
}

bool readFarms(const std::string& path, const WordIndex& words, WorldInputs& in, std::string& error) {
    DataTable table;
    if (!readWorldTable(path, qv::kBreederCount,
                        {"farm", "word1", "word2", "kind", "region", "size", "manager_family", "manager_given",
                         "manager_sex", "face"},
                        table, error)) {
        return false;
    }
    for (std::uint32_t i = 0; i < qv::kBreederCount; ++i) {
        TableRow row = table.row(i, error);
        FarmEntry f;
        f.id = i;
        checkId(row, "farm", i, qv::kBreederCount - 1);
        const auto farmLists = {"farm", "foreign-farm"};
        // A farm without one of its words carries kEmptyNameWord, while an absent manager name is
        // marked by in.noName().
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
    DataTable table;
    if (!readWorldTable(
            path, qv::kOwnerCount,
            {"owner",      "family",   "given",           "company1",   "company2", "sex",  "region",  "style",
             "any_region", "trainer0", "trainer1",        "farm",       "state",    "fame", "colours", "patterns",
             "crown0",     "crown1",   "crown_positions", "crown_rule", "face"},
            table, error)) {
        return false;
    }
    for (std::uint32_t i = 0; i < qv::kOwnerCount; ++i) {
        TableRow row = table.row(i, error);
        OwnerEntry o;
        o.id = i;
        checkId(row, "owner", i, qv::kOwnerCount - 1);
        o.family = words.find(row, "family", kFamilyLists, in.noName());
        o.given = words.find(row, "given", kGivenLists, in.noName());
        // Company words are looked up in the company list alone, and 0xFFFF marks an absent one.
        // Personal names and company words are independent columns; nothing here demands that one
        // or the other be given.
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
        // Crowns are looked up in the horse name dictionary, not among the people's words, which
        // is why that dictionary has to be loaded before the owners. A "-" leaves the entry's
        // initial value in place.
        for (std::uint32_t k = 0; k < 2; ++k) {
            const char* column = k == 0 ? "crown0" : "crown1";
            const std::string& utf8 = row.text(column);
            if (!row.ok() || utf8 == "-") continue;
            std::string text;
            if (!plat::utf8ToCp932(utf8, text) || in.horseNames.find(text) == 0xFFFF) {
                row.fail(column, "'" + utf8 + "' is not a part of horse-name-parts.txt");
                // This only moves on to the next crown. The failure stays in the row, so the
                // second pass stops at its own row.ok() test and the check after the last column
                // ends the load.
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
    DataTable table;
    if (!readWorldTable(path, qv::kTrainerCount,
                        {"trainer", "family", "given", "sex", "region", "skill", "specialty", "policy", "face"}, table,
                        error)) {
        return false;
    }
    for (std::uint32_t i = 0; i < qv::kTrainerCount; ++i) {
        TableRow row = table.row(i, error);
        TrainerEntry t;
        t.id = i;
        checkId(row, "trainer", i, qv::kTrainerCount - 1);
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
    DataTable table;
    if (!readWorldTable(path, qv::kMainJockeyCount,
                        {"slot", "family", "given", "sex", "centre", "retired", "tier", "face", "grades", "riding",
                         "talents", "pose"},
                        table, error)) {
        return false;
    }
    for (std::uint32_t i = 0; i < qv::kMainJockeyCount; ++i) {
        TableRow row = table.row(i, error);
        JockeyEntry j;
        j.slot = i;
        checkId(row, "slot", i, qv::kMainJockeyCount - 1);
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
    DataTable table;
    if (!readWorldTable(path, qv::kExtraJockeyCount,
                        {"jockey", "family", "given", "sex", "region", "face", "grades", "pose"}, table, error)) {
        return false;
    }
    for (std::uint32_t i = 0; i < qv::kExtraJockeyCount; ++i) {
        TableRow row = table.row(i, error);
        ExtraJockeyEntry j;
        // The entry at index i has id kFirstExtraJockey + i, not i, and the table's jockey column
        // must hold that full id.
        j.id = qv::kFirstExtraJockey + i;
        checkId(row, "jockey", j.id, qv::kJockeyCount - 1);
        j.family = words.find(row, "family", kFamilyLists, in.noName());
        j.given = words.find(row, "given", kGivenLists, in.noName());
        j.sex = row.number("sex", 0, 1);
        // Foreign jockeys ride in regions 2-7, the local-track ones at their tracks.
        const bool local = j.id >= qv::kFirstLocalJockeyId;
        // Both bounds are inclusive, hence the minus one after adding the track count. The id
        // alone, not a column of the table, decides which range applies.
        j.region = row.number("region", local ? qv::kFirstLocalRegion : 2,
                              local ? qv::kFirstLocalRegion + qv::kLocalTrackCount - 1 : qv::kNewZealandRegion);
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
    DataTable table;
    if (!readWorldTable(path, qv::new_jockey_fields::kRecordCount,
                        {"record", "family", "given", "sex", "centre", "face", "grades", "riding", "talents", "pose"},
                        table, error)) {
        return false;
    }
    for (std::uint32_t i = 0; i < qv::new_jockey_fields::kRecordCount; ++i) {
        TableRow row = table.row(i, error);
        RookieEntry r;
        r.record = i;
        checkId(row, "record", i, qv::new_jockey_fields::kRecordCount - 1);
        r.family = words.find(row, "family", kFamilyLists, in.noName());
        r.given = words.find(row, "given", kGivenLists, in.noName());
        r.sex = row.number("sex", 0, 1);
        r.centre = row.number("centre", 0, 1);
        r.face = row.number("face", 0, 1023);
        // rookieFileImage copies exactly three grades, three riding values and five talents from
        // each entry, so the counts here and there must change together.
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
    DataTable table;
    if (!readWorldTable(path, 0,
                        {"line", "name", "root", "flag_a", "bias", "flag_b", "surface", "growth", "temper", "kick",
                         "travel", "early", "nicks", "founders"},
                        table, error)) {
        return false;
    }
    // One line slot stays free for a new sire line.
    if (table.rowCount() == 0 || table.rowCount() > qv::kBloodLineCount - 1) {
        error = path + ": 1 to " + std::to_string(qv::kBloodLineCount - 1) + " lines expected";
        return false;
    }
    // The number of rows, not kBloodLineCount, limits root and nicks below, so a line can refer to
    // one further down the table but not to one the table does not have.
    const std::uint32_t count = static_cast<std::uint32_t>(table.rowCount());
    for (std::uint32_t i = 0; i < count; ++i) {
        TableRow row = table.row(i, error);
        LineEntry l;
        l.line = i;
        checkId(row, "line", i, qv::kBloodLineCount - 1);
        const std::string& utf8 = row.text("name");
        if (row.ok()) {
            std::uint8_t code[32] = {};
            std::string text;
            bool good = plat::utf8ToCp932(utf8, text);
            // A name passes only if it encodes to 1 to 14 codes, none of them 255 or between 85
            // and 96. A failed conversion leaves n at 0, which skips the loop and ends in the same
            // message as a bad code.
            const std::uint32_t n = good ? qv::encodeKatakanaName(text.c_str(), code, sizeof code) : 0;
            for (std::uint32_t k = 0; k < n && good; ++k) {
                if (code[k] == 255 || (code[k] >= 85 && code[k] <= 96)) good = false;
            }
            if (!good || n == 0 || n > 14) {
                row.fail("name", "'" + utf8 + "' must be 1 to 14 katakana a horse's name may hold");
            }
            l.name = text;
            // The length is given explicitly, so a code of 0 inside the name is kept instead of
            // ending the string.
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
        // Splits the text at commas and sums the shares by region, in the order JP, US, EU. For
        // JP12,US3 the first comma is at 4, so item is JP12 and founders[0] grows by 12; start
        // becomes 5, no further comma is found, item is US3 and founders[1] grows by 3. The
        // row.ok() condition skips a row that is already bad and stops after a bad item that has
        // others behind it.
        for (std::size_t start = 0; row.ok();) {
            const std::size_t comma = founders.find(',', start);
            const std::size_t length = comma == std::string::npos ? std::string::npos : comma - start;
            // After a trailing comma start equals the text's length, which substr accepts: item is
            // then empty and is reported as unknown.
            const std::string item = founders.substr(start, length);
            static const char* const kRegions[] = {"JP", "US", "EU"};
            bool known = false;
            for (std::uint32_t g = 0; g < 3; ++g) {
                std::uint32_t share = 0;
                if (item.size() >= 3 && item.compare(0, 2, kRegions[g]) == 0 && parseDecimal(item.substr(2), share)) {
                    // Shares are added, not stored, so a region named twice counts with its sum:
                    // JP2,JP3 gives 5.
                    l.founders[g] += share;
                    known = true;
                }
            }
            if (!known) row.fail("founders", "'" + item + "' is not JP, US or EU with a number");
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        if (!row.ok()) return false;
        in.lines.push_back(l);
    }
    return true;
}

bool readFriends(const std::string& path, const WordIndex& words, WorldInputs& in,
                 std::string& error) {
    DataTable table;
    if (!readWorldTable(path, qv::kFriendCount, {"friend", "family", "given", "sex", "face"}, table, error))
        return false;
    for (std::uint32_t i = 0; i < qv::kFriendCount; ++i) {
        TableRow row = table.row(i, error);
        FriendEntry f;
        f.index = i;
        checkId(row, "friend", i, qv::kFriendCount - 1);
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
    DataTable table;
    if (!readWorldTable(path, qv::kSecretaryCount, {"secretary", "family", "given", "portraits", "flag"}, table,
                        error)) {
        return false;
    }
    for (std::uint32_t i = 0; i < qv::kSecretaryCount; ++i) {
        TableRow row = table.row(i, error);
        SecretaryEntry s;
        s.index = i;
        checkId(row, "secretary", i, qv::kSecretaryCount - 1);
        s.family = words.find(row, "family", kFamilyLists, in.noName());
        s.given = words.find(row, "given", kGivenLists, in.noName());
        // Becomes the fixture's pictureBase in secretariesFileImage. Its upper bound is 1020,
        // lower than the 1023 allowed for a face in the other tables.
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
    // Sorts the indices, not the names: order[rank] becomes the index of the name at that rank. A
    // stable sort keeps names with equal readings in table order, so the same table gives the same
    // keys wherever the kit is built.
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return people.familyReadings[a] < people.familyReadings[b];
    });
    std::vector<std::uint32_t> keys(n, 0);
    for (std::size_t rank = 0; rank < n; ++rank) {
        // Stretches the ranks over 0 to 511 with integer division: five names give 0, 127, 255,
        // 383 and 511. With more than 512 names some neighbours share a key. The divisor is 1 for
        // a single name, whose key is then 0, and an empty table yields an empty vector. Writing
        // through order[rank] puts each key at its name's own index, which is how rookieFileImage
        // looks it up.
        keys[order[rank]] = static_cast<std::uint32_t>(rank * 511 / (n > 1 ? n - 1 : 1));
    }
    return keys;
}

}  // namespace

bool readWorldInputs(const std::string& dataDir, WorldInputs& out, std::string& error) {
    // Clears whatever the caller passed in. The readers append, so leftover rows would shift
    // entries away from their ids.
    out = WorldInputs{};
    if (!readHorseNameDictionary(dataDir, out.horseNames, error)) return false;
    if (!readHumanNameTable(dataDir, out.people, error)) return false;
    out.horseNameImage = horseNameFileImage(out.horseNames.parts);
    // generateWorld places this image as HNATTR.QVL in the scratch program folder while the
    // history runs.
    out.nameAttributeImage = nameAttributeFileImage(out.horseNames.parts, out.horseNames.readyMade);
    out.humanNameImage = humanNameFileImage(out.people.words, out.people.defaultWord);
    out.familySortKeys = familyKeys(out.people);

    const WordIndex words(out.people);
    const std::string dir = dataDir + "/world/";
    // The && chain stops at the first table that fails, so later readers do not run and error
    // keeps that table's message.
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
