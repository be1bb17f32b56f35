/*
 * Builds a plain-text report on a horse-racing world and prints it to standard output.
 * printWorldCensus allocates the shared world tables, fills them from the files of a program
 * folder and then prints what worldCensus returns. worldCensus runs the section functions in a
 * fixed order on one Out buffer. The sections keep their tallies in local arrays and read the
 * tables through numeric ids, so the report text is the only thing that passes from one to the
 * next. worldCensus loads nothing itself, so the tables must be filled before it is called.
 */
#include "tools/kit/WorldCensus.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <map>
#include <vector>

#include "engine/GlobalBlocks.h"
#include "platform/Cp932.h"
#include "platform/Files.h"
#include "programme/world/RaceNames.h"
#include "tools/kit/WorldRaces.h"
#include "world/Ancestors.h"
#include "world/BloodLines.h"
#include "world/Breeders.h"
#include "world/EnumerationNames.h"
#include "world/ExtraJockeys.h"
#include "world/FriendsAndSecretaries.h"
#include "world/HorseNames.h"
#include "world/HorseRecords.h"
#include "world/HumanNames.h"
#include "world/Jockeys.h"
#include "world/Mares.h"
#include "world/Owners.h"
#include "world/Ponies.h"
#include "world/Sires.h"
#include "world/Trainers.h"

namespace kit {

namespace {

// Names in the world data are code page 932 while the report is UTF-8, so table text passes
// through here before it is joined to the report. A null pointer becomes an empty string.
std::string u8(const char* cp932) { return plat::cp932ToUtf8(cp932 == nullptr ? "" : cp932); }

// Gathers the report in memory, so nothing reaches the output until the caller takes text() at the
// end.
class Out {
public:
    // The attribute lets the compiler check arguments against the format. The positions are 2 and
    // 3 because the hidden this pointer counts as argument 1.
    void line(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        // vsnprintf stops at 511 bytes plus the terminator, so the tail of a longer line is
        // dropped rather than written past the buffer. Count bytes, not characters: a Japanese
        // character usually takes three in UTF-8.
        char buffer[512];
        va_list args;
        va_start(args, format);
        std::vsnprintf(buffer, sizeof buffer, format, args);
        va_end(args);
        text_ += buffer;
        text_ += '\n';
    }
    void raw(const std::string& s) { text_ += s; }
    void heading(const char* title) {
        text_ += "\n== ";
        text_ += title;
        text_ += " ==\n";
    }
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

// Minimum, quartiles, maximum and mean of a list of values.
std::string spread(std::vector<std::uint32_t> values) {
    // Returning early keeps front(), back() and the division by n below away from an empty list. A
    // group without members therefore prints as a dash.
    if (values.empty()) return "-";
    // The list was passed by value, so sorting it leaves the caller's order alone.
    std::sort(values.begin(), values.end());
    // A 64-bit sum, because many 32-bit prices or earnings could overflow a 32-bit total.
    std::uint64_t sum = 0;
    for (std::uint32_t v : values) sum += v;
    char buffer[160];
    const std::size_t n = values.size();
    // The quartiles are picked by index without interpolation, and the mean is rounded down. For
    // 10, 20, 30, 40 the indexes are 1, 2 and 3, giving q1 20, median 30, q3 40 and mean 25. With
    // a single value every index is 0, so all the figures are equal.
    std::snprintf(buffer, sizeof buffer, "min %u  q1 %u  median %u  q3 %u  max %u  mean %u", values.front(),
                  values[n / 4], values[n / 2], values[3 * n / 4], values.back(),
                  static_cast<std::uint32_t>(sum / n));
    return buffer;
}

// The label helpers return std::string by value. Calling c_str() on such a result inside an
// out.line argument is fine, since the temporary lives until that whole statement ends, but the
// pointer must not be stored for later.
std::string horseLabel(std::uint32_t h) { return u8(qv::horseName(h)); }

// The id is checked before any name is looked up, and an invalid one gives a dash. Companies and
// persons keep their names in different places, hence the two branches.
std::string ownerLabel(std::uint32_t o) {
    using namespace qv;
    if (!isValidOwnerId(o)) return "-";
    if (isCompanyOwner(o)) return u8(ownerCompanyName(o));
    return u8(ownerPersonName(o));
}

// Joins the two name parts into a local code page 932 buffer and converts the result, so the
// returned string does not depend on the buffer. Trainers, jockeys and farm managers share this
// path.
std::string personName(std::uint32_t family, std::uint32_t given) {
    using namespace qv;
    char text[32];
    humanFullName(family, given, text);
    return u8(text);
}

std::string trainerLabel(std::uint32_t t) {
    using namespace qv;
    if (!isValidTrainerId(t)) return "-";
    return personName(trainerFamilyNameId(t), trainerGivenNameId(t));
}

// The id 0xFFFF stands for no race and gives an empty string, not the dash used for owners and
// trainers, so the column simply stays blank for a horse without a main win.
std::string raceLabel(std::uint32_t nameId) {
    using namespace qv;
    if (nameId == 0xFFFF) return "";
    return u8(raceLongName(nameId));
}

// Decides which racehorse ids the tallies count. Main and abroad horses must not be at stud and
// must point to a valid base record; for other ids the base record alone decides.
bool isLive(std::uint32_t h) {
    using namespace qv;
    if (isMainOrAbroadHorseId(h)) return isHorseAtStud(h) == 0 && isValidBaseHorse(horseBaseIndex(h));
    return isValidBaseHorse(horseBaseIndex(h));
}

// Complete generations above an ancestor (0-4).
std::uint32_t pedigreeDepth(std::uint32_t a) {
    using namespace qv;
    // Four generations hold 2 + 4 + 8 + 16 = 30 ancestors, stored generation by generation:
    // indexes 0-1, 2-5, 6-13 and 14-29. Raising the depth means enlarging this table and the
    // depths array in censusPedigrees.
    std::uint16_t table[30];
    buildPedigreeTable(ancestorSireLink(a), ancestorDamLink(a), table, 4);
    std::uint32_t depth = 0;
    std::uint32_t first = 0;
    for (std::uint32_t g = 1; g <= 4; ++g) {
        const std::uint32_t n = 1u << g;
        for (std::uint32_t i = first; i < first + n; ++i) {
            // One invalid or unnamed ancestor makes its generation incomplete and ends the search.
            // If indexes 0-5 are named and index 9 is not, the loop stops at g = 3 and returns 2.
            // Validity is tested first, before the name is asked for.
            if (!isValidAncestor(table[i]) || isUnnamedAncestor(table[i])) return depth;
        }
        first += n;
        depth = g;
    }
    return depth;
}

// Indexed by horse class. Callers cap the class at 6, so anything higher is shown as OP; the
// length must match the second dimension of classes in censusHomeHorses.
const char* const kClassNames[7] = {"新馬", "出走新馬", "未勝利", "500万下", "900万下", "1600万下", "OP"};
// Indexed by region group, in the same order as the three-element tallies of the horse, mare and
// stallion sections.
const char* const kRegionGroupNames[3] = {"Japan", "USA", "Europe"};

// Horses in training at home: by age, sex, centre and class, their abilities and earnings,
// and the leading earners.
void censusHomeHorses(Out& out) {
    using namespace qv;
    out.heading("Home racehorses (HORSE)");
    // The first index is the age capped at 7, so the row printed as 7 also holds older horses. The
    // second is the sex, 0 for colts and 1 for fillies.
    std::uint32_t counts[8][2] = {};
    std::uint32_t centres[2] = {};
    std::uint32_t foreignBred = 0;
    std::uint32_t laidOff = 0;
    // Maps keep the ages in ascending order and hold only ages that occur, so the loops that print
    // them need no check for empty groups.
    std::map<std::uint32_t, std::vector<std::uint32_t>> abilityByAge;
    std::map<std::uint32_t, std::vector<std::uint32_t>> earningsByAge;
    std::map<std::uint32_t, std::vector<std::uint32_t>> prizeByAge;
    std::uint32_t classes[8][7] = {};
    std::uint32_t grades[4] = {};
    std::vector<std::uint32_t> home;
    for (std::uint32_t h = 0; h < kMainHorseCount; ++h) {
        if (!isLive(h)) continue;
        home.push_back(h);
        const std::uint32_t age = std::min<std::uint32_t>(horseAge(h), 7);
        ++counts[age][horseSex(h)];
        // Only region 1 counts as 関西; any other trainer region falls under 関東, which keeps the
        // index within the two counters.
        ++centres[trainerRegion(horseTrainer(h)) == 1 ? 1 : 0];
        if (isForeignBreeder(horseBreeder(h))) ++foreignBred;
        if (isHorseResting(h)) ++laidOff;
        abilityByAge[age].push_back(horseAbility(h));
        earningsByAge[age].push_back(horseClassEarnings(h));
        prizeByAge[age].push_back(horsePrizeMoney(h));
        ++classes[age][std::min<std::uint32_t>(horseClass(h), 6)];
        // Used as an index without a cap, so the best grade must stay within 0-3. Slot 0 takes the
        // horses without a graded win and is not printed.
        ++grades[horseBestGrade(h)];
    }
    out.line("%zu horses: 関東 %u, 関西 %u; foreign-bred %u; resting at farms %u", home.size(), centres[0], centres[1],
             foreignBred, laidOff);
    out.line("age  colts fillies  classes (新馬/出走新馬/未勝利/500/900/1600/OP)");
    // Rows below age 3 are tallied but not printed, so the table adds up to the total above only
    // if no younger horse is live.
    for (std::uint32_t age = 3; age <= 7; ++age) {
        out.line("%3u  %5u %7u   %u/%u/%u/%u/%u/%u/%u", age, counts[age][0], counts[age][1], classes[age][0],
                 classes[age][1], classes[age][2], classes[age][3], classes[age][4], classes[age][5], classes[age][6]);
    }
    out.line("graded winners: GIII %u, GII %u, GI %u", grades[1], grades[2], grades[3]);
    out.line("ability by age (innate, 1-100):");
    for (auto& [age, v] : abilityByAge) out.line("  %u: %s", age, spread(v).c_str());
    out.line("class earnings by age (10,000 yen):");
    for (auto& [age, v] : earningsByAge) out.line("  %u: %s", age, spread(v).c_str());
    out.line("prize money by age (10,000 yen):");
    for (auto& [age, v] : prizeByAge) out.line("  %u: %s", age, spread(v).c_str());
    // The sort is stable, so horses with equal prize money stay in id order and the list comes out
    // the same on each run.
    std::stable_sort(home.begin(), home.end(), [](std::uint32_t a, std::uint32_t b) { return horsePrizeMoney(a) > horsePrizeMoney(b); });
    out.line("leading earners:");
    for (std::size_t i = 0; i < home.size() && i < 15; ++i) {
        const std::uint32_t h = home[i];
        // The three strings have the same width, so the prize column stays aligned. A best grade
        // below 2 is left blank.
        const char* grade = horseBestGrade(h) == 3 ? "GI " : horseBestGrade(h) == 2 ? "GII" : "   ";
        out.line("  %4u %-20s %u%s %-8s abil %3u  %s  prize %6u  by %s  trainer %s  owner %s", h, horseLabel(h).c_str(),
                 horseAge(h), u8(horseSexName(h)).c_str(), kClassNames[std::min<std::uint32_t>(horseClass(h), 6)],
                 horseAbility(h), grade, horsePrizeMoney(h), u8(sireName(horseSire(h))).c_str(),
                 trainerLabel(horseTrainer(h)).c_str(), ownerLabel(horseOwner(h)).c_str());
    }
    out.line("horse 288: %s, %u years, coat %u, owner %s, jockey %u; horse 2399: %u-year-old %s",
             horseLabel(288).c_str(), horseAge(288), horseCoatColour(288), ownerLabel(horseOwner(288)).c_str(),
             horseJockey(288), horseAge(2399), horseSex(2399) == 1 ? "filly" : "colt");
}

// Racehorses abroad by region, the Oceania horses and the local tracks' horses.
void censusAbroadHorses(Out& out) {
    using namespace qv;
    out.heading("Racehorses abroad (AHORSE), Oceania (OHORSE), local tracks (PHORSE)");
    std::uint32_t abroad[3][8][2] = {};
    std::vector<std::uint32_t> foreign;
    std::map<std::uint32_t, std::vector<std::uint32_t>> foreignAbility;
    for (std::uint32_t h = kFirstAbroadHorseId; h < kFirstOceaniaHorseId; ++h) {
        if (!isLive(h)) continue;
        foreign.push_back(h);
        // Groups above 2 are counted as Europe, which keeps the index inside abroad.
        const std::uint32_t g = std::min<std::uint32_t>(horseRegionGroup(h), 2);
        ++abroad[g][std::min<std::uint32_t>(horseAge(h), 7)][horseSex(h)];
        // The age is not capped here, unlike in the table above it, so the ability lines can show
        // ages beyond 7 separately.
        foreignAbility[horseAge(h)].push_back(horseAbility(h));
    }
    // Starts at 1 because group 0 is Japan. A horse of that group would still be counted in the
    // ability lines and could appear among the earners.
    for (std::uint32_t g = 1; g <= 2; ++g) {
        out.line("%s: by age colts/fillies 3: %u/%u  4: %u/%u  5: %u/%u  6: %u/%u  7: %u/%u", kRegionGroupNames[g],
                 abroad[g][3][0], abroad[g][3][1], abroad[g][4][0], abroad[g][4][1], abroad[g][5][0], abroad[g][5][1],
                 abroad[g][6][0], abroad[g][6][1], abroad[g][7][0], abroad[g][7][1]);
    }
    for (auto& [age, v] : foreignAbility) out.line("  ability at %u: %s", age, spread(v).c_str());
    std::stable_sort(foreign.begin(), foreign.end(), [](std::uint32_t a, std::uint32_t b) { return horsePrizeMoney(a) > horsePrizeMoney(b); });
    for (std::size_t i = 0; i < foreign.size() && i < 8; ++i) {
        const std::uint32_t h = foreign[i];
        out.line("  %s (%s, %u%s) prize %u, best grade %u, by %s", horseLabel(h).c_str(),
                 u8(horseRegionName(h)).c_str(), horseAge(h), u8(horseSexName(h)).c_str(), horsePrizeMoney(h),
                 horseBestGrade(h), u8(sireName(horseSire(h))).c_str());
    }
    for (std::uint32_t h = kFirstOceaniaHorseId; h < kFirstPublicHorseId; ++h) {
        // Oceania horses are listed by id without the isLive test. The best-win lookup takes a
        // position within the Oceania table, hence the subtraction of the first id.
        out.line("  Oceania %s (%s, %u%s), ability %u, best win %s", horseLabel(h).c_str(),
                 u8(horseRegionName(h)).c_str(), horseAge(h), u8(horseSexName(h)).c_str(), horseAbility(h),
                 u8(oceaniaHorseBestWinName(h - kFirstOceaniaHorseId)).c_str());
    }
    std::map<std::uint32_t, std::uint32_t> perTrack;
    // Counts ids, not live horses: an id adds one to its region whatever its record holds.
    for (std::uint32_t h = kFirstPublicHorseId; h < kHorseIdCount; ++h) ++perTrack[horseRegion(h)];
    std::string tracks;
    for (auto& [region, n] : perTrack) tracks += u8(regionName(region)) + " " + std::to_string(n) + "  ";
    out.line("  local tracks: %s", tracks.c_str());
}

// Makes one pass over the foal slots, skipping empty ones, and prints the totals, the birth
// countries and the spread of prices and abilities.
void censusFoals(Out& out) {
    using namespace qv;
    out.heading("Foals (PONY)");
    std::uint32_t foals = 0;
    std::uint32_t foalBy[8][2] = {};
    std::uint32_t foalAges[4] = {};
    std::uint32_t unowned = 0;
    std::uint32_t foreignInJapan = 0;
    std::vector<std::uint32_t> foalValues;
    std::vector<std::uint32_t> foalAbility;
    for (std::uint32_t p = 0; p < kPonyCount; ++p) {
        if (isPonySlotEmpty(p)) continue;
        ++foals;
        // Country and age are capped to the last slot of their arrays. The line below prints
        // countries 0, 1, 2, 3 and 6 only, so a foal of another country appears in the total but
        // in none of the pairs.
        ++foalBy[std::min<std::uint32_t>(ponyCountry(p), 7)][ponySex(p)];
        ++foalAges[std::min<std::uint32_t>(ponyAge(p), 3)];
        if (!hasPonyOwner(p)) ++unowned;
        // Country 0 is Japan and farm numbers below 40 are taken as Japanese, so this counts foals
        // born elsewhere that stand on a Japanese farm. The 40 must follow any change in farm
        // numbering.
        if (ponyCountry(p) != 0 && ponyFarm(p) < 40) ++foreignInJapan;
        foalValues.push_back(ponyPrice(p));
        foalAbility.push_back(ponyAbility(p));
    }
    out.line("%u foals (age 2: %u); born in Japan %u/%u, USA %u/%u, Ireland %u/%u, UK %u/%u, France %u/%u (colts/fillies)",
             foals, foalAges[2], foalBy[0][0], foalBy[0][1], foalBy[1][0], foalBy[1][1], foalBy[2][0], foalBy[2][1],
             foalBy[3][0], foalBy[3][1], foalBy[6][0], foalBy[6][1]);
    out.line("foreign-born foals living in Japan %u; without an owner %u (sale items of August)", foreignInJapan, unowned);
    out.line("prices: %s", spread(foalValues).c_str());
    out.line("abilities: %s", spread(foalAbility).c_str());
}

// Retired mares count towards the ages and, if pregnant, the in-foal figure, but not towards the
// prices or the list of the most valuable.
void censusBroodmares(Out& out) {
    using namespace qv;
    out.heading("Broodmares (MARE)");
    // Ages index this table directly, with 31 also taking anything older. The limit must agree
    // with the cap in the loop below and with the loop that prints the ages.
    std::uint32_t mareAges[3][32] = {};
    std::uint32_t pregnant[3] = {};
    std::vector<std::uint32_t> prices[3];
    std::vector<std::uint32_t> mares;
    for (std::uint32_t m = 0; m < kMareCount; ++m) {
        if (isMareSlotEmpty(m)) continue;
        const std::uint32_t farm = mareFarm(m);
        const std::uint32_t g = breederRegionGroup(farm);
        ++mareAges[g][std::min<std::uint32_t>(mareAge(m), 31)];
        if (marePregnancy(m) == 1) ++pregnant[g];
        if (!isMareRetired(m)) {
            prices[g].push_back(marePrice(m));
            mares.push_back(m);
        }
    }
    for (std::uint32_t g = 0; g < 3; ++g) {
        std::string ages;
        std::uint32_t total = 0;
        for (std::uint32_t a = 0; a < 32; ++a) {
            if (mareAges[g][a] == 0) continue;
            // Writes age:count pairs and skips ages without mares. Three mares of 5 and two of 8
            // give "5:3 8:2 " and a total of 5.
            ages += std::to_string(a) + ":" + std::to_string(mareAges[g][a]) + " ";
            total += mareAges[g][a];
        }
        out.line("%s: %u mares, in foal %u; by age %s", kRegionGroupNames[g], total, pregnant[g], ages.c_str());
        out.line("  prices in service: %s", spread(prices[g]).c_str());
    }
    std::stable_sort(mares.begin(), mares.end(), [](std::uint32_t a, std::uint32_t b) { return marePrice(a) > marePrice(b); });
    out.line("most valuable:");
    for (std::size_t i = 0; i < mares.size() && i < 10; ++i) {
        const std::uint32_t m = mares[i];
        out.line("  %-20s %2u years  price %5u  ability %2u  %s  at %s  %s", u8(mareName(m)).c_str(), mareAge(m), marePrice(m),
                 mareAbility(m), u8(mareBloodLineName(m)).c_str(), u8(breederName(mareFarm(m))).c_str(),
                 raceLabel(mareMainWinNameId(m)).c_str());
    }
}

// Retired stallions are counted and then skipped, so fees, ages and the leading list describe only
// stallions at stud.
void censusStallions(Out& out) {
    using namespace qv;
    out.heading("Stallions (SIRE)");
    std::uint32_t atStud[3] = {};
    std::uint32_t retired[3] = {};
    std::vector<std::uint32_t> fees[3];
    std::vector<std::uint32_t> studAges[3];
    std::vector<std::uint32_t> sires;
    for (std::uint32_t s = 0; s < kSireCount; ++s) {
        if (isSireSlotEmpty(s)) continue;
        const std::uint32_t g = breederRegionGroup(sireFarm(s));
        if (isSireRetired(s)) {
            ++retired[g];
            continue;
        }
        ++atStud[g];
        // Fees and ages are kept per region group because spread needs the whole list to find its
        // quartiles; running totals would not be enough.
        fees[g].push_back(sireFee(s));
        studAges[g].push_back(sireAge(s));
        sires.push_back(s);
    }
    for (std::uint32_t g = 0; g < 3; ++g) {
        out.line("%s: %u at stud, %u retired; fees %s", kRegionGroupNames[g], atStud[g], retired[g], spread(fees[g]).c_str());
        out.line("  ages at stud: %s", spread(studAges[g]).c_str());
    }
    std::stable_sort(sires.begin(), sires.end(), [](std::uint32_t a, std::uint32_t b) { return sireFee(a) > sireFee(b); });
    out.line("leading fees:");
    for (std::size_t i = 0; i < sires.size() && i < 15; ++i) {
        const std::uint32_t s = sires[i];
        out.line("  %-20s %2u years  fee %5u  %-14s %2u-%2u  at %s  best: %s  notable: %s", u8(sireName(s)).c_str(), sireAge(s),
                 sireFee(s), u8(sireBloodLineName(s)).c_str(), sireStarts(s), sireWins(s), u8(breederName(sireFarm(s))).c_str(),
                 raceLabel(sireMainWin(s, 0)).c_str(), u8(sireNotableOffspringName(s)).c_str());
    }
}

// Each line in use: its stallions at stud by region, its share of all and of its family, its
// racehorses and its nicks.
void censusBloodLines(Out& out) {
    using namespace qv;
    out.heading("Blood lines (BLDATA): stallions at stud Japan/USA/Europe, share of all, racehorses");
    // Line numbers are capped at 63, the last slot, when tallying. The printing loop indexes these
    // arrays without a cap, so kBloodLineCount must not exceed 64.
    std::uint32_t lineStallions[64][3] = {};
    std::uint32_t rootStallions[64] = {};
    std::uint32_t totalAtStud = 0;
    for (std::uint32_t s = 0; s < kSireCount; ++s) {
        if (isSireSlotEmpty(s) || isSireRetired(s)) continue;
        ++totalAtStud;
        const std::uint32_t line = std::min<std::uint32_t>(sireBloodLine(s), 63);
        ++lineStallions[line][breederRegionGroup(sireFarm(s))];
        // A stallion is counted once under its own line and once under the root of that line, so a
        // root's figure covers the whole family, itself included.
        ++rootStallions[std::min<std::uint32_t>(bloodLineRoot(line), 63)];
    }
    std::uint32_t lineHorses[64] = {};
    // Ids below the first Oceania id take in the home and abroad racehorses; Oceania and
    // local-track horses stay out of the count.
    for (std::uint32_t h = 0; h < kFirstOceaniaHorseId; ++h) {
        if (isLive(h)) ++lineHorses[std::min<std::uint32_t>(horseBloodLine(h), 63)];
    }
    for (std::uint32_t l = 0; l < kBloodLineCount; ++l) {
        if (!isBloodLineInUse(l)) continue;
        const std::uint32_t n = lineStallions[l][0] + lineStallions[l][1] + lineStallions[l][2];
        // Shares are percentages of the stallions at stud everywhere. With 200 at stud, a root
        // line with 10 of its own and 20 in its branches shows 5.0% and family 15.0%. Lines that
        // are not their own root show 0.0 for family, and the tests on totalAtStud avoid dividing
        // by zero.
        out.line("  %2u %-18s root %2u  %3u/%3u/%3u  %4.1f%%  family %4.1f%%  %4u horses  nicks %u", l, u8(bloodLineName(l)).c_str(),
                 bloodLineRoot(l), lineStallions[l][0], lineStallions[l][1], lineStallions[l][2],
                 totalAtStud ? 100.0 * n / totalAtStud : 0.0,
                 l == bloodLineRoot(l) && totalAtStud ? 100.0 * rootStallions[l] / totalAtStud : 0.0, lineHorses[l], countNicks(l));
    }
}

// Counts the named ancestor records, then sorts broodmares and stallions by how many full
// generations stand above them. Retired animals are included; only empty slots are skipped. The
// five buckets match the 0-4 that pedigreeDepth returns.
void censusPedigrees(Out& out) {
    using namespace qv;
    out.heading("Pedigrees (ANCESTOR)");
    std::uint32_t named = 0;
    for (std::uint32_t a = 0; a < kAncestorCount; ++a) {
        if (!isUnnamedAncestor(a)) ++named;
    }
    std::uint32_t depths[5] = {};
    for (std::uint32_t m = 0; m < kMareCount; ++m) {
        if (!isMareSlotEmpty(m)) ++depths[pedigreeDepth(mareAncestor(m))];
    }
    for (std::uint32_t s = 0; s < kSireCount; ++s) {
        if (!isSireSlotEmpty(s)) ++depths[pedigreeDepth(sireAncestor(s))];
    }
    out.line("%u named pedigree records; complete generations above each stallion and broodmare: "
             "0: %u  1: %u  2: %u  3: %u  4: %u", named, depths[0], depths[1], depths[2], depths[3], depths[4]);
}

void censusJockeys(Out& out) {
    using namespace qv;
    // This heading also covers the trainer, owner and farm sections, which print none of their
    // own, so those must directly follow this one in worldCensus.
    out.heading("Jockeys, trainers, owners, farms");
    std::vector<std::uint32_t> jockeys;
    for (std::uint32_t j = 0; j < kMainJockeyCount; ++j) {
        if (isJockeyRetired(j) == 0) jockeys.push_back(j);
    }
    std::stable_sort(jockeys.begin(), jockeys.end(), [](std::uint32_t a, std::uint32_t b) { return jockeyCareerWins(a) > jockeyCareerWins(b); });
    out.line("%zu active main jockeys; the leading ones:", jockeys.size());
    for (std::size_t i = 0; i < jockeys.size() && i < 12; ++i) {
        const std::uint32_t j = jockeys[i];
        out.line("  %-14s %2u years  %s  %4u wins, %3u GI, prestige %2u, face %u",
                 personName(jockeyFamilyNameId(j), jockeyGivenNameId(j)).c_str(), jockeyAge(j),
                 jockeyRegion(j) == 0 ? "関東" : "関西", jockeyCareerWins(j), jockeyCareerG1Wins(j), jockeyPrestige(j),
                 jockeyFaceId(j).number());
    }
}

// The horses each trainer and owner has in training, and the owners.
void censusTrainersAndOwners(Out& out) {
    using namespace qv;
    std::vector<std::uint32_t> perTrainer(kTrainerCount, 0);
    // The extra last slot collects horses whose owner id is past the end of the owner table. It is
    // never printed and keeps them from being credited to a real owner.
    std::vector<std::uint32_t> perOwner(kOwnerCount + 1, 0);
    for (std::uint32_t h = 0; h < kFirstOceaniaHorseId; ++h) {
        if (!isLive(h)) continue;
        ++perTrainer[std::min<std::uint32_t>(horseTrainer(h), kTrainerCount - 1)];
        ++perOwner[std::min<std::uint32_t>(horseOwner(h), kOwnerCount)];
    }
    // The first 80 trainer ids are the home trainers and the rest are abroad. Trainers without
    // horses stay in as zeros and lower the figures. kTrainerCount must be at least 80 for these
    // ranges to be valid.
    std::vector<std::uint32_t> domestic(perTrainer.begin(), perTrainer.begin() + 80);
    std::vector<std::uint32_t> overseas(perTrainer.begin() + 80, perTrainer.end());
    out.line("horses per trainer: home %s; abroad %s", spread(domestic).c_str(), spread(overseas).c_str());
    out.line("owners (horses, fame, GI wins):");
    for (std::uint32_t o = 0; o < kOwnerCount; ++o) {
        // Ids 38 and 39 are left out of the list, though horses that name them as owner were still
        // counted above.
        if (o == 38 || o == 39) continue;
        out.line("  %2u %-16s %s  %3u horses  fame %5u  GI %3u  farm %s", o, ownerLabel(o).c_str(), u8(ownerRegionName(o)).c_str(),
                 perOwner[o], ownerFame(o), ownerG1Wins(o), isValidBreederId(ownerFarm(o)) ? u8(breederName(ownerFarm(o))).c_str() : "-");
    }
}

// The farms with their mares and stallions, the friends and the secretaries.
void censusFarmsAndFriends(Out& out) {
    using namespace qv;
    std::vector<std::uint32_t> mareCount(kBreederCount, 0);
    std::vector<std::uint32_t> sireCount(kBreederCount, 0);
    for (std::uint32_t m = 0; m < kMareCount; ++m) {
        // The farm id is checked before it is used as an index, so animals without a valid farm
        // are left out. Retired mares, and retired stallions below, do not count either.
        if (!isMareSlotEmpty(m) && !isMareRetired(m) && isValidBreederId(mareFarm(m))) ++mareCount[mareFarm(m)];
    }
    for (std::uint32_t s = 0; s < kSireCount; ++s) {
        if (!isSireSlotEmpty(s) && !isSireRetired(s) && isValidBreederId(sireFarm(s))) ++sireCount[sireFarm(s)];
    }
    out.line("farms (mares in service, stallions at stud):");
    for (std::uint32_t f = 0; f < kBreederCount; ++f) {
        // The player's farm is only left out of the listing; its animals are still tallied above.
        if (f == kPlayerFarm) continue;
        out.line("  %2u %-22s %-6s size %u  %3u mares  %2u stallions  manager %s", f, u8(breederName(f)).c_str(),
                 u8(breederRegionName(f)).c_str(), breederSizeClass(f), mareCount[f], sireCount[f],
                 personName(breederManagerFamilyNameId(f), breederManagerGivenNameId(f)).c_str());
    }
    std::string friends;
    // A nonzero sex marks a woman. The names are joined into one string first so that they fit on
    // a single line of the report.
    for (std::uint32_t i = 0; i < kFriendCount; ++i) friends += u8(friendName(i)) + (friendSex(i) ? "(女) " : "(男) ");
    out.line("friends: %s; secretaries: %s, %s", friends.c_str(), u8(secretaryName(0)).c_str(), u8(secretaryName(1)).c_str());
}

}  // namespace

// The world tables and name dictionaries must be loaded before this runs. The order of the calls
// is the order of the report, and the trainer and farm sections rely on the heading printed by
// censusJockeys.
std::string worldCensus() {
    Out out;
    // The date is fixed text and is not read from the tables, so it suits only a freshly loaded
    // starting world.
    out.line("Quorvel world census, January of year 1");
    censusHomeHorses(out);
    censusAbroadHorses(out);
    censusFoals(out);
    censusBroodmares(out);
    censusStallions(out);
    censusBloodLines(out);
    censusPedigrees(out);
    censusJockeys(out);
    censusTrainersAndOwners(out);
    censusFarmsAndFriends(out);
    return out.text();
}

// Prepares the world step by step and stops at the first failure with a message on stderr and
// false. The report is written only after the last check, so standard output never holds part of a
// report from a failed load.
bool printWorldCensus(const std::string& programFolder) {
    using namespace qv;
    // Comes first because the files below are named without a folder.
    plat::setProgramFolder(programFolder);
    BaseHorseTable::allocate();
    HorseTable::allocate();
    AbroadHorseTable::allocate();
    OceaniaHorseTable::allocate();
    PublicHorseTable::allocate();
    SireTable::allocate();
    MareTable::allocate();
    PonyTable::allocate();
    AncestorTable::allocate();
    BloodLineTable::allocate();
    JockeyTable::allocate();
    ExtraJockeyTable::allocate();
    OwnerTable::allocate();
    TrainerTable::allocate();
    BreederTable::allocate();
    // These two blocks are allocated only if that has not been done yet. They must exist before
    // loadFriendFile and loadSecretaryFile run at the end of the loading chain.
    if (!FriendMem.isAllocated()) FriendMem.allocate(kFriendMemSize);
    if (!SecretaryMem.isAllocated()) SecretaryMem.allocate(kSecretaryMemSize);
    // The second dictionary is not attempted if the first fails; either failure ends the run,
    // since the sections look up names throughout.
    if (!setUpHorseNameDictionary() || !setUpHumanNames()) {
        std::fprintf(stderr, "qv-kit: no name dictionaries in %s\n", programFolder.c_str());
        return false;
    }
    // The chain stops at the first file that gives anything but Loaded, leaving the later tables
    // unread. The message below therefore names the folder and not the file.
    const bool loaded =
        readMasterFile<BaseHorseTable>("BHORSE.QVL") == MasterFileResult::Loaded &&
        readMasterFile<HorseTable>("HORSE.QVL") == MasterFileResult::Loaded &&
        readMasterFile<AbroadHorseTable>("AHORSE.QVL") == MasterFileResult::Loaded &&
        readMasterFile<OceaniaHorseTable>("OHORSE.QVL") == MasterFileResult::Loaded &&
        readMasterFile<PublicHorseTable>("PHORSE.QVL") == MasterFileResult::Loaded &&
        readMasterFile<SireTable>("SIRE.QVL") == MasterFileResult::Loaded &&
        readMasterFile<MareTable>("MARE.QVL") == MasterFileResult::Loaded &&
        readMasterFile<PonyTable>("PONY.QVL") == MasterFileResult::Loaded &&
        readMasterFile<AncestorTable>("ANCESTOR.QVL") == MasterFileResult::Loaded &&
        readMasterFile<BloodLineTable>("BLDATA.QVL") == MasterFileResult::Loaded &&
        readMasterFile<JockeyTable>("JCDATA.QVL") == MasterFileResult::Loaded &&
        readMasterFile<ExtraJockeyTable>("EJCDATA.QVL") == MasterFileResult::Loaded &&
        readMasterFile<OwnerTable>("OWDATA.QVL") == MasterFileResult::Loaded &&
        readMasterFile<TrainerTable>("TRDATA.QVL") == MasterFileResult::Loaded &&
        readMasterFile<BreederTable>("BRDATA.QVL") == MasterFileResult::Loaded && loadFriendFile() &&
        loadSecretaryFile();
    if (!loaded) {
        std::fprintf(stderr, "qv-kit: the world files of %s are missing or damaged\n", programFolder.c_str());
        return false;
    }
    // The catalogue is not handed to worldCensus, but the race files must still be readable for
    // the report to be printed.
    RaceCatalogue races;
    if (!raceCatalogueOfProgramFolder(races)) {
        std::fprintf(stderr, "qv-kit: the race files of %s are missing or damaged\n", programFolder.c_str());
        return false;
    }
    std::fputs(worldCensus().c_str(), stdout);
    return true;
}

}  // namespace kit
