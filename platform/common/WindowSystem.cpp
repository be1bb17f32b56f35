#include "platform/WindowSystem.h"

#include <algorithm>

#include "platform/Cp932.h"

namespace plat {
namespace {

constexpr int kDefaultClientWidth = 640;
constexpr int kDefaultClientHeight = 480;

PixelRect clipRect(const PixelRect& r, int width, int height) {
    const int x1 = std::max(r.x, 0), y1 = std::max(r.y, 0);
    const int x2 = std::min(r.x + r.w, width), y2 = std::min(r.y + r.h, height);
    if (x2 <= x1 || y2 <= y1) return PixelRect{};
    return PixelRect{x1, y1, x2 - x1, y2 - y1};
}

std::uint32_t rgb555ToRgb(std::uint16_t p) {
    const std::uint32_t r = (p >> 10) & 0x1F, g = (p >> 5) & 0x1F, b = p & 0x1F;
    return ((r << 3 | r >> 2) << 16) | ((g << 3 | g >> 2) << 8) | (b << 3 | b >> 2);
}

std::intptr_t keyParam(bool down, bool repeat, bool alt) {
    std::uint32_t p = 1;  // repeat count
    if (alt) p |= 1u << 29;
    if (repeat || !down) p |= 1u << 30;  // the key was down before
    if (!down) p |= 1u << 31;
    return static_cast<std::intptr_t>(static_cast<std::int32_t>(p));
}

}  // namespace

int characterOfKey(int vk, const KeyModifiers& m) {
    if (m.alt) return 0;
    switch (vk) {
        case VK_RETURN: return 13;
        case VK_ESCAPE: return 27;
        case VK_BACK: return 8;
        case VK_TAB: return m.ctrl ? 0 : 9;
        case VK_SPACE: return ' ';
        default: break;
    }
    if (vk >= 'A' && vk <= 'Z') {
        if (m.ctrl) return vk - 'A' + 1;
        return (m.shift != m.capsLock) ? vk : vk + ('a' - 'A');
    }
    if (m.ctrl) return 0;
    if (vk >= '0' && vk <= '9') return m.shift ? ")!@#$%^&*("[vk - '0'] : vk;
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) return '0' + (vk - VK_NUMPAD0);
    switch (vk) {
        case VK_MULTIPLY: return '*';
        case VK_ADD: return '+';
        case VK_SUBTRACT: return '-';
        case VK_DECIMAL: return '.';
        case VK_DIVIDE: return '/';
        case 0xBA: return m.shift ? ':' : ';';
        case 0xBB: return m.shift ? '+' : '=';
        case 0xBC: return m.shift ? '<' : ',';
        case 0xBD: return m.shift ? '_' : '-';
        case 0xBE: return m.shift ? '>' : '.';
        case 0xBF: return m.shift ? '?' : '/';
        case 0xC0: return m.shift ? '~' : '`';
        case 0xDB: return m.shift ? '{' : '[';
        case 0xDC: return m.shift ? '|' : '\\';
        case 0xDD: return m.shift ? '}' : ']';
        case 0xDE: return m.shift ? '"' : '\'';
        default: return 0;
    }
}

std::string helpPageName(HelpCommand command, int context) {
    switch (command) {
        case HelpCommand::Contents: return "help/index.html";
        case HelpCommand::KeywordSearch: return "help/search.html";
        case HelpCommand::Context: break;
    }
    return "help/" + std::to_string(context) + ".html";
}

WindowSystem::Window* WindowSystem::findWindow(WindowHandle window) {
    auto it = windows_.find(window);
    return it == windows_.end() ? nullptr : it->second.get();
}

const WindowSystem::Window* WindowSystem::findWindow(WindowHandle window) const {
    auto it = windows_.find(window);
    return it == windows_.end() ? nullptr : it->second.get();
}

WindowHandle WindowSystem::mainWindow() const {
    for (const auto& [handle, w] : windows_) {
        if (w->menu) return handle;
    }
    return windows_.empty() ? 0 : windows_.begin()->first;
}

const MenuBar* WindowSystem::menuBarOf(WindowHandle window) const {
    const Window* w = findWindow(window);
    return w != nullptr ? w->menu.get() : nullptr;
}

WindowHandle WindowSystem::createWindow(const WindowSpec& spec) {
    auto record = std::make_unique<Window>();
    Window& w = *record;
    w.handle = nextHandle_++;
    w.className = spec.className;
    w.title = spec.title;
    w.clientWidth = kDefaultClientWidth;
    w.clientHeight = kDefaultClientHeight;
    if (spec.hasMenu) {
        w.menu = std::make_unique<MenuBar>();
        w.menu->setWidth(w.clientWidth);
    }
    w.client.assign(static_cast<std::size_t>(w.clientWidth) * w.clientHeight, 0);
    w.frame.assign(static_cast<std::size_t>(w.frameWidth()) * w.frameHeight(), 0);
    windows_.emplace(w.handle, std::move(record));
    registerWindowProc(w.handle, spec.proc);
    log("window " + std::to_string(w.handle) + " created \"" + cp932ToUtf8(spec.title) + "\" class \"" +
        cp932ToUtf8(spec.className) + "\"" + (spec.hasMenu ? " with menu" : ""));
    nativeCreated(w);
    refreshFrame(w, {0, 0, w.frameWidth(), w.frameHeight()});

    const WindowHandle handle = w.handle;
    if (sendMessage(handle, WM_CREATE, 0, 0) == -1) {
        // The window refused to be created: it goes again and the caller gets no handle.
        destroyWindow(handle);
        return 0;
    }
    if (spec.visible && findWindow(handle) != nullptr) showWindow(handle, ShowCommand::Show);
    return findWindow(handle) != nullptr ? handle : 0;
}

void WindowSystem::destroyWindow(WindowHandle window) {
    Window* w = findWindow(window);
    if (w == nullptr || w->destroying) return;
    w->destroying = true;
    // The window disappears first; the activation passes on as when it is hidden.
    w->visible = false;
    nativeShow(*w, ShowCommand::Hide);
    if (active_ == window) activate(0);
    sendMessage(window, WM_DESTROY, 0, 0);
    unregisterWindowProc(window);
    w = findWindow(window);
    if (w == nullptr) return;
    nativeDestroying(*w);
    windows_.erase(window);
    std::erase_if(queue_, [window](const Message& m) { return m.window == window; });
    if (mouseWindow_ == window) {
        mouseWindow_ = 0;
        mouseOwner_ = MouseOwner::None;
        buttons_ = 0;
    }
    if (lastMoveWindow_ == window) lastMoveWindow_ = 0;
    log("window " + std::to_string(window) + " destroyed");
}

void WindowSystem::setClientSize(WindowHandle window, int width, int height, bool centre) {
    Window* w = findWindow(window);
    if (w == nullptr) return;
    width = std::clamp(width, 1, 8192);
    height = std::clamp(height, 1, 8192);
    if (width != w->clientWidth || height != w->clientHeight) {
        std::vector<std::uint32_t> client(static_cast<std::size_t>(width) * height, 0);
        for (int y = 0; y < std::min(height, w->clientHeight); ++y) {
            std::copy_n(w->client.begin() + static_cast<std::ptrdiff_t>(y) * w->clientWidth,
                        std::min(width, w->clientWidth),
                        client.begin() + static_cast<std::ptrdiff_t>(y) * width);
        }
        w->client = std::move(client);
        w->clientWidth = width;
        w->clientHeight = height;
        if (w->menu) w->menu->setWidth(width);
        w->frame.assign(static_cast<std::size_t>(w->frameWidth()) * w->frameHeight(), 0);
        log("window " + std::to_string(window) + " client " + std::to_string(width) + "x" +
            std::to_string(height) + (centre ? " centred" : ""));
    }
    nativeResized(*w, centre);
    refreshFrame(*w, {0, 0, w->frameWidth(), w->frameHeight()});
    requestPaint(*w);
}

void WindowSystem::showWindow(WindowHandle window, ShowCommand command) {
    Window* w = findWindow(window);
    if (w == nullptr) return;
    static constexpr const char* kNames[] = {"shown", "hidden", "minimised", "restored"};
    log("window " + std::to_string(window) + " " + kNames[static_cast<int>(command)]);
    switch (command) {
        case ShowCommand::Show:
        case ShowCommand::Restore:
            if (!w->visible) requestPaint(*w);
            w->visible = true;
            break;
        case ShowCommand::Hide:
            w->visible = false;
            if (w->menu) applyMenuOutcome(*w, w->menu->cancel());
            break;
        case ShowCommand::Minimise:
            w->visible = true;
            if (w->menu) applyMenuOutcome(*w, w->menu->cancel());
            break;
    }
    nativeShow(*w, command);
}

bool WindowSystem::isWindowVisible(WindowHandle window) {
    const Window* w = findWindow(window);
    return w != nullptr && w->visible;
}

bool WindowSystem::isWindowMinimised(WindowHandle window) {
    const Window* w = findWindow(window);
    return w != nullptr && w->minimised;
}

void WindowSystem::raiseWindow(WindowHandle window) {
    Window* w = findWindow(window);
    if (w == nullptr) return;
    nativeRaise(*w);
}

void WindowSystem::postMessage(const Message& message) { queue_.push_back(message); }

void WindowSystem::queue(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                         std::intptr_t lParam) {
    queue_.push_back(Message{window, message, wParam, lParam});
}

void WindowSystem::requestPaint(Window& window) { window.needsPaint = true; }

bool WindowSystem::takeMessage(Message& out) {
    if (!queue_.empty()) {
        out = queue_.front();
        queue_.pop_front();
        return true;
    }
    for (auto& [handle, w] : windows_) {
        if (w->needsPaint && w->visible && !w->minimised) {
            w->needsPaint = false;
            out = Message{handle, WM_PAINT, 0, 0};
            return true;
        }
    }
    return false;
}

void WindowSystem::presentPixels(WindowHandle window, const std::uint16_t* pixels, int width,
                                 int height, const PixelRect& rect) {
    Window* w = findWindow(window);
    if (w == nullptr || pixels == nullptr || width <= 0 || height <= 0) return;
    const PixelRect r = clipRect(clipRect(rect, width, height), w->clientWidth, w->clientHeight);
    if (r.w == 0) return;
    for (int y = r.y; y < r.y + r.h; ++y) {
        // The buffer is bottom-up: client row y is buffer row height - 1 - y.
        const std::uint16_t* src = pixels + static_cast<std::ptrdiff_t>(height - 1 - y) * width;
        std::uint32_t* dst = w->client.data() + static_cast<std::ptrdiff_t>(y) * w->clientWidth;
        for (int x = r.x; x < r.x + r.w; ++x) dst[x] = rgb555ToRgb(src[x]);
    }
    refreshFrame(*w, {r.x, r.y + w->barHeight(), r.w, r.h});
}

void WindowSystem::refreshFrame(Window& w, const PixelRect& rect) {
    const PixelRect r = clipRect(rect, w.frameWidth(), w.frameHeight());
    if (r.w == 0) return;
    const int bar = w.barHeight();
    for (int y = std::max(r.y, bar); y < r.y + r.h; ++y) {
        std::copy_n(w.client.begin() + static_cast<std::ptrdiff_t>(y - bar) * w.clientWidth + r.x, r.w,
                    w.frame.begin() + static_cast<std::ptrdiff_t>(y) * w.frameWidth() + r.x);
    }
    if (w.menu) {
        w.menu->draw(PixelCanvas{w.frame.data(), w.frameWidth(), w.frameHeight(), w.frameWidth(), r});
    }
    nativeFrameChanged(w, r);
}

bool WindowSystem::windowPicture(WindowHandle window, std::vector<std::uint32_t>& pixels, int& width,
                                 int& height) const {
    const Window* w = findWindow(window);
    if (w == nullptr) return false;
    pixels = w->frame;
    width = w->frameWidth();
    height = w->frameHeight();
    return true;
}

void WindowSystem::applyMenuOutcome(Window& w, const MenuBar::Outcome& outcome) {
    if (outcome.dirty.w > 0) refreshFrame(w, outcome.dirty);
    if (outcome.command != 0) {
        log("menu " + std::to_string(outcome.command));
        queue(w.handle, WM_COMMAND, static_cast<std::uintptr_t>(outcome.command), 0);
    }
}

void WindowSystem::queueMouse(Window& w, std::uint32_t message, int x, int y) {
    const KeyModifiers m = modifiersNow();
    std::uintptr_t flags = buttons_;
    if (m.shift) flags |= MK_SHIFT;
    if (m.ctrl) flags |= MK_CONTROL;
    // The system reports a move only when the mouse got somewhere new.
    if (message == WM_MOUSEMOVE && lastMoveWindow_ == w.handle && x == lastClientX_ && y == lastClientY_) return;
    lastMoveWindow_ = w.handle;
    lastClientX_ = x;
    lastClientY_ = y;
    const std::intptr_t point = makePointParam(x, y);
    // The queue holds one pending move: a newer position replaces it, as the system does.
    if (message == WM_MOUSEMOVE && !queue_.empty() && queue_.back().message == WM_MOUSEMOVE &&
        queue_.back().window == w.handle) {
        queue_.back().wParam = flags;
        queue_.back().lParam = point;
        return;
    }
    queue(w.handle, message, flags, point);
}

void WindowSystem::inputMouseMove(Window& w, int x, int y) {
    if (mouseOwner_ == MouseOwner::Client && mouseWindow_ == w.handle) {
        queueMouse(w, WM_MOUSEMOVE, x, y - w.barHeight());
        return;
    }
    if (w.menu) {
        const MenuBar::Outcome o = w.menu->mouseMove(x, y);
        applyMenuOutcome(w, o);
        if (o.taken || mouseOwner_ == MouseOwner::Bar) return;
    }
    if (y >= w.barHeight()) queueMouse(w, WM_MOUSEMOVE, x, y - w.barHeight());
}

void WindowSystem::inputMouseLeave(Window& w) {
    if (w.menu && !w.menu->isOpen() && mouseOwner_ == MouseOwner::None) {
        applyMenuOutcome(w, w.menu->mouseMove(-1, -1));
    }
}

void WindowSystem::inputMouseButton(Window& w, int button, bool down, int x, int y) {
    const unsigned bit = button == 0 ? MK_LBUTTON : MK_RBUTTON;
    const std::uint32_t downMessage = button == 0 ? WM_LBUTTONDOWN : WM_RBUTTONDOWN;
    const std::uint32_t upMessage = button == 0 ? WM_LBUTTONUP : WM_RBUTTONUP;
    if (down) {
        if (mouseOwner_ == MouseOwner::None || mouseWindow_ != w.handle) {
            mouseWindow_ = w.handle;
            mouseOwner_ = MouseOwner::Client;
            if (w.menu && button == 0) {
                const MenuBar::Outcome o = w.menu->mouseDown(x, y);
                applyMenuOutcome(w, o);
                if (o.taken || y < w.barHeight()) mouseOwner_ = MouseOwner::Bar;
            } else if (w.menu && (w.menu->isOpen() || w.menu->inKeyboardMode() || y < w.barHeight())) {
                // A right click on the bar, or anywhere while the menu is up, only closes it.
                applyMenuOutcome(w, w.menu->cancel());
                mouseOwner_ = MouseOwner::Bar;
            }
        }
        buttons_ |= bit;
        if (mouseOwner_ == MouseOwner::Client) queueMouse(w, downMessage, x, y - w.barHeight());
        return;
    }
    if ((buttons_ & bit) == 0) return;  // a release whose press went elsewhere
    buttons_ &= ~bit;
    if (mouseOwner_ == MouseOwner::Client) {
        queueMouse(w, upMessage, x, y - w.barHeight());
    } else if (w.menu && button == 0) {
        applyMenuOutcome(w, w.menu->mouseUp(x, y));
    }
    if (buttons_ == 0) mouseOwner_ = MouseOwner::None;
}

void WindowSystem::inputWheel(Window& w, int notches) {
    if (notches == 0 || (w.menu && w.menu->isOpen())) return;
    const KeyModifiers m = modifiersNow();
    std::uintptr_t flags = buttons_;
    if (m.shift) flags |= MK_SHIFT;
    if (m.ctrl) flags |= MK_CONTROL;
    const auto delta = static_cast<std::uint16_t>(static_cast<std::int16_t>(std::clamp(notches * 120, -32768, 32767)));
    queue(w.handle, WM_MOUSEWHEEL, (static_cast<std::uintptr_t>(delta) << 16) | flags,
          makePointParam(lastClientX_, lastClientY_));
}

void WindowSystem::inputKey(Window& w, int vk, bool down, bool repeat, const KeyModifiers& mods,
                            bool printable) {
    if (w.menu) {
        const MenuBar::Outcome o = w.menu->key(vk, down, mods.alt);
        applyMenuOutcome(w, o);
        if (o.taken) return;
    }
    const bool system = vk == VK_MENU || vk == VK_F10 || (mods.alt && !mods.ctrl);
    const std::uint32_t message =
        down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    queue(w.handle, message, static_cast<std::uintptr_t>(vk), keyParam(down, repeat, mods.alt));
    if (!down) return;
    const int code = characterOfKey(vk, mods);
    if (code != 0 && (printable || code < 0x20)) queue(w.handle, WM_CHAR, static_cast<std::uintptr_t>(code), keyParam(true, repeat, false));
    // Alt+F4 closes the window, as the system menu always did.
    if (vk == VK_F4 && mods.alt && !repeat) queue(w.handle, WM_CLOSE, 0, 0);
}

void WindowSystem::forgetMouseButtons() {
    buttons_ = 0;
    mouseOwner_ = MouseOwner::None;
    mouseWindow_ = 0;
}

void WindowSystem::inputChar(Window& w, unsigned char code) {
    queue(w.handle, WM_CHAR, code, keyParam(true, false, false));
}

void WindowSystem::activate(WindowHandle window) {
    if (window == active_) return;
    const WindowHandle old = active_;
    active_ = window;
    if (Window* o = findWindow(old)) {
        if (o->menu) applyMenuOutcome(*o, o->menu->cancel());
        queue(old, WM_ACTIVATE, WA_INACTIVE, static_cast<std::intptr_t>(window));
        queue(old, WM_KILLFOCUS, window, 0);
    }
    if (findWindow(window) != nullptr) {
        queue(window, WM_ACTIVATE, WA_ACTIVE, static_cast<std::intptr_t>(old));
        queue(window, WM_SETFOCUS, old, 0);
    }
    if (mouseOwner_ != MouseOwner::None) {
        mouseOwner_ = MouseOwner::None;
        buttons_ = 0;
    }
}

bool WindowSystem::queryOpen(Window& window) {
    if (windowProcOf(window.handle) == nullptr) return true;
    return sendMessage(window.handle, WM_QUERYOPEN, 0, 0) != 0;
}

}  // namespace plat
