// The name tables of the game's small enumerations: each turns a value into the constant
// CP932 text shown on screens and in messages. Any value outside a table (negative values
// included) gives the shared empty text. Several marks are program glyphs (0xEB9F-0xEBC1),
// drawn from the game's own font.
#pragma once

#include <cstdint>

namespace qv {

// day 0 Saturday, 1 Sunday
const char* raceDayName(std::int64_t index);
const char* raceKeyDayName(std::int64_t index);

// Weather 0-3
const char* weatherName(std::int64_t index);
const char* weatherShortName(std::int64_t index);

// TrackGoing 0-3
const char* goingName(std::int64_t index);
const char* goingShortName(std::int64_t index);

// TrackSurface 0-1
const char* surfaceName(std::int64_t index);
const char* surfaceLongName(std::int64_t index);

// Region 0-21
const char* regionName(std::int64_t index);
const char* regionBaseName(std::int64_t index);
const char* regionLongName(std::int64_t index);

// Country 0-10
const char* countryName(std::int64_t index);
const char* countryLetter(std::int64_t index);
const char* countryShortName(std::int64_t index);

// OriginCountry 0-7
const char* originCountryName(std::int64_t index);

// FarmRegion 0-11
const char* farmRegionName(std::int64_t index);
const char* farmRegionLongName(std::int64_t index);

// RaceArea 0-5
const char* raceAreaName(std::int64_t index);
const char* raceAreaShortName(std::int64_t index);

// a horse's sex 0-1
const char* sexName(std::int64_t index);

// CoatColour 0-7
const char* coatColourName(std::int64_t index);

// GrowthClass 0-3
const char* growthClassName(std::int64_t index);

// DistanceAptitude 0-5
const char* distanceAptitudeName(std::int64_t index);

// RunningStyle 0-3
const char* runningStyleName(std::int64_t index);
const char* runningStyleLetter(std::int64_t index);

// HorseClass 0-6
const char* horseClassName(std::int64_t index);

// LayoffReason 0-3
const char* layoffReasonName(std::int64_t index);

// MarePregnancy 0-3
const char* pregnancyName(std::int64_t index);

// a level 0-3 where 0 is best (temperament)
const char* markBestFirst(std::int64_t index);

// a level 0-3 where 3 is best (aptitudes)
const char* markWorstFirst(std::int64_t index);

// workout intensity 1-3; 0 has no name
const char* workoutIntensityName(std::int64_t index);

// workout kind 0-1
const char* workoutKindName(std::int64_t index);

// a person's sex 0-1
const char* personSexName(std::int64_t index);

// TrainerSpecialty 0-5
const char* trainerSpecialtyName(std::int64_t index);

// race policy 0-2
const char* trainerRacePolicyName(std::int64_t index);

// farm kind 0-3
const char* farmKindSuffix(std::int64_t index);
const char* farmKindSuffixHalfWidth(std::int64_t index);
const char* farmKindSuffixShort(std::int64_t index);

// race number 0-6
const char* raceNumberName(std::int64_t index);

// RaceGrade 0-10
const char* raceGradeName(std::int64_t index);

// RaceClass 0-8
const char* raceGradeShortName(std::int64_t index);

// age condition 0-3
const char* ageConditionName(std::int64_t index);
const char* ageConditionShortName(std::int64_t index);

// sex condition 0-2
const char* sexConditionName(std::int64_t index);

// entry kind 0-5
const char* raceEntryKindName(std::int64_t index);

// WeightRule 0-3
const char* weightRuleName(std::int64_t index);
const char* weightRuleHalfWidthName(std::int64_t index);

// BetType 0-3
const char* betTypeName(std::int64_t index);

// MarginCode 0-19
const char* marginName(std::int64_t index);

// AwardTitle 0-9
const char* awardTitleName(std::int64_t index);

// digit 0-9
const char* fullWidthDigitText(std::int64_t index);

// the weight-rule detail 0-14 of a race; some hold two lines
const char* weightRuleDetail(std::int64_t index);

// runner number 1-20 as index 0-19: program glyphs for 1-16
const char* horseNumberMark(std::int64_t index);

// origin marks 0-5 (2 foreign-bred, 4 foreign table or Oceania, 5 local track)
const char* originMark(std::int64_t index);

// sex condition 0-2
const char* sexConditionMark(std::int64_t index);

// entry kind 0-5
const char* raceEntryKindMark(std::int64_t index);

// WeightRule 0-3
const char* weightRuleMark(std::int64_t index);

// mixed-race flag 0-1
const char* mixedRaceMark(std::int64_t index);

// The long name of the race the current period's right of that kind (0-3) leads to; the empty
// text when there is none.
const char* raceRightRaceName(std::int64_t kind);

}  // namespace qv
