// The game disc's folder, the lengths of sound files, and the headless back end's sound: what
// it logs and how long it says a track or a wave plays.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/Files.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Builds a PCM wave file with a 44-byte header and zeros for samples. Many tests use 1000 Hz, one
// channel and 8 bits, where a byte lasts one millisecond, so dataBytes is also the length in ms.
std::vector<std::uint8_t> waveBytes(int rate, int channels, int bits, std::uint32_t dataBytes) {
    std::vector<std::uint8_t> b;
    // The number fields of the format are little-endian, so the low byte goes first whatever the
    // machine's own order.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](std::uint32_t v) {
        b.push_back(static_cast<std::uint8_t>(v));
        b.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(t[i]));
    };
    tag("RIFF");
    // The size counts what follows this field: 4 bytes for WAVE, 24 for the fmt chunk and 8 for
    // the data chunk's head make 36, then the samples.
    u32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);
    u16(static_cast<std::uint32_t>(channels));
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate * channels * bits / 8));
    u16(static_cast<std::uint32_t>(channels * bits / 8));
    u16(static_cast<std::uint32_t>(bits));
    tag("data");
    u32(dataBytes);
    b.resize(b.size() + dataBytes, 0);
    return b;
}

// Makes the folders on the way first, since an output stream creates a file but not its folders.
// Binary mode keeps the bytes as given.
void writeFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void writeText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// An Ogg Vorbis file as far as its length goes: the identification header on the first page
// and a last page whose granule position counts the samples.
std::vector<std::uint8_t> oggBytes(std::uint32_t rate, std::uint64_t samples) {
    std::vector<std::uint8_t> b;
    // Writes one page: the OggS mark, version and flags of 0, the granule position, 12 bytes left
    // zero, then a table with a single segment. One size byte describes the body, so it has to
    // stay under 255 bytes.
    auto page = [&](std::uint64_t granule, const std::vector<std::uint8_t>& body) {
        for (const char c : {'O', 'g', 'g', 'S', '\0', '\0'}) b.push_back(static_cast<std::uint8_t>(c));
        for (int i = 0; i < 8; ++i) b.push_back(static_cast<std::uint8_t>(granule >> (8 * i)));
        for (int i = 0; i < 12; ++i) b.push_back(0);  // serial, sequence, checksum
        b.push_back(1);
        b.push_back(static_cast<std::uint8_t>(body.size()));
        for (const std::uint8_t v : body) b.push_back(v);
    };
    // The packet type 1 and the word vorbis, four bytes of version, one channel, then the rate at
    // offset 12; the header is 30 bytes long in all.
    std::vector<std::uint8_t> id = {1, 'v', 'o', 'r', 'b', 'i', 's', 0, 0, 0, 0, 1};
    for (int i = 0; i < 4; ++i) id.push_back(static_cast<std::uint8_t>(rate >> (8 * i)));
    id.resize(30, 0);
    page(0, id);
    // A page halfway carries half the samples, so a reader that took the first audio page instead
    // of the last would report half the length.
    page(samples / 2, std::vector<std::uint8_t>(200, 7));
    page(samples, std::vector<std::uint8_t>(100, 9));
    return b;
}

// Gives each test a fresh program folder inside the fixture's folder. The program and disc folders
// are settings of plat and not of the test, so the old program folder is saved and put back
// afterwards; otherwise later tests would look in this one's folder.
class DiscFolderTest : public qvtest::HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        savedProgram_ = plat::programFolder();
        plat::setProgramFolder((folder() / "program").string());
        plat::setDiscFolder("");
        fs::create_directories(folder() / "program");
    }
    void TearDown() override {
        plat::setProgramFolder(savedProgram_);
        plat::setDiscFolder("");
        HeadlessFixture::TearDown();
    }
    fs::path program() const { return folder() / "program"; }

private:
    std::string savedProgram_;
};

TEST_F(DiscFolderTest, TheDiscIsTheFolderCarryingItsLabel) {
    EXPECT_EQ(plat::findDiscFolder("QVL"), "") << "no folder yet";
    // AAA comes first by name but carries another label, so the search has to go on past it. The
    // second label has a lower-case file name, with spaces and a carriage return around its text,
    // and still matches.
    writeText(program() / "AAA" / "LABEL.TXT", "OTHER\n");
    writeText(program() / "CDROM" / "label.txt", "  qvl \r\n");
    writeText(program() / "ZZZ" / "LABEL.TXT", "QVL\n");
    EXPECT_EQ(plat::findDiscFolder("QVL"), (program() / "CDROM").string())
        << "the first folder by name whose label matches, ignoring case and spaces";
    EXPECT_EQ(plat::findDiscFolder("OTHER"), (program() / "AAA").string());
    EXPECT_EQ(plat::findDiscFolder(""), "");

    plat::setDiscFolder((program() / "ZZZ").string());
    EXPECT_EQ(plat::findDiscFolder("QVL"), (program() / "ZZZ").string()) << "a folder given is the only one tried";
    // AAA is a real disc folder with the wrong label: there is no falling back to the search.
    plat::setDiscFolder((program() / "AAA").string());
    EXPECT_EQ(plat::findDiscFolder("QVL"), "");
    plat::setDiscFolder((folder() / "nowhere").string());
    EXPECT_EQ(plat::findDiscFolder("QVL"), "");
}

TEST_F(DiscFolderTest, TracksAreFilesOfTheFolder) {
    const fs::path disc = program() / "CDROM";
    // 3 x 22050 samples at 22050 Hz are 3000 ms. The wave has 44100 bytes at 2 bytes a frame, so
    // 22050 frames and 1000 ms.
    writeFile(disc / "TRACK02.OGG", oggBytes(22050, 22050 * 3));
    writeFile(disc / "track08.wav", waveBytes(22050, 1, 16, 22050 * 2));
    EXPECT_EQ(plat::discTrackPath(disc.string(), 2), (disc / "TRACK02.OGG").string());
    EXPECT_EQ(plat::discTrackPath(disc.string(), 8), (disc / "track08.wav").string());
    EXPECT_EQ(plat::discTrackPath(disc.string(), 3), "");
    EXPECT_EQ(plat::discTrackPath(disc.string(), -1), "");
    EXPECT_EQ(plat::discTrackPath("", 2), "");
    // The path would lead to a file that exists, so the empty answer comes from the form of the
    // name and not from a missing file.
    EXPECT_EQ(plat::discFilePath(disc.string(), "../CDROM/TRACK02.OGG"), "") << "names never leave the folder";
    EXPECT_EQ(plat::audioFileLengthMs((disc / "TRACK02.OGG").string()), 3000);
    EXPECT_EQ(plat::audioFileLengthMs((disc / "track08.wav").string()), 1000);
}

// A change to the folder or the file after the first look is seen at the next one, and so is a
// folder on the way moved and another put in its place. Each case runs twice: once with files an
// hour old at the first look, as the game's are, and half an hour old after the change (as a copy
// keeping its times leaves them), unless the case says they are new (a change within the same
// tick of the file system's clock leaves their times as they were); and once with every file as
// made, its times untouched, so that nothing but the change itself tells of it.
TEST_F(DiscFolderTest, AChangedTrackOrWaveIsSeenAtTheNextLook) {
    // Each case in a program folder of its own, so that no case sees the files of the one before.
    int caseNumber = 0;
    // Set anew for each case; the lambdas below hold them by reference and so act on the current
    // case's folder.
    fs::path root, disc, wave;
    const auto makeFiles = [&](std::uint32_t trackData, std::uint32_t waveData) {
        writeFile(disc / "TRACK02.WAV", waveBytes(1000, 1, 8, trackData));
        writeFile(wave, waveBytes(1000, 1, 8, waveData));
    };
    struct Case {
        const char* what;
        std::function<void()> change;
        // Where the folder has both an Ogg and a wave file for track 2, the cases expect the Ogg
        // one.
        const char* track2;  // the file of track 2 afterwards, "" for none
        std::int64_t track2Ms;
        std::int64_t waveMs;
        bool newFiles = false;
    };
    const Case cases[] = {
        {"nothing changed", [] {}, "TRACK02.WAV", 2000, 300},
        {"the wave rewritten longer", [&] { writeFile(wave, waveBytes(1000, 1, 8, 700)); }, "TRACK02.WAV", 2000, 700},
        {"new files rewritten at once with another rate, the same size",
         [&] {
             // The sizes stay at 2000 and 300 bytes, so size alone cannot tell the files apart:
             // 2000 bytes at 2000 a second are 1000 ms, and 300 at 3000 are 100 ms.
             writeFile(disc / "TRACK02.WAV", waveBytes(2000, 1, 8, 2000));
             writeFile(wave, waveBytes(3000, 1, 8, 300));
         },
         "TRACK02.WAV", 1000, 100, true},
        {"an Ogg file of the track added beside the wave",
         [&] { writeFile(disc / "track02.ogg", oggBytes(1000, 5000)); }, "track02.ogg", 5000, 300},
        {"an Ogg file added at once to a new folder", [&] { writeFile(disc / "track02.ogg", oggBytes(1000, 5000)); },
         "track02.ogg", 5000, 300, true},
        {"the track replaced by another file of the same size",
         [&] {
             // The new file is made beside the old and renamed over it, so the name and size stay
             // while the file behind them is another.
             writeFile(disc / "new.wav", waveBytes(2000, 1, 8, 2000));
             fs::rename(disc / "new.wav", disc / "TRACK02.WAV");
         },
         "TRACK02.WAV", 1000, 300},
        {"the track and the wave removed",
         [&] {
             fs::remove(disc / "TRACK02.WAV");
             fs::remove(wave);
         },
         "", -1, -1},
        {"the disc folder and the wave's folder moved away, others made in their places",
         [&] {
             fs::rename(disc, root / "OLDDISC");
             fs::rename(wave.parent_path(), root / "WAV" / "OLDMAIN");
             makeFiles(4000, 600);
         },
         "TRACK02.WAV", 4000, 600},
        {"the folder holding the wave's folder moved away, another made in its place",
         [&] {
             // Moves the folder two levels above the file. The wave's own folder is not renamed
             // itself, yet its path leads to a new one afterwards.
             fs::rename(root / "WAV", root / "OLDWAV");
             writeFile(wave, waveBytes(1000, 1, 8, 900));
         },
         "TRACK02.WAV", 2000, 900},
        {"the program folder moved away, another made in its place",
         [&] {
             // The old folder goes to a neighbouring name under the program folder, and makeFiles
             // builds the same paths again from nothing.
             fs::rename(root, root.string() + ".old");
             makeFiles(3000, 500);
         },
         "TRACK02.WAV", 3000, 500},
        {"the wave's folder moved away, nothing in its place",
         [&] { fs::rename(wave.parent_path(), root / "WAV" / "OLDMAIN"); }, "TRACK02.WAV", 2000, -1},
    };
    for (const bool keepTimes : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (keepTimes ? ", times kept" : ", times as made"));
            root = program() / ("case" + std::to_string(++caseNumber));
            plat::setProgramFolder(root.string());
            disc = root / "CDROM";
            wave = root / "WAV" / "MAIN" / "204.WAV";
            makeFiles(2000, 300);
            const bool old = keepTimes && !c.newFiles;
            if (old) {
                const auto hourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
                // The folder is put back in time too, because adding files to it gave it a fresh
                // time.
                for (const fs::path& made : {disc / "TRACK02.WAV", disc, wave}) fs::last_write_time(made, hourAgo);
            }
            // The first look. It gives anything remembered about the files its chance to go stale,
            // and asserts the starting lengths of 2000 and 300 ms.
            ASSERT_EQ(plat::discTrackPath(disc.string(), 2), (disc / "TRACK02.WAV").string());
            ASSERT_EQ(plat::audioFileLengthMs((disc / "TRACK02.WAV").string()), 2000);
            ASSERT_EQ(plat::audioFileLengthMs(plat::resolveGamePath("WAV\\MAIN\\204.WAV", false)), 300);
            ASSERT_EQ(plat::gameSoundFile("WAV\\MAIN\\204.WAV").lengthMs, 300);
            ASSERT_EQ(plat::discTrackFile(disc.string(), 2).lengthMs, 2000);
            c.change();
            if (old) {
                const auto halfAnHourAgo = fs::file_time_type::clock::now() - std::chrono::minutes(30);
                for (const fs::path& changed : {disc / "TRACK02.WAV", disc / "track02.ogg", disc, wave}) {
                    // Setting the time of a missing file throws, and some cases leave no Ogg file
                    // or no wave.
                    if (fs::exists(changed)) fs::last_write_time(changed, halfAnHourAgo);
                }
            }
            const std::string track = plat::discTrackPath(disc.string(), 2);
            EXPECT_EQ(track, *c.track2 == '\0' ? std::string() : (disc / c.track2).string());
            // With no track left, the old path is asked about instead, so that a remembered 2000
            // ms would show.
            EXPECT_EQ(plat::audioFileLengthMs(track.empty() ? (disc / "TRACK02.WAV").string() : track), c.track2Ms);
            const plat::SoundFile trackFile = plat::discTrackFile(disc.string(), 2);
            EXPECT_EQ(trackFile.path, track);
            EXPECT_EQ(trackFile.lengthMs, track.empty() ? -1 : c.track2Ms);
            const std::string wavePath = plat::resolveGamePath("WAV\\MAIN\\204.WAV", false);
            EXPECT_EQ(plat::audioFileLengthMs(wavePath), c.waveMs);
            const plat::SoundFile waveFile = plat::gameSoundFile("WAV\\MAIN\\204.WAV");
            EXPECT_EQ(waveFile.path, wavePath);
            EXPECT_EQ(waveFile.lengthMs, c.waveMs);
        }
    }
}

// A folder missing at a look is seen once it is made, and a wave named by the game is found
// again after another spelling of its folder takes the place of the one it was found in.
TEST_F(DiscFolderTest, SoundFoldersMadeOrRespeltAfterALookAreSeen) {
    const fs::path disc = program() / "CDROM";
    // Looks while neither folder exists, so that a remembered absence would show in the checks
    // below.
    EXPECT_EQ(plat::discTrackFile(disc.string(), 2).path, "");
    EXPECT_EQ(plat::gameSoundFile("WAV\\MAIN\\204.WAV").lengthMs, -1);
    writeFile(disc / "TRACK02.WAV", waveBytes(1000, 1, 8, 2000));
    writeFile(program() / "wav" / "main" / "204.wav", waveBytes(1000, 1, 8, 300));
    EXPECT_EQ(plat::discTrackFile(disc.string(), 2).lengthMs, 2000);
    plat::SoundFile wave = plat::gameSoundFile("WAV\\MAIN\\204.WAV");
    EXPECT_EQ(wave.path, (program() / "wav" / "main" / "204.wav").string());
    EXPECT_EQ(wave.lengthMs, 300);
    // The spelling of the game's name wins over another that matches ignoring case.
    writeFile(program() / "WAV" / "MAIN" / "204.WAV", waveBytes(1000, 1, 8, 800));
    // Both spellings now stand side by side, which takes a file system that tells case apart. The
    // lengths, 300 and 800 ms, show which file was read.
    wave = plat::gameSoundFile("WAV\\MAIN\\204.WAV");
    EXPECT_EQ(wave.path, (program() / "WAV" / "MAIN" / "204.WAV").string());
    EXPECT_EQ(wave.lengthMs, 800);
    fs::remove_all(program() / "WAV");
    wave = plat::gameSoundFile("WAV\\MAIN\\204.WAV");
    EXPECT_EQ(wave.path, (program() / "wav" / "main" / "204.wav").string());
    EXPECT_EQ(wave.lengthMs, 300);
    // A folder in the place of the track is not a track.
    fs::remove(disc / "TRACK02.WAV");
    fs::create_directories(disc / "TRACK02.WAV");
    EXPECT_EQ(plat::discTrackFile(disc.string(), 2).path, "");
}

TEST(AudioFiles, WaveHeadersAreCheckedWhereTheyEnter) {
    plat::WaveInfo info;
    std::vector<std::uint8_t> good = waveBytes(11025, 2, 8, 1000);
    ASSERT_TRUE(plat::parseWaveHeader(good.data(), good.size(), info));
    EXPECT_EQ(info.rate, 11025);
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.bits, 8);
    EXPECT_EQ(info.dataOffset, 44u);
    EXPECT_EQ(info.dataSize, 1000u);

    struct Case {
        const char* what;
        std::size_t offset;  // byte to change, or the size to cut to with cut set
        std::uint8_t value;
        bool cut;
        bool accepted;
    };
    // The offsets are those of the header waveBytes writes: 20 holds the format, 22 the channels,
    // 34 the bits. Byte 25 is the high byte of the rate; 11025 is 0x2B11, so clearing it leaves 17
    // Hz. Byte 17 is the second byte of the fmt chunk's size, and 0x7F there turns 16 into 32528.
    // Cutting at 144 leaves 144 - 44 = 100 bytes of samples.
    const Case cases[] = {
        {"not RIFF", 0, 'X', false, false},
        {"not WAVE", 8, 'X', false, false},
        {"not PCM", 20, 3, false, false},
        {"three channels", 22, 3, false, false},
        {"12 bits", 34, 12, false, false},
        {"a tiny rate", 25, 0, false, false},
        {"a format chunk longer than the file", 17, 0x7F, false, false},
        {"cut in the header", 30, 0, true, false},
        {"cut in the data: what is there plays", 144, 0, true, true},
        {"empty", 0, 0, true, false},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes = good;
        if (c.cut) {
            bytes.resize(c.offset);
        } else {
            bytes[c.offset] = c.value;
        }
        EXPECT_EQ(plat::parseWaveHeader(bytes.data(), bytes.size(), info), c.accepted) << c.what;
        if (c.accepted) {
            EXPECT_EQ(info.dataSize, 100u) << c.what;
        }
    }
    // 16-bit stereo has 4 bytes to a frame: 1001 bytes hold 250 frames, or 1000 bytes, and one
    // left over.
    std::vector<std::uint8_t> odd = waveBytes(22050, 2, 16, 1001);
    ASSERT_TRUE(plat::parseWaveHeader(odd.data(), odd.size(), info));
    EXPECT_EQ(info.dataSize, 1000u) << "whole frames only";
}

TEST(AudioFiles, LengthsOfFilesThatAreNotSound) {
    const qvtest::TempFolder dir("audio");
    writeText(dir / "text.ogg", "OggS but nothing after");
    writeText(dir / "text.wav", "RIFF....WAVE");
    // A well-formed layout with a rate of 0, from which no length can be worked out.
    std::vector<std::uint8_t> ogg = oggBytes(0, 1000);
    writeFile(dir / "norate.ogg", ogg);
    EXPECT_EQ(plat::audioFileLengthMs((dir / "text.ogg").string()), -1);
    EXPECT_EQ(plat::audioFileLengthMs((dir / "text.wav").string()), -1);
    EXPECT_EQ(plat::audioFileLengthMs((dir / "norate.ogg").string()), -1);
    EXPECT_EQ(plat::audioFileLengthMs((dir / "missing.wav").string()), -1);
}

// Adds a labelled disc with two tracks and one game wave to the program folder, then installs the
// headless back end. The lengths are short and round, so that the tests can step to just before
// and just after an end.
class HeadlessSoundTest : public DiscFolderTest {
protected:
    void SetUp() override {
        DiscFolderTest::SetUp();
        writeText(program() / "CDROM" / "LABEL.TXT", "QVL\n");
        writeFile(program() / "CDROM" / "TRACK08.WAV", waveBytes(1000, 1, 8, 2000));  // 2 s
        writeFile(program() / "CDROM" / "TRACK09.WAV", waveBytes(1000, 1, 8, 500));   // 0.5 s
        writeFile(program() / "WAV" / "MAIN" / "204.WAV", waveBytes(1000, 1, 8, 300));
        installHeadless();
    }
    // Runs the back end's clock on by ms from where it stands, so that steps add up from one call
    // to the next.
    void advance(std::uint64_t ms) { pumpUntil(headless().now() + ms); }
};

TEST_F(HeadlessSoundTest, TracksPlayForTheirLengthOrRepeat) {
    plat::Backend& b = headless();
    ASSERT_TRUE(b.cdAudioInitialize());
    const int disc = b.cdAudioOpen("QVL");
    ASSERT_GE(disc, 0);
    EXPECT_EQ(b.cdAudioFolder(disc), (program() / "CDROM").string());
    EXPECT_TRUE(logHas("music disc QVL in CDROM"));
    EXPECT_TRUE(b.cdAudioPlayTrack(disc, 8, 0));
    EXPECT_TRUE(logHas("music play track 8 once"));
    // 1990 ms is just short of the track's 2000; the 20 that follow take it to 2010.
    advance(1990);
    EXPECT_TRUE(b.cdAudioIsPlaying(disc));
    EXPECT_EQ(b.cdAudioPlayingTrack(disc), 8);
    advance(20);
    EXPECT_FALSE(b.cdAudioIsPlaying(disc)) << "a piece played once ends with its file";

    EXPECT_TRUE(b.cdAudioPlayTrack(disc, 8, 1));
    advance(5000);
    EXPECT_TRUE(b.cdAudioIsPlaying(disc)) << "mode 1 repeats";
    EXPECT_FALSE(b.cdAudioPlayTrack(disc, 3, 1)) << "no such track";
    EXPECT_TRUE(logHas("music 3 missing"));
    // The failed request has also ended track 8, which was repeating.
    EXPECT_FALSE(b.cdAudioIsPlaying(disc));
    EXPECT_FALSE(b.cdAudioPlayTrack(disc + 1, 8, 1)) << "not a disc that is open";
    b.cdAudioClose(disc);
    EXPECT_FALSE(b.cdAudioPlayTrack(disc, 8, 1));
    EXPECT_EQ(b.cdAudioFolder(disc), "");
}

TEST_F(HeadlessSoundTest, AQueuedTrackFollowsThePassPlayingNow) {
    plat::Backend& b = headless();
    b.cdAudioInitialize();
    const int disc = b.cdAudioOpen("QVL");
    b.cdAudioPlayTrack(disc, 8, 1);
    advance(2500);  // into the second pass
    EXPECT_TRUE(b.cdAudioNextPlayTrack(disc, 9, 0));
    EXPECT_TRUE(logHas("music queue track 9 once"));
    EXPECT_EQ(b.cdAudioPlayingTrack(disc), 8);
    // 2500 + 1400 is 3900 ms, still within the second pass.
    advance(1400);
    EXPECT_EQ(b.cdAudioPlayingTrack(disc), 8);
    advance(200);  // the second pass ended at 4000 ms after the start
    EXPECT_EQ(b.cdAudioPlayingTrack(disc), 9);
    EXPECT_TRUE(b.cdAudioIsPlaying(disc));
    // Track 9 began at 4000 ms and lasts 500; the clock now reaches 4600, past its end at 4500.
    advance(500);
    EXPECT_FALSE(b.cdAudioIsPlaying(disc));
    b.cdAudioStop(disc, 0);
    EXPECT_EQ(b.cdAudioPlayingTrack(disc), -1);
}

TEST_F(HeadlessSoundTest, WavesPlayByTheirLengthAndAreLogged) {
    plat::Backend& b = headless();
    const std::uint32_t context = b.dsoundInitialize(0);
    ASSERT_NE(context, 0u);
    EXPECT_EQ(b.dsoundOpen(context, "WAV\\MAIN\\999.WAV"), 0u);
    EXPECT_TRUE(logHas("wave WAV\\MAIN\\999.WAV missing"));
    const std::uint32_t wave = b.dsoundOpen(context, "WAV\\MAIN\\204.WAV");
    ASSERT_NE(wave, 0u);
    EXPECT_TRUE(b.dsoundSetVolume(wave, -20000));
    EXPECT_EQ(b.dsoundGetVolume(wave), -10000) << "kept in range";
    EXPECT_TRUE(b.dsoundPlay(wave, false));
    EXPECT_TRUE(logHas("wave play WAV\\MAIN\\204.WAV volume -10000"));
    advance(290);
    EXPECT_TRUE(b.dsoundIsPlaying(wave));
    advance(20);
    EXPECT_FALSE(b.dsoundIsPlaying(wave));
    b.dsoundPlay(wave, true);
    advance(1000);
    EXPECT_TRUE(b.dsoundIsPlaying(wave)) << "a looped wave plays on";
    b.dsoundStop(wave, 1000);
    EXPECT_TRUE(logHas("wave stop WAV\\MAIN\\204.WAV fade 1000"));
    advance(990);
    EXPECT_TRUE(b.dsoundIsPlaying(wave)) << "heard while it fades, as the mixer plays a fading channel";
    advance(10);
    EXPECT_FALSE(b.dsoundIsPlaying(wave));
    // A looped wave does not end by itself, so what silences it here is the stop with no fade,
    // called while the fade of 1000 ms is running.
    b.dsoundPlay(wave, true);
    b.dsoundStop(wave, 1000);
    b.dsoundStop(wave, 0);
    EXPECT_FALSE(b.dsoundIsPlaying(wave)) << "a halt cuts a fade short";
    // Ends the context and with it the wave: its handle no longer plays, and the context no longer
    // opens files.
    b.dsoundTerminate(context);
    EXPECT_FALSE(b.dsoundPlay(wave, false)) << "the waves went with their context";
    EXPECT_EQ(b.dsoundOpen(context, "WAV\\MAIN\\204.WAV"), 0u);
}

TEST_F(HeadlessSoundTest, AMovieSoundTrackIsLogged) {
    plat::Backend& b = headless();
    EXPECT_FALSE(b.movieSoundPlay({1, 2, 3}));
    // 3000 bytes at 2 bytes a frame are 1500 frames, which last 1500 ms at 1000 Hz.
    EXPECT_TRUE(b.movieSoundPlay(waveBytes(1000, 1, 16, 3000)));
    EXPECT_TRUE(logHas("movie sound 1500 ms"));
    b.movieSoundStop();
    EXPECT_TRUE(logHas("movie sound stop"));
    // The length is the one the header names, samples or not.
    std::vector<std::uint8_t> header = waveBytes(1000, 2, 16, 4000);
    // Just the 44 header bytes remain. The 4000 bytes they name are 1000 stereo frames, hence 1000
    // ms, while parseWaveHeader above counts the bytes that are there.
    header.resize(44);
    EXPECT_TRUE(b.movieSoundPlay(header));
    EXPECT_TRUE(logHas("movie sound 1000 ms"));
}

}  // namespace
