// Spoken Japanese for the kit's voice clips, from espeak-ng's Japanese voice. The library is
// linked into the kit (never into the game) and used from one thread at a time: it keeps its
// state in globals, so every call here takes one lock (the library is opened once and stays
// open until the process ends).
#pragma once

#include <string>
#include <vector>

#include "tools/kit/Synth.h"

namespace kit::speech {

struct Utterance {
    // Kana, or espeak-ng's phoneme notation between [[ and ]] where its Japanese voice reads
    // the kana wrongly. The caller checks it: nothing else reaches the synthesiser.
    std::string text;
    double pitch = 120.0;  // the voice's base pitch in Hz
    double speed = 1.0;    // 1 is a shout's pace
    int range = 60;        // how far the pitch moves, 0 (flat) to 100
};

// Says every utterance as an exclamation; out[i] is utterances[i] at synth::kRate, with the
// synthesiser's silence around it. False with the reason when the library or its Japanese
// voice cannot be opened or a text gives no sound.
bool speak(const std::vector<Utterance>& utterances, std::vector<synth::Buffer>& out, std::string& error);

// espeak-ng's phonemes of each text as its Japanese voice reads it (its notation), to check
// how a spelling is read; false with the reason when the voice cannot be opened.
bool phonemesOf(const std::vector<std::string>& texts, std::vector<std::string>& out, std::string& error);

// Whether a text may be spoken: kana alone (hiragana, katakana, the long-vowel mark), or
// espeak-ng's phoneme notation between [[ and ]] (printable ASCII, no brackets inside).
bool speakableText(const std::string& text);

}  // namespace kit::speech
