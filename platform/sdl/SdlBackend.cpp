// The SDL2 back end: one SDL window per top-level window, its picture (menu bar and client
// area) kept in a streaming texture, SDL events turned into the game's window messages.
#include "platform/SdlBackend.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "SdlAudio.h"
#include "SdlKeys.h"
#include "SdlWindowFrame.h"
#include "platform/Cp932.h"
#include "platform/CursorFiles.h"
#include "platform/Files.h"
#include "platform/Instance.h"
#include "platform/WindowSystem.h"

extern char** environ;

namespace plat {
namespace {

// The program's icon: a gold horseshoe opening upwards on racing green, drawn here so the
// window has it without a file.
void setProgramIcon(SDL_Window* window) {
    constexpr int kSize = 32;
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
    if (icon == nullptr) return;
    auto* pixels = static_cast<Uint32*>(icon->pixels);
    const int pitch = icon->pitch / 4;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const double dx = x - 15.5;
            const double dy = y - 17.0;
            const double r = dx * dx + dy * dy;
            // A rounded green tile with a thin gold rim.
            const int edge = std::min(std::min(x, kSize - 1 - x), std::min(y, kSize - 1 - y));
            Uint32 colour = edge == 0 ? 0xFFB08D3Cu : 0xFF1D4D2Bu;
            if ((x == 0 || x == kSize - 1) && (y == 0 || y == kSize - 1)) colour = 0;
            // The shoe: a ring between radii 7 and 11, open at the top.
            if (r >= 7.0 * 7.0 && r <= 11.0 * 11.0 && !(dy < -4.0 && dx > -5.0 && dx < 5.0)) {
                colour = 0xFFE8C468u;
            }
            pixels[y * pitch + x] = colour;
        }
    }
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}


// The system's caret blinks at about this pace.
constexpr std::uint32_t kCaretBlinkMs = 530;

struct Native {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int textureWidth = 0;
    int textureHeight = 0;
    bool presentPending = false;
};

class SdlBackend final : public WindowSystem {
public:
    SdlBackend() = default;
    ~SdlBackend() override { shutDown(); }
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    const char* name() const override { return "sdl"; }

    int displayBitsPerPixel() override {
        SDL_DisplayMode mode;
        if (SDL_GetCurrentDisplayMode(0, &mode) != 0) return 0;
        return static_cast<int>(SDL_BITSPERPIXEL(mode.format));
    }

    void screenSize(int& width, int& height) override {
        SDL_DisplayMode mode;
        if (SDL_GetCurrentDisplayMode(0, &mode) != 0) {
            width = height = 0;
            return;
        }
        width = mode.w;
        height = mode.h;
    }

    bool peekMessage(Message& out) override { return nextMessage(out, true); }
    bool peekMessageWhileWorking(Message& out) override { return nextMessage(out, false); }
    bool peekMessageWhileReading(Message& out) override { return nextMessage(out, false); }

    bool nextMessage(Message& out, bool idleWait) {
        reapHelpers();
        // A viewer that could not open its page is said once the game asks for its next message.
        if (!failedHelp_.empty()) {
            const std::string page = failedHelp_.front();
            failedHelp_.erase(failedHelp_.begin());
            helpFailed(HelpFailure::ViewerFailed, page);
        }
        audio_.pump();
        animateCursor();
        blinkCaret(kCaretBlinkMs);
        if (pollRaiseRequest(SDL_GetTicks())) onRaiseRequest();
        SDL_Event event;
        while (SDL_PollEvent(&event)) translate(event);
        presentPending();
        if (takeMessage(out)) return true;
        if (!idleWait) return false;
        // Nothing waits: give the processor away for a moment instead of spinning.
        if (SDL_WaitEventTimeout(&event, 1)) {
            translate(event);
            while (SDL_PollEvent(&event)) translate(event);
            presentPending();
        }
        return takeMessage(out);
    }

    std::uint32_t ticks() override { return SDL_GetTicks(); }

    bool peekMessageOf(WindowHandle window, std::uint32_t message, Message& out) override {
        SDL_Event event;
        while (SDL_PollEvent(&event)) translate(event);
        return WindowSystem::peekMessageOf(window, message, out);
    }

    void startTextInput(WindowHandle window, bool katakana) override {
        WindowSystem::startTextInput(window, katakana);
        if (SDL_IsTextInputActive() == SDL_FALSE) SDL_StartTextInput();
        placeSystemComposition();
    }

    void stopTextInput() override {
        WindowSystem::stopTextInput();
        if (SDL_IsTextInputActive() == SDL_TRUE) SDL_StopTextInput();
    }

    void setCompositionPoint(WindowHandle window, int x, int y) override {
        WindowSystem::setCompositionPoint(window, x, y);
        placeSystemComposition();
    }

    bool isKeyDown(int vk) override {
        const SDL_Keymod mod = SDL_GetModState();
        switch (vk) {
            case VK_SHIFT: return (mod & KMOD_SHIFT) != 0;
            case VK_CONTROL: return (mod & KMOD_CTRL) != 0;
            case VK_MENU: return (mod & KMOD_ALT) != 0;
            case 0x01: return (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK) != 0;
            case 0x02: return (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_RMASK) != 0;
            default: break;
        }
        const SDL_Scancode code = scancodeOfVirtualKey(vk);
        if (code == SDL_SCANCODE_UNKNOWN) return false;
        int count = 0;
        const Uint8* state = SDL_GetKeyboardState(&count);
        return code < count && state[code] != 0;
    }

    int messageBox(WindowHandle owner, const std::string& text, const std::string& caption,
                   BoxButtons buttons, BoxIcon icon) override {
        return runBox(owner, SystemBox(cp932ToUtf8(caption), cp932ToUtf8(text), icon, buttons));
    }

    void aboutBox(WindowHandle owner) override { runBox(owner, SystemBox::about()); }

    void openHelp(HelpCommand command, int context) override {
        const std::string page = helpPageName(command, context);
        const std::string path = resolveGamePath(page, false);
        struct stat st{};
        if (path.empty() || ::stat(path.c_str(), &st) != 0) {
            helpFailed(HelpFailure::PageMissing, page);
            return;
        }
        // Straight to the program with an argument vector: nothing is ever read by a shell.
        std::string program = "xdg-open";
        std::vector<char*> argv = {program.data(), const_cast<char*>(path.c_str()), nullptr};
        pid_t pid = 0;
        if (::posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv.data(), environ) != 0) {
            helpFailed(HelpFailure::NoViewer, page);
            return;
        }
        helpers_.push_back({pid, page, SDL_GetTicks()});
    }

    int systemWheelScrollLines() override { return -1; }

    int loadCursor(const std::string& name) override {
        CursorImage image;
        std::string error;
        if (!loadCursorFile(name, image, error)) {
            std::fprintf(stderr, "quorvel: cursor %s: %s\n", name.c_str(), error.c_str());
            return 0;
        }
        LoadedCursor loaded;
        loaded.steps = image.steps;
        for (CursorFrame& frame : image.frames) {
            SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(
                frame.pixels.data(), frame.width, frame.height, 32, frame.width * 4, SDL_PIXELFORMAT_ARGB8888);
            SDL_Cursor* cursor = picture != nullptr ? SDL_CreateColorCursor(picture, frame.hotspotX, frame.hotspotY)
                                                    : nullptr;
            if (picture != nullptr) SDL_FreeSurface(picture);
            if (cursor == nullptr) {
                std::fprintf(stderr, "quorvel: cursor %s: %s\n", name.c_str(), SDL_GetError());
                freeCursor(loaded);
                return 0;
            }
            loaded.frames.push_back(cursor);
        }
        cursors_.push_back(std::move(loaded));
        return static_cast<int>(cursors_.size());
    }

    void setCursor(int cursor) override {
        // The same cursor again keeps its animation running.
        if (cursor == shownCursor_) return;
        shownCursor_ = cursor;
        cursorStep_ = 0;
        cursorStepStart_ = SDL_GetTicks();
        if (cursor == kArrowCursor) {
            SDL_SetCursor(SDL_GetDefaultCursor());
            SDL_ShowCursor(SDL_ENABLE);
        } else if (const LoadedCursor* loaded = loadedCursor(cursor)) {
            SDL_SetCursor(loaded->frames[static_cast<std::size_t>(loaded->steps[0].frame)]);
            SDL_ShowCursor(SDL_ENABLE);
        } else {
            SDL_ShowCursor(SDL_DISABLE);
        }
    }

    void onRaiseRequest() override {
        Window* main = findWindow(mainWindow());
        if (main == nullptr) return;
        nativeRaise(*main);
    }

    [[noreturn]] void exitProcess(int code) override {
        runProcessEndHook();
        releaseInstanceLock();
        shutDown();
        std::exit(code);
    }

    void log(const std::string&) override {}

    bool cdAudioInitialize() override { return audio_.cdInitialize(); }
    void cdAudioTerminate() override { audio_.cdTerminate(); }
    int cdAudioOpen(const std::string& label) override { return audio_.cdOpen(label); }
    void cdAudioClose(int disc) override { audio_.cdClose(disc); }
    bool cdAudioPlayTrack(int disc, int track, int mode) override { return audio_.cdPlay(disc, track, mode); }
    bool cdAudioNextPlayTrack(int disc, int track, int mode) override { return audio_.cdQueue(disc, track, mode); }
    void cdAudioStop(int disc, int) override { audio_.cdStop(disc); }
    bool cdAudioIsPlaying(int disc) override { return audio_.cdIsPlaying(disc); }
    int cdAudioPlayingTrack(int disc) override { return audio_.cdPlayingTrack(disc); }
    std::string cdAudioFolder(int disc) override { return audio_.cdFolder(disc); }
    std::uint32_t dsoundInitialize(WindowHandle) override { return audio_.waveInitialize(); }
    void dsoundTerminate(std::uint32_t context) override { audio_.waveTerminate(context); }
    std::uint32_t dsoundOpen(std::uint32_t context, const std::string& name) override {
        return audio_.waveOpen(context, name);
    }
    void dsoundClose(std::uint32_t wave) override { audio_.waveClose(wave); }
    bool dsoundPlay(std::uint32_t wave, bool loop) override { return audio_.wavePlay(wave, loop); }
    void dsoundStop(std::uint32_t wave, int fadeMs) override { audio_.waveStop(wave, fadeMs); }
    bool dsoundIsPlaying(std::uint32_t wave) override { return audio_.waveIsPlaying(wave); }
    bool dsoundSetVolume(std::uint32_t wave, int volume) override { return audio_.waveSetVolume(wave, volume); }
    int dsoundGetVolume(std::uint32_t wave) override { return audio_.waveGetVolume(wave); }
    bool movieSoundPlay(const std::vector<std::uint8_t>& waveImage) override {
        return audio_.movieSoundPlay(waveImage);
    }
    void movieSoundStop() override { audio_.movieSoundStop(); }

protected:
    KeyModifiers modifiersNow() override { return modifiersOf(static_cast<Uint16>(SDL_GetModState())); }

    bool pointerClientPosition(WindowHandle window, int& x, int& y) override {
        const Window* w = findWindow(window);
        const auto* n = w != nullptr ? static_cast<const Native*>(w->native) : nullptr;
        if (n == nullptr || n->window == nullptr) return false;
        // Where the window's own events put the pointer last, in picture pixels (the renderer
        // scales them back from a stretched window). Not SDL's global position: on X11 that
        // moves only with a device's raw motion, which a pointer driven otherwise (a remote
        // desktop, XTest) never sends, so it stays where the last click was.
        if (pointer_.window == 0 || pointer_.window != SDL_GetWindowID(n->window)) {
            x = y = -1;
            return true;
        }
        x = pointer_.x;
        y = pointer_.y - w->barHeight();
        return true;
    }

    void nativeCreated(Window& w) override {
        auto* n = new Native;
        w.native = n;
        const Window* owner = findWindow(w.owner);
        const auto* ownerNative = owner != nullptr ? static_cast<const Native*>(owner->native) : nullptr;
        Uint32 flags = SDL_WINDOW_HIDDEN;
        if (w.owner != 0) flags |= SDL_WINDOW_SKIP_TASKBAR;
        n->window = SDL_CreateWindow(cp932ToUtf8(w.title).c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                     w.frameWidth(), w.frameHeight(), flags);
        if (n->window == nullptr) {
            std::fprintf(stderr, "quorvel: cannot make a window: %s\n", SDL_GetError());
            return;
        }
        setProgramIcon(n->window);
        n->renderer = SDL_CreateRenderer(n->window, -1, 0);
        if (n->renderer == nullptr) n->renderer = SDL_CreateRenderer(n->window, -1, SDL_RENDERER_SOFTWARE);
        // After the renderer: making one may make the system's window anew.
        frameNativeWindow(n->window, ownerNative != nullptr ? ownerNative->window : nullptr, w.minimiseBox);
        if (n->renderer == nullptr) {
            std::fprintf(stderr, "quorvel: cannot draw into a window: %s\n", SDL_GetError());
            return;
        }
        byId_[SDL_GetWindowID(n->window)] = w.handle;
        makeTexture(w);
    }

    void nativeDestroying(Window& w) override {
        if (overlay_.owner == w.handle) hideOverlay();
        auto* n = static_cast<Native*>(w.native);
        if (n == nullptr) return;
        if (n->window != nullptr) byId_.erase(SDL_GetWindowID(n->window));
        destroyNative(n);
        w.native = nullptr;
    }

    void nativeResized(Window& w, bool centre) override {
        auto* n = static_cast<Native*>(w.native);
        if (n == nullptr || n->window == nullptr) return;
        SDL_SetWindowSize(n->window, w.frameWidth(), w.frameHeight());
        if (centre) SDL_SetWindowPosition(n->window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        makeTexture(w);
    }

    void nativeShow(Window& w, ShowCommand command) override {
        auto* n = static_cast<Native*>(w.native);
        if (n == nullptr || n->window == nullptr) return;
        switch (command) {
            case ShowCommand::Show:
                SDL_ShowWindow(n->window);
                SDL_RaiseWindow(n->window);
                n->presentPending = true;
                keepOverlayOnTop();
                break;
            case ShowCommand::Hide: SDL_HideWindow(n->window); break;
            case ShowCommand::Minimise:
                if (!w.minimised) {
                    w.minimised = true;
                    queue(w.handle, WM_SIZE, SIZE_MINIMIZED, 0);
                }
                SDL_MinimizeWindow(n->window);
                break;
            case ShowCommand::Restore:
                SDL_ShowWindow(n->window);
                if (w.minimised) SDL_RestoreWindow(n->window);
                n->presentPending = true;
                keepOverlayOnTop();
                break;
        }
    }

    void nativeRaise(Window& w) override {
        auto* n = static_cast<Native*>(w.native);
        if (n == nullptr || n->window == nullptr) return;
        if (w.minimised) SDL_RestoreWindow(n->window);
        if (w.visible) SDL_RaiseWindow(n->window);
        keepOverlayOnTop();
    }

    void nativeBoxChanged() override { boxWindow_.presentPending = true; }

    void nativeFrameChanged(Window& w, const PixelRect& r) override {
        auto* n = static_cast<Native*>(w.native);
        if (n == nullptr || n->texture == nullptr) return;
        const SDL_Rect area{r.x, r.y, r.w, r.h};
        SDL_UpdateTexture(n->texture, &area, w.frame.data() + static_cast<std::ptrdiff_t>(r.y) * w.frameWidth() + r.x,
                          w.frameWidth() * 4);
        n->presentPending = true;
        showOverlay(w, r);
    }

private:
    struct LoadedCursor {
        std::vector<SDL_Cursor*> frames;
        std::vector<CursorStep> steps;
    };

    const LoadedCursor* loadedCursor(int cursor) const {
        return cursor > 0 && static_cast<std::size_t>(cursor) <= cursors_.size() ? &cursors_[cursor - 1] : nullptr;
    }

    static void freeCursor(LoadedCursor& loaded) {
        for (SDL_Cursor* frame : loaded.frames) SDL_FreeCursor(frame);
        loaded.frames.clear();
    }

    // An animated cursor moves on by the time that has passed since its step began.
    void animateCursor() {
        const LoadedCursor* loaded = loadedCursor(shownCursor_);
        if (loaded == nullptr || loaded->steps.size() < 2) return;
        const Uint32 now = SDL_GetTicks();
        std::size_t step = cursorStep_;
        for (std::size_t k = 0; k < loaded->steps.size(); ++k) {
            const auto length = static_cast<Uint32>(cursorStepMilliseconds(loaded->steps[step]));
            if (now - cursorStepStart_ < length) break;
            cursorStepStart_ += length;
            step = (step + 1) % loaded->steps.size();
        }
        // Far behind (a long wait without pumping): the step starts afresh now.
        if (now - cursorStepStart_ >= static_cast<Uint32>(cursorStepMilliseconds(loaded->steps[step]))) {
            cursorStepStart_ = now;
        }
        if (step == cursorStep_) return;
        cursorStep_ = step;
        SDL_SetCursor(loaded->frames[static_cast<std::size_t>(loaded->steps[step].frame)]);
    }

    Window* windowOfId(Uint32 id) {
        auto it = byId_.find(id);
        return it == byId_.end() ? nullptr : findWindow(it->second);
    }

    // Some input methods send their text without a window: it belongs to the field's.
    Window* textWindow(Uint32 id) {
        Window* w = windowOfId(id);
        return w != nullptr ? w : findWindow(mainWindow());
    }

    static bool isCompositionKey(int vk) {
        switch (vk) {
            case VK_RETURN: case VK_ESCAPE: case VK_BACK: case VK_DELETE: case VK_SPACE: case VK_TAB:
            case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN: case VK_HOME: case VK_END:
                return true;
            default: return false;
        }
    }

    // The system's candidate list opens by the caret: the composition point in the SDL
    // window's own pixels (the picture may be stretched).
    void placeSystemComposition() {
        const PixelRect box = compositionPlace();
        Window* w = findWindow(box.w > 0 ? textInputWindow() : 0);
        const auto* n = w != nullptr ? static_cast<const Native*>(w->native) : nullptr;
        if (n == nullptr || n->window == nullptr) return;
        int windowW = 0, windowH = 0;
        SDL_GetWindowSize(n->window, &windowW, &windowH);
        const double sx = w->frameWidth() > 0 ? static_cast<double>(windowW) / w->frameWidth() : 1.0;
        const double sy = w->frameHeight() > 0 ? static_cast<double>(windowH) / w->frameHeight() : 1.0;
        SDL_Rect rect{static_cast<int>(box.x * sx), static_cast<int>((box.y + w->barHeight()) * sy),
                      static_cast<int>(box.w * sx), static_cast<int>(box.h * sy)};
        SDL_SetTextInputRect(&rect);
    }

    void makeTexture(Window& w) {
        auto* n = static_cast<Native*>(w.native);
        if (n == nullptr || n->renderer == nullptr) return;
        if (n->texture != nullptr && n->textureWidth == w.frameWidth() && n->textureHeight == w.frameHeight()) return;
        if (n->texture != nullptr) SDL_DestroyTexture(n->texture);
        n->texture = SDL_CreateTexture(n->renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                       w.frameWidth(), w.frameHeight());
        n->textureWidth = w.frameWidth();
        n->textureHeight = w.frameHeight();
        // The picture keeps its pixels when the window is stretched; mouse positions are
        // scaled back by SDL to picture coordinates.
        SDL_RenderSetLogicalSize(n->renderer, w.frameWidth(), w.frameHeight());
        // Its pixels come with the whole frame composed after it (refreshFrame, or the picture
        // made as the window shows), never from a frame not yet drawn.
    }

    // Blits are gathered and shown once per pump, so a screen drawn piece by piece costs
    // one present.
    void presentPending() {
        for (const auto& [handle, w] : windows()) present(static_cast<Native*>(w->native));
        if (overlay_.owner != 0) present(&overlay_.native);
    }

    static void present(Native* n) {
        if (n == nullptr || !n->presentPending || n->renderer == nullptr || n->texture == nullptr) return;
        n->presentPending = false;
        SDL_SetRenderDrawColor(n->renderer, 0, 0, 0, 255);
        SDL_RenderClear(n->renderer);
        SDL_RenderCopy(n->renderer, n->texture, nullptr, nullptr);
        SDL_RenderPresent(n->renderer);
    }

    // ---- What the layer draws over a window, in a window of its own ----
    //
    // An open drop-down of the menu bar and a system box are drawn into their window's picture,
    // and there they would lie under every window in front of that window (the ticket window lies
    // in front of the main window): a menu would show its left edge alone, a box its buttons
    // without its caption and text. So the one shown (a box closes the menu) is also shown in a
    // borderless window of its own above every window of the game, its picture the overlay's part
    // of the frame; what the player does in it reaches its window as if it had been done there.
    // Where the system places windows itself (Wayland), a window cannot be put at a place of the
    // screen, and the overlay stays in the picture alone, as it does when no window could be made
    // for it.

    static bool overlayWindowsPlaceable() {
        const char* driver = SDL_GetCurrentVideoDriver();
        return driver == nullptr || std::strcmp(driver, "wayland") != 0;
    }

    // The part of w's frame that the layer draws over the game now: the system box over w, else
    // the open drop-down of w's menu; empty when there is neither.
    PixelRect overlayRect(const Window& w) const {
        if (!w.visible || w.minimised) return PixelRect{};
        const PixelRect frame{0, 0, w.frameWidth(), w.frameHeight()};
        if (systemBox() != nullptr && systemBoxOwner() == w.handle) return frameIntersect(systemBox()->rect(), frame);
        if (w.menu && w.menu->isOpen()) return frameIntersect(w.menu->dropdownRect(), frame);
        return PixelRect{};
    }

    // Shows, moves, draws anew or hides the overlay of w after part of w's frame changed.
    void showOverlay(Window& w, const PixelRect& changed) {
        const PixelRect area = overlayRect(w);
        if (area.w == 0) {
            if (overlay_.owner == w.handle) hideOverlay();
            return;
        }
        const PixelRect& shown = overlay_.rect;
        if (overlay_.owner != w.handle || shown.x != area.x || shown.y != area.y || shown.w != area.w ||
            shown.h != area.h) {
            if (placeOverlay(w, area)) drawOverlay(w, area);
            return;
        }
        const PixelRect part = frameIntersect(changed, area);
        if (part.w > 0) drawOverlay(w, part);
    }

    static PixelRect frameIntersect(const PixelRect& a, const PixelRect& b) {
        const int x1 = std::max(a.x, b.x), y1 = std::max(a.y, b.y);
        const int x2 = std::min(a.x + a.w, b.x + b.w), y2 = std::min(a.y + a.h, b.y + b.h);
        if (x2 <= x1 || y2 <= y1) return PixelRect{};
        return PixelRect{x1, y1, x2 - x1, y2 - y1};
    }

    // Puts the overlay's window over the overlay's place in w's window and shows it there; false
    // when it cannot be shown so.
    bool placeOverlay(Window& w, const PixelRect& area) {
        const auto* owner = static_cast<const Native*>(w.native);
        if (owner == nullptr || owner->window == nullptr || !overlayWindowsPlaceable()) return false;
        Native& d = overlay_.native;
        if (d.window == nullptr) {
            if (overlay_.failed) return false;
            d.window = SDL_CreateWindow("", 0, 0, area.w, area.h,
                                        SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS | SDL_WINDOW_POPUP_MENU |
                                            SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_ALWAYS_ON_TOP);
            if (d.window != nullptr) {
                d.renderer = SDL_CreateRenderer(d.window, -1, 0);
                if (d.renderer == nullptr) d.renderer = SDL_CreateRenderer(d.window, -1, SDL_RENDERER_SOFTWARE);
            }
            if (d.renderer == nullptr) {
                std::fprintf(stderr, "quorvel: menus and boxes stay inside their window: %s\n", SDL_GetError());
                destroyNativeParts(&d);
                d = Native{};
                overlay_.failed = true;
                return false;
            }
        }
        if (d.texture == nullptr || d.textureWidth != area.w || d.textureHeight != area.h) {
            if (d.texture != nullptr) SDL_DestroyTexture(d.texture);
            d.texture =
                SDL_CreateTexture(d.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, area.w, area.h);
            d.textureWidth = area.w;
            d.textureHeight = area.h;
            // Pointer positions come back in the overlay's own pixels, however it is stretched.
            SDL_RenderSetLogicalSize(d.renderer, area.w, area.h);
        }
        if (d.texture == nullptr) return false;
        // Stretched as the window's picture is stretched over its window.
        int x = 0, y = 0, width = 0, height = 0;
        SDL_GetWindowPosition(owner->window, &x, &y);
        SDL_GetWindowSize(owner->window, &width, &height);
        const double sx = static_cast<double>(width) / w.frameWidth();
        const double sy = static_cast<double>(height) / w.frameHeight();
        SDL_SetWindowSize(d.window, std::max(1, static_cast<int>(area.w * sx + 0.5)),
                          std::max(1, static_cast<int>(area.h * sy + 0.5)));
        SDL_SetWindowPosition(d.window, x + static_cast<int>(area.x * sx + 0.5),
                              y + static_cast<int>(area.y * sy + 0.5));
        overlay_.owner = w.handle;
        overlay_.rect = area;
        showPopupWindow(d.window);
        d.presentPending = true;
        return true;
    }

    // Copies part of the overlay (frame coordinates) from w's frame into its window.
    void drawOverlay(const Window& w, const PixelRect& part) {
        Native& d = overlay_.native;
        if (d.texture == nullptr) return;
        const SDL_Rect area{part.x - overlay_.rect.x, part.y - overlay_.rect.y, part.w, part.h};
        SDL_UpdateTexture(d.texture, &area,
                          w.frame.data() + static_cast<std::ptrdiff_t>(part.y) * w.frameWidth() + part.x,
                          w.frameWidth() * 4);
        d.presentPending = true;
    }

    void hideOverlay() {
        if (overlay_.owner == 0) return;
        overlay_.owner = 0;
        overlay_.rect = PixelRect{};
        hidePopupWindow(overlay_.native.window);
    }

    // A window of the game shown or raised comes to the front: the overlay goes back over it.
    void keepOverlayOnTop() {
        if (overlay_.owner != 0) showPopupWindow(overlay_.native.window);
    }

    // An event of the overlay's window: the pointer's becomes one of its owner's window, in that
    // window's coordinates (true: translate it so); the window's own is taken here (false).
    bool fromOverlay(SDL_Event& e) {
        const Native& d = overlay_.native;
        if (d.window == nullptr) return true;
        const Uint32 id = SDL_GetWindowID(d.window);
        const Window* owner = findWindow(overlay_.owner);
        const auto* native = owner != nullptr ? static_cast<const Native*>(owner->native) : nullptr;
        const Uint32 ownerId = native != nullptr && native->window != nullptr ? SDL_GetWindowID(native->window) : 0;
        switch (e.type) {
            case SDL_MOUSEMOTION:
                if (e.motion.windowID != id) return true;
                e.motion.windowID = ownerId;
                e.motion.x += overlay_.rect.x;
                e.motion.y += overlay_.rect.y;
                return ownerId != 0;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.windowID != id) return true;
                e.button.windowID = ownerId;
                e.button.x += overlay_.rect.x;
                e.button.y += overlay_.rect.y;
                return ownerId != 0;
            case SDL_MOUSEWHEEL:
                if (e.wheel.windowID != id) return true;
                e.wheel.windowID = ownerId;
                return ownerId != 0;
            case SDL_WINDOWEVENT:
                if (e.window.windowID != id) return true;
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN) {
                    overlay_.native.presentPending = true;
                }
                // The pointer left the overlay (its window's own events say where it went next).
                if (e.window.event == SDL_WINDOWEVENT_LEAVE && pointer_.window == ownerId) pointer_ = {};
                return false;
            default: return true;
        }
    }

    void helpFailed(HelpFailure failure, const std::string& page) {
        std::fprintf(stderr, "quorvel: help page %s cannot be shown\n", page.c_str());
        messageBox(mainWindow(), helpFailureText(failure, page), helpFailureCaption(), BoxButtons::Ok,
                   BoxIcon::Warning);
    }

    // A box shown while no window of the game is: a window of its own, the caption its title.
    bool makeBoxWindow(const std::string& caption) {
        std::vector<std::uint32_t> picture;
        int width = 0, height = 0;
        if (!systemBoxPicture(picture, width, height)) return false;
        Native& n = boxWindow_;
        n.window = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                    SDL_WINDOW_HIDDEN);
        if (n.window == nullptr) return false;
        setProgramIcon(n.window);
        n.renderer = SDL_CreateRenderer(n.window, -1, 0);
        if (n.renderer == nullptr) n.renderer = SDL_CreateRenderer(n.window, -1, SDL_RENDERER_SOFTWARE);
        // A box's caption has its close box alone.
        frameNativeWindow(n.window, nullptr, false);
        if (n.renderer != nullptr) {
            n.texture =
                SDL_CreateTexture(n.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
            SDL_RenderSetLogicalSize(n.renderer, width, height);
        }
        n.textureWidth = width;
        n.textureHeight = height;
        n.presentPending = true;
        SDL_ShowWindow(n.window);
        SDL_RaiseWindow(n.window);
        return n.texture != nullptr;
    }

    void presentBoxWindow() {
        Native& n = boxWindow_;
        if (!n.presentPending || n.texture == nullptr) return;
        n.presentPending = false;
        std::vector<std::uint32_t> picture;
        int width = 0, height = 0;
        if (!systemBoxPicture(picture, width, height)) return;
        SDL_UpdateTexture(n.texture, nullptr, picture.data(), width * 4);
        // Where the window manager made the window larger, the box's face fills the rest.
        SDL_SetRenderDrawColor(n.renderer, 0xC0, 0xC0, 0xC0, 255);
        SDL_RenderClear(n.renderer);
        SDL_RenderCopy(n.renderer, n.texture, nullptr, nullptr);
        SDL_RenderPresent(n.renderer);
    }

    // Whether an SDL window is the one the box is shown in.
    bool isBoxWindow(Uint32 id) const {
        if (boxWindow_.window != nullptr) return SDL_GetWindowID(boxWindow_.window) == id;
        auto it = byId_.find(id);
        return it != byId_.end() && it->second == systemBoxOwner();
    }

    // Events while a box is shown: the box's window gives it the player's mouse and keys; the
    // game's windows hear nothing but what the system tells them (exposure, focus, icon).
    void boxEvent(const SDL_Event& event) {
        // What the player does over the overlay's window reaches the box as if done over the box.
        SDL_Event e = event;
        if (!fromOverlay(e)) return;
        notePointer(e);
        SystemBox* box = openedSystemBox();
        switch (e.type) {
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // A key still held from before the box does not answer it by repeating.
                if (e.key.repeat != 0) break;
                applyBoxOutcome(
                    box->key(virtualKeyOf(e.key.keysym), e.type == SDL_KEYDOWN, (e.key.keysym.mod & KMOD_SHIFT) != 0));
                break;
            case SDL_MOUSEMOTION:
                if (isBoxWindow(e.motion.windowID)) applyBoxOutcome(box->mouseMove(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.button != SDL_BUTTON_LEFT || !isBoxWindow(e.button.windowID)) break;
                applyBoxOutcome(e.type == SDL_MOUSEBUTTONDOWN ? box->mouseDown(e.button.x, e.button.y)
                                                              : box->mouseUp(e.button.x, e.button.y));
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                    // The close button of the box's window, or of the game's under it, closes the box.
                    applyBoxOutcome(box->dismiss());
                } else if (boxWindow_.window != nullptr && SDL_GetWindowID(boxWindow_.window) == e.window.windowID) {
                    if (e.window.event == SDL_WINDOWEVENT_EXPOSED) boxWindow_.presentPending = true;
                } else {
                    windowEvent(e.window);
                }
                break;
#if SDL_VERSION_ATLEAST(2, 0, 22)
            case SDL_TEXTEDITING_EXT: SDL_free(e.editExt.text); break;
#endif
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                translate(e);
                boxWindow_.presentPending = true;
                break;
            default: break;
        }
    }

    // A system box, modal: the game waits until the player answers it.
    int runBox(WindowHandle owner, SystemBox made) {
        // The box's keys are its own, not the input method's, which drops what it was composing.
        const bool typing = SDL_IsTextInputActive() == SDL_TRUE;
        if (typing) {
            SDL_StopTextInput();
            if (Window* w = findWindow(textInputWindow())) inputComposition(*w, {});
        }
        const int gameCursor = shownCursor_;
        setCursor(kArrowCursor);
        const std::string caption = made.caption();
        openSystemBox(owner, std::move(made));
        if (systemBoxOwner() == 0 && !makeBoxWindow(caption)) {
            // Nowhere to show it: the text goes to standard error and the box takes its Esc answer.
            std::fprintf(stderr, "quorvel: %s: cannot show the box: %s\n", caption.c_str(), SDL_GetError());
            applyBoxOutcome(openedSystemBox()->dismiss());
        }
        while (openedSystemBox()->answer() == 0) {
            audio_.pump();
            if (takeRaiseRequest()) onRaiseRequest();
            presentPending();
            presentBoxWindow();
            SDL_Event event;
            if (SDL_WaitEventTimeout(&event, 10) == 0) continue;
            boxEvent(event);
            while (openedSystemBox()->answer() == 0 && SDL_PollEvent(&event)) boxEvent(event);
        }
        const int answer = openedSystemBox()->answer();
        // The release of the key that answered belongs to the box too.
        SDL_PumpEvents();
        SDL_FlushEvent(SDL_KEYUP);
        closeSystemBox();
        if (boxWindow_.window != nullptr) {
            destroyNativeParts(&boxWindow_);
            boxWindow_ = Native{};
        }
        setCursor(gameCursor);
        if (typing) {
            SDL_StartTextInput();
            placeSystemComposition();
        }
        // Buttons let go while the box had them start afresh for the game.
        if ((SDL_GetMouseState(nullptr, nullptr) & (SDL_BUTTON_LMASK | SDL_BUTTON_RMASK)) == 0) forgetMouseButtons();
        return answer;
    }

    // The pointer's place as the windows' events tell it: where it moved, pressed or let go,
    // in the window's picture pixels (bar included); over none of the game's windows once it
    // left the one it was in.
    void notePointer(const SDL_Event& e) {
        switch (e.type) {
            case SDL_MOUSEMOTION: pointer_ = {e.motion.windowID, e.motion.x, e.motion.y}; break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: pointer_ = {e.button.windowID, e.button.x, e.button.y}; break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_LEAVE && e.window.windowID == pointer_.window) pointer_ = {};
                break;
            default: break;
        }
    }

    // A press on a window of the game that is not the active one makes it active before the
    // press reaches it, as a click always did, whatever the window manager does with the
    // click (Openbox gives no focus to an owned window clicked inside). The keyboard follows.
    void activateOnPress(Window& w) {
        if (activeWindow() == w.handle || !w.visible) return;
        activate(w.handle);
        const auto* n = static_cast<const Native*>(w.native);
        if (n != nullptr && n->window != nullptr) SDL_SetWindowInputFocus(n->window);
    }

    void translate(const SDL_Event& event) {
        SDL_Event e = event;
        if (!fromOverlay(e)) return;
        notePointer(e);
        switch (e.type) {
            case SDL_WINDOWEVENT: windowEvent(e.window); break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                Window* w = windowOfId(e.key.windowID);
                const int vk = virtualKeyOf(e.key.keysym);
                if (w == nullptr || vk == 0) break;
                // While text is being composed the editing keys belong to the input method.
                if (!compositionText().empty() && isCompositionKey(vk)) break;
                inputKey(*w, vk, e.type == SDL_KEYDOWN, e.key.repeat != 0, modifiersOf(e.key.keysym.mod),
                         SDL_IsTextInputActive() == SDL_FALSE);
                break;
            }
            case SDL_TEXTINPUT:
                if (Window* w = textWindow(e.text.windowID)) inputText(*w, e.text.text);
                break;
            case SDL_TEXTEDITING:
                if (Window* w = textWindow(e.edit.windowID)) inputComposition(*w, e.edit.text);
                break;
#if SDL_VERSION_ATLEAST(2, 0, 22)
            case SDL_TEXTEDITING_EXT:
                if (Window* w = textWindow(e.editExt.windowID)) inputComposition(*w, e.editExt.text);
                SDL_free(e.editExt.text);
                break;
#endif
            case SDL_MOUSEMOTION:
                if (Window* w = windowOfId(e.motion.windowID)) inputMouseMove(*w, e.motion.x, e.motion.y);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                Window* w = windowOfId(e.button.windowID);
                if (w == nullptr || (e.button.button != SDL_BUTTON_LEFT && e.button.button != SDL_BUTTON_RIGHT)) break;
                if (e.type == SDL_MOUSEBUTTONDOWN) activateOnPress(*w);
                inputMouseButton(*w, e.button.button == SDL_BUTTON_LEFT ? 0 : 1, e.type == SDL_MOUSEBUTTONDOWN,
                                 e.button.x, e.button.y);
                break;
            }
            case SDL_MOUSEWHEEL:
                if (Window* w = windowOfId(e.wheel.windowID)) {
                    const int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
                    inputWheel(*w, notches);
                }
                break;
            case SDL_DISPLAYEVENT: {
                int width = 0, height = 0;
                screenSize(width, height);
                const auto size = static_cast<std::intptr_t>((static_cast<std::uint32_t>(height & 0xFFFF) << 16) |
                                                             static_cast<std::uint32_t>(width & 0xFFFF));
                for (const auto& [handle, w] : windows()) {
                    queue(handle, WM_DISPLAYCHANGE, static_cast<std::uintptr_t>(displayBitsPerPixel()), size);
                }
                break;
            }
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                for (const auto& [handle, w] : windows()) {
                    auto* n = static_cast<Native*>(w->native);
                    if (n == nullptr || n->texture == nullptr || !w->pictureMade) continue;
                    SDL_UpdateTexture(n->texture, nullptr, w->frame.data(), w->frameWidth() * 4);
                    n->presentPending = true;
                }
                if (const Window* owner = findWindow(overlay_.owner)) drawOverlay(*owner, overlay_.rect);
                break;
            default: break;
        }
    }

    void windowEvent(const SDL_WindowEvent& e) {
        Window* w = windowOfId(e.windowID);
        if (w == nullptr) return;
        auto* n = static_cast<Native*>(w->native);
        switch (e.event) {
            case SDL_WINDOWEVENT_CLOSE: queue(w->handle, WM_CLOSE, 0, 0); break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                activate(w->handle);
                keepOverlayOnTop();
                break;
            case SDL_WINDOWEVENT_MOVED:
                // The overlay goes with its window.
                if (overlay_.owner == w->handle) placeOverlay(*w, overlay_.rect);
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                if (activeWindow() == w->handle) activate(0);
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                // An owned window goes to the icon with its owner and comes back with it: the
                // game hears of its owner's icon only (its picture would be fitted anew).
                if (w->owner != 0) break;
                if (!w->minimised) {
                    w->minimised = true;
                    queue(w->handle, WM_SIZE, SIZE_MINIMIZED, 0);
                }
                // A box shown over it goes to the icon with it, and comes back with it.
                if (overlay_.owner == w->handle) hideOverlay();
                break;
            case SDL_WINDOWEVENT_RESTORED:
                if (w->owner != 0 && n != nullptr) n->presentPending = true;
                if (!w->minimised) break;
                // The game may refuse to come back (it does while the display has another
                // colour depth than at its start): the window goes back to its icon.
                if (!queryOpen(*w)) {
                    if (n != nullptr && n->window != nullptr) SDL_MinimizeWindow(n->window);
                    break;
                }
                w->minimised = false;
                queue(w->handle, WM_SIZE, SIZE_RESTORED,
                      static_cast<std::intptr_t>((static_cast<std::uint32_t>(w->clientHeight) << 16) |
                                                 static_cast<std::uint32_t>(w->clientWidth)));
                requestPaint(*w);
                if (n != nullptr) n->presentPending = true;
                showOverlay(*w, PixelRect{});
                break;
            case SDL_WINDOWEVENT_EXPOSED:
                requestPaint(*w);
                if (n != nullptr) n->presentPending = true;
                break;
            case SDL_WINDOWEVENT_LEAVE: inputMouseLeave(*w); break;
            default: break;
        }
    }

    // xdg-open ends once the page is handed on; it ends with a failure when nothing could show it.
    void reapHelpers() {
        std::erase_if(helpers_, [this](const Helper& helper) {
            int status = 0;
            const pid_t done = ::waitpid(helper.pid, &status, WNOHANG);
            if (done == 0) return false;
            if (done == helper.pid && couldNotHandOver(status, SDL_GetTicks() - helper.started)) {
                failedHelp_.push_back(helper.page);
            }
            return true;
        });
    }

    // xdg-open hands the page to the desktop's own opener and ends, or, on a desktop without
    // one, runs the viewer itself and ends with it. It says that it could not hand the page over
    // by a status of its own (1 bad arguments, 2 no such file, 3 nothing to open it with, 5 not
    // readable), or by 4, the program it ran failed, at once. A viewer that had the page and
    // ended later, by a signal or with 4 after the first moments, did open it.
    static bool couldNotHandOver(int status, Uint32 ranMs) {
        constexpr int kProgramFailed = 4;
        constexpr Uint32 kHandOverMs = 2000;
        if (!WIFEXITED(status) || WEXITSTATUS(status) == 0) return false;
        return WEXITSTATUS(status) != kProgramFailed || ranMs < kHandOverMs;
    }

    static void destroyNativeParts(Native* n) {
        if (n->texture != nullptr) SDL_DestroyTexture(n->texture);
        if (n->renderer != nullptr) SDL_DestroyRenderer(n->renderer);
        if (n->window != nullptr) SDL_DestroyWindow(n->window);
    }

    static void destroyNative(Native* n) {
        destroyNativeParts(n);
        delete n;
    }

    void shutDown() {
        if (down_) return;
        down_ = true;
        destroyNativeParts(&overlay_.native);
        overlay_ = Overlay{};
        for (const auto& [handle, w] : windows()) {
            if (w->native != nullptr) destroyNative(static_cast<Native*>(w->native));
            w->native = nullptr;
        }
        byId_.clear();
        SDL_SetCursor(SDL_GetDefaultCursor());
        for (LoadedCursor& loaded : cursors_) freeCursor(loaded);
        audio_.shutDown();
        SDL_Quit();
    }

    struct Helper {
        pid_t pid = 0;
        std::string page;
        Uint32 started = 0;  // SDL's ticks when it was started
    };

    struct PointerPlace {
        Uint32 window = 0;  // the SDL window it is over, 0 once it left
        int x = 0, y = 0;
    };

    std::map<Uint32, WindowHandle> byId_;
    PointerPlace pointer_;
    std::vector<Helper> helpers_;
    std::vector<std::string> failedHelp_;
    Native boxWindow_;  // a box's own window, while no window of the game is shown
    struct Overlay {
        Native native;           // made when an overlay is first shown, kept for the next
        WindowHandle owner = 0;  // the window whose overlay is shown; 0 while none is
        PixelRect rect;          // the overlay in its window's frame
        bool failed = false;     // no window could be made for it
    };
    Overlay overlay_;
    SdlAudio audio_;
    std::vector<LoadedCursor> cursors_;
    int shownCursor_ = kArrowCursor;
    std::size_t cursorStep_ = 0;
    Uint32 cursorStepStart_ = 0;
    bool down_ = false;
};

// Where no display answers, SDL falls back on a driver that draws into memory alone: the game
// would run on with no window anybody could see. Only one the user names himself is taken.
bool showsNoWindow(const char* driver) {
    return driver == nullptr || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
}

bool isSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != 0;
}

// Why the player would get no window, for standard error.
std::string noDisplayReason() {
    if (!isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY"))
        return "no display is set (DISPLAY and WAYLAND_DISPLAY are empty)";
    std::string shown;
    if (isSet("DISPLAY")) shown = std::string("the display ") + std::getenv("DISPLAY");
    if (isSet("WAYLAND_DISPLAY")) {
        shown += shown.empty() ? "the Wayland display " : " and the Wayland display ";
        shown += std::getenv("WAYLAND_DISPLAY");
    }
    return shown + " cannot be opened";
}

}  // namespace

std::unique_ptr<Backend> makeSdlBackend() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // The game draws the composition itself, at the caret: the input method sends it as it
    // goes (text-editing events, long ones whole) instead of drawing it on its own.
    SDL_SetHint(SDL_HINT_IME_INTERNAL_EDITING, "0");
#if SDL_VERSION_ATLEAST(2, 0, 22)
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
#endif
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "quorvel: cannot start SDL: %s\n", SDL_GetError());
        return nullptr;
    }
    if (!isSet("SDL_VIDEODRIVER") && showsNoWindow(SDL_GetCurrentVideoDriver())) {
        std::fprintf(stderr, "quorvel: cannot open a window: %s\n", noDisplayReason().c_str());
        SDL_Quit();
        return nullptr;
    }
    // Typed text comes from key presses until a name field switches text input on.
    SDL_StopTextInput();
    return std::make_unique<SdlBackend>();
}

}  // namespace plat
