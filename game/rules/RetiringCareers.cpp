/*
 * Answers questions about a racehorse's career by querying the stored race results. The two race
 * key tables name the races that matter: one drives the listing of the season's big winners, the
 * other a filter handed to the result search. The interface class keeps no data, so every answer
 * reflects the result history at the time of the call. One shared object serves all callers.
 */
#include "game/rules/RetiringCareers.h"

#include <algorithm>

#include "RaceKeys.h"
#include "programme/world/ResultHistory.h"
#include "world/CareerFigures.h"
#include "world/Finders.h"
#include "world/HorseId.h"

namespace qv {

const std::array<RaceKey, 36> kBigRaceKeys = {
    race_key::WinterDirt,
    race_key::FilliesFirstLeg,
    race_key::ColtsFirstLeg,
    race_key::SpringShield,
    race_key::ClassicMile,
    race_key::SpringSprint,
    race_key::FilliesSecondLeg,
    race_key::ColtsSecondLeg,
    race_key::SpringMile,
    race_key::JulyGrandPrix,
    race_key::FilliesFinalLeg,
    race_key::AutumnShield,
    race_key::ColtsFinalLeg,
    race_key::MaresAutumn,
    race_key::AutumnMile,
    race_key::InternationalCup,
    race_key::JuvenileFillies,
    race_key::JuvenileColts,
    race_key::WinterSprint,
    race_key::DecemberGrandPrix,
    race_key::EpsomDerby,
    race_key::KentuckyDerby,
    race_key::Arc,
    race_key::KingGeorge,
    race_key::OverseasCup,
    race_key::BreedersCupClassic,
    race_key::BreedersCupTurf,
    race_key::BreedersCupSprint,
    race_key::BreedersCupMile,
    race_key::BreedersCupDistaff,
    race_key::BreedersCupFillyAndMareTurf,
    race_key::KawasakiKinen,
    race_key::TeioSho,
    race_key::NambuHai,
    race_key::DerbyGrandPrix,
    race_key::TokyoDaishoten,
};

const std::array<RaceKey, 11> kStudImportRaceKeys = {
    race_key::EpsomDerby,       race_key::KentuckyDerby,     race_key::Arc,
    race_key::KingGeorge,       race_key::OverseasCup,       race_key::BreedersCupClassic,
    race_key::BreedersCupTurf,  race_key::BreedersCupSprint, race_key::BreedersCupMile,
    race_key::InternationalCup, race_key::SpringMile};

namespace {

// Result filter for findHorseResults: returns 1 for a result that counts and 0 for one that
// doesn't. Places are counted from 0, so 0 is the win. The year is taken off the key first because
// the keys in kStudImportRaceKeys are compared without one.
std::uint32_t wonStudImportRaceResult(std::uint32_t, RaceKey key, std::uint32_t place, std::uint32_t) {
    if (place != 0) return 0;
    const RaceKey race = key.withoutYear();
    return std::find(kStudImportRaceKeys.begin(), kStudImportRaceKeys.end(), race) != kStudImportRaceKeys.end() ? 1 : 0;
}

class ResultHistoryCareers final : public RetiringCareers {
public:
    CareerSummary summary(std::uint32_t horse) const override { return careerSummary(horse); }
    bool wonStudImportRace(std::uint32_t horse) const override {
        // The search gives a count of accepted results; a single one is enough, and several wins
        // make no difference.
        return findHorseResults(0, horse, wonStudImportRaceResult, nullptr) != 0;
    }
    std::vector<std::uint16_t> bigRaceWinners() const override {
        std::vector<std::uint16_t> winners;
        for (const RaceKey key : kBigRaceKeys) {
            const std::uint32_t winner = resultHorseAt(key, 0, 0);
            // The id test comes before the narrowing to 16 bits, so a race without a main or
            // abroad winner adds nothing and the list can be shorter than 36.
            if (isMainOrAbroadHorseId(winner)) winners.push_back(static_cast<std::uint16_t>(winner));
        }
        return winners;
    }
};

}  // namespace

const RetiringCareers& resultHistoryCareers() {
    static const ResultHistoryCareers careers;
    return careers;
}

CareerSummary careerSummary(std::uint32_t horse) {
    CareerSummary c;
    std::uint32_t g1[3] = {};
    // The wins are the return value; the best wins, starts and G1 counts come back through the
    // pointers. The 4 must match the length of mainWins.
    c.wins = horseMainWins(horse, 4, c.mainWins.data(), &c.starts, g1, false);
    c.g1Wins = {g1[0], g1[1], g1[2]};
    return c;
}

}  // namespace qv
