/*
 * Turns two text files of recipes into the game's sound effects and voice clips, and writes them
 * out as WAV files. Each line of effects.txt goes through renderEffect, which hands its options to
 * one small generator and then filters, fades or loops, and levels the result. voices.txt is
 * checked as a whole and expanded into one job per clip; the synthesiser speaks the words for all
 * the jobs first, and voiceClip then shapes them into shouts. renderAllWaves spreads both kinds of
 * job over threads and fills a table indexed by effect number, which writeWaveFolder saves.
 * Seconds are the unit of time throughout, converted by samplesOf where samples are needed.
 */
#include "tools/kit/SoundEffects.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <thread>

#include "engine/SoundManager.h"
#include "tools/kit/DataReader.h"
#include "tools/kit/Speech.h"
#include "tools/kit/WaveFile.h"

namespace kit {
namespace {

using synth::Buffer;
using synth::Rng;
using synth::samplesOf;
constexpr double kSoundPi = 3.14159265358979323846;
constexpr double kRate = synth::kRate;

// The options of one recipe line, kept as text and converted only when a generator asks for them,
// so each generator supplies its own defaults.
struct Params {
    std::map<std::string, std::string> values;
    bool loop = false;

    double number(const std::string& key, double fallback) const {
        auto it = values.find(key);
        if (it == values.end()) return fallback;
        try {
            // stod reads a leading number and ignores what follows, so "0.5s" gives 0.5, while
            // "fast" throws and ends in the fallback.
            return std::stod(it->second);
        } catch (...) {
            return fallback;
        }
    }
    std::string text(const std::string& key, const std::string& fallback) const {
        auto it = values.find(key);
        return it == values.end() ? fallback : it->second;
    }
};

// Adds a sound to the buffer from the given second on, lengthening the buffer where needed. Sounds
// that overlap are summed, so generators can place their parts in any order and leave the final
// level to renderEffect.
void mixAt(Buffer& out, const Buffer& in, double start, double gain) {
    const std::size_t first = samplesOf(start);
    synth::ensureLength(out, first + in.size());
    for (std::size_t i = 0; i < in.size(); ++i) out[first + i] += static_cast<float>(in[i] * gain);
}

// A sine chirp from f0 to f1 with a smooth bell envelope.
void chirp(Buffer& out, double start, double length, double f0, double f1, double gain) {
    const std::size_t first = samplesOf(start);
    const std::size_t n = samplesOf(length);
    synth::ensureLength(out, first + n);
    double phase = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double u = static_cast<double>(i) / static_cast<double>(n);
        // The phase is accumulated in turns, sample by sample, so the tone stays continuous while
        // its frequency slides; computing it from the time and the current frequency would bend
        // the sweep.
        phase += (f0 + (f1 - f0) * u) / kRate;
        out[first + i] += static_cast<float>(synth::sineTurns(phase) * std::sin(kSoundPi * u) * gain);
    }
}

// Applies a straight rise over the attack and an exponential decay that runs from the very first
// sample, not from the end of the attack. A decay of 300 brings the sound to about 37% after 1/300
// of a second. The smallest attack of 0.1 ms keeps a zero from dividing.
Buffer shaped(Buffer b, double attack, double decay) {
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        b[i] *= static_cast<float>(std::min(1.0, t / std::max(attack, 1e-4)) * std::exp(-t * decay));
    }
    return b;
}

// Gives the MIDI number of a note written as letter, sharps or flats, and one octave digit from 0
// to 8, or -1 for anything else. C4 is (4 + 1) * 12 + 0 = 60, F#5 is 6 * 12 + 6 = 78, and Bb3 is 4
// * 12 + 10 = 58.
int noteNumber(const std::string& name) {
    static const std::map<char, int> letters = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5}, {'G', 7}, {'A', 9}, {'B', 11}};
    if (name.size() < 2 || letters.count(name[0]) == 0) return -1;
    int pitch = letters.at(name[0]);
    std::size_t at = 1;
    while (at < name.size() && (name[at] == '#' || name[at] == 'b')) pitch += name[at++] == '#' ? 1 : -1;
    // Exactly one character must be left after the accidentals, so a missing octave and trailing
    // text are both refused.
    if (at + 1 != name.size() || name[at] < '0' || name[at] > '8') return -1;
    return (name[at] - '0' + 1) * 12 + pitch;
}

// Plays a comma-separated list of notes, each starting one gap after the one before. With a length
// above the gap, as in the defaults of 0.3 and 0.1, the notes ring over each other.
bool chime(const Params& p, Buffer& out, std::string& error) {
    const synth::Instrument* named = synth::instrumentNamed(p.text("instrument", "bell"));
    if (named == nullptr) {
        error = "unknown instrument";
        return false;
    }
    // A chime the game waits on dies away sooner than the instrument would in a tune.
    synth::Instrument ins = *named;
    // The release is changed on a copy, so the shared instrument keeps its own for the other
    // sounds that use it.
    ins.envelope.release = p.number("release", ins.envelope.release);
    if (ins.envelope.release < 0) {
        error = "release is a time in seconds, 0 or more";
        return false;
    }
    std::stringstream notes(p.text("notes", "C6"));
    std::string name;
    double t = 0.01;
    const double gap = p.number("gap", 0.1);
    const double length = p.number("length", 0.3);
    while (std::getline(notes, name, ',')) {
        // An empty name, as between two commas in a row, is also an unknown note and fails the
        // whole recipe.
        const int midi = noteNumber(name);
        if (midi < 0) {
            error = "unknown note " + name;
            return false;
        }
        synth::playNote(out, t, length, synth::midiFrequency(midi), 1.0, ins);
        t += gap;
    }
    return true;
}

// A telephone-like bell: two tones, 1320 and 1650 Hz, swapped 16 times a second. By default the
// rings start at 0 and 1.0 seconds and last 0.72 each, so the sound ends at 1.72.
void ring(const Params& p, Buffer& out) {
    const int rings = static_cast<int>(p.number("rings", 2));
    const double length = p.number("length", 0.7);     // each ring, held
    const double gap = p.number("gap", 1.0);           // from the start of one ring to the next
    const double release = p.number("release", 0.02);  // the bell dying away after it
    for (int r = 0; r < rings; ++r) {
        const std::size_t first = samplesOf(r * gap);
        const std::size_t n = samplesOf(length + release);
        synth::ensureLength(out, first + n);
        double a = 0, b = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) / kRate;
            a += 1320.0 / kRate;
            b += 1650.0 / kRate;
            // The bell's warble, softened so that each change of tone does not click.
            const double warble = 0.5 + 0.5 * std::tanh(6.0 * synth::sineTurns(t * 16.0));
            // Runs from 0 at the end of the held part to 1 at the end of the release. Its
            // complement is squared in the envelope below, so the bell falls quickly at first and
            // reaches silence exactly at the last sample. The lower limit keeps a release of 0
            // from dividing by zero.
            const double dying = std::clamp((t - length) / std::max(release, 1e-3), 0.0, 1.0);
            const double env = std::min(1.0, t / 0.01) * (1 - dying) * (1 - dying);
            out[first + i] += static_cast<float>((warble * synth::sineTurns(a) + (1 - warble) * synth::sineTurns(b)) * 0.35 * env);
        }
    }
}

// One very short falling chirp, by default from 2100 down to 1500 Hz in 40 ms.
void click(const Params& p, Buffer& out) {
    const double pitch = p.number("pitch", 1500);
    chirp(out, 0.0, p.number("length", 0.04), pitch * 1.4, pitch, 0.8);
}

// Scatters calls at random over the length, each a run of two or more short notes that slide up or
// down from one base pitch.
void birds(const Params& p, Buffer& out, Rng& rng) {
    const double length = p.number("length", 3);
    const int count = static_cast<int>(p.number("count", 5));
    const double pitch = p.number("pitch", 3000);
    for (int c = 0; c < count; ++c) {
        // Starting at least 0.6 seconds before the end gives a run time to sound. The length has
        // to be above 0.65 for the two limits to stay in order.
        double t = rng.range(0.05, length - 0.6);
        const int notes = 2 + rng.below(4);
        const double base = pitch * rng.range(0.85, 1.2);
        for (int k = 0; k < notes; ++k) {
            const double up = rng.chance(0.5) ? 1.3 : 0.8;
            chirp(out, t, rng.range(0.05, 0.11), base, base * up, rng.range(0.25, 0.45));
            t += rng.range(0.08, 0.16);
        }
    }
}

// An unbroken run of 40 ms chirps whose pitch sways by a quarter around the given one, with a
// little jitter. The gain follows half a sine over the length, so the song swells from near
// silence and dies away again.
void trill(const Params& p, Buffer& out, Rng& rng) {
    const double length = p.number("length", 2.5);
    const double pitch = p.number("pitch", 3000);
    for (double t = 0.05; t < length - 0.1; t += rng.range(0.035, 0.06)) {
        const double f = pitch * (1.0 + 0.25 * std::sin(t * 3.0) + rng.range(-0.08, 0.08));
        chirp(out, t, 0.04, f, f * rng.range(0.9, 1.2), 0.3 * std::sin(kSoundPi * t / length));
    }
}

// A quiet bed of noise for the flowing water, with many short chirps on top that rise to 1.6 times
// their first pitch, as bubbles do.
void brook(const Params& p, Buffer& out, Rng& rng) {
    const double length = p.number("length", 3);
    Buffer bed = synth::bandNoise(samplesOf(length), 900, 0.6, rng);
    mixAt(out, bed, 0, 0.25);
    for (double t = 0; t < length - 0.1; t += rng.range(0.02, 0.09)) {
        const double f = rng.range(500, 1500);
        chirp(out, t, rng.range(0.02, 0.05), f, f * 1.6, rng.range(0.05, 0.18));
    }
}

void cicada(const Params& p, Buffer& out, Rng& rng) {
    const double length = p.number("length", 3);
    const double pitch = p.number("pitch", 4000);
    // The number of swells in the whole sound, not per second. A whole number brings the swell
    // back to where it began, which a loop needs to pass its seam evenly.
    const double pulse = p.number("pulse", 8);
    Buffer band = synth::bandNoise(samplesOf(length), pitch, 6.0, rng);
    for (std::size_t i = 0; i < band.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Modulating the noise 95 times a second gives it the insect's rasp; the slower swell
        // below is what the ear hears as its pulse.
        const double am = 0.5 + 0.5 * synth::sineTurns(t * 95.0);
        const double swell = 0.6 + 0.4 * std::sin(2 * kSoundPi * t * pulse / length);
        band[i] *= static_cast<float>(am * swell);
    }
    mixAt(out, band, 0, 1.5);
}

void evening(const Params& p, Buffer& out, Rng& rng) {
    // Falling "kana-kana" calls, each a run of quick tones.
    const double length = p.number("length", 3);
    const double pitch = p.number("pitch", 3600);
    for (double t = 0.1; t < length - 0.8; t += rng.range(0.9, 1.3)) {
        double f = pitch;
        // Fifteen tones of 50 ms, one every 55 ms, each 1.5% lower than the last: from 3600 Hz the
        // fifteenth starts near 2910.
        for (double u = 0; u < 0.8; u += 0.055) {
            chirp(out, t + u, 0.05, f, f * 0.97, 0.3);
            f *= 0.985;
        }
    }
}

void windchime(const Params& p, Buffer& out, Rng& rng) {
    const synth::Instrument* bell = synth::instrumentNamed("bell");
    // C6, D6, E6, G6, A6 and C7, a pentatonic scale, so whichever notes happen to overlap still
    // agree. The bound passed to rng.below must match the number of notes here.
    static constexpr int notes[] = {84, 86, 88, 91, 93, 96};
    const double length = p.number("length", 3);
    const int count = static_cast<int>(p.number("count", 6));
    for (int c = 0; c < count; ++c) {
        synth::playNote(out, rng.range(0.02, length - 1.2), 0.2, synth::midiFrequency(notes[rng.below(6)]),
                        rng.range(0.5, 0.9), *bell);
    }
}

// Groups of two or more croaks, 70 ms apart, made with the speech vowel 'o' at a low pitch that
// drops by a tenth within each croak.
void frogs(const Params& p, Buffer& out, Rng& rng) {
    const double length = p.number("length", 3);
    const double pitch = p.number("pitch", 400);
    for (double t = 0.05; t < length - 0.3; t += rng.range(0.25, 0.5)) {
        const int croaks = 2 + rng.below(3);
        for (int k = 0; k < croaks; ++k) {
            const double f = pitch * rng.range(0.9, 1.1);
            synth::playVowel(out, t + k * 0.07, 0.05, 'o', f, f * 0.9, 0.25, rng);
        }
    }
}

void crickets(const Params& p, Buffer& out, Rng& rng) {
    const double length = p.number("length", 3);
    const double pitch = p.number("pitch", 4400);
    const double rate = p.number("rate", 3);
    // The jitter is only ever added, so the rate is an upper limit: 3 gives a group of four pulses
    // every 0.33 to 0.38 seconds.
    for (double t = 0.05; t < length - 0.3; t += 1.0 / rate + rng.range(0, 0.05)) {
        for (int k = 0; k < 4; ++k) chirp(out, t + k * 0.03, 0.025, pitch, pitch, 0.3);
    }
}

void wind(const Params& p, Buffer& out, Rng& rng) {
    const double length = p.number("length", 4);
    const std::size_t n = samplesOf(length);
    Buffer low = synth::bandNoise(n, 400, 1.2, rng);
    Buffer high = synth::bandNoise(n, 900, 3.0, rng);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // One swell over the whole length: 0 at the start, 1 in the middle and 0 again at the end,
        // so a loop joins where the wind is weakest.
        const double swell = 0.5 + 0.5 * std::sin(2 * kSoundPi * t / length - kSoundPi / 2);
        // The higher band comes in only with the swell, so a gust grows brighter as well as
        // louder. The low buffer doubles as the mix, which works because each sample is read
        // before it is replaced.
        low[i] = static_cast<float>((low[i] * 0.8 + high[i] * swell) * (0.4 + 0.6 * swell));
    }
    mixAt(out, low, 0, 1.0);
}

// Each caw is a falling 'a' with a 'k' laid on its beginning; the caws follow at 0.45 seconds,
// which leaves a pause after the 0.28 of the vowel.
void crow(const Params& p, Buffer& out, Rng& rng) {
    const int count = static_cast<int>(p.number("count", 2));
    for (int c = 0; c < count; ++c) {
        const double t = 0.05 + c * 0.45;
        synth::playVowel(out, t, 0.28, 'a', 520, 430, 0.6, rng);
        synth::playConsonant(out, t, 'k', 0.5, rng);
    }
}

void gong(const Params& p, Buffer& out) {
    const double pitch = p.number("pitch", 100);
    const double length = p.number("length", 4);
    // Pairs of frequency ratio and gain. The ratios are mostly not whole numbers, which is what
    // makes the tone metallic rather than like a string or a pipe.
    static constexpr double partials[][2] = {{1.0, 1.0}, {2.76, 0.5}, {5.4, 0.25}, {8.93, 0.12}, {1.5, 0.3}};
    const std::size_t n = samplesOf(length);
    synth::ensureLength(out, n);
    for (const auto& [ratio, gain] : partials) {
        double phase = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) / kRate;
            phase += pitch * ratio * (1.0 + 0.002 * std::sin(t * 3)) / kRate;
            // Higher partials die sooner: the decay is 1.1 per second for ratio 1 and about 3.5
            // for 8.93, so the strike is bright and the tail is a deep hum. The 4 ms rise keeps
            // the start from clicking.
            out[i] += static_cast<float>(synth::sineTurns(phase) * gain * 0.4 * std::exp(-t * (0.8 + ratio * 0.3)) *
                                         std::min(1.0, t / 0.004));
        }
    }
}

// A low murmur of noise with 10 ms snaps over it, at random moments, pitches and strengths.
void crackle(const Params& p, Buffer& out, Rng& rng) {
    const double length = p.number("length", 3);
    Buffer bed = synth::bandNoise(samplesOf(length), 300, 0.7, rng);
    mixAt(out, bed, 0, 0.12);
    for (double t = 0; t < length - 0.05; t += rng.range(0.01, 0.12)) {
        mixAt(out, shaped(synth::bandNoise(samplesOf(0.01), rng.range(1500, 5000), 2.0, rng), 0.0005, 300), t,
              rng.range(0.6, 1.6));
    }
}

// One hoofbeat, shared by stable and gallop: a thump whose pitch drops from 160 towards 70 Hz, and
// a shorter burst of noise at half its gain for the contact with the ground.
void hoof(Buffer& out, double t, double gain, Rng& rng) {
    Buffer thump(samplesOf(0.12));
    double phase = 0;
    for (std::size_t i = 0; i < thump.size(); ++i) {
        const double u = static_cast<double>(i) / kRate;
        phase += (70 + 90 * std::exp(-u * 40)) / kRate;
        thump[i] = static_cast<float>(synth::sineTurns(phase) * std::exp(-u * 35));
    }
    mixAt(out, thump, t, gain);
    mixAt(out, shaped(synth::bandNoise(samplesOf(0.04), 1800, 1.0, rng), 0.001, 80), t, gain * 0.5);
}

void stable(const Params& p, Buffer& out, Rng& rng) {
    const double length = p.number("length", 2.5);
    for (double t = 0.1; t < length - 0.3; t += rng.range(0.3, 0.7)) hoof(out, t, rng.range(0.4, 0.7), rng);
    // A snort: a short rush of noise falling in pitch.
    Buffer snort = shaped(synth::bandNoise(samplesOf(0.35), 700, 1.2, rng), 0.02, 7);
    mixAt(out, snort, length * 0.5, 1.4);
}

// Seven short vowels, 'e' and 'i' in turn, step down from 1.3 to 0.94 times the pitch, then a
// longer 'a' sinks to 0.55. Each vowel lasts 90 ms but the next comes after 85, so they run
// together as one shaking voice.
void whinny(const Params& p, Buffer& out, Rng& rng) {
    const double pitch = p.number("pitch", 600);
    double t = 0.05;
    for (int k = 0; k < 7; ++k) {
        const double f = pitch * (1.3 - 0.06 * k);
        synth::playVowel(out, t, 0.09, k % 2 == 0 ? 'e' : 'i', f * 1.05, f * 0.92, 0.5, rng);
        t += 0.085;
    }
    synth::playVowel(out, t, 0.3, 'a', pitch * 0.8, pitch * 0.55, 0.5, rng);
}

// Bursts of high noise that follow so closely that they merge into a rustle, with the gain rising
// and falling once over the length.
void straw(const Params& p, Buffer& out, Rng& rng) {
    const double length = p.number("length", 1.5);
    for (double t = 0.02; t < length - 0.1; t += rng.range(0.005, 0.03)) {
        mixAt(out, shaped(synth::bandNoise(samplesOf(0.03), rng.range(2500, 6000), 1.5, rng), 0.002, 90), t,
              rng.range(0.1, 0.4) * std::sin(kSoundPi * t / length));
    }
}

// The murmur shared by crowd and cheer: two bands of noise, the lower at 0.45 of the brightness,
// with voices mixed straight into them. The level scales noise and voices alike, so their balance
// stays the same. Voices that start near the end can run past the length.
Buffer crowdBed(double length, double level, double brightness, Rng& rng) {
    const std::size_t n = samplesOf(length);
    Buffer bed = synth::bandNoise(n, brightness, 0.8, rng);
    Buffer low = synth::bandNoise(n, brightness * 0.45, 1.0, rng);
    for (std::size_t i = 0; i < n; ++i) bed[i] = static_cast<float>((bed[i] + low[i]) * 0.5 * level);
    // Voices in the crowd: many short vowels at random pitches.
    static constexpr char vowels[] = {'a', 'o', 'e', 'u', 'i'};
    for (double t = 0; t < length; t += rng.range(0.01, 0.05)) {
        const double f0 = rng.range(100, 260);
        synth::playVowel(bed, t, rng.range(0.08, 0.25), vowels[rng.below(5)], f0, f0 * rng.range(0.85, 1.15),
                         level * rng.range(0.03, 0.09), rng);
    }
    return bed;
}

void crowd(const Params& p, Buffer& out, Rng& rng) {
    mixAt(out, crowdBed(p.number("length", 5), p.number("level", 0.6), p.number("brightness", 1400), rng), 0, 1.0);
}

// The crowd bed with longer, louder vowels on top whose pitch holds or rises, as in shouting.
void cheer(const Params& p, Buffer& out, Rng& rng) {
    const double length = p.number("length", 4);
    Buffer bed = crowdBed(length, 1.0, 2200, rng);
    for (double t = 0; t < length; t += rng.range(0.05, 0.15)) {
        const double f0 = rng.range(180, 380);
        synth::playVowel(bed, t, rng.range(0.3, 0.7), rng.chance(0.6) ? 'a' : 'o', f0, f0 * rng.range(1.0, 1.3),
                         rng.range(0.08, 0.16), rng);
    }
    // A loop has to be as loud at its end as at its start, so the rise and fall is left to sounds
    // played once.
    if (!p.loop) {
        // A stir that rises and settles.
        for (std::size_t i = 0; i < bed.size(); ++i) {
            const double u = static_cast<double>(i) / static_cast<double>(bed.size());
            // The peak comes at about 36% of the buffer and the sound is back to nothing at about
            // 71%, where the limit of 1 holds it for the rest; without that limit the sine would
            // turn negative and the noise would return.
            bed[i] *= static_cast<float>(std::sin(kSoundPi * std::min(1.0, u * 1.4)));
        }
    }
    mixAt(out, bed, 0, 1.0);
}

void gate(const Params&, Buffer& out, Rng& rng) {
    // The clang of the gates, then the bell.
    for (int k = 0; k < 3; ++k) {
        // Three narrow bands at 900, 1400 and 1900 Hz, started 12 ms apart, so the clang sounds
        // like several pieces of metal and not like one.
        mixAt(out, shaped(synth::bandNoise(samplesOf(0.4), 900 + 500 * k, 8.0, rng), 0.001, 9), 0.0 + 0.012 * k, 2.0);
    }
    const synth::Instrument* bell = synth::instrumentNamed("bell");
    for (int k = 0; k < 6; ++k) synth::playNote(out, 0.1 + k * 0.12, 0.1, synth::midiFrequency(88), 0.8, *bell);
}

// Two clicks 90 ms apart, the second lower, longer and softer.
void shutter(const Params&, Buffer& out, Rng& rng) {
    mixAt(out, shaped(synth::bandNoise(samplesOf(0.03), 3000, 1.5, rng), 0.0005, 150), 0.0, 1.5);
    mixAt(out, shaped(synth::bandNoise(samplesOf(0.05), 2200, 1.2, rng), 0.0005, 90), 0.09, 1.2);
}

// A steady hiss and separate drops, both driven by the density. It must be above 0, as it divides
// below.
void rain(const Params& p, Buffer& out, Rng& rng) {
    const double length = p.number("length", 4);
    const double density = p.number("density", 200);
    mixAt(out, synth::bandNoise(samplesOf(length), 2500, 0.5, rng), 0, 0.08 + density / 4000);
    // The gap averages 1 / density, so 200 gives steps of 0 to 10 ms and about 200 drops a second.
    for (double t = 0; t < length; t += rng.range(0.0, 2.0 / density)) {
        mixAt(out, shaped(synth::bandNoise(samplesOf(0.012), rng.range(2000, 7000), 3.0, rng), 0.0005, 300), t,
              rng.range(0.1, 0.5));
    }
}

// Lays six strides into the length whatever it is, so the length sets the pace and a loop holds
// whole strides. With 2.4 seconds a stride is 0.4: beats at 0, 56 and 112 ms, then a gap of 288.
void gallop(const Params& p, Buffer& out, Rng& rng) {
    const double length = p.number("length", 2.4);
    const int horses = static_cast<int>(p.number("horses", 1));
    // Three beats of a gallop and a gap, about 2.4 strides a second.
    const double stride = length / 6.0;
    for (int h = 0; h < horses; ++h) {
        // Each further horse starts 0.37 of a stride after the one before, so that their beats do
        // not fall together.
        const double offset = h * stride * 0.37;
        for (double t = offset; t < length; t += stride) {
            hoof(out, t, 0.7, rng);
            hoof(out, t + stride * 0.14, 0.55, rng);
            hoof(out, t + stride * 0.28, 0.6, rng);
        }
    }
}

// Two knocks, then a brass fanfare on C5, E5, G5 and C6, with the last note held.
void sold(const Params&, Buffer& out, Rng& rng) {
    for (int k = 0; k < 2; ++k) {
        mixAt(out, shaped(synth::bandNoise(samplesOf(0.12), 500, 2.5, rng), 0.0005, 40), k * 0.22, 2.5);
    }
    const synth::Instrument* brass = synth::instrumentNamed("brass");
    static constexpr int notes[] = {72, 76, 79, 84};
    for (int k = 0; k < 4; ++k) synth::playNote(out, 0.55 + k * 0.1, k == 3 ? 0.5 : 0.09, synth::midiFrequency(notes[k]), 0.8, *brass);
}

}  // namespace

// Renders one recipe, "KIND NAME=VALUE ... loop", into the buffer, replacing what it held. On
// failure it returns false with the reason in error, and the buffer may be empty or half done.
bool renderEffect(const std::string& recipe, Buffer& out, std::string& error) {
    out.clear();
    std::istringstream in(recipe);
    std::string kind, word;
    in >> kind;
    Params p;
    while (in >> word) {
        if (word == "loop") {
            p.loop = true;
            continue;
        }
        // Split at the first '=', so a value may contain another. Values cannot hold spaces, since
        // words end there, and a name given twice keeps its last value.
        const std::size_t eq = word.find('=');
        if (eq == std::string::npos) {
            error = "expected NAME=VALUE, found " + word;
            return false;
        }
        p.values[word.substr(0, eq)] = word.substr(eq + 1);
    }
    // A generator of its own for each call, so a sound depends on its recipe and seed alone, not
    // on the other lines or on which thread renders it.
    Rng rng(static_cast<std::uint64_t>(p.number("seed", 1)) * 7919 + 3);
    if (kind == "chime") {
        if (!chime(p, out, error)) return false;
    } else if (kind == "ring") ring(p, out);
    else if (kind == "click") click(p, out);
    else if (kind == "birds") birds(p, out, rng);
    else if (kind == "trill") trill(p, out, rng);
    else if (kind == "brook") brook(p, out, rng);
    else if (kind == "cicada") cicada(p, out, rng);
    else if (kind == "evening") evening(p, out, rng);
    else if (kind == "windchime") windchime(p, out, rng);
    else if (kind == "frogs") frogs(p, out, rng);
    else if (kind == "crickets") crickets(p, out, rng);
    else if (kind == "wind") wind(p, out, rng);
    else if (kind == "crow") crow(p, out, rng);
    else if (kind == "gong") gong(p, out);
    else if (kind == "crackle") crackle(p, out, rng);
    else if (kind == "stable") stable(p, out, rng);
    else if (kind == "whinny") whinny(p, out, rng);
    else if (kind == "straw") straw(p, out, rng);
    else if (kind == "crowd") crowd(p, out, rng);
    else if (kind == "cheer") cheer(p, out, rng);
    else if (kind == "gate") gate(p, out, rng);
    else if (kind == "shutter") shutter(p, out, rng);
    else if (kind == "rain") rain(p, out, rng);
    else if (kind == "gallop") gallop(p, out, rng);
    else if (kind == "sold") sold(p, out, rng);
    else {
        error = "unknown kind of sound " + kind;
        return false;
    }
    // Options can leave nothing to play, such as rings=0.
    if (out.empty()) {
        error = "the sound is empty";
        return false;
    }
    // Done before the levelling, so that inaudible rumble and offset do not use up the range that
    // the audible sound could have.
    synth::highpass(out, 40.0);
    if (p.loop) {
        // Loops are cut to their length and their end is folded into their start.
        const std::size_t length = samplesOf(p.number("length", 4));
        synth::wrapTail(out, length + samplesOf(0.3));
        synth::crossfadeLoop(out, samplesOf(0.3));
    } else {
        // Short fades stop a click where the sound starts or breaks off. A loop goes without them,
        // as they would be heard as a dip on every round.
        synth::fadeIn(out, 0.002);
        synth::fadeOut(out, 0.02);
    }
    // Last of all, because the generators add up their parts without regard to full scale. Their
    // gains therefore matter only in relation to one another within a sound.
    synth::normalise(out, 0.8);
    return true;
}

namespace {

// How a call's pitch moves at its end: held, rising (a call that climbs), falling.
enum class Contour { Level, Rise, Fall };

// One call as voices.txt gives it. An empty kana marks a call that has not been given, which
// readVoiceJobs relies on.
struct SpokenCall {
    std::string kana;    // what the player hears
    std::string spoken;  // what the synthesiser is given: the kana, or its phoneme spelling
    Contour contour = Contour::Level;
};

// How one speaker sounds; readVoiceJobs checks the limits of the numbers before they reach the
// synthesiser. The generic calls leave the name empty.
struct Voice {
    std::string name;
    double pitch = 120;
    double speed = 1.0;
    int range = 60;
};

// The three kinds of clip, each of one fixed length whatever the synthesiser's pace, so that
// the files' sizes stay the same from one version of it to the next.
enum class ClipKind { JockeyCall, GenericCall, Victory };
// Lengths in seconds, indexed by ClipKind, so the order must follow the enumerators.
constexpr double kClipSeconds[] = {1.0, 1.0, 1.3};
constexpr double kClipLeadIn = 0.02;

// Reads "CONTOUR KANA [SPOKEN]" from the rest of a line; false with the reason.
bool readSpokenCall(std::istringstream& in, SpokenCall& call, std::string& why) {
    std::string contour, extra;
    if (!(in >> contour >> call.kana)) {
        why = "CONTOUR KANA [SPOKEN] expected";
        return false;
    }
    if (contour == "level")
        call.contour = Contour::Level;
    else if (contour == "rise")
        call.contour = Contour::Rise;
    else if (contour == "fall")
        call.contour = Contour::Fall;
    else {
        why = "the contour is level, rise or fall, not " + contour;
        return false;
    }
    // speakableText also accepts phonemes in brackets, as the check of the spoken form below
    // shows, so they are ruled out separately here: this text is the one meant for the player.
    if (!speech::speakableText(call.kana) || call.kana.starts_with("[[")) {
        why = "the call is written in kana, not " + call.kana;
        return false;
    }
    call.spoken = call.kana;
    // When the line has no further word, the extraction fails before it touches the string, so
    // spoken keeps the kana set above.
    if (in >> call.spoken && (!call.spoken.starts_with("[[") || !speech::speakableText(call.spoken))) {
        why = "the spoken form is espeak-ng's phonemes between [[ and ]], not " + call.spoken;
        return false;
    }
    if (in >> extra) {
        why = "unexpected " + extra + " after the call";
        return false;
    }
    return true;
}

// Bends the pitch of the last part of the call up or down by playing it a little faster or
// slower, as a voice lifts or drops at the end of a shout.
Buffer bentAtTheEnd(const Buffer& in, Contour contour) {
    if (contour == Contour::Level || in.size() < 2) return in;
    // The end is read 12% faster for a rise and 10% slower for a fall, which shifts the pitch by
    // as much and also makes the call a little shorter or longer.
    const double depth = contour == Contour::Rise ? 0.12 : -0.10;
    const double bendFrom = static_cast<double>(in.size()) * 0.6;
    Buffer out;
    out.reserve(in.size() + in.size() / 4);
    // Reads between two neighbouring samples, so it stops while a next one still exists.
    for (double at = 0; at + 1 < static_cast<double>(in.size());) {
        const auto k = static_cast<std::size_t>(at);
        const double frac = at - static_cast<double>(k);
        out.push_back(static_cast<float>(in[k] + (in[k + 1] - in[k]) * frac));
        const double u = std::clamp((at - bendFrom) / (static_cast<double>(in.size()) - bendFrom), 0.0, 1.0);
        // The step eases in along a smooth curve: halfway through the bend, u is 0.5 and half the
        // depth applies, so a rise steps by 1.06. A sudden change of step would be heard as a
        // break in the voice.
        at += 1.0 + depth * u * u * (3 - 2 * u);
    }
    return out;
}

// The synthesiser's silence before and after the words, cut off.
Buffer withoutSilence(const Buffer& in) {
    float loudest = 0;
    for (float x : in) loudest = std::max(loudest, std::abs(x));
    // Two percent of the peak counts as silence. Only the ends are trimmed, so pauses within the
    // words stay, and a buffer of zeros comes back empty.
    const float floor = loudest * 0.02f;
    std::size_t first = 0, last = in.size();
    while (first < last && std::abs(in[first]) <= floor) ++first;
    while (last > first && std::abs(in[last - 1]) <= floor) --last;
    return Buffer(in.begin() + static_cast<std::ptrdiff_t>(first), in.begin() + static_cast<std::ptrdiff_t>(last));
}

// A shouting voice: brighter, squeezed (quick compression, then a soft clip of saturation).
void shouted(Buffer& b) {
    Buffer presence = b;
    synth::highpass(presence, 1500.0);
    // Adding back 0.7 of what lies above 1500 Hz lifts the treble, where a shout carries its
    // force.
    for (std::size_t i = 0; i < b.size(); ++i) b[i] += 0.7f * presence[i];
    synth::highpass(b, 90.0);
    // The compressor's threshold is an absolute value, so the peak is brought to 1 first;
    // otherwise a quiet voice would pass through unchanged.
    synth::normalise(b, 1.0);
    const double attack = 1.0 - std::exp(-1.0 / (0.002 * kRate));
    const double release = 1.0 - std::exp(-1.0 / (0.06 * kRate));
    double level = 0;
    for (float& x : b) {
        const double a = std::abs(x);
        // Follows the loudness within about 2 ms when it rises and 60 ms when it falls, so the
        // gain catches the start of a syllable but does not flutter with each wave.
        level += (a > level ? attack : release) * (a - level);
        // Above a quarter of full scale, four to one.
        const double gain = level > 0.25 ? std::pow(0.25 / level, 0.75) : 1.0;
        x = static_cast<float>(x * gain);
    }
    synth::normalise(b, 1.0);
    constexpr double kDrive = 1.8;
    // Dividing by tanh(kDrive) keeps a full-scale sample at full scale, while quiet ones grow by
    // about 1.9 times.
    for (float& x : b) x = static_cast<float>(std::tanh(kDrive * x) / std::tanh(kDrive));
}

// The loudness of the sounding part: the root mean square of the 20 ms windows within 30 dB
// of the loudest.
double soundingLevel(const Buffer& b) {
    const std::size_t window = samplesOf(0.02);
    std::vector<double> levels;
    // Only whole windows count, so a remainder at the end is left out and a buffer shorter than 20
    // ms measures 0.
    for (std::size_t at = 0; at + window <= b.size(); at += window) {
        double sum = 0;
        for (std::size_t i = at; i < at + window; ++i) sum += static_cast<double>(b[i]) * b[i];
        levels.push_back(sum / static_cast<double>(window));
    }
    const double loudest = levels.empty() ? 0.0 : *std::max_element(levels.begin(), levels.end());
    double sum = 0;
    std::size_t count = 0;
    for (double l : levels) {
        // These are powers, not amplitudes, so a thousandth is 30 dB. Leaving out the pauses and
        // the silence after a short word keeps them from lowering its measure, which would make
        // short calls come out louder than long ones.
        if (l >= loudest * 1e-3) {
            sum += l;
            ++count;
        }
    }
    return count == 0 ? 0.0 : std::sqrt(sum / static_cast<double>(count));
}

// The level of a voice clip's words: below the race crowd's loops (about 0.19 root mean
// square), so that a call sounds from within the crowd, not over it.
constexpr double kVoiceLevel = 0.12;

// Makes a clip of the given kind from the synthesiser's words: shouted, bent at the end, laid
// into the clip's fixed length in a small room, at the voices' level.
Buffer voiceClip(const Buffer& words, Contour contour, ClipKind kind) {
    // Silence is cut before the bend, because the bend takes the last 40% of what it is given and
    // would otherwise partly fall on silence.
    Buffer said = bentAtTheEnd(withoutSilence(words), contour);
    shouted(said);
    Buffer clip(samplesOf(kClipSeconds[static_cast<int>(kind)]), 0.0f);
    const std::size_t lead = samplesOf(kClipLeadIn);
    // Words longer than the clip (a slow voice) are cut short before its end.
    const std::size_t room = clip.size() - lead - samplesOf(0.1);
    if (said.size() > room) {
        said.resize(room);
        synth::fadeOut(said, 0.04);
    }
    std::copy(said.begin(), said.end(), clip.begin() + static_cast<std::ptrdiff_t>(lead));
    synth::reverb(clip, 0.22, 0.45);
    synth::fadeOut(clip, 0.03);
    // Measured after the reverb, so the level set here is that of the finished clip. A clip with
    // no sound measures 0 and is left alone, not divided by it.
    const double level = soundingLevel(clip);
    if (level > 0) {
        for (float& x : clip) x = static_cast<float>(x * kVoiceLevel / level);
    }
    float loudest = 0;
    for (float x : clip) loudest = std::max(loudest, std::abs(x));
    // A voice with sharp peaks may pass 0.8 once its average is right; it is then turned down as a
    // whole and ends a little under the common level.
    if (loudest > 0.8f) synth::normalise(clip, 0.8);
    return clip;
}

// The effect number whose file is WAV\<folder>\<stem>.WAV, -1 when none.
int effectOfFile(const std::string& folder, const std::string& stem) {
    const std::string wanted = "WAV\\" + folder + "\\" + stem + ".WAV";
    for (int n = 0; n < qv::kEffectCount; ++n) {
        if (wanted == qv::waveFileName(n)) return n;
    }
    return -1;
}

// One voice clip to make: the utterance goes to the synthesiser, while the contour and the kind
// steer voiceClip afterwards.
struct VoiceJob {
    int effect;
    SpokenCall call;
    ClipKind kind;
    speech::Utterance utterance;
};

// Reads voices.txt into one job per voice clip; false with the reason (file:line).
bool readVoiceJobs(const std::string& path, std::vector<VoiceJob>& jobs, std::string& error) {
    DataLines voiceLines;
    if (!voiceLines.read(path, error)) return false;
    std::vector<Voice> voices(qv::kJockeyVoices);
    std::vector<bool> voiceGiven(qv::kJockeyVoices, false);
    // Calls are numbered 1 to 6 as in the file; element 0 stays unused.
    std::vector<SpokenCall> calls(7);
    SpokenCall victory;
    struct Generic {
        Voice voice;
        SpokenCall call;
    };
    std::map<int, Generic> generics;
    for (const auto& [number, line] : voiceLines.lines()) {
        std::istringstream in(line);
        std::string key, why;
        in >> key;
        // Puts the file and line before the reason and returns false, so that a caller can return
        // its result directly.
        auto fail = [&, n = number](const std::string& what) {
            error = voiceLines.where(n) + what;
            return false;
        };
        auto voiceInRange = [](const Voice& v) {
            return v.pitch >= 60 && v.pitch <= 400 && v.speed >= 0.5 && v.speed <= 2 && v.range >= 0 && v.range <= 100;
        };
        if (key == "voice") {
            int slot = -1;
            Voice v;
            if (!(in >> slot >> v.name >> v.pitch >> v.speed >> v.range) || slot < 0 || slot >= qv::kJockeyVoices)
                return fail("voice SLOT NAME PITCH SPEED RANGE");
            // The name is there as a check: it must be the one the game has for that slot, so a
            // line moved to the wrong slot is caught.
            if (v.name != qv::jockeyVoiceName(slot)) return fail("slot " + std::to_string(slot) + " is " + qv::jockeyVoiceName(slot) + " in the game");
            if (!voiceInRange(v)) return fail("pitch 60-400, speed 0.5-2 and range 0-100");
            voices[static_cast<std::size_t>(slot)] = v;
            voiceGiven[static_cast<std::size_t>(slot)] = true;
        } else if (key == "call") {
            int s = 0;
            if (!(in >> s) || s < 1 || s > 6) return fail("call 1-6 CONTOUR KANA [SPOKEN]");
            if (!readSpokenCall(in, calls[static_cast<std::size_t>(s)], why)) return fail(why);
        } else if (key == "win") {
            if (!readSpokenCall(in, victory, why)) return fail(why);
        } else if (key == "last") {
            int nn = 0;
            Generic g;
            // The number is read as decimal, so 01 and 09 give 1 and 9.
            if (!(in >> nn >> g.voice.pitch >> g.voice.speed >> g.voice.range) || nn < 1 || nn > 16)
                return fail("last 01-16 PITCH SPEED RANGE CONTOUR KANA [SPOKEN]");
            if (!voiceInRange(g.voice)) return fail("pitch 60-400, speed 0.5-2 and range 0-100");
            if (!readSpokenCall(in, g.call, why)) return fail(why);
            generics[nn] = g;
        } else {
            return fail("unknown line " + key);
        }
    }
    // The keys are limited to 1 to 16, so a map of sixteen entries means that none is missing.
    if (std::find(voiceGiven.begin(), voiceGiven.end(), false) != voiceGiven.end() || victory.kana.empty() ||
        generics.size() != 16 ||
        std::any_of(calls.begin() + 1, calls.end(), [](const SpokenCall& c) { return c.kana.empty(); })) {
        error = voiceLines.path() + ": every voice, the six calls, the victory call and the sixteen generic calls are needed";
        return false;
    }
    auto utterance = [](const SpokenCall& c, const Voice& v) {
        return speech::Utterance{c.spoken, v.pitch, v.speed, v.range};
    };
    // Cleared only once the file has proved complete, so a failure leaves the caller's list as it
    // was.
    jobs.clear();
    for (int s = 1; s <= 6; ++s) {
        const SpokenCall& call = calls[static_cast<std::size_t>(s)];
        for (int j = 0; j < qv::kJockeyVoices; ++j) {
            const Voice& v = voices[static_cast<std::size_t>(j)];
            // Each call has a block of 20 effect numbers from 48 on, one per voice: call 2 by
            // voice 3 is 48 + 20 + 3 = 71. The sixth block ends at 167, just before the generic
            // calls, so there is room for at most 20 voices.
            jobs.push_back({48 + 20 * (s - 1) + j, call, ClipKind::JockeyCall, utterance(call, v)});
        }
    }
    // The sixteen generic calls take 168 to 183, and the victory calls follow from 184.
    // voiceClipSeconds relies on the same limits.
    for (const auto& [nn, g] : generics)
        jobs.push_back({168 + nn - 1, g.call, ClipKind::GenericCall, utterance(g.call, g.voice)});
    for (int j = 0; j < qv::kJockeyVoices; ++j) {
        const Voice& v = voices[static_cast<std::size_t>(j)];
        jobs.push_back({184 + j, victory, ClipKind::Victory, utterance(victory, v)});
    }
    return true;
}

}  // namespace

// Fills the table with the samples of every effect, indexed by effect number. It returns false
// with the first reason found, and the table may then be partly filled.
bool renderAllWaves(const std::string& dataDir, std::vector<std::vector<std::int16_t>>& waves, std::string& error) {
    waves.assign(qv::kEffectCount, {});
    DataLines effects;
    if (!effects.read(dataDir + "/sounds/effects.txt", error)) return false;
    // Effects: rendered on every core, each from its own line.
    std::vector<std::pair<int, std::string>> jobs;
    for (const auto& [number, line] : effects.lines()) {
        std::istringstream in(line);
        std::string stem;
        in >> stem;
        // Only files in MAIN can be named here; the voice clips get their numbers from
        // readVoiceJobs.
        const int effect = effectOfFile("MAIN", stem);
        if (effect < 0) {
            error = effects.where(number) + "no effect is called " + stem;
            return false;
        }
        std::string rest;
        std::getline(in, rest);
        jobs.emplace_back(effect, rest);
    }
    // Voices: the synthesiser speaks every clip's words first, one at a time (it is not
    // thread-safe); the workers then shape them.
    std::vector<VoiceJob> voiceJobs;
    if (!readVoiceJobs(dataDir + "/sounds/voices.txt", voiceJobs, error)) return false;
    std::vector<speech::Utterance> utterances;
    // The words come back by position, so words[i] belongs to voiceJobs[i]; neither list may be
    // reordered after this.
    for (const VoiceJob& v : voiceJobs) utterances.push_back(v.utterance);
    std::vector<Buffer> words;
    if (!speech::speak(utterances, words, error)) {
        error = dataDir + "/sounds/voices.txt: " + error;
        return false;
    }

    const std::size_t total = jobs.size() + voiceJobs.size();
    std::atomic<std::size_t> next{0};
    // A slot for each job, so that workers can report a failure without a lock.
    std::vector<std::string> errors(total);
    auto worker = [&] {
        // The atomic counter hands each index to one worker only. Indexes below jobs.size() are
        // effects, the rest voice clips.
        for (std::size_t i = next++; i < total; i = next++) {
            Buffer b;
            int effect = 0;
            if (i < jobs.size()) {
                effect = jobs[i].first;
                if (!renderEffect(jobs[i].second, b, errors[i])) continue;
            } else {
                const VoiceJob& v = voiceJobs[i - jobs.size()];
                effect = v.effect;
                b = voiceClip(words[i - jobs.size()], v.call.contour, v.kind);
            }
            // Each job writes to its own element of a table that is already at full size, so no
            // lock is needed, provided no effect is listed twice.
            waves[static_cast<std::size_t>(effect)] = synth::toPcm16(b);
        }
    };
    // hardware_concurrency may return 0 when the number is not known, hence the lower limit of 1.
    const unsigned cores = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    std::vector<std::thread> threads;
    // Counts from 1 because this thread works too: four cores mean three extra threads.
    for (unsigned i = 1; i < cores; ++i) threads.emplace_back(worker);
    worker();
    // The errors and the table may be read only after every worker has finished.
    for (std::thread& t : threads) t.join();
    // Searched in job order, so the same failure is reported whichever thread came to it first.
    for (std::size_t i = 0; i < total; ++i) {
        if (!errors[i].empty()) {
            error = effects.path() + ": " + (i < jobs.size() ? qv::waveFileName(jobs[i].first) : "a voice") + std::string(": ") + errors[i];
            return false;
        }
    }
    for (int n = 0; n < qv::kEffectCount; ++n) {
        // An element still empty means that neither file gave a sound for that effect.
        if (waves[static_cast<std::size_t>(n)].empty()) {
            error = std::string("no sound is given for ") + qv::waveFileName(n);
            return false;
        }
    }
    return true;
}

bool voiceClipWords(const std::string& dataDir, std::map<int, std::string>& words, std::string& error) {
    std::vector<VoiceJob> jobs;
    if (!readVoiceJobs(dataDir + "/sounds/voices.txt", jobs, error)) return false;
    words.clear();
    // This is the text given to the synthesiser, so a call with a phoneme spelling appears in that
    // form and not as kana.
    for (const VoiceJob& v : jobs) words[v.effect] = v.utterance.text;
    return true;
}

// Gives the fixed length of a voice clip without rendering it, or 0 for a number that is not one:
// 170 gives 1.0 and 184 gives 1.3. The limits must change together with the numbering in
// readVoiceJobs.
double voiceClipSeconds(int effect) {
    if (effect < 48 || effect >= qv::kEffectCount) return 0.0;
    const ClipKind kind = effect < 168   ? ClipKind::JockeyCall
                          : effect < 184 ? ClipKind::GenericCall
                                         : ClipKind::Victory;
    return kClipSeconds[static_cast<int>(kind)];
}

bool writeWaveFolder(const std::string& dataDir, const std::string& outFolder) {
    std::vector<std::vector<std::int16_t>> waves;
    std::string error;
    // Everything is rendered before the first folder is made, so an error in a recipe leaves the
    // disk untouched. A failed write further down does leave the files written before it.
    if (!renderAllWaves(dataDir, waves, error)) {
        std::fprintf(stderr, "qv-kit: %s\n", error.c_str());
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(outFolder + "/MAIN", ec);
    std::filesystem::create_directories(outFolder + "/VOICE", ec);
    for (int n = 0; n < qv::kEffectCount; ++n) {
        // "WAV\MAIN\101A.WAV" lives at <outFolder>/MAIN/101A.WAV.
        std::string name = qv::waveFileName(n);
        std::replace(name.begin(), name.end(), '\\', '/');
        // Drops the leading "WAV" but keeps the slash after it, which then joins the name to the
        // folder.
        const std::string path = outFolder + name.substr(3);
        // The race loops and the voice clips are the bulk of the files: eight bits do for them.
        const int bits = (n >= 27 && n <= 38) || n >= 48 ? 8 : 16;
        if (!writeWaveFile(path, waves[static_cast<std::size_t>(n)], synth::kRate, bits)) {
            std::fprintf(stderr, "qv-kit: cannot write %s\n", path.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace kit
