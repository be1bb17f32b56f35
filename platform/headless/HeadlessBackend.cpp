/*
 * Runs the game with no screen and no player: a parsed script gives the input, a virtual clock
 * gives the time, and a log records what happens. The game's own message peeks drive it: a peek
 * runs the commands that are due, hands out a waiting message, or else moves the clock on by one
 * millisecond. Commands become input messages, picture files or answers to boxes, and log lines
 * other than the script's own are searched for the texts that until and repeat wait for. Message
 * boxes hold up the pump, so they run due commands themselves and pull the next frames and answer
 * forward. Log lines gather in one block, which has to reach the file before the process ends, by
 * exit, destructor or signal.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <utility>

#include "platform/Cp932.h"
#include "platform/Files.h"
#include "platform/Headless.h"
#include "platform/Instance.h"

namespace plat {
namespace {

using Kind = ScriptCommand::Kind;

// Makes the parents first: out/a/b tries out, then out/a, then out/a/b. The count starts at 1 so
// that the leading slash of an absolute path does not give an empty part.
bool makeFolders(const std::string& path) {
    if (path.empty()) return false;
    for (std::size_t i = 1; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            const std::string part = path.substr(0, i);
            if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
        }
    }
    // EEXIST also comes when a plain file has that name, so the end result is checked to be a
    // folder.
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A text of the game for a log line: UTF-8, with line breaks and quotes escaped.
std::string quoteText(const std::string& utf8) {
    // Carriage returns are dropped, so a CR LF pair becomes one escaped break. Backslashes are
    // escaped as well, to tell a real one from an escape in the log.
    std::string out = "\"";
    for (char c : utf8) {
        if (c == '\n') {
            out += "\\n";
        } else if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(c);
        } else if (c != '\r') {
            out.push_back(c);
        }
    }
    return out + "\"";
}

const char* answerName(int answer) {
    return answer == kIdOk ? "ok" : answer == kIdRetry ? "retry" : "cancel";
}

bool answerFits(int answer, BoxButtons buttons) {
    switch (buttons) {
        case BoxButtons::Ok: return answer == kIdOk;
        case BoxButtons::OkCancel: return answer == kIdOk || answer == kIdCancel;
        case BoxButtons::RetryCancel: return answer == kIdRetry || answer == kIdCancel;
    }
    return false;
}

// The log is written in blocks of this size at the most: a line at a time, a year's run spent
// more on writing its log than on writing its frames.
constexpr std::size_t kLogBlockBytes = 64 * 1024;

// Only write(2), for signal handlers too.
void writeWhole(int file, const char* data, std::size_t size) {
    for (std::size_t done = 0; done < size;) {
        const ssize_t n = ::write(file, data + done, size - done);
        // A write cut short by a signal is tried again and a partial one goes on from where it
        // stopped; on another error the rest is given up, as there is nowhere to report it.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

// The back end whose held log lines a signal that ends the process writes out first, and the
// signals' handlers from before (given back when it goes).
HeadlessBackend* gLogOwner = nullptr;
constexpr int kEndingSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTERM, SIGINT, SIGHUP, SIGQUIT};
// An entry here means something only while gEndingCaught has true at the same index.
struct sigaction gBeforeEnding[std::size(kEndingSignals)];
bool gEndingCaught[std::size(kEndingSignals)] = {};

void restoreEndingSignal(std::size_t i) {
    if (!gEndingCaught[i]) return;
    // The flag falls before the old handler is put back, so a second call for the same signal does
    // nothing.
    gEndingCaught[i] = false;
    ::sigaction(kEndingSignals[i], &gBeforeEnding[i], nullptr);
}

void onEndingSignal(int signal, siginfo_t* info, void* /*context*/) {
    // The held lines go out first, because the handler put back below may end the process as soon
    // as the signal comes again.
    if (gLogOwner != nullptr) gLogOwner->flushLog();
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
        if (kEndingSignals[i] == signal) restoreEndingSignal(i);
    }
    // A fault comes again as its instruction runs again, to the handler from before with what
    // it says; a signal sent is sent again.
    if (info == nullptr || info->si_code <= 0) ::raise(signal);
}

void catchEndingSignals(HeadlessBackend* owner) {
    gLogOwner = owner;
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
        // Already caught for an earlier owner: installing again would store our own handler as the
        // one from before, and the real one would be lost.
        if (gEndingCaught[i]) continue;
        struct sigaction action {};
        action.sa_sigaction = &onEndingSignal;
        action.sa_flags = SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        if (::sigaction(kEndingSignals[i], &action, &gBeforeEnding[i]) != 0) continue;
        gEndingCaught[i] = true;
        // A signal ignored before stays ignored.
        if (!(gBeforeEnding[i].sa_flags & SA_SIGINFO) && gBeforeEnding[i].sa_handler == SIG_IGN) {
            restoreEndingSignal(i);
        }
    }
}

// When a later back end has taken over the signals, an earlier one that goes away must leave them
// alone.
void releaseEndingSignals(const HeadlessBackend* owner) {
    if (gLogOwner != owner) return;
    // Cleared before the handlers are given back, so a signal in the middle of this no longer
    // reaches the owner that is going.
    gLogOwner = nullptr;
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) restoreEndingSignal(i);
}

// Whether a `frame` can still come from each step: the steps form a graph (a repeat goes into
// its block or past its end, an end back to its repeat or on), followed until nothing changes.
std::vector<bool> framesAhead(const std::vector<ScriptCommand>& steps) {
    // The extra last entry stands for the place past the script's end. It stays false and lets i +
    // 1 and jump + 1 be looked up without a special case.
    std::vector<bool> ahead(steps.size() + 1, false);
    const auto from = [&](std::size_t next) { return next < ahead.size() && ahead[next]; };
    for (bool changed = true; changed;) {
        changed = false;
        // Going backwards settles a straight script in one pass, but loops need more. For repeat,
        // frame, end the first pass marks the frame and the repeat, the second marks the end
        // through its way back to the repeat, and the third finds nothing new and stops.
        for (std::size_t i = steps.size(); i-- > 0;) {
            const ScriptCommand& c = steps[i];
            bool frame = false;
            switch (c.kind) {
                case Kind::Frame: frame = true; break;
                // Nothing runs after a quit, so frames written further down do not count for it.
                case Kind::Quit: break;
                case Kind::Repeat: frame = from(i + 1) || from(c.jump + 1); break;
                case Kind::End: frame = from(c.jump) || from(i + 1); break;
                default: frame = from(i + 1); break;
            }
            if (frame && !ahead[i]) {
                ahead[i] = true;
                changed = true;
            }
        }
    }
    return ahead;
}

}  // namespace

// Members are built in the order they are declared, so steps_ must stand before frameAhead_ and
// watched_ before lastSeen_; each pair's second is worked out from the first.
HeadlessBackend::HeadlessBackend(const HeadlessOptions& options, HeadlessScript script)
    : options_(options),
      steps_(std::move(script.steps)),
      frameAhead_(framesAhead(steps_)),
      watched_(std::move(script.watched)),
      lastSeen_(watched_.size(), 0),
      width_(options.displayWidth),
      height_(options.displayHeight),
      bits_(options.displayBits) {
    if (!options_.outDir.empty()) {
        logFile_ = ::open((options_.outDir + "/log.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    }
    // Without a log file there is no block and no signal is caught. The block must exist before
    // the handlers do, as they write from it.
    if (logFile_ >= 0) {
        logBlock_ = std::make_unique_for_overwrite<char[]>(kLogBlockBytes);
        catchEndingSignals(this);
    }
}

// Lines still held are written while the file is open, and the signal handlers are given back
// before it closes, so that none of them writes to a closed descriptor.
HeadlessBackend::~HeadlessBackend() {
    if (logFile_ < 0) return;
    flushLog();
    releaseEndingSignals(this);
    ::close(logFile_);
}

void HeadlessBackend::flushLog() {
    // Only write(2): this runs in signal handlers too. What a signal found half appended is not
    // counted yet (see log).
    writeWhole(logFile_, logBlock_.get(), logHeld_);
    logHeld_ = 0;
}

// Checks the script and display before it touches the disk, so a refused start leaves no new
// folder behind. On failure it returns null with the reason in error.
std::unique_ptr<HeadlessBackend> makeHeadlessBackend(const HeadlessOptions& options, std::string& error) {
    HeadlessScript script;
    if (!parseHeadlessScript(options.script, script, error)) return nullptr;
    if (options.displayWidth <= 0 || options.displayHeight <= 0 || options.displayBits <= 0) {
        error = "the display needs a positive width, height and depth";
        return nullptr;
    }
    if (!options.outDir.empty() && !makeFolders(options.outDir)) {
        error = "cannot make the output folder " + options.outDir;
        return nullptr;
    }
    return std::make_unique<HeadlessBackend>(options, std::move(script));
}

// Gives null both when no back end is installed and when the installed one is of another kind.
HeadlessBackend* installedHeadless() {
    return hasBackend() ? dynamic_cast<HeadlessBackend*>(&backend()) : nullptr;
}

void HeadlessBackend::log(const std::string& line) {
    // Lines are numbered from 1, so a 0 in lastSeen_ means the text has never been logged.
    ++logCount_;
    quietUntil_ = 0;  // the line may hold the text an until waits for
    // The script's own commands never satisfy an until: "> until \"x\"" holds x.
    if (line.rfind("> ", 0) != 0) {
        for (std::size_t i = 0; i < watched_.size(); ++i) {
            if (line.find(watched_[i]) != std::string::npos) lastSeen_[i] = logCount_;
        }
    }
    // Room for the bracket, the 20 digits of the largest 64-bit time, and the closing bracket with
    // its space: 23 characters in all.
    char time[24] = "[";
    char* timeEnd = std::to_chars(time + 1, time + sizeof time - 2, now_).ptr;
    *timeEnd++ = ']';
    *timeEnd++ = ' ';
    const auto timeSize = static_cast<std::size_t>(timeEnd - time);
    if (logFile_ >= 0) {
        const std::size_t size = timeSize + line.size() + 1;
        // Lines are not split between blocks. With 65500 bytes held, a line of 60 would pass
        // 65536, so the block is written first and the line starts the next one.
        if (logHeld_ + size > kLogBlockBytes) flushLog();
        // The held lines have just been flushed, so writing this one directly keeps the file in
        // order.
        if (size > kLogBlockBytes) {
            // A line longer than a block goes to the file on its own.
            const std::string entry = std::string(time, timeSize) + line + "\n";
            writeWhole(logFile_, entry.data(), entry.size());
        } else {
            char* at = logBlock_.get() + logHeld_;
            std::memcpy(at, time, timeSize);
            std::memcpy(at + timeSize, line.data(), line.size());
            at[size - 1] = '\n';
            // The line counts once it is whole, for a signal that comes in between.
            std::atomic_signal_fence(std::memory_order_release);
            logHeld_ += size;
        }
    }
    // Kept apart from the file, so the lines can be read back from memory even when there is no
    // output folder.
    if (options_.keepLog) lines_.push_back(std::string(time, timeSize) + line);
}

void HeadlessBackend::presentPixels(WindowHandle window, const std::uint16_t* pixels, int width, int height,
                                    const PixelRect& rect) {
    // Skips the drawing when no frame command can follow from the present step. next_ may lie past
    // the last step, and the min keeps the lookup on the extra entry.
    if (options_.picturesOnlyForFrames && !frameAhead_[std::min(next_, steps_.size())]) return;
    WindowSystem::presentPixels(window, pixels, width, height, rect);
}

void HeadlessBackend::screenSize(int& width, int& height) {
    width = width_;
    height = height_;
}

bool HeadlessBackend::isKeyDown(int virtualKey) { return held_.count(virtualKey) != 0; }

KeyModifiers HeadlessBackend::modifiersNow() {
    KeyModifiers m;
    m.shift = isKeyDown(VK_SHIFT);
    m.ctrl = isKeyDown(VK_CONTROL);
    m.alt = isKeyDown(VK_MENU);
    return m;
}

// Keys and buttons count as held from the moment the game takes their "down" message until
// it takes the "up", so the game sees the modifiers of a key while it handles that key.
void HeadlessBackend::noteDequeued(const Message& m) {
    const auto code = static_cast<int>(m.wParam);
    switch (m.message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN: held_.insert(code); break;
        case WM_KEYUP:
        case WM_SYSKEYUP: held_.erase(code); break;
        case WM_LBUTTONDOWN: held_.insert(0x01); break;
        case WM_LBUTTONUP: held_.erase(0x01); break;
        case WM_RBUTTONDOWN: held_.insert(0x02); break;
        case WM_RBUTTONUP: held_.erase(0x02); break;
        default: break;
    }
}

// An empty peek costs one millisecond on either path. Whatever may change what is due, such as a
// logged line or a command, sets quietUntil_ to 0, and the next peek takes the long way.
bool HeadlessBackend::peekMessage(Message& out) {
    // Most peeks come in the quiet between two steps of the script: the pump looks hundreds of
    // thousands of times a game year.
    if (now_ < quietUntil_ && !mayHaveMessage()) {
        ++now_;
        if (pollRaiseRequest(static_cast<std::uint32_t>(now_))) onRaiseRequest();
        return false;
    }
    return peekAfterQuiet(out);
}

bool HeadlessBackend::peekAfterQuiet(Message& out) {
    // Commands run before the queue is read, so the input they make can be handed out by this same
    // peek. A peek that returns a message leaves the clock where it is.
    if (stepsMayBeDue()) runDueCommands();
    if (takeMessage(out)) {
        noteDequeued(out);
        return true;
    }
    ++now_;
    if (pollRaiseRequest(static_cast<std::uint32_t>(now_))) onRaiseRequest();
    // The idle time is counted from due_, the time the script had reached, and not from the last
    // message.
    if (scriptDone() && now_ >= due_ + kHeadlessIdleLimit) {
        log("script ended");
        exitProcess(kHeadlessScriptEndedCode);
    }
    // Worked out last, because the lines above may log something and so clear it.
    quietUntil_ = quietEnd();
    return false;
}

// Gives the time before which peeks need not look at the script; 0 means there is no quiet and the
// next peek must look.
std::uint64_t HeadlessBackend::quietEnd() const {
    if (click_.pending && now_ >= click_.releaseAt) return 0;
    std::uint64_t due = due_;
    if (scriptDone()) {
        // One less, because the peek that moves the clock onto the limit has to be a long one,
        // which is where the end is tested.
        due = due_ + kHeadlessIdleLimit - 1;
    } else if (const ScriptCommand& c = steps_[next_];
               c.kind == Kind::Until && now_ >= due_ && !seenSince(c.watch, commandMark_)) {
        // Until the text shows, only its time limit matters: due_ 1000 with 500 ms is quiet up to
        // 1500. A logged line ends the quiet early, as it may hold the text.
        due = due_ + c.ms;
    } else if (stepsMayBeDue()) {
        return 0;
    }
    // A held button must still come up on time, even in a longer quiet.
    if (click_.pending) due = std::min(due, click_.releaseAt);
    return due;
}

// Takes steps until one is not due yet or an until is still waiting. Waits move due_ and a met
// until sets it to now_; other commands take no script time, so several can run in one call.
void HeadlessBackend::runDueCommands() {
    quietUntil_ = 0;
    while (next_ < steps_.size()) {
        const ScriptCommand& c = steps_[next_];
        // A wait only moves the time of what follows; it is taken at once.
        if (c.kind == Kind::Wait) {
            due_ += c.ms;
            ++next_;
            continue;
        }
        if (now_ < due_) break;
        if (c.kind == Kind::Repeat) {
            // An end leads back to this step with its round still on the stack, so the repeat is
            // logged and pushed only on first arrival. Its since mark is taken then and holds for
            // every round.
            if (rounds_.empty() || rounds_.back().repeat != next_) {
                log("> " + c.source);
                rounds_.push_back({next_, 0, commandMark_});
            }
            // A repeat with until ends before any round once its text has shown.
            if (c.watch >= 0 && seenSince(c.watch, rounds_.back().since)) {
                rounds_.pop_back();
                next_ = c.jump + 1;
            } else {
                ++next_;
            }
            continue;
        }
        // Steps into a block pass its repeat first, so the stack has an entry here, and its top
        // belongs to this end.
        if (c.kind == Kind::End) {
            Round& round = rounds_.back();
            const ScriptCommand& repeat = steps_[round.repeat];
            // With 3 rounds, done becomes 1 and 2 and leads back to the repeat, which tests its
            // text; at 3 the loop is over and the text gets its last test below.
            if (++round.done < repeat.rounds) {
                next_ = round.repeat;
                continue;
            }
            if (repeat.watch >= 0 && !seenSince(repeat.watch, round.since)) {
                failScript("line " + std::to_string(repeat.line) + ": \"" + watched_[repeat.watch] +
                           "\" not in the log after " + std::to_string(repeat.rounds) + " rounds");
            }
            rounds_.pop_back();
            ++next_;
            continue;
        }
        if (c.kind == Kind::Until) {
            if (!seenSince(c.watch, commandMark_)) {
                // The limit runs from due_, not from the first look: due at 2000 with 500 ms, it
                // fails at 2500.
                if (now_ >= due_ + c.ms) {
                    failScript("line " + std::to_string(c.line) + ": \"" + watched_[c.watch] +
                               "\" not in the log within " + std::to_string(c.ms) + " ms");
                }
                break;
            }
            // What follows is timed from the moment the text showed.
            log("> " + c.source);
            // Taken after the line above is logged, so a following until needs its text to show
            // anew.
            commandMark_ = logCount_;
            due_ = now_;
            ++next_;
            continue;
        }
        finishClick();  // the next command never overtakes a click's release
        // Moved on before the command runs, so that a look at the script from inside it, as a
        // message box makes, goes on with the following step instead of running this one twice.
        ++next_;
        runCommand(c);
    }
    // With no further command due, the button comes up here once its hold time is over.
    if (click_.pending && now_ >= click_.releaseAt) finishClick();
}

void HeadlessBackend::runCommand(const ScriptCommand& c) {
    quietUntil_ = 0;
    execute(c);
    // Lines the command itself logged count for an until after it; its own line never does.
    commandMark_ = logCount_;
}

// The comparison is strict: a line whose number equals the mark was already there when the mark
// was taken. A watch below 0 stands for no text and is never seen.
bool HeadlessBackend::seenSince(int watch, std::uint64_t since) const {
    return watch >= 0 && static_cast<std::size_t>(watch) < lastSeen_.size() && lastSeen_[watch] > since;
}

void HeadlessBackend::failScript(const std::string& why) {
    log("script failed: " + why);
    exitProcess(kHeadlessUntilFailedCode);
}

void HeadlessBackend::finishClick() {
    if (!click_.pending) return;
    // Cleared before the release is sent, so a nested call cannot send it twice. If the window has
    // gone meanwhile, the release is dropped.
    click_.pending = false;
    if (Window* w = findWindow(click_.window)) inputMouseButton(*w, click_.button, false, click_.x, click_.y);
}

// Returns false until the script has first used the pointer. After that, a window other than the
// one pointed at gets -1, -1.
bool HeadlessBackend::pointerClientPosition(WindowHandle window, int& x, int& y) {
    if (pointerWindow_ == 0) return false;
    if (window != pointerWindow_) {
        x = y = -1;
    } else {
        x = pointerX_;
        y = pointerY_;
    }
    return true;
}

// Input goes to the active window, or to the main one when the active window is gone, hidden or
// minimised. The result is null when there is no main window either.
HeadlessBackend::Window* HeadlessBackend::inputTarget() {
    Window* w = findWindow(activeWindow());
    if (w == nullptr || !w->visible || w->minimised) w = findWindow(mainWindow());
    return w;
}

// Commands that need no input target are dealt with in the first switch and return there. The rest
// need a window and are logged as lost without one.
void HeadlessBackend::execute(const ScriptCommand& c) {
    log("> " + c.source);
    Window* w = inputTarget();
    switch (c.kind) {
        case Kind::Answer: answers_.push_back(c.answer); return;
        case Kind::Quit: exitProcess(0);
        case Kind::Frame:
            if (options_.outDir.empty()) {
                log("frame " + c.text + " not written: no output folder");
            } else if (c.window.empty() ? !writeFrame(options_.outDir + "/" + c.text)
                                        : !writeWindowFrame(options_.outDir + "/" + c.text, c.window)) {
                log("frame " + c.text + " not written");
            } else {
                log("frame " + c.text);
            }
            // Brings the log file up to date with the picture, so the two can be compared while
            // the run goes on.
            if (logFile_ >= 0) flushLog();
            return;
        case Kind::Display: {
            width_ = c.x;
            height_ = c.y;
            bits_ = c.bits;
            // Height goes in the high 16 bits and width in the low ones: 640 by 480 gives 480 *
            // 65536 + 640 = 31457920.
            const auto size = static_cast<std::intptr_t>((static_cast<std::uint32_t>(c.y) << 16) |
                                                         static_cast<std::uint32_t>(c.x));
            for (const auto& [handle, window] : windows()) {
                queue(handle, WM_DISPLAYCHANGE, static_cast<std::uintptr_t>(c.bits), size);
            }
            return;
        }
        case Kind::Menu:
            if (Window* main = findWindow(mainWindow())) {
                log("menu " + std::to_string(c.x));
                // The command number is queued straight to the main window, even when another
                // window is active.
                queue(main->handle, WM_COMMAND, static_cast<std::uintptr_t>(c.x), 0);
            }
            return;
        case Kind::Activate: {
            for (const auto& [handle, window] : windows()) {
                if ((c.text == "main" && handle == mainWindow()) || cp932ToUtf8(window->title) == c.text) {
                    if (window->minimised) restoreWindow(*window);
                    // Asked again because restoreWindow can be refused and leave the window an
                    // icon, which must not become active.
                    if (!window->minimised) activate(handle);
                    return;
                }
            }
            log("no window \"" + c.text + "\" to activate");
            return;
        }
        default: break;
    }
    if (w == nullptr) {
        log("no window for the input");
        return;
    }
    // Script heights start below the bar, while the input calls count it in. With a bar of 20, a y
    // of 100 is sent as 120, and pointerY_ keeps 100.
    const int bar = w->barHeight();
    if (c.kind == Kind::Click || c.kind == Kind::RightClick || c.kind == Kind::Tap || c.kind == Kind::Press ||
        c.kind == Kind::Release || c.kind == Kind::Move) {
        pointerWindow_ = w->handle;
        pointerX_ = c.x;
        pointerY_ = c.y;
    }
    switch (c.kind) {
        case Kind::Click:
        case Kind::RightClick: {
            const int button = c.kind == Kind::Click ? 0 : 1;
            inputMouseMove(*w, c.x, c.y + bar);
            inputMouseButton(*w, button, true, c.x, c.y + bar);
            // Only the press is sent now. finishClick sends the release after the hold time, or
            // earlier when another command comes first.
            click_ = {true, w->handle, button, c.x, c.y + bar, now_ + kHeadlessClickHold};
            break;
        }
        case Kind::Tap:
            // Press and release in one step, as a touchpad's tap sends them.
            inputMouseMove(*w, c.x, c.y + bar);
            inputMouseButton(*w, 0, true, c.x, c.y + bar);
            inputMouseButton(*w, 0, false, c.x, c.y + bar);
            break;
        case Kind::Press:
            inputMouseMove(*w, c.x, c.y + bar);
            inputMouseButton(*w, 0, true, c.x, c.y + bar);
            break;
        case Kind::Release:
            inputMouseMove(*w, c.x, c.y + bar);
            inputMouseButton(*w, 0, false, c.x, c.y + bar);
            break;
        case Kind::Move: inputMouseMove(*w, c.x, c.y + bar); break;
        case Kind::Wheel: inputWheel(*w, c.x); break;
        case Kind::Key: {
            KeyModifiers m;
            const std::pair<int, bool KeyModifiers::*> order[] = {
                {VK_SHIFT, &KeyModifiers::shift}, {VK_CONTROL, &KeyModifiers::ctrl}, {VK_MENU, &KeyModifiers::alt}};
            // Modifiers go down one by one, each message carrying those already held. Shift, Ctrl
            // and A give Shift down, Ctrl down, A down, A up, Ctrl up, Shift up. A modifier that
            // is itself the key is left out, or it would go down twice.
            for (const auto& [vk, flag] : order) {
                if (c.modifiers.*flag && vk != c.key) {
                    m.*flag = true;
                    inputKey(*w, vk, true, false, m);
                }
            }
            // A modifier sent as the key itself counts as held in its own down message, but no
            // longer in its up message.
            KeyModifiers withKey = m;
            if (c.key == VK_SHIFT) withKey.shift = true;
            if (c.key == VK_CONTROL) withKey.ctrl = true;
            if (c.key == VK_MENU) withKey.alt = true;
            inputKey(*w, c.key, true, false, withKey);
            inputKey(*w, c.key, false, false, m);
            for (int i = 2; i >= 0; --i) {
                const auto& [vk, flag] = order[i];
                if (m.*flag) {
                    // Cleared first, so the up message no longer reports its own key as held.
                    m.*flag = false;
                    inputKey(*w, vk, false, false, m);
                }
            }
            break;
        }
        case Kind::Text:
            // With a name field's text input on, the text goes the way the input method's does.
            if (isTextInputOn()) {
                inputText(*w, cp932ToUtf8(c.text));
            } else {
                // Sent byte by byte, so a two-byte CP932 character arrives as two. The cast keeps
                // bytes from 0x80 up from turning negative.
                for (char ch : c.text) inputChar(*w, static_cast<unsigned char>(ch));
            }
            break;
        case Kind::Compose:
            if (isTextInputOn()) {
                inputComposition(*w, c.text);
            } else {
                log("compose ignored: text input is off");
            }
            break;
        // Queued as a request, so the game takes it from the pump like other messages and can
        // react in its own way.
        case Kind::Close: queue(w->handle, WM_CLOSE, 0, 0); break;
        case Kind::Minimise:
            if (!w->minimised) showWindow(w->handle, ShowCommand::Minimise);
            break;
        case Kind::Restore:
            // The player restores the main window from its icon.
            if (Window* main = findWindow(mainWindow()); main != nullptr && main->minimised) restoreWindow(*main);
            break;
        default: break;
    }
}

void HeadlessBackend::minimiseWindow(Window& w) {
    if (w.minimised) return;
    w.minimised = true;
    queue(w.handle, WM_SIZE, SIZE_MINIMIZED, 0);
    // The flag is already set here, so the search for the next window passes this one over.
    if (activeWindow() == w.handle) activateNext(w.handle);
}

void HeadlessBackend::restoreWindow(Window& w) {
    if (w.minimised) {
        // The window may refuse to open; it then stays an icon and is neither shown nor activated.
        if (!queryOpen(w)) {
            log("window " + std::to_string(w.handle) + " stays minimised");
            return;
        }
        w.minimised = false;
        const auto size = static_cast<std::intptr_t>((static_cast<std::uint32_t>(w.clientHeight) << 16) |
                                                     static_cast<std::uint32_t>(w.clientWidth));
        queue(w.handle, WM_SIZE, SIZE_RESTORED, size);
        requestPaint(w);
        log("window " + std::to_string(w.handle) + " restored from its icon");
    }
    // A window that was not minimised comes straight here, so restoring it just shows and
    // activates it.
    w.visible = true;
    markPaintable(w);
    activate(w.handle);
}

void HeadlessBackend::activateNext(WindowHandle leaving) {
    const WindowHandle main = mainWindow();
    const Window* m = findWindow(main);
    // The main window is preferred, then the first other one that can be seen. The leaving window
    // is passed over even if its flags still call it visible, and with none left the active window
    // becomes 0.
    if (main != leaving && m != nullptr && m->visible && !m->minimised) {
        activate(main);
        return;
    }
    for (const auto& [handle, window] : windows()) {
        if (handle != leaving && window->visible && !window->minimised && !window->destroying) {
            activate(handle);
            return;
        }
    }
    activate(0);
}

void HeadlessBackend::nativeShow(Window& w, ShowCommand command) {
    switch (command) {
        case ShowCommand::Show:
            // Showing a minimised window does not open it; that takes a restore.
            if (!w.minimised) activate(w.handle);
            break;
        case ShowCommand::Restore: restoreWindow(w); break;
        case ShowCommand::Hide:
            if (activeWindow() == w.handle) activateNext(w.handle);
            break;
        case ShowCommand::Minimise: minimiseWindow(w); break;
    }
}

void HeadlessBackend::nativeRaise(Window& w) {
    if (w.minimised) {
        restoreWindow(w);
    } else if (w.visible) {
        activate(w.handle);
    }
}

void HeadlessBackend::onRaiseRequest() {
    log("raise request");
    if (Window* main = findWindow(mainWindow())) nativeRaise(*main);
}

void HeadlessBackend::showBoxFrames() {
    // The frames that come next in the script are taken while the player looks at the box: the
    // clock moves on to them.
    for (;;) {
        // Works on copies, so waits that lead to something other than a frame are left untouched
        // in the script. With due_ at 1000, a wait of 200 and then a frame, the clock jumps to
        // 1200 and the next step is looked at.
        std::size_t at = next_;
        std::uint64_t time = due_;
        while (at < steps_.size() && steps_[at].kind == Kind::Wait) time += steps_[at++].ms;
        if (at >= steps_.size() || steps_[at].kind != Kind::Frame) return;
        next_ = at + 1;
        due_ = time;
        // The clock may already be past that time and must not go back.
        now_ = std::max(now_, time);
        runCommand(steps_[at]);
    }
}

int HeadlessBackend::messageBox(WindowHandle owner, const std::string& text, const std::string& caption,
                                BoxButtons buttons, BoxIcon icon) {
    // Commands due now happen with the box on the screen.
    openSystemBox(owner, SystemBox(cp932ToUtf8(caption), cp932ToUtf8(text), icon, buttons));
    runDueCommands();
    showBoxFrames();
    // A box waits for the player: an answer that comes next in the script is taken now, and
    // the clock moves on to its time.
    if (answers_.empty()) {
        std::size_t at = next_;
        std::uint64_t time = due_;
        while (at < steps_.size() && steps_[at].kind == Kind::Wait) time += steps_[at++].ms;
        if (at < steps_.size() && steps_[at].kind == Kind::Answer) {
            next_ = at + 1;
            due_ = time;
            now_ = std::max(now_, time);
            runCommand(steps_[at]);
        }
    }
    // Picked by the value of buttons, so the order must match that of BoxButtons.
    static constexpr const char* kButtons[] = {"ok", "ok,cancel", "retry,cancel"};
    log("box caption=" + quoteText(cp932ToUtf8(caption)) + " text=" + quoteText(cp932ToUtf8(text)) + " buttons=" +
        kButtons[static_cast<int>(buttons)] + " icon=" + (icon == BoxIcon::Warning ? "warning" : "information"));
    // A box without a usable answer is cancelled, or gets ok where that is its only button.
    const int fallback = buttons == BoxButtons::Ok ? kIdOk : kIdCancel;
    int result = fallback;
    std::string answer = "box answer=";
    if (answers_.empty()) {
        answer += std::string(answerName(result)) + " (unanswered)";
    } else {
        const int given = answers_.front();
        // Answers are used oldest first, and one that does not fit this box is used up all the
        // same.
        answers_.erase(answers_.begin());
        if (answerFits(given, buttons)) {
            result = given;
            answer += answerName(result);
        } else {
            answer += std::string(answerName(result)) + " (the script's " + answerName(given) + " does not fit)";
        }
    }
    log(answer);
    closeSystemBox();
    return result;
}

// There is just one way to close this box, so no answer is taken from answers_; any waiting there
// stay for the next message box.
void HeadlessBackend::aboutBox(WindowHandle owner) {
    openSystemBox(owner, SystemBox::about());
    runDueCommands();
    showBoxFrames();
    std::string text;
    for (const std::string& l : aboutLines()) text += (text.empty() ? "" : "\n") + l;
    log("about caption=" + quoteText(aboutCaption()) + " text=" + quoteText(text) + " buttons=ok answer=ok");
    closeSystemBox();
}

void HeadlessBackend::openHelp(HelpCommand command, int context) {
    static constexpr const char* kNames[] = {"contents", "search", "context"};
    const std::string page = helpPageName(command, context);
    std::string line = std::string("help ") + kNames[static_cast<int>(command)];
    if (command == HelpCommand::Context) line += " " + std::to_string(context);
    line += " page=" + page;
    struct stat st{};
    const bool missing = ::stat(resolveGamePath(page, false).c_str(), &st) != 0;
    if (missing) line += " (missing)";
    log(line);
    // No viewer runs here; a page that is not there is said as on the screen.
    if (missing) {
        messageBox(mainWindow(), helpFailureText(HelpFailure::PageMissing, page), helpFailureCaption(), BoxButtons::Ok,
                   BoxIcon::Warning);
    }
}

// The handle is the cursor's place in cursors_ plus one, so the first is 1 and 0 is free to mean
// failure. Entries must not be removed or moved, or handles already given out would name other
// cursors.
int HeadlessBackend::loadCursor(const std::string& name) {
    CursorImage image;
    std::string error;
    if (!loadCursorFile(name, image, error)) {
        log("cursor load " + name + " failed: " + error);
        return 0;
    }
    const CursorFrame& first = image.frames.front();
    std::string line = "cursor load " + name + " -> " + std::to_string(cursors_.size() + 1) + " " +
                       std::to_string(first.width) + "x" + std::to_string(first.height) + " hotspot " +
                       std::to_string(first.hotspotX) + "," + std::to_string(first.hotspotY);
    if (image.animated()) {
        line += " frames " + std::to_string(image.frames.size()) + " steps " + std::to_string(image.steps.size());
    }
    log(line);
    cursors_.push_back(std::move(image));
    return static_cast<int>(cursors_.size());
}

void HeadlessBackend::setCursor(int cursor) {
    // An unknown handle counts as 0, the hidden cursor. This comes before the comparison, so
    // repeated bad handles are logged once at the most.
    if (cursor != kArrowCursor && cursor != 0 && cursorImage(cursor) == nullptr) cursor = 0;
    if (cursor == cursor_) return;
    cursor_ = cursor;
    log(cursor == kArrowCursor ? std::string("cursor arrow")
        : cursor == 0          ? std::string("cursor hidden")
                               : "cursor " + std::to_string(cursor));
}

void HeadlessBackend::exitProcess(int code) {
    // The hook runs first, so lines it logs still come before the exit line and are in the flush
    // below.
    runProcessEndHook();
    log("exit " + std::to_string(code));
    releaseInstanceLock();
    // std::exit does not unwind the stack, so the held lines are written here and not left to the
    // destructor. With throwOnExit the caller gets the code as an exception instead, and code
    // after the call still does not run.
    if (logFile_ >= 0) flushLog();
    if (options_.throwOnExit) throw HeadlessExit{code};
    std::exit(code);
}

bool HeadlessBackend::writeFrame(const std::string& path) {
    int width = 0, height = 0;
    // A box shown on its own (no window of the game is shown) is what the player sees.
    std::vector<std::uint32_t> box;
    if (systemBoxPicture(box, width, height)) return writePng(path, box, width, height);
    // A window's picture is written from where the window keeps it.
    const std::uint32_t* pixels = windowPixels(mainWindow(), width, height);
    return writePng(path, pixels, width, height);
}

// The first window with this title decides: if it is hidden the frame fails, even when another
// window of the same title is shown.
bool HeadlessBackend::writeWindowFrame(const std::string& path, const std::string& title) {
    for (const auto& [handle, window] : windows()) {
        if (cp932ToUtf8(window->title) != title) continue;
        if (!window->visible) return false;
        int width = 0, height = 0;
        const std::uint32_t* pixels = windowPixels(handle, width, height);
        return writePng(path, pixels, width, height);
    }
    return false;
}

}  // namespace plat
