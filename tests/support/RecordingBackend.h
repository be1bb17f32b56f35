// A small in-memory back end for unit tests of the engine's window handling: a queue the
// test fills, a clock the test moves (an idle step moves it 1 ms, like the headless one),
// key states, scripted box answers, and a record of what the game asked of the system.
#pragma once

#include <cstdlib>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace qvtest {

// Stands in for the windowing system by keeping its state in public members that a test sets
// before a call and reads after it. Messages go through queue in the order they were posted, and
// the clock moves only when peekMessage finds the queue empty, so a loop that waits on ticks while
// peeking still comes to its end. Window calls go to the registered window procedures at once,
// without passing through the queue. Most requests leave a line in events, in the order they were
// made, while boxes and presents are recorded in members of their own.
class RecordingBackend : public plat::Backend {
public:
    struct Box {
        std::string text, caption;
        plat::BoxButtons buttons;
        plat::BoxIcon icon;
    };

    int bits = 16;
    int screenWidth = 1024, screenHeight = 768;
    std::uint32_t clock = 0;
    int peekCount = 0;
    std::deque<plat::Message> queue;
    std::map<int, bool> keysDown;
    std::deque<int> boxAnswers;  // answers for the next boxes; kIdCancel when none is left
    std::vector<Box> boxes;
    std::vector<std::string> events;  // "about", "help ...", "minimise 1", "destroy 1", ...
    int wheelLines = -1;
    // The pointer, in client coordinates of every window.
    bool pointerKnown = true;
    int pointerX = 0, pointerY = 0;
    std::map<plat::WindowHandle, bool> visible;
    int presents = 0;
    plat::PixelRect lastPresent{};
    // Run before a box returns (e.g. to post a second close while the box is "open").
    std::function<void()> whileBoxOpen;

    const char* name() const override { return "recording"; }
    int displayBitsPerPixel() override { return bits; }
    void screenSize(int& w, int& h) override {
        w = screenWidth;
        h = screenHeight;
    }
    // The procedure is registered before WM_CREATE is sent, or the message would have no receiver.
    // visible and the "create" line are set first too, so whatever the procedure asks for while
    // handling WM_CREATE is logged after them.
    plat::WindowHandle createWindow(const plat::WindowSpec& spec) override {
        const plat::WindowHandle handle = nextHandle_++;
        plat::registerWindowProc(handle, spec.proc);
        visible[handle] = spec.visible;
        events.push_back("create " + std::to_string(handle));
        plat::sendMessage(handle, plat::WM_CREATE, 0, 0);
        return handle;
    }
    // The reverse order of createWindow: WM_DESTROY needs the procedure still registered.
    void destroyWindow(plat::WindowHandle window) override {
        events.push_back("destroy " + std::to_string(window));
        plat::sendMessage(window, plat::WM_DESTROY, 0, 0);
        plat::unregisterWindowProc(window);
    }
    void setClientSize(plat::WindowHandle window, int w, int h, bool centre) override {
        events.push_back("size " + std::to_string(window) + " " + std::to_string(w) + "x" +
                         std::to_string(h) + (centre ? " centred" : ""));
    }
    // names is indexed by the command's number, so its order must follow ShowCommand's. Minimise
    // and restore are only logged; they leave visible as it was.
    void showWindow(plat::WindowHandle window, plat::ShowCommand command) override {
        static const char* names[] = {"show", "hide", "minimise", "restore"};
        events.push_back(std::string(names[static_cast<int>(command)]) + " " +
                         std::to_string(window));
        if (command == plat::ShowCommand::Show) visible[window] = true;
        if (command == plat::ShowCommand::Hide) visible[window] = false;
    }
    // A handle never seen reads as hidden, and the lookup adds it to visible.
    bool isWindowVisible(plat::WindowHandle window) override { return visible[window]; }
    bool isWindowMinimised(plat::WindowHandle) override { return false; }
    void raiseWindow(plat::WindowHandle window) override {
        events.push_back("raise " + std::to_string(window));
    }
    bool peekMessage(plat::Message& out) override {
        ++peekCount;
        if (queue.empty()) {
            // Only an empty queue costs time: three messages followed by two empty peeks move the
            // clock by 2, while peekCount rises by 5.
            ++clock;
            return false;
        }
        out = queue.front();
        queue.pop_front();
        return true;
    }
    void postMessage(const plat::Message& message) override { queue.push_back(message); }
    // Keeps the count and the last rectangle only; the pixels are not looked at.
    void presentPixels(plat::WindowHandle, const std::uint16_t*, int, int,
                       const plat::PixelRect& rect) override {
        ++presents;
        lastPresent = rect;
    }
    std::uint32_t ticks() override { return clock; }
    bool isKeyDown(int key) override { return keysDown[key]; }
    // The position is written even when pointerKnown is false; the return value alone tells the
    // caller whether to use it.
    bool cursorClientPosition(plat::WindowHandle, int& x, int& y) override {
        x = pointerX;
        y = pointerY;
        return pointerKnown;
    }
    int messageBox(plat::WindowHandle, const std::string& text, const std::string& caption,
                   plat::BoxButtons buttons, plat::BoxIcon icon) override {
        // Recorded before the hook runs, so the hook already finds this box at the back of boxes.
        boxes.push_back({text, caption, buttons, icon});
        if (whileBoxOpen) {
            auto hook = whileBoxOpen;
            // Cleared before the call, so that a box opened by the hook does not run it again
            // without end. The hook may set a new one for a later box.
            whileBoxOpen = nullptr;
            hook();
        }
        // Read after the hook, which may therefore still add the answer. A box opened inside the
        // hook takes its answer first: with 1 and 2 queued, the inner box gets 1 and the outer one
        // 2.
        if (boxAnswers.empty()) return plat::kIdCancel;
        const int answer = boxAnswers.front();
        boxAnswers.pop_front();
        return answer;
    }
    void aboutBox(plat::WindowHandle) override { events.push_back("about"); }
    void openHelp(plat::HelpCommand command, int context) override {
        events.push_back("help " + std::to_string(static_cast<int>(command)) + " " +
                         std::to_string(context));
    }
    int systemWheelScrollLines() override { return wheelLines; }
    void onRaiseRequest() override { events.push_back("raise request"); }
    // Ends the whole test process at once, with no destructors or atexit handlers run.
    [[noreturn]] void exitProcess(int code) override { std::_Exit(code); }
    void log(const std::string& line) override { events.push_back("log " + line); }

private:
    // Counts up from 1, so 0 is not handed out and a destroyed window's number is not given to the
    // next one.
    plat::WindowHandle nextHandle_ = 1;
};

}  // namespace qvtest
