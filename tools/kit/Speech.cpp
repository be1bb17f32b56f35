#include "tools/kit/Speech.h"

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <mutex>
#include <tuple>

namespace kit::speech {
namespace {

std::mutex& libraryLock() {
    static std::mutex lock;
    return lock;
}

// Where the synthesiser's callback puts the samples of the utterance being said (under the lock).
std::vector<short>* gCollected = nullptr;

int collectSamples(short* samples, int count, espeak_EVENT*) {
    if (samples != nullptr && count > 0 && gCollected != nullptr)
        gCollected->insert(gCollected->end(), samples, samples + count);
    return 0;
}

// The library with its Japanese voice, opened on first use and kept open for the rest of the
// process: espeak-ng 1.51 hangs in its second espeak_Terminate when it is opened again after
// being closed. Call under the lock.
struct Library {
    int rate = 0;
    std::string error;
};

const Library& openLibrary() {
    static const Library library = [] {
        Library l;
        l.rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
        if (l.rate <= 0) {
            l.error = "espeak-ng cannot be opened (is espeak-ng-data installed?)";
            return l;
        }
        espeak_SetSynthCallback(collectSamples);
        if (espeak_SetVoiceByName("ja") != EE_OK) l.error = "espeak-ng has no Japanese voice (ja)";
        return l;
    }();
    return library;
}

// Takes the lock and opens the library; false with the reason when it cannot be opened.
class Session {
public:
    explicit Session(std::string& error) : hold_(libraryLock()), library_(openLibrary()) {
        if (!library_.error.empty()) error = library_.error;
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    bool ready() const { return library_.error.empty(); }
    int rate() const { return library_.rate; }

private:
    std::scoped_lock<std::mutex> hold_;
    const Library& library_;
};

// The Japanese voice's base pitch is about 54 Hz at espeak's pitch 0 and rises by an octave
// every 65 steps (157 Hz at 100, where it stops).
int pitchSetting(double hertz) {
    const double steps = 65.0 * std::log2(std::max(hertz, 1.0) / 54.0);
    return static_cast<int>(std::lround(std::clamp(steps, 0.0, 100.0)));
}

// A shout's pace at speed 1, in espeak's words a minute.
constexpr double kShoutRate = 190.0;

synth::Buffer toKitRate(const std::vector<short>& samples, int rate) {
    synth::Buffer out;
    if (samples.empty()) return out;
    const double step = static_cast<double>(rate) / synth::kRate;
    const auto count = static_cast<std::size_t>(static_cast<double>(samples.size()) / step);
    out.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double at = static_cast<double>(i) * step;
        const auto k = static_cast<std::size_t>(at);
        const double frac = at - static_cast<double>(k);
        const double a = samples[k];
        const double b = k + 1 < samples.size() ? samples[k + 1] : 0.0;
        out[i] = static_cast<float>((a + (b - a) * frac) / 32768.0);
    }
    return out;
}

// The length in bytes of the UTF-8 sequence at text[at] when it is kana, 0 otherwise.
std::size_t kanaAt(const std::string& text, std::size_t at) {
    if (at + 3 > text.size()) return 0;
    const auto b0 = static_cast<unsigned char>(text[at]);
    const auto b1 = static_cast<unsigned char>(text[at + 1]);
    const auto b2 = static_cast<unsigned char>(text[at + 2]);
    if (b0 != 0xE3 || (b1 & 0xC0) != 0x80 || (b2 & 0xC0) != 0x80) return 0;
    const unsigned code = 0x3000u | ((b1 & 0x3Fu) << 6) | (b2 & 0x3Fu);
    // Hiragana U+3041-U+3096, katakana U+30A1-U+30FA and the long-vowel mark U+30FC.
    const bool kana = (code >= 0x3041 && code <= 0x3096) || (code >= 0x30A1 && code <= 0x30FA) || code == 0x30FC;
    return kana ? 3 : 0;
}

}  // namespace

bool speakableText(const std::string& text) {
    if (text.size() > 4 && text.starts_with("[[") && text.ends_with("]]")) {
        const std::string inner = text.substr(2, text.size() - 4);
        return std::all_of(inner.begin(), inner.end(),
                           [](char c) { return c > ' ' && c < 0x7F && c != '[' && c != ']'; });
    }
    if (text.empty()) return false;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t n = kanaAt(text, at);
        if (n == 0) return false;
        at += n;
    }
    return true;
}

bool speak(const std::vector<Utterance>& utterances, std::vector<synth::Buffer>& out, std::string& error) {
    out.assign(utterances.size(), {});
    Session library(error);
    if (!library.ready()) return false;
    // The library's voice generator carries its state from one utterance to the next, so the
    // same words said twice come out a little different. Each request is therefore said once
    // in a process and remembered: the kit says its clips in the order of voices.txt and
    // gets the same samples at every build.
    static std::map<std::tuple<std::string, int, int, int>, std::vector<short>> said;
    std::vector<short> samples;
    for (std::size_t i = 0; i < utterances.size(); ++i) {
        const Utterance& u = utterances[i];
        if (!speakableText(u.text)) {
            error = "cannot speak '" + u.text + "'";
            return false;
        }
        const int pitch = pitchSetting(u.pitch);
        const int range = std::clamp(u.range, 0, 100);
        const int rate = static_cast<int>(std::lround(std::clamp(kShoutRate * u.speed, 80.0, 450.0)));
        const auto key = std::make_tuple(u.text, pitch, range, rate);
        auto found = said.find(key);
        if (found == said.end()) {
            // The exclamation mark gives the call an exclamation's tune: it starts high and falls.
            const std::string text = u.text + "!";
            samples.clear();
            gCollected = &samples;
            espeak_SetParameter(espeakPITCH, pitch, 0);
            espeak_SetParameter(espeakRANGE, range, 0);
            espeak_SetParameter(espeakRATE, rate, 0);
            espeak_SetParameter(espeakVOLUME, 100, 0);
            const espeak_ERROR result = espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0,
                                                     espeakCHARS_UTF8 | espeakPHONEMES, nullptr, nullptr);
            gCollected = nullptr;
            if (result != EE_OK || samples.empty()) {
                error = "espeak-ng gave no sound for '" + u.text + "'";
                return false;
            }
            found = said.emplace(key, samples).first;
        }
        out[i] = toKitRate(found->second, library.rate());
    }
    return true;
}

bool phonemesOf(const std::vector<std::string>& texts, std::vector<std::string>& out, std::string& error) {
    out.assign(texts.size(), {});
    Session library(error);
    if (!library.ready()) return false;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const void* at = texts[i].c_str();
        while (at != nullptr) {
            const char* clause = espeak_TextToPhonemes(&at, espeakCHARS_UTF8, 0);
            if (clause == nullptr) break;
            out[i] += clause;
        }
    }
    return true;
}

}  // namespace kit::speech
