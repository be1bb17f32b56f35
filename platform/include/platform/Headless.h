// The headless back end: the whole game runs on it without a display. Its clock is virtual
// (an idle step moves it one millisecond), its input comes from a script, boxes are answered
// by the script, frames are written as PNG on request, and everything the player would have
// seen or heard of is written to a log. tools/headless/README.md describes the script.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/CursorFiles.h"
#include "platform/WindowSystem.h"

namespace plat {

struct HeadlessOptions {
    std::string script;  // the script's text
    std::string outDir;  // frames and log.txt go here; empty: nothing is written to disk
    // Whether the log's lines are also kept in memory (logLines); the driver only writes them
    // to log.txt, so a long run does not grow with its log.
    bool keepLog = true;
    // Whether the windows' pictures are looked at only by the script's frames, as in the
    // driver: then nothing is presented once no `frame` can follow, since no picture will be
    // taken. Tests look at pictures themselves and leave this off.
    bool picturesOnlyForFrames = false;
    int displayWidth = 1024;
    int displayHeight = 768;
    int displayBits = 16;
    // Tests: exitProcess throws HeadlessExit instead of ending the process.
    bool throwOnExit = false;
};

// Thrown by exitProcess when HeadlessOptions::throwOnExit is set.
struct HeadlessExit {
    int code = 0;
};

// Exit code of a run whose script ran out while the game kept idling.
constexpr int kHeadlessScriptEndedCode = 3;
// Exit code of a run whose `until` never saw its text in time (or whose `repeat ... until`
// ran all its rounds without it).
constexpr int kHeadlessUntilFailedCode = 4;
// How long an `until` waits for its text when the script names no time.
constexpr std::uint64_t kHeadlessUntilLimit = 60000;
// The most rounds a `repeat` may ask for.
constexpr std::uint32_t kHeadlessMostRounds = 100000;
// Virtual time the game may idle after the script's end before the run is ended.
constexpr std::uint64_t kHeadlessIdleLimit = 10000;
// How long a scripted click holds its button (less when the next command comes sooner), so
// that the game's polls and frame waits see it down, as they see a player's click.
constexpr std::uint64_t kHeadlessClickHold = 30;

struct ScriptCommand {
    // clang-format off
    enum class Kind {
        Click, RightClick, Tap, Press, Release, Move, Wheel, Key, Text, Compose, Answer, Menu, Close, Frame,
        Quit, Minimise, Restore, Display, Activate,
        // The steps that order the others: a wait, a block run again, the end of a block, and
        // a wait for a log line.
        Wait, Repeat, End, Until,
    };
    // clang-format on
    Kind kind = Kind::Quit;
    std::uint64_t ms = 0;    // a wait's milliseconds; how long an until waits at most
    std::uint32_t rounds = 0;  // repeat: how many times at most
    int watch = -1;          // repeat and until: the index of their text in the script's watched texts
    std::size_t jump = 0;    // repeat: the index of its end; end: the index of its repeat
    int line = 0;
    std::string source;      // the line as written
    int x = 0, y = 0;        // a point; wheel notches, menu command or display width in x
    int bits = 0;            // display depth
    int key = 0;             // virtual key
    KeyModifiers modifiers;
    int answer = 0;          // kIdOk, kIdCancel or kIdRetry
    std::string text;        // CP932 text, composition (UTF-8), frame name, or window title (UTF-8, "main")
    std::string window;      // frame: the title of the window to write (UTF-8); empty the main window
};

// A script read: its steps in order, and the texts its `until`s look for in the log.
struct HeadlessScript {
    std::vector<ScriptCommand> steps;
    std::vector<std::string> watched;
};

// Reads a script. On an error returns false with "line N: ..." in error.
bool parseHeadlessScript(std::string_view text, HeadlessScript& script, std::string& error);

// The virtual-key code of a key name of the script ("a", "f4", "enter", "num5", ...), 0 when
// there is no such key.
int headlessKeyCode(std::string_view name);

class HeadlessBackend final : public WindowSystem {
public:
    HeadlessBackend(const HeadlessOptions& options, HeadlessScript script);
    ~HeadlessBackend() override;

    const char* name() const override { return "headless"; }
    int displayBitsPerPixel() override { return bits_; }
    void screenSize(int& width, int& height) override;
    bool peekMessage(Message& out) override;
    // Reads and the steps of a long piece of work take nothing here: the clock stays, and what
    // waits (the script's input among it) waits for the game's next idle step. Were a waiting
    // message taken there, the idle step that would have taken it would move the clock
    // instead, and the run's times would still follow the number of reads.
    bool peekMessageWhileWorking(Message& /*out*/) override { return false; }
    bool peekMessageWhileReading(Message& /*out*/) override { return false; }
    std::uint32_t ticks() override { return static_cast<std::uint32_t>(now_); }
    bool isKeyDown(int virtualKey) override;
    int messageBox(WindowHandle owner, const std::string& text, const std::string& caption,
                   BoxButtons buttons, BoxIcon icon) override;
    void aboutBox(WindowHandle owner) override;
    void openHelp(HelpCommand command, int context) override;
    // Cursors are read and checked as on the screen; loads and changes go to the log.
    int loadCursor(const std::string& name) override;
    void setCursor(int cursor) override;
    int systemWheelScrollLines() override { return -1; }
    void onRaiseRequest() override;
    [[noreturn]] void exitProcess(int code) override;
    void log(const std::string& line) override;
    bool allowsWorkerThreads() override { return false; }
    // With picturesOnlyForFrames, nothing once no frame can follow.
    void presentPixels(WindowHandle window, const std::uint16_t* pixels, int width, int height,
                       const PixelRect& rect) override;

    // Sound is logged, and "playing" follows the virtual clock by each file's length.
    bool cdAudioInitialize() override;
    void cdAudioTerminate() override;
    int cdAudioOpen(const std::string& label) override;
    void cdAudioClose(int disc) override;
    bool cdAudioPlayTrack(int disc, int track, int mode) override;
    bool cdAudioNextPlayTrack(int disc, int track, int mode) override;
    void cdAudioStop(int disc, int arg) override;
    bool cdAudioIsPlaying(int disc) override;
    int cdAudioPlayingTrack(int disc) override;
    std::string cdAudioFolder(int disc) override;
    std::uint32_t dsoundInitialize(WindowHandle window) override;
    void dsoundTerminate(std::uint32_t context) override;
    std::uint32_t dsoundOpen(std::uint32_t context, const std::string& name) override;
    void dsoundClose(std::uint32_t wave) override;
    bool dsoundPlay(std::uint32_t wave, bool loop) override;
    void dsoundStop(std::uint32_t wave, int fadeMs) override;
    bool dsoundIsPlaying(std::uint32_t wave) override;
    bool dsoundSetVolume(std::uint32_t wave, int volume) override;
    int dsoundGetVolume(std::uint32_t wave) override;
    // Notes the length the image's data chunk names.
    bool movieSoundPlay(const std::vector<std::uint8_t>& waveImage) override;
    void movieSoundStop() override;

    // For tests and the driver. The log's lines are kept only with HeadlessOptions::keepLog.
    const std::vector<std::string>& logLines() const { return lines_; }
    // Writes the lines that log.txt does not hold yet. They are written in blocks: when the
    // block is full, at each frame, at the end of the run (an exit, a failed script) and on a
    // signal that ends the process (a fault, an abort, a kill that can be caught). Safe in a
    // signal handler.
    void flushLog();
    std::uint64_t now() const { return now_; }
    bool scriptDone() const { return next_ >= steps_.size(); }
    // Writes the main window as a player sees it (a system box shown on its own while no
    // window is); false when there is none or on error.
    bool writeFrame(const std::string& path);
    // Writes the window of that title (UTF-8) as it is drawn; false when none is shown.
    bool writeWindowFrame(const std::string& path, const std::string& title);
    // The cursor last shown (kArrowCursor at the start) and a loaded cursor's pictures.
    int shownCursor() const { return cursor_; }
    const CursorImage* cursorImage(int cursor) const {
        return cursor > 0 && static_cast<std::size_t>(cursor) <= cursors_.size() ? &cursors_[cursor - 1] : nullptr;
    }

protected:
    void nativeShow(Window& window, ShowCommand command) override;
    void nativeRaise(Window& window) override;
    KeyModifiers modifiersNow() override;
    // The virtual pointer is over the window the last mouse command went to.
    bool pointerClientPosition(WindowHandle window, int& x, int& y) override;
    bool widensOnDemand() const override { return true; }

private:
    // Runs the script's steps that are due: the commands whose time has come, and the
    // repeats and untils that can be decided now.
    void runDueCommands();
    // False only when runDueCommands would find nothing to do: the next step, if any, is a
    // command whose time has not come, and no click waits for its release. The pump asks this
    // at every look for a message, most of which come between two commands.
    bool stepsMayBeDue() const {
        if (click_.pending && now_ >= click_.releaseAt) return true;
        if (next_ >= steps_.size()) return false;
        return now_ >= due_ || steps_[next_].kind == ScriptCommand::Kind::Wait;
    }
    void runCommand(const ScriptCommand& command);
    // The time up to which peeks find nothing as things stand: no step falls due, no click
    // is let go and an ended script's run does not end before it (0: something may happen at
    // once). It changes only when a step runs or a line is logged (an until's text).
    std::uint64_t quietEnd() const;
    // The look of peekMessage outside the quiet: the steps due, the queue, the end of an ended
    // script's run. Kept out of the quiet look, which then saves no registers.
    [[gnu::noinline]] bool peekAfterQuiet(Message& out);
    // Whether a line holding the watched text was logged after line number since.
    bool seenSince(int watch, std::uint64_t since) const;
    [[noreturn]] void failScript(const std::string& why);
    // Lets go of the button of a click still held.
    void finishClick();
    // Runs the frames of the script taken while a box is shown.
    void showBoxFrames();
    void execute(const ScriptCommand& command);
    Window* inputTarget();
    void minimiseWindow(Window& window);
    void restoreWindow(Window& window);
    void activateNext(WindowHandle leaving);
    void noteDequeued(const Message& message);

    HeadlessOptions options_;
    std::vector<ScriptCommand> steps_;
    // For each step (and the end of the script), whether some way from it reaches a `frame`
    // (repeats taken or left, ends going back or on).
    std::vector<bool> frameAhead_;
    std::vector<std::string> watched_;
    std::size_t next_ = 0;
    std::uint64_t due_ = 0;  // when the next command happens: the waits so far from the last one
    std::uint64_t now_ = 0;
    // A peek that starts before this time, with no message waiting, finds nothing and no step
    // due: it moves the clock and looks at the socket only. Set by an empty peek from
    // quietEnd, cleared when a step runs or a line is logged.
    std::uint64_t quietUntil_ = 0;
    // Lines are numbered from 1 as they are logged; for each watched text, the number of the
    // last line that held it (0: none yet); and the number of lines when the last command ran.
    std::uint64_t logCount_ = 0;
    std::vector<std::uint64_t> lastSeen_;
    std::uint64_t commandMark_ = 0;
    struct Round {
        std::size_t repeat = 0;   // the index of the repeat
        std::uint32_t done = 0;   // rounds finished
        std::uint64_t since = 0;  // the line number its until looks after
    };
    std::vector<Round> rounds_;
    int width_, height_, bits_;
    std::vector<int> answers_;
    std::set<int> held_;
    WindowHandle pointerWindow_ = 0;
    int pointerX_ = 0, pointerY_ = 0;  // client coordinates
    struct HeldClick {
        bool pending = false;
        WindowHandle window = 0;
        int button = 0;
        int x = 0, y = 0;  // window coordinates (the bar included)
        std::uint64_t releaseAt = 0;
    };
    HeldClick click_;
    std::vector<std::string> lines_;
    int logFile_ = -1;
    std::unique_ptr<char[]> logBlock_;  // the lines not yet in log.txt
    std::size_t logHeld_ = 0;
    std::vector<CursorImage> cursors_;
    int cursor_ = kArrowCursor;

    // The sound side (HeadlessAudio.cpp).
    struct Track {
        int number = -1;
        int mode = 0;
        std::uint64_t start = 0;
        std::int64_t length = 0;  // ms of one pass
    };
    struct Wave {
        std::string name;
        std::int64_t length = 0;
        int volume = 0;
        bool playing = false;
        bool loop = false;
        std::uint64_t start = 0;
        std::uint64_t fadeEnd = 0;  // a fading wave plays on until then (0: not fading)
    };
    void advanceMusic();
    bool startTrack(int track, int mode, std::uint64_t at);
    bool cdReady_ = false;
    int discHandle_ = -1;
    std::string discFolder_;
    Track track_;
    Track queued_;
    std::uint32_t context_ = 0;
    std::uint32_t nextWave_ = 1;
    std::map<std::uint32_t, Wave> waves_;
    bool movieSoundPlaying_ = false;
};

// Checks the script and makes the back end; null with the reason in error when the script
// is wrong or the output folder cannot be made.
std::unique_ptr<HeadlessBackend> makeHeadlessBackend(const HeadlessOptions& options, std::string& error);

// The installed back end when it is the headless one, else null.
HeadlessBackend* installedHeadless();

// Writes 0x00RRGGBB pixels, rows top down, as an 8-bit RGB PNG file through libpng; false, and
// no file, when the picture has no pixels or the file cannot be written whole.
bool writePng(const std::string& path, const std::vector<std::uint32_t>& pixels, int width, int height);
bool writePng(const std::string& path, const std::uint32_t* pixels, int width, int height);

}  // namespace plat
