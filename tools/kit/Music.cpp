/*
 * Turns text recipes into finished music tracks in Ogg Vorbis. A recipe is parsed line by line
 * into a MusicRecipe and checked as a whole at the end, so that the Composer can rely on known
 * sections and full bars. The Composer first lays the piece out as lists of timed notes, one per
 * voice, and then mixes those lists into one sample buffer; compose has to run before render,
 * which reads only what compose left behind. Melodies a recipe does not write out are drawn from a
 * generator seeded by the recipe, so the order of the draws is part of the result. The disc writer
 * runs the whole chain once per track on several threads, with a recipe and a Composer of its own
 * for each track.
 */
#include "tools/kit/Music.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include "tools/kit/OutputFile.h"

namespace kit {
namespace {

// Splits at any run of white space, so the columns of a recipe can be aligned freely. A blank line
// gives an empty list, which the parser skips.
std::vector<std::string> musicWords(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

// Reads a note letter and any accidentals from position at and moves at past them. The caller
// compares at with the text's length to find out whether something is left over. When no letter
// A-G stands there the result is -1 and at has not moved.
int pitchClass(const std::string& text, std::size_t& at) {
    static const std::map<char, int> letters = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5}, {'G', 7}, {'A', 9}, {'B', 11}};
    if (at >= text.size() || letters.count(text[at]) == 0) return -1;
    int pc = letters.at(text[at++]);
    while (at < text.size() && (text[at] == 'b' || text[at] == '#')) pc += text[at++] == '#' ? 1 : -1;
    // The remainder of a negative number is negative in C++, hence the second step: "Cb" counts 0
    // - 1 = -1 and comes out as 11, the same class as B.
    return (pc % 12 + 12) % 12;
}

// Takes the symbol apart from the left: root, then a bass after a slash, then whatever lies
// between as the quality. "Am7/G" gives root 9, bass 7 and the tones 0, 3, 7, 10, counted in
// semitones above the root. After a false return out may be partly filled.
bool parseChord(const std::string& text, ChordSymbol& out) {
    std::size_t at = 0;
    out = ChordSymbol{};
    out.root = pitchClass(text, at);
    if (out.root < 0) return false;
    std::string quality = text.substr(at);
    const std::size_t slash = quality.find('/');
    if (slash != std::string::npos) {
        std::size_t b = 0;
        const std::string bass = quality.substr(slash + 1);
        out.bass = pitchClass(bass, b);
        // The bass has to use up all the text behind the slash, so "C/Gx" is refused.
        if (out.bass < 0 || b != bass.size()) return false;
        quality = quality.substr(0, slash);
    }
    // The empty quality is the plain major triad. Each list starts with the root and rises, and
    // bassLine depends on that order: it takes the second entry for its third and the last one
    // when a chord has no perfect fifth.
    static const std::map<std::string, std::vector<int>> qualities = {
        {"", {0, 4, 7}},         {"m", {0, 3, 7}},         {"7", {0, 4, 7, 10}},    {"m7", {0, 3, 7, 10}},
        {"maj7", {0, 4, 7, 11}}, {"sus4", {0, 5, 7}},      {"sus2", {0, 2, 7}},     {"dim", {0, 3, 6}},
        {"aug", {0, 4, 8}},      {"6", {0, 4, 7, 9}},      {"m6", {0, 3, 7, 9}},    {"add9", {0, 4, 7, 14}},
        {"5", {0, 7}},           {"7sus4", {0, 5, 7, 10}}, {"dim7", {0, 3, 6, 9}},
    };
    auto it = qualities.find(quality);
    if (it == qualities.end()) return false;
    out.tones = it->second;
    return true;
}

// A note name with octave ("C5", "F#4", "Bb3") as a MIDI number; -1 when it is not one.
int parseNote(const std::string& text) {
    // The octave is one digit, 0 to 8, and has to be the last character. "F#4" is 5 + 1 = 6 in
    // octave 4, so (4 + 1) * 12 + 6 = 66.
    static const std::map<char, int> letters = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5}, {'G', 7}, {'A', 9}, {'B', 11}};
    if (text.empty() || letters.count(text[0]) == 0) return -1;
    // Unlike pitchClass this is not wrapped to 0-11, because an accidental may cross the octave:
    // "Cb4" is 59, the same key as "B3".
    int pitch = letters.at(text[0]);
    std::size_t at = 1;
    while (at < text.size() && (text[at] == 'b' || text[at] == '#')) pitch += text[at++] == '#' ? 1 : -1;
    if (at + 1 != text.size() || text[at] < '0' || text[at] > '8') return -1;
    return (text[at] - '0' + 1) * 12 + pitch;
}

// Semitones above the tonic. Major is the fallback for a name not listed; the parser lets only the
// five known modes through, so there it stands for "major".
std::vector<int> scaleOf(const std::string& mode) {
    if (mode == "minor") return {0, 2, 3, 5, 7, 8, 10};
    if (mode == "yo") return {0, 2, 5, 7, 9};
    if (mode == "dorian") return {0, 2, 3, 5, 7, 9, 10};
    if (mode == "mixolydian") return {0, 2, 4, 5, 7, 9, 10};
    return {0, 2, 4, 5, 7, 9, 11};
}

// The rhythm families of composed melodies: note lengths in sixteenths (negative: a rest),
// each pattern one bar of 4 beats (the 3-beat patterns are chosen for 3-beat bars).
const std::vector<std::vector<int>>& rhythmPatterns(const std::string& family, int beats) {
    // Every pattern here adds up to 16 sixteenths and every one in the 3-beat table to 12. Nothing
    // checks the length of a composed melody later, so a pattern with another sum would shift the
    // rest of its section against the chords.
    static const std::map<std::string, std::vector<std::vector<int>>> four = {
        {"calm", {{4, 4, 8}, {8, 4, 4}, {4, 4, 4, 4}, {6, 2, 8}, {4, 2, 2, 8}, {8, 8}}},
        {"flowing", {{4, 2, 2, 4, 4}, {2, 2, 4, 4, 4}, {6, 2, 4, 4}, {4, 4, 2, 2, 4}, {8, 4, 4}, {4, 4, 4, 4}}},
        {"lively", {{2, 2, 2, 2, 4, 4}, {4, 2, 2, 4, 2, 2}, {3, 3, 2, 4, 4}, {2, 2, 4, 2, 2, 4}, {4, 4, 4, 4}}},
        {"march", {{4, 4, 4, 4}, {6, 2, 4, 4}, {4, 2, 2, 8}, {8, 8}, {6, 2, 6, 2}}},
        {"fanfare", {{3, 1, 4, 8}, {2, 1, 1, 4, 8}, {6, 2, 8}, {4, 4, 8}, {3, 1, 3, 1, 8}, {2, 2, 2, 2, 8}}},
    };
    static const std::map<std::string, std::vector<std::vector<int>>> three = {
        {"calm", {{4, 4, 4}, {8, 4}, {6, 2, 4}, {12}}},
        {"flowing", {{4, 2, 2, 4}, {2, 2, 4, 4}, {6, 2, 4}, {4, 4, 4}}},
        {"lively", {{2, 2, 2, 2, 4}, {4, 2, 2, 2, 2}, {4, 4, 4}}},
        {"march", {{4, 4, 4}, {6, 2, 4}, {8, 4}}},
        {"fanfare", {{3, 1, 8}, {2, 1, 1, 8}, {6, 2, 4}, {4, 8}}},
    };
    // The parser takes any word as a rhythm family, and an unknown one plays as calm. Both tables
    // therefore need a "calm" entry, since at() throws without it.
    const auto& table = beats == 3 ? three : four;
    auto it = table.find(family);
    return it == table.end() ? table.at("calm") : it->second;
}

// The rhythm of a section's last bar, which closes on a long note, in some cases followed by a
// rest. A rest counts with its absolute value, so {12, -4} still fills 16 sixteenths.
std::vector<int> cadencePattern(int beats, synth::Rng& rng) {
    if (beats == 3) return rng.chance(0.5) ? std::vector<int>{12} : std::vector<int>{8, -4};
    static const std::vector<std::vector<int>> options = {{16}, {12, -4}, {4, 12}, {8, 8}};
    return options[static_cast<std::size_t>(rng.below(static_cast<int>(options.size())))];
}

// One sounding note of a voice, timed from the start of the piece. Rests do not get here:
// placeMelody only moves its clock on for them.
struct Note {
    double start = 0;   // seconds
    double length = 0;
    int midi = 0;
    double velocity = 1.0;
};

// The chord sounding at a sixteenth of a bar.
const ChordSymbol& chordAt(const std::vector<ChordSymbol>& bar, int sixteenth, int beats) {
    // A bar is shared evenly among its chords. Three chords in 16 sixteenths get 5 each, and
    // sixteenth 15 would give index 3, so the index is held at the last chord. The lower bound of
    // 1 avoids a division by zero with more chords than sixteenths. The bar must not be empty,
    // which the parser ensures.
    const int per = std::max(1, beats * 4 / static_cast<int>(bar.size()));
    const auto index = static_cast<std::size_t>(std::min(static_cast<int>(bar.size()) - 1, sixteenth / per));
    return bar[index];
}

// Compares pitch classes, so the octave of the note does not matter, nor does a tone above the
// octave such as the 14 of add9.
bool inChord(const ChordSymbol& chord, int midi) {
    for (int t : chord.tones) {
        if (((midi - chord.root - t) % 12 + 12) % 12 == 0) return true;
    }
    return false;
}

// The scale under a chord: the key's scale with the chord's own tones put in place of the
// scale tones a semitone away from them (the raised seventh of a minor key's dominant).
std::vector<int> scaleUnder(const ChordSymbol& chord, int tonic, const std::vector<int>& scale) {
    // Works on pitch classes from the tonic upwards; a chord tone missing from the scale replaces
    // the first neighbour found. In C major a D major chord brings F sharp (6), which takes the
    // place of F (5), so the melody does not meet both over that chord.
    std::vector<int> pcs;
    for (int s : scale) pcs.push_back((tonic + s) % 12);
    for (int t : chord.tones) {
        const int pc = (chord.root + t) % 12;
        if (std::find(pcs.begin(), pcs.end(), pc) != pcs.end()) continue;
        for (int& p : pcs) {
            if ((p + 1) % 12 == pc || (pc + 1) % 12 == p) {
                p = pc;
                break;
            }
        }
    }
    std::sort(pcs.begin(), pcs.end());
    pcs.erase(std::unique(pcs.begin(), pcs.end()), pcs.end());
    return pcs;
}

// Moves steps scale tones from midi (steps may be negative).
int scaleStep(int midi, int steps, const std::vector<int>& pcs) {
    // Only tones of the scale count as steps: two steps up from 64 in C major pass 65 (one), skip
    // 66 and end on 67. A start outside the scale is fine, its first step lands on the next scale
    // tone in that direction. Zero steps return midi itself.
    int m = midi;
    const int dir = steps > 0 ? 1 : -1;
    for (int moved = 0; moved != steps;) {
        m += dir;
        if (std::find(pcs.begin(), pcs.end(), ((m % 12) + 12) % 12) != pcs.end()) moved += dir;
        // Ends the walk when the scale has no tones to count, which would otherwise loop forever.
        if (std::abs(m - midi) > 24) break;
    }
    return m;
}

// The first chord tone from start going up (direction 1) or down (-1), not past limit; the
// nearest one either way when there is none.
int chordToneFrom(const ChordSymbol& chord, int start, int direction, int limit);

// Searches upwards and replaces the best only by a strictly nearer tone, so on a tie the lower one
// wins: for target 62 over C major, 60 beats 64. When the range holds no chord tone the target
// comes back unchanged, even if it lies outside the range.
int nearestChordTone(const ChordSymbol& chord, int target, int low, int high) {
    int best = target;
    int bestDistance = 1000;
    for (int m = low; m <= high; ++m) {
        if (!inChord(chord, m)) continue;
        const int d = std::abs(m - target);
        if (d < bestDistance) {
            best = m;
            bestDistance = d;
        }
    }
    return best;
}

// The fallback looks an octave further on both sides, a span wide enough to hold a tone of any
// chord that has one. Its result may therefore lie past limit; composeMelody brings such a note
// back into the range afterwards.
int chordToneFrom(const ChordSymbol& chord, int start, int direction, int limit) {
    for (int m = start; direction > 0 ? m <= limit : m >= limit; m += direction) {
        if (inChord(chord, m)) return m;
    }
    return nearestChordTone(chord, start, std::min(start, limit) - 12, std::max(start, limit) + 12);
}

// Keeps a reference to the recipe, which has to outlive the object. compose appends to the voice
// lists and does not clear them, so it is meant to run once per object. Melody pitches and
// velocities draw from the same generator; an added, removed or moved draw changes everything
// composed after it.
class Composer {
public:
    explicit Composer(const MusicRecipe& r)
        : r_(r), rng_(r.seed * 0x9E3779B97F4A7C15ull + 17), scale_(scaleOf(r.mode)) {
        // A beat is a quarter note and holds four sixteenths. Four beats at tempo 120 make a bar
        // of 2 seconds and a sixteenth of 0.125 seconds.
        barSeconds_ = r.beats * 60.0 / r.tempo;
        sixteenth_ = barSeconds_ / (r.beats * 4);
        // The tonic nearest to the C of the lead octave. With octave 5, C gives 72, while A would
        // give 81 and is brought down to 69, so high keys do not push the melody up.
        centre_ = (r.leadOctave + 1) * 12 + r.tonic;
        if (centre_ > (r.leadOctave + 1) * 12 + 6) centre_ -= 12;
    }

    // Every note of the piece by voice, and the length of the piece in seconds.
    void compose() {
        int bar = 0;
        const MusicRecipe::Section* first = r_.form.empty() ? nullptr : r_.section(r_.form.front());
        // The intro plays the chords of the first section without a melody and starts over when it
        // is longer than that section. It passes neither the start nor the end flag, so it gets no
        // crash and no fill.
        for (int i = 0; i < r_.introBars && first != nullptr; ++i) {
            accompany(first->bars[static_cast<std::size_t>(i) % first->bars.size()], bar++, false, false);
        }
        // Melodies by section name: a section that comes back in the form gets the notes of its
        // first appearance instead of new ones.
        std::map<std::string, std::vector<MelodyNote>> composed;
        for (std::size_t s = 0; s < r_.form.size(); ++s) {
            const MusicRecipe::Section* section = r_.section(r_.form[s]);
            const bool lastSection = s + 1 == r_.form.size();
            std::vector<MelodyNote>& melody = composed[section->name];
            // A melody written in the recipe takes precedence and draws nothing from the generator
            // for its pitches.
            if (melody.empty()) melody = section->melody.empty() ? composeMelody(*section, lastSection) : section->melody;
            // Has to come before the loop below, which moves bar on to the next section.
            placeMelody(melody, bar);
            for (std::size_t b = 0; b < section->bars.size(); ++b) {
                accompany(section->bars[b], bar++, b == 0, b + 1 == section->bars.size());
            }
        }
        // A piece played once gets an extra bar for its closing chord. A looping one ends exactly
        // on the bar line, where its beginning follows again.
        if (r_.once) {
            finalChord(bar);
            lengthSeconds_ = (bar + 1) * barSeconds_;
        } else {
            lengthSeconds_ = bar * barSeconds_;
        }
    }

    // Mixes the note lists into one buffer and finishes the sound. The 3 seconds beyond the
    // piece's length leave room for notes and reverb to die away.
    synth::Buffer render() const {
        synth::Buffer out(synth::samplesOf(lengthSeconds_ + 3.0), 0.0f);
        auto play = [&](const std::vector<Note>& notes, const std::string& name) {
            const synth::Instrument* ins = synth::instrumentNamed(name);
            if (ins == nullptr) return;
            for (const Note& n : notes) playNote(out, n.start, n.length, synth::midiFrequency(n.midi), n.velocity, *ins);
        };
        play(lead_, r_.lead);
        if (!r_.second.empty()) play(second_, r_.second);
        play(harmony_, r_.harmony);
        play(bass_, r_.bass);
        // The drums get a buffer of their own so that the factor 0.8 below touches only them.
        // Their generator is separate too: render stays const, and the drum sound does not depend
        // on how many numbers the melodies used up.
        synth::Buffer drums(out.size(), 0.0f);
        synth::Rng drumRng(r_.seed + 99);
        for (const auto& [time, drum, velocity, pitch] : drums_) {
            synth::playDrum(drums, time, drum, velocity, drumRng, pitch);
        }
        // The sum below runs over the length of the drum buffer, so out must be at least as long.
        synth::ensureLength(out, drums.size());
        for (std::size_t i = 0; i < drums.size(); ++i) out[i] += drums[i] * 0.8f;
        synth::highpass(out, 25.0);
        synth::reverb(out, r_.reverb, 0.78);
        synth::Buffer piece = out;
        if (!r_.once) {
            synth::wrapTail(piece, synth::samplesOf(lengthSeconds_));
        } else {
            // A piece played once keeps up to 2.5 seconds after its last bar, so that the final
            // chord rings out into the fade.
            piece.resize(std::min(piece.size(), synth::samplesOf(lengthSeconds_ + 2.5)));
            synth::fadeOut(piece, 0.6);
        }
        // The level is set before the repeats are appended, so all passes are equally loud.
        synth::normalise(piece, 0.89);
        // Appends whole passes until the wanted time is reached, never a part of one: a 40 second
        // piece with repeat 90 becomes 120 seconds. A repeat of 0 leaves a single pass.
        if (!r_.once && r_.repeatSeconds > lengthSeconds_) {
            // The copy is needed because a vector must not insert a range of its own elements.
            const synth::Buffer once = piece;
            while (static_cast<double>(piece.size()) / synth::kRate < r_.repeatSeconds) piece.insert(piece.end(), once.begin(), once.end());
        }
        return piece;
    }

private:
    // Walks through the bars note by note, each pitch a step away from the one before, on the
    // scale under the chord sounding at that moment. Notes on the beat are moved to chord tones,
    // bars 5 and 6 take up the motif of bars 1 and 2, and the last note closes on a fixed goal.
    // The length per bar comes from the rhythm tables alone.
    std::vector<MelodyNote> composeMelody(const MusicRecipe::Section& section, bool lastSection) {
        std::vector<MelodyNote> notes;
        const auto& patterns = rhythmPatterns(r_.rhythm, r_.beats);
        std::vector<int> rhythmOf(section.bars.size());
        // Three patterns serve the whole section: a for the first and third bar of each group of
        // four, b for the second and c for the fourth. They may turn out to be the same one.
        int a = rng_.below(static_cast<int>(patterns.size()));
        int b = rng_.below(static_cast<int>(patterns.size()));
        int c = rng_.below(static_cast<int>(patterns.size()));
        const std::vector<int> cadence = cadencePattern(r_.beats, rng_);
        // The motif of the first two bars comes back in bars 5-6 (as degrees of the scale).
        std::vector<int> motifSteps;
        // A starting point within two semitones of the centre. It does not sound itself; the first
        // note is already a step away from it or stays on it.
        int current = centre_ + rng_.below(5) - 2;
        // The range spans 19 semitones, more than an octave, so each pitch class occurs in it and
        // the search for the closing note below cannot come back empty.
        const int low = centre_ - 8;
        const int high = centre_ + 10;
        for (std::size_t bar = 0; bar < section.bars.size(); ++bar) {
            const std::size_t inFour = bar % 4;
            const bool cadenceBar = bar + 1 == section.bars.size();
            std::vector<int> rhythm = cadenceBar ? cadence : patterns[static_cast<std::size_t>(inFour == 0 || inFour == 2 ? a : inFour == 1 ? b : c)];
            // A section of a single bar would consist of nothing but its cadence, so it takes an
            // ordinary pattern.
            if (cadenceBar && section.bars.size() == 1) rhythm = patterns[static_cast<std::size_t>(a)];
            // Bars count from 0 here: 4 and 5 repeat the motif of 0 and 1, and the patterns a and
            // b fall on them again.
            const bool repeatMotif = bar >= 4 && bar < 6 && !motifSteps.empty();
            int position = 0;
            // motifSteps holds the steps of both motif bars in one list, so the second bar starts
            // halfway. With 3 and 4 notes that is 7 / 2 = 3, the first step of the second bar. If
            // the list runs out early, the remaining notes are drawn as usual.
            std::size_t motifIndex = bar == 5 ? motifSteps.size() / 2 : 0;
            if (bar == 4) motifIndex = 0;
            for (std::size_t k = 0; k < rhythm.size(); ++k) {
                const int length = rhythm[k];
                // A rest is stored with pitch -1 and a positive length. current stays, so the line
                // goes on from the note before the rest.
                if (length < 0) {
                    notes.push_back({-1, -length});
                    position += -length;
                    continue;
                }
                // Looked up for each note, since the chord may change inside the bar.
                const ChordSymbol& chord = chordAt(section.bars[bar], position, r_.beats);
                const std::vector<int> pcs = scaleUnder(chord, r_.tonic, scale_);
                const bool strong = position % 4 == 0;
                // The closing note is the last one that sounds. In {12, -4} that is index 0,
                // because the rest behind it is left out of the count; in {4, 12} it is index 1.
                const bool lastNote = cadenceBar && k + 1 == rhythm.size() - (rhythm.back() < 0 ? 1 : 0);
                int next = current;
                if (lastNote) {
                    // Phrases close on the chord's root, the whole piece on the tonic.
                    const int goal = lastSection ? r_.tonic : chord.root;
                    int best = current;
                    int bestDistance = 1000;
                    for (int m = low; m <= high; ++m) {
                        if ((m % 12 + 12) % 12 != goal) continue;
                        if (std::abs(m - current) < bestDistance) {
                            best = m;
                            bestDistance = std::abs(m - current);
                        }
                    }
                    next = best;
                } else if (repeatMotif && motifIndex < motifSteps.size()) {
                    // The motif returns as scale steps and not as semitones, so it keeps its shape
                    // but fits the chord it now sounds over.
                    next = scaleStep(current, motifSteps[motifIndex++], pcs);
                    if (motifSteps[motifIndex - 1] == 0) next = current;
                    if (strong && !inChord(chord, next)) next = nearestChordTone(chord, next, low, high);
                } else {
                    // Six of the eleven entries are single steps, so the line mostly moves to a
                    // neighbouring tone. The entries add up to 0, which keeps it from drifting up
                    // or down. The argument of below has to match the length of the table.
                    static constexpr int steps[] = {-2, -1, -1, 0, 1, 1, 2, -3, 3, 1, -1};
                    int step = steps[rng_.below(11)];
                    // A note sounds at most twice in a row.
                    if (step == 0 && repeated_ >= 1) step = rng_.chance(0.5) ? 1 : -1;
                    // Close to an edge of the range the line turns around. A large step can still
                    // overshoot, which the range check further down corrects.
                    if (current > high - 3 && step > 0) step = -step;
                    if (current < low + 3 && step < 0) step = -step;
                    next = step == 0 ? current : scaleStep(current, step, pcs);
                    if (strong && !inChord(chord, next)) {
                        // On the beat the line lands on a chord tone, still moving the way it went.
                        next = step > 0   ? chordToneFrom(chord, next, 1, high)
                               : step < 0 ? chordToneFrom(chord, next, -1, low)
                                          : nearestChordTone(chord, next, low, high);
                    }
                    // A note held over a chord change may not belong to the new scale: an F kept
                    // from a C chord in C major moves up to F sharp over D major.
                    if (!strong && std::find(pcs.begin(), pcs.end(), (next % 12 + 12) % 12) == pcs.end()) {
                        next = scaleStep(next, 1, pcs);
                    }
                }
                // repeated_ is 1 when the note has already sounded twice. The closing note is
                // exempt, as it has to stay on its goal.
                if (next == current && repeated_ >= 1 && !lastNote) {
                    // A third time on the same note: step down instead.
                    next = strong ? chordToneFrom(chord, current - 1, -1, low) : scaleStep(current, -1, pcs);
                }
                if (next > high || next < low) {
                    // Back into the range by scale steps, so the melody never leaves the key.
                    while (next > high) next = scaleStep(next, -1, pcs);
                    while (next < low) next = scaleStep(next, 1, pcs);
                }
                repeated_ = next == current ? repeated_ + 1 : 0;
                // The closing note is left out of the motif because its place comes from the goal
                // and not from a step. From 60 to 67 in C major the count is 4 (62, 64, 65, 67),
                // and scaleStep with 4 leads back to 67.
                if (bar < 2 && !lastNote) {
                    // Remember the motif as scale steps from note to note.
                    int steps = 0;
                    if (next != current) {
                        const int dir = next > current ? 1 : -1;
                        for (int m = current; m != next; m += dir) {
                            if (std::find(pcs.begin(), pcs.end(), ((m + dir) % 12 + 12) % 12) != pcs.end()) steps += dir;
                        }
                    }
                    motifSteps.push_back(steps);
                }
                current = next;
                notes.push_back({next, length});
                position += length;
            }
        }
        return notes;
    }

    // Turns lengths in sixteenths into times. The clock moves on by the full length while the note
    // sounds for 92 percent of it, which separates repeated notes. The velocity is drawn for each
    // placed note, so a returning section keeps its pitches but varies slightly in loudness.
    void placeMelody(const std::vector<MelodyNote>& melody, int firstBar) {
        double t = firstBar * barSeconds_;
        int sixteenths = 0;
        for (const MelodyNote& n : melody) {
            if (n.midi >= 0) {
                const bool onBeatOne = sixteenths % (r_.beats * 4) == 0;
                const double velocity = (onBeatOne ? 1.0 : 0.85) * rng_.range(0.92, 1.0);
                const double length = n.sixteenths * sixteenth_ * 0.92;
                lead_.push_back({t, length, n.midi, velocity});
                if (!r_.second.empty()) secondLine(t, length, n.midi, velocity, firstBar, sixteenths);
            }
            t += n.sixteenths * sixteenth_;
            sixteenths += n.sixteenths;
        }
    }

    // The doubling voice: a chord tone a third to a sixth below the melody.
    void secondLine(double t, double length, int midi, double velocity, int firstBar, int sixteenths) {
        // The melody counts its sixteenths from the start of the section. With 4 beats and first
        // bar 8, sixteenth 36 lies in bar 10 at position 4.
        const int barIndex = firstBar + sixteenths / (r_.beats * 4);
        const ChordSymbol* chord = chordOfBar(barIndex, sixteenths % (r_.beats * 4));
        // Three semitones below is the fallback where no chord is known. Otherwise the tone
        // nearest to four semitones below wins: under 72 with C major the range is 63 to 69, and
        // 67 is chosen over 64.
        int below = midi - 3;
        if (chord != nullptr) below = nearestChordTone(*chord, midi - 4, midi - 9, midi - 3);
        second_.push_back({t, length, below, velocity * 0.8});
    }

    // Follows the form to find the section a bar of the piece belongs to. Bars of the intro and
    // bars after the last section give null. The pointer leads into the recipe.
    const ChordSymbol* chordOfBar(int bar, int sixteenth) const {
        int at = r_.introBars;
        if (bar < at) return nullptr;
        for (const std::string& name : r_.form) {
            const MusicRecipe::Section* s = r_.section(name);
            const int n = static_cast<int>(s->bars.size());
            if (bar < at + n) return &chordAt(s->bars[static_cast<std::size_t>(bar - at)], sixteenth, r_.beats);
            at += n;
        }
        return nullptr;
    }

    // Folds tones that lie 14 or more semitones above the octave's C down by octaves, so chords
    // with different roots stay in one register. G7 in octave 4 is 67, 71, 74, 77 and becomes 62,
    // 65, 67, 71. The result is sorted because the arpeggio takes the first entry as the lowest.
    std::vector<int> voicing(const ChordSymbol& chord, int octave) const {
        std::vector<int> v;
        const int base = (octave + 1) * 12;
        for (int t : chord.tones) {
            int m = base + chord.root + t;
            while (m >= base + 14) m -= 12;
            v.push_back(m);
        }
        std::sort(v.begin(), v.end());
        return v;
    }

    // Plays harmony, bass and drums of one bar; index counts bars from the start of the piece,
    // intro included. The bar is divided among its chords just as in chordAt, so melody and
    // accompaniment change chords together.
    void accompany(const std::vector<ChordSymbol>& bar, int index, bool sectionStart, bool sectionEnd) {
        const double start = index * barSeconds_;
        const int steps = r_.beats * 4;
        const int per = std::max(1, steps / static_cast<int>(bar.size()));
        for (std::size_t c = 0; c < bar.size(); ++c) {
            const ChordSymbol& chord = bar[c];
            const double t0 = start + static_cast<double>(c) * per * sixteenth_;
            const double span = per * sixteenth_;
            harmonise(chord, t0, span, per);
            bassLine(chord, t0, per, c + 1 < bar.size() ? bar[c + 1] : chord);
        }
        drumBar(start, sectionStart, sectionEnd);
    }

    void harmonise(const ChordSymbol& chord, double t0, double span, int per) {
        const std::vector<int> v = voicing(chord, r_.harmonyOctave);
        const std::string& style = r_.harmonyStyle;
        if (style == "none") return;
        if (style == "pad") {
            for (int m : v) harmony_.push_back({t0, span * 0.98, m, 0.7});
        } else if (style == "arpeggio" || style == "arpeggio16") {
            const int stepLength = style == "arpeggio" ? 2 : 1;
            // Up through the chord to the octave of its lowest tone and down again: 60, 64, 67
            // becomes 60, 64, 67, 72, 67, 64. The lowest tone is left off the end, or it would
            // sound twice when the cycle starts over.
            std::vector<int> cycle = v;
            cycle.push_back(v.front() + 12);
            for (int i = static_cast<int>(v.size()) - 1; i > 0; --i) cycle.push_back(v[static_cast<std::size_t>(i)]);
            int k = 0;
            for (int s = 0; s < per; s += stepLength, ++k) {
                const int m = cycle[static_cast<std::size_t>(k) % cycle.size()];
                // Notes last 1.6 steps, so each rings into the next. The first one under a chord
                // is louder and marks the change.
                harmony_.push_back({t0 + s * sixteenth_, stepLength * sixteenth_ * 1.6, m, s == 0 ? 0.85 : 0.65});
            }
        } else {
            // Block chords on chosen sixteenths of each beat group.
            std::vector<int> hits;
            if (style == "block") {
                for (int s = 0; s < per; s += 8) hits.push_back(s);
                if (hits.empty()) hits.push_back(0);
            } else if (style == "march") {
                for (int s = 0; s < per; s += 4) hits.push_back(s);
            } else if (style == "offbeat") {
                for (int s = 2; s < per; s += 4) hits.push_back(s);
            } else if (style == "waltz") {
                // Leaves the first beat to the bass, whose waltz style plays only there. A chord
                // of one beat or less gets no hit in this style.
                for (int s = 4; s < per; s += 4) hits.push_back(s);
            } else if (style == "stab") {
                for (int s : {0, 6, 12}) {
                    if (s < per) hits.push_back(s);
                }
            } else {
                // Style words are not checked by the parser; an unknown one gives a single chord
                // at the start of its span.
                hits.push_back(0);
            }
            const double length = style == "block" ? std::min(span, 6 * sixteenth_) : 2.5 * sixteenth_;
            for (int s : hits) {
                for (int m : v) harmony_.push_back({t0 + s * sixteenth_, length, m, 0.62});
            }
        }
    }

    void bassLine(const ChordSymbol& chord, double t0, int per, const ChordSymbol& next) {
        const int base = (r_.bassOctave + 1) * 12;
        // A slash chord puts its own bass under the harmony. The fold below keeps the note between
        // 4 semitones under the octave's C and 7 above it: in octave 2, G stays at 43 while A goes
        // from 45 to 33.
        int root = base + (chord.bass >= 0 ? chord.bass : chord.root);
        if (root >= base + 8) root -= 12;
        // Chords without a perfect fifth use their last tone instead, the 6 of dim or the 8 of
        // aug, so that the bass does not clash with the altered fifth.
        const int fifth = root + (std::find(chord.tones.begin(), chord.tones.end(), 7) != chord.tones.end() ? 7 : chord.tones.back());
        const std::string& style = r_.bassStyle;
        auto add = [&](int s, int length, int midi, double velocity) {
            // Drops a note that starts after the chord's share of the bar and cuts one that would
            // reach past it. The styles below can thus be written for a full bar: with per 4, a
            // note of length 8 lasts 4.
            if (s < per) bass_.push_back({t0 + s * sixteenth_, std::min(length, per - s) * sixteenth_ * 0.9, midi, velocity});
        };
        if (style == "root") {
            add(0, per >= 16 ? 8 : per, root, 1.0);
            if (per >= 16) add(8, 8, root, 0.85);
        } else if (style == "root-fifth") {
            add(0, 8, root, 1.0);
            if (per > 8) add(8, 8, fifth > root + 7 ? fifth - 12 : fifth, 0.85);
            if (per == 12) add(8, 4, fifth, 0.8);
        } else if (style == "walking") {
            // Simply the second tone of the chord, so it is 5 for sus4 and the fifth for a power
            // chord.
            const int third = root + chord.tones[std::min<std::size_t>(1, chord.tones.size() - 1)];
            int nextRoot = base + next.root;
            if (nextRoot >= base + 8) nextRoot -= 12;
            const int approach = nextRoot + (nextRoot > root ? -1 : 1);
            const int line[] = {root, third, fifth, approach};
            for (int beat = 0; beat * 4 < per; ++beat) add(beat * 4, 4, line[beat % 4], beat == 0 ? 1.0 : 0.85);
        } else if (style == "octave") {
            for (int s = 0; s < per; s += 2) add(s, 2, (s / 2) % 2 == 0 ? root : root + 12, (s % 8) == 0 ? 1.0 : 0.8);
        } else if (style == "gallop") {
            // One long and two short notes on each beat (2 + 1 + 1 sixteenths). The last short one
            // alternates between fifth and root.
            for (int s = 0; s < per; s += 4) {
                add(s, 2, root, 1.0);
                add(s + 2, 1, root, 0.7);
                add(s + 3, 1, (s / 4) % 2 == 0 ? fifth : root, 0.75);
            }
        } else if (style == "waltz") {
            add(0, 4, root, 1.0);
        } else {
            add(0, per, root, 1.0);
        }
    }

    void hit(double t, synth::Drum drum, double velocity, double pitch = 1.0) { drums_.push_back({t, drum, velocity, pitch}); }

    // Each style is a set of positions on the sixteenths of the bar, where 4 and 12 are the second
    // and fourth beat. A 3-beat bar has only 12 steps, so hits at 12 or 14 drop out by themselves.
    // An unknown style word stays silent.
    void drumBar(double start, bool sectionStart, bool sectionEnd) {
        using synth::Drum;
        const std::string& style = r_.drums;
        const int steps = r_.beats * 4;
        auto at = [&](int s) { return start + s * sixteenth_; };
        if (style == "none") return;
        // Only the louder styles mark a section with a crash at its start and a fill at its end.
        if (sectionStart && (style == "pop" || style == "drive" || style == "march" || style == "fanfare" || style == "gallop")) {
            hit(at(0), Drum::Crash, 0.7);
        }
        for (int s = 0; s < steps; ++s) {
            const bool beat = s % 4 == 0;
            if (style == "soft") {
                if (s == 0 || s == 10) hit(at(s), Drum::Kick, 0.55);
                if (s % 2 == 0) hit(at(s), Drum::Shaker, beat ? 0.5 : 0.32);
                if (r_.beats == 4 && (s == 4 || s == 12)) hit(at(s), Drum::Snare, 0.25);
            } else if (style == "pop") {
                if (s == 0 || s == 6 || s == 8) hit(at(s), Drum::Kick, 0.85);
                if (s == 4 || s == 12) hit(at(s), Drum::Snare, 0.7);
                if (s % 2 == 0) hit(at(s), Drum::Hat, beat ? 0.6 : 0.4);
            } else if (style == "drive") {
                if (beat) hit(at(s), Drum::Kick, 0.9);
                if (s == 4 || s == 12) hit(at(s), Drum::Snare, 0.8);
                if (s % 4 == 2) hit(at(s), Drum::OpenHat, 0.5);
                else if (s % 2 == 0) hit(at(s), Drum::Hat, 0.5);
            } else if (style == "gallop") {
                if (s % 4 == 0) hit(at(s), Drum::Kick, 0.8);
                if (s % 4 == 2 || s % 4 == 3) hit(at(s), Drum::Tom, 0.45, 1.3);
                if (s == 4 || s == 12) hit(at(s), Drum::Snare, 0.6);
                hit(at(s), Drum::Hat, beat ? 0.4 : 0.25);
            } else if (style == "march") {
                if (s == 0 || s == 8) hit(at(s), Drum::Kick, 0.8);
                if (beat) hit(at(s), Drum::Snare, 0.6);
                else if (s % 2 == 0 && (s == 6 || s == 14)) hit(at(s), Drum::Snare, 0.35);
            } else if (style == "fanfare") {
                if (s == 0) hit(at(s), Drum::Timpani, 0.9, 1.0);
                if (s == 8 && steps == 16) hit(at(s), Drum::Timpani, 0.7, 0.75);
                if (beat) hit(at(s), Drum::Snare, 0.35);
            } else if (style == "waltz") {
                if (s == 0) hit(at(s), Drum::Kick, 0.6);
                if (s == 4 || s == 8) hit(at(s), Drum::Hat, 0.35);
            } else if (style == "shuffle") {
                if (s == 0 || s == 8) hit(at(s), Drum::Kick, 0.8);
                if (s == 4 || s == 12) hit(at(s), Drum::Snare, 0.6);
                if (s % 4 == 0 || s % 4 == 3) hit(at(s), Drum::Hat, 0.4);
            }
        }
        // Four snare hits rising from 0.35 to 0.65 on the last beat, on top of the pattern's own
        // hits.
        if (sectionEnd && (style == "pop" || style == "drive" || style == "march" || style == "fanfare" || style == "gallop")) {
            // A fill into the next section.
            for (int s = steps - 4; s < steps; ++s) hit(at(s), Drum::Snare, 0.35 + 0.1 * (s - steps + 4));
        }
    }

    // Closes a piece played once with a held triad on the tonic in the bar after the last section.
    // Mode minor ends on a minor triad, all other modes on a major one. The melodies have to be
    // placed already, because the lead takes the chord tone nearest to its last note.
    void finalChord(int bar) {
        const double t = bar * barSeconds_;
        const double length = barSeconds_ * 0.95;
        ChordSymbol tonic;
        tonic.root = r_.tonic;
        tonic.tones = r_.mode == "minor" ? std::vector<int>{0, 3, 7} : std::vector<int>{0, 4, 7};
        for (int m : voicing(tonic, r_.harmonyOctave)) harmony_.push_back({t, length, m, 0.75});
        int root = (r_.bassOctave + 1) * 12 + r_.tonic;
        if (root >= (r_.bassOctave + 1) * 12 + 8) root -= 12;
        bass_.push_back({t, length, root, 1.0});
        lead_.push_back({t, length, nearestChordTone(tonic, lead_.empty() ? centre_ : lead_.back().midi, centre_ - 8, centre_ + 10), 0.95});
        // The quiet style ends without drums, like a piece that has none.
        if (r_.drums != "none" && r_.drums != "soft") {
            hit(t, synth::Drum::Crash, 0.8);
            hit(t, r_.drums == "fanfare" ? synth::Drum::Timpani : synth::Drum::Kick, 0.9);
        }
    }

    const MusicRecipe& r_;
    synth::Rng rng_;
    std::vector<int> scale_;
    double barSeconds_ = 2.0;
    double sixteenth_ = 0.125;
    double lengthSeconds_ = 0;
    int centre_ = 72;
    int repeated_ = 0;  // how often the last composed note came again in a row
    // Filled by compose and read by render. Times are absolute, so the notes of a list need not be
    // in order.
    std::vector<Note> lead_, second_, harmony_, bass_;
    // Time in seconds, drum, velocity and pitch; render unpacks them in this order.
    std::vector<std::tuple<double, synth::Drum, double, double>> drums_;
};

}  // namespace

// The pointer leads into sections and is no longer valid once that vector grows. Null means there
// is no such section.
const MusicRecipe::Section* MusicRecipe::section(const std::string& name) const {
    for (const Section& s : sections) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

bool parseMusicRecipe(const std::string& text, const std::string& fileName, MusicRecipe& out, std::string& error) {
    DataLines source;
    source.parse(text, fileName);
    return parseMusicRecipe(source, out, error);
}

// Starts from the defaults of MusicRecipe, takes the lines in turn and stops at the first fault,
// with out filled up to there. Checks that need the whole recipe wait until the end, because the
// order of most lines is free.
bool parseMusicRecipe(const DataLines& source, MusicRecipe& out, std::string& error) {
    out = MusicRecipe{};
    // 0 stands for no particular line; a fault then names only the file. It is set back to 0 for
    // the checks after the loop.
    std::uint32_t number = 0;
    auto fail = [&](const std::string& why) {
        error = number == 0 ? source.path() + ": " + why : source.where(number) + why;
        return false;
    };
    auto toInt = [](const std::string& s, int& v) {
        try {
            // stoi stops quietly at the first character it cannot use, so "12x" would pass as 12
            // without the comparison. It throws for text without a number or one too large, and
            // that counts as a fault too.
            std::size_t used = 0;
            v = std::stoi(s, &used);
            return used == s.size();
        } catch (...) {
            return false;
        }
    };
    auto toDouble = [](const std::string& s, double& v) {
        try {
            std::size_t used = 0;
            v = std::stod(s, &used);
            return used == s.size();
        } catch (...) {
            return false;
        }
    };
    for (const DataLine& sourceLine : source.lines()) {
        number = sourceLine.number;
        const std::string& line = sourceLine.text;
        std::vector<std::string> w = musicWords(line);
        if (w.empty()) continue;
        const std::string& key = w[0];
        if (key == "title") {
            // Taken from the line itself and not from the words, which would lose the spacing
            // inside the title.
            out.title = line.substr(line.find("title") + 5);
        } else if (key == "tempo") {
            if (w.size() != 2 || !toDouble(w[1], out.tempo) || out.tempo < 30 || out.tempo > 240) return fail("tempo needs 30-240");
        } else if (key == "beats") {
            if (w.size() != 2 || !toInt(w[1], out.beats) || (out.beats != 3 && out.beats != 4)) return fail("beats is 3 or 4");
        } else if (key == "key") {
            std::size_t at = 0;
            // The tonic has to use up its whole word, so "Am" is refused here; the mode is a word
            // of its own.
            if (w.size() != 3 || (out.tonic = pitchClass(w[1], at)) < 0 || at != w[1].size()) return fail("key TONIC MODE");
            out.mode = w[2];
            if (out.mode != "major" && out.mode != "minor" && out.mode != "yo" && out.mode != "dorian" && out.mode != "mixolydian") {
                return fail("unknown mode " + out.mode);
            }
        } else if (key == "seed") {
            int seed = 0;
            if (w.size() != 2 || !toInt(w[1], seed) || seed < 0) return fail("seed needs a number");
            out.seed = static_cast<std::uint64_t>(seed);
        } else if (key == "once") {
            out.once = true;
        } else if (key == "intro") {
            if (w.size() != 2 || !toInt(w[1], out.introBars) || out.introBars < 0 || out.introBars > 8) return fail("intro 0-8");
        } else if (key == "repeat") {
            if (w.size() != 2 || !toDouble(w[1], out.repeatSeconds) || out.repeatSeconds < 0 || out.repeatSeconds > 600) {
                return fail("repeat needs seconds");
            }
        } else if (key == "reverb") {
            if (w.size() != 2 || !toDouble(w[1], out.reverb) || out.reverb < 0 || out.reverb > 1) return fail("reverb 0-1");
        } else if (key == "form") {
            // The names are checked after the last line, since the sections may follow the form.
            out.form.assign(w.begin() + 1, w.end());
        } else if (key == "section") {
            if (w.size() < 3) return fail("section NAME chords");
            MusicRecipe::Section s;
            s.name = w[1];
            std::vector<ChordSymbol> bar;
            // Runs one past the last word so that the end of the line closes the final bar like a
            // "|" does; the size is tested first, so w[i] is not read there. "C | F G" gives a bar
            // with C and a bar with F and G. A "|" at the very end leaves an empty bar and is
            // refused.
            for (std::size_t i = 2; i <= w.size(); ++i) {
                if (i == w.size() || w[i] == "|") {
                    if (bar.empty()) return fail("an empty bar");
                    s.bars.push_back(bar);
                    bar.clear();
                    continue;
                }
                ChordSymbol c;
                if (!parseChord(w[i], c)) return fail("unknown chord " + w[i]);
                bar.push_back(c);
            }
            if (s.bars.empty()) return fail("a section without bars");
            if (out.section(s.name) != nullptr) return fail("section " + s.name + " given twice");
            out.sections.push_back(s);
        } else if (key == "melody") {
            if (w.size() < 3) return fail("melody SECTION notes");
            MusicRecipe::Section* s = nullptr;
            // The section has to stand above its melody. Several melody lines for one section
            // append to each other, so a long melody can be split.
            for (auto& candidate : out.sections) {
                if (candidate.name == w[1]) s = &candidate;
            }
            if (s == nullptr) return fail("melody for an unknown section " + w[1]);
            for (std::size_t i = 2; i < w.size(); ++i) {
                const std::size_t slash = w[i].find('/');
                int length = 0;
                // A length may go up to 64 sixteenths, so a note can be held across bar lines.
                if (slash == std::string::npos || !toInt(w[i].substr(slash + 1), length) || length < 1 || length > 64) {
                    return fail("a note is NOTE/SIXTEENTHS: " + w[i]);
                }
                const std::string name = w[i].substr(0, slash);
                const int midi = name == "R" ? -1 : parseNote(name);
                // A text that is no note comes back as -1 and fails the same range check; R alone
                // may carry -1, as a rest.
                if (name != "R" && (midi < 24 || midi > 108)) return fail("unknown note " + name);
                s->melody.push_back({midi, length});
            }
        } else if (key == "lead" || key == "harmony" || key == "bass" || key == "second") {
            if (w.size() < 2 || synth::instrumentNamed(w[1]) == nullptr) return fail("unknown instrument");
            int octave = 0;
            if (key == "lead") {
                out.lead = w[1];
                if (w.size() > 2 && (!toInt(w[2], octave) || octave < 2 || octave > 7)) return fail("octave 2-7");
                if (w.size() > 2) out.leadOctave = octave;
            } else if (key == "second") {
                // The second voice takes no octave, since its pitch follows from the lead.
                out.second = w[1];
            } else {
                // The instrument is checked but the style is not; harmonise and bassLine have a
                // fallback for words they do not know.
                if (w.size() < 3) return fail(key + " INSTRUMENT STYLE [OCTAVE]");
                if (w.size() > 3 && (!toInt(w[3], octave) || octave < 1 || octave > 6)) return fail("octave 1-6");
                if (key == "harmony") {
                    out.harmony = w[1];
                    out.harmonyStyle = w[2];
                    if (w.size() > 3) out.harmonyOctave = octave;
                } else {
                    out.bass = w[1];
                    out.bassStyle = w[2];
                    if (w.size() > 3) out.bassOctave = octave;
                }
            }
        } else if (key == "drums") {
            if (w.size() != 2) return fail("drums STYLE");
            out.drums = w[1];
        } else if (key == "rhythm") {
            if (w.size() != 2) return fail("rhythm FAMILY");
            out.rhythm = w[1];
        } else {
            return fail("unknown line " + key);
        }
    }
    number = 0;
    if (out.form.empty()) return fail("no form");
    for (const std::string& name : out.form) {
        if (out.section(name) == nullptr) return fail("the form names an unknown section " + name);
    }
    // Done last because a beats line may come after the melody. Four bars of 4 beats need exactly
    // 64 sixteenths; a longer melody would run into the next section, as its notes are timed from
    // the section's start.
    for (const auto& s : out.sections) {
        if (s.melody.empty()) continue;
        int total = 0;
        for (const MelodyNote& n : s.melody) total += n.sixteenths;
        if (total != static_cast<int>(s.bars.size()) * out.beats * 4) {
            return fail("the melody of section " + s.name + " does not fill its bars");
        }
    }
    return true;
}

bool loadMusicRecipe(const std::string& path, MusicRecipe& out, std::string& error) {
    DataLines source;
    return source.read(path, error) && parseMusicRecipe(source, out, error);
}

synth::Buffer renderMusic(const MusicRecipe& recipe) {
    Composer composer(recipe);
    composer.compose();
    return composer.render();
}

// Encodes mono samples at a variable bit rate and collects the whole stream in memory. The file is
// written only at the end, so settings the encoder refuses leave no file behind. False also when
// writing fails.
bool writeOggVorbis(const std::string& path, const std::vector<std::int16_t>& samples, int rate, std::uint32_t serial,
                    float quality) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, rate, quality) != 0) {
        vorbis_info_clear(&vi);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "qv-kit");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, static_cast<int>(serial));
    std::vector<std::uint8_t> bytes;
    ogg_packet header, comments, codebooks;
    // The three header packets open the stream in this order. Flushing them below ends their page,
    // because Vorbis audio has to begin on a fresh one.
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page page;
    auto writePage = [&](const ogg_page& p) {
        bytes.insert(bytes.end(), p.header, p.header + p.header_len);
        bytes.insert(bytes.end(), p.body, p.body + p.body_len);
    };
    while (ogg_stream_flush(&os, &page) != 0) writePage(page);
    constexpr std::size_t kBlock = 4096;
    std::size_t at = 0;
    bool done = false;
    while (!done) {
        const std::size_t n = std::min(kBlock, samples.size() - at);
        if (n == 0) {
            // A count of 0 tells the encoder that the input has ended; it then marks its last
            // packet as the end of the stream. Empty input gets here on the first pass.
            vorbis_analysis_wrote(&vd, 0);
        } else {
            // The buffer belongs to the encoder and is handed back by vorbis_analysis_wrote with
            // the number of samples filled in. The samples are scaled to -1 to 1.
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (std::size_t i = 0; i < n; ++i) buffer[0][i] = static_cast<float>(samples[at + i]) / 32768.0f;
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            at += n;
        }
        // A block of input may give no packet, one or several, so each stage is drained before
        // more samples go in.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet) != 0) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page) != 0) {
                    writePage(page);
                    if (ogg_page_eos(&page) != 0) done = true;
                }
            }
        }
        // Leaves the loop even if the last page is not full and has not come out yet; the flush
        // below fetches it.
        if (n == 0) done = true;
    }
    while (ogg_stream_flush(&os, &page) != 0) writePage(page);
    // The block and the encoder state refer to vi, so vi is cleared last.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return writeOutputFile(path, bytes);
}

// Renders every track of the range and writes it to outFolder. A track that fails is reported and
// the others still go on, but the result is then false.
bool writeMusicDisc(const std::string& dataDir, const std::string& outFolder) {
    std::error_code ec;
    // The error code is not looked at; if the folder is missing, writing the label right after
    // fails and ends the call.
    std::filesystem::create_directories(outFolder, ec);
    if (!writeOutputFile(outFolder + "/LABEL.TXT", std::string_view("QVL\n"))) return false;
    constexpr int kFirstTrack = 2;
    constexpr int kLastTrack = 34;
    // Shared by all workers: each increment hands out one number, so no track is rendered twice. A
    // worker stops when its number lies past the last track.
    std::atomic<int> next{kFirstTrack};
    std::atomic<bool> ok{true};
    // Keeps the messages of different threads from mixing.
    std::mutex report;
    auto worker = [&] {
        for (int track = next++; track <= kLastTrack; track = next++) {
            char name[32];
            std::snprintf(name, sizeof name, "track%02d.txt", track);
            MusicRecipe recipe;
            std::string error;
            if (!loadMusicRecipe(dataDir + "/music/" + name, recipe, error)) {
                std::lock_guard<std::mutex> lock(report);
                std::fprintf(stderr, "qv-kit: %s\n", error.c_str());
                ok = false;
                continue;
            }
            const std::vector<std::int16_t> pcm = synth::toPcm16(renderMusic(recipe));
            std::snprintf(name, sizeof name, "/TRACK%02d.OGG", track);
            // The track number goes into the serial, so each stream has its own.
            if (!writeOggVorbis(outFolder + name, pcm, synth::kRate, static_cast<std::uint32_t>(0x51560000 + track), 0.25f)) {
                std::lock_guard<std::mutex> lock(report);
                std::fprintf(stderr, "qv-kit: cannot write %s%s\n", outFolder.c_str(), name);
                ok = false;
            }
        }
    };
    // hardware_concurrency may return 0 when the number is unknown, hence the lower bound of 1.
    // The calling thread works too, so one thread fewer is started; with one core there are none.
    const unsigned cores = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    std::vector<std::thread> threads;
    for (unsigned i = 1; i < cores; ++i) threads.emplace_back(worker);
    worker();
    // All threads have to end before ok is read and before the locals they use by reference go
    // away.
    for (std::thread& t : threads) t.join();
    return ok;
}

}  // namespace kit
