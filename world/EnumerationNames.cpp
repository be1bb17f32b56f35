/*
 * Turns enumeration values into Shift-JIS display texts. Each public function but the last passes
 * its index and its own constant table to nameAt, which answers emptyText() for an index outside
 * the table or an entry without text. Position in a table is the meaning of the value, so
 * inserting or reordering entries changes what existing values show, and paired long and short
 * tables must change together. raceRightRaceName is the exception: it asks for the race currently
 * behind a right and returns that race's name.
 */
#include "world/EnumerationNames.h"

#include <array>

#include "platform/SjisLiteral.h"
#include "programme/world/RaceKey.h"
#include "programme/world/RaceNames.h"
#include "programme/world/RaceRights.h"
#include "world/RecordTable.h"

namespace qv {

using namespace plat::literals;

namespace {

// The size comes from the table's type, so a longer table widens the accepted range by itself. The
// index is signed and tested before the cast, so -1 is refused instead of becoming a huge
// position. With the four weather names, 3 gives "雪" while 4 and -1 give the empty text.
template <std::size_t N>
const char* nameAt(const std::array<const char*, N>& table, std::int64_t index) {
    if (index < 0 || index >= static_cast<std::int64_t>(N)) return emptyText();
    // A null entry marks a valid value that has nothing to show; it is replaced here so that the
    // null itself never reaches a caller.
    const char* text = table[static_cast<std::size_t>(index)];
    return text != nullptr ? text : emptyText();
}

constexpr std::array<const char*, 2> kRaceDayNames = {"土"_sj, "日"_sj};
// The same texts as kRaceDayNames but a separate table with its own accessor, so a change to one
// leaves the other as it was.
constexpr std::array<const char*, 2> kRaceKeyDayNames = {"土"_sj, "日"_sj};
constexpr std::array<const char*, 4> kWeatherNames = {"晴れ"_sj, "曇り"_sj, "雨"_sj, "雪"_sj};
// Same order as kWeatherNames; one value must select the same weather in both.
constexpr std::array<const char*, 4> kWeatherShortNames = {"晴"_sj, "曇"_sj, "雨"_sj, "雪"_sj};
constexpr std::array<const char*, 4> kGoingNames = {"良"_sj, "稍重"_sj, "重"_sj, "不良"_sj};
// Follows kGoingNames entry by entry, from good at 0 to bad at 3.
constexpr std::array<const char*, 4> kGoingShortNames = {"良"_sj, "稍"_sj, "重"_sj, "不"_sj};
constexpr std::array<const char*, 2> kSurfaceNames = {"芝"_sj, "ダ"_sj};
constexpr std::array<const char*, 2> kSurfaceLongNames = {"芝"_sj, "ダート"_sj};
// Values 0 and 1 are the two home regions, 2 to 7 foreign countries and 8 to 21 local tracks. The
// two region tables below share this numbering.
constexpr std::array<const char*, 22> kRegionNames = {
    "関東"_sj, "関西"_sj, "米国"_sj, "愛国"_sj, "英国"_sj, "仏国"_sj, "豪州"_sj, "新国"_sj, "旭川"_sj, "浦和"_sj,
    "大井"_sj, "笠松"_sj, "金沢"_sj, "川崎"_sj, "高知"_sj, "佐賀"_sj, "高崎"_sj, "名古屋"_sj, "船橋"_sj, "水沢"_sj,
    "盛岡"_sj, "門別"_sj
};
// Differs from kRegionNames only at 0 and 1, where the training centres 美浦 and 栗東 stand in for 関東
// and 関西.
constexpr std::array<const char*, 22> kRegionBaseNames = {
    "美浦"_sj, "栗東"_sj, "米国"_sj, "愛国"_sj, "英国"_sj, "仏国"_sj, "豪州"_sj, "新国"_sj, "旭川"_sj, "浦和"_sj,
    "大井"_sj, "笠松"_sj, "金沢"_sj, "川崎"_sj, "高知"_sj, "佐賀"_sj, "高崎"_sj, "名古屋"_sj, "船橋"_sj, "水沢"_sj,
    "盛岡"_sj, "門別"_sj
};
// Like kRegionBaseNames, with the countries at 2 to 7 spelled out.
constexpr std::array<const char*, 22> kRegionLongNames = {
    "美浦"_sj, "栗東"_sj, "アメリカ"_sj, "アイルランド"_sj, "イギリス"_sj, "フランス"_sj, "オーストラリア"_sj, "ニュージーランド"_sj,
    "旭川"_sj, "浦和"_sj, "大井"_sj, "笠松"_sj, "金沢"_sj, "川崎"_sj, "高知"_sj, "佐賀"_sj, "高崎"_sj, "名古屋"_sj,
    "船橋"_sj, "水沢"_sj, "盛岡"_sj, "門別"_sj
};
// A numbering of its own, not that of the regions: France is 7 here but 5 in kRegionNames, so a
// region value must not be passed to the country functions.
constexpr std::array<const char*, 11> kCountryNames = {
    "日本"_sj, "アメリカ"_sj, "カナダ"_sj, "アイルランド"_sj, "イギリス"_sj, "イタリア"_sj, "ドイツ"_sj, "フランス"_sj,
    "オーストラリア"_sj, "ニュージーランド"_sj, "ドバイ"_sj
};
// One character per country in the order of kCountryNames, for places where the full name is too
// wide.
constexpr std::array<const char*, 11> kCountryLetters = {
    "日"_sj, "米"_sj, "加"_sj, "愛"_sj, "英"_sj, "伊"_sj, "独"_sj, "仏"_sj, "豪"_sj, "新"_sj, "ド"_sj
};
// Same order as kCountryNames, though entry 10 reads ＵＡＥ where that table has ドバイ.
constexpr std::array<const char*, 11> kCountryShortNames = {
    "日本"_sj, "米国"_sj, "加国"_sj, "愛国"_sj, "英国"_sj, "伊国"_sj, "独国"_sj, "仏国"_sj, "豪国"_sj, "新国"_sj,
    "ＵＡＥ"_sj
};
// A third country numbering, shorter and without Canada. Value 2 is Ireland here but Canada in
// kCountryNames, so the two kinds of value are not interchangeable.
constexpr std::array<const char*, 8> kOriginCountryNames = {
    "日本"_sj, "米国"_sj, "愛国"_sj, "英国"_sj, "伊国"_sj, "独国"_sj, "仏国"_sj, "豪州"_sj
};
// Home districts at 0 to 7, countries at 8 to 11. 門別 is 7 here but 21 in the region tables.
constexpr std::array<const char*, 12> kFarmRegionNames = {
    "浦河"_sj, "静内"_sj, "白老"_sj, "伊達"_sj, "新冠"_sj, "早来"_sj, "三石"_sj, "門別"_sj, "米国"_sj, "愛国"_sj,
    "英国"_sj, "仏国"_sj
};
// Same order as kFarmRegionNames; only the four countries are written differently.
constexpr std::array<const char*, 12> kFarmRegionLongNames = {
    "浦河"_sj, "静内"_sj, "白老"_sj, "伊達"_sj, "新冠"_sj, "早来"_sj, "三石"_sj, "門別"_sj, "アメリカ"_sj,
    "アイルランド"_sj, "イギリス"_sj, "フランス"_sj
};
constexpr std::array<const char*, 6> kRaceAreaNames = {
    "関東"_sj, "関西"_sj, "ローカル"_sj, "アメリカ"_sj, "ヨーロッパ"_sj, "地方"_sj
};
// Same order as kRaceAreaNames. Half-width katakana take one byte each in Shift-JIS, so ﾛｰｶﾙ needs
// 4 bytes instead of 8.
constexpr std::array<const char*, 6> kRaceAreaShortNames = {
    "関東"_sj, "関西"_sj, "ﾛｰｶﾙ"_sj, "米国"_sj, "欧州"_sj, "地方"_sj
};
constexpr std::array<const char*, 2> kSexNames = {"牡"_sj, "牝"_sj};
constexpr std::array<const char*, 8> kCoatColourNames = {
    "白毛"_sj, "芦毛"_sj, "鹿毛"_sj, "黒鹿毛"_sj, "青鹿毛"_sj, "青毛"_sj, "栗毛"_sj, "栃栗毛"_sj
};
constexpr std::array<const char*, 4> kGrowthClassNames = {"早熟"_sj, "普通早"_sj, "普通"_sj, "晩成"_sj};
constexpr std::array<const char*, 6> kDistanceAptitudeNames = {
    "短距離"_sj, "マイラー"_sj, "中距離"_sj, "クラシック"_sj, "長距離"_sj, "万能"_sj
};
constexpr std::array<const char*, 4> kRunningStyleNames = {"逃げ"_sj, "先行"_sj, "差し"_sj, "追込"_sj};
// The first character of each entry of kRunningStyleNames, in the same order from front runner to
// closer.
constexpr std::array<const char*, 4> kRunningStyleLetters = {"逃"_sj, "先"_sj, "差"_sj, "追"_sj};
// The class of a horse, not the grade of a race: 500万下 is 3 here but 2 in kRaceGradeNames.
constexpr std::array<const char*, 7> kHorseClassNames = {
    "新馬"_sj, "出走新馬"_sj, "未勝利"_sj, "500万下"_sj, "900万下"_sj, "1600万下"_sj, "オープン"_sj
};
constexpr std::array<const char*, 4> kLayoffReasonNames = {"休養"_sj, "ソエ"_sj, "屈腱炎"_sj, "骨折"_sj};
// Value 3 says that the outcome is not confirmed yet, which differs from 2, a covering that did
// not take.
constexpr std::array<const char*, 4> kPregnancyNames = {"空胎"_sj, "受胎"_sj, "不受胎"_sj, "未確認"_sj};
constexpr std::array<const char*, 4> kMarkBestFirsts = {"◎"_sj, "○"_sj, "△"_sj, "×"_sj};
// The reverse of kMarkBestFirsts: entry n here equals entry 3 - n there, so ◎ is 0 in one and 3 in
// the other. Choose the function by whether a low or a high value is good.
constexpr std::array<const char*, 4> kMarkWorstFirsts = {"×"_sj, "△"_sj, "○"_sj, "◎"_sj};
// Value 0 has no text, so the intensities begin at 1.
constexpr std::array<const char*, 4> kWorkoutIntensityNames = {nullptr, "馬なり"_sj, "強め"_sj, "一杯"_sj};
constexpr std::array<const char*, 2> kWorkoutKindNames = {"単走"_sj, "併せ馬"_sj};
constexpr std::array<const char*, 2> kPersonSexNames = {"男"_sj, "女"_sj};
constexpr std::array<const char*, 6> kTrainerSpecialtyNames = {
    "体調管理"_sj, "スパルタ"_sj, "3歳戦強い"_sj, "遠征強い"_sj, "短距離強い"_sj, "長距離強い"_sj
};
constexpr std::array<const char*, 3> kTrainerRacePolicyNames = {"普通"_sj, "遠征好き"_sj, "裏路線好き"_sj};
constexpr std::array<const char*, 4> kFarmKindSuffixs = {"牧場"_sj, "ファーム"_sj, "スタリオン"_sj, "スタッド"_sj};
// Half-width forms of kFarmKindSuffixs. The voiced mark is a character of its own, so ｽﾀｯﾄﾞ takes
// 5 bytes against 8 for the full-width form.
constexpr std::array<const char*, 4> kFarmKindSuffixHalfWidths = {
    "牧場"_sj, "ﾌｧｰﾑ"_sj, "ｽﾀﾘｵﾝ"_sj, "ｽﾀｯﾄﾞ"_sj
};
// Kinds 2 and 3 both shorten to Ｓ, so the kind cannot be told from this text.
constexpr std::array<const char*, 4> kFarmKindSuffixShorts = {"牧場"_sj, "Ｆ"_sj, "Ｓ"_sj, "Ｓ"_sj};
// Indexed from 0: the first race is value 0, and value 7 already gives the empty text.
constexpr std::array<const char*, 7> kRaceNumberNames = {
    "１Ｒ"_sj, "２Ｒ"_sj, "３Ｒ"_sj, "４Ｒ"_sj, "５Ｒ"_sj, "６Ｒ"_sj, "７Ｒ"_sj
};
// The special races of the 500万 and 900万 classes have their own values, 3 and 5, which moves the
// grades after them up.
constexpr std::array<const char*, 11> kRaceGradeNames = {
    "新馬"_sj, "未勝利"_sj, "500万下"_sj, "500万下特別"_sj, "900万下"_sj, "900万下特別"_sj, "1600万下"_sj, "オープン"_sj,
    "ＧⅢ"_sj, "ＧⅡ"_sj, "ＧⅠ"_sj
};
// Not parallel to kRaceGradeNames: the two special classes are missing. ＧⅠ is 8 here and 10 there,
// and value 8 in the long table is ＧⅢ, so a value must be converted before it is used with the
// other function.
constexpr std::array<const char*, 9> kRaceGradeShortNames = {
    "新馬"_sj, "未勝"_sj, "５下"_sj, "９下"_sj, "16下"_sj, "ＯＰ"_sj, "ＧⅢ"_sj, "ＧⅡ"_sj, "ＧⅠ"_sj
};
constexpr std::array<const char*, 4> kAgeConditionNames = {"３歳"_sj, "４歳"_sj, "４歳以上"_sj, "５歳以上"_sj};
constexpr std::array<const char*, 4> kAgeConditionShortNames = {"３歳"_sj, "４歳"_sj, "４上"_sj, "５上"_sj};
// Value 0 is spelled out as "なし" here, while kSexConditionMarks leaves it without a mark.
constexpr std::array<const char*, 3> kSexConditionNames = {"なし"_sj, "牡馬限定"_sj, "牝馬限定"_sj};
// Value 0 is a race without a special entry kind and gives the empty text.
constexpr std::array<const char*, 6> kRaceEntryKindNames = {
    nullptr, "招待（外）"_sj, "招待（公）"_sj, "招待（外公）"_sj, "地方交流"_sj, "国際"_sj
};
constexpr std::array<const char*, 4> kWeightRuleNames = {"別定"_sj, "定量"_sj, "馬齢"_sj, "ハンデ"_sj};
// Only the handicap entry differs from kWeightRuleNames, 4 bytes instead of 6.
constexpr std::array<const char*, 4> kWeightRuleHalfWidthNames = {
    "別定"_sj, "定量"_sj, "馬齢"_sj, "ﾊﾝﾃﾞ"_sj
};
constexpr std::array<const char*, 4> kBetTypeNames = {"単勝式"_sj, "複勝式"_sj, "枠番連勝"_sj, "馬番連勝"_sj};
// Margins in rising order but uneven steps, so the value is not a number of lengths: 5 is one
// length, 9 two, 13 four and 18 nine. The last value, 19, covers anything larger.
constexpr std::array<const char*, 20> kMarginNames = {
    "ハナ"_sj, "アタマ"_sj, "クビ"_sj, "1/2馬身"_sj, "3/4馬身"_sj, "１馬身"_sj, "１馬身1/4"_sj, "１馬身1/2"_sj,
    "１馬身3/4"_sj, "２馬身"_sj, "２馬身1/2"_sj, "３馬身"_sj, "３馬身1/2"_sj, "４馬身"_sj, "５馬身"_sj, "６馬身"_sj,
    "７馬身"_sj, "８馬身"_sj, "９馬身"_sj, "大差"_sj
};
constexpr std::array<const char*, 10> kAwardTitleNames = {
    "年度代表馬"_sj, "最優秀５歳以上牡馬"_sj, "最優秀５歳以上牝馬"_sj, "最優秀４歳牡馬"_sj, "最優秀４歳牝馬"_sj, "最優秀３歳牡馬"_sj,
    "最優秀３歳牝馬"_sj, "最優秀短距離馬"_sj, "最優秀ダートホース"_sj, "特別賞"_sj
};
// One digit per lookup; 10 gives the empty text, so a longer number has to be split into digits
// first.
constexpr std::array<const char*, 10> kFullWidthDigitTexts = {
    "０"_sj, "１"_sj, "２"_sj, "３"_sj, "４"_sj, "５"_sj, "６"_sj, "７"_sj, "８"_sj, "９"_sj
};
// Value 0 has no detail. Entries 8 to 10 and 12 to 14 contain a line break, so the place that
// shows them needs room for two lines.
constexpr std::array<const char*, 15> kWeightRuleDetails = {
    nullptr, "G1１着馬は2kg増、G2１着馬は1kg増"_sj, "G1１着馬は3kg増、G2１着馬は2kg増、G3１着馬は1kg増"_sj, "800万毎に1kg増"_sj,
    "1200万毎に1kg増"_sj, "1600万毎に1kg増"_sj, "５歳1100万、６歳1400万、７歳1700万毎に1kg増"_sj,
    "５歳1600万、６歳1900万、７歳2200万毎に1kg増"_sj, "５歳1100万、６歳2200万、７歳3300万超過馬1kg増、\nさらに1100万毎に1kg増"_sj,
    "５歳3000万、６歳4000万、７歳5000万超過馬1kg増、\nさらに3000万毎に1kg増"_sj,
    "５歳3000万、６歳4000万、７歳5000万超過馬1kg増、\nさらに5000万毎に1kg増"_sj, "４歳1600万、５歳1900万、６歳以上2200万毎に1kg増"_sj,
    "４歳1100万、５歳2200万、６歳以上3300万超過馬1kg増、\nさらに1100万毎に1kg増"_sj,
    "４歳3000万、５歳4000万、６歳以上5000万超過馬1kg増、\nさらに3000万毎に1kg増"_sj,
    "４歳3000万、５歳4000万、６歳以上5000万超過馬1kg増、\nさらに5000万毎に1kg増"_sj
};
// Indexed from 0: entry 16 is ⑰, so the value is the horse number less one. The first sixteen are
// raw two-byte codes, which need a font that has these characters.
constexpr std::array<const char*, 20> kHorseNumberMarks = {
    "\xEB\x9F", "\xEB\xA0", "\xEB\xA1", "\xEB\xA2", "\xEB\xA3", "\xEB\xA4", "\xEB\xA5",
    "\xEB\xA6", "\xEB\xA7", "\xEB\xA8", "\xEB\xA9", "\xEB\xAA", "\xEB\xAB", "\xEB\xAC",
    "\xEB\xAD", "\xEB\xAE", "⑰"_sj, "⑱"_sj, "⑲"_sj, "⑳"_sj
};
// Values 3 and 5 share one mark, so the value cannot be read back from it.
constexpr std::array<const char*, 6> kOriginMarks = {
    "\xEB\xB3", "\xEB\xB4", "\xEB\xB8", "\xEB\xBA", "\xEB\xB9", "\xEB\xBA"
};
constexpr std::array<const char*, 3> kSexConditionMarks = {nullptr, "\xEB\xB5", "\xEB\xB6"};
// The five entry kinds share a single mark; kRaceEntryKindNames tells them apart.
constexpr std::array<const char*, 6> kRaceEntryKindMarks = {
    nullptr, "\xEB\xBF", "\xEB\xBF", "\xEB\xBF", "\xEB\xBF", "\xEB\xBF"
};
constexpr std::array<const char*, 4> kWeightRuleMarks = {
    "\xEB\xBB", "\xEB\xBC", "\xEB\xBD", "\xEB\xBE"
};
constexpr std::array<const char*, 2> kMixedRaceMarks = {nullptr, "\xEB\xC0"};

}  // namespace

// In the functions from here to mixedRaceMark, the texts taken from the tables are constants with
// static storage: callers may keep the pointer and must not free or change it.
const char* raceDayName(std::int64_t index) { return nameAt(kRaceDayNames, index); }
const char* raceKeyDayName(std::int64_t index) { return nameAt(kRaceKeyDayNames, index); }
const char* weatherName(std::int64_t index) { return nameAt(kWeatherNames, index); }
const char* weatherShortName(std::int64_t index) { return nameAt(kWeatherShortNames, index); }
const char* goingName(std::int64_t index) { return nameAt(kGoingNames, index); }
const char* goingShortName(std::int64_t index) { return nameAt(kGoingShortNames, index); }
const char* surfaceName(std::int64_t index) { return nameAt(kSurfaceNames, index); }
const char* surfaceLongName(std::int64_t index) { return nameAt(kSurfaceLongNames, index); }
const char* regionName(std::int64_t index) { return nameAt(kRegionNames, index); }
const char* regionBaseName(std::int64_t index) { return nameAt(kRegionBaseNames, index); }
const char* regionLongName(std::int64_t index) { return nameAt(kRegionLongNames, index); }
const char* countryName(std::int64_t index) { return nameAt(kCountryNames, index); }
const char* countryLetter(std::int64_t index) { return nameAt(kCountryLetters, index); }
const char* countryShortName(std::int64_t index) { return nameAt(kCountryShortNames, index); }
const char* originCountryName(std::int64_t index) { return nameAt(kOriginCountryNames, index); }
const char* farmRegionName(std::int64_t index) { return nameAt(kFarmRegionNames, index); }
const char* farmRegionLongName(std::int64_t index) { return nameAt(kFarmRegionLongNames, index); }
const char* raceAreaName(std::int64_t index) { return nameAt(kRaceAreaNames, index); }
const char* raceAreaShortName(std::int64_t index) { return nameAt(kRaceAreaShortNames, index); }
const char* sexName(std::int64_t index) { return nameAt(kSexNames, index); }
const char* coatColourName(std::int64_t index) { return nameAt(kCoatColourNames, index); }
const char* growthClassName(std::int64_t index) { return nameAt(kGrowthClassNames, index); }
const char* distanceAptitudeName(std::int64_t index) { return nameAt(kDistanceAptitudeNames, index); }
const char* runningStyleName(std::int64_t index) { return nameAt(kRunningStyleNames, index); }
const char* runningStyleLetter(std::int64_t index) { return nameAt(kRunningStyleLetters, index); }
const char* horseClassName(std::int64_t index) { return nameAt(kHorseClassNames, index); }
const char* layoffReasonName(std::int64_t index) { return nameAt(kLayoffReasonNames, index); }
const char* pregnancyName(std::int64_t index) { return nameAt(kPregnancyNames, index); }
const char* markBestFirst(std::int64_t index) { return nameAt(kMarkBestFirsts, index); }
const char* markWorstFirst(std::int64_t index) { return nameAt(kMarkWorstFirsts, index); }
const char* workoutIntensityName(std::int64_t index) { return nameAt(kWorkoutIntensityNames, index); }
const char* workoutKindName(std::int64_t index) { return nameAt(kWorkoutKindNames, index); }
const char* personSexName(std::int64_t index) { return nameAt(kPersonSexNames, index); }
const char* trainerSpecialtyName(std::int64_t index) { return nameAt(kTrainerSpecialtyNames, index); }
const char* trainerRacePolicyName(std::int64_t index) { return nameAt(kTrainerRacePolicyNames, index); }
const char* farmKindSuffix(std::int64_t index) { return nameAt(kFarmKindSuffixs, index); }
const char* farmKindSuffixHalfWidth(std::int64_t index) { return nameAt(kFarmKindSuffixHalfWidths, index); }
const char* farmKindSuffixShort(std::int64_t index) { return nameAt(kFarmKindSuffixShorts, index); }
const char* raceNumberName(std::int64_t index) { return nameAt(kRaceNumberNames, index); }
const char* raceGradeName(std::int64_t index) { return nameAt(kRaceGradeNames, index); }
const char* raceGradeShortName(std::int64_t index) { return nameAt(kRaceGradeShortNames, index); }
const char* ageConditionName(std::int64_t index) { return nameAt(kAgeConditionNames, index); }
const char* ageConditionShortName(std::int64_t index) { return nameAt(kAgeConditionShortNames, index); }
const char* sexConditionName(std::int64_t index) { return nameAt(kSexConditionNames, index); }
const char* raceEntryKindName(std::int64_t index) { return nameAt(kRaceEntryKindNames, index); }
const char* weightRuleName(std::int64_t index) { return nameAt(kWeightRuleNames, index); }
const char* weightRuleHalfWidthName(std::int64_t index) { return nameAt(kWeightRuleHalfWidthNames, index); }
const char* betTypeName(std::int64_t index) { return nameAt(kBetTypeNames, index); }
const char* marginName(std::int64_t index) { return nameAt(kMarginNames, index); }
const char* awardTitleName(std::int64_t index) { return nameAt(kAwardTitleNames, index); }
const char* fullWidthDigitText(std::int64_t index) { return nameAt(kFullWidthDigitTexts, index); }
const char* weightRuleDetail(std::int64_t index) { return nameAt(kWeightRuleDetails, index); }
const char* horseNumberMark(std::int64_t index) { return nameAt(kHorseNumberMarks, index); }
const char* originMark(std::int64_t index) { return nameAt(kOriginMarks, index); }
const char* sexConditionMark(std::int64_t index) { return nameAt(kSexConditionMarks, index); }
const char* raceEntryKindMark(std::int64_t index) { return nameAt(kRaceEntryKindMarks, index); }
const char* weightRuleMark(std::int64_t index) { return nameAt(kWeightRuleMarks, index); }
const char* mixedRaceMark(std::int64_t index) { return nameAt(kMixedRaceMarks, index); }

// The range is tested on the signed value before the cast to 32 bits, so a negative kind cannot
// turn into a large one. The right may have no valid race, so the id is checked before raceName is
// asked; both cases end in the empty text. The race is looked up anew on each call.
const char* raceRightRaceName(std::int64_t kind) {
    if (kind < 0 || kind > 3) return emptyText();
    const RaceId race = currentRightRace(static_cast<std::uint32_t>(kind));
    return isValidRaceId(race) ? raceName(race) : emptyText();
}

}  // namespace qv
