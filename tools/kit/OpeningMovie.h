// The opening movie OP.AVI: title art drawn frame by frame with the engine's own surface
// primitives from the recipe data/movie/opening.txt, with the opening music as its sound.
#pragma once

#include <string>

#include "tools/kit/AviWriter.h"

namespace kit {

// The frames and sound of the movie; false with the reason in error.
bool makeOpeningMovie(const std::string& dataDir, AviContent& out, std::string& error);
bool writeOpeningMovie(const std::string& dataDir, const std::string& outPath);

}  // namespace kit
