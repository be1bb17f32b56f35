#include "game/rules/RetiringCareers.h"

#include <algorithm>

#include "programme/world/ResultHistory.h"
#include "world/CareerFigures.h"
#include "world/Finders.h"
#include "world/HorseId.h"

namespace qv {

const std::array<std::uint16_t, 36> kBigRaceKeys = {
    0x1340, 0x3B48, 0x3F40, 0x4748, 0x4F40, 0x5348, 0x5740, 0x5B40, 0x5F40, 0x6F48, 0x9B48, 0x9F40,
    0xA348, 0xA748, 0xAB48, 0xAF40, 0xB348, 0xB740, 0xBB40, 0xBF40, 0x50E0, 0x4098, 0x9160, 0x6C20,
    0x30A0, 0xA558, 0xA518, 0xA458, 0xA4D8, 0xA498, 0xA418, 0x0C28, 0x5828, 0x9428, 0xA828, 0xB828,
};

const std::array<std::uint16_t, 11> kStudImportRaceKeys = {0x50E0, 0x4098, 0x9160, 0x6C20, 0x30A0, 0xA558,
                                                           0xA518, 0xA458, 0xA4D8, 0xAF40, 0x5F40};

namespace {

std::uint32_t wonStudImportRaceResult(std::uint32_t, std::uint32_t key, std::uint32_t place, std::uint32_t) {
    if (place != 0) return 0;
    const std::uint32_t race = key & ~0x7u;
    return std::find(kStudImportRaceKeys.begin(), kStudImportRaceKeys.end(), race) != kStudImportRaceKeys.end() ? 1 : 0;
}

class ResultHistoryCareers final : public RetiringCareers {
public:
    CareerSummary summary(std::uint32_t horse) const override { return careerSummary(horse); }
    bool wonStudImportRace(std::uint32_t horse) const override {
        return findHorseResults(0, horse, wonStudImportRaceResult, nullptr) != 0;
    }
    std::vector<std::uint16_t> bigRaceWinners() const override {
        std::vector<std::uint16_t> winners;
        for (std::uint16_t key : kBigRaceKeys) {
            const std::uint32_t winner = resultHorseAt(key, 0, 0);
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
    c.wins = horseMainWins(horse, 4, c.mainWins.data(), &c.starts, g1, false);
    c.g1Wins = {g1[0], g1[1], g1[2]};
    return c;
}

}  // namespace qv
