// The small windows of a sale that take no input: the bidders with their bids after a lot is
// knocked down (farms or owners), the summary of the lot being sold, and the player's funds.
// Each is opened by the bidding, painted at once and closed before the bidding returns.
#pragma once

#include <cstdint>

#include "ui/Popup.h"

namespace qv {

// The bidders ranked (row 0 the winner), their bids in 10,000 yen, n rows.
class BidderListWindow : public PopupWindow {
public:
    enum class Bidders { Farms, Owners };
    void openBidderList(Bidders kind, const std::uint16_t* bidders, const std::uint32_t* bids, std::uint32_t n);
    void closeBidderList();
    void paint() override;

private:
    Bidders kind_ = Bidders::Farms;
    const std::uint16_t* bidders_ = nullptr;
    const std::uint32_t* bids_ = nullptr;
    std::uint32_t n_ = 0;
};

// The lot being sold: a young horse (mode 0) or a broodmare (mode 1).
class HorseSummaryWindow : public PopupWindow {
public:
    static constexpr std::uint32_t kYoungHorse = 0;
    static constexpr std::uint32_t kBroodmare = 1;
    void openHorseSummary(std::uint32_t mode, std::uint32_t horse);
    void closeHorseSummary();
    void paint() override;
    // The height of the summary of a mode; the money panel sits below it.
    static int summaryHeight(std::uint32_t mode);

private:
    std::uint32_t mode_ = kYoungHorse;
    std::uint32_t id_ = 0;
};

// The player's money, painted from the player's record whenever the panel is drawn.
class MoneyPanelWindow : public PopupWindow {
public:
    void openMoneyPanel(int y);
    void closeMoneyPanel();
    void paint() override;
};

}  // namespace qv
