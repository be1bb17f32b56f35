// The featured panel: the lead horses of the East (entry 0) and the West (entry 1) on a small
// movable panel of two pages, with the horse's starts and wins, its main win and its owner.
// It always opens at the same place; a drag moves it only while it is open.
#pragma once

#include <cstdint>

#include "screens/MovableCard.h"

namespace qv {

inline constexpr std::uint16_t kFeaturedPanelWindowId = 254;
inline constexpr Rect kFeaturedPanelRect{176, 152, 448, 208};

class FeaturedHorsePanelWindow : public MovableCardWindow {
public:
    FeaturedHorsePanelWindow();

    void openFeaturedHorsePanel(std::uint32_t entry, std::uint32_t buttons) { openCard(entry, buttons, 0); }
    void closeFeaturedHorsePanel() { closeCard(); }
    void paint() override;

private:
    Rect place_ = kFeaturedPanelRect;
};

// The flags of a page: the East page has no previous button, the West page no next one.
std::uint32_t featuredPanelFlags(std::uint32_t entry, std::uint32_t count, std::uint32_t flags);

}  // namespace qv
