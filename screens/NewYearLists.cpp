// Stand-ins until the young-horse screens land (listed in docs/stand-ins.md): the young-horse
// list is a plain choice list of names (no columns, no sorting) and the young-horse card is not
// shown (its comments still are).
#include <string>

#include "engine/Application.h"
#include "platform/SjisLiteral.h"
#include "screens/Services.h"
#include "ui/ChoiceList.h"
#include "ui/ListWindow.h"
#include "world/HumanNames.h"
#include "world/IdTests.h"
#include "world/Jockeys.h"
#include "world/Ponies.h"
#include "world/Trainers.h"

namespace qv {

using namespace plat::literals;

namespace {

constexpr std::uint32_t kVisibleRows = 12;

template <class Id>
std::uint32_t listLength(const Id* ids, std::uint32_t end, std::uint32_t most) {
    std::uint32_t n = 0;
    while (ids != nullptr && n < most && ids[n] != end) ++n;
    return n;
}

}  // namespace

// The list of young horses: every row toggles its mark when chosen, the last row confirms.
void PonyListWindow::openPonyList(const std::uint16_t* ponies, std::uint32_t count, std::uint16_t options) {
    ponies_ = ponies;
    count_ = count < kListMaxRows - 1 ? count : kListMaxRows - 1;
    open_ = true;
    if ((options & kListRestore) == 0) {
        for (std::uint32_t i = 0; i < count_; ++i) ListMarks[i] = 0;
    }
}

int PonyListWindow::runPonyList() {
    if (!open_ || count_ == 0) return -1;
    std::string text;
    for (;;) {
        const int row = runChoiceList(
            count_ + 1,
            [&](std::uint32_t i) {
                if (i == count_) {
                    text = "決定"_sj.c_str();
                } else {
                    text = ListMarks[i] != 0 ? "★"_sj.c_str() : "　"_sj.c_str();
                    text += ponyDisplayName(ponies_[i]);
                }
                return text.c_str();
            },
            1, mainWindowHandle(), 0, kVisibleRows, 0);
        if (row < 0 || static_cast<std::uint32_t>(row) > count_) return -1;
        if (static_cast<std::uint32_t>(row) == count_) {
            int marked = 0;
            for (std::uint32_t i = 0; i < count_; ++i) marked += ListMarks[i] != 0 ? 1 : 0;
            return marked;
        }
        ListMarks[row] = ListMarks[row] != 0 ? 0 : 1;
    }
}

void PonyListWindow::refreshPonyRow(std::uint32_t) {}

void PonyListWindow::closePonyList() { open_ = false; }

int browseYoungHorses(std::uint32_t count, std::uint32_t* index, const std::uint16_t* ponies, std::uint32_t,
                      YoungHorseCardComment comment) {
    if (index != nullptr && ponies != nullptr && *index < count && comment != nullptr) comment(ponies[*index]);
    return kCardClosed;
}

void YoungHorseCardWindow::openYoungHorseCard(std::uint32_t, std::uint32_t) {}

void YoungHorseCardWindow::closeYoungHorseCard() {
    if (isWindowOpen()) hide();
}

}  // namespace qv
