#include "raceday/rules/RaceDayTexts.h"

#include <algorithm>

#include "MessageIds.h"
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
    std::uint16_t race;
    const char* text;
};

const FixedAbbreviation kFixedAbbreviations[] = {
    {11, "仏２ギ"_sj.c_str()},   {12, "仏１ギ"_sj.c_str()},   {23, "仏ダー"_sj.c_str()},   {28, "仏オー"_sj.c_str()},
    {84, "英２ギ"_sj.c_str()},   {86, "英１ギ"_sj.c_str()},   {97, "愛１ギ"_sj.c_str()},   {98, "愛２ギ"_sj.c_str()},
    {101, "英オー"_sj.c_str()},  {105, "英ダー"_sj.c_str()},  {122, "愛ダー"_sj.c_str()},  {132, "愛オー"_sj.c_str()},
    {151, "英セン"_sj.c_str()},  {153, "ＱＥⅡ"_sj.c_str()},  {156, "愛チＳ"_sj.c_str()},  {158, "愛セン"_sj.c_str()},
    {278, "Ｋオー"_sj.c_str()},  {280, "Ｋダー"_sj.c_str()},  {395, "ＫＣス"_sj.c_str()},  {396, "ＫＣク"_sj.c_str()},
    {407, "ＱⅡＣ"_sj.c_str()},  {561, "クイＣ"_sj.c_str()},  {703, "桜ＴＲ"_sj.c_str()},  {746, "クリＣ"_sj.c_str()},
    {751, "ダ卿Ｃ"_sj.c_str()},  {808, "オＴＲ"_sj.c_str()},  {822, "天(春)"_sj.c_str()},  {846, "京ＳＣ"_sj.c_str()},
    {901, "ＴＶ愛"_sj.c_str()},  {975, "ラジ賞"_sj.c_str()},  {1019, "北記念"_sj.c_str()}, {1033, "北短Ｓ"_sj.c_str()},
    {1082, "京成Ｈ"_sj.c_str()}, {1087, "札日経"_sj.c_str()}, {1109, "セン記"_sj.c_str()}, {1126, "クイＳ"_sj.c_str()},
    {1129, "センＳ"_sj.c_str()}, {1200, "天(秋)"_sj.c_str()}, {1228, "京王３"_sj.c_str()}, {1341, "スプＳ"_sj.c_str()},
    {1350, "クリＳ"_sj.c_str()}, {1353, "ラジ３"_sj.c_str()}, {1458, "札スポ"_sj.c_str()}, {1488, "北スＣ"_sj.c_str()},
    {1499, "クイ賞"_sj.c_str()}, {1502, "Ｄグラ"_sj.c_str()}, {1504, "ＳＤＤ"_sj.c_str()}, {1505, "全日Ｃ"_sj.c_str()},
    {1507, "北３優"_sj.c_str()}, {1509, "全３優"_sj.c_str()},
};

// Race name ids whose winners are called "<race>馬".
constexpr std::uint16_t kHorseTitleRaces[] = {808, 887, 959, 1063, 1084, 1168, 1182, 1271, 1369, 1370, 1371, 1372, 1374};

}  // namespace

void copyWholeCharacters(char* out, const char* text, std::size_t limit) {
    std::size_t n = 0;
    while (text[n] != 0) {
        const std::size_t width = isShiftJisLeadByte(static_cast<unsigned char>(text[n])) && text[n + 1] != 0 ? 2 : 1;
        if (n + width > limit) break;
        n += width;
    }
    std::copy(text, text + n, out);
    out[n] = 0;
}

const char* raceAbbreviation(std::uint32_t race) {
    static char buffer[32];
    char name[16] = {};
    const auto fixed = std::find_if(std::begin(kFixedAbbreviations), std::end(kFixedAbbreviations),
                                    [race](const FixedAbbreviation& f) { return f.race == race; });
    if (fixed != std::end(kFixedAbbreviations)) {
        copyWholeCharacters(name, fixed->text, 6);
    } else if (isValidRaceId(race)) {
        static const char* const kLowGrades[5] = {"新馬"_sj.c_str(), "未勝利"_sj.c_str(), " 500下"_sj.c_str(), nullptr, " 900下"_sj.c_str()};
        const std::uint32_t grade = raceGrade(race);
        const char* text = grade < 5 && kLowGrades[grade] != nullptr ? kLowGrades[grade] : raceName(race);
        copyWholeCharacters(name, text, 6);
    }
    formatString(buffer, sizeof buffer, "%=*s", 6, name);
    return buffer;
}

void horseEpithet(std::uint32_t horse, char* buffer, std::size_t capacity) {
    if (capacity == 0) return;
    buffer[0] = 0;
    if (!isMainHorseId(horse) && !isAbroadHorseId(horse)) return;
    const std::uint32_t wins = horseG1WinCount(horse);
    if (wins == 0) return;
    if (wins >= 4) {
        formatString(buffer, capacity, "ＧⅠ%y勝の"_sj.c_str(), wins);
        return;
    }
    std::uint16_t best[1] = {0xFFFF};
    std::uint32_t starts = 0;
    std::uint32_t byArea[3] = {};
    horseMainWins(horse, 1, best, &starts, byArea, false);
    const std::uint32_t c = best[0];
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
    formatString(buffer, capacity, titleRace ? "%s馬"_sj.c_str() : "%sの勝ち馬"_sj.c_str(), raceLongName(c));
}

void formatRaceTime(std::uint32_t tenths, char* buffer, std::size_t capacity) {
    formatString(buffer, capacity, "%d.%02d.%d", tenths / 600 % 60, tenths / 10 % 60, tenths % 10);
}

StyleAdvice trainerStyleAdvice(std::uint32_t b, std::uint32_t c, std::uint32_t d, std::uint32_t e, bool debutant) {
    if (b >= 3 && d >= 6) return {msg::StyleAdviceHoldUpManyLeaders, 3};
    if (b == 0 && c >= 6) return {msg::StyleAdviceLeadNoOtherLeader, 0};
    if (debutant && e == 3 && d >= 6) return {msg::StyleAdviceHoldUpHotDebutant, 3};
    if (debutant && e == 3 && c >= 6) return {msg::StyleAdviceHotDebutantFrontRisk, 3};
    if (e == 3) return {msg::StyleAdviceTemperamentUnclear, kNoStyleProposal};
    if (c > d) return {msg::StyleAdviceDependsOnPace, kNoStyleProposal};
    return {msg::StyleAdviceAnyStyle, kNoStyleProposal};
}

}  // namespace qv
