// The opening movie OP.AVI, painted frame by frame as the title screen is and run-length coded:
// the field gallops past the stands at dawn, the camera runs beside two horses neck and neck,
// and at dusk the title's two runners stop in mid-stride under the name as the title screen
// shows them. The recipe data/movie/opening.txt gives its size, pace, scenes and runners; the
// opening music is its sound.
#pragma once

#include <string>

#include "tools/kit/AviWriter.h"

namespace kit {

// The frames and sound of the movie; false with the reason in error.
bool makeOpeningMovie(const std::string& dataDir, AviContent& out, std::string& error);
bool writeOpeningMovie(const std::string& dataDir, const std::string& outPath);

}  // namespace kit
