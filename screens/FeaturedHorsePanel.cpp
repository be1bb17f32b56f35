/*
 * Shows one of two horse pages on a small movable card and lets the player page between them.
 * browseEastWestPanels keeps a single window, opens it for the current entry, waits in runModal
 * for a button, then moves the index or stops. paint reads the entry back from id_ and looks up
 * what it prints, so no horse data is kept in the window.
 */
#include "screens/FeaturedHorsePanel.h"

#include <array>

#include "PictureIds.h"
#include "engine/Application.h"
#include "engine/GroupPictureFile.h"
#include "game/world/GameState.h"
#include "platform/SjisLiteral.h"
#include "programme/world/RaceKey.h"
#include "programme/world/RaceNames.h"
#include "screens/Services.h"
#include "ui/Portraits.h"
#include "world/EnumerationNames.h"
#include "world/Owners.h"

namespace qv {

using namespace plat::literals;

namespace {

constexpr MainWindowKey kFeaturedBackground = pic::mainwin::FeaturedHorse;
constexpr std::uint32_t kFeaturedEntries = 2;

constexpr std::array<CardButtonSpec, 4> kFeaturedButtons = {{
    {256, 376, 16, pic::CancelButton, pic::CancelButtonPressed, 0x1, kCardClose, false},
    {257, 376, 16, pic::CloseButton, pic::CloseButtonPressed, kFeaturedPanelClose, kCardClose, false},
    {258, 262, 16, pic::PreviousButton, pic::PreviousButtonPressed, kFeaturedPanelPrevious, kCardPrevious, true},
    {259, 318, 16, pic::NextButton, pic::NextButtonPressed, kFeaturedPanelNext, kCardNext, true},
}};

}  // namespace

FeaturedHorsePanelWindow::FeaturedHorsePanelWindow()
    : MovableCardWindow(kFeaturedPanelWindowId, &place_, false, kFeaturedButtons, 0, 0) {}

void FeaturedHorsePanelWindow::paint() {
    // The entry number given to openCard is read back here from id_.
    const std::uint32_t entry = id_;
    mainWindowGroup.drawGroupPicture(kFeaturedBackground, 0, 0, kRasterCopy, *this);
    // The same white horse on both pages.
    composePortrait(*this, 16, 40, 0, 1, 1, 0, 0, 0, 1);
    useCardText();
    printAt(16, 16, "%s", regionName(entry));
    printTextFitted(256, 48, featuredHorseName(entry), 18);
    printAt(328, 70, "%2d戦%2d勝"_sj, featuredHorseStarts(entry), featuredHorseWins(entry));
    const std::uint32_t win = featuredHorseMainWin(entry);
    // A horse without a valid main win gets a row of dashes.
    printTextFitted(272, 120, isValidRaceNameId(win) ? raceLongName(win) : "－－－－－－－"_sj.c_str(), 14);
    const std::uint32_t owner = featuredHorseOwner(entry);
    printAt(272, 168, "%s", isCompanyOwner(owner) ? ownerCompanyName(owner) : ownerPersonName(owner));
}

// With one page or none, both paging buttons go. Otherwise entry 0 loses Previous and a higher
// entry loses Next.
std::uint32_t featuredPanelFlags(std::uint32_t entry, std::uint32_t count, std::uint32_t flags) {
    if (count <= 1) return flags & ~(kFeaturedPanelPrevious | kFeaturedPanelNext);
    if ((flags & (kFeaturedPanelPrevious | kFeaturedPanelNext)) == 0) return flags;
    return entry == 0 ? flags & ~kFeaturedPanelPrevious : flags & ~kFeaturedPanelNext;
}

// The caller's index is moved in place, so it ends on the last page shown. The range test also
// rejects a count of zero, which would break the modulo below.
int browseEastWestPanels(std::uint32_t count, std::uint32_t* index, const std::uint32_t* entries, std::uint32_t flags) {
    if (index == nullptr || entries == nullptr || *index >= count) return kCardClose;
    FeaturedHorsePanelWindow panel;
    int result = kCardClose;
    while (entries[*index] < kFeaturedEntries) {
        const std::uint32_t entry = entries[*index];
        panel.openFeaturedHorsePanel(entry, featuredPanelFlags(entry, count, flags));
        result = runModal(mainWindowHandle());
        // Paging wraps: with count 2 and index 0, Previous gives (0 + 2 - 1) % 2 = 1. Adding count
        // first keeps the unsigned value from going below zero. Another result reopens the same
        // page.
        if (result == kCardPrevious) {
            *index = (*index + count - 1) % count;
        } else if (result == kCardNext) {
            *index = (*index + 1) % count;
        } else if (result == kCardClose) {
            break;
        }
    }
    panel.closeFeaturedHorsePanel();
    return result;
}

}  // namespace qv
