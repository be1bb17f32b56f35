// The advisers of the sales present their picks before the player marks his lots: each orders
// the lots its own way (stable/rules/Advisers), names its pick with a word on it and asks
// whether the player would rather not take it; a pick he keeps is marked in the list.
#include <algorithm>
#include <cstdio>

#include "engine/Application.h"
#include "engine/Format.h"
#include "stable/SaleTalk.h"
#include "stable/Services.h"
#include "stable/rules/Advisers.h"
#include "ui/MessageWindow.h"
#include "ui/views/GameMessageReader.h"
#include "world/Breeders.h"
#include "world/IdTests.h"
#include "world/Mares.h"
#include "world/Owners.h"
#include "world/PlayerRecord.h"
#include "world/Ponies.h"
#include "world/Sires.h"
#include "world/Trainers.h"

namespace qv {

namespace {

using namespace sale_talk;

constexpr std::uint32_t kNoWin = 0xFFFF;

// What each adviser says of a pick, by its index in the tables below.
struct AdviserLines {
    std::uint32_t alreadyChosen, taken, stopQuestion, stopped;
};
constexpr AdviserLines kLines[4] = {
    {7214, 7030, 7028, 7029},
    {7215, 7039, 7037, 7038},
    {7216, 7054, 7052, 7053},
    {7217, 7063, 7061, 7062},
};

std::uint32_t faceOf(Adviser adviser) {
    switch (adviser) {
        case Adviser::FarmManager: return breederFaceId(kPlayerFarm);
        case Adviser::Secretary: return currentSecretaryPortrait();
        case Adviser::Trainer: return trainerFaceId(homeTrainer());
        case Adviser::ClubOwner: return ownerFaceId(kClubOwnerId);
    }
    return breederFaceId(kPlayerFarm);
}

// Among the k most valuable lots of the list.
template <class Value>
bool amongMostValuable(const std::vector<std::uint16_t>& lots, std::uint32_t id, std::size_t k, Value value) {
    std::vector<std::uint16_t> order = lots;
    std::stable_sort(order.begin(), order.end(), [&](std::uint16_t a, std::uint16_t b) { return value(a) > value(b); });
    order.resize(std::min(k, order.size()));
    return std::find(order.begin(), order.end(), id) != order.end();
}

// The adviser's word on a broodmare, then its closing line.
void commentOnMare(Adviser adviser, const std::vector<std::uint16_t>& mares, std::uint32_t mare) {
    auto value = [](std::uint32_t m) { return mareValue(m); };
    const bool won = mareMainWinNameId(mare) != kNoWin;
    const char* text = nullptr;
    std::uint32_t closing = 0;
    switch (adviser) {
        case Adviser::FarmManager:
            text = won ? format(7142, mareMainWinName(mare))
                       : messageText(amongMostValuable(mares, mare, 10, value) ? 7143 : 7144);
            closing = 7145;
            break;
        case Adviser::Secretary:
            text = messageText(mareTraitA(mare) > 4 ? 7147 : amongMostValuable(mares, mare, 20, value) ? 7148 : 7149);
            closing = 7150;
            break;
        case Adviser::Trainer:
            setMessageTrainer(homeTrainer(), 0);
            text = messageText(won ? 7153 : 7155);
            closing = 7156;
            break;
        case Adviser::ClubOwner:
            text = messageText(won ? 7158 : amongMostValuable(mares, mare, 10, value) ? 7159 : 7160);
            closing = 7161;
            break;
    }
    setMessageStallion(mareMatingSire(mare), 0);
    openMessageWindow(faceOf(adviser), nullptr, screen());
    printMessage(text, 1, 1);
    printMessage(messageText(closing), 1, 1);
}

// The adviser's word on a young horse, with the trial time at the foal offer.
void commentOnPony(Adviser adviser, const std::vector<std::uint16_t>& ponies, std::uint32_t pony, bool foalOffer) {
    auto value = [](std::uint32_t p) { return ponyValue(p); };
    const std::uint32_t sire = ponySire(pony);
    const std::uint32_t dam = ponyDam(pony);
    setMessageStallion(sire, 0);
    setMessageBroodmare(dam, 0);
    const bool bothWon = mareMainWinNameId(dam) != kNoWin && sireMainWin(sire, 0) != kNoWin;
    static char races[2][160];
    if (bothWon) {
        std::snprintf(races[0], sizeof races[0], "%s", sireMainWinName(sire, 0));
        std::snprintf(races[1], sizeof races[1], "%s", mareMainWinName(dam));
    }
    const char* text = nullptr;
    std::uint32_t timeLine = 0;
    switch (adviser) {
        case Adviser::FarmManager:
            text = bothWon ? format(7025, races[0], races[1])
                           : messageText(amongMostValuable(ponies, pony, 10, value) ? 7026 : 7027);
            timeLine = 7116;
            break;
        case Adviser::Secretary:
            text = messageText(ponyTraitA(pony) > 4 ? 7034 : amongMostValuable(ponies, pony, 20, value) ? 7035 : 7036);
            timeLine = 7118;
            break;
        case Adviser::Trainer:
            setMessageTrainer(homeTrainer(), 0);
            text = bothWon ? format(7043, races[0], races[1]) : messageText(7045);
            timeLine = 7120;
            break;
        case Adviser::ClubOwner:
            text = bothWon ? format(7058, races[0], races[1])
                           : messageText(amongMostValuable(ponies, pony, 10, value) ? 7059 : 7060);
            timeLine = 7122;
            break;
    }
    openMessageWindow(faceOf(adviser), nullptr, screen());
    printMessage(text, 1, 1);
    if (foalOffer) printMessage(messageText(timeLine + (ponyTime(pony) > 112 ? 1 : 0)), 1, 1);
}

// The pick's fate: already marked, kept (marked) or turned down.
template <class Comment>
void presentPick(Adviser adviser, std::vector<std::uint16_t>& marks, std::uint32_t pick, Comment comment) {
    if (pick == kNoAdviserPick || pick >= marks.size()) return;
    const AdviserLines& lines = kLines[static_cast<std::uint32_t>(adviser)];
    comment();
    if (marks[pick] != 0) {
        printMessage(messageText(lines.alreadyChosen), 1, 1);
    } else if (askInMessageWindow(messageText(lines.stopQuestion), 1) != 0) {
        printMessage(messageText(lines.stopped), 1, 1);
    } else {
        marks[pick] = 1;
        printMessage(messageText(lines.taken), 1, 1);
    }
    closeMessageWindow();
}

template <class Advise>
void eachAdviser(Advise advise) {
    advise(Adviser::FarmManager);
    advise(Adviser::Secretary);
    advise(Adviser::Trainer);
    if (isClubActive()) advise(Adviser::ClubOwner);
}

}  // namespace

void runMareAdvisers(std::vector<std::uint16_t>& mares, std::vector<std::uint16_t>& marks) {
    marks.assign(mares.size(), 0);
    eachAdviser([&](Adviser adviser) {
        const std::uint32_t pick = adviseBroodmares(adviser, drawAdviserStrategy(adviser, homeTrainer()), mares, marks);
        if (pick == kNoAdviserPick) return;
        const std::uint32_t mare = mares[pick];
        setMessageBroodmare(mare, 0);
        presentPick(adviser, marks, pick, [&] { commentOnMare(adviser, mares, mare); });
    });
}

void runPonyAdvisers(std::vector<std::uint16_t>& ponies, std::vector<std::uint16_t>& marks, bool foalOffer,
                     AgeRoom roomForAge) {
    marks.assign(ponies.size(), 0);
    eachAdviser([&](Adviser adviser) {
        const std::uint32_t pick =
            advisePonies(adviser, drawAdviserStrategy(adviser, homeTrainer()), ponies, marks, foalOffer, roomForAge);
        if (pick == kNoAdviserPick) return;
        const std::uint32_t pony = ponies[pick];
        setMessageFoal(pony, 0);
        presentPick(adviser, marks, pick, [&] { commentOnPony(adviser, ponies, pony, foalOffer); });
    });
}

void orderMarkedFirst(std::vector<std::uint16_t>& ids, std::vector<std::uint16_t>& marks) {
    std::vector<std::size_t> order(ids.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return marks[a] > marks[b]; });
    std::vector<std::uint16_t> id(ids.size());
    std::vector<std::uint16_t> mark(ids.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        id[i] = ids[order[i]];
        mark[i] = marks[order[i]];
    }
    ids = id;
    marks = mark;
}

}  // namespace qv
