// The interface the game sees of the operating system.
//
// The game is written against a small Windows-like model: top-level windows with a
// window procedure, one message queue pumped one message at a time, a 16-bit back
// buffer blitted to the window, a millisecond tick count, task-modal boxes. A Backend
// (SDL2 for play, headless for tests) supplies it; game code never includes anything
// of the system directly.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Messages.h"

namespace plat {

using WindowHandle = std::uint32_t;  // 0 is "no window"
using WindowProc = std::intptr_t (*)(WindowHandle, std::uint32_t message, std::uintptr_t wParam,
                                     std::intptr_t lParam);

struct Message {
    WindowHandle window = 0;
    std::uint32_t message = 0;
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
};

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

struct WindowSpec {
    std::string className;  // CP932, as the game names it
    std::string title;      // CP932
    WindowProc proc = nullptr;
    bool hasMenu = false;   // the main window's menu bar (commands 40006-40011)
    bool visible = true;
    // The window that owns this one (0: none): an owned window always lies in front of its
    // owner and has no button of its own on the task bar.
    WindowHandle owner = 0;
    // Whether the caption has a minimise box beside its close box. No window of the game has a
    // maximise box or can be sized by its frame.
    bool minimiseBox = true;
};

enum class ShowCommand { Show, Hide, Minimise, Restore };

enum class BoxButtons { Ok, OkCancel, RetryCancel };
enum class BoxIcon { Warning, Information };
// Results as the game knows them.
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;
constexpr int kIdRetry = 4;

// The system's arrow, for setCursor.
constexpr int kArrowCursor = -1;

enum class HelpCommand { Contents, KeywordSearch, Context };

// One back end. Exactly one is installed at a time (setBackend).
class Backend {
public:
    virtual ~Backend() = default;

    virtual const char* name() const = 0;

    // Display: colour depth and the size of the screen the window lives on.
    virtual int displayBitsPerPixel() = 0;
    virtual void screenSize(int& width, int& height) = 0;

    // Top-level windows. The window procedure is called through dispatch; WM_CREATE is
    // sent from inside createWindow and WM_DESTROY from inside destroyWindow, as the system
    // always did. A hidden window keeps its handle.
    virtual WindowHandle createWindow(const WindowSpec& spec) = 0;
    virtual void destroyWindow(WindowHandle window) = 0;
    virtual void setClientSize(WindowHandle window, int width, int height, bool centre) = 0;
    virtual void showWindow(WindowHandle window, ShowCommand command) = 0;
    virtual bool isWindowVisible(WindowHandle window) = 0;
    virtual bool isWindowMinimised(WindowHandle window) = 0;
    virtual void raiseWindow(WindowHandle window) = 0;

    // The queue: removes the next message of any window. When none is waiting the call is
    // an idle step (the SDL back end sleeps up to a millisecond, the headless clock moves
    // one millisecond on) and the result is false.
    virtual bool peekMessage(Message& out) = 0;
    // The same for a loop that works between its pumps: when none is waiting the SDL back end
    // returns at once instead of sleeping (twenty thousand sleeps of a millisecond would hold
    // the window still for twenty seconds). The headless back end takes nothing there and its
    // clock stays, so that a run does not depend on how many such steps the work takes.
    virtual bool peekMessageWhileWorking(Message& out) { return peekMessage(out); }
    // The same around a read of a data file: the SDL back end takes the window's messages so
    // that the window answers during a load, and returns at once when none waits (a load of
    // hundreds of reads must not idle a millisecond at each); the headless back end takes
    // nothing and its clock stays, so that a run does not depend on how many reads the game
    // makes (how big a read is, what is kept instead of read again).
    virtual bool peekMessageWhileReading(Message& out) { return peekMessage(out); }
    virtual void postMessage(const Message& message) = 0;

    // Blits part of a 16-bit RGB555, bottom-up back buffer of width by height pixels to the
    // client area of the window; rect is in top-down client coordinates.
    virtual void presentPixels(WindowHandle window, const std::uint16_t* pixels, int width,
                               int height, const PixelRect& rect) = 0;

    // Milliseconds since some fixed start, wrapping like the system tick count.
    virtual std::uint32_t ticks() = 0;

    // Whether a virtual key (VK_SHIFT, VK_CONTROL, VK_MENU...) is held right now.
    virtual bool isKeyDown(int virtualKey) = 0;

    // Where the pointer is now, in the client coordinates of the window (outside its client
    // area the values fall outside 0 .. size - 1). False when the back end cannot tell.
    virtual bool cursorClientPosition(WindowHandle /*window*/, int& /*x*/, int& /*y*/) { return false; }

    // Mouse cursors from the kit's cursor files, named as the game names them
    // ("CURSOR2.ANI"). A loaded cursor is a handle above 0; 0 means the file gave none.
    // setCursor shows a handle over the game's windows (kArrowCursor the system arrow, 0 no
    // pointer at all); the back end runs an animated cursor on its own clock. A back end
    // without a pointer keeps these defaults.
    virtual int loadCursor(const std::string& /*name*/) { return 0; }
    virtual void setCursor(int /*cursor*/) {}

    // Typed text of the name fields. A name field switches text input on while it is active;
    // typed text then reaches the window as WM_CHAR messages of CP932 bytes, whole characters
    // only (a double-byte character as its lead byte, then its trail byte): hiragana become
    // katakana when the field asked for katakana, and a character CP932 cannot hold is refused.
    // Text still being composed is shown by the layer in the 16-pixel Gothic at the composition
    // point (client coordinates of the caret cell; x -1 is the default place at the window's
    // bottom left) until it is finished or dropped. A back end without text input keeps these
    // defaults.
    virtual void startTextInput(WindowHandle /*window*/, bool /*katakana*/) {}
    virtual void stopTextInput() {}
    virtual bool isTextInputOn() { return false; }
    virtual void setCompositionPoint(WindowHandle /*window*/, int /*x*/, int /*y*/) {}
    // The text being composed, CP932; empty when none.
    virtual std::string compositionText() { return {}; }
    // The caret of a text field: a block of the cell's size at its place in the client area,
    // drawn by the layer over the window's picture (inverting it), blinking where the back end
    // blinks it; an empty cell removes it.
    virtual void setCaret(WindowHandle /*window*/, const PixelRect& /*cell*/) {}
    // Removes the first waiting message of the window with that number, without waiting; false
    // when none waits (a field takes the trail byte of a double-byte character so).
    virtual bool peekMessageOf(WindowHandle /*window*/, std::uint32_t /*message*/, Message& /*out*/) {
        return false;
    }

    // Task-modal boxes; texts are CP932. Returns kIdOk, kIdCancel or kIdRetry.
    virtual int messageBox(WindowHandle owner, const std::string& text, const std::string& caption,
                           BoxButtons buttons, BoxIcon icon) = 0;
    // The about box of the main window's menu.
    virtual void aboutBox(WindowHandle owner) = 0;

    // Opens a help page of the kit's help (never through a shell).
    virtual void openHelp(HelpCommand command, int context) = 0;

    // The system's mouse-wheel "lines per notch" setting, or -1 when the system has none.
    virtual int systemWheelScrollLines() = 0;

    // A second instance asked this one to come to the front.
    virtual void onRaiseRequest() = 0;

    // Ends the process with the exit code; never returns. The process end hook runs first,
    // while the back end still stands (runProcessEndHook).
    [[noreturn]] virtual void exitProcess(int code) = 0;

    // A line for the back end's log (the headless back end writes it; SDL ignores it).
    virtual void log(const std::string& line) = 0;

    // Whether the game may hand work to a worker thread. The headless back end keeps all work
    // on the main thread, so that its virtual clock and its frames repeat from run to run.
    virtual bool allowsWorkerThreads() { return true; }

    // Music from the folder that stands for the game disc (platform/Audio.h finds it by its
    // label; track n is a file there). A disc is a handle >= 0, -1 for none. Mode 1 repeats
    // the track, mode 0 plays it once. A back end without sound keeps these defaults: no
    // device, nothing plays, and the game goes on silently.
    virtual bool cdAudioInitialize() { return false; }
    virtual void cdAudioTerminate() {}
    virtual int cdAudioOpen(const std::string& /*label*/) { return -1; }
    virtual void cdAudioClose(int /*disc*/) {}
    virtual bool cdAudioPlayTrack(int /*disc*/, int /*track*/, int /*mode*/) { return false; }
    // The track starts when the one playing ends its pass (at once when none plays).
    virtual bool cdAudioNextPlayTrack(int /*disc*/, int /*track*/, int /*mode*/) { return false; }
    virtual void cdAudioStop(int /*disc*/, int /*arg*/) {}
    virtual bool cdAudioIsPlaying(int /*disc*/) { return false; }
    // The track playing (or last started) on the disc, -1 when none or on failure.
    virtual int cdAudioPlayingTrack(int /*disc*/) { return -1; }
    // The disc's folder, in place of a drive letter; empty when no such disc is open.
    virtual std::string cdAudioFolder(int /*disc*/) { return {}; }

    // Wave sound: a context, then waves opened from files of the program folder by the
    // game's relative names ("WAV\\MAIN\\201.WAV"). 0 is "none" for both. Volumes are
    // attenuations in hundredths of a decibel, 0 (full) down to -10000 (silent).
    virtual std::uint32_t dsoundInitialize(WindowHandle /*window*/) { return 0; }
    virtual void dsoundTerminate(std::uint32_t /*context*/) {}
    virtual std::uint32_t dsoundOpen(std::uint32_t /*context*/, const std::string& /*name*/) { return 0; }
    virtual void dsoundClose(std::uint32_t /*wave*/) {}
    virtual bool dsoundPlay(std::uint32_t /*wave*/, bool /*loop*/) { return false; }
    // Stops the wave, fading it out over fadeMs milliseconds when that is above 0.
    virtual void dsoundStop(std::uint32_t /*wave*/, int /*fadeMs*/) {}
    virtual bool dsoundIsPlaying(std::uint32_t /*wave*/) { return false; }
    virtual bool dsoundSetVolume(std::uint32_t /*wave*/, int /*volume*/) { return false; }
    virtual int dsoundGetVolume(std::uint32_t /*wave*/) { return 0; }

    // The sound track of a movie: a whole RIFF WAVE image, played once from its start.
    virtual bool movieSoundPlay(const std::vector<std::uint8_t>& /*waveImage*/) { return false; }
    virtual void movieSoundStop() {}
};

// The installed back end; the game calls the free functions below, which forward to it.
void setBackend(std::unique_ptr<Backend> backend);
Backend& backend();
bool hasBackend();

// What the game closes before the process ends, however it ends (its windows and whatever
// else of the back end's it keeps open): every back end's exitProcess runs the hook before
// anything of the back end goes, and before the process's own end destroys what the game
// keeps at file level. runProcessEndHook takes the hook away before it runs it, so it runs
// once, also when the process is ended again from inside it.
using ProcessEndHook = void (*)();
void setProcessEndHook(ProcessEndHook hook);
void runProcessEndHook();

// Window procedures live beside the back end, so that dispatch and send work the same way
// on every back end.
std::intptr_t dispatchMessage(const Message& message);
std::intptr_t sendMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                          std::intptr_t lParam);
void postMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                 std::intptr_t lParam);
// Default handling of a message nobody took: 0 here (no window is ever destroyed behind the
// game's back), except 1 for WM_QUERYOPEN (the window may be restored).
std::intptr_t defWindowProc(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                            std::intptr_t lParam);

// Used by back ends: the procedure registry.
void registerWindowProc(WindowHandle window, WindowProc proc);
void unregisterWindowProc(WindowHandle window);
WindowProc windowProcOf(WindowHandle window);

}  // namespace plat
