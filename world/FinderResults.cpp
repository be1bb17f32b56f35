/*
 * Lists the race keys from one horse's career chain that fit the season flags and the filter,
 * leaving the best pick in lastFoundResult.
 */
#include "world/Finders.h"

#include "world/CareerChain.h"
#include "world/FinderRun.h"

namespace qv {

std::uint32_t findHorseResults(FindFlags flags, std::uint32_t horse, ResultFilter filter, RaceKey* out) {
    using namespace finder_detail;
    RaceFinderRun run(flags, out, kNoRaceKey);
    walkCareerChain(horse, false, [&](const CareerResult& result) {
        // Results two or more years old get no bit, so they pass only when neither season is asked
        // for.
        const FindFlags seasonBit = result.yearsAgo == 0 ? bit(31) : result.yearsAgo == 1 ? bit(30) : 0;
        if (!passes(flags, bit(31) | bit(30), seasonBit)) return true;
        std::uint32_t score = 0;
        if (filter != nullptr) {
            score = filter(horse, result.key, result.place, result.yearsAgo);
            if (score == 0) return true;
        }
        run.take(result.key, score);
        return true;
    });
    return run.finish(lastFoundResult);
}

}  // namespace qv
