// Stand-ins until the information screens land (listed in docs/stand-ins.md): the stallion
// list is a plain choice list of names that a click outside closes (no columns, no sorting; marks shown as ★ with a last
// row 決定 when several may be chosen), and the broodmare and stallion cards are not shown
// (their comments still are, and a press in a list for marking marks the row).
#include <string>

#include "engine/Application.h"
#include "platform/SjisLiteral.h"
#include "screens/Services.h"
#include "ui/ChoiceList.h"
#include "ui/ListWindow.h"
#include "world/IdTests.h"
#include "world/Sires.h"

namespace qv {

using namespace plat::literals;

namespace {

constexpr std::uint32_t kVisibleRows = 12;

std::uint32_t sireListLength(const std::uint16_t* ids) {
    std::uint32_t n = 0;
    while (ids != nullptr && n < kListMaxRows - 1 && isValidSireId(ids[n])) ++n;
    return n;
}

// Without a card the press in the list stands as the choice: the result is that of the card's
// own action, so that a list for marking marks the row.
int browseStud(std::uint32_t count, std::uint32_t* index, const std::uint16_t* ids, StudCardComment comment) {
    if (index != nullptr && ids != nullptr && *index < count && comment != nullptr) comment(ids[*index]);
    return kCardDone;
}

}  // namespace

int browseMares(std::uint32_t count, std::uint32_t* index, const std::uint16_t* mares, std::uint32_t,
                StudCardComment comment) {
    return browseStud(count, index, mares, comment);
}

int browseStallions(std::uint32_t count, std::uint32_t* index, const std::uint16_t* sires, std::uint32_t,
                    StudCardComment comment) {
    return browseStud(count, index, sires, comment);
}

std::int32_t chooseSireIndex(std::uint16_t* ids, std::uint32_t, std::uint32_t) {
    const std::uint32_t n = sireListLength(ids);
    if (n == 0) return -1;
    std::string text;
    const int row = runChoiceList(
        n,
        [&](std::uint32_t i) {
            text = sireName(ids[i]);
            return text.c_str();
        },
        1, mainWindowHandle(), 0, kVisibleRows, 1);
    return row >= 0 && static_cast<std::uint32_t>(row) < n ? row : -1;
}

int runSireList(std::uint16_t* ids, std::uint32_t, std::uint32_t, std::uint32_t flags) {
    const std::uint32_t n = sireListLength(ids);
    if (n == 0) return -1;
    if ((flags & kListRestore) == 0) {
        for (std::uint32_t i = 0; i < n; ++i) ListMarks[i] = 0;
    }
    std::string text;
    for (;;) {
        const int row = runChoiceList(
            n + 1,
            [&](std::uint32_t i) {
                if (i == n) {
                    text = "決定"_sj.c_str();
                } else {
                    text = ListMarks[i] != 0 ? "★"_sj.c_str() : "　"_sj.c_str();
                    text += sireName(ids[i]);
                }
                return text.c_str();
            },
            1, mainWindowHandle(), 0, kVisibleRows, 1);
        if (row < 0 || static_cast<std::uint32_t>(row) > n) return -1;
        if (static_cast<std::uint32_t>(row) == n) {
            int marked = 0;
            for (std::uint32_t i = 0; i < n; ++i) marked += ListMarks[i] != 0 ? 1 : 0;
            return marked;
        }
        ListMarks[row] = ListMarks[row] != 0 ? 0 : 1;
    }
}

}  // namespace qv
