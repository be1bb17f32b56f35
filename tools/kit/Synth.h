// The kit's small synthesiser: oscillators, FM and formant voices, drums, noise, filters and
// a reverb, rendering mono float buffers at 22,050 Hz. Everything is deterministic: noise
// comes from a seeded generator and the same input always gives the same samples.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kit::synth {

constexpr int kRate = 22050;

using Buffer = std::vector<float>;

// splitmix64: small, fast and the same on every machine.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next();
    double uniform();                      // [0, 1)
    double range(double low, double high);  // [low, high)
    int below(int n);                      // 0 .. n - 1, 0 when n < 2
    bool chance(double p) { return uniform() < p; }

private:
    std::uint64_t state_;
};

// A sine from a table (the renderers call it millions of times); phase in turns.
float sineTurns(double phase);
double midiFrequency(double midi);
std::size_t samplesOf(double seconds);
// Grows the buffer with silence so that it holds n samples.
void ensureLength(Buffer& buffer, std::size_t n);

struct Envelope {
    double attack = 0.01;   // seconds
    double decay = 0.1;
    double sustain = 0.7;   // level
    double release = 0.1;
};

enum class Wave { Sine, Triangle, Square, Saw, Fm, Organ };

struct Instrument {
    std::string_view name;
    Wave wave = Wave::Sine;
    double duty = 0.5;          // Square
    double fmRatio = 1.0;       // Fm: modulator frequency / carrier frequency
    double fmIndex = 0.0;
    double fmIndexDecay = 0.0;  // per second
    double detuneCents = 0.0;   // a second voice this far up, 0 for none
    Envelope envelope;
    double vibratoRate = 0.0;   // Hz
    double vibratoCents = 0.0;
    double vibratoDelay = 0.2;  // seconds before the vibrato sets in
    double gain = 0.3;
};

// The instruments the music recipes name; null for an unknown name.
const Instrument* instrumentNamed(std::string_view name);

// Adds a note: it sounds for length seconds, then rings out over the envelope's release.
void playNote(Buffer& out, double start, double length, double frequency, double velocity, const Instrument& instrument);

enum class Drum { Kick, Snare, Hat, OpenHat, Tom, Crash, Timpani, Clap, Shaker };
void playDrum(Buffer& out, double start, Drum drum, double velocity, Rng& rng, double pitch = 1.0);

// Filters and effects, in place.
void lowpass(Buffer& buffer, double cutoff);
void highpass(Buffer& buffer, double cutoff);
// A two-pole resonant band pass (centre, q) over white noise of the given length.
Buffer bandNoise(std::size_t length, double centre, double q, Rng& rng);
void reverb(Buffer& buffer, double wet, double room);
// Scales so that the loudest sample reaches peak; silence stays silence.
void normalise(Buffer& buffer, double peak);
// Folds everything past length back onto the start (for pieces that loop), cutting to length.
void wrapTail(Buffer& buffer, std::size_t length);
// Fades the end of a loop into its start: the last fade samples are mixed into the first ones.
void crossfadeLoop(Buffer& buffer, std::size_t fade);
void fadeOut(Buffer& buffer, double seconds);
void fadeIn(Buffer& buffer, double seconds);

// One vowel-like syllable from a glottal source through three formants: a sung "a", "i",
// "u", "e" or "o", pitch gliding from f0Start to f0End.
void playVowel(Buffer& out, double start, double length, char vowel, double f0Start, double f0End, double velocity,
               Rng& rng);
// A consonant-like burst of shaped noise (s, h, k, t).
void playConsonant(Buffer& out, double start, char consonant, double velocity, Rng& rng);

std::vector<std::int16_t> toPcm16(const Buffer& buffer);

}  // namespace kit::synth
