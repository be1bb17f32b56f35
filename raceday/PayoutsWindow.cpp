// The payouts after a race the player bet on: the window of the paying combinations with the
// stakes, what each pays and the balance, while the secretary comments; the payout is
// credited and a payout of 100 times the stake or more goes into the chronicle.
#include <cstdint>

#include "PictureIds.h"
#include "engine/Application.h"
#include "engine/GroupPictureFile.h"
#include "engine/TextCanvas.h"
#include "honours/world/Chronicle.h"
#include "platform/Platform.h"
#include "platform/SjisLiteral.h"
#include "race/rules/LastRaceResult.h"
#include "raceday/AfterRaceScreens.h"
#include "raceday/AfterRaceTalk.h"
#include "raceday/rules/Payouts.h"
#include "ui/Popup.h"
#include "world/EnumerationNames.h"
#include "world/PlayerRecord.h"

namespace qv {

using namespace plat::literals;

namespace {

constexpr std::uint16_t kPayoutsWindowId = 242;

// The window keeps a pointer to the summary and no copy, so the summary must outlive it on screen.
// The event handlers are empty: clicks do not close it, showPayouts does.
class PayoutsWindow : public PopupWindow {
public:
    void onEvent(EventRecord&) override {}
    void onTick(EventRecord&) override {}
    void paint() override;

    void open(const PayoutSummary* summary) {
        // Set before the popup is placed and shown, because paint draws nothing while the pointer
        // is null.
        summary_ = summary;
        placePopup(mainWindowHandle(), kPayoutsWindowId, 48, 48, 704, 288);
        showPopup();
    }

private:
    void line(int x, int y, const char* format, const PayoutCombination& c, std::uint32_t payout);

    const PayoutSummary* summary_ = nullptr;
};

void PayoutsWindow::line(int x, int y, const char* format, const PayoutCombination& c, std::uint32_t payout) {
    // Odds are held in tenths and split for printing: 125 becomes 12 and 5, shown as 12.5.
    printAt(x, y, format, horseNumberMark(c.first), c.odds / 10, c.odds % 10, c.stake, payout);
}

void PayoutsWindow::paint() {
    if (summary_ == nullptr) return;
    const PayoutSummary& s = *summary_;
    mainWindowGroup.drawGroupPicture(pic::mainwin::PayoutsWindow, 0, 0, kRasterCopy, *this);
    setTextColour(kRasterTransparent, kBlack, 0);
    const char* single = "%s   %7d.%d　　 %9d万円　　　%12k円"_sj.c_str();
    line(120, 40, single, payoutCombination(s, kPayWin), s.winPayout);
    for (std::uint32_t k = 0; k < 3; ++k) {
        // The sum relies on the three place lines following each other in PayoutLine. Their rows
        // are at 72, 96 and 120.
        const PayoutCombination c = payoutCombination(s, PayoutLine(kPayPlace1 + k));
        const int y = 72 + 24 * static_cast<int>(k);
        // A place without a runner was not sold and says so instead of printing odds.
        if (c.first >= kNoRunner) printAt(120, y, "発売なし"_sj.c_str());
        else line(120, y, single, c, s.placePayout[k]);
    }
    const PayoutCombination bracket = payoutCombination(s, kPayBracketPair);
    // Brackets are counted from 0 and printed from 1, unlike runners, whose printed number comes
    // from horseNumberMark.
    printAt(104, 152, "%y－%y %7d.%d　　 %9d万円　　　%12k円"_sj.c_str(), bracket.first + 1, bracket.second + 1,
            bracket.odds / 10, bracket.odds % 10, bracket.stake, s.bracketPairPayout);
    const PayoutCombination pair = payoutCombination(s, kPayRunnerPair);
    // Odds of 0 mark a runner pair that was not sold.
    if (pair.odds == 0) {
        printAt(104, 184, "発売なし"_sj.c_str());
    } else {
        printAt(104, 184, "%s－%s %7d.%d　　 %9d万円　　　%12k円"_sj.c_str(), horseNumberMark(pair.first),
                horseNumberMark(pair.second), pair.odds / 10, pair.odds % 10, pair.stake, s.runnerPairPayout);
    }
    printAt(272, 216, "%9d万円"_sj.c_str(), losingStakes(s));
    setTextColour(kRasterTransparent, kPlayersRed, 0);
    // The cast comes before the minus sign so that the negation is done on a signed number.
    printAt(272, 256, " %8d万円"_sj.c_str(), -static_cast<std::int32_t>(s.stakeTotal));
    setTextColour(kRasterTransparent, kBlack, 0);
    printAt(392, 256, "　　%12k円　　"_sj.c_str(), totalPayout(s));
    // A loss is printed in red in the unit of the stakes, 万円; a gain or an even result takes the 円
    // format of the payouts.
    if (s.net < 0) {
        setTextColour(kRasterTransparent, kPlayersRed, 0);
        printAt(584, 256, "%10d万円"_sj.c_str(), s.net);
    } else {
        printAt(584, 256, "%12k円"_sj.c_str(), s.net);
    }
}

}  // namespace

void showPayouts() {
    PayoutsWindow window;
    // Without a bet nothing is shown, and a talk that is already open is left alone.
    if (hasBets() == 0) return;
    closeTalk();
    PayoutSummary summary;
    // The summary is complete before the window opens, and as a local variable it lives until
    // after hidePopup.
    computePayouts(summary);
    window.open(&summary);
    openTalk(currentSecretaryPortrait());
    const PayoutTalk talk = payoutTalk(totalPayout(summary), summary.net, bigPayoutMultiple(summary));
    for (std::uint32_t i = 0; i < talk.count; ++i) {
        sayMessage(talk.messages[i], 1);
        // The big payout is entered once the secretary has announced the winnings.
        if (i == 0 && talk.chronicleMultiple > 0)
            chronicleBigPayout(lastRaceResult().resultRaceKey(), talk.chronicleMultiple);
    }
    // The money is added once, after the last message; a credit of 0 leaves the balance untouched.
    if (talk.credit > 0) addPlayerMoney(talk.credit);
    closeTalk();
    window.hidePopup();
}

}  // namespace qv
