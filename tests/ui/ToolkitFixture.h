// A fixture for the window toolkit: the headless back end with a script, the Application with
// the 800 by 512 main window (menu bar included, as in the game) and its Screen, WindowMem for
// the popups, and the modal state and save-under stack reset. Script coordinates are client
// coordinates, so they are the toolkit's own.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Application.h"
#include "engine/GlobalBlocks.h"
#include "engine/MemoryBlock.h"
#include "engine/Random.h"
#include "engine/Screen.h"
#include "engine/TextCanvas.h"
#include "tests/support/BlocksAsFound.h"
#include "tests/support/HeadlessFixture.h"
#include "ui/Popup.h"
#include "ui/Window.h"

namespace qvtest {

inline std::intptr_t toolkitMainProc(plat::WindowHandle w, std::uint32_t m, std::uintptr_t wp,
                                     std::intptr_t lp) {
    return qv::handleMainWindowMessage(w, m, wp, lp);
}

class ToolkitFixture : public HeadlessFixture {
protected:
    qvtest::BlocksAsFound blocksAsFound_;
    // Installs the back end with the script and opens the main window with its Screen (a
    // second call starts afresh). With writeFiles the script's frames go to outDir().
    void startScreen(std::string_view script = "", bool writeFiles = false) {
        if (mainWindow_ != 0) qv::closeScreen(mainWindow_);
        mainWindow_ = 0;
        installHeadless(script, {}, writeFiles);
        qv::constructApplication();
        plat::WindowSpec spec;
        spec.className = "Quorvel";
        spec.title = "Quorvel";
        spec.proc = toolkitMainProc;
        spec.hasMenu = true;
        mainWindow_ = plat::backend().createWindow(spec);
        ASSERT_EQ(qv::initApplication(mainWindow_, 800, 512, nullptr), 1);
        if (!qv::WindowMem.isAllocated()) {
            ASSERT_EQ(qv::WindowMem.allocate(qv::kWindowMemSize), 1);
        }
        qv::resetPopupSaveStack();
        qv::modalState = qv::ModalState{};
        qv::setRandomStir(0);
        screen().surface().clearSurface();
    }

    void TearDown() override {
        qv::setRandomStir(0);
        qv::modalState = qv::ModalState{};
        qv::resetPopupSaveStack();
        // A test may have drawn through the main canvas: it is left on no surface, not on the
        // one that goes with the window.
        qv::MainCanvas.attachCanvas(0, nullptr);
        if (mainWindow_ != 0) qv::closeScreen(mainWindow_);
        mainWindow_ = 0;
        HeadlessFixture::TearDown();
    }

    plat::WindowHandle mainWindow() const { return mainWindow_; }
    qv::Screen& screen() { return *qv::screenOfWindow(mainWindow_); }
    std::uint64_t now() { return headless().now(); }
    // Pumps (dispatching into the Screen) until the virtual clock reaches time.
    void pumpTo(std::uint64_t time) {
        while (headless().now() < time) qv::pumpOneMessage();
    }
    qv::Colour pixel(int x, int y) { return *screen().surface().surfacePixelAddress(x, y); }

private:
    plat::WindowHandle mainWindow_ = 0;
};

// A window that notes every event its onEvent and onTick get, and paints itself in one colour
// (so that tests can see what was painted where). Recording<qv::Window> is a plain window,
// Recording<qv::PopupWindow> a popup.
template <class Base>
class Recording : public Base {
public:
    struct Seen {
        std::int32_t type = 0;
        std::int32_t code = 0;
        std::int32_t x = 0, y = 0;
        std::int16_t wheelSteps = 0;
        std::uint32_t tick = 0;
    };

    explicit Recording(qv::Colour colour = 0x001F) : colour_(colour) {}

    void onEvent(qv::EventRecord& event) override {
        seen.push_back({event.type, event.code, event.x, event.y, event.wheelSteps, event.tick});
        if (handler) handler(event);
    }
    void onTick(qv::EventRecord& event) override {
        ++ticks;
        lastTick = {event.type, event.code, event.x, event.y, event.wheelSteps, event.tick};
        if (tickHandler) tickHandler(event);
    }
    void paint() override {
        ++paints;
        qv::beginDraw(*this);
        this->fillRect(0, 0, this->area.w, this->area.h, 0, qv::kRasterCopy, colour_);
        qv::endDraw(*this);
    }
    // The types seen, in order.
    std::vector<std::int32_t> types() const {
        std::vector<std::int32_t> out;
        for (const Seen& s : seen) out.push_back(s.type);
        return out;
    }
    // The events of one type.
    std::vector<Seen> ofType(std::int32_t type) const {
        std::vector<Seen> out;
        for (const Seen& s : seen) {
            if (s.type == type) out.push_back(s);
        }
        return out;
    }
    qv::Colour colour() const { return colour_; }

    std::vector<Seen> seen;
    Seen lastTick;
    int paints = 0;
    int ticks = 0;
    std::function<void(qv::EventRecord&)> handler;
    std::function<void(qv::EventRecord&)> tickHandler;

private:
    qv::Colour colour_;
};

using RecordingWindow = Recording<qv::Window>;
using RecordingPopup = Recording<qv::PopupWindow>;

}  // namespace qvtest
