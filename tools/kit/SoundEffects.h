// The wave files of the data kit: the effects under WAV/MAIN from data/sounds/effects.txt and
// the voice clips under WAV/VOICE from data/sounds/voices.txt, named as the game's
// waveFileName names them. Everything is synthesised; the same sources give the same files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/kit/Synth.h"

namespace kit {

// Renders the effect of one effects.txt line ("101A birds seed=1 ..."), without its name;
// false with the reason in error.
bool renderEffect(const std::string& recipe, synth::Buffer& out, std::string& error);

// Every effect and voice clip of the game (effects 0-203) as 16-bit mono samples at the
// synthesiser's rate, by effect number; false with the reason in error.
bool renderAllWaves(const std::string& dataDir, std::vector<std::vector<std::int16_t>>& waves, std::string& error);

// Writes WAV/MAIN and WAV/VOICE into the program folder (outFolder is its WAV folder).
bool writeWaveFolder(const std::string& dataDir, const std::string& outFolder);

}  // namespace kit
