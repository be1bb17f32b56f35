// The small popups of the sales: the bidders of a lot that was knocked down (farms or owners),
// the list of the horses the player sold with their buyers and prices, the summary sheet of
// the lot being sold and the panel of the player's funds under it.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/Geometry.h"
#include "ui/Button.h"
#include "ui/Popup.h"
#include "ui/ScrollBar.h"

namespace qv {

// An amount of 10,000 yen in the sale windows' three aligned pieces: "%y億" when the amount
// reaches 10000, "%4d万" when the remainder is not 0 or the amount is 0 (empty texts
// otherwise), then "円".
struct SaleAmountText {
    char oku[32] = {};
    char man[32] = {};
};
SaleAmountText saleAmountText(std::uint32_t amount);

// The rows of bidders, row 0 the successful bid; the caller owns both arrays.
class BidderRowsWindow : public PopupWindow {
public:
    void paint() override;

protected:
    void openBidderRows(std::uint16_t windowId, const std::uint16_t* bidders, const std::uint32_t* amounts,
                        std::uint32_t n);
    void closeBidderRows();
    virtual bool isPlayersBid(std::uint16_t bidder) const = 0;
    virtual const char* bidderName(std::uint16_t bidder) const = 0;

private:
    const std::uint16_t* bidders_ = nullptr;
    const std::uint32_t* amounts_ = nullptr;
    std::uint32_t n_ = 0;
    int height_ = 48;
};

// The farms' bids on a broodmare or a stallion.
class FarmBidderListWindow : public BidderRowsWindow {
public:
    void openFarmBidderList(const std::uint16_t* farms, const std::uint32_t* amounts, std::uint32_t n) {
        openBidderRows(2565, farms, amounts, n);
    }
    void closeFarmBidderList() { closeBidderRows(); }

protected:
    bool isPlayersBid(std::uint16_t bidder) const override;
    const char* bidderName(std::uint16_t bidder) const override;
};

// The owners' bids on a young horse.
class BidderListWindow : public BidderRowsWindow {
public:
    void openBidderList(const std::uint16_t* owners, const std::uint32_t* amounts, std::uint32_t n) {
        openBidderRows(2566, owners, amounts, n);
    }
    void closeBidderList() { closeBidderRows(); }

protected:
    bool isPlayersBid(std::uint16_t bidder) const override;
    const char* bidderName(std::uint16_t bidder) const override;
};

// The horses sold, each with its buyer (read from the records when painted) and price, and the
// total; five rows a page, with a scroll bar from six. Runs modally while open: the close
// button or a right click ends it.
class SaleResultWindow : public PopupWindow {
public:
    static constexpr std::uint32_t kYoungHorses = 0;
    static constexpr std::uint32_t kBroodmares = 1;
    static constexpr std::uint32_t kStallions = 2;
    static constexpr std::uint32_t kRowsShown = 5;

    ~SaleResultWindow() override;
    // ids: the animals sold (kind 0 young horses, 1 broodmares, 2 stallions), prices in
    // 10,000 yen, and their total.
    void openSaleResults(const std::uint16_t* ids, const std::uint32_t* prices, std::uint32_t count,
                         std::uint32_t total, std::uint32_t kind);
    void closeSaleResults();
    void hide() override { closeSaleResults(); }

    void paint() override;
    void onEvent(EventRecord& event) override;
    int onRightButton(EventRecord& event) override;
    int onWheel(EventRecord& event) override;

    // The height for n rows: 112 and 24 a row, up to five rows.
    static int heightFor(std::uint32_t n);
    bool hasScrollBar() const { return bar_ != nullptr; }
    std::uint32_t firstShownRow() const { return bar_ != nullptr ? bar_->scrollBarPosition() : 0; }
    // The name and the buyer of a row as painted.
    const char* rowName(std::uint32_t row) const;
    const char* rowBuyer(std::uint32_t row) const;

private:
    void paintRows();

    std::unique_ptr<ScrollBar> bar_;
    std::unique_ptr<PushButton> close_;
    Rect list_{16, 72, 456, 0};
    const std::uint16_t* ids_ = nullptr;
    const std::uint32_t* prices_ = nullptr;
    std::uint32_t count_ = 0;
    std::uint32_t total_ = 0;
    int height_ = 0;
    std::uint32_t kind_ = kYoungHorses;
    bool firstPaint_ = false;
};

// The sheet of the lot being sold in the top left corner: a young horse (mode 0) or a
// broodmare (mode 1).
class HorseSummaryWindow : public PopupWindow {
public:
    static constexpr std::uint32_t kYoungHorse = 0;
    static constexpr std::uint32_t kBroodmare = 1;
    void openHorseSummary(std::uint32_t id, std::uint32_t mode);
    void closeHorseSummary();
    void paint() override;
    std::uint32_t summaryMode() const { return mode_; }

private:
    void paintYoungHorseSheet();
    void paintBroodmareSheet();

    std::uint32_t mode_ = kYoungHorse;
    std::uint32_t pony_ = 0;
    std::uint32_t mare_ = 0;
};

// The player's funds, read from the player's record whenever the panel paints; the lower
// place sits under the broodmare sheet, the upper under the young-horse sheet.
class MoneyPanelWindow : public PopupWindow {
public:
    void openMoneyPanel(int lower);
    void closeMoneyPanel();
    void paint() override;
};

}  // namespace qv
