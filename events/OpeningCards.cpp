// The cards the opening shows its offers on: the first-horse candidates and the broodmares on
// their cards of the information screens. Stand-ins until the information screens have the
// trainer card for the club and the partner owner's horse card (listed in docs/stand-ins.md):
// each is a plain choice list of its commands; the horse on offer can still be looked at on the
// real horse card.
#include "events/OpeningCards.h"

#include <string>

#include "engine/Application.h"
#include "engine/Format.h"
#include "events/FirstHorse.h"
#include "platform/Platform.h"
#include "platform/SjisLiteral.h"
#include "ui/ChoiceList.h"
#include "world/HorseRecords.h"
#include "world/Trainers.h"

namespace qv {

using namespace plat::literals;

namespace {

struct CardCommand {
    const char* text;
    int result;
};

// The candidate card's close, take, previous and next buttons.
constexpr std::uint32_t kOfferedCardButtons = 0x1D;

void logStandIn(const char* card) {
    if (plat::hasBackend()) plat::backend().log(std::string("stand-in ") + card);
}

// The list of commands until the player picks one (no cancel: closing is a command).
template <std::size_t N>
int askCommand(const CardCommand (&commands)[N]) {
    const char* items[N];
    for (std::size_t i = 0; i < N; ++i) items[i] = commands[i].text;
    for (;;) {
        const int row = askChoice(N, items, 0, mainWindowHandle(), 0, 10, 0);
        if (row >= 0 && static_cast<std::size_t>(row) < N) return commands[row].result;
    }
}

}  // namespace

int runOfferedHorseCard(std::uint32_t owner, std::uint32_t farm, std::uint32_t candidate) {
    const FirstHorseCandidate& c = firstHorseCandidate(candidate);
    CandidateTemplate shown = clearedCandidateTemplate();
    const struct {
        std::size_t offset, bytes;
        std::uint32_t value;
    } fields[] = {
        {kCandidateDam, 2, c.dam},
        {kCandidateSire, 2, c.sire},
        {kCandidateSpeed, 1, c.speed},
        {kCandidateStamina, 1, c.stamina},
        {kCandidateCoat, 1, c.coatColour},
        {kCandidateBuild, 1, c.build},
        {kCandidateFinishKick, 4, c.finishKick},
        {kCandidateBodyWeight, 4, c.bodyWeight},
        {kCandidateFaceMarking, 1, c.faceMarking},
        {kCandidateLegs, 4, c.legMarkings[0]},
        {kCandidateLegs + 4, 4, c.legMarkings[1]},
        {kCandidateLegs + 8, 4, c.legMarkings[2]},
        {kCandidateLegs + 12, 4, c.legMarkings[3]},
        {kCandidatePrice, 4, c.price},
    };
    for (const auto& f : fields) putCandidateValue(shown, f.offset, f.bytes, f.value);
    FirstHorseCandidateCardWindow card;
    card.openFirstHorseCandidateCard(owner, farm, shown, kOfferedCardButtons);
    const int result = runModal(mainWindowHandle());
    card.closeFirstHorseCandidateCard();
    return result;
}

int runPartnerHorseCard(std::uint32_t horse) {
    logStandIn("partner horse card");
    char buy[128];
    formatString(buy, "%sを購入する"_sj.c_str(), horseName(horse));
    const CardCommand commands[] = {{"カードを見る"_sj.c_str(), -1},
                                    {buy, kCardBuy},
                                    {"前の馬"_sj.c_str(), kCardPrevious},
                                    {"次の馬"_sj.c_str(), kCardNext},
                                    {"一覧に戻る"_sj.c_str(), kCardClose}};
    for (;;) {
        const int result = askCommand(commands);
        if (result >= 0) return result;
        showHorseCard(horse, 0, nullptr);
    }
}

int runTrainerCardStandIn(std::uint32_t trainer) {
    logStandIn("trainer card");
    char take[128];
    formatString(take, "%s調教師に預ける"_sj.c_str(), trainerFullName(trainer));
    const CardCommand commands[] = {{take, kCardTake}, {"選び直す"_sj.c_str(), kCardClose}};
    return askCommand(commands);
}

}  // namespace qv
