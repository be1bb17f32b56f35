// The paddock before a followed race: its colour table and marker colours, where its buttons
// and bracket numbers stand, how it prints odds and body weight changes, how the walking
// animation steps, and which word the trainer or the secretary has for a runner. No screen
// here (raceday/PaddockView.cpp draws it).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/Geometry.h"
#include "engine/NumberedId.h"
#include "engine/Palette.h"
#include "race/rules/RaceColours.h"

namespace qv {

inline constexpr std::uint32_t kMarkerCount = 15;  // 0 none, 1-14 a colour
// The face of marker 0-14 (marker 0's is the "なし" button's): racing colours 0-5, the bracket
// orange, then racing colours 6-12.
inline constexpr std::array<std::uint16_t, kMarkerCount> kMarkerColours = {
    kRoyalBlue,        kRacingColours[0], kRacingColours[1],  kRacingColours[2],  kRacingColours[3],
    kRacingColours[4], kRacingColours[5], kBracketOrange,     kRacingColours[6],  kRacingColours[7],
    kRacingColours[8], kRacingColours[9], kRacingColours[10], kRacingColours[11], kRacingColours[12]};
// The paddock colour table's entries of markers 1-14.
inline constexpr std::array<std::uint8_t, kMarkerCount - 1> kMarkerColourEntries = {119, 121, 123, 125, 127, 129, 145,
                                                                                    133, 131, 135, 137, 139, 141, 143};

// The 256 colours the paddock's 8-bit pictures (walking frames, marker icons) index: the race
// scene's sprite colours, which hold the markers' colours at the entries above.
const ColourTable& paddockColourTable();

// The runner's button (its number) and its marker button in a field of n.
Rect paddockRunnerButtonRect(std::uint32_t runner, std::uint32_t n);
Rect paddockMarkerButtonRect(std::uint32_t runner);
inline int paddockRowY(std::uint32_t runner) { return 112 + 24 * static_cast<int>(runner); }

// The bracket numbers beside the runner list: none for 8 runners or fewer.
struct BracketLabel {
    std::uint32_t bracket;  // 1-8
    int y;
};
std::uint32_t paddockBracketLabels(std::uint32_t n, std::array<BracketLabel, 8>& out);

// "99.9" below 1000 (odds times ten), else the whole odds ("100").
void formatPaddockOdds(std::uint32_t odds, char* out, std::size_t capacity);
// "+4", "-6", "±0".
void formatBodyWeightChange(std::int32_t change, char* out, std::size_t capacity);
// The change of a runner's body weight since its latest race: false for a public or Oceania
// horse, a horse without a career race, or a result that no longer holds the horse.
bool bodyWeightChange(std::uint32_t horse, std::uint32_t bodyWeight, std::int32_t* change);

// The walk: frame 0-19 (two cycles of ten), backdrop scroll 0-399.
struct PaddockWalk {
    std::uint32_t frame = 0;
    std::uint32_t scroll = 0;

    // A frame at the start of a cycle (0, 10 or 20) becomes the start of cycle A (60 %) or
    // cycle B (40 %).
    void setFrame(std::uint32_t f);
    // One step of the animation at tick t (ms).
    void step(std::uint32_t t);
};

// The trainer's or the secretary's word on a runner.
struct PaddockCommentFacts {
    bool mainTableHorse = true;
    bool attending = true;  // the player is at this race's course
    bool playersHorse = false;
    bool g1Race = false;
    std::uint32_t ownerG1Wins = 0;  // the player's as owner
    std::uint32_t popularity = 1;   // 1 = favourite
    std::uint32_t runners = 0;
    std::uint32_t mood = 0;  // paddock mood 0-4
};
enum class PaddockSpeaker : std::uint8_t { Secretary, Trainer };
struct PaddockCommentChoice {
    MessageNumber message;
    PaddockSpeaker speaker;
    bool withPopularity;  // formatted with the popularity (mood 1's texts)
    bool withNextG1Win;   // formatted with the player's G1 wins + 1
    bool withRegion;      // formatted with the horse's region name
};
PaddockCommentChoice choosePaddockComment(const PaddockCommentFacts& facts);

}  // namespace qv
