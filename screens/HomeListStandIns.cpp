// Stand-ins until the information screens land (listed in docs/stand-ins.md): the pickers the
// home screen needs that are not there yet are plain choice lists of names, and every card
// they lead to says plainly that it is not there yet; the trainer's and the farm's cards
// still offer their visit (a Yes/No box), and the card of one of the player's horses its commands, so that
// the visits and the talks stay reachable.
#include <functional>
#include <iterator>
#include <string>

#include "engine/Application.h"
#include "platform/SjisLiteral.h"
#include "screens/Services.h"
#include "stable/Services.h"
#include "ui/ChoiceList.h"
#include "ui/MessageBox.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"

namespace qv {

using namespace plat::literals;

namespace {

constexpr std::uint32_t kVisibleRows = 10;

std::uint32_t countIds(const std::uint16_t* ids, bool (*valid)(std::uint32_t)) {
    std::uint32_t n = 0;
    if (ids == nullptr) return 0;
    while (n < 4096 && valid(ids[n])) ++n;
    return n;
}

bool sireOk(std::uint32_t id) { return isValidSireId(id); }
bool ponyOk(std::uint32_t id) { return isValidPonyId(id); }
bool trainerOk(std::uint32_t id) { return isValidTrainerId(id); }
bool ownerOk(std::uint32_t id) { return isValidOwnerId(id); }
bool breederOk(std::uint32_t id) { return isValidBreederId(id); }

// A choice list of the names: the position chosen, or the count when cancelled.
std::uint32_t pickByName(const std::uint16_t* ids, bool (*valid)(std::uint32_t), std::uint32_t kind) {
    const std::uint32_t n = countIds(ids, valid);
    if (n == 0) return 0;
    std::string text;
    const int row = runChoiceList(
        n,
        [&](std::uint32_t i) {
            text = watchListEntityName(kind, ids[i]);
            return text.c_str();
        },
        1, mainWindowHandle(), 0, kVisibleRows, 0);
    return row >= 0 && static_cast<std::uint32_t>(row) < n ? static_cast<std::uint32_t>(row) : n;
}

std::uint32_t idByName(const std::uint16_t* ids, bool (*valid)(std::uint32_t), std::uint32_t kind, std::uint32_t none) {
    const std::uint32_t n = countIds(ids, valid);
    const std::uint32_t i = pickByName(ids, valid, kind);
    return i < n ? ids[i] : none;
}

int cardNotThere(const char* card) {
    showNotYetPlayable(card);
    return kCardClosed;
}

// The card is not there yet; its visit command is.
int visitCard(const char* card) {
    showNotYetPlayable(card);
    return askYesNo("訪問しますか？"_sj.c_str(), 0, mainWindowHandle()) != 0 ? kCardVisit : kCardClosed;
}

}  // namespace

std::uint32_t chooseSireIndex(const std::uint16_t* sires, std::uint32_t) {
    return pickByName(sires, sireOk, kWatchStallion);
}
std::uint32_t choosePonyIndex(const std::uint16_t* ponies, std::uint32_t) {
    return pickByName(ponies, ponyOk, kWatchFoal);
}
std::uint32_t chooseTrainerIndex(const std::uint16_t* trainers, std::uint32_t) {
    return pickByName(trainers, trainerOk, kWatchTrainer);
}
std::uint32_t chooseOwnerIndex(const std::uint16_t* owners, std::uint32_t) {
    return pickByName(owners, ownerOk, kWatchOwner);
}
std::uint32_t chooseBreederIndex(const std::uint16_t* breeders, std::uint32_t) {
    return pickByName(breeders, breederOk, kWatchFarm);
}
void closeSireList() {}
void closeTrainerList() {}
void closeBreederList() {}

std::uint32_t chooseSire(const std::uint16_t* sires) { return idByName(sires, sireOk, kWatchStallion, kNoSire); }
std::uint32_t choosePony(const std::uint16_t* ponies) { return idByName(ponies, ponyOk, kWatchFoal, kNoPony); }
std::uint32_t chooseOwner(const std::uint16_t* owners) { return idByName(owners, ownerOk, kWatchOwner, kNoOwner); }
std::uint32_t chooseBreeder(const std::uint16_t* breeders) {
    return idByName(breeders, breederOk, kWatchFarm, kNoBreeder);
}

int browseStallions(std::uint32_t, std::uint32_t*, const std::uint16_t*, std::uint32_t) {
    return cardNotThere("stallion card");
}
int browseMares(std::uint32_t, std::uint32_t*, const std::uint16_t*, std::uint32_t) {
    return cardNotThere("broodmare card");
}
int browseTrainers(std::uint32_t, std::uint32_t*, const std::uint16_t*, std::uint32_t) {
    return visitCard("trainer card");
}
int browseOwners(std::uint32_t, std::uint32_t*, const std::uint16_t*, std::uint32_t) {
    return cardNotThere("owner card");
}
int browseBreeders(std::uint32_t, std::uint32_t*, const std::uint16_t*, std::uint32_t) {
    return visitCard("farm card");
}
void browseEastWestPanels(std::uint32_t, std::uint32_t*, std::uint32_t) { cardNotThere("lead pony panels"); }

int showStallionCard(std::uint32_t, std::uint32_t) { return cardNotThere("stallion card"); }
int showMareCard(std::uint32_t, std::uint32_t) { return cardNotThere("broodmare card"); }
int showYoungHorseCard(std::uint32_t, std::uint32_t) { return cardNotThere("young horse card"); }
int showJockeyCard(std::uint32_t, std::uint32_t) { return cardNotThere("jockey card"); }
int showTrainerCard(std::uint32_t, std::uint32_t) { return visitCard("trainer card"); }
int showOwnerCard(std::uint32_t, std::uint32_t) { return cardNotThere("owner card"); }
int showBreederCard(std::uint32_t, std::uint32_t) { return visitCard("farm card"); }

}  // namespace qv
