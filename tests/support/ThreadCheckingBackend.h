// The recording back end for tests of the game's worker threads: it lets the game start a
// worker (allowsWorkerThreads) and notes every call that comes from another thread than the one
// that made it, the game's main thread, which alone may pump, draw or call the system. The notes
// are relaxed atomics, so that they order nothing between the threads for ThreadSanitizer. An
// idle look at the queue gives the processor away for a moment, as the SDL back end's does, and
// the process's end comes back to the test as an Exit carrying the code.
#pragma once

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/Platform.h"
#include "tests/support/RecordingBackend.h"

namespace qvtest {

// Each override first passes its own name to note, then hands the call to RecordingBackend, so the
// answers stay the recorder's. The exceptions are the three plain peeks, which go through take,
// exitProcess, which throws, and allowsWorkerThreads, which answers by itself. A new override has
// to call note as well, or a worker's use of it goes unseen. A call off the main thread is counted
// but not stopped, so a test has to look at offThreadCalls afterwards.
class ThreadCheckingBackend : public RecordingBackend {
public:
    // Not derived from std::exception, so a handler for std::exception on the way up does not
    // catch it; the test has to catch this type by name.
    struct Exit {
        int code;
    };

    // The calls made off the main thread, and the first of them.
    int offThreadCalls() const { return offThreadCalls_.load(std::memory_order_relaxed); }
    // Empty while no call has come from another thread. The name and the count are separate
    // relaxed atomics, so they may be out of step while a worker still runs; read both after it is
    // joined.
    std::string firstOffThreadCall() const {
        const char* call = firstOffThreadCall_.load(std::memory_order_relaxed);
        return call != nullptr ? call : "";
    }

    // This override is const, which is why note is const and the atomics it changes are mutable.
    const char* name() const override {
        note("name");
        return RecordingBackend::name();
    }
    int displayBitsPerPixel() override {
        note("displayBitsPerPixel");
        return RecordingBackend::displayBitsPerPixel();
    }
    void screenSize(int& w, int& h) override {
        note("screenSize");
        RecordingBackend::screenSize(w, h);
    }
    plat::WindowHandle createWindow(const plat::WindowSpec& spec) override {
        note("createWindow");
        return RecordingBackend::createWindow(spec);
    }
    void destroyWindow(plat::WindowHandle window) override {
        note("destroyWindow");
        RecordingBackend::destroyWindow(window);
    }
    void setClientSize(plat::WindowHandle window, int w, int h, bool centre) override {
        note("setClientSize");
        RecordingBackend::setClientSize(window, w, h, centre);
    }
    void showWindow(plat::WindowHandle window, plat::ShowCommand command) override {
        note("showWindow");
        RecordingBackend::showWindow(window, command);
    }
    bool isWindowVisible(plat::WindowHandle window) override {
        note("isWindowVisible");
        return RecordingBackend::isWindowVisible(window);
    }
    bool isWindowMinimised(plat::WindowHandle window) override {
        note("isWindowMinimised");
        return RecordingBackend::isWindowMinimised(window);
    }
    void raiseWindow(plat::WindowHandle window) override {
        note("raiseWindow");
        RecordingBackend::raiseWindow(window);
    }
    // The three peeks differ only in the name they note: all of them take from the recorder's one
    // queue through take, and so all of them yield when it is empty.
    bool peekMessage(plat::Message& out) override {
        note("peekMessage");
        return take(out);
    }
    bool peekMessageWhileWorking(plat::Message& out) override {
        note("peekMessageWhileWorking");
        return take(out);
    }
    bool peekMessageWhileReading(plat::Message& out) override {
        note("peekMessageWhileReading");
        return take(out);
    }
    // Posting counts as a call of the back end like the rest, so a worker that posts a message to
    // the main thread is noted too.
    void postMessage(const plat::Message& message) override {
        note("postMessage");
        RecordingBackend::postMessage(message);
    }
    void presentPixels(plat::WindowHandle window, const std::uint16_t* pixels, int width, int height,
                       const plat::PixelRect& rect) override {
        note("presentPixels");
        RecordingBackend::presentPixels(window, pixels, width, height, rect);
    }
    // Even reading the clock is noted, so a worker that only measures time shows up in the count.
    std::uint32_t ticks() override {
        note("ticks");
        return RecordingBackend::ticks();
    }
    bool isKeyDown(int key) override {
        note("isKeyDown");
        return RecordingBackend::isKeyDown(key);
    }
    bool cursorClientPosition(plat::WindowHandle window, int& x, int& y) override {
        note("cursorClientPosition");
        return RecordingBackend::cursorClientPosition(window, x, y);
    }
    int loadCursor(const std::string& name) override {
        note("loadCursor");
        return RecordingBackend::loadCursor(name);
    }
    void setCursor(int cursor) override {
        note("setCursor");
        RecordingBackend::setCursor(cursor);
    }
    void startTextInput(plat::WindowHandle window, bool katakana) override {
        note("startTextInput");
        RecordingBackend::startTextInput(window, katakana);
    }
    void stopTextInput() override {
        note("stopTextInput");
        RecordingBackend::stopTextInput();
    }
    bool isTextInputOn() override {
        note("isTextInputOn");
        return RecordingBackend::isTextInputOn();
    }
    void setCompositionPoint(plat::WindowHandle window, int x, int y) override {
        note("setCompositionPoint");
        RecordingBackend::setCompositionPoint(window, x, y);
    }
    std::string compositionText() override {
        note("compositionText");
        return RecordingBackend::compositionText();
    }
    void setCaret(plat::WindowHandle window, const plat::PixelRect& cell) override {
        note("setCaret");
        RecordingBackend::setCaret(window, cell);
    }
    // Unlike the three peeks above, this one goes straight to the recorder and does not yield when
    // it finds nothing.
    bool peekMessageOf(plat::WindowHandle window, std::uint32_t message, plat::Message& out) override {
        note("peekMessageOf");
        return RecordingBackend::peekMessageOf(window, message, out);
    }
    int messageBox(plat::WindowHandle owner, const std::string& text, const std::string& caption,
                   plat::BoxButtons buttons, plat::BoxIcon icon) override {
        note("messageBox");
        return RecordingBackend::messageBox(owner, text, caption, buttons, icon);
    }
    void aboutBox(plat::WindowHandle owner) override {
        note("aboutBox");
        RecordingBackend::aboutBox(owner);
    }
    void openHelp(plat::HelpCommand command, int context) override {
        note("openHelp");
        RecordingBackend::openHelp(command, context);
    }
    int systemWheelScrollLines() override {
        note("systemWheelScrollLines");
        return RecordingBackend::systemWheelScrollLines();
    }
    void onRaiseRequest() override {
        note("onRaiseRequest");
        RecordingBackend::onRaiseRequest();
    }
    // The recorder's own exitProcess is not called. The end hook runs first, so its work is done
    // by the time the test catches the Exit. The throw also keeps the promise of [[noreturn]]. It
    // has to unwind to a handler on the same thread: leaving a std::thread's function, or a
    // noexcept one, it would end the whole program through std::terminate.
    [[noreturn]] void exitProcess(int code) override {
        note("exitProcess");
        plat::runProcessEndHook();
        throw Exit{code};
    }
    void log(const std::string& line) override {
        note("log");
        RecordingBackend::log(line);
    }
    // Answers true without asking the recorder. The question itself is noted as well, so it
    // belongs to the main thread like the other calls.
    bool allowsWorkerThreads() override {
        note("allowsWorkerThreads");
        return true;
    }

    // The sound calls, from here to movieSoundStop, are held to the same rule as the window calls:
    // a worker that starts, stops or merely asks after a sound is noted.
    bool cdAudioInitialize() override {
        note("cdAudioInitialize");
        return RecordingBackend::cdAudioInitialize();
    }
    void cdAudioTerminate() override {
        note("cdAudioTerminate");
        RecordingBackend::cdAudioTerminate();
    }
    int cdAudioOpen(const std::string& label) override {
        note("cdAudioOpen");
        return RecordingBackend::cdAudioOpen(label);
    }
    void cdAudioClose(int disc) override {
        note("cdAudioClose");
        RecordingBackend::cdAudioClose(disc);
    }
    bool cdAudioPlayTrack(int disc, int track, int mode) override {
        note("cdAudioPlayTrack");
        return RecordingBackend::cdAudioPlayTrack(disc, track, mode);
    }
    bool cdAudioNextPlayTrack(int disc, int track, int mode) override {
        note("cdAudioNextPlayTrack");
        return RecordingBackend::cdAudioNextPlayTrack(disc, track, mode);
    }
    void cdAudioStop(int disc, int arg) override {
        note("cdAudioStop");
        RecordingBackend::cdAudioStop(disc, arg);
    }
    bool cdAudioIsPlaying(int disc) override {
        note("cdAudioIsPlaying");
        return RecordingBackend::cdAudioIsPlaying(disc);
    }
    int cdAudioPlayingTrack(int disc) override {
        note("cdAudioPlayingTrack");
        return RecordingBackend::cdAudioPlayingTrack(disc);
    }
    std::string cdAudioFolder(int disc) override {
        note("cdAudioFolder");
        return RecordingBackend::cdAudioFolder(disc);
    }
    std::uint32_t dsoundInitialize(plat::WindowHandle window) override {
        note("dsoundInitialize");
        return RecordingBackend::dsoundInitialize(window);
    }
    void dsoundTerminate(std::uint32_t context) override {
        note("dsoundTerminate");
        RecordingBackend::dsoundTerminate(context);
    }
    std::uint32_t dsoundOpen(std::uint32_t context, const std::string& name) override {
        note("dsoundOpen");
        return RecordingBackend::dsoundOpen(context, name);
    }
    void dsoundClose(std::uint32_t wave) override {
        note("dsoundClose");
        RecordingBackend::dsoundClose(wave);
    }
    bool dsoundPlay(std::uint32_t wave, bool loop) override {
        note("dsoundPlay");
        return RecordingBackend::dsoundPlay(wave, loop);
    }
    void dsoundStop(std::uint32_t wave, int fadeMs) override {
        note("dsoundStop");
        RecordingBackend::dsoundStop(wave, fadeMs);
    }
    bool dsoundIsPlaying(std::uint32_t wave) override {
        note("dsoundIsPlaying");
        return RecordingBackend::dsoundIsPlaying(wave);
    }
    bool dsoundSetVolume(std::uint32_t wave, int volume) override {
        note("dsoundSetVolume");
        return RecordingBackend::dsoundSetVolume(wave, volume);
    }
    int dsoundGetVolume(std::uint32_t wave) override {
        note("dsoundGetVolume");
        return RecordingBackend::dsoundGetVolume(wave);
    }
    bool movieSoundPlay(const std::vector<std::uint8_t>& waveImage) override {
        note("movieSoundPlay");
        return RecordingBackend::movieSoundPlay(waveImage);
    }
    void movieSoundStop() override {
        note("movieSoundStop");
        RecordingBackend::movieSoundStop();
    }

private:
    // Returns at once on the main thread. On another thread it keeps the first name and counts
    // every call: if a worker calls ticks and then log, the first exchange finds null and stores
    // "ticks", the second finds "ticks" and leaves it, and the count ends at 2.
    void note(const char* call) const {
        if (std::this_thread::get_id() == mainThread_) return;
        // A failed exchange writes the stored pointer into this variable, so it has to start as
        // null anew on each call; kept between calls, it would match the stored name and let a
        // later call replace it.
        const char* none = nullptr;
        // The strong form does not fail spuriously; with the weak one, outside a loop, the first
        // name could be lost.
        firstOffThreadCall_.compare_exchange_strong(none, call, std::memory_order_relaxed);
        offThreadCalls_.fetch_add(1, std::memory_order_relaxed);
    }
    // Yields only after an empty look, so waiting messages are handed out without delay, while a
    // main thread that polls in a loop lets the worker run.
    bool take(plat::Message& out) {
        // The qualified name calls the recorder's version directly. A plain peekMessage would
        // dispatch to the override above, which calls take again, without end.
        if (RecordingBackend::peekMessage(out)) return true;
        std::this_thread::yield();
        return false;
    }

    // Set as the object is constructed, so the back end has to be made on the thread that is to
    // count as the main one. It is const from then on, so workers can read it without
    // synchronisation.
    const std::thread::id mainThread_ = std::this_thread::get_id();
    mutable std::atomic<int> offThreadCalls_{0};
    // Holds the pointer, not a copy of the text, so note must be given strings that last, as the
    // literals in the overrides do.
    mutable std::atomic<const char*> firstOffThreadCall_{nullptr};
};

}  // namespace qvtest
