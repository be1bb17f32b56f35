// The opening movie on the headless back end: it plays in the middle of the main window with
// its sound while the music waits, a key or a click ends it when it may be skipped, it is
// looked for on the disc when the program folder lacks it, and the music and the options come
// back afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Movie.h"
#include "engine/ProcessStart.h"
#include "engine/SoundManager.h"
#include "game/MovieSavingState.h"
#include "game/world/GameState.h"
#include "platform/Audio.h"
#include "platform/MenuBar.h"
#include "platform/SjisLiteral.h"
#include "tests/support/GoldenPng.h"
#include "tests/support/HeadlessFixture.h"
#include "tools/kit/AviWriter.h"
#include "tools/kit/WaveFile.h"

namespace {

namespace fs = std::filesystem;
using namespace plat::literals;

constexpr int kMovieWidth = 40;
constexpr int kMovieHeight = 30;
constexpr int kFrames = 10;  // 100 ms each: one second
// The number goes into the lowest four bits, which hold 0 to 9 without touching the green. Tests
// mask with 0x7FF0 to ask whether any frame shows and with 0x000F to ask which one.
constexpr std::uint16_t kFrameColour = 0x03E0;  // green, then the frame number in blue

std::vector<std::uint8_t> movieBytes(bool runLengthCoded = false) {
    kit::AviContent c;
    c.runLengthCoded = runLengthCoded;
    c.width = kMovieWidth;
    c.height = kMovieHeight;
    c.microsecondsPerFrame = 100000;
    for (int f = 0; f < kFrames; ++f) {
        c.frames.emplace_back(static_cast<std::size_t>(kMovieWidth * kMovieHeight), static_cast<std::uint16_t>(kFrameColour | f));
    }
    // 8000 samples at 8000 a second last one second, as long as the ten frames.
    c.soundRate = 8000;
    c.sound.assign(8000, 1000);
    return kit::aviImage(c);
}

void writeBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    // An output stream does not create folders, so the parent has to exist before the file is
    // opened.
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Each test gets its own program folder with a small disc in its CDROM folder. The sound manager,
// the movie state and the two folder settings outlive a test, so they are set afresh before it and
// put back after it.
class MovieTest : public qvtest::HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        savedProgram_ = plat::programFolder();
        plat::setProgramFolder(program().string());
        plat::setDiscFolder("");
        // The comma makes the folder before the path is handed to the stream. The stream is a
        // temporary, so the label is written and closed by the end of the statement.
        std::ofstream((fs::create_directories(program() / "CDROM"), program() / "CDROM" / "LABEL.TXT")) << "QVL\n";
        // One second of silence, for the track that music 6 plays: the log names it as track 8.
        writeBytes(program() / "CDROM" / "TRACK08.WAV", kit::waveImage(std::vector<std::int16_t>(22050, 0), 22050));
        qv::soundManager() = qv::SoundManager{};
        qv::movieState() = qv::MovieState{};
    }
    void TearDown() override {
        // The movie is closed before the window it plays in. A test that opened none, or closed it
        // itself, may still come through here.
        qv::closeMovie(qv::mainWindowHandle());
        if (qv::mainWindowHandle() != 0) qv::closeScreen(qv::mainWindowHandle());
        qv::soundManager() = qv::SoundManager{};
        plat::setProgramFolder(savedProgram_);
        plat::setDiscFolder("");
        HeadlessFixture::TearDown();
    }
    fs::path program() const { return folder() / "program"; }

    // The game as start-up leaves it just before the movie: a window, sound, the disc, music 6.
    void startGame(const std::string& script, bool writeFiles = false) {
        // The headless back end has to be in place before the application is constructed and opens
        // its window on it. Pictures asked for by the script can be read back only when writeFiles
        // is set.
        installHeadless(script, {}, writeFiles);
        qv::constructApplication();
        ASSERT_EQ(qv::initInstance(), 1);
        qv::initSoundManager(0, 0, 0);
        ASSERT_EQ(qv::waitForGameDisc(), 1);
        std::memset(qv::gameState().bytes, 0, sizeof qv::gameState().bytes);
        // The options are set after the game state is cleared, so that the clearing cannot undo
        // them. Sound effects are off, which lets a test see whether the option is applied again
        // after a movie.
        qv::setMusicOn(1);
        qv::setSoundOn(0);
        qv::playMusic(6);
    }
    // The index of the first log line containing text at or after from, or npos.
    std::size_t lineOf(const std::string& text, std::size_t from = 0) const {
        for (std::size_t i = from; i < log().size(); ++i) {
            if (log()[i].find(text) != std::string::npos) return i;
        }
        return std::string::npos;
    }

private:
    std::string savedProgram_;
};

TEST_F(MovieTest, PlaysWithItsSoundAndGivesTheMusicBack) {
    writeBytes(program() / "OP.AVI", movieBytes());
    startGame("wait 450\nframe middle\n", true);
    // Starting up has already logged the music, so the search begins after those lines; otherwise
    // the music's return could be matched by its first start.
    const std::size_t before = log().size();
    EXPECT_EQ(qv::playMovieSavingState(0, 0, 1), -1) << "no music played while the movie ran";
    std::size_t at = before;
    for (const char* step : {"music stop", "movie open OP.AVI 40x30 10 frames 1000 ms", "movie sound 1000 ms",
                             "movie play OP.AVI", "frame middle", "movie end OP.AVI", "movie sound stop",
                             "movie closed OP.AVI", "music play track 8 repeat"}) {
        const std::size_t found = lineOf(step, at);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << step;
        // Each search starts one line after the last find, so the steps must appear in just this
        // order.
        at = found + 1;
    }
    EXPECT_EQ(lineOf("movie skipped"), std::string::npos);
    EXPECT_EQ(qv::currentMusic(), 6);
    // playMovieSavingState applies the option, which startGame turned off. playMovie alone leaves
    // effectsOn at 1, as the test of the missing movie shows.
    EXPECT_EQ(qv::soundManager().effectsOn, 0) << "the sound option decides again after the movie";
    EXPECT_NE(qv::soundManager().context, 0u) << "the wave player was started again";
    EXPECT_EQ(qv::movieState().open, 0);

    // The frame taken halfway shows the movie in the middle of the client area.
    qvtest::Rgb555Image frame;
    ASSERT_TRUE(qvtest::readRgb555Png(outDir() + "/middle.png", frame));
    // The picture includes the menu bar, while the movie is centred on the client area around 400,
    // 256, so the bar's height is added to each row. The 40x30 movie covers columns 380 to 419 and
    // client rows 241 to 270.
    const int bar = plat::MenuBar::kHeight;
    const int left = 400 - kMovieWidth / 2, top = 256 - kMovieHeight / 2 + bar;
    EXPECT_EQ(frame.at(left, top) & 0x7FF0, kFrameColour);
    EXPECT_EQ(frame.at(left + kMovieWidth - 1, top + kMovieHeight - 1) & 0x7FF0, kFrameColour);
    // Each frame lasts 100 ms, so 450 / 100 gives frame 4.
    EXPECT_EQ(frame.at(400, 256 + bar) & 0x000F, 4) << "frame 4 is due at 450 ms";
    EXPECT_NE(frame.at(left - 1, top) & 0x7FF0, kFrameColour) << "nothing outside the movie's area";
    EXPECT_NE(frame.at(left, top + kMovieHeight) & 0x7FF0, kFrameColour);
}

TEST_F(MovieTest, ACodedMoviePlaysFromItsFileAndADamagedFrameDoesNotStopIt) {
    std::vector<std::uint8_t> bytes = movieBytes(true);
    // Damage the last frame's coding: an operation of no kind.
    std::size_t last = 0;
    // The search for frame chunks stops at the index, because its entries repeat the same chunk
    // names and would be taken for frames. The bound of 12 bytes keeps the damage below within the
    // file.
    for (std::size_t i = 0; i + 12 <= bytes.size() && std::memcmp(&bytes[i], "idx1", 4) != 0; ++i) {
        if (std::memcmp(&bytes[i], "00dc", 4) == 0) last = i;
    }
    ASSERT_NE(last, 0u);
    // A chunk has four bytes of name and four of size, so its data begins at 8 and the damage
    // falls on the third and fourth bytes of the coding. The sizes stay right, and the file can
    // still be opened.
    bytes[last + 10] = 0xFF;
    bytes[last + 11] = 0xFF;
    writeBytes(program() / "OP.AVI", bytes);
    // The second picture is taken at 450 + 500 = 950 ms, when the damaged frame 9 is due.
    startGame("wait 450\nframe middle\nwait 500\nframe last\n", true);
    qv::playMovieSavingState(0, 0, 1);
    EXPECT_NE(lineOf("movie open OP.AVI 40x30 10 frames 1000 ms"), std::string::npos);
    EXPECT_NE(lineOf("movie end OP.AVI"), std::string::npos) << "played to its end";
    qvtest::Rgb555Image frame;
    ASSERT_TRUE(qvtest::readRgb555Png(outDir() + "/middle.png", frame));
    const int bar = plat::MenuBar::kHeight;
    // The whole colour is compared, without a mask: the coding must give back the exact pixels.
    EXPECT_EQ(frame.at(400, 256 + bar), kFrameColour | 4) << "frame 4 is due at 450 ms";
    ASSERT_TRUE(qvtest::readRgb555Png(outDir() + "/last.png", frame));
    EXPECT_EQ(frame.at(400, 256 + bar), kFrameColour | 8) << "the frame before the damaged one stays";
}

// A coded movie whose frames differ only in a mark of the frame's number in the top left
// pixel, so that every frame after the first is coded as its change from the one before; the
// frame damaged (if any) gets an operation of no kind.
std::vector<std::uint8_t> markedMovieBytes(int damaged) {
    kit::AviContent c;
    c.runLengthCoded = true;
    c.width = kMovieWidth;
    c.height = kMovieHeight;
    c.microsecondsPerFrame = 100000;
    for (int f = 0; f < kFrames; ++f) {
        c.frames.emplace_back(static_cast<std::size_t>(kMovieWidth * kMovieHeight), kFrameColour);
        // Only this pixel differs between frames. Its neighbour keeps the plain colour throughout,
        // which lets a test tell a drawn movie from its mark.
        c.frames.back()[0] = static_cast<std::uint16_t>(kFrameColour | f);
    }
    c.soundRate = 8000;
    c.sound.assign(8000, 1000);
    std::vector<std::uint8_t> bytes = kit::aviImage(c);
    int frame = 0;
    // With damaged at -1 the loop does not run at all. Otherwise the frame chunks are counted from
    // 0 up to the index, so 6 hits the seventh chunk.
    for (std::size_t i = 0; damaged >= 0 && i + 12 <= bytes.size() && std::memcmp(&bytes[i], "idx1", 4) != 0; ++i) {
        if (std::memcmp(&bytes[i], "00dc", 4) != 0) continue;
        if (frame++ == damaged) {
            bytes[i + 10] = 0xFF;
            bytes[i + 11] = 0xFF;
        }
    }
    return bytes;
}

// A frame taken while the movie plays shows the frame due, or, when a frame on the way does not
// decode, the last one before it (a damaged frame stops the frames coded on it).
struct MarkedMovieCase {
    const char* what;
    int damaged;
    int takenAtMs;
    int shown;  // the frame whose mark shows, -1 for none
};
// The frame due is takenAtMs / 100, so 950 asks for 9 and 550 for 5. With frame 6 damaged, 7 to 9
// are changes to a picture that never came, and 5 stays. Damage to frame 8 lies after the picture
// at 550 ms and cannot show in it.
const MarkedMovieCase kMarkedMovieCases[] = {
    {"no damage: the frame due", -1, 950, 9},
    {"damage among the frames before: the frame before it", 6, 950, 5},
    {"damage in the frame due: the frame before it", 9, 950, 8},
    {"the first frame damaged: no frame", 0, 550, -1},
    {"damage after the frame taken changes nothing", 8, 550, 5},
};

class MovieMarkedFramesTest : public MovieTest, public testing::WithParamInterface<MarkedMovieCase> {};

TEST_P(MovieMarkedFramesTest, AFrameTakenShowsTheLastFrameDueThatDecodes) {
    const MarkedMovieCase& c = GetParam();
    SCOPED_TRACE(c.what);
    writeBytes(program() / "OP.AVI", markedMovieBytes(c.damaged));
    startGame("wait " + std::to_string(c.takenAtMs) + "\nframe taken\n", true);
    qv::playMovieSavingState(0, 0, 1);
    EXPECT_NE(lineOf("movie end OP.AVI"), std::string::npos) << "played to its end";
    qvtest::Rgb555Image frame;
    ASSERT_TRUE(qvtest::readRgb555Png(outDir() + "/taken.png", frame));
    const int bar = plat::MenuBar::kHeight;
    const int left = 400 - kMovieWidth / 2, top = 256 - kMovieHeight / 2 + bar;
    if (c.shown < 0) {
        // The pixel beside the mark has the movie's colour in every frame, so another colour here
        // means that none was drawn.
        EXPECT_NE(frame.at(left + 1, top) & 0x7FF0, kFrameColour);
    } else {
        EXPECT_EQ(frame.at(left, top), kFrameColour | c.shown);
        EXPECT_EQ(frame.at(left + 1, top), kFrameColour);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, MovieMarkedFramesTest, testing::ValuesIn(kMarkedMovieCases));

TEST_F(MovieTest, AKeyEndsASkippableMovieAtOnce) {
    writeBytes(program() / "OP.AVI", movieBytes());
    startGame("wait 300\nkey space\n");
    qv::playMovieSavingState(0, 0, 1);
    const std::size_t skipped = lineOf("movie skipped");
    ASSERT_NE(skipped, std::string::npos);
    EXPECT_EQ(lineOf("movie end"), std::string::npos);
    // The key comes at 300 ms. A clock below 500 shows that the movie did not run out its full
    // second.
    EXPECT_LT(headless().now(), 500u);
    // The search starts at the skip, since the same line was logged when the music first started.
    EXPECT_NE(lineOf("music play track 8 repeat", skipped), std::string::npos) << "the music comes back";
}

TEST_F(MovieTest, AClickOnAMovieThatMayNotBeSkippedLetsItPlayOn) {
    writeBytes(program() / "OP.AVI", movieBytes());
    startGame("wait 300\nclick 400 256\nwait 100\nkey space\n");
    // The last argument is 0 here: the movie may not be skipped. Both the click at 300 ms and the
    // key at 400 ms must pass without effect, and the clock must reach the full second.
    qv::playMovieSavingState(0, 0, 0);
    EXPECT_EQ(lineOf("movie skipped"), std::string::npos);
    EXPECT_NE(lineOf("movie end OP.AVI"), std::string::npos);
    EXPECT_GE(headless().now(), 1000u);
}

TEST_F(MovieTest, AClickOnTheMovieSkipsIt) {
    writeBytes(program() / "OP.AVI", movieBytes());
    // The click at 405, 260 falls within the movie's own area, columns 380 to 419 and rows 241 to
    // 270.
    startGame("wait 200\nclick 405 260\n");
    qv::playMovieSavingState(0, 0, 1);
    EXPECT_NE(lineOf("movie skipped"), std::string::npos);
    EXPECT_LT(headless().now(), 400u);
}

TEST_F(MovieTest, TheDiscStandsInForAMissingMovie) {
    // The file lies only on the disc and in small letters, and the log shows it opened under that
    // name.
    writeBytes(program() / "CDROM" / "op.avi", movieBytes());
    startGame("");
    EXPECT_EQ(qv::playMovie(0, 0, 1), 1);
    EXPECT_NE(lineOf("movie open op.avi"), std::string::npos);
    EXPECT_EQ(lineOf("box "), std::string::npos) << "no message";
}

TEST_F(MovieTest, AMovieFoundNowhereIsReportedAndTheGameGoesOn) {
    // The file exists but holds only a RIFF header with a size of 0, so it is found and then
    // refused. The disc has no copy to take its place.
    writeBytes(program() / "OP.AVI", {'R', 'I', 'F', 'F', 0, 0, 0, 0});
    startGame("");
    EXPECT_EQ(qv::playMovie(0, 0, 1), 0);
    EXPECT_NE(lineOf("movie OP.AVI refused"), std::string::npos);
    EXPECT_NE(lineOf("box caption=\"\" text=\"動画ファイルが開けません\""), std::string::npos);
    EXPECT_EQ(qv::soundManager().effectsOn, 1) << "the wave player is back";
    EXPECT_EQ(qv::playMovie(5, 0, 1), 0) << "no movie 5";

    qv::soundManager().noMovie = 1;
    // The calls above have already logged message boxes, so the count is taken first and must not
    // grow.
    const std::size_t boxes = std::count_if(log().begin(), log().end(), [](const std::string& l) { return l.find("box caption") != std::string::npos; });
    EXPECT_EQ(qv::playMovieIfEnabled(0, 0, 1), 0);
    EXPECT_EQ(std::count_if(log().begin(), log().end(), [](const std::string& l) { return l.find("box caption") != std::string::npos; }),
              static_cast<long>(boxes))
        << "movies disabled: nothing is tried";
}

TEST_F(MovieTest, TheMovieStaysCentredAndHidesWhileMinimised) {
    writeBytes(program() / "OP.AVI", movieBytes());
    startGame("");
    const plat::WindowHandle main = qv::mainWindowHandle();
    // The steps are called one by one here, not through playMovie, so that the state can be looked
    // at between them.
    ASSERT_EQ(qv::openMovie(main, "OP.AVI"), 1);
    EXPECT_EQ(qv::movieState().visible, 0) << "hidden until play starts";
    qv::startMoviePlay(main);
    EXPECT_EQ(qv::movieState().visible, 1);
    EXPECT_EQ(qv::movieState().left, 400 - kMovieWidth / 2);
    EXPECT_EQ(qv::movieState().top, 256 - kMovieHeight / 2);
    EXPECT_EQ(qv::movieState().right - qv::movieState().left, kMovieWidth);

    plat::backend().showWindow(main, plat::ShowCommand::Minimise);
    // The movie follows its window only as messages are handled and the movie is advanced, so both
    // are done many times before the state is checked.
    for (int i = 0; i < 200; ++i) {
        qv::pumpOneMessage();
        qv::advanceMovie();
    }
    EXPECT_EQ(qv::movieState().visible, 0);
    plat::backend().showWindow(main, plat::ShowCommand::Restore);
    for (int i = 0; i < 200; ++i) {
        qv::pumpOneMessage();
        qv::advanceMovie();
    }
    EXPECT_EQ(qv::movieState().visible, 1);

    // The end notice counts only for this movie and a play that ran to its end.
    const auto id = static_cast<std::intptr_t>(qv::movieState().deviceId);
    // A notice for another id, or one with a code other than success, is refused and leaves the
    // movie playing. Only the right id with the success code ends the play.
    EXPECT_EQ(qv::onMovieNotify(qv::MCI_NOTIFY_SUCCESSFUL, id + 1), 0);
    EXPECT_EQ(qv::onMovieNotify(4, id), 0);
    EXPECT_EQ(qv::movieState().playing, 1);
    EXPECT_EQ(qv::onMovieNotify(qv::MCI_NOTIFY_SUCCESSFUL, id), 1);
    EXPECT_EQ(qv::movieState().playing, 0);
    EXPECT_EQ(qv::closeMovie(main), 1);
    EXPECT_EQ(qv::closeMovie(main), 1) << "closing twice is harmless";
    EXPECT_EQ(qv::onMovieNotify(qv::MCI_NOTIFY_SUCCESSFUL, id), 0) << "no movie open";
}

TEST_F(MovieTest, ALoopedMovieRepeatsUntilAKey) {
    writeBytes(program() / "OP.AVI", movieBytes());
    // With 1.2 s a pass the plays start at 0, 1.2 and 2.4 s, so the key at 2.5 s falls into the
    // third.
    startGame("wait 2500\nkey space\n");
    EXPECT_EQ(qv::playMovieLoop("OP.AVI", 1, 1, 2), 1);
    EXPECT_EQ(std::count_if(log().begin(), log().end(), [](const std::string& l) { return l.find("movie play OP.AVI") != std::string::npos; }), 3)
        << "1 s of movie and 0.2 s of pause a pass";
    EXPECT_EQ(qv::movieState().open, 0);
}

}  // namespace
