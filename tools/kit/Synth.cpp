/*
 * Adds notes, drum hits, sung syllables and noise bursts into a mono float buffer, then shapes the
 * result and turns it into 16-bit samples. The play functions turn a start time into a sample
 * index, grow the buffer through ensureLength and add to what is already there, so sounds can
 * overlap. Nothing limits the sum as it builds up: normalise scales it and toPcm16 clips what is
 * left. Noise is drawn from the caller's Rng, so the order of the calls that share one decides the
 * samples. The sine table and the instrument list are built on first use and only read afterwards.
 */
#include "tools/kit/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kit::synth {
namespace {

constexpr double kSynthPi = 3.14159265358979323846;
constexpr int kTableSize = 4096;

// One entry more than the table's steps: sineTurns reads entry i + 1 as well, and for the last
// step that is entry 4096, the end of the full turn.
const std::array<float, kTableSize + 1>& sineTable() {
    static const std::array<float, kTableSize + 1> table = [] {
        std::array<float, kTableSize + 1> t{};
        for (int i = 0; i <= kTableSize; ++i)
            t[static_cast<std::size_t>(i)] = static_cast<float>(std::sin(2.0 * kSynthPi * i / kTableSize));
        return t;
    }();
    return table;
}

// Floor rather than truncation, so that a phase below zero, which FM can produce, wraps the right
// way: -0.25 gives 0.75.
double frac(double x) { return x - std::floor(x); }

// The polyBLEP correction that takes the click out of a jump at phase 0.
double polyBlep(double t, double dt) {
    // Just after the jump the correction runs from -1 at t = 0 up to 0 at t = dt, and just before
    // it from 0 up to 1. Only the samples within one step of the jump are touched. A saw, which
    // subtracts it, thus starts at -1 + 1 = 0, the middle of its jump.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double oscillator(const Instrument& ins, double phase, double modPhase, double dt, double t) {
    switch (ins.wave) {
        case Wave::Sine: return sineTurns(phase);
        case Wave::Triangle: {
            const double p = frac(phase);
            return 4.0 * std::abs(p - 0.5) - 1.0;
        }
        case Wave::Square: {
            const double p = frac(phase);
            double v = p < ins.duty ? 1.0 : -1.0;
            // The wave rises at phase 0, so the correction is added there. It falls at the duty
            // point, so the second correction is subtracted, with the phase shifted to put that
            // edge at 0.
            v += polyBlep(p, dt);
            v -= polyBlep(frac(p - ins.duty + 1.0), dt);
            return v * 0.7;
        }
        case Wave::Saw: {
            const double p = frac(phase);
            return (2.0 * p - 1.0 - polyBlep(p, dt)) * 0.7;
        }
        case Wave::Fm: {
            // The index is in radians and the phase in turns, hence the division by 2 pi: an index
            // of 3.2 swings the phase by about 0.51 turns. As the index decays, the tone loses
            // overtones and nears a plain sine.
            const double index = ins.fmIndex * std::exp(-ins.fmIndexDecay * t);
            return sineTurns(phase + index * sineTurns(modPhase) / (2.0 * kSynthPi));
        }
        case Wave::Organ: {
            double v = 0.0;
            static constexpr double weights[] = {0.6, 0.35, 0.18, 0.12, 0.06};
            // dt is in cycles per sample, so 0.45 stands for 9922.5 Hz. A 3000 Hz note keeps its
            // partials at 3000, 6000 and 9000 Hz and stops before 12000, which would fold back as
            // a false tone.
            for (int h = 0; h < 5; ++h) {
                if (dt * (h + 1) > 0.45) break;  // nothing above the Nyquist frequency
                v += weights[h] * sineTurns(phase * (h + 1));
            }
            return v;
        }
    }
    return 0.0;
}

// The release starts from the level reached when the note ends, so a note cut off during its
// attack doesn't jump. With attack 0.06, length 0.03 and release 0.18, the level at the end is
// 0.5, and halfway through the release it is 0.5 * 0.5 * 0.5 = 0.125.
double envelopeAt(const Envelope& e, double t, double length) {
    auto held = [&](double u) {
        // The strict comparisons also keep a zero attack or decay from being divided by, since its
        // branch is then not entered.
        if (u < e.attack) return u / e.attack;
        if (u < e.attack + e.decay) return 1.0 - (1.0 - e.sustain) * (u - e.attack) / e.decay;
        return e.sustain;
    };
    if (t < length) return held(t);
    const double level = held(length);
    const double r = (t - length) / std::max(e.release, 0.001);
    return r >= 1.0 ? 0.0 : level * (1.0 - r) * (1.0 - r);
}

// The instruments, by the names the recipes use.
const std::vector<Instrument>& instruments() {
    // Built once and not changed after that, so the pointers instrumentNamed hands out into it
    // stay valid.
    static const std::vector<Instrument> list = [] {
        std::vector<Instrument> v;
        auto add = [&](Instrument i) { v.push_back(i); };
        Instrument i;
        // The same variable serves for each recipe. Without this reset, a vibrato, detune or duty
        // set by one recipe would carry over into the next that leaves it out.
        i = {};
        i.name = "flute"; i.wave = Wave::Fm; i.fmRatio = 1.0; i.fmIndex = 0.7; i.fmIndexDecay = 0.5;
        i.envelope = {0.06, 0.2, 0.8, 0.18}; i.vibratoRate = 5.0; i.vibratoCents = 12; i.gain = 0.30; add(i);
        i = {};
        i.name = "brass"; i.wave = Wave::Fm; i.fmRatio = 1.0; i.fmIndex = 3.2; i.fmIndexDecay = 1.5;
        i.envelope = {0.04, 0.25, 0.75, 0.15}; i.vibratoRate = 5.5; i.vibratoCents = 8; i.vibratoDelay = 0.3; i.gain = 0.26; add(i);
        i = {};
        i.name = "strings"; i.wave = Wave::Saw; i.detuneCents = 9;
        i.envelope = {0.18, 0.3, 0.85, 0.35}; i.vibratoRate = 5.0; i.vibratoCents = 10; i.gain = 0.16; add(i);
        i = {};
        i.name = "epiano"; i.wave = Wave::Fm; i.fmRatio = 1.0; i.fmIndex = 1.8; i.fmIndexDecay = 3.0;
        i.envelope = {0.005, 1.2, 0.25, 0.35}; i.gain = 0.22; add(i);
        i = {};
        i.name = "bell"; i.wave = Wave::Fm; i.fmRatio = 3.5; i.fmIndex = 2.2; i.fmIndexDecay = 1.6;
        // With a sustain of 0 the sound dies away by itself: once attack and decay have passed,
        // here after 1.403 seconds, holding the note longer adds only silence.
        i.envelope = {0.003, 1.4, 0.0, 0.8}; i.gain = 0.20; add(i);
        i = {};
        i.name = "marimba"; i.wave = Wave::Fm; i.fmRatio = 4.0; i.fmIndex = 1.4; i.fmIndexDecay = 12.0;
        i.envelope = {0.002, 0.45, 0.0, 0.15}; i.gain = 0.32; add(i);
        i = {};
        i.name = "pluck"; i.wave = Wave::Fm; i.fmRatio = 2.0; i.fmIndex = 2.5; i.fmIndexDecay = 9.0;
        i.envelope = {0.002, 0.6, 0.0, 0.2}; i.gain = 0.26; add(i);
        i = {};
        i.name = "koto"; i.wave = Wave::Fm; i.fmRatio = 3.0; i.fmIndex = 1.9; i.fmIndexDecay = 6.0;
        i.envelope = {0.002, 0.9, 0.0, 0.3}; i.vibratoRate = 4.0; i.vibratoCents = 15; i.vibratoDelay = 0.15; i.gain = 0.28; add(i);
        i = {};
        i.name = "square"; i.wave = Wave::Square; i.duty = 0.25;
        i.envelope = {0.005, 0.15, 0.6, 0.08}; i.vibratoRate = 6.0; i.vibratoCents = 10; i.vibratoDelay = 0.25; i.gain = 0.13; add(i);
        i = {};
        i.name = "pulse"; i.wave = Wave::Square; i.duty = 0.5;
        i.envelope = {0.005, 0.1, 0.5, 0.06}; i.gain = 0.10; add(i);
        i = {};
        i.name = "organ"; i.wave = Wave::Organ;
        i.envelope = {0.02, 0.1, 0.9, 0.12}; i.vibratoRate = 6.5; i.vibratoCents = 6; i.gain = 0.20; add(i);
        i = {};
        i.name = "pad"; i.wave = Wave::Triangle; i.detuneCents = 7;
        i.envelope = {0.35, 0.5, 0.8, 0.6}; i.gain = 0.16; add(i);
        i = {};
        i.name = "softbass"; i.wave = Wave::Fm; i.fmRatio = 1.0; i.fmIndex = 0.9; i.fmIndexDecay = 4.0;
        i.envelope = {0.008, 0.3, 0.6, 0.08}; i.gain = 0.42; add(i);
        i = {};
        i.name = "synthbass"; i.wave = Wave::Fm; i.fmRatio = 1.0; i.fmIndex = 2.6; i.fmIndexDecay = 8.0;
        i.envelope = {0.004, 0.2, 0.55, 0.06}; i.gain = 0.36; add(i);
        i = {};
        i.name = "tuba"; i.wave = Wave::Fm; i.fmRatio = 1.0; i.fmIndex = 1.6; i.fmIndexDecay = 1.0;
        i.envelope = {0.03, 0.2, 0.7, 0.1}; i.gain = 0.40; add(i);
        return v;
    }();
    return list;
}

// Keeps the last two inputs and outputs, so an object serves a single stream, fed one sample at a
// time in order. A new sound needs a new one.
struct Biquad {
    double b0 = 0, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    // The gain is 1 at the centre and falls off on both sides, faster for a larger q, which must
    // not be zero. The centre is capped at 0.45 of the sample rate to stay below the Nyquist
    // frequency. Dividing by a0 here saves step a division.
    static Biquad bandPass(double centre, double q) {
        Biquad f;
        const double w = 2.0 * kSynthPi * std::min(centre, kRate * 0.45) / kRate;
        const double alpha = std::sin(w) / (2.0 * q);
        const double a0 = 1.0 + alpha;
        f.b0 = alpha / a0;
        f.b1 = 0.0;
        f.b2 = -alpha / a0;
        f.a1 = -2.0 * std::cos(w) / a0;
        f.a2 = (1.0 - alpha) / a0;
        return f;
    }
    double step(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        // The older value must be moved first, or x2 and y2 would receive the new sample.
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

}  // namespace

// The state moves on by a fixed odd step and only the returned copy is mixed. Any seed works, zero
// included, and the state takes all 2^64 values before it repeats. The unsigned overflow is meant
// to wrap.
std::uint64_t Rng::next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53, so the result
// can't round up to 1.
double Rng::uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
double Rng::range(double low, double high) { return low + (high - low) * uniform(); }
// For n below 2 no number is drawn, so the generator's sequence doesn't advance.
int Rng::below(int n) { return n < 2 ? 0 : static_cast<int>(next() % static_cast<std::uint64_t>(n)); }

float sineTurns(double phase) {
    // Interpolates linearly between two neighbouring entries: a phase of 0.9999 gives p = 4095.59,
    // so the result lies 0.59 of the way from entry 4095 to entry 4096.
    const double p = frac(phase) * kTableSize;
    const auto i = static_cast<int>(p);
    const double f = p - i;
    const auto& t = sineTable();
    return static_cast<float>(t[static_cast<std::size_t>(i)] + f * (t[static_cast<std::size_t>(i) + 1] - t[static_cast<std::size_t>(i)]));
}

// Note 69 is 440 Hz and twelve steps double it, so 81 gives 880. Fractions of a step are allowed.
double midiFrequency(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// Rounds to the nearest sample, so 0.5 seconds is 11025. Negative times become 0, so a sound that
// should start before the buffer starts at its first sample.
std::size_t samplesOf(double seconds) { return seconds <= 0 ? 0 : static_cast<std::size_t>(std::lround(seconds * kRate)); }

void ensureLength(Buffer& buffer, std::size_t n) {
    if (buffer.size() < n) buffer.resize(n, 0.0f);
}

const Instrument* instrumentNamed(std::string_view name) {
    for (const Instrument& i : instruments()) {
        if (i.name == name) return &i;
    }
    return nullptr;
}

void playNote(Buffer& out, double start, double length, double frequency, double velocity, const Instrument& ins) {
    if (frequency <= 0 || length <= 0) return;
    const std::size_t first = samplesOf(start);
    // Room for the release is included, and the buffer must be grown before the loop, which writes
    // without a bounds check.
    const std::size_t count = samplesOf(length + ins.envelope.release);
    ensureLength(out, first + count);
    const double dt = frequency / kRate;
    const double detune = std::pow(2.0, ins.detuneCents / 1200.0);
    // The second voice starts a quarter turn ahead, so the two don't set in exactly together. A
    // detune of 9 cents puts it at 442.3 Hz beside 440, a slow beat of about 2.3 per second.
    double phase = 0.0, phase2 = 0.25, modPhase = 0.0, modPhase2 = 0.0;
    for (std::size_t n = 0; n < count; ++n) {
        const double t = static_cast<double>(n) / kRate;
        double step = dt;
        if (ins.vibratoCents > 0 && t > ins.vibratoDelay) {
            // The vibrato reaches its full depth a third of a second after its delay. It bends the
            // step, not the phase, so the wave runs on without a jump.
            const double depth = std::min(1.0, (t - ins.vibratoDelay) * 3.0) * ins.vibratoCents;
            step *= std::pow(2.0, depth * sineTurns(t * ins.vibratoRate) / 1200.0);
        }
        double v = oscillator(ins, phase, modPhase, step, t);
        // Halving the sum keeps the two voices together within the range of one.
        if (ins.detuneCents != 0) v = 0.5 * (v + oscillator(ins, phase2, modPhase2, step * detune, t));
        out[first + n] += static_cast<float>(v * envelopeAt(ins.envelope, t, length) * velocity * ins.gain);
        phase += step;
        phase2 += step * detune;
        modPhase += step * ins.fmRatio;
        modPhase2 += step * detune * ins.fmRatio;
        // Dropping whole turns keeps the fraction precise in long notes. It can't be heard,
        // because the oscillators use these phases only as they are or times a whole number.
        if (phase > 1e6) {
            phase = frac(phase);
            phase2 = frac(phase2);
            modPhase = frac(modPhase);
            modPhase2 = frac(modPhase2);
        }
    }
}

// The pitch factor acts on the kick, snare, tom and timpani; the other drums are pure noise and
// ignore it.
void playDrum(Buffer& out, double start, Drum drum, double velocity, Rng& rng, double pitch) {
    const std::size_t first = samplesOf(start);
    double seconds = 0.3;
    switch (drum) {
        case Drum::Kick: seconds = 0.35; break;
        case Drum::Snare: seconds = 0.25; break;
        case Drum::Hat: seconds = 0.07; break;
        case Drum::OpenHat: seconds = 0.35; break;
        case Drum::Tom: seconds = 0.45; break;
        case Drum::Crash: seconds = 1.6; break;
        case Drum::Timpani: seconds = 1.3; break;
        case Drum::Clap: seconds = 0.2; break;
        case Drum::Shaker: seconds = 0.09; break;
    }
    const std::size_t count = samplesOf(seconds);
    ensureLength(out, first + count);
    double phase = 0.0, noiseLow = 0.0, previous = 0.0, previous2 = 0.0;
    for (std::size_t n = 0; n < count; ++n) {
        const double t = static_cast<double>(n) / kRate;
        // Drawn for each sample of each drum, even for the tom, which doesn't use it. Changing a
        // drum's length therefore changes all later noise taken from the same generator.
        const double white = rng.uniform() * 2.0 - 1.0;
        noiseLow += 0.35 * (white - noiseLow);
        const double bright = white - previous;  // a first difference: high frequencies only
        // A second difference, which leans still further towards the high frequencies. It needs
        // the two samples before this one, so previous2 must be saved before previous is
        // overwritten.
        const double brighter = bright - (previous - previous2);
        previous2 = previous;
        previous = white;
        double v = 0.0;
        switch (drum) {
            case Drum::Kick: {
                // The pitch drops from 155 Hz towards 45. Adding up the phase sample by sample
                // keeps the sweep smooth, where multiplying the changing frequency by t would not
                // follow it.
                const double f = (45.0 + 110.0 * std::exp(-t * 32.0)) * pitch;
                phase += f / kRate;
                v = sineTurns(phase) * std::exp(-t * 7.0) + 0.3 * white * std::exp(-t * 300.0);
                v *= 0.9;
                break;
            }
            case Drum::Snare:
                phase += 190.0 * pitch / kRate;
                v = 0.45 * sineTurns(phase) * std::exp(-t * 28.0) + 0.5 * bright * std::exp(-t * 16.0);
                break;
            case Drum::Hat: v = 0.3 * brighter * std::exp(-t * 70.0); break;
            case Drum::OpenHat: v = 0.22 * brighter * std::exp(-t * 11.0); break;
            case Drum::Tom: {
                const double f = (110.0 + 40.0 * std::exp(-t * 10.0)) * pitch;
                phase += f / kRate;
                v = 0.7 * sineTurns(phase) * std::exp(-t * 8.0);
                break;
            }
            // The last factor ramps up over 2.5 milliseconds, which softens the onset.
            case Drum::Crash: v = 0.18 * bright * std::exp(-t * 2.4) * std::min(1.0, t * 400.0); break;
            case Drum::Timpani: {
                // The phase must not be wrapped here: it is also used times 1.5 and 1.99, and
                // dropping a whole turn would make those partials jump.
                phase += 87.0 * pitch / kRate;
                v = (0.7 * sineTurns(phase) + 0.25 * sineTurns(phase * 1.5) + 0.12 * sineTurns(phase * 1.99)) *
                        std::exp(-t * 3.2) * std::min(1.0, t * 150.0) +
                    0.08 * noiseLow * std::exp(-t * 30.0);
                break;
            }
            case Drum::Clap: {
                // Three bursts of 6 milliseconds start at 0, 12 and 24 milliseconds; from 36 on, a
                // single decaying tail follows.
                const double burst = std::fmod(t, 0.012) < 0.006 && t < 0.036 ? 1.0 : 0.0;
                v = 0.5 * bright * (burst + std::exp(-t * 20.0) * (t >= 0.036 ? 1.0 : 0.0));
                break;
            }
            // Half a sine swell over the whole sound; the 0.09 must match the shaker's length
            // above, or it ends too early or turns negative.
            case Drum::Shaker: v = 0.2 * brighter * std::sin(kSynthPi * t / 0.09); break;
        }
        out[first + n] += static_cast<float>(v * velocity);
    }
}

void lowpass(Buffer& buffer, double cutoff) {
    // The share of the way the output moves towards each new sample: about 0.25 for a cutoff of
    // 1000 Hz. For a positive cutoff it stays between 0 and 1, so the filter can't run away.
    const double a = 1.0 - std::exp(-2.0 * kSynthPi * cutoff / kRate);
    double y = 0.0;
    for (float& x : buffer) {
        y += a * (x - y);
        x = static_cast<float>(y);
    }
}

void highpass(Buffer& buffer, double cutoff) {
    const double a = 1.0 - std::exp(-2.0 * kSynthPi * cutoff / kRate);
    double low = 0.0;
    for (float& x : buffer) {
        low += a * (x - low);
        // What the running low pass has followed is taken away, which leaves the fast changes.
        x = static_cast<float>(x - low);
    }
}

Buffer bandNoise(std::size_t length, double centre, double q, Rng& rng) {
    Buffer out(length);
    Biquad f = Biquad::bandPass(centre, q);
    for (float& x : out) x = static_cast<float>(f.step(rng.uniform() * 2.0 - 1.0));
    return out;
}

// Four feedback delays side by side make the echoes, and two short ones in a row thicken them. The
// buffer keeps its length, so the tail rings only into samples already there; add silence with
// ensureLength first if it should die away.
void reverb(Buffer& buffer, double wet, double room) {
    // In samples, about 25 to 31 milliseconds. They are all primes, so the echoes of the four
    // lines seldom fall together.
    static constexpr std::size_t combLengths[] = {557, 593, 641, 677};
    static constexpr std::size_t allpassLengths[] = {113, 171};
    std::vector<std::vector<double>> combs;
    for (std::size_t l : combLengths) combs.emplace_back(l, 0.0);
    std::vector<std::vector<double>> allpasses;
    for (std::size_t l : allpassLengths) allpasses.emplace_back(l, 0.0);
    std::size_t ci[4] = {}, ai[2] = {};
    double damp[4] = {};
    for (float& sample : buffer) {
        const double x = sample;
        double sum = 0.0;
        for (int c = 0; c < 4; ++c) {
            std::vector<double>& line = combs[static_cast<std::size_t>(c)];
            const double y = line[ci[c]];
            // A low pass inside the loop, so high frequencies fade sooner with each pass. It
            // leaves steady signals at full level, so room alone sets the feedback and must stay
            // below 1, or the echoes grow.
            damp[c] = y * 0.6 + damp[c] * 0.4;
            line[ci[c]] = x * 0.25 + damp[c] * room;
            ci[c] = (ci[c] + 1) % line.size();
            sum += y;
        }
        for (int a = 0; a < 2; ++a) {
            std::vector<double>& line = allpasses[static_cast<std::size_t>(a)];
            const double delayed = line[ai[a]];
            const double input = sum;
            line[ai[a]] = input + delayed * 0.5;
            sum = delayed - input * 0.5;
            ai[a] = (ai[a] + 1) % line.size();
        }
        sample = static_cast<float>(x + wet * sum);
    }
}

void normalise(Buffer& buffer, double peak) {
    float loudest = 0.0f;
    for (float x : buffer) loudest = std::max(loudest, std::abs(x));
    // Near silence is left alone; scaling it would divide by almost nothing.
    if (loudest < 1e-9f) return;
    const auto scale = static_cast<float>(peak / loudest);
    for (float& x : buffer) x *= scale;
}

void wrapTail(Buffer& buffer, std::size_t length) {
    // A buffer that is too short is padded with silence, so the result has exactly the asked
    // length; a length of 0 empties it.
    if (length == 0 || buffer.size() <= length) {
        buffer.resize(length, 0.0f);
        return;
    }
    // The modulo lets a tail longer than the loop go round several times: with length 100, sample
    // 250 is added to sample 50.
    for (std::size_t i = length; i < buffer.size(); ++i) buffer[i % length] += buffer[i];
    buffer.resize(length);
}

void crossfadeLoop(Buffer& buffer, std::size_t fade) {
    const std::size_t n = buffer.size();
    // The faded start and end must not overlap, so a buffer too short for that stays as it is,
    // uncut.
    if (fade == 0 || n <= 2 * fade) return;
    for (std::size_t i = 0; i < fade; ++i) {
        const double w = (static_cast<double>(i) + 0.5) / static_cast<double>(fade);
        const double in = std::sin(w * kSynthPi / 2.0);
        const double out = std::cos(w * kSynthPi / 2.0);
        // The squares of the sine and cosine weights add up to 1, which holds the loudness of
        // unrelated sounds steady. With 1000 samples and a fade of 100, sample 0 becomes nearly
        // the old sample 900, which follows on from 899, the new last one.
        buffer[i] = static_cast<float>(buffer[i] * in + buffer[n - fade + i] * out);
    }
    buffer.resize(n - fade);
}

void fadeOut(Buffer& buffer, double seconds) {
    const std::size_t n = std::min(buffer.size(), samplesOf(seconds));
    // Runs backwards from the end, so the last sample becomes exactly 0. With n = 0 the loop
    // doesn't run and nothing is divided by it.
    for (std::size_t i = 0; i < n; ++i) buffer[buffer.size() - 1 - i] *= static_cast<float>(static_cast<double>(i) / static_cast<double>(n));
}

void fadeIn(Buffer& buffer, double seconds) {
    const std::size_t n = std::min(buffer.size(), samplesOf(seconds));
    for (std::size_t i = 0; i < n; ++i) buffer[i] *= static_cast<float>(static_cast<double>(i) / static_cast<double>(n));
}

void playVowel(Buffer& out, double start, double length, char vowel, double f0Start, double f0End, double velocity,
               Rng& rng) {
    struct Formants {
        char vowel;
        double f[3];
    };
    static constexpr Formants table[] = {
        {'a', {800, 1250, 2600}}, {'i', {300, 2250, 3000}}, {'u', {340, 1350, 2400}},
        {'e', {480, 1900, 2550}}, {'o', {500, 850, 2500}},  {'n', {280, 1500, 2500}},
    };
    // An unknown letter is sung as "a", the first entry; "n" is in the table too, as a hum.
    const Formants* chosen = &table[0];
    for (const Formants& f : table) {
        if (f.vowel == vowel) chosen = &f;
    }
    Biquad filters[3] = {Biquad::bandPass(chosen->f[0], 6.0), Biquad::bandPass(chosen->f[1], 9.0),
                         Biquad::bandPass(chosen->f[2], 12.0)};
    static constexpr double gains[3] = {1.0, 0.6, 0.28};
    const std::size_t first = samplesOf(start);
    // The extra 0.06 seconds hold the fade after the syllable and must match the figure in the
    // envelope below.
    const std::size_t count = samplesOf(length + 0.06);
    ensureLength(out, first + count);
    double phase = 0.0;
    for (std::size_t n = 0; n < count; ++n) {
        const double t = static_cast<double>(n) / kRate;
        const double u = std::min(1.0, t / length);
        // The glide reaches f0End at length and stays there through the fade, with a vibrato of
        // 1.2 percent at 5.5 Hz on top.
        const double f0 = (f0Start + (f0End - f0Start) * u) * (1.0 + 0.012 * sineTurns(t * 5.5));
        const double dt = f0 / kRate;
        phase += dt;
        const double p = frac(phase);
        // A glottal pulse: a saw with its jump smoothed, plus a breath of noise.
        const double source = (2.0 * p - 1.0 - polyBlep(p, dt)) + 0.05 * (rng.uniform() * 2.0 - 1.0);
        double v = 0.0;
        // The three filters run side by side on the same source. Each must see each sample, as its
        // state depends on those before.
        for (int k = 0; k < 3; ++k) v += gains[k] * filters[k].step(source);
        double env = std::min(1.0, t / 0.025);
        if (t > length) env *= std::max(0.0, 1.0 - (t - length) / 0.06);
        out[first + n] += static_cast<float>(v * env * velocity * 0.9);
    }
}

void playConsonant(Buffer& out, double start, char consonant, double velocity, Rng& rng) {
    // These values stand for a letter not listed below, which still gives a burst.
    double centre = 4000, q = 1.2, seconds = 0.05, level = 0.25;
    switch (consonant) {
        case 's': centre = 6000; q = 1.6; seconds = 0.09; level = 0.3; break;
        case 'h': centre = 1600; q = 0.7; seconds = 0.06; level = 0.18; break;
        case 'k': centre = 2200; q = 1.5; seconds = 0.025; level = 0.45; break;
        case 't': centre = 4200; q = 1.5; seconds = 0.02; level = 0.45; break;
        default: break;
    }
    Buffer burst = bandNoise(samplesOf(seconds), centre, q, rng);
    const std::size_t first = samplesOf(start);
    ensureLength(out, first + burst.size());
    for (std::size_t n = 0; n < burst.size(); ++n) {
        // Half a sine lets the burst start from zero and sink back almost to it, so neither end
        // clicks.
        const double shape = std::sin(kSynthPi * static_cast<double>(n) / static_cast<double>(burst.size()));
        out[first + n] += static_cast<float>(burst[n] * shape * level * velocity * 3.0);
    }
}

std::vector<std::int16_t> toPcm16(const Buffer& buffer) {
    std::vector<std::int16_t> pcm(buffer.size());
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        // Clipping comes before the conversion, since a value beyond 1 would not fit into 16 bits.
        // The scale is symmetric: -1 becomes -32767, and -32768 is not used.
        const double v = std::clamp(static_cast<double>(buffer[i]), -1.0, 1.0);
        pcm[i] = static_cast<std::int16_t>(std::lround(v * 32767.0));
    }
    return pcm;
}

}  // namespace kit::synth
