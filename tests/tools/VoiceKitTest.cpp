// The jockeys' spoken calls under WAV/VOICE: each file the build's kit wrote has its kind's
// fixed length, speaks, sits below the race crowd, and each jockey has his own pitch; every
// call is spelled so that the Japanese voice reads it as meant; a broken line of voices.txt
// names its place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/SoundManager.h"
#include "platform/Audio.h"
#include "tests/support/TempFolder.h"
#include "tools/kit/SoundEffects.h"
#include "tools/kit/Speech.h"

namespace {

namespace fs = std::filesystem;
// Reads the wave files of the built program folder and measures them, then parses the table of
// spoken calls in both good and broken forms. One helper turns an effect number into samples
// between -1 and 1, and the level and pitch helpers reduce those samples to a single number that
// the tests compare with bounds. The clip tests need QV_PROGRAM_DIR to be filled before they run.
// The spelling tests need only the data folder and a temporary copy of its table. With nothing to
// measure, the helpers return 0, which fails the tests' bounds.
const std::string kVoiceKitData = std::string(QV_SOURCE_DIR) + "/data";
// The calls run from here to qv::kEffectCount - 1; the effect just below, 47, has a call length of
// 0.
constexpr int kFirstVoiceClip = 48;

struct VoiceKitWave {
    // Stays false when the file cannot be opened or its header cannot be parsed, so the tests
    // assert it before they use the samples.
    bool read = false;
    int rate = 0;
    int bits = 0;
    std::vector<double> samples;  // -1 .. 1
};

// A wave file of the build's program folder, as the game names it ("WAV\VOICE\X.WAV").
VoiceKitWave readProgramWave(int effect) {
    std::string name = qv::waveFileName(effect);
    // Outside Windows a backslash is an ordinary character of a file name, so the folders in the
    // game's name would not be found without this.
    std::replace(name.begin(), name.end(), '\\', '/');
    VoiceKitWave wave;
    std::ifstream in(fs::path(QV_PROGRAM_DIR) / name, std::ios::binary);
    if (!in) return wave;
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    plat::WaveInfo info;
    if (!plat::parseWaveHeader(bytes.data(), bytes.size(), info)) return wave;
    wave.read = true;
    wave.rate = info.rate;
    wave.bits = info.bits;
    for (std::size_t i = 0; i < info.dataSize; i += static_cast<std::size_t>(info.bits / 8)) {
        const std::uint8_t* at = bytes.data() + info.dataOffset + i;
        // Eight-bit wave samples are unsigned around 128: byte 128 gives 0, byte 0 gives -1 and
        // byte 255 gives 127/128. Sixteen-bit ones are signed, low byte first, so the joined value
        // goes through int16_t to recover its sign.
        wave.samples.push_back(info.bits == 8 ? (at[0] - 128) / 128.0
                                              : static_cast<std::int16_t>(at[0] | at[1] << 8) / 32768.0);
    }
    return wave;
}

// The root mean square of the 20 ms windows within 30 dB of the loudest one.
double voiceKitSoundingLevel(const std::vector<double>& s, int rate) {
    // At 22050 samples a second a window is 441 samples.
    const auto window = static_cast<std::size_t>(rate / 50);
    std::vector<double> power;
    // Only whole windows count; a shorter remainder at the end is left out.
    for (std::size_t at = 0; at + window <= s.size(); at += window) {
        double sum = 0;
        for (std::size_t i = at; i < at + window; ++i) sum += s[i] * s[i];
        power.push_back(sum / static_cast<double>(window));
    }
    if (power.empty()) return 0;
    const double loudest = *std::max_element(power.begin(), power.end());
    double sum = 0;
    int count = 0;
    for (double p : power) {
        // These are powers, not amplitudes, so 30 dB is a factor of 1000. The loudest window
        // passes its own test, which keeps count above zero for the division below.
        if (p >= loudest * 1e-3) {
            sum += p;
            ++count;
        }
    }
    return std::sqrt(sum / count);
}

// Root mean square over the whole wave, pauses included, unlike the sounding level above. It suits
// the crowd's loop, which has to be compared as it is heard throughout.
double voiceKitWholeLevel(const std::vector<double>& s) {
    double sum = 0;
    for (double v : s) sum += v * v;
    return s.empty() ? 0 : std::sqrt(sum / static_cast<double>(s.size()));
}

// The median pitch of the loud voiced 30 ms frames (normalised autocorrelation, 70-400 Hz),
// at half the rate to keep the test quick.
double voiceKitMedianPitch(const std::vector<double>& samples, int rate) {
    std::vector<double> s;
    // Neighbours are added, not averaged. The doubled size does no harm, because the energies are
    // compared with each other and the correlation is normalised.
    for (std::size_t i = 0; i + 1 < samples.size(); i += 2) s.push_back(samples[i] + samples[i + 1]);
    rate /= 2;
    const auto frame = static_cast<std::size_t>(rate * 3 / 100);
    // A lag is one period in samples, so the highest pitch gives the shortest lag. At the halved
    // rate of 11025 the search runs from 27 (400 Hz) to 157 (70 Hz).
    const auto shortest = static_cast<std::size_t>(rate / 400), longest = static_cast<std::size_t>(rate / 70);
    std::vector<double> energy;
    // The correlation below reads up to longest samples past the frame, so a frame is taken only
    // where that still lies inside s. Frame f starts at f * frame, which the second loop relies
    // on.
    for (std::size_t at = 0; at + frame + longest < s.size(); at += frame) {
        double e = 0;
        for (std::size_t i = at; i < at + frame; ++i) e += s[i] * s[i];
        energy.push_back(e);
    }
    const double loudest = energy.empty() ? 0.0 : *std::max_element(energy.begin(), energy.end());
    std::vector<double> pitches;
    for (std::size_t f = 0; f < energy.size(); ++f) {
        // Frames with under a quarter of the loudest energy, about 6 dB down, are mostly pauses
        // and fading ends, whose pitch would disturb the median.
        if (energy[f] < loudest * 0.25) continue;
        const std::size_t at = f * frame;
        double best = 0;
        std::size_t bestLag = 0;
        for (std::size_t lag = shortest; lag <= longest; ++lag) {
            double c = 0, e2 = 0;
            for (std::size_t i = at; i < at + frame; ++i) {
                c += s[i] * s[i + lag];
                e2 += s[i + lag] * s[i + lag];
            }
            // A frame that repeats exactly after lag samples gives nearly 1, whatever its
            // loudness. The small constant avoids a division by zero in silence.
            const double r = c / std::sqrt(energy[f] * e2 + 1e-12);
            // On a tie the shorter lag stays, so two whole periods do not replace one and halve
            // the pitch.
            if (r > best) {
                best = r;
                bestLag = lag;
            }
        }
        // A weaker repetition counts as unvoiced and gives no pitch. A best lag of 100 at 11025
        // samples a second gives 110.25 Hz.
        if (best > 0.75) pitches.push_back(static_cast<double>(rate) / static_cast<double>(bestLag));
    }
    if (pitches.empty()) return 0;
    // Only the middle element has to be in its sorted place. With an even count this is the upper
    // of the two middle values: index 3 of 6.
    std::nth_element(pitches.begin(), pitches.begin() + static_cast<std::ptrdiff_t>(pitches.size() / 2), pitches.end());
    return pitches[pitches.size() / 2];
}

TEST(VoiceKit, EveryClipHasItsFixedLengthSpeaksAndSitsBelowTheCrowd) {
    // The race crowd's loop (401.WAV), which the calls are heard over.
    const VoiceKitWave crowd = readProgramWave(27);
    ASSERT_TRUE(crowd.read) << "the kit has not filled the program folder " << QV_PROGRAM_DIR;
    const double crowdLevel = voiceKitWholeLevel(crowd.samples);
    for (int n = kFirstVoiceClip; n < qv::kEffectCount; ++n) {
        SCOPED_TRACE(qv::waveFileName(n));
        const VoiceKitWave clip = readProgramWave(n);
        ASSERT_TRUE(clip.read);
        EXPECT_EQ(clip.rate, 22050);
        EXPECT_EQ(clip.bits, 8);
        const double seconds = kit::voiceClipSeconds(n);
        EXPECT_GT(seconds, 0.5);
        // A call of 1.5 seconds, for example, must have exactly 33075 samples.
        EXPECT_EQ(clip.samples.size(), static_cast<std::size_t>(std::lround(seconds * 22050)))
            << "the clip's size depends on nothing but its kind";
        const double level = voiceKitSoundingLevel(clip.samples, clip.rate);
        EXPECT_GT(level, 0.06) << "not silent";
        EXPECT_LT(level, crowdLevel * 0.8) << "under the crowd, not over it";
        // The words start at once and end well before the clip does.
        const auto loud = [](double v) { return std::abs(v) > 0.05; };
        const auto first = std::find_if(clip.samples.begin(), clip.samples.end(), loud);
        // The first loud sample must come within 2205 samples, a tenth of a second. A clip without
        // one fails here, since the distance is then its whole length.
        EXPECT_LT(first - clip.samples.begin(), 22050 / 10);
        // Searching backwards makes the distance below the number of quiet samples after the last
        // loud one; it must exceed 1102, about 50 ms.
        const auto last = std::find_if(clip.samples.rbegin(), clip.samples.rend(), loud);
        EXPECT_GT(last - clip.samples.rbegin(), 22050 / 20) << "cut off at the end";
    }
    EXPECT_EQ(kit::voiceClipSeconds(47), 0.0);
}

TEST(VoiceKit, EachJockeySaysACallInAPitchOfHisOwn) {
    for (int call = 0; call < 7; ++call) {
        // Calls 1-6 (effects 48-167), then the victory shouts (184-203).
        const int first = call < 6 ? kFirstVoiceClip + 20 * call : 184;
        std::vector<double> pitches;
        std::vector<std::vector<double>> clips;
        for (int j = 0; j < qv::kJockeyVoices; ++j) {
            const VoiceKitWave clip = readProgramWave(first + j);
            ASSERT_TRUE(clip.read);
            pitches.push_back(voiceKitMedianPitch(clip.samples, clip.rate));
            clips.push_back(clip.samples);
        }
        SCOPED_TRACE(qv::waveFileName(first));
        const auto [low, high] = std::minmax_element(pitches.begin(), pitches.end());

        // A clip without a voiced frame has a median of 0 and fails here.
        EXPECT_GT(*low, 70.0) << "voiced";
        EXPECT_GT(*high / *low, 1.3) << "the highest voice is well above the lowest";
        for (std::size_t a = 0; a < clips.size(); ++a) {
            // Compares whole clips sample by sample, which catches one recording stored for two
            // jockeys even where the pitch spread looks right.
            for (std::size_t b = a + 1; b < clips.size(); ++b) EXPECT_NE(clips[a], clips[b]) << a << " and " << b;
        }
    }
}

TEST(VoiceKit, EveryCallIsSpelledSoTheJapaneseVoiceReadsIt) {
    std::map<int, std::string> words;
    std::string error;
    ASSERT_TRUE(kit::voiceClipWords(kVoiceKitData, words, error)) << error;
    ASSERT_EQ(words.size(), static_cast<std::size_t>(qv::kEffectCount - kFirstVoiceClip));
    std::vector<std::string> kana;
    for (const auto& [effect, text] : words) {
        // Text that opens with [[ already holds phonemes, so there is no kana reading to test.
        if (!text.starts_with("[[")) kana.push_back(text);
    }
    std::vector<std::string> phonemes;
    ASSERT_TRUE(kit::speech::phonemesOf(kana, phonemes, error)) << error;
    for (std::size_t i = 0; i < kana.size(); ++i) {
        SCOPED_TRACE(kana[i] + " -> " + phonemes[i]);
        EXPECT_FALSE(phonemes[i].empty());
        // Misreadings seen: a switch to English that spells a character out (やったあー), ん
        // before b or p as a nasal vowel (がんばれ: gau~bare), おう read as two vowels (もうすこし).
        EXPECT_EQ(phonemes[i].find('('), std::string::npos);
        EXPECT_EQ(phonemes[i].find("u~"), std::string::npos);
        EXPECT_EQ(phonemes[i].find("ou"), std::string::npos);
    }
    // The same checks catch the misreadings they are meant for.
    ASSERT_TRUE(kit::speech::phonemesOf({"がんばれ", "もうすこし", "やったあー"}, phonemes, error)) << error;
    // Without these three, a change in the phoneme notation could make the searches above pass
    // while finding nothing.
    EXPECT_NE(phonemes[0].find("u~"), std::string::npos) << phonemes[0];
    EXPECT_NE(phonemes[1].find("ou"), std::string::npos) << phonemes[1];
    EXPECT_NE(phonemes[2].find('('), std::string::npos) << phonemes[2];
}

TEST(VoiceKit, ABrokenLineOfTheVoicesIsNamedWithItsPlace) {
    std::ifstream in(kVoiceKitData + "/sounds/voices.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // Gives the index, counted from 0, of the first line with this start, or lines.size() when
    // there is none; the loop below asserts against that.
    const auto lineOf = [&](const std::string& start) {
        return std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(start); }) -
               lines.begin();
    };
    struct VoiceKitCase {
        const char* what;
        const char* replaced;  // the start of the line replaced
        const char* line;
        const char* reason;
    };
    const VoiceKitCase cases[] = {
        {"a call not in kana", "call 1 ", "call 1 fall ike", "in kana"},
        {"a command in the call", "call 1 ", "call 1 fall いけ;rm", "in kana"},
        {"an unknown contour", "call 2 ", "call 2 wobble そこだ", "level, rise or fall"},
        {"no kana", "call 3 ", "call 3 fall", "CONTOUR KANA"},
        {"a spoken form not in phonemes", "call 5 ", "call 5 rise がんばれ gambare", "between [[ and ]]"},
        {"brackets inside the phonemes", "call 5 ", "call 5 rise がんばれ [[ga]mb]]", "between [[ and ]]"},
        {"words after the call", "call 5 ", "call 5 rise がんばれ [[gamb'ar`e]] more", "unexpected more"},
        {"a voice without its range", "voice 0 ", "voice 0 AMANO 118 1.00", "PITCH SPEED RANGE"},
        {"a range out of bounds", "voice 1 ", "voice 1 BANNAI 104 0.95 101", "range 0-100"},
        {"a generic call without its contour", "last 01 ", "last 01 120 1.0 70 いけ", "CONTOUR KANA"},
        {"a victory shout in latin letters", "win ", "win rise yatta", "in kana"},
    };
    const qvtest::TempFolder dir("voices");
    fs::create_directories(dir / "sounds");
    for (const VoiceKitCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto at = lineOf(c.replaced);
        ASSERT_LT(at, static_cast<std::ptrdiff_t>(lines.size()));
        std::ofstream out(dir / "sounds" / "voices.txt");
        // The whole table is written again from the unchanged lines for each case, so the file
        // holds one broken line at a time.
        for (std::size_t i = 0; i < lines.size(); ++i)
            out << (static_cast<std::ptrdiff_t>(i) == at ? c.line : lines[i]) << "\n";
        // Flushes the text to disk before the parser opens the same file.
        out.close();
        std::map<int, std::string> words;
        std::string error;
        EXPECT_FALSE(kit::voiceClipWords(dir.path().string(), words, error));
        // Messages count lines from 1, so index 0 is reported as "voices.txt:1: ".
        EXPECT_NE(error.find("voices.txt:" + std::to_string(at + 1) + ": "), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

}  // namespace
