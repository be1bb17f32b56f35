/*
 * Holds the one installed back end, the table of window procedures and the hook for the end of the
 * process. Sent messages go straight through the table to the window's procedure and return its
 * result, while posted ones are handed to the back end. A back end must be installed before
 * anything calls backend().
 */
#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>

#include "platform/Platform.h"

namespace plat {
namespace {

// Constant-initialised, so that the game's every call to the back end (millions a year of
// play) reads it without a guard of first use.
constinit std::unique_ptr<Backend> gInstalledBackend;

std::unique_ptr<Backend>& installed() { return gInstalledBackend; }

constinit ProcessEndHook gProcessEndHook = nullptr;

std::unordered_map<WindowHandle, WindowProc>& procs() {
    static std::unordered_map<WindowHandle, WindowProc> table;
    return table;
}

}  // namespace

void setBackend(std::unique_ptr<Backend> next) {
    installed() = std::move(next);
    // Removing the back end also forgets the window procedures; replacing it by another keeps
    // them.
    if (!installed()) procs().clear();
}

Backend& backend() {
    // Ends the process rather than return a reference to nothing; hasBackend lets a caller ask
    // first.
    if (!installed()) {
        std::fputs("quorvel: no platform back end installed\n", stderr);
        std::abort();
    }
    return *installed();
}

bool hasBackend() { return installed() != nullptr; }

void setProcessEndHook(ProcessEndHook hook) { gProcessEndHook = hook; }

void runProcessEndHook() {
    const ProcessEndHook hook = gProcessEndHook;
    // Cleared before the call, so a hook that gets here again does not run twice.
    gProcessEndHook = nullptr;
    if (hook != nullptr) hook();
}

void registerWindowProc(WindowHandle window, WindowProc proc) { procs()[window] = proc; }
void unregisterWindowProc(WindowHandle window) { procs().erase(window); }

WindowProc windowProcOf(WindowHandle window) {
    auto it = procs().find(window);
    return it == procs().end() ? nullptr : it->second;
}

std::intptr_t dispatchMessage(const Message& message) {
    WindowProc proc = windowProcOf(message.window);
    // A message to a window without a procedure is dropped and answers 0.
    if (proc == nullptr) return 0;
    return proc(message.window, message.message, message.wParam, message.lParam);
}

std::intptr_t sendMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                          std::intptr_t lParam) {
    return dispatchMessage(Message{window, message, wParam, lParam});
}

void postMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                 std::intptr_t lParam) {
    backend().postMessage(Message{window, message, wParam, lParam});
}

std::intptr_t defWindowProc(WindowHandle, std::uint32_t message, std::uintptr_t, std::intptr_t) {
    // A window that does not object may be restored from its icon.
    return message == WM_QUERYOPEN ? 1 : 0;
}

}  // namespace plat
