// Stand-ins until the information screens have the offered-horse and trainer cards
// (listed in docs/stand-ins.md): each card is a plain choice list of its commands; the horse
// on offer can still be looked at on the real horse card.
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

int runOfferedHorseCard(std::uint32_t, std::uint32_t, std::uint32_t candidate) {
    logStandIn("offered horse card");
    const FirstHorseCandidate& c = firstHorseCandidate(candidate);
    char take[128];
    formatString(take, "この馬にする（スピード%u　スタミナ%u　評価額%lk円）"_sj.c_str(), std::uint32_t{c.speed},
                 std::uint32_t{c.stamina}, c.price);
    const CardCommand commands[] = {{take, kCardTake},
                                    {"前の馬"_sj.c_str(), kCardPrevious},
                                    {"次の馬"_sj.c_str(), kCardNext},
                                    {"一覧に戻る"_sj.c_str(), kCardClose}};
    return askCommand(commands);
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
