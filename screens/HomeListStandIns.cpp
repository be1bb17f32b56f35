// Stand-ins until the young-horse screens land (listed in docs/stand-ins.md): the young-horse
// pickers the home screen needs are plain choice lists of names, and the young-horse card they
// lead to says plainly that it is not there yet.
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

bool ponyOk(std::uint32_t id) { return isValidPonyId(id); }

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

}  // namespace

std::uint32_t choosePonyIndex(const std::uint16_t* ponies, std::uint32_t) {
    return pickByName(ponies, ponyOk, kWatchFoal);
}

std::uint32_t choosePony(const std::uint16_t* ponies) { return idByName(ponies, ponyOk, kWatchFoal, kNoPony); }

int showYoungHorseCard(std::uint32_t, std::uint32_t) { return cardNotThere("young horse card"); }

}  // namespace qv
