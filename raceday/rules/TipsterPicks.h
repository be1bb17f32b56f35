// The race card's tipsters: five of them (the paper's own pick last) each rank the field by
// a score of their own and mark their first picks ◎ ○ ▲ △ △ △; the short comment under each
// runner follows from the marks it got and its place by rating. Read from the field of the
// race being run. No screen here.
#pragma once

#include <array>
#include <cstdint>

namespace qv {

inline constexpr std::uint32_t kTipsters = 5;
inline constexpr std::uint32_t kPicksPerTipster = 6;
inline constexpr std::uint8_t kNoPick = 0xFF;

struct TipsterPicks {
    std::array<std::uint8_t, kTipsters * kPicksPerTipster> runners{};

    TipsterPicks() { runners.fill(kNoPick); }
    // The runner of tipster t's pick p (kNoPick when none or out of range).
    std::uint32_t pick(std::uint32_t t, std::uint32_t p) const {
        return t < kTipsters && p < kPicksPerTipster ? runners[t * kPicksPerTipster + p] : kNoPick;
    }
    // Pick position 0-5 of the runner with tipster t, kNoPick when not picked.
    std::uint32_t positionOf(std::uint32_t t, std::uint32_t runner) const;
};

// How many runners tipster t picks in a field of n.
std::uint32_t tipsterPickCount(std::uint32_t t, std::uint32_t n);
// Tipster t's score of runner i (higher is better).
std::int32_t tipsterScore(std::uint32_t t, std::uint32_t i);
// Every tipster's picks of the current field.
void computeTipsterPicks(TipsterPicks& picks);

// Tipster t's label, six bytes: four family names and the paper's own "本紙".
const char* tipsterLabel(std::uint32_t t);

// The mark of a pick position ("－" when not picked), as the card prints it.
const char* tipsterMark(std::uint32_t position);

// The runner's place in the field by rating, highest first (ties: the lower runner first).
std::uint32_t ratingRank(std::uint32_t runner);

// The short comments of one drawing of the card: runners asked from runner 0 upwards, the
// lists of the also-rans taking their words in turn.
class CardComments {
public:
    const char* comment(const TipsterPicks& picks, std::uint32_t runner);

private:
    std::array<std::uint32_t, 4> used_{};
};

}  // namespace qv
