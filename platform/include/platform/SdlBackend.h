// The back end the game plays on: SDL2 windows, input and message boxes.
#pragma once

#include <memory>

#include "platform/Platform.h"

namespace plat {

// Starts SDL's video; null (with the reason on stderr) when there is no display to use.
std::unique_ptr<Backend> makeSdlBackend();

}  // namespace plat
