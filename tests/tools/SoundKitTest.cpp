// The kit's music, effects, voice clips and opening movie: every file the game asks for is
// made, sounds like something (not silence, not clipped), loops where it must, and comes out
// the same at every build. The movie's AVI goes through the game's own reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "engine/AviReader.h"
#include "engine/SoundManager.h"
#include "platform/Audio.h"
#include "platform/Files.h"
#include "tests/support/TempFolder.h"
#include "tools/kit/AviWriter.h"
#include "tools/kit/Music.h"
#include "tools/kit/SoundEffects.h"
#include "tools/kit/TitleArt.h"
#include "tools/kit/WaveFile.h"

namespace {

namespace fs = std::filesystem;
const std::string kSoundKitData = std::string(QV_SOURCE_DIR) + "/data";

double rms(const std::vector<std::int16_t>& s) {
    double sum = 0;
    for (std::int16_t v : s) sum += static_cast<double>(v) * v;
    return s.empty() ? 0 : std::sqrt(sum / static_cast<double>(s.size())) / 32768.0;
}

// The largest jump between neighbouring samples inside the sound.
int largestStep(const std::vector<std::int16_t>& s) {
    int step = 0;
    for (std::size_t i = 1; i < s.size(); ++i) step = std::max(step, std::abs(s[i] - s[i - 1]));
    return step;
}

int peak(const std::vector<std::int16_t>& s) {
    int p = 0;
    for (std::int16_t v : s) p = std::max(p, std::abs(static_cast<int>(v)));
    return p;
}

kit::MusicRecipe recipe(int track) {
    char name[32];
    std::snprintf(name, sizeof name, "/music/track%02d.txt", track);
    kit::MusicRecipe r;
    std::string error;
    EXPECT_TRUE(kit::loadMusicRecipe(kSoundKitData + name, r, error)) << error;
    return r;
}

TEST(MusicKit, EveryTrackHasARecipeThatFitsItsUse) {
    for (int track = 2; track <= 34; ++track) {
        const kit::MusicRecipe r = recipe(track);
        const int music = track - 2;
        // Race music (14-31) and the parade (8) and staff roll (32) play once; the rest repeat.
        const bool once = (music >= 14 && music <= 31) || music == 8 || music == 32;
        EXPECT_EQ(r.once, once) << "track " << track;
        EXPECT_FALSE(r.title.empty()) << "track " << track;
    }
}

TEST(MusicKit, PiecesHaveTheirLengthsAndLevels) {
    struct Case {
        int track;
        double minSeconds, maxSeconds;
    };
    // The home theme loops; a race title piece is short; the staff roll covers the roll.
    for (const Case c : {Case{2, 20, 70}, Case{10, 15, 60}, Case{16, 8, 26}, Case{33, 8, 26}, Case{34, 161, 200}}) {
        const kit::MusicRecipe r = recipe(c.track);
        const std::vector<std::int16_t> pcm = kit::synth::toPcm16(kit::renderMusic(r));
        const double seconds = static_cast<double>(pcm.size()) / kit::synth::kRate;
        EXPECT_GE(seconds, c.minSeconds) << "track " << c.track;
        EXPECT_LE(seconds, c.maxSeconds) << "track " << c.track;
        EXPECT_GT(rms(pcm), 0.05) << "track " << c.track << " is nearly silent";
        EXPECT_LE(peak(pcm), 29500) << "track " << c.track << " clips";
        if (!r.once) {
            const double bar = r.beats * 60.0 / r.tempo;
            const double bars = seconds / bar;
            EXPECT_NEAR(bars, std::round(bars), 0.01) << "a loop is whole bars";
            // The tails were folded onto the start: the loop point is no louder a jump than
            // any other sample step.
            EXPECT_LE(std::abs(pcm.front() - pcm.back()), largestStep(pcm)) << "track " << c.track;
        }
    }
}

TEST(MusicKit, TheSameRecipeGivesTheSameFile) {
    const kit::MusicRecipe r = recipe(13);
    const std::vector<std::int16_t> a = kit::synth::toPcm16(kit::renderMusic(r));
    const std::vector<std::int16_t> b = kit::synth::toPcm16(kit::renderMusic(r));
    EXPECT_EQ(a, b);
    kit::MusicRecipe other = r;
    other.seed += 1;
    EXPECT_NE(kit::synth::toPcm16(kit::renderMusic(other)), a) << "the seed composes the melody";

    const qvtest::TempFolder dir("music");
    ASSERT_TRUE(kit::writeOggVorbis((dir / "a.ogg").string(), a, kit::synth::kRate, 7, 0.25f));
    ASSERT_TRUE(kit::writeOggVorbis((dir / "b.ogg").string(), a, kit::synth::kRate, 7, 0.25f));
    std::ifstream fa(dir / "a.ogg", std::ios::binary), fb(dir / "b.ogg", std::ios::binary);
    const std::string sa((std::istreambuf_iterator<char>(fa)), {}), sb((std::istreambuf_iterator<char>(fb)), {});
    EXPECT_EQ(sa, sb);
    EXPECT_LT(sa.size(), a.size() * 2 / 8) << "compressed well below the PCM";
    EXPECT_NEAR(static_cast<double>(plat::audioFileLengthMs((dir / "a.ogg").string())),
                static_cast<double>(a.size()) * 1000 / kit::synth::kRate, 2.0)
        << "the game's length reader agrees with the encoder";
}

TEST(MusicKit, RecipesAreCheckedLineByLine) {
    const std::string base = "tempo 100\nkey C major\nsection A C | F | G | C\n";
    struct Case {
        std::string text;
        std::string error;  // part of the message, empty when the recipe is fine
    };
    const Case cases[] = {
        {base + "form A\n", ""},
        {base + "form A\nmelody A C5/16 F5/16 G5/16 C5/16\n", ""},
        {base + "form A\nmelody A C5/16\n", "does not fill its bars"},
        {base + "form A B\n", "unknown section B"},
        {base, "no form"},
        {base + "form A\ntempo 500\n", "tempo"},
        {base + "form A\nkey H major\n", "key"},
        {base + "form A\nkey C lydian\n", "unknown mode"},
        {base + "form A\nsection B C | Cx\n", "unknown chord Cx"},
        {base + "form A\nsection B C | | F\n", "an empty bar"},
        {base + "form A\nlead kazoo\n", "unknown instrument"},
        {base + "form A\nmelody A Q5/4\n", "unknown note"},
        {base + "form A\nmelody A C5\n", "NOTE/SIXTEENTHS"},
        {base + "form A\nwhistle\n", "unknown line"},
        {base + "form A\nsection A C\n", "given twice"},
        {"section A F#m | C#7 | Bbmaj7 | E/G#  # sharps are not comments\nform A\n", ""},
    };
    for (const Case& c : cases) {
        kit::MusicRecipe r;
        std::string error;
        const bool ok = kit::parseMusicRecipe(c.text, "test.txt", r, error);
        EXPECT_EQ(ok, c.error.empty()) << c.text << " -> " << error;
        if (!c.error.empty()) {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
    kit::MusicRecipe r;
    std::string error;
    ASSERT_TRUE(kit::parseMusicRecipe("section A F#m | C#7 | E/G#\nform A\n", "t", r, error)) << error;
    ASSERT_EQ(r.sections[0].bars.size(), 3u) << "the sharp did not start a comment";
    EXPECT_EQ(r.sections[0].bars[2][0].bass, 8);
}

TEST(SoundKit, EveryEffectAndClipIsMadeAndTheSameEachTime) {
    std::vector<std::vector<std::int16_t>> first, second;
    std::string error;
    ASSERT_TRUE(kit::renderAllWaves(kSoundKitData, first, error)) << error;
    ASSERT_TRUE(kit::renderAllWaves(kSoundKitData, second, error)) << error;
    ASSERT_EQ(first.size(), static_cast<std::size_t>(qv::kEffectCount));
    EXPECT_EQ(first, second);
    // The effects the game loops (race crowd, paddock, cheering, rain, parade, workouts).
    const int looped[] = {27, 28, 29, 30, 33, 34, 36, 37, 38};
    for (int n = 0; n < qv::kEffectCount; ++n) {
        const std::vector<std::int16_t>& s = first[static_cast<std::size_t>(n)];
        const double seconds = static_cast<double>(s.size()) / kit::synth::kRate;
        EXPECT_GT(peak(s), 9000) << qv::waveFileName(n) << " is nearly silent";
        EXPECT_LE(peak(s), 27000) << qv::waveFileName(n);
        if (n >= 48) {
            EXPECT_LT(seconds, 2.0) << qv::waveFileName(n) << ": a call is short";
            EXPECT_GT(seconds, 0.3) << qv::waveFileName(n);
        }
        if (std::find(std::begin(looped), std::end(looped), n) != std::end(looped)) {
            EXPECT_GE(seconds, 2.0) << qv::waveFileName(n);
            EXPECT_LE(std::abs(s.front() - s.back()), largestStep(s)) << qv::waveFileName(n) << " clicks where it loops";
        }
    }
    EXPECT_NE(first[48], first[49]) << "each jockey has a voice of his own";
    EXPECT_NE(first[48], first[68]) << "each call has its own tune";
}

// The sounds the game plays to their end (or a click) before the screen moves on: the answer
// to a question and the chimes of a call. Each is as short as such a sound is in a game's
// interface, so that no answer leaves the screen still for longer than half a second.
struct HeldScreenSound {
    const char* what;
    qv::EffectNumber effect;
    std::int64_t mostMs;
};
constexpr HeldScreenSound kHeldScreenSounds[] = {
    {"a call's first chime", 14, 500},    {"a call's second chime", 15, 500},  {"a call's end", 16, 500},
    {"a question answered Yes", 17, 300}, {"a question answered No", 18, 300}, {"the secretary's call", 23, 500},
};

// The samples of a 16-bit wave file as the game's header reader finds them; empty when it
// refuses the file.
std::vector<std::int16_t> heldSoundSamples(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    plat::WaveInfo info;
    if (!plat::parseWaveHeader(bytes.data(), bytes.size(), info) || info.bits != 16 || info.channels != 1) return {};
    std::vector<std::int16_t> samples(info.dataSize / 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const std::size_t at = info.dataOffset + 2 * i;
        samples[i] = static_cast<std::int16_t>(bytes[at] | bytes[at + 1] << 8);
    }
    return samples;
}

TEST(SoundKit, TheSoundsTheScreenWaitsForAreShortAndClean) {
    // The files the build's kit wrote, found by the game's names as the game finds them; the
    // program folder of before comes back however the test ends.
    struct BuiltProgramFolder {
        std::string saved = plat::programFolder();
        BuiltProgramFolder() { plat::setProgramFolder(QV_PROGRAM_DIR); }
        ~BuiltProgramFolder() { plat::setProgramFolder(saved); }
    } const built;
    for (const HeldScreenSound& s : kHeldScreenSounds) {
        SCOPED_TRACE(std::string(s.what) + ", " + qv::waveFileName(s.effect));
        const plat::SoundFile file = plat::gameSoundFile(qv::waveFileName(s.effect));
        ASSERT_GT(file.lengthMs, 0) << "the kit has not filled the program folder " << QV_PROGRAM_DIR;
        EXPECT_LE(file.lengthMs, s.mostMs) << "the screen is held while it plays";
        const std::vector<std::int16_t> pcm = heldSoundSamples(file.path);
        ASSERT_FALSE(pcm.empty());
        const int loudest = peak(pcm);
        EXPECT_GT(loudest, 9000) << "it is heard";
        // It starts from silence and sounds within a few milliseconds: no lag before the answer
        // is heard, no click when it starts.
        const auto firstHalf =
            std::find_if(pcm.begin(), pcm.end(), [&](std::int16_t v) { return 2 * std::abs(v) >= loudest; });
        EXPECT_LE(static_cast<double>(firstHalf - pcm.begin()) / kit::synth::kRate, 0.03) << "a short attack";
        EXPECT_LE(std::abs(pcm.front()), loudest / 100);
        // It dies away rather than being cut: the last tenth is quiet and the last sample silent.
        const std::vector<std::int16_t> tail(pcm.end() - static_cast<std::ptrdiff_t>(pcm.size() / 10), pcm.end());
        EXPECT_LE(peak(tail), loudest / 5) << "a decay, not a cut";
        EXPECT_LE(std::abs(pcm.back()), loudest / 100) << "no click at the end";
    }
}

TEST(SoundKit, EffectRecipesAreChecked) {
    kit::synth::Buffer out;
    std::string error;
    EXPECT_TRUE(kit::renderEffect("chime notes=C6,G#6 instrument=bell", out, error)) << error;
    EXPECT_FALSE(kit::renderEffect("chime notes=C6,X9", out, error));
    EXPECT_NE(error.find("unknown note"), std::string::npos);
    EXPECT_FALSE(kit::renderEffect("chime instrument=kazoo", out, error));
    EXPECT_FALSE(kit::renderEffect("thunder length=2", out, error));
    EXPECT_NE(error.find("unknown kind"), std::string::npos);
    EXPECT_FALSE(kit::renderEffect("rain density", out, error));
    EXPECT_FALSE(kit::renderEffect("chime notes=C6 release=-0.1", out, error));
    EXPECT_NE(error.find("release"), std::string::npos);
}

TEST(SoundKit, WaveFilesOfEightAndSixteenBitsReadBack) {
    std::vector<std::int16_t> samples(1000);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>(20000 * std::sin(i * 0.05));
    for (int bits : {8, 16}) {
        const std::vector<std::uint8_t> image = kit::waveImage(samples, 22050, bits);
        plat::WaveInfo info;
        ASSERT_TRUE(plat::parseWaveHeader(image.data(), image.size(), info)) << bits;
        EXPECT_EQ(info.bits, bits);
        EXPECT_EQ(info.rate, 22050);
        EXPECT_EQ(info.dataSize, samples.size() * static_cast<std::size_t>(bits / 8));
        if (bits == 8) {
            // Unsigned, centred on 128, within a step or two of the 16-bit value.
            for (std::size_t i = 0; i < samples.size(); ++i) {
                const int got = (image[info.dataOffset + i] - 128) * 256;
                EXPECT_NEAR(got, samples[i], 600) << i;
            }
        }
    }
}

kit::AviContent smallMovie(int width, int height, int frames, bool sound) {
    kit::AviContent c;
    c.width = width;
    c.height = height;
    c.microsecondsPerFrame = 40000;
    for (int f = 0; f < frames; ++f) {
        std::vector<std::uint16_t> frame(static_cast<std::size_t>(width * height));
        for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<std::uint16_t>((f * 131 + i * 17) & 0x7FFF);
        c.frames.push_back(frame);
    }
    if (sound) {
        c.soundRate = 8000;
        for (int i = 0; i < frames * 320; ++i) c.sound.push_back(static_cast<std::int16_t>(i * 97));
    }
    return c;
}

TEST(AviKit, TheGameReadsBackWhatTheKitWrites) {
    for (const auto& [width, height] : {std::pair{4, 3}, std::pair{3, 2}, std::pair{800, 1}, std::pair{1, 512}}) {
        const kit::AviContent c = smallMovie(width, height, 5, width != 3);
        qv::AviMovie movie;
        std::string error;
        ASSERT_TRUE(qv::readAvi(kit::aviImage(c), movie, &error)) << width << "x" << height << ": " << error;
        EXPECT_EQ(movie.width, width);
        EXPECT_EQ(movie.height, height);
        EXPECT_EQ(movie.microsecondsPerFrame, 40000u);
        EXPECT_EQ(movie.lengthMs(), 200u);
        ASSERT_EQ(movie.frameCount(), 5);
        std::vector<std::uint16_t> frame(static_cast<std::size_t>(width * height));
        for (int f = 0; f < 5; ++f) {
            ASSERT_TRUE(movie.copyFrame(f, frame.data()));
            EXPECT_EQ(frame, c.frames[static_cast<std::size_t>(f)]) << "frame " << f << " rows top first";
        }
        EXPECT_FALSE(movie.copyFrame(5, frame.data()));
        EXPECT_FALSE(movie.copyFrame(-1, frame.data()));
        const std::vector<std::uint8_t> wave = movie.soundWaveImage();
        if (c.sound.empty()) {
            EXPECT_TRUE(wave.empty());
            continue;
        }
        plat::WaveInfo info;
        ASSERT_TRUE(plat::parseWaveHeader(wave.data(), wave.size(), info));
        EXPECT_EQ(info.rate, 8000);
        ASSERT_EQ(info.dataSize, c.sound.size() * 2);
        for (std::size_t i = 0; i < c.sound.size(); ++i) {
            const auto v = static_cast<std::int16_t>(wave[info.dataOffset + 2 * i] | wave[info.dataOffset + 2 * i + 1] << 8);
            ASSERT_EQ(v, c.sound[i]) << "sample " << i;
        }
    }
}

TEST(AviKit, DamagedMoviesAreRefusedWithoutReadingPastThem) {
    const std::vector<std::uint8_t> good = kit::aviImage(smallMovie(4, 3, 3, true));
    qv::AviMovie movie;
    for (std::size_t cut = 0; cut < good.size(); ++cut) {
        std::vector<std::uint8_t> bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_FALSE(qv::readAvi(bytes, movie)) << "cut at " << cut;
        EXPECT_EQ(movie.frameCount(), 0);
    }
    // Any byte set to any of a few values: read or refused, and what is read holds together.
    std::vector<std::uint16_t> frame(12);
    for (std::size_t at = 0; at < good.size(); ++at) {
        for (std::uint8_t value : {0x00, 0x01, 0x7F, 0xFF}) {
            std::vector<std::uint8_t> bytes = good;
            bytes[at] = value;
            if (!qv::readAvi(bytes, movie)) continue;
            for (int f = 0; f < movie.frameCount(); ++f) {
                std::vector<std::uint16_t> any(static_cast<std::size_t>(movie.width * movie.height));
                EXPECT_TRUE(movie.copyFrame(f, any.data()));
            }
        }
    }
    struct Case {
        const char* what;
        const char* tag;      // the chunk whose body is changed
        std::size_t offset;   // within the body
        std::uint32_t value;  // written as 32 bits
        const char* reason;
    };
    const Case cases[] = {
        {"24-bit frames", "strf", 14, 24, "uncompressed 16-bit"},
        {"compressed frames", "strf", 16, 1, "uncompressed 16-bit"},
        {"too wide", "strf", 4, 801, "frame size"},
        {"no height", "strf", 8, 0, "frame size"},
        {"too fast", "avih", 0, 10, "frame rate"},
        {"a frame size beyond its chunk", "00db", static_cast<std::size_t>(-4), 0xFFFFFF, "runs past"},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes = good;
        std::size_t at = 0;
        bool first = true;
        for (std::size_t i = 0; i + 4 <= bytes.size(); ++i) {
            if (std::equal(c.tag, c.tag + 4, bytes.begin() + static_cast<std::ptrdiff_t>(i))) {
                // The video stream's format comes first of the two formats.
                if (!first) continue;
                first = false;
                at = i + 8 + c.offset;
            }
        }
        ASSERT_NE(at, 0u) << c.what;
        for (int k = 0; k < 4; ++k) bytes[at + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(c.value >> (8 * k));
        std::string error;
        EXPECT_FALSE(qv::readAvi(bytes, movie, &error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
}

TEST(AviKit, TheOpeningMovieShowsItsTitleWithItsMusic) {
    // The movie the build's kit wrote into the program folder (painting it again here would
    // take the sanitizer build minutes).
    std::ifstream in(fs::path(QV_PROGRAM_DIR) / "OP.AVI", std::ios::binary);
    ASSERT_TRUE(in) << "the kit has not filled the program folder " << QV_PROGRAM_DIR;
    const std::vector<std::uint8_t> image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    qv::AviMovie movie;
    std::string error;
    ASSERT_TRUE(qv::readAvi(image, movie, &error)) << error;
    // It fills the client area, run-length coded in a fraction of the room of its pictures.
    EXPECT_EQ(movie.width, 800);
    EXPECT_EQ(movie.height, 512);
    EXPECT_TRUE(movie.runLengthCoded());
    EXPECT_LT(image.size(), static_cast<std::size_t>(movie.frameCount()) * 800 * 512 * 2 / 8);
    EXPECT_GE(movie.lengthMs(), 5000u);
    EXPECT_LE(movie.lengthMs(), 20000u);
    EXPECT_EQ(movie.soundRate, kit::synth::kRate);
    const double soundSeconds = static_cast<double>(movie.sound().size()) / 2 / movie.soundRate;
    EXPECT_NEAR(soundSeconds * 1000, movie.lengthMs(), 150) << "the music lasts as long as the pictures";
    const std::span<const std::uint8_t> sound = movie.sound();
    std::vector<std::int16_t> samples(sound.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>(sound[2 * i] | sound[2 * i + 1] << 8);
    EXPECT_GT(rms(samples), 0.05);
    // It moves: frames a second apart differ; and at the end the title's gold is on screen.
    std::vector<std::uint16_t> a(static_cast<std::size_t>(movie.width * movie.height)), b(a.size());
    const int perSecond = static_cast<int>(1000000 / movie.microsecondsPerFrame);
    for (int f = 0; f + perSecond < movie.frameCount(); f += perSecond) {
        movie.copyFrame(f, a.data());
        movie.copyFrame(f + perSecond, b.data());
        EXPECT_NE(a, b) << "frame " << f;
    }
    movie.copyFrame(movie.frameCount() - 1, a.data());
    EXPECT_EQ(a, kit::titlePicture().pixels) << "it ends on the title screen as the game shows it next";
    const auto gold = std::count_if(a.begin(), a.end(), [](std::uint16_t p) {
        return ((p >> 10) & 31) >= 28 && ((p >> 5) & 31) >= 20 && (p & 31) <= 12;
    });
    EXPECT_GT(gold, 1000) << "the title's letters";
    movie.copyFrame(0, b.data());
    EXPECT_LT(std::count(b.begin(), b.end(), a[0]), static_cast<long>(b.size())) << "not one flat colour";
}

}  // namespace
