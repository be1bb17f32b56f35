// Stand-ins until the information screens land (listed in docs/stand-ins.md): the stallion
// list to choose one from shows the names only (no row can be chosen, so no card opens; a
// right click or Escape closes it), the list for marking several is a plain choice list of
// names (marks shown as ★ with a last row 決定), and the broodmare and stallion cards are not
// shown (their comments still are, and a press in a list for marking marks the row).
#include <algorithm>
#include <string>

#include "engine/Application.h"
#include "platform/SjisLiteral.h"
#include "screens/Services.h"
#include "ui/ChoiceList.h"
#include "ui/DrawingFunctions.h"
#include "ui/ListWindow.h"
#include "ui/Popup.h"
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

namespace {

// The names of the stallions over the client area, read-only: a right click or Escape closes
// it, a left click does nothing.
class SireNamesWindow : public PopupWindow {
public:
    static constexpr int kColumns = 3;
    static constexpr int kRows = 18;

    void openSireNames(const std::uint16_t* ids, std::uint32_t count) {
        ids_ = ids;
        count_ = count;
        placePopup(mainWindowHandle(), 3841, 16, 16, 768, 480);
        beginDraw(*this);
        showPopup();
        endDraw(*this);
    }
    void paint() override {
        drawPanel(*this, 0, 0, 768, 480, 9);
        setTextColour(kRasterTransparent, 0x7FFF, 0);
        const std::uint32_t shown = std::min<std::uint32_t>(count_, kColumns * kRows);
        for (std::uint32_t i = 0; i < shown; ++i) {
            printText(24 + static_cast<int>(i / kRows) * 248, 20 + static_cast<int>(i % kRows) * 24, sireName(ids_[i]),
                      255);
        }
        if (shown < count_) printAt(24, 452, "ほか%u頭"_sj, count_ - shown);
    }
    int onRightButton(EventRecord&) override {
        requestModalExit();
        return 1;
    }
    int onKey(EventRecord& event) override {
        if (event.code != 27) return 0;
        requestModalExit();
        return 1;
    }

private:
    const std::uint16_t* ids_ = nullptr;
    std::uint32_t count_ = 0;
};

}  // namespace

std::int32_t chooseSireIndex(std::uint16_t* ids, std::uint32_t, std::uint32_t) {
    const std::uint32_t n = sireListLength(ids);
    if (n == 0) return -1;
    SireNamesWindow window;
    window.openSireNames(ids, n);
    runModal(mainWindowHandle());
    window.hide();
    return -1;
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
            1, mainWindowHandle(), 0, kVisibleRows, 0);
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
