// The month end's own events: the foreign jockeys who come to ride in Japan at the end of
// October and leave at the end of February, and the chronicle's two entries on the player's
// wealth.
#include <array>

#include "MessageIds.h"
#include "engine/Random.h"
#include "events/EventHandlers.h"
#include "events/Scenes.h"
#include "honours/world/Chronicle.h"
#include "platform/SjisLiteral.h"
#include "ui/MessageWindow.h"
#include "world/EnumerationNames.h"
#include "world/ExtraJockeys.h"
#include "world/Finders.h"
#include "world/IdTests.h"
#include "world/Jockeys.h"
#include "world/Owners.h"

namespace qv {

using namespace plat::literals;

namespace {

constexpr FindFlags kAmericanJockeys = 1u << 29;
constexpr FindFlags kEuropeanJockeys = 1u << 28;
constexpr std::uint32_t kAmericaRegion = 2;

const char* originName(std::uint32_t region) {
    return region == kAmericaRegion ? "アメリカ"_sj.c_str() : "ヨーロッパ"_sj.c_str();
}

std::uint32_t withFace(std::uint32_t jockey) { return hasJockeyFace(jockey) ? 1 : 0; }

// Tells whether some candidate differs from the jockey in the lowest bit of the id.
// drawForeignJockeyArrivals needs that answer before it starts its loop.
bool hasOtherParity(const std::uint16_t* candidates, std::uint32_t count, std::uint32_t jockey) {
    for (std::uint32_t i = 0; i < count; ++i) {
        if ((candidates[i] & 1u) != (jockey & 1u)) return true;
    }
    return false;
}

void announceArrival(std::uint32_t jockey) {
    if (canShowScenes()) {
        setMessageJockey(jockey, 0);
        printMessage(
            formatMessage(msg::ForeignJockeyArrives, originName(jockeyRegion(jockey)), regionName(jockey % 2)).c_str(),
            ClearFirst::Yes, WaitClick::Yes);
    }
    // Stands outside the scene check, so the jockey becomes present even when no message can be
    // shown.
    setExtraJockeyPresent(extraJockeyIndex(jockey), 1);
}

int recordMoneyMilestone(MessageNumber message) {
    addChronicleEntry(formatMessage(message, ownerPersonName(kPlayerOwnerId)).data());
    return 1;
}

}  // namespace

// Returns no jockey for an empty list, otherwise one or two. The pair must have ids of different
// parity: from 4, 6 and 9 with 6 drawn first, only 9 can be second. announceArrival picks the
// region name by the same parity, so the two are announced with different region numbers.
JockeyArrivals drawForeignJockeyArrivals(const std::uint16_t* candidates, std::uint32_t count) {
    JockeyArrivals arrivals{kNoJockey, kNoJockey};
    if (count == 0) return arrivals;
    const bool one = randomBelow(2) == 1;
    arrivals.first = candidates[randomBelow(count)];
    if (one || !hasOtherParity(candidates, count, arrivals.first)) return arrivals;
    // Ends because hasOtherParity has found at least one candidate that fits.
    do {
        arrivals.second = candidates[randomBelow(count)];
    } while ((arrivals.second & 1u) == (arrivals.first & 1u));
    return arrivals;
}

int announceForeignJockeyArrivals() {
    std::array<std::uint16_t, kExtraJockeyCount + 1> candidates{};
    const std::uint32_t count = findJockeys(kAmericanJockeys | kEuropeanJockeys, withFace, candidates.data());
    const JockeyArrivals arrivals = drawForeignJockeyArrivals(candidates.data(), count);
    // With no candidate the first entry is kNoJockey, and the function leaves before a window
    // opens.
    if (!isValidJockeyId(arrivals.first)) return 0;
    // One window serves both arrivals, so it is opened and closed here and not in announceArrival.
    if (canShowScenes()) openMessageWindow(secretaryFace(), nullptr, sceneWindow());
    announceArrival(arrivals.first);
    if (isValidJockeyId(arrivals.second)) announceArrival(arrivals.second);
    if (canShowScenes()) closeMessageWindow();
    return 0;
}

// Clears the presence of each extra jockey still marked present. The window opens with the first
// departure that is shown, so a month end without departures shows nothing.
int announceForeignJockeyDepartures() {
    bool opened = false;
    for (std::uint32_t index = 0; index < kExtraJockeyCount; ++index) {
        if (isExtraJockeyPresent(index) == 0) continue;
        if (!canShowScenes()) {
            // Without scenes the jockey leaves silently; skipping this would keep him present for
            // good.
            setExtraJockeyPresent(index, 0);
            continue;
        }
        setMessageJockey(extraJockeyId(index), 0);
        const std::string text = formatMessage(msg::ForeignJockeyGoesHome, originName(extraJockeyRegion(index)));
        if (!opened) openMessageWindow(secretaryFace(), nullptr, sceneWindow());
        opened = true;
        printMessage(text.c_str(), ClearFirst::Yes, WaitClick::Yes);
        // Cleared after the message, so the jockey still counts as present while his farewell is
        // shown.
        setExtraJockeyPresent(index, 0);
    }
    if (opened) closeMessageWindow();
    return 0;
}

int recordFirstMoneyMilestone() { return recordMoneyMilestone(msg::ChronicleAssetsOverTenBillion); }
int recordSecondMoneyMilestone() { return recordMoneyMilestone(msg::ChronicleAssetsOverHundredBillion); }

}  // namespace qv
