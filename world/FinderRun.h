// The loop every finder shares: the count, the best pick and the output of one call, and the
// flag-group test. Used by the finders' own files only.
#pragma once

#include <cstdint>

#include "engine/Random.h"
#include "world/Finders.h"
#include "world/RecordTable.h"

namespace qv::finder_detail {

// One call of a finder: the count, the best pick so far and the output. Each call keeps its
// own, so a filter may itself call finders. Id is what the finder lists: an id of a table as its
// 16-bit value, or a race key.
template <class Id>
class BasicFinderRun {
public:
    BasicFinderRun(FindFlags flags, Id* out, Id none)
        : keepBest_((flags & kKeepBestPick) != 0), out_(out), none_(none), best_(none) {}

    // A candidate that passed every other test, with its score.
    void take(Id id, std::uint32_t score) {
        if (out_ != nullptr) out_[count_] = id;
        ++count_;
        if (!keepBest_) return;
        if (score > bestScore_ || (score == bestScore_ && chancePercent(50))) {
            bestScore_ = score;
            best_ = id;
        }
    }
    // Scores the candidate with the filter (0 rejects it) and takes it.
    template <class Filter>
    void offer(Id id, Filter filter) {
        std::uint32_t score = 0;
        if (filter != nullptr) {
            score = filter(id);
            if (score == 0) return;
        }
        take(id, score);
    }

    // A candidate its filter scored already (0 rejects it).
    void offerScored(Id id, std::uint32_t score) {
        if (score != 0) take(id, score);
    }

    std::uint32_t finish(Id& global) {
        if (out_ != nullptr) out_[count_] = none_;
        global = keepBest_ ? best_ : none_;
        return count_;
    }

private:
    bool keepBest_;
    Id* out_;
    Id none_;
    Id best_;
    std::uint32_t bestScore_ = 0;
    std::uint32_t count_ = 0;
};

using FinderRun = BasicFinderRun<std::uint16_t>;
using RaceFinderRun = BasicFinderRun<RaceKey>;

// A group of flag bits: passes when none of its bits is set, or when the record's class bit
// is among them.
inline bool passes(FindFlags flags, FindFlags group, FindFlags recordBits) {
    return (flags & group) == 0 || (flags & group & recordBits) != 0;
}

// A person argument of the none value or beyond admits everyone.
inline bool admitsEveryone(std::uint32_t wanted, std::uint32_t none) { return idBits(wanted) >= none; }
inline bool matchesPerson(std::uint32_t wanted, std::uint32_t value, std::uint32_t none) {
    return admitsEveryone(wanted, none) || idBits(wanted) == value;
}

inline FindFlags bit(std::uint32_t n) { return 1u << n; }

// Region classes of horses, jockeys: 0, 1, 2, 3-5, 6-7, 8-21 on bits 31 down to 26.
inline FindFlags personRegionBit(std::uint32_t region) {
    if (region == 0) return bit(31);
    if (region == 1) return bit(30);
    if (region == 2) return bit(29);
    if (region <= 5) return bit(28);
    if (region <= 7) return bit(27);
    if (region <= 21) return bit(26);
    return 0;
}

// Farm regions 0-7 Hokkaido, 8 USA, 9-11 Europe on bits 31, 30, 29.
inline FindFlags farmRegionBit(std::uint32_t region) {
    if (region <= 7) return bit(31);
    if (region == 8) return bit(30);
    if (region <= 11) return bit(29);
    return 0;
}

}  // namespace qv::finder_detail
