// Music of the data kit: readable recipes (data/music/*.txt: tempo, key, chords per bar,
// sections, instruments, styles and optional written melodies) composed into notes with a
// seeded generator and rendered by the kit's synthesiser. The same recipe always gives the
// same samples.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/kit/DataReader.h"
#include "tools/kit/Synth.h"

namespace kit {

struct MusicRecipe;

// Reads a recipe; false with "file:line: reason" in error.
bool parseMusicRecipe(const std::string& text, const std::string& fileName, MusicRecipe& out, std::string& error);
bool parseMusicRecipe(const DataLines& source, MusicRecipe& out, std::string& error);
bool loadMusicRecipe(const std::string& path, MusicRecipe& out, std::string& error);

// Renders the piece: a looping piece is exactly a whole number of bars long, its tails folded
// onto its start so that it repeats without a seam; a piece played once ends on its final
// chord and rings out.
synth::Buffer renderMusic(const MusicRecipe& recipe);

struct ChordSymbol {
    int root = 0;               // pitch class
    std::vector<int> tones;     // semitones above the root
    int bass = -1;              // pitch class of a slash bass, -1 none
};

struct MelodyNote {
    int midi = -1;              // -1: a rest
    int sixteenths = 4;
};

struct MusicRecipe {
    std::string title;
    double tempo = 100;
    int beats = 4;
    int tonic = 0;
    std::string mode = "major";
    std::uint64_t seed = 1;
    bool once = false;
    int introBars = 0;
    std::vector<std::string> form;
    struct Section {
        std::string name;
        std::vector<std::vector<ChordSymbol>> bars;  // each bar: one or more chords, evenly split
        std::vector<MelodyNote> melody;              // written melody; empty: composed
    };
    std::vector<Section> sections;
    std::string lead = "flute";
    int leadOctave = 5;
    std::string second;          // an instrument doubling the melody a third below, or empty
    std::string harmony = "epiano";
    std::string harmonyStyle = "arpeggio";
    int harmonyOctave = 4;
    std::string bass = "softbass";
    std::string bassStyle = "root";
    int bassOctave = 2;
    std::string drums = "none";
    std::string rhythm = "calm";
    double reverb = 0.25;
    double repeatSeconds = 0;    // a looping piece is repeated whole until it lasts this long

    const Section* section(const std::string& name) const;
};

// Writes the 16-bit mono samples as an Ogg Vorbis file; false on failure.
bool writeOggVorbis(const std::string& path, const std::vector<std::int16_t>& samples, int rate, std::uint32_t serial,
                    float quality);

// The folder that stands for the game disc: LABEL.TXT and tracks 2-34 (TRACKnn.OGG) from
// data/music/trackNN.txt. Renders on every core.
bool writeMusicDisc(const std::string& dataDir, const std::string& outFolder);

}  // namespace kit
