// The information card of an active horse, as other screens open it over themselves.
#pragma once

#include <cstdint>

#include "ui/Popup.h"

namespace qv {

// Held by the caller: open, run modally (its result comes from runModal) while it is open,
// close.
class ActiveHorseCardWindow : public PopupWindow {
public:
    void openActiveHorseCard(std::uint32_t horse, std::uint32_t buttonFlags, std::uint32_t mode);
    void closeActiveHorseCard();
};

// The card of one horse until the player closes it.
void showHorseCard(std::uint32_t horse, std::uint32_t cardFlags, std::uint32_t mode);

}  // namespace qv
