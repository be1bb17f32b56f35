// The opening movie's window and its end notice, as the main window sees them.
#pragma once

#include <cstdint>

#include "platform/Platform.h"

namespace qv {

void centreMovieWindow();
void onMovieNotify(std::uintptr_t wParam, std::intptr_t lParam);
void closeMovie(plat::WindowHandle owner);

}  // namespace qv
