/*
 * Stages the yearly awards: runAwardCeremony has the results chosen and booked, then either shows
 * them panel by panel or, without a window, does only their lasting effects. A panel is a draw
 * function that fills a canvas from the results, wrapped by showPanel, which puts it on screen and
 * waits for a click. The panels of jockeys, trainers, breeders and owners also read two lists
 * shared by the whole file, which buildGradedRaceLists must fill first. The figures are those of
 * the current year, so the ceremony belongs before the records move on to the next one.
 */
#include "honours/AwardCeremony.h"

#include <algorithm>
#include <string>
#include <vector>

#include "MessageIds.h"
#include "PictureIds.h"
#include "breeding/Services.h"
#include "engine/Application.h"
#include "engine/Fonts.h"
#include "engine/Format.h"
#include "engine/GroupPictureFile.h"
#include "engine/ShiftJis.h"
#include "engine/SoundManager.h"
#include "engine/SurfacePrimitives.h"
#include "engine/TextCanvas.h"
#include "events/Services.h"
#include "honours/Services.h"
#include "honours/world/Chronicle.h"
#include "platform/Platform.h"
#include "platform/SjisLiteral.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceKey.h"
#include "programme/world/RaceNames.h"
#include "programme/world/RacePriorities.h"
#include "programme/world/ResultHistory.h"
#include "programme/world/WeeklyRaceSlots.h"
#include "ui/InputWaits.h"
#include "ui/MessageWindow.h"
#include "ui/Panel.h"
#include "ui/Portraits.h"
#include "ui/views/GameMessageReader.h"
#include "ui/views/HorsePortraits.h"
#include "world/Ancestors.h"
#include "world/Breeders.h"
#include "world/CareerChain.h"
#include "world/CareerFigures.h"
#include "world/EnumerationNames.h"
#include "world/Finders.h"
#include "world/FriendsAndSecretaries.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"
#include "world/Jockeys.h"
#include "world/Owners.h"
#include "world/PlayerRecord.h"
#include "world/Sires.h"
#include "world/Trainers.h"

namespace qv {

using namespace plat::literals;

namespace {

// Marks an empty place in the lists of race names. The drawing code relies on isValidRaceNameId
// refusing it, and rankOfName then sorts it last.
constexpr std::uint16_t kNoName = 0xFFFF;
constexpr int kTextMode = 4;
constexpr int kTitleFont = kFontGothic24;
// Field width handed to %*k, so that amounts of different length end at the same x when they stand
// under each other.
constexpr int kMoneyWidth = 12;
constexpr MusicNumber kAwardCeremonyMusic = 12;
constexpr MainWindowKey kCeremonyBackdrop = pic::mainwin::AwardCeremony;
constexpr FindFlags kCeremonyRetiredIncluded = 1u << 10;

plat::WindowHandle awardScreen() { return mainWindowHandle(); }

// Sets the colour on every call, because values and labels alternate on the same canvas and each
// would otherwise inherit the other's colour.
template <class... Args>
void value(TextCanvas& c, int x, int y, const char* format, const Args&... args) {
    c.setTextColour(kTextMode, kNearBlack, 0);
    c.printAt(x, y, format, args...);
}
void awardLabel(TextCanvas& c, int x, int y, const char* text) {
    c.setTextColour(kTextMode, kRoyalBlue, 0);
    c.printAt(x, y, "%s", text);
}
// The font is a global selection, so the restore must follow on every path; without it the labels
// and values drawn next would come out in the title font.
void title(TextCanvas& c, int x, int y, const char* text) {
    selectFont(kTitleFont);
    awardLabel(c, x, y, text);
    restoreFont();
}

// The text cut to n half-width cells, never inside a double-byte character.
std::string fitted(const char* text, std::size_t cells) {
    // Bytes stand for cells here: a double-byte character takes two of each. With 5 cells and
    // three kanji, two fit (4 bytes) and the third would make 6, so the result stops at 4. A null
    // text gives an empty string.
    std::string out;
    for (const char* p = text; p != nullptr && *p != 0;) {
        // A lead byte right before the terminator counts as a single byte; taking two would carry
        // p past the end of the text.
        const std::size_t n = isShiftJisLeadByte(static_cast<unsigned char>(*p)) != 0 && p[1] != 0 ? 2 : 1;
        if (out.size() + n > cells) break;
        out.append(p, n);
        p += n;
    }
    return out;
}

// Null becomes an empty string, which %s can print. As a copy, the result also stays intact when a
// second name is fetched for the same print call, even if both names come from one buffer.
std::string copied(const char* text) { return text != nullptr ? text : ""; }

// A race's long name in a column of n cells, printed as the lists print race names: in half
// width when longer than n bytes, and its short name when even so it would run over the
// column; in full-width brackets when asked.
void raceNameValue(TextCanvas& c, int x, int y, std::uint32_t nameId, int n, bool bracketed) {
    const std::string name = copied(raceLongNameInColumn(nameId, n));
    // Measured in bytes, which are half-width cells: in a column of 16, a name of 16 bytes keeps
    // the normal width and one of 18 is printed with %h.
    const bool half = static_cast<int>(name.size()) > n;
    const char* format = bracketed ? (half ? "（%h）"_sj.c_str() : "（%s）"_sj.c_str()) : (half ? "%h" : "%s");
    value(c, x, y, format, name.c_str());
}

// Prefers the company name and falls back to the person's when that is null or empty. The result
// points into one static string, so it holds only until the next call: two owners can't be named
// in a single print call.
const char* ownerShownName(std::uint32_t owner) {
    static std::string name;
    name = copied(ownerCompanyName(owner));
    if (name.empty()) name = copied(ownerPersonName(owner));
    return name.c_str();
}

// The plate goes down first, since the face is drawn over it at the same corner.
void faceOnPlate(TextCanvas& c, int x, int y, FaceKey face) {
    c.fillRect(x, y, 240, 240, kFillSolid, kRasterCopy, kRoyalBlue);
    drawFace(c, x, y, face);
}

std::uint32_t stableTrainerOf(std::uint32_t jockey) { return jockeyStableTrainer(jockey); }

// A jockey whose stable trainer is not a valid id rides for no stable and is shown as a freelance.
void jockeyStable(TextCanvas& c, int x, int y, std::uint32_t jockey) {
    const std::uint32_t trainer = stableTrainerOf(jockey);
    if (isValidTrainerId(trainer))
        value(c, x, y, "%s厩舎"_sj, copied(trainerFullName(trainer)).c_str());
    else
        value(c, x, y, "%s", "フリー"_sj.c_str());
}

// This year's starts and wins of the horse.
void yearRecord(std::uint32_t horse, std::uint32_t& starts, std::uint32_t& wins) {
    starts = 0;
    wins = 0;
    walkCareerChain(horse, false, [&](const CareerResult& r) {
        // Returning false ends the walk. Stopping at the first result of an earlier year counts
        // the whole season only because the chain is walked from the newest result back.
        if (r.yearsAgo != 0) return false;
        ++starts;
        // Places count from 0, so 0 is the win.
        if (r.place == 0) ++wins;
        return true;
    });
}

// The race name of the horse's best main win this year; 0xFFFF without one.
std::uint32_t bestWinNameThisYear(std::uint32_t horse) {
    // Preset to the empty mark, so a horse without a main win leaves it in place. The starts and
    // the g1 counts are asked for only because the call fills them; they are dropped.
    std::uint16_t names[1] = {kNoName};
    std::uint32_t starts = 0;
    std::uint32_t g1[3] = {};
    horseMainWins(horse, 1, names, &starts, g1, true);
    return names[0];
}

// Lower ranks are better. A name that is not valid gets kPriorityRankCount, one past the real
// ranks, so it sorts behind every named race and is not looked up in the rank table.
std::uint32_t rankOfName(std::uint32_t name) {
    return isValidRaceNameId(name) ? racePriorityRank(name) : kPriorityRankCount;
}

// The graded races and the horses that won them, filled by buildGradedRaceLists and read by
// jockeyTopWins and connectionTopHorses. They keep their contents after the ceremony, so they have
// to be built again before the next year's panels; before the first build both are empty and every
// top list comes out empty.
std::vector<RaceKey> gradedRaceKeys;
std::vector<std::uint16_t> gradedWinners;

// One candidate for a top list: a horse, the race name to print beside it, and that name's rank as
// the sort key.
struct TopWin {
    std::uint16_t horse;
    std::uint16_t name;
    std::uint32_t rank;
};

// Sorts the candidates by rank and writes the best n into names and horses, which must both have
// room for n. Places without a candidate get the empty marks, so callers may read all n without
// looking at the returned count. For n = 3 and two candidates, the third place holds kNoName and
// kNoHorse and the result is 2.
std::uint32_t takeTop(std::vector<TopWin>& wins, std::uint32_t n, std::uint16_t* names, std::uint16_t* horses) {
    // Stable, so candidates of equal rank keep the order in which the caller collected them.
    std::stable_sort(wins.begin(), wins.end(), [](const TopWin& a, const TopWin& b) { return a.rank < b.rank; });
    std::uint32_t taken = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
        names[i] = kNoName;
        horses[i] = kNoHorse;
        if (i < wins.size() && isValidHorseId(wins[i].horse)) {
            names[i] = wins[i].name;
            horses[i] = wins[i].horse;
            ++taken;
        }
    }
    return taken;
}

}  // namespace

// --- The lists of main wins ----------------------------------------------------------------------

void buildGradedRaceLists() {
    // Fills the two shared lists from scratch: first the keys of the races of G3 or better, then
    // the winners of those races, each horse once. The second step reads the result of the first,
    // so their order is fixed.
    std::vector<RaceKey> keys(kRaceSlotCount + 1);
    const std::uint32_t n = findRacesByFlags(0, keys.data());
    gradedRaceKeys.clear();
    for (std::uint32_t i = 0; i < n; ++i) {
        if (raceGradeAtLeast(raceOfKey(keys[i]), kGradeG3)) gradedRaceKeys.push_back(keys[i]);
    }
    gradedWinners.clear();
    for (const RaceKey key : gradedRaceKeys) {
        const std::uint32_t winner = resultHorseAt(key, 0, 0);
        // Only main horses enter the winners list. The jockeys' list is made from the race keys
        // instead and accepts every valid horse id, so a winner can count for its jockey and still
        // be absent from the lists of its trainer, breeder and owner.
        if (isMainHorseId(winner)) gradedWinners.push_back(static_cast<std::uint16_t>(winner));
    }
    // Equal ids must be neighbours for std::unique to drop the repeats: winners 40, 12, 40 become
    // 40, 40, 12 and then 40, 12. The descending order stays visible later, as it settles ties of
    // rank in connectionTopHorses.
    std::stable_sort(gradedWinners.begin(), gradedWinners.end(),
                     [](std::uint16_t a, std::uint16_t b) { return a > b; });
    gradedWinners.erase(std::unique(gradedWinners.begin(), gradedWinners.end()), gradedWinners.end());
}

// Collects one entry per graded race the jockey won, not per horse: two such wins on the same
// horse give two entries, each with its own race name. Needs the lists of buildGradedRaceLists.
std::uint32_t jockeyTopWins(std::uint32_t jockey, std::uint32_t n, std::uint16_t* names, std::uint16_t* horses) {
    std::vector<TopWin> wins;
    for (const RaceKey key : gradedRaceKeys) {
        const std::uint32_t winner = resultHorseAt(key, 0, 0);
        if (resultJockeyAt(key, 0, 0) != jockey || !isValidHorseId(winner)) continue;
        const std::uint32_t name = raceNameId(raceOfKey(key));
        wins.push_back({static_cast<std::uint16_t>(winner), static_cast<std::uint16_t>(name), rankOfName(name)});
    }
    return takeTop(wins, n, names, horses);
}

// Collects one entry per horse, with the horse's best win of the year, so no horse appears twice
// however many races it won. Kind 0 matches person against the trainer, 1 against the breeder and
// any other value against the owner. The connections are those the horse has now, not those of the
// day of the race.
std::uint32_t connectionTopHorses(std::uint32_t kind, std::uint32_t person, std::uint32_t n, std::uint16_t* names,
                                  std::uint16_t* horses) {
    std::vector<TopWin> wins;
    for (std::uint16_t horse : gradedWinners) {
        const std::uint32_t of = kind == 0 ? horseTrainer(horse) : kind == 1 ? horseBreeder(horse) : horseOwner(horse);
        if (of != person) continue;
        const std::uint32_t name = bestWinNameThisYear(horse);
        wins.push_back({horse, static_cast<std::uint16_t>(name), rankOfName(name)});
    }
    return takeTop(wins, n, names, horses);
}

// --- The panels ------------------------------------------------------------------------------------

void drawHorseAwardPanel(TextCanvas& c, std::uint32_t slotA, std::uint32_t horseA, std::uint32_t slotB,
                         std::uint32_t horseB) {
    const bool single = slotA == kAwardHorseOfTheYear || slotA == kAwardSpecial;
    const auto column = [&](std::uint32_t slot, std::uint32_t horse, int x0) {
        // The titles differ in length, so each kind has its own offset to look centred over its
        // column.
        const int titleX = slot == kAwardHorseOfTheYear ? x0 + 138 : slot == kAwardSpecial ? x0 + 162 : x0 + 32;
        title(c, titleX, 16, awardSlotName(slot));
        // The title is already drawn at this point, so an award without a winner still shows what
        // it is, with the note that no horse qualified.
        if (!isValidHorseId(horse)) {
            value(c, x0 + 128, 96, "%s", "該当馬なし"_sj.c_str());
            return;
        }
        drawHorsePortrait(c, x0 + 88, 48, horse, 1);
        awardLabel(c, x0 + 72, 232, "父"_sj);
        awardLabel(c, x0 + 72, 256, "母"_sj);
        awardLabel(c, x0 + 96, 280, "母父"_sj);
        awardLabel(c, x0 + 32, 304, "馬主"_sj);
        awardLabel(c, x0 + 32, 328, "調教師"_sj);
        awardLabel(c, x0 + 240, 328, "騎手"_sj);
        awardLabel(c, x0 + 32, 352, "生産者"_sj);
        awardLabel(c, x0 + 32, 376, "本年度成績"_sj);
        awardLabel(c, x0 + 32, 400, "本年度総収得賞金"_sj);
        awardLabel(c, x0 + 32, 424, "本年度主な勝ち鞍"_sj);
        value(c, x0 + 56, 208, "%s", copied(horseName(horse)).c_str());
        value(c, x0 + 208, 208, "%s%y歳"_sj, copied(horseSexName(horse)).c_str(), horseAge(horse));
        value(c, x0 + 264, 208, "%s", copied(horseCoatColourName(horse)).c_str());
        value(c, x0 + 96, 232, "%s", copied(horseSireName(horse)).c_str());
        value(c, x0 + 96, 256, "%s", copied(horseDamName(horse)).c_str());
        value(c, x0 + 136, 280, "%s", copied(horseDamSireName(horse)).c_str());
        value(c, x0 + 96, 304, "%s", ownerShownName(horseOwner(horse)));
        const std::uint32_t trainer = horseTrainer(horse);
        value(c, x0 + 96, 328, "%s %s", copied(trainerBaseName(trainer)).c_str(),
              copied(trainerFullName(trainer)).c_str());
        // A horse may have no jockey; the label then stays without a value.
        if (isValidJockeyId(horseJockey(horse)))
            value(c, x0 + 280, 328, "%s", copied(jockeyName(horseJockey(horse))).c_str());
        const std::uint32_t farm = horseBreeder(horse);
        value(c, x0 + 96, 352, "%s %s", copied(breederRegionName(farm)).c_str(),
              copied(breederNameHalfWidth(farm)).c_str());
        std::uint32_t starts = 0;
        std::uint32_t wins = 0;
        yearRecord(horse, starts, wins);
        value(c, x0 + 120, 376, "%2d戦%2d勝"_sj, starts, wins);
        value(c, x0 + 168, 400, "%*k円"_sj, kMoneyWidth, horseEarningsThisYear(horse));
        // Preset to the empty mark, so places that horseMainWins leaves alone end the loop below.
        // Three wins take the lines at y 424, 448 and 472.
        std::uint16_t names[3] = {kNoName, kNoName, kNoName};
        std::uint32_t all = 0;
        std::uint32_t g1[3] = {};
        horseMainWins(horse, 3, names, &all, g1, true);
        for (int i = 0; i < 3 && isValidRaceNameId(names[i]); ++i) {
            value(c, x0 + 168, 424 + 24 * i, "%s", fitted(raceShortName(names[i]), 24).c_str());
        }
    };
    if (single) {
        // A column is 400 wide on a panel of 800, so x 200 centres the single one, while 0 and 400
        // place the pair.
        column(slotA, horseA, 200);
        return;
    }
    column(slotA, horseA, 0);
    column(slotB, horseB, 400);
}

// Draws the stallion's own data, then a short list of progeny in two passes: the three best
// earners of the year are picked first, and only those are put in order of their best win. A horse
// with a great win but low earnings is therefore not listed.
void drawLeadingSirePanel(TextCanvas& c, std::uint32_t stallion) {
    const int x0 = 200;
    title(c, 272, 16, "リーディングサイアー"_sj);
    // Without a leading sire, only the title and the note are drawn; the lookups below need a
    // valid id.
    if (!isValidSireId(stallion)) {
        value(c, x0 + 40, 208, "%s", "該当馬なし"_sj.c_str());
        return;
    }
    drawStallionPortrait(c, x0 + 88, 48, stallion);
    awardLabel(c, x0 + 32, 232, "系統"_sj);
    awardLabel(c, x0 + 72, 256, "父"_sj);
    awardLabel(c, x0 + 72, 280, "母"_sj);
    awardLabel(c, x0 + 96, 304, "母父"_sj);
    awardLabel(c, x0 + 56, 328, "繋養"_sj);
    awardLabel(c, x0 + 56, 352, "本年度産駒総賞金"_sj);
    awardLabel(c, x0 + 56, 376, "産駒数"_sj);
    awardLabel(c, x0 + 48, 400, "代表現役産駒"_sj);
    value(c, x0 + 40, 208, "%s", copied(sireName(stallion)).c_str());
    value(c, x0 + 272, 208, "%y歳"_sj, sireAge(stallion));
    value(c, x0 + 320, 208, "%s", copied(sireCoatColourName(stallion)).c_str());
    value(c, x0 + 96, 232, "%s", copied(sireBloodLineName(stallion)).c_str());
    value(c, x0 + 96, 256, "%s", copied(ancestorName(sireSireAncestor(stallion))).c_str());
    value(c, x0 + 96, 280, "%s", copied(ancestorName(sireDamAncestor(stallion))).c_str());
    value(c, x0 + 136, 304, "%s", copied(sireDamSireName(stallion)).c_str());
    const std::uint32_t farm = sireFarm(stallion);
    value(c, x0 + 104, 328, "%s %s", copied(breederRegionName(farm)).c_str(),
          copied(breederNameHalfWidth(farm)).c_str());
    value(c, x0 + 192, 352, "%*k円"_sj, kMoneyWidth, sireProgenyEarnings(stallion));
    // The progeny racing or retired in Japan; the three best earners, then by their best win.
    std::vector<std::uint16_t> horses(kHorseIdCount + 1);
    const std::uint32_t n = findHorsesByFlags(kHomeRegionHorses | kCeremonyRetiredIncluded, horses.data());
    // A foal of the stallion with the two sort keys. Rank and name start as "no win" and are
    // filled in only for the three that remain after the cut.
    struct Runner {
        std::uint16_t horse;
        std::uint32_t earnings;
        std::uint32_t rank;
        std::uint32_t name;
    };
    std::vector<Runner> progeny;
    for (std::uint32_t i = 0; i < n; ++i) {
        if (horseSire(horses[i]) != stallion) continue;
        progeny.push_back({horses[i], horseEarningsThisYear(horses[i]), kPriorityRankCount, kNoName});
    }
    // Printed before the list is cut to three, since it counts all the progeny found.
    value(c, x0 + 112, 376, "%d頭"_sj, static_cast<std::uint32_t>(progeny.size()));
    std::stable_sort(progeny.begin(), progeny.end(),
                     [](const Runner& a, const Runner& b) { return a.earnings > b.earnings; });
    if (progeny.size() > 3) progeny.resize(3);
    // Walking the careers after the cut limits the work to three horses. The reference matters:
    // the walk writes rank and name back into the list.
    for (Runner& r : progeny) {
        walkCareerChain(r.horse, false, [&](const CareerResult& result) {
            if (result.yearsAgo != 0) return false;
            const RaceId race = raceOfKey(result.key);
            const std::uint32_t rank = racePriorityRankOf(race);
            // Strictly better only, so of two wins with equal rank the one met first in the walk
            // stays. A win whose rank is not below kPriorityRankCount never replaces the start
            // value, and the horse is then listed without a race.
            if (result.place == 0 && rank < r.rank) {
                r.rank = rank;
                r.name = raceNameId(race);
            }
            return true;
        });
    }
    // Being stable, this sort leaves horses of equal rank, including those without a win, in the
    // order of earnings from the sort before.
    std::stable_sort(progeny.begin(), progeny.end(), [](const Runner& a, const Runner& b) { return a.rank < b.rank; });
    for (std::size_t i = 0; i < progeny.size(); ++i) {
        const int y = 424 + 24 * static_cast<int>(i);
        value(c, x0 + 64, y, "%s", copied(horseName(progeny[i].horse)).c_str());
        // The paper's edge leaves 46 cells, two of them each bracket's.
        if (isValidRaceNameId(progeny[i].name)) raceNameValue(c, x0 + 216, y, progeny[i].name, 42, true);
    }
}

namespace {

// Prints up to n wins of a jockey, each as a race name with the horse in brackets below. The local
// arrays hold three, so n must not exceed 3.
void jockeyTopWinLines(TextCanvas& c, std::uint32_t jockey, std::uint32_t n, int nameX, int nameY, int horseX,
                       int horseY) {
    std::uint16_t names[3];
    std::uint16_t horses[3];
    jockeyTopWins(jockey, n, names, horses);
    for (std::uint32_t i = 0; i < n; ++i) {
        // takeTop fills unused places with the empty mark, which is skipped here, so a jockey with
        // one graded win gets one pair of lines.
        if (!isValidRaceNameId(names[i])) continue;
        // A win takes two text lines of 24, hence 48 to the next: with names from y 392 and horses
        // from 416, the second win lies at 440 and 464.
        const int step = 48 * static_cast<int>(i);
        value(c, nameX, nameY + step, "%s", fitted(raceShortName(names[i]), 24).c_str());
        value(c, horseX, horseY + step, "（%s）"_sj, copied(horseName(horses[i])).c_str());
    }
}

// The same pairs of lines for a trainer, breeder or owner, fixed at two horses; kind has the
// meaning it has in connectionTopHorses.
void connectionLines(TextCanvas& c, std::uint32_t kind, std::uint32_t person, int nameX, int nameY, int horseX,
                     int horseY) {
    std::uint16_t names[2];
    std::uint16_t horses[2];
    connectionTopHorses(kind, person, 2, names, horses);
    for (std::uint32_t i = 0; i < 2; ++i) {
        if (!isValidRaceNameId(names[i])) continue;
        const int step = 48 * static_cast<int>(i);
        value(c, nameX, nameY + step, "%s", fitted(raceShortName(names[i]), 24).c_str());
        value(c, horseX, horseY + step, "（%s）"_sj, copied(horseName(horses[i])).c_str());
    }
}

}  // namespace

namespace {

// The three titles of the year side by side: the most wins, the most prize money and the best
// win rate, each column with its face, its caption of the figure at figureY and the details.
struct TitleColumns {
    const char* titles[3];
    int titleX[3];
    int figureY;
    bool (*valid)(std::uint32_t);
    FaceKey (*face)(std::uint32_t);
};

// The order wins, prize money, rate is fixed by the figures array, so titles, titleX and ids must
// follow it. Details is called as (column, left edge, id), and only for a valid id; the columns
// start at x 0, 264 and 528.
template <class Details>
void drawTitleColumns(TextCanvas& c, const TitleColumns& columns, const std::uint32_t (&ids)[3], Details details) {
    const char* const figures[3] = {"勝利数"_sj.c_str(), "獲得賞金"_sj.c_str(), "勝率"_sj.c_str()};
    for (int i = 0; i < 3; ++i) title(c, columns.titleX[i], 16, columns.titles[i]);
    for (int i = 0; i < 3; ++i) {
        const int x0 = 264 * i;
        // An empty title costs only its own column; the other two are still drawn.
        if (!columns.valid(ids[i])) {
            value(c, x0 + 40, 296, "%s", "該当者なし"_sj.c_str());
            continue;
        }
        faceOnPlate(c, x0 + 16, 48, columns.face(ids[i]));
        // The colour is set by hand because awardLabel takes finished text and this caption is put
        // together from a format.
        c.setTextColour(kTextMode, kRoyalBlue, 0);
        c.printAt(x0 + 40, columns.figureY, "本年度%s"_sj, figures[i]);
        awardLabel(c, x0 + 40, columns.figureY + 24, "本年度主な勝ち鞍"_sj);
        details(i, x0, ids[i]);
    }
}

bool isTitledJockey(std::uint32_t id) { return isValidJockeyId(id); }
bool isTitledTrainer(std::uint32_t id) { return isValidTrainerId(id); }
FaceKey faceOfJockey(std::uint32_t id) { return jockeyFaceId(id); }
FaceKey faceOfTrainer(std::uint32_t id) { return trainerFaceId(id); }

}  // namespace

// One jockey holding all three titles gets the single panel, which adds the grand prize to the
// titles. Three equal empty ids take this path too, and that panel then prints its note that
// nobody qualified.
void drawJockeyTitlesPanel(TextCanvas& c, const JockeyTitles& titles) {
    if (titles.mostWins == titles.mostPrize && titles.mostWins == titles.bestRate) {
        drawJockeyTitlePanel(c, titles.mostWins, 3);
        return;
    }
    const TitleColumns columns{{"最多勝利騎手"_sj.c_str(), "最多賞金獲得騎手"_sj.c_str(), "最高勝率騎手"_sj.c_str()},
                               {64, 304, 592},
                               344,
                               isTitledJockey,
                               faceOfJockey};
    drawTitleColumns(c, columns, {titles.mostWins, titles.mostPrize, titles.bestRate},
                     [&](int i, int x0, std::uint32_t j) {
                         value(c, x0 + 40, 296, "%s", copied(jockeyName(j)).c_str());
                         value(c, x0 + 128, 296, "%d歳"_sj, jockeyAge(j));
                         value(c, x0 + 48, 320, "%s", copied(regionBaseName(jockeyRegion(j))).c_str());
                         jockeyStable(c, x0 + 88, 320, j);
                         // Each column shows only the figure its title was won by. The x values
                         // here are absolute, unlike those above, because the three figures differ
                         // in width and are placed one by one.
                         if (i == 0) value(c, 200, 344, "%4d勝"_sj, jockeyPlacingsThisYear(j, 0));
                         if (i == 1) value(c, 416, 344, "%*k円"_sj, kMoneyWidth, jockeyPrizeThisYear(j));
                         if (i == 2) value(c, 736, 344, "0.%3d", jockeyWinRateThisYear(j));
                         jockeyTopWinLines(c, j, 2, x0 + 56, 392, x0 + 64, 416);
                     });
}

// Kind 3 is the holder of all three titles, 4 the rookie award, and any other value the special
// award; the ceremony passes 5 for that one.
void drawJockeyTitlePanel(TextCanvas& c, std::uint32_t jockey, std::uint32_t kind) {
    std::vector<const char*> titles;
    if (kind == 3) {
        titles = {"最多勝利騎手"_sj.c_str(), "最多賞金獲得騎手"_sj.c_str(), "最高勝率騎手"_sj.c_str(),
                  "騎手大賞"_sj.c_str()};
    } else if (kind == 4) {
        titles = {"最多勝利新人賞"_sj.c_str()};
    } else {
        titles = {"特別賞"_sj.c_str()};
    }
    // Titles stack 32 apart beside the face: the four of kind 3 stand at y 48, 80, 112 and 144.
    // They are drawn before the id is tested, so an award nobody won still has its heading.
    for (std::size_t i = 0; i < titles.size(); ++i) title(c, 64, 48 + 32 * static_cast<int>(i), titles[i]);
    if (!isValidJockeyId(jockey)) {
        value(c, 296, 296, "%s", "該当者なし"_sj.c_str());
        return;
    }
    faceOnPlate(c, 280, 48, jockeyFaceId(jockey));
    awardLabel(c, 296, 344, "本年度勝利数"_sj);
    awardLabel(c, 296, 368, "本年度獲得賞金"_sj);
    awardLabel(c, 296, 392, "本年度勝率"_sj);
    awardLabel(c, 568, 320, "本年度主な勝ち鞍"_sj);
    value(c, 296, 296, "%s", copied(jockeyName(jockey)).c_str());
    value(c, 384, 296, "%d歳"_sj, jockeyAge(jockey));
    value(c, 304, 320, "%s", copied(regionBaseName(jockeyRegion(jockey))).c_str());
    jockeyStable(c, 344, 320, jockey);
    value(c, 464, 344, "%4d勝"_sj, jockeyPlacingsThisYear(jockey, 0));
    value(c, 400, 368, "%*k円"_sj, kMoneyWidth, jockeyPrizeThisYear(jockey));
    value(c, 472, 392, "0.%3d", jockeyWinRateThisYear(jockey));
    // With the whole panel for one jockey there is room for three wins, against two in the columns
    // of the shared panel.
    jockeyTopWinLines(c, jockey, 3, 584, 344, 592, 368);
}

// Unlike the jockeys, a trainer who holds all three titles has no panel of his own and simply
// appears in each column.
void drawTrainerTitlesPanel(TextCanvas& c, const TrainerTitles& titles) {
    const TitleColumns columns{
        {"最多勝利調教師"_sj.c_str(), "最多賞金獲得調教師"_sj.c_str(), "最高勝率調教師"_sj.c_str()},
        {50, 290, 578},
        320,
        isTitledTrainer,
        faceOfTrainer};
    drawTitleColumns(c, columns, {titles.mostWins, titles.mostPrize, titles.bestRate},
                     [&](int i, int x0, std::uint32_t t) {
                         value(c, x0 + 40, 296, "%s", copied(trainerFullName(t)).c_str());
                         value(c, x0 + 128, 296, "%s", copied(trainerBaseName(t)).c_str());
                         if (i == 0) value(c, 200, 320, "%4d勝"_sj, trainerPlaceCount(t, 0));
                         if (i == 1) value(c, 416, 320, "%*k円"_sj, kMoneyWidth, trainerEarnings(t));
                         if (i == 2) value(c, 736, 320, "0.%3d", trainerWinRate(t));
                         connectionLines(c, 0, t, x0 + 56, 368, x0 + 64, 392);
                     });
}

// Draws the breeders on the left and the owners on the right: the first of each ranking with face
// and top horses, the second and third as single lines. Returns the leading owner's best horse, or
// kNoHorse without a valid leader or graded winner; the ceremony hands it on to the chronicle.
std::uint32_t drawBreederOwnerPanel(TextCanvas& c, const std::array<std::uint16_t, 10>& breeders,
                                    const std::array<std::uint16_t, 10>& owners) {
    title(c, 128, 16, "生産者成績"_sj);
    title(c, 544, 16, "馬主成績"_sj);
    const auto topHorses = [&](std::uint32_t kind, std::uint32_t person, int nameX, int winX) {
        std::uint16_t names[3];
        std::uint16_t horses[3];
        connectionTopHorses(kind, person, 3, names, horses);
        for (int i = 0; i < 3; ++i) {
            // Filled places come first, so the first empty one ends the list. A horse whose race
            // name is not valid is still printed, just without a race.
            if (!isValidHorseId(horses[i])) break;
            value(c, nameX, 368 + 24 * i, "%s", copied(horseName(horses[i])).c_str());
            if (isValidRaceNameId(names[i])) {
                raceNameValue(c, winX, 368 + 24 * i, names[i], 16, true);
            }
        }
        // The first place is the best-ranked horse, or kNoHorse as set by takeTop. Only the
        // owners' call uses this result.
        return static_cast<std::uint32_t>(horses[0]);
    };
    const std::uint32_t farm = breeders[0];
    if (isValidBreederId(farm)) {
        for (int x : {0, 400}) {
            awardLabel(c, x + 64, 320, "本年度獲得賞金"_sj);
            awardLabel(c, x + 64, 344, "本年度主な活躍馬"_sj);
            awardLabel(c, x + 24, 448, "２位"_sj);
            awardLabel(c, x + 24, 472, "３位"_sj);
        }
        faceOnPlate(c, 80, 48, breederFaceId(farm));
        value(c, 96, 296, "%s（%s）"_sj, copied(breederNameHalfWidth(farm)).c_str(),
              copied(breederRegionName(farm)).c_str());
        value(c, 224, 320, "%*k円"_sj, kMoneyWidth, breederPrizeMoney(farm));
        topHorses(1, farm, 72, 216);
        // Entries 1 and 2 of the ranking are second and third place; 424 + 24 * p puts them at y
        // 448 and 472. An invalid id leaves its line blank and does not stop the next.
        for (int p = 1; p <= 2; ++p) {
            const std::uint32_t other = breeders[p];
            if (!isValidBreederId(other)) continue;
            value(c, 64, 424 + 24 * p, "%s（%s）"_sj, copied(breederNameHalfWidth(other)).c_str(),
                  copied(breederRegionName(other)).c_str());
            value(c, 280, 424 + 24 * p, "%*k円"_sj, kMoneyWidth, breederPrizeMoney(other));
        }
    } else {
        value(c, 96, 296, "%s", "該当者なし"_sj.c_str());
    }
    const std::uint32_t owner = owners[0];
    if (!isValidOwnerId(owner)) {
        value(c, 496, 296, "%s", "該当者なし"_sj.c_str());
        return kNoHorse;
    }
    // The player has no owner's face here; the current secretary's stands in for it.
    faceOnPlate(c, 480, 48, owner == kPlayerOwnerId ? currentSecretaryFace() : ownerFaceId(owner));
    value(c, 496, 296, "%s", ownerShownName(owner));
    value(c, 624, 320, "%*k円"_sj, kMoneyWidth, ownerPrizeMoney(owner));
    const std::uint32_t top = topHorses(2, owner, 472, 616);
    for (int p = 1; p <= 2; ++p) {
        const std::uint32_t other = owners[p];
        if (!isValidOwnerId(other)) continue;
        value(c, 464, 424 + 24 * p, "%s", ownerShownName(other));
        value(c, 680, 424 + 24 * p, "%*k円"_sj, kMoneyWidth, ownerPrizeMoney(other));
    }
    return top;
}

namespace {

// Draws one award in a block of five text lines, the caption and four lines of 24 below it.
// Without a valid horse, the caption stays and the note takes the place of the name.
void drawOverseasAwardEntry(TextCanvas& c, int x, int y, const char* caption, std::uint32_t horse) {
    awardLabel(c, x, y, caption);
    if (!isValidHorseId(horse)) {
        value(c, x + 8, y + 24, "%s", "該当馬なし"_sj.c_str());
        return;
    }
    awardLabel(c, x + 8, y + 72, "父"_sj);
    awardLabel(c, x + 8, y + 96, "母"_sj);
    value(c, x + 8, y + 24, "%s", copied(horseName(horse)).c_str());
    value(c, x + 8, y + 48, "%s%y歳"_sj, copied(horseSexName(horse)).c_str(), horseAge(horse));
    value(c, x + 80, y + 48, "%s", copied(horseCoatColourName(horse)).c_str());
    const std::uint32_t best = bestWinNameThisYear(horse);
    // The best win shares the line of sex, age and coat, so it goes without brackets and in the
    // narrower column for race names.
    if (isValidRaceNameId(best)) raceNameValue(c, x + 136, y + 48, best, kRaceNameColumnBytes, false);
    value(c, x + 32, y + 72, "%s", copied(horseSireName(horse)).c_str());
    value(c, x + 32, y + 96, "%s", copied(horseDamName(horse)).c_str());
}

// Position and caption of one overseas award. The entry's place in its list ties it to the award,
// as nothing in it names a slot.
struct OverseasEntry {
    int x, y;
    const char* caption;
};

// Award 0 is the horse of the year, which gets the portrait and a fixed place; award i after it
// belongs to entries[i - 1]. The size N comes from the array, so the same code serves Europe with
// 6 awards and the USA with 8.
template <std::size_t N>
void drawOverseasPanel(TextCanvas& c, const char* heading, const std::array<std::uint16_t, N>& awards,
                       const std::vector<OverseasEntry>& entries) {
    title(c, 16, 16, heading);
    // Without a horse of the year, this corner stays empty, caption included, whereas the other
    // awards print their note.
    if (isValidHorseId(awards[0])) {
        drawHorsePortrait(c, 32, 56, awards[0], 1);
        drawOverseasAwardEntry(c, 16, 216, "年度代表馬"_sj, awards[0]);
    }
    // Ends at the shorter of the two lists, so neither a missing caption nor a missing award reads
    // past an end.
    for (std::size_t i = 1; i < N && i - 1 < entries.size(); ++i) {
        drawOverseasAwardEntry(c, entries[i - 1].x, entries[i - 1].y, entries[i - 1].caption, awards[i]);
    }
}

}  // namespace

// The entries must stand in the order of awards 1 to 5; swapping two lines would put a horse under
// the wrong caption.
void drawEuropeAwardsPanel(TextCanvas& c, const std::array<std::uint16_t, 6>& awards) {
    drawOverseasPanel(c, "ＥＵＲＯＰＥ"_sj, awards,
                      {{272, 24, "最優秀４歳牡馬"_sj.c_str()},
                       {528, 24, "最優秀４歳牝馬"_sj.c_str()},
                       {400, 144, "最優秀古馬"_sj.c_str()},
                       {272, 264, "最優秀スプリンター"_sj.c_str()},
                       {528, 264, "最優秀ステイヤー"_sj.c_str()}});
}

void drawUsaAwardsPanel(TextCanvas& c, const std::array<std::uint16_t, 8>& awards) {
    drawOverseasPanel(c, "Ｕ.Ｓ.Ａ."_sj, awards,
                      {{272, 24, "最優秀４歳牡馬"_sj.c_str()},
                       {528, 24, "最優秀４歳牝馬"_sj.c_str()},
                       {272, 144, "最優秀古馬牡"_sj.c_str()},
                       {528, 144, "最優秀古馬牝"_sj.c_str()},
                       {272, 264, "最優秀スプリンター"_sj.c_str()},
                       {272, 384, "最優秀芝ホース牡"_sj.c_str()},
                       {528, 384, "最優秀芝ホース牝"_sj.c_str()}});
}

// --- The secretary's word on the year ---------------------------------------------------------------

YearComment secretaryYearCommentFor(const std::array<std::uint16_t, 10>& owners,
                                    const std::array<std::uint16_t, kAwardSlotCount>& slots) {
    YearComment comment;
    const std::uint32_t fame = ownerFame(kPlayerOwnerId);
    // 10 stands for "not ranked", one past the last place of the list, so the comparisons with 3,
    // 7 and 10 below need no extra case.
    std::uint32_t rank = 10;
    for (std::uint32_t i = 0; i < owners.size(); ++i) {
        if (owners[i] == kPlayerOwnerId) {
            rank = i;
            break;
        }
    }
    const auto players = [&](std::uint32_t slot) { return isValidHorseId(slots[slot]) && isPlayersHorse(slots[slot]); };
    std::uint32_t n = 0;
    // Counts the player's awards in slots 1 to 8. Slots 0 and 9, which the ceremony shows as the
    // horse of the year and the special award, are left out.
    for (std::uint32_t slot = 1; slot <= 8; ++slot) n += players(slot) ? 1 : 0;
    // Leading the owners or owning the horse of the year is worth a word at any fame. From 8000 up
    // nothing else is; from 7000 it takes the top three, from 4000 the top seven or two awards,
    // and below that any ranking or one award. A player with fame 7500 in fourth place (rank 3)
    // hears nothing, while one with fame 5000 in the same place does.
    const bool shown = rank == 0 || players(kAwardHorseOfTheYear) || (fame >= 7000 && fame < 8000 && rank < 3) ||
                       (fame >= 4000 && fame < 7000 && (rank < 7 || n >= 2)) || (fame < 4000 && (rank < 10 || n >= 1));
    if (!shown) return comment;
    const auto namedSlot = [&] {
        // The order decides which award is named when the player won several: slots 3 to 8 first,
        // and 1 and 2 only if none of those is his.
        for (std::uint32_t slot : {3u, 4u, 5u, 6u, 7u, 8u, 1u, 2u}) {
            if (players(slot)) {
                comment.slot = slot;
                comment.horse = slots[slot];
                return;
            }
        }
    };
    // The first match wins, from the greatest success down. With fame 3000, rank 8 and two awards,
    // the awards are named and the rank is not; with one award, the rank is given as 9.
    if (rank == 0) {
        comment.message = msg::OwnerLeadingCongrats;
    } else if (players(kAwardHorseOfTheYear)) {
        comment.message = msg::HorseOfYearCongrats;
        comment.horse = slots[kAwardHorseOfTheYear];
    } else if (rank < 3) {
        comment.message = msg::OwnerRankFarFromTop;
        // Ranks count from 0 in the list, but the text needs the place as people count it.
        comment.argument = rank + 1;
    } else if (rank < 7) {
        comment.message = msg::OwnerRankNearTop;
        comment.argument = rank + 1;
    } else if (n >= 2) {
        comment.message = msg::HorseManyAwards;
        namedSlot();
    } else if (rank < 10) {
        comment.message = msg::OwnerRankRising;
        comment.argument = rank + 1;
    } else {
        // Reached only with rank 10 and a single award: every other case that passes the test
        // above has been taken by an earlier branch, so namedSlot finds a slot.
        comment.message = msg::HorseAwardCongrats;
        namedSlot();
    }
    return comment;
}

namespace {

void secretaryYearComment(const std::array<std::uint16_t, 10>& owners,
                          const std::array<std::uint16_t, kAwardSlotCount>& slots) {
    const YearComment comment = secretaryYearCommentFor(owners, slots);
    if (comment.message == kNoMessage) return;
    // Set before the text is fetched and shown, so that a message which names the horse finds the
    // right one.
    if (isValidHorseId(comment.horse)) setMessageHorse(comment.horse, 0);
    char text[512];
    const std::string format = messageText(comment.message);
    // A comment that carries a slot fills its text with the award's name; the others get the
    // number. The type of the argument must match the message, so a new message has to set slot or
    // leave it alone accordingly.
    if (comment.slot < kAwardSlotCount)
        formatString(text, format.c_str(), awardSlotName(comment.slot));
    else
        formatString(text, format.c_str(), comment.argument);
    showMessageOnce(currentSecretaryFace(), text, awardScreen());
}

// Shows a panel over the whole screen on its backdrop until a click.
template <class Draw>
void showPanel(MainWindowKey backdrop, const std::string& what, Draw draw) {
    PanelWindow panel;
    panel.openPanel(0, 0, 800, 512, 0, 0, awardScreen());
    beginDraw(panel);
    // The backdrop fills the whole panel and has to come before draw, or it would cover the text
    // and faces.
    mainWindowGroup.drawGroupPicture(backdrop, 0, 0, kRasterCopy, panel);
    draw(panel);
    endDraw(panel);
    if (plat::hasBackend()) plat::backend().log("award panel " + what);
    waitForClick(awardScreen());
    panel.hide();
}

// Chosen by the first slot of a pair, so sprinter and dirt horse share the sprinters' picture.
MainWindowKey horsePanelBackdrop(std::uint32_t slot) {
    if (slot == kAwardHorseOfTheYear) return pic::mainwin::AwardChampionsBackdrop;
    return slot == kAwardSprinter || slot == kAwardSpecial ? pic::mainwin::AwardSprintersBackdrop
                                                           : pic::mainwin::AwardHorsesBackdrop;
}

void showHorseAwardPanel(std::uint32_t a, std::uint32_t horseA, std::uint32_t b, std::uint32_t horseB) {
    showPanel(horsePanelBackdrop(a), "horses " + std::to_string(a),
              [&](TextCanvas& c) { drawHorseAwardPanel(c, a, horseA, b, horseB); });
}

void sayAtAwards(FaceKey face, MessageNumber message) {
    showMessageOnce(face, messageText(message).c_str(), awardScreen());
}

// Keeps one window open for both messages: the first waits for its click, then the second replaces
// it and waits for another.
void sayTwo(FaceKey face, MessageNumber first, MessageNumber second) {
    openMessageWindow(face, messageText(first).c_str(), awardScreen());
    waitForClick(awardScreen());
    printMessage(messageText(second).c_str(), ClearFirst::Yes, WaitClick::Yes);
    closeMessageWindow();
}

}  // namespace

namespace {

// The chronicle's entries of the player's year, after the ceremony.
void writeYearChronicle(const AwardResults& r, std::uint32_t topHorse) {
    if (isValidHorseId(r.horses[0]) && isPlayersHorse(r.horses[0])) chronicleHorseOfTheYear(r.horses[0]);
    if (isValidSireId(r.leadingSire) && sireFarm(r.leadingSire) == kPlayerFarm) chronicleLeadingSire(r.leadingSire);
    if (r.breederRanking[0] == kPlayerFarm) chronicleLeadingBreeder();
    if (r.ownerRanking[0] == kPlayerOwnerId) chronicleLeadingOwner(topHorse);
    if (r.ownerRanking[0] == kClubOwner) chronicleClubLeadingOwner(topHorse);
    // Only the jockey with the most wins needs the test: if he has fewer than 200, so has
    // everybody else. 200 itself counts, 199 does not.
    if (isValidJockeyId(r.jockeys.mostWins) && jockeyPlacingsThisYear(r.jockeys.mostWins, 0) >= 200) {
        chronicleJockey200Wins(r.jockeys.mostWins, jockeyPlacingsThisYear(r.jockeys.mostWins, 0));
    }
}

}  // namespace

// Runs the whole show in its fixed order: horses, leading sire, jockeys, trainers, breeders and
// owners, then the awards abroad. The steps that change records follow toward the end and are
// repeated by hand in runAwardCeremony for the case without a window, so a new one must be added
// in both places.
void runCeremony(const AwardResults& r) {
    PanelWindow backdrop;
    // This window stays open behind the others for the whole ceremony, so its picture shows
    // whenever a message stands between two panels.
    backdrop.openPanel(0, 0, 800, 512, 0, 0, awardScreen());
    beginDraw(backdrop);
    mainWindowGroup.drawGroupPicture(kCeremonyBackdrop, 0, 0, kRasterCopy, backdrop);
    endDraw(backdrop);
    // Must be read before the ceremony's music starts, or the restore at the end would bring back
    // the wrong piece.
    const MusicNumber music = currentMusic();
    playMusic(kAwardCeremonyMusic, 1);
    const FaceKey face = secretaryFace(otherSecretary());

    sayTwo(face, msg::AwardsOpening, msg::AwardsThreeYearOlds);
    showHorseAwardPanel(kAwardThreeYearColt, r.horses[1], kAwardThreeYearFilly, r.horses[2]);
    sayAtAwards(face, msg::AwardsFourYearOlds);
    showHorseAwardPanel(kAwardFourYearColt, r.horses[3], kAwardFourYearFilly, r.horses[4]);
    // One winner is enough for the panel, where the other column prints its note; only when both
    // are missing is the panel replaced by a message.
    if (isValidHorseId(r.horses[5]) || isValidHorseId(r.horses[6])) {
        sayAtAwards(face, msg::AwardsOlderHorses);
        showHorseAwardPanel(kAwardOlderHorse, r.horses[5], kAwardOlderMare, r.horses[6]);
    } else {
        sayAtAwards(face, msg::AwardsNoOlderHorse);
    }
    sayAtAwards(face, msg::AwardsSprintAndDirt);
    showHorseAwardPanel(kAwardSprinter, r.horses[7], kAwardDirtHorse, r.horses[8]);
    if (isValidHorseId(r.horses[9])) {
        // The announcement comes before the panel, so the horse it may name has to be set first.
        setMessageHorse(r.horses[9], 0);
        sayAtAwards(face, msg::AwardsSpecialHorse);
        // The second slot and horse are fillers, since a special award draws a single column.
        showHorseAwardPanel(kAwardSpecial, r.horses[9], kAwardHorseOfTheYear, kNoHorse);
    }
    sayTwo(face, msg::AwardsHorseOfTheYearComing, msg::AwardsHorseOfTheYearReveal);
    showHorseAwardPanel(kAwardHorseOfTheYear, r.horses[0], kAwardHorseOfTheYear, kNoHorse);
    sayAtAwards(face, msg::AwardsLeadingSire);
    showPanel(pic::mainwin::AwardChampionsBackdrop, "leading sire", [&](TextCanvas& c) { drawLeadingSirePanel(c, r.leadingSire); });
    // The panels up to here do without the graded lists; those of the jockeys, trainers, breeders
    // and owners need them.
    buildGradedRaceLists();
    sayTwo(face, msg::AwardsPeopleOpening, msg::AwardsJockeys);
    showPanel(pic::mainwin::AwardJockeysBackdrop, "jockeys", [&](TextCanvas& c) { drawJockeyTitlesPanel(c, r.jockeys); });
    if (isValidJockeyId(r.jockeys.rookie)) {
        sayAtAwards(face, msg::AwardsRookieJockey);
        showPanel(pic::mainwin::AwardJockeysBackdrop, "rookie", [&](TextCanvas& c) { drawJockeyTitlePanel(c, r.jockeys.rookie, 4); });
    }
    if (isValidJockeyId(r.jockeys.special)) {
        sayAtAwards(face, msg::AwardsSpecialJockey);
        showPanel(pic::mainwin::AwardJockeysBackdrop, "special jockey", [&](TextCanvas& c) { drawJockeyTitlePanel(c, r.jockeys.special, 5); });
    }
    sayAtAwards(face, msg::AwardsTrainers);
    showPanel(pic::mainwin::AwardPeopleBackdrop, "trainers", [&](TextCanvas& c) { drawTrainerTitlesPanel(c, r.trainers); });
    sayAtAwards(face, msg::AwardsBreedersOwners);
    // Assigned while the panel is drawn and used only at the very end, for the chronicle. The
    // start value covers the type's need for a defined value until then.
    std::uint32_t topHorse = kNoHorse;
    showPanel(pic::mainwin::AwardPeopleBackdrop, "breeders and owners",
              [&](TextCanvas& c) { topHorse = drawBreederOwnerPanel(c, r.breederRanking, r.ownerRanking); });
    sayAtAwards(face, msg::AwardsEuropeIntro);
    showPanel(pic::mainwin::AwardAbroadBackdrop, "europe", [&](TextCanvas& c) { drawEuropeAwardsPanel(c, r.europe); });
    sayAtAwards(face, msg::AwardsAmerica);
    showPanel(pic::mainwin::AwardAbroadBackdrop, "usa", [&](TextCanvas& c) { drawUsaAwardsPanel(c, r.usa); });
    checkNewSireLine();
    sayAtAwards(face, msg::AwardsClose);
    backdrop.hide();
    playMusic(music, 1);

    // The secretary's comment on the year is given only when the finale returns 0; any other
    // result takes its place.
    if (runEndingFinale(r.breederRanking[0], r.ownerRanking[0], r.horses[0], r.leadingSire) == 0) {
        secretaryYearComment(r.ownerRanking, r.horses);
    }

    writeYearChronicle(r, topHorse);
}

// The awards are chosen and booked before anything is shown, so the records are the same whether
// or not there is a window.
void runAwardCeremony() {
    const AwardResults results = chooseAwards();
    bookAwards(results);
    if (mainWindowHandle() != 0) {
        runCeremony(results);
        return;
    }
    // Without a window nobody watches: what the ceremony does to the records is done all the
    // same (a new sire line, the finale's entry, the year's entries).
    buildGradedRaceLists();
    // Same order as at the end of the ceremony: the sire line, then the finale, then the
    // chronicle.
    checkNewSireLine();
    runEndingFinale(results.breederRanking[0], results.ownerRanking[0], results.horses[0], results.leadingSire);
    std::uint16_t names[1];
    std::uint16_t horses[1];
    // Finds what the owners' panel would have returned: kind 2 with one place gives the same first
    // horse as the panel's three. It reads the graded lists, which is why they are built here
    // although nothing is drawn.
    connectionTopHorses(2, results.ownerRanking[0], 1, names, horses);
    writeYearChronicle(results, horses[0]);
}

}  // namespace qv
