// What the sales' screens share: the window they talk in, the faces of the player's farm
// manager and secretary, and the lots the player marked in a list.
#pragma once

#include <cstdint>
#include <vector>

#include "MessageIds.h"
#include "engine/Application.h"
#include "engine/Format.h"
#include "engine/NumberedId.h"
#include "ui/ListWindow.h"
#include "ui/MessageWindow.h"
#include "ui/views/GameMessageReader.h"
#include "world/Breeders.h"
#include "world/PlayerRecord.h"

namespace qv::sale_talk {

inline plat::WindowHandle screen() { return mainWindowHandle(); }
inline FaceKey farmManager() { return breederFaceId(kPlayerFarm); }
inline FaceKey secretary() { return currentSecretaryPortrait(); }

// The lots of the list whose rows are marked (ListMarks), in list order.
inline std::vector<std::uint16_t> markedLots(const std::vector<std::uint16_t>& list, std::size_t count) {
    std::vector<std::uint16_t> marked;
    for (std::size_t i = 0; i < count && i < list.size() && i < kListMaxRows; ++i) {
        if (ListMarks[i] != 0) marked.push_back(list[i]);
    }
    return marked;
}

// The start of an auction's bidding in the open message window: while the player has no room
// he is asked whether he stops (AskStopBuyingFarmFull, then AuctionNoPurchase) and otherwise makes room; then he needs
// 5,000 (AuctionTooLittleMoney) and must want to bid (AskBidAtAuction, or AuctionOnlyWatching). False, with the window
// closed, when he stays out.
template <class NoRoom, class MakeRoom>
bool enterAuctionBidding(NoRoom noRoom, MakeRoom makeRoom) {
    auto stayOut = [](MessageNumber message) {
        printMessage(messageText(message).c_str(), ClearFirst::Yes, WaitClick::Yes);
        closeMessageWindow();
        return false;
    };
    while (noRoom()) {
        if (askInMessageWindow(messageText(msg::AskStopBuyingFarmFull).c_str(), ClearFirst::Yes) != 0)
            return stayOut(msg::AuctionNoPurchase);
        makeRoom();
    }
    if (playerMoney() < 5000) return stayOut(msg::AuctionTooLittleMoney);
    if (askInMessageWindow(messageText(msg::AskBidAtAuction).c_str(), ClearFirst::Yes) == 0)
        return stayOut(msg::AuctionOnlyWatching);
    return true;
}

}  // namespace qv::sale_talk
