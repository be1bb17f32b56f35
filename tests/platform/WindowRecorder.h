// A window procedure that writes down every message it gets, with the virtual time and the
// keys held at that moment, for the platform tests.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Headless.h"

namespace qvtest {

struct SeenMessage {
    std::uint64_t time = 0;
    plat::WindowHandle window = 0;
    std::uint32_t message = 0;
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
    bool shift = false, ctrl = false, alt = false, leftButton = false;
};

inline std::vector<SeenMessage>& seenMessages() {
    static std::vector<SeenMessage> seen;
    return seen;
}

// What the recorded windows answer to WM_QUERYOPEN.
inline std::intptr_t& queryOpenAnswer() {
    static std::intptr_t answer = 1;
    return answer;
}

inline std::intptr_t recordingWindowProc(plat::WindowHandle window, std::uint32_t message,
                                         std::uintptr_t wParam, std::intptr_t lParam) {
    SeenMessage seen;
    plat::HeadlessBackend* headless = plat::installedHeadless();
    seen.time = headless != nullptr ? headless->now() : 0;
    seen.window = window;
    seen.message = message;
    seen.wParam = wParam;
    seen.lParam = lParam;
    if (plat::hasBackend()) {
        seen.shift = plat::backend().isKeyDown(plat::VK_SHIFT);
        seen.ctrl = plat::backend().isKeyDown(plat::VK_CONTROL);
        seen.alt = plat::backend().isKeyDown(plat::VK_MENU);
        seen.leftButton = plat::backend().isKeyDown(0x01);
    }
    seenMessages().push_back(seen);
    if (message == plat::WM_QUERYOPEN) return queryOpenAnswer();
    return plat::defWindowProc(window, message, wParam, lParam);
}

// The messages of one kind, in order.
inline std::vector<SeenMessage> seenOf(std::uint32_t message) {
    std::vector<SeenMessage> out;
    for (const SeenMessage& m : seenMessages()) {
        if (m.message == message) out.push_back(m);
    }
    return out;
}

// Input messages only (keys, characters, mouse, close and commands), in order.
inline std::vector<SeenMessage> seenInput() {
    std::vector<SeenMessage> out;
    for (const SeenMessage& m : seenMessages()) {
        const bool input = (m.message >= plat::WM_KEYDOWN && m.message <= plat::WM_SYSKEYUP) ||
                           (m.message >= plat::WM_MOUSEMOVE && m.message <= plat::WM_MOUSEWHEEL) ||
                           m.message == plat::WM_CLOSE || m.message == plat::WM_COMMAND;
        if (input) out.push_back(m);
    }
    return out;
}

inline plat::WindowHandle makeMainWindow(bool visible = true) {
    seenMessages().clear();
    queryOpenAnswer() = 1;
    plat::WindowSpec spec;
    spec.className = "Quorvel";
    spec.title = "Quorvel";
    spec.proc = recordingWindowProc;
    spec.hasMenu = true;
    spec.visible = visible;
    const plat::WindowHandle window = plat::backend().createWindow(spec);
    plat::backend().setClientSize(window, 800, 512, true);
    return window;
}

// A second window as the game makes its ticket window (馬券, recorded): owned by owner, when
// one is given, with a close box alone.
inline plat::WindowSpec ticketWindowSpec(plat::WindowHandle owner = 0, bool visible = false) {
    plat::WindowSpec spec;
    spec.className = "TicketWindow";
    spec.title = "\x94\x6E\x8C\x94";  // 馬券
    spec.proc = recordingWindowProc;
    spec.visible = visible;
    spec.owner = owner;
    spec.minimiseBox = owner == 0;
    return spec;
}

}  // namespace qvtest
