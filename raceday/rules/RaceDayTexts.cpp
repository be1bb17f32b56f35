/*
 * Builds the short Shift-JIS texts of race day: a race's abbreviation, a horse's epithet from its
 * G1 wins and a race time, and also picks the trainer's advice on riding style. The functions do
 * not depend on each other; only copyWholeCharacters serves raceAbbreviation, cutting names to its
 * six-byte field. raceAbbreviation returns a buffer shared by all its calls, while horseEpithet
 * and formatRaceTime write into the caller's.
 */
#include "raceday/rules/RaceDayTexts.h"

#include <algorithm>

#include "MessageIds.h"
#include "RaceKeys.h"
#include "engine/Format.h"
#include "engine/ShiftJis.h"
#include "platform/SjisLiteral.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceNames.h"
#include "world/CareerFigures.h"
#include "world/HorseId.h"
#include "world/IdTests.h"

namespace qv {

using namespace plat::literals;

namespace {

struct FixedAbbreviation {
    RaceId race;
    const char* text;
};

// Each text takes exactly six bytes in Shift-JIS: three double-byte characters, or two with a pair
// of single-byte brackets. A longer one would lose its end in raceAbbreviation.
const FixedAbbreviation kFixedAbbreviations[] = {
    {race_id::FrenchTwoThousandGuineas, "仏２ギ"_sj.c_str()},
    {race_id::FrenchOneThousandGuineas, "仏１ギ"_sj.c_str()},
    {race_id::FrenchDerby, "仏ダー"_sj.c_str()},
    {race_id::FrenchOaks, "仏オー"_sj.c_str()},
    {race_id::TwoThousandGuineas, "英２ギ"_sj.c_str()},
    {race_id::OneThousandGuineas, "英１ギ"_sj.c_str()},
    {race_id::IrishOneThousandGuineas, "愛１ギ"_sj.c_str()},
    {race_id::IrishTwoThousandGuineas, "愛２ギ"_sj.c_str()},
    {race_id::EpsomOaks, "英オー"_sj.c_str()},
    {race_id::EpsomDerby, "英ダー"_sj.c_str()},
    {race_id::IrishDerby, "愛ダー"_sj.c_str()},
    {race_id::IrishOaks, "愛オー"_sj.c_str()},
    {race_id::StLeger, "英セン"_sj.c_str()},
    {race_id::QueenElizabethStakes, "ＱＥⅡ"_sj.c_str()},
    {race_id::IrishChampionStakes, "愛チＳ"_sj.c_str()},
    {race_id::IrishStLeger, "愛セン"_sj.c_str()},
    {race_id::KentuckyOaks, "Ｋオー"_sj.c_str()},
    {race_id::KentuckyDerby, "Ｋダー"_sj.c_str()},
    {race_id::MrsRevereHandicap, "ＫＣス"_sj.c_str()},
    {race_id::TrueNorthHandicap, "ＫＣク"_sj.c_str()},
    {race_id::QueenElizabethChallengeCup, "ＱⅡＣ"_sj.c_str()},
    {race_id::QueenCup, "クイＣ"_sj.c_str()},
    {race_id::HochiHaiFillies, "桜ＴＲ"_sj.c_str()},
    {race_id::CrystalCup, "クリＣ"_sj.c_str()},
    {race_id::LordDerbyChallengeTrophy, "ダ卿Ｃ"_sj.c_str()},
    {race_id::SankeiSportsFillies, "オＴＲ"_sj.c_str()},
    {race_id::SpringShield, "天(春)"_sj.c_str()},
    {race_id::KeioHaiSpringCup, "京ＳＣ"_sj.c_str()},
    {race_id::TvAichiOpen, "ＴＶ愛"_sj.c_str()},
    {race_id::RadioTanpaSho, "ラジ賞"_sj.c_str()},
    {race_id::KitaKyushuKinen, "北記念"_sj.c_str()},
    {race_id::KitaKyushuSprintStakes, "北短Ｓ"_sj.c_str()},
    {race_id::KeiseiHaiAutumnHandicap, "京成Ｈ"_sj.c_str()},
    {race_id::SapporoNikkeiOpen, "札日経"_sj.c_str()},
    {race_id::StLiteKinen, "セン記"_sj.c_str()},
    {race_id::QueenStakes, "クイＳ"_sj.c_str()},
    {race_id::CentaurStakes, "センＳ"_sj.c_str()},
    {race_id::AutumnShield, "天(秋)"_sj.c_str()},
    {race_id::KeioHaiJuvenile, "京王３"_sj.c_str()},
    {race_id::WinterSprint, "スプＳ"_sj.c_str()},
    {race_id::ChristmasStakes, "クリＳ"_sj.c_str()},
    {race_id::RadioTanpaHai, "ラジ３"_sj.c_str()},
    {race_id::SapporoSportsNipponSho, "札スポ"_sj.c_str()},
    {race_id::HokkaidoSprintCup, "北スＣ"_sj.c_str()},
    {race_id::QueenSho, "クイ賞"_sj.c_str()},
    {race_id::DerbyGrandPrix, "Ｄグラ"_sj.c_str()},
    {race_id::SuperDirtDerby, "ＳＤＤ"_sj.c_str()},
    {race_id::AllJapanThoroughbredCup, "全日Ｃ"_sj.c_str()},
    {race_id::HokkaidoJuvenileYushun, "北３優"_sj.c_str()},
    {race_id::AllJapanJuvenileYushun, "全３優"_sj.c_str()},
};

// Race name ids whose winners are called "<race>馬".
constexpr std::uint16_t kHorseTitleRaces[] = {808, 887, 959, 1063, 1084, 1168, 1182, 1271, 1369, 1370, 1371, 1372, 1374};

}  // namespace

// The limit counts bytes without the terminator, so out needs limit + 1 bytes. A double-byte
// character that would cross the limit is left out whole: one single-byte and three double-byte
// characters at limit 6 copy as 5 bytes.
void copyWholeCharacters(char* out, const char* text, std::size_t limit) {
    std::size_t n = 0;
    while (text[n] != 0) {
        // A lead byte right before the terminator counts as one byte, so the loop cannot step over
        // the end of the text.
        const std::size_t width = isShiftJisLeadByte(static_cast<unsigned char>(text[n])) && text[n + 1] != 0 ? 2 : 1;
        if (n + width > limit) break;
        n += width;
    }
    std::copy(text, text + n, out);
    out[n] = 0;
}

const char* raceAbbreviation(RaceId race) {
    // The next call overwrites this, so a caller that needs two abbreviations at once must copy
    // the first.
    static char buffer[32];
    char name[16] = {};
    const auto fixed = std::find_if(std::begin(kFixedAbbreviations), std::end(kFixedAbbreviations),
                                    [race](const FixedAbbreviation& f) { return f.race == race; });
    // The fixed table goes first, ahead of both the grade texts and the race's own name. An id
    // that is neither in the table nor valid leaves the name empty.
    if (fixed != std::end(kFixedAbbreviations)) {
        copyWholeCharacters(name, fixed->text, 6);
    } else if (isValidRaceId(race)) {
        static const char* const kLowGrades[5] = {"新馬"_sj.c_str(), "未勝利"_sj.c_str(), " 500下"_sj.c_str(), nullptr, " 900下"_sj.c_str()};
        const std::uint32_t grade = raceGrade(race);
        // Grade 3 has a null entry and, like grades from 5 up, falls back to the race name, cut to
        // six bytes.
        const char* text = grade < 5 && kLowGrades[grade] != nullptr ? kLowGrades[grade] : raceName(race);
        copyWholeCharacters(name, text, 6);
    }
    formatString(buffer, sizeof buffer, "%=*s", 6, name);
    return buffer;
}

void horseEpithet(std::uint32_t horse, char* buffer, std::size_t capacity) {
    if (capacity == 0) return;
    // Emptied first, so each early return below leaves an empty string: an id that is neither main
    // nor abroad, or a horse without a G1 win.
    buffer[0] = 0;
    if (!isMainHorseId(horse) && !isAbroadHorseId(horse)) return;
    const std::uint32_t wins = horseG1WinCount(horse);
    if (wins == 0) return;
    // From four wins on the count itself is the epithet; one to three wins name a single race
    // instead.
    if (wins >= 4) {
        formatString(buffer, capacity, "ＧⅠ%y勝の"_sj.c_str(), wins);
        return;
    }
    // One slot, matching the count of 1 passed below. The starts and area figures are only there
    // to be filled by the call and are not read here.
    std::uint16_t best[1] = {0xFFFF};
    std::uint32_t starts = 0;
    std::uint32_t byArea[3] = {};
    horseMainWins(horse, 1, best, &starts, byArea, false);
    const std::uint32_t c = best[0];
    // Races with a text of their own, which needs no race name put in. Other ids go on to the two
    // patterns below.
    const struct {
        std::uint32_t nameId;
        const char* text;
    } kTitles[] = {{429, "３歳牝馬チャンプの"_sj.c_str()}, {496, "ダービー馬"_sj.c_str()},
                   {586, "春の天皇賞馬"_sj.c_str()},      {587, "秋の天皇賞馬"_sj.c_str()},
                   {1331, "３歳牡馬チャンプの"_sj.c_str()}};
    for (const auto& t : kTitles) {
        if (t.nameId == c) {
            formatString(buffer, capacity, "%s", t.text);
            return;
        }
    }
    const bool titleRace = std::find(std::begin(kHorseTitleRaces), std::end(kHorseTitleRaces), c) != std::end(kHorseTitleRaces);
    // A race in kHorseTitleRaces, such as id 808, gives its long name plus "馬"; one in neither
    // list gives its long name plus "の勝ち馬".
    formatString(buffer, capacity, titleRace ? "%s馬"_sj.c_str() : "%sの勝ち馬"_sj.c_str(), raceLongName(c));
}

// 943 tenths give 943 / 600 = 1 minute, 94 % 60 = 34 seconds and 3 tenths, printed as "1.34.3".
// Seconds are padded to two digits, and minutes start again at 0 after 59.
void formatRaceTime(std::uint32_t tenths, char* buffer, std::size_t capacity) {
    formatString(buffer, capacity, "%d.%02d.%d", tenths / 600 % 60, tenths / 10 % 60, tenths % 10);
}

// The first matching rule wins, so the order is part of the result. With b = 1, c = 7, d = 4 and e
// = 0 the answer is that it depends on the pace; with b = 0 the second rule comes first and
// proposes style 0.
StyleAdvice trainerStyleAdvice(std::uint32_t b, std::uint32_t c, std::uint32_t d, std::uint32_t e, bool debutant) {
    if (b >= 3 && d >= 6) return {msg::StyleAdviceHoldUpManyLeaders, 3};
    if (b == 0 && c >= 6) return {msg::StyleAdviceLeadNoOtherLeader, 0};
    // Tested before the next rule, so a debutant with e = 3 and both c and d at 6 or more gets
    // this message. Both rules propose style 3.
    if (debutant && e == 3 && d >= 6) return {msg::StyleAdviceHoldUpHotDebutant, 3};
    if (debutant && e == 3 && c >= 6) return {msg::StyleAdviceHotDebutantFrontRisk, 3};
    // Catches the rest of e = 3, among them horses that are no debutants, before c and d are
    // compared, and proposes no style.
    if (e == 3) return {msg::StyleAdviceTemperamentUnclear, kNoStyleProposal};
    if (c > d) return {msg::StyleAdviceDependsOnPace, kNoStyleProposal};
    return {msg::StyleAdviceAnyStyle, kNoStyleProposal};
}

}  // namespace qv
