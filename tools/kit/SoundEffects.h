// The wave files of the data kit: the effects under WAV/MAIN from data/sounds/effects.txt and
// the voice clips under WAV/VOICE from data/sounds/voices.txt, named as the game's
// waveFileName names them. The effects are synthesised, the voices spoken by espeak-ng's
// Japanese voice (Speech.h); the same sources give the same files.
#pragma once

#include <cstdint>
#include <map>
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

// The words of every voice clip (effects 48-203) as the speech synthesiser is given them: the
// kana of data/sounds/voices.txt, or the phoneme spelling given for it; false with the reason.
bool voiceClipWords(const std::string& dataDir, std::map<int, std::string>& words, std::string& error);

// The fixed length of a voice clip in seconds (a jockey's call, a generic call, a victory
// shout), 0 for an effect that is not one.
double voiceClipSeconds(int effect);

// Writes WAV/MAIN and WAV/VOICE into the program folder (outFolder is its WAV folder).
bool writeWaveFolder(const std::string& dataDir, const std::string& outFolder);

}  // namespace kit
