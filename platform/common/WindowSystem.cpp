/*
 * Keeps a set of windows with their stacking, ownership and activation, turns raw input into
 * queued messages, and composes what each window shows. Presented RGB555 pixels are either widened
 * straight into the client picture or held until a picture is needed; refreshFrame then copies the
 * client picture into the frame and draws caret, composition, menu and system box over it. Input
 * goes to the menu bar first, and what the menu leaves is queued for takeMessage, which hands out
 * paints after queued messages. The native calls tell the back end of each change, and message
 * handlers may destroy windows, so handles are looked up again after sending.
 */
#include "platform/WindowSystem.h"

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/Cp932.h"

namespace plat {
namespace {

// A new window starts at this client size until setClientSize changes it; the width is also what
// placeAlone gets for a system box without a window.
constexpr int kDefaultClientWidth = 640;
constexpr int kDefaultClientHeight = 480;

// Pixels of width x height rows resized to newWidth x newHeight: the part both sizes share
// kept in place, black beyond it, each pixel written once.
template <typename T>
UnsetPixels<T> resizedPixels(const UnsetPixels<T>& pixels, int width, int height, int newWidth, int newHeight) {
    // The loop below writes each element, so nothing depends on what a fresh UnsetPixels holds.
    UnsetPixels<T> resized(static_cast<std::size_t>(newWidth) * static_cast<std::size_t>(newHeight));
    const int keptWidth = std::min(width, newWidth);
    const int keptHeight = std::min(height, newHeight);
    for (int y = 0; y < newHeight; ++y) {
        T* row = resized.data() + static_cast<std::ptrdiff_t>(y) * newWidth;
        const int kept = y < keptHeight ? keptWidth : 0;
        // Rows from keptHeight down must skip the copy, as their source would lie past the end of
        // pixels. Growing 4x2 to 6x3 copies 4 pixels and blackens 2 in rows 0 and 1, then blackens
        // all 6 of row 2.
        if (kept > 0) {
            std::memcpy(row, pixels.data() + static_cast<std::ptrdiff_t>(y) * width,
                        static_cast<std::size_t>(kept) * sizeof(T));
        }
        std::fill(row + kept, row + newWidth, T{0});
    }
    return resized;
}

// Cuts r to the area from (0, 0) to width x height. {-5, 2, 10, 10} within 640x480 becomes {0, 2,
// 5, 10}; no overlap gives PixelRect{}, which callers recognise by r.w == 0.
PixelRect clipRect(const PixelRect& r, int width, int height) {
    const int x1 = std::max(r.x, 0), y1 = std::max(r.y, 0);
    const int x2 = std::min(r.x + r.w, width), y2 = std::min(r.y + r.h, height);
    if (x2 <= x1 || y2 <= y1) return PixelRect{};
    return PixelRect{x1, y1, x2 - x1, y2 - y1};
}

// Builds the lParam of a key message. A first press gives 1, a repeat with Alt 0x60000001, and a
// release without Alt 0xC0000001.
std::intptr_t keyParam(bool down, bool repeat, bool alt) {
    std::uint32_t p = 1;  // repeat count
    if (alt) p |= 1u << 29;
    if (repeat || !down) p |= 1u << 30;  // the key was down before
    if (!down) p |= 1u << 31;
    // Going through int32_t makes bit 31 the sign, so a release is negative where intptr_t has 64
    // bits too.
    return static_cast<std::intptr_t>(static_cast<std::int32_t>(p));
}

// The composition box: a one-pixel frame round paper, the text in ink over a dotted
// underline (the mark of text not yet finished). Colours of whole 5-bit steps, so that frames
// read back as the game's RGB555 exactly.
constexpr int kCompositionCell = 16;
// Twenty rows: frame at 0, text in 1 to 16, dotted underline at 17, paper at 18, frame at 19.
constexpr int kCompositionBoxHeight = kCompositionCell + 4;
// 0x42 is the five-bit step 8 widened as rgb555ToRgb does it: 8 << 3 | 8 >> 2 = 66.
constexpr std::uint32_t kCompositionFrame = 0x424242;
constexpr std::uint32_t kCompositionPaper = 0xFFFFFF;
constexpr std::uint32_t kCompositionInk = 0x000000;

// Unlike clipRect, takes two rectangles that each have their own origin. Rectangles that merely
// touch count as not overlapping.
PixelRect windowIntersect(const PixelRect& a, const PixelRect& b) {
    const int x1 = std::max(a.x, b.x), y1 = std::max(a.y, b.y);
    const int x2 = std::min(a.x + a.w, b.x + b.w), y2 = std::min(a.y + a.h, b.y + b.h);
    if (x2 <= x1 || y2 <= y1) return PixelRect{};
    return PixelRect{x1, y1, x2 - x1, y2 - y1};
}

// One code point of UTF-8 from text at i (i moves past it); U+FFFD for a broken sequence.
char32_t nextCodePoint(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char b0 = byte(i++);
    if (b0 < 0x80) return b0;
    // The number of continuation bytes the lead byte asks for. A stray continuation byte (0x80 to
    // 0xBF) and the overlong leads 0xC0 and 0xC1 give -1.
    int extra = b0 >= 0xF0 && b0 < 0xF8 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC2 && b0 < 0xE0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three more bytes.
    // E3 81 82 starts as 3 and grows to 3 << 12 | 1 << 6 | 2 = 0x3042.
    char32_t cp = b0 & (0x3F >> extra);
    for (; extra > 0; --extra) {
        // The offending byte is not consumed, so it starts the next code point and an ordinary
        // character after a cut-off sequence is not lost.
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    // Surrogate halves and values past the end of Unicode are no characters, so they count as
    // broken too.
    return cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) ? 0xFFFD : cp;
}

// A text of the layer's own (UTF-8) as the game's boxes take it.
std::string cp932Text(std::string_view utf8) {
    std::string out;
    utf8ToCp932(utf8, out);
    return out;
}

}  // namespace

// Converts typed UTF-8 to CP932 and leaves out what has no code there. With katakana set, U+3042
// becomes U+30A2 before the lookup. The number of dropped code points goes to refused, which may
// be null.
std::string typedTextToCp932(std::string_view utf8, bool katakana, int* refused) {
    std::string out;
    int dropped = 0;
    std::size_t i = 0;
    while (i < utf8.size()) {
        char32_t cp = nextCodePoint(utf8, i);
        // Hiragana (and its two iteration marks) sit 0x60 below their katakana.
        if (katakana && ((cp >= 0x3041 && cp <= 0x3096) || cp == 0x309D || cp == 0x309E)) cp += 0x60;
        // Control characters, delete and broken sequences share the code 0 with characters CP932
        // lacks, so one test drops them all and no NUL byte gets into the text.
        const std::uint16_t code = cp < 0x20 || cp == 0x7F || cp == 0xFFFD ? 0 : unicodeToCp932(cp);
        if (code == 0) {
            ++dropped;
        } else if (code < 0x100) {
            out.push_back(static_cast<char>(code));
        } else {
            // Lead byte first, as CP932 text is stored: 0x82A0 becomes the bytes 82 A0.
            out.push_back(static_cast<char>(code >> 8));
            out.push_back(static_cast<char>(code & 0xFF));
        }
    }
    if (refused != nullptr) *refused = dropped;
    return out;
}

// Gives the character a key types under the modifiers, or 0 for none. Alt suppresses characters
// altogether; with Ctrl, letters and Return, Escape, Backspace and Space still give one, the rest
// nothing.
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
        // Ctrl with a letter gives its place in the alphabet as a control code: Ctrl+C is 'C' -
        // 'A' + 1 = 3.
        if (m.ctrl) return vk - 'A' + 1;
        // Shift and Caps Lock cancel each other, so with both on the letter is small again.
        return (m.shift != m.capsLock) ? vk : vk + ('a' - 'A');
    }
    if (m.ctrl) return 0;
    // The string lists the shifted digits of a US keyboard from 0 to 9, so Shift+2 gives '@'.
    if (vk >= '0' && vk <= '9') return m.shift ? ")!@#$%^&*("[vk - '0'] : vk;
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) return '0' + (vk - VK_NUMPAD0);
    switch (vk) {
        case VK_MULTIPLY: return '*';
        case VK_ADD: return '+';
        case VK_SUBTRACT: return '-';
        case VK_DECIMAL: return '.';
        case VK_DIVIDE: return '/';
        // From here to 0xDE the punctuation keys, again as a US keyboard labels them.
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

// Widens five bits to eight by repeating the top three bits at the bottom, so that 0 stays 0 and
// 31 becomes 248 | 7 = 255 rather than 248. Bit 15 of p is ignored.
std::uint32_t rgb555ToRgb(std::uint16_t p) {
    const std::uint32_t r = (p >> 10) & 0x1F, g = (p >> 5) & 0x1F, b = p & 0x1F;
    return ((r << 3 | r >> 2) << 16) | ((g << 3 | g >> 2) << 8) | (b << 3 | b >> 2);
}

void rgb555RowToRgb(const std::uint16_t* source, std::uint32_t* target, int count) {
    int x = 0;
#if defined(__SSE2__)
    // Presenting widens every pixel of every frame: eight at a time, each channel to eight bits
    // as (c << 3 | c >> 2) in its own 16-bit lane, then green-blue and red interleaved into the
    // low and high halves of each 0x00RRGGBB.
    const __m128i five = _mm_set1_epi16(0x1F);
    const auto widen = [](__m128i c) { return _mm_or_si128(_mm_slli_epi16(c, 3), _mm_srli_epi16(c, 2)); };
    for (; x + 8 <= count; x += 8) {
        // Unaligned loads and stores, because a row may start at whatever x the presented
        // rectangle has.
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + x));
        const __m128i r = widen(_mm_and_si128(_mm_srli_epi16(p, 10), five));
        const __m128i g = widen(_mm_and_si128(_mm_srli_epi16(p, 5), five));
        const __m128i b = widen(_mm_and_si128(p, five));
        const __m128i gb = _mm_or_si128(_mm_slli_epi16(g, 8), b);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target + x), _mm_unpacklo_epi16(gb, r));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target + x + 4), _mm_unpackhi_epi16(gb, r));
    }
#endif
    // Finishes what the blocks of eight left over: of 13 pixels the last 5. Without SSE2 it does
    // the whole row, with the same results.
    for (; x < count; ++x) target[x] = rgb555ToRgb(source[x]);
}

// The context number matters for HelpCommand::Context alone: context 12 gives "help/12.html".
std::string helpPageName(HelpCommand command, int context) {
    switch (command) {
        case HelpCommand::Contents: return "help/index.html";
        case HelpCommand::KeywordSearch: return "help/search.html";
        case HelpCommand::Context: break;
    }
    return "help/" + std::to_string(context) + ".html";
}

std::string helpFailureCaption() { return cp932Text("Quorvel ヘルプ"); }

// The messages are written in UTF-8 and handed out as CP932. The page is named except where no
// viewer exists, since then the page is not at fault.
std::string helpFailureText(HelpFailure failure, const std::string& page) {
    switch (failure) {
        case HelpFailure::PageMissing: return cp932Text("ヘルプのページ " + page + " が見つかりません。");
        case HelpFailure::NoViewer:
            return cp932Text("ヘルプを表示できません。\nページを開くプログラム (xdg-open) が見つかりません。");
        case HelpFailure::ViewerFailed: return cp932Text("ヘルプのページ " + page + " を開けませんでした。");
    }
    return {};
}

// Returns null for an unknown handle. The record is owned through a unique_ptr, so the pointer
// survives other windows coming and going but not destroyWindow on this one; look it up again
// after sendMessage.
WindowSystem::Window* WindowSystem::findWindow(WindowHandle window) {
    auto it = windows_.find(window);
    return it == windows_.end() ? nullptr : it->second.get();
}

const WindowSystem::Window* WindowSystem::findWindow(WindowHandle window) const {
    auto it = windows_.find(window);
    return it == windows_.end() ? nullptr : it->second.get();
}

// The first window in map order that has a menu; without one, the first window, and 0 when there
// are none.
WindowHandle WindowSystem::mainWindow() const {
    for (const auto& [handle, w] : windows_) {
        if (w->menu) return handle;
    }
    return windows_.empty() ? 0 : windows_.begin()->first;
}

WindowHandle WindowSystem::ownerOf(WindowHandle window) const {
    const Window* w = findWindow(window);
    return w != nullptr ? w->owner : 0;
}

bool WindowSystem::hasMinimiseBox(WindowHandle window) const {
    const Window* w = findWindow(window);
    return w != nullptr && w->minimiseBox;
}

// Front to back, as stacking_ is kept. Hidden windows are left out, while minimised ones stay in
// because they still count as visible.
std::vector<WindowHandle> WindowSystem::stackingOrder() const {
    std::vector<WindowHandle> shown;
    for (WindowHandle handle : stacking_) {
        const Window* w = findWindow(handle);
        if (w != nullptr && w->visible) shown.push_back(handle);
    }
    return shown;
}

// Moves the window to the front of stacking_ and the windows it owns in front of it. A handle not
// in the list, such as 0, changes nothing.
void WindowSystem::bringToFront(WindowHandle window) {
    const auto at = std::find(stacking_.begin(), stacking_.end(), window);
    if (at == stacking_.end()) return;
    stacking_.erase(at);
    stacking_.insert(stacking_.begin(), window);
    // An owner is always older than the windows it owns, so this ends.
    std::vector<WindowHandle> owned;
    // Collected before the recursion starts, because raising an owned window rearranges the list
    // being walked.
    for (WindowHandle handle : stacking_) {
        const Window* w = findWindow(handle);
        if (w != nullptr && w->owner == window) owned.push_back(handle);
    }
    // Last to first keeps the owned windows' order. If A owns B and C and the order is D B C A,
    // raising A gives A D B C, then C A D B, then B C A D.
    for (auto it = owned.rbegin(); it != owned.rend(); ++it) bringToFront(*it);
}

const MenuBar* WindowSystem::menuBarOf(WindowHandle window) const {
    const Window* w = findWindow(window);
    return w != nullptr ? w->menu.get() : nullptr;
}

// Registers the window, shows the back end a first frame, sends WM_CREATE and shows the window if
// asked. Returns 0 when the procedure refuses or destroys the window on the way.
WindowHandle WindowSystem::createWindow(const WindowSpec& spec) {
    auto record = std::make_unique<Window>();
    Window& w = *record;
    w.handle = nextHandle_++;
    w.className = spec.className;
    w.title = spec.title;
    w.clientWidth = kDefaultClientWidth;
    w.clientHeight = kDefaultClientHeight;
    // The owner must exist already, otherwise the window has none. This is what keeps ownership
    // free of cycles, on which bringToFront's recursion relies.
    w.owner = findWindow(spec.owner) != nullptr ? spec.owner : 0;
    w.minimiseBox = spec.minimiseBox;
    if (spec.hasMenu) {
        w.menu = std::make_unique<MenuBar>();
        w.menu->setWidth(w.clientWidth);
    }
    windows_.emplace(w.handle, std::move(record));
    // Has to be in the list before bringToFront, which ignores handles it does not find there.
    stacking_.push_back(w.handle);
    bringToFront(w.handle);
    registerWindowProc(w.handle, spec.proc);
    log("window " + std::to_string(w.handle) + " created \"" + cp932ToUtf8(spec.title) + "\" class \"" +
        cp932ToUtf8(spec.className) + "\"" + (spec.hasMenu ? " with menu" : ""));
    nativeCreated(w);
    refreshFrame(w, {0, 0, w.frameWidth(), w.frameHeight()});

    // Copied because the procedure may destroy the window while it handles WM_CREATE or is being
    // shown; w would then refer to a freed record.
    const WindowHandle handle = w.handle;
    if (sendMessage(handle, WM_CREATE, 0, 0) == -1) {
        // The window refused to be created: it goes again and the caller gets no handle.
        destroyWindow(handle);
        return 0;
    }
    if (spec.visible && findWindow(handle) != nullptr) showWindow(handle, ShowCommand::Show);
    return findWindow(handle) != nullptr ? handle : 0;
}

// Takes the window out of sight, lets its procedure handle WM_DESTROY while the record still
// exists, then removes the record and what refers to the handle in the queue, stacking order and
// mouse state.
void WindowSystem::destroyWindow(WindowHandle window) {
    Window* w = findWindow(window);
    // The flag ends a nested call, for instance when the WM_DESTROY handler calls destroyWindow on
    // the same window.
    if (w == nullptr || w->destroying) return;
    w->destroying = true;
    // The window disappears first; the activation passes on as when it is hidden.
    w->visible = false;
    nativeShow(*w, ShowCommand::Hide);
    // Done while the window is still registered. The deactivation messages this queues for it are
    // removed again with the rest of its queue below.
    if (active_ == window) activate(0);
    sendMessage(window, WM_DESTROY, 0, 0);
    unregisterWindowProc(window);
    w = findWindow(window);
    if (w == nullptr) return;
    nativeDestroying(*w);
    // Frees the record, so w must not be used from here on.
    windows_.erase(window);
    std::erase(stacking_, window);
    // Windows it owned live on without an owner instead of keeping a handle that no longer exists.
    for (auto& [handle, other] : windows_) {
        if (other->owner == window) other->owner = 0;
    }
    // Messages still waiting for the window go with it, so takeMessage does not deliver to a
    // destroyed handle.
    std::erase_if(queue_, [window](const Message& m) { return m.window == window; });
    if (mouseWindow_ == window) {
        mouseWindow_ = 0;
        mouseOwner_ = MouseOwner::None;
        buttons_ = 0;
    }
    if (lastMoveWindow_ == window) lastMoveWindow_ = 0;
    log("window " + std::to_string(window) + " destroyed");
}

// Resizes the picture, or the held pixels while no picture is made, then redraws and asks for a
// paint.
void WindowSystem::setClientSize(WindowHandle window, int width, int height, bool centre) {
    Window* w = findWindow(window);
    if (w == nullptr) return;
    // At least 1x1, so the pixel buffers are not empty, and at most 8192 a side, which bounds
    // their size.
    width = std::clamp(width, 1, 8192);
    height = std::clamp(height, 1, 8192);
    if (width != w->clientWidth || height != w->clientHeight) {
        // What was presented keeps its place, black beyond it: each pixel written once.
        if (!w->pictureMade && !w->held.empty()) {
            // Unmade, the picture is what is held.
            w->held = resizedPixels(w->held, w->clientWidth, w->clientHeight, width, height);
            w->heldRect = PixelRect{};
        }
        if (w->pictureMade) {
            // Presents still waiting are widened first, while held and client share the old row
            // length.
            if (presentsPending(*w)) widenHeld(*w);
            w->client = resizedPixels(w->client, w->clientWidth, w->clientHeight, width, height);
        }
        w->clientWidth = width;
        w->clientHeight = height;
        if (w->menu) w->menu->setWidth(width);
        if (w->pictureMade) {
            // Composed whole below.
            w->frame.clear();
            w->frame.resize(static_cast<std::size_t>(w->frameWidth()) * static_cast<std::size_t>(w->frameHeight()));
        }
        log("window " + std::to_string(window) + " client " + std::to_string(width) + "x" +
            std::to_string(height) + (centre ? " centred" : ""));
    }
    // Reached for an unchanged size as well, so the call can also serve to centre the window or to
    // repaint it.
    nativeResized(*w, centre);
    refreshFrame(*w, {0, 0, w->frameWidth(), w->frameHeight()});
    requestPaint(*w);
}

void WindowSystem::showWindow(WindowHandle window, ShowCommand command) {
    Window* w = findWindow(window);
    if (w == nullptr) return;
    // Indexed by the value of the command, so the names must stand in the order of ShowCommand.
    static constexpr const char* kNames[] = {"shown", "hidden", "minimised", "restored"};
    log("window " + std::to_string(window) + " " + kNames[static_cast<int>(command)]);
    switch (command) {
        case ShowCommand::Show:
        case ShowCommand::Restore:
            // A window coming out of hiding owes a paint; one that is visible already does not get
            // another.
            if (!w->visible) requestPaint(*w);
            w->visible = true;
            bringToFront(window);
            break;
        case ShowCommand::Hide:
            w->visible = false;
            if (w->menu) applyMenuOutcome(*w, w->menu->cancel());
            break;
        case ShowCommand::Minimise:
            // A minimised window still counts as visible here. The separate minimised flag is what
            // holds back its paints.
            w->visible = true;
            if (w->menu) applyMenuOutcome(*w, w->menu->cancel());
            break;
    }
    // requestPaint above ran before visible was set and so could not raise paintOwed_. This also
    // picks up a paint requested while the window was hidden.
    markPaintable(*w);
    // A back end that shows the window needs its picture before it appears.
    if (w->visible && !widensOnDemand()) makePicture(*w);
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
    bringToFront(window);
    nativeRaise(*w);
}

// Goes to the end of the same queue as input, so posted messages and input come out in the order
// they arrived.
void WindowSystem::postMessage(const Message& message) { queue_.push_back(message); }

void WindowSystem::queue(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                         std::intptr_t lParam) {
    queue_.push_back(Message{window, message, wParam, lParam});
}

void WindowSystem::requestPaint(Window& window) {
    window.needsPaint = true;
    markPaintable(window);
}

// Raises paintOwed_ if this window could take a paint now. It must be called again whenever a
// window that needs a paint becomes visible or is restored, otherwise takeMessage skips its walk
// and the paint is not delivered.
void WindowSystem::markPaintable(const Window& window) {
    if (window.needsPaint && window.visible && !window.minimised) paintOwed_ = true;
}

// Holds back a button release at the front of the queue until the program has asked for the
// pointer position since it was given the press, or until kPressHoldLimitMs has passed. A click
// shorter than one round of the program's loop is thus still down when it looks.
bool WindowSystem::holdsRelease() {
    if (!pressUnseen_ || queue_.empty()) return false;
    const std::uint32_t m = queue_.front().message;
    if (m != WM_LBUTTONUP && m != WM_RBUTTONUP) return false;
    if (ticks() - pressGivenAt_ < kPressHoldLimitMs) return true;
    // Once the limit has passed the hold is over, so later releases go through without a new wait
    // until the next press.
    pressUnseen_ = false;
    return false;
}

// Asking for the position counts as having seen the press, which lets a held release go at the
// next take.
bool WindowSystem::cursorClientPosition(WindowHandle window, int& x, int& y) {
    pressUnseen_ = false;
    return pointerClientPosition(window, x, y);
}

// Gives the next message, or false for none. Queued messages come first; a window that owes a
// paint gets WM_PAINT when none can be given.
bool WindowSystem::takeMessage(Message& out) {
    // Whatever comes after a held release waits behind it, so that nothing overtakes it.
    if (!queue_.empty() && !holdsRelease()) {
        out = queue_.front();
        queue_.pop_front();
        if (out.message == WM_LBUTTONDOWN || out.message == WM_RBUTTONDOWN) {
            // The hold starts when the program receives the press, not when the input arrived, so
            // time spent waiting in the queue does not shorten it.
            pressUnseen_ = true;
            pressGivenAt_ = ticks();
        }
        return true;
    }
    // Most takes find no shown window owing a paint: the walk over the windows is made only
    // while one may (see markPaintable), and the mark is cleared once a walk finds none.
    if (!paintOwed_) return false;
    // Also reached while a release is being held, so a paint can still be given during the wait.
    for (auto& [handle, w] : windows_) {
        if (w->needsPaint && w->visible && !w->minimised) {
            // Cleared as the paint is handed out: several requests before that give one WM_PAINT,
            // and a request made while painting gives another.
            w->needsPaint = false;
            out = Message{handle, WM_PAINT, 0, 0};
            return true;
        }
    }
    paintOwed_ = false;
    return false;
}

// Copies rect, in client coordinates, from a bottom-up RGB555 buffer of width x height into the
// window. An unknown window, null pixels or an empty size does nothing.
void WindowSystem::presentPixels(WindowHandle window, const std::uint16_t* pixels, int width,
                                 int height, const PixelRect& rect) {
    Window* w = findWindow(window);
    if (w == nullptr || pixels == nullptr || width <= 0 || height <= 0) return;
    // Cut to the buffer first and then to the client area, so neither the reads nor the writes
    // below leave their buffers.
    const PixelRect r = clipRect(clipRect(rect, width, height), w->clientWidth, w->clientHeight);
    if (r.w == 0) return;
    // Where the back end widens on demand, a present costs a copy of 16-bit rows, and several
    // presents between two looks are widened once.
    if (widensOnDemand()) {
        holdPixels(*w, pixels, width, height, r);
        return;
    }
    makePicture(*w);
    for (int y = r.y; y < r.y + r.h; ++y) {
        // The buffer is bottom-up: client row y is buffer row height - 1 - y.
        const std::uint16_t* src = pixels + static_cast<std::ptrdiff_t>(height - 1 - y) * width;
        std::uint32_t* dst = w->client.data() + static_cast<std::ptrdiff_t>(y) * w->clientWidth;
        rgb555RowToRgb(src + r.x, dst + r.x, r.w);
    }
    // The frame has the menu bar above the client area, hence the shift by barHeight.
    refreshFrame(*w, {r.x, r.y + w->barHeight(), r.w, r.h});
}

// Stores the presented part r in held, row 0 on top, and notes in heldRect what the picture lacks.
// r must be clipped to both the buffer and the client area already.
void WindowSystem::holdPixels(Window& w, const std::uint16_t* pixels, int width, int height, const PixelRect& r) {
    const auto count = static_cast<std::size_t>(w.clientWidth) * static_cast<std::size_t>(w.clientHeight);
    if (!w.pictureMade && w.held.empty()) {
        // Black presented into a window that shows nothing yet (a new surface's clearing)
        // leaves it as it is.
        bool black = true;
        for (int y = r.y; y < r.y + r.h && black; ++y) {
            const std::uint16_t* row = pixels + static_cast<std::ptrdiff_t>(height - 1 - y) * width + r.x;
            // Bit 15 belongs to no channel, so 0x8000 is black too.
            black = std::all_of(row, row + r.w, [](std::uint16_t p) { return (p & 0x7FFF) == 0; });
        }
        if (black) return;
    }
    // held is built at the first present that needs it, and again when the size no longer fits.
    if (w.held.size() != count) {
        w.held.clear();
        w.held.resize(count);
        if (w.pictureMade) {
            // What the window shows now, narrowed back to RGB555 (exactly: widening keeps each
            // channel's five bits on top), so that widening any part of it again changes nothing.
            for (std::size_t i = 0; i < count; ++i) {
                const std::uint32_t p = w.client[i];
                // Shifts each channel's top five bits into place: red from bits 19 to 23 down to
                // 10 to 14, so 0xFF0000 becomes 0x7C00.
                w.held[i] = static_cast<std::uint16_t>((p >> 9 & 0x7C00) | (p >> 6 & 0x03E0) | (p >> 3 & 0x001F));
            }
        } else {
            // Black but where this present writes.
            const auto stride = static_cast<std::size_t>(w.clientWidth);
            std::uint16_t* held = w.held.data();
            // Blackens the rows above r, then the parts left and right of it, then the rows below.
            // r itself is left to the copy that follows, so no pixel is written twice.
            std::fill(held, held + static_cast<std::size_t>(r.y) * stride, std::uint16_t{0});
            for (int y = r.y; y < r.y + r.h; ++y) {
                std::uint16_t* row = held + static_cast<std::size_t>(y) * stride;
                std::fill(row, row + r.x, std::uint16_t{0});
                std::fill(row + r.x + r.w, row + stride, std::uint16_t{0});
            }
            std::fill(held + static_cast<std::size_t>(r.y + r.h) * stride, held + count, std::uint16_t{0});
        }
        w.heldRect = PixelRect{};
    }
    for (int y = r.y; y < r.y + r.h; ++y) {
        // The buffer is bottom-up: client row y is buffer row height - 1 - y.
        std::memcpy(w.held.data() + static_cast<std::ptrdiff_t>(y) * w.clientWidth + r.x,
                    pixels + static_cast<std::ptrdiff_t>(height - 1 - y) * width + r.x,
                    static_cast<std::size_t>(r.w) * sizeof(std::uint16_t));
    }
    if (w.heldRect.w == 0) {
        w.heldRect = r;
    } else {
        // The smallest rectangle round both: {0, 0, 10, 10} and {100, 50, 10, 10} give {0, 0, 110,
        // 60}. The pixels between match the picture already, so widening them again is harmless.
        const int x1 = std::min(w.heldRect.x, r.x), y1 = std::min(w.heldRect.y, r.y);
        const int x2 = std::max(w.heldRect.x + w.heldRect.w, r.x + r.w);
        const int y2 = std::max(w.heldRect.y + w.heldRect.h, r.y + r.h);
        w.heldRect = PixelRect{x1, y1, x2 - x1, y2 - y1};
    }
}

// Brings the waiting part of held into the client picture and redraws that part of the frame.
void WindowSystem::widenHeld(Window& w) {
    // An unmade picture takes everything held when it is made.
    if (!w.pictureMade) return;
    const PixelRect r = clipRect(w.heldRect, w.clientWidth, w.clientHeight);
    // Emptied before refreshFrame, which calls back here while presents are pending; the nested
    // call must find nothing left to do.
    w.heldRect = PixelRect{};
    if (r.w == 0 || w.held.size() != w.client.size()) return;
    for (int y = r.y; y < r.y + r.h; ++y) {
        const std::ptrdiff_t row = static_cast<std::ptrdiff_t>(y) * w.clientWidth + r.x;
        rgb555RowToRgb(w.held.data() + row, w.client.data() + row, r.w);
    }
    refreshFrame(w, {r.x, r.y + w.barHeight(), r.w, r.h});
}

// Allocates the client and frame pictures the first time they are needed and fills them from held,
// or with black if nothing was held. Later calls return at once.
void WindowSystem::makePicture(Window& w) {
    if (w.pictureMade) return;
    // Set before refreshFrame below, which would otherwise take the picture for unmade and either
    // call back here or return without drawing.
    w.pictureMade = true;
    const auto count = static_cast<std::size_t>(w.clientWidth) * static_cast<std::size_t>(w.clientHeight);
    w.client.clear();
    w.client.resize(count);
    if (w.held.size() == count) {
        for (int y = 0; y < w.clientHeight; ++y) {
            const std::ptrdiff_t row = static_cast<std::ptrdiff_t>(y) * w.clientWidth;
            rgb555RowToRgb(w.held.data() + row, w.client.data() + row, w.clientWidth);
        }
    } else {
        std::fill(w.client.begin(), w.client.end(), std::uint32_t{0});
    }
    // The whole of held has just been widened, so nothing is pending any more.
    w.heldRect = PixelRect{};
    w.frame.clear();
    w.frame.resize(static_cast<std::size_t>(w.frameWidth()) * static_cast<std::size_t>(w.frameHeight()));
    refreshFrame(w, {0, 0, w.frameWidth(), w.frameHeight()});
}

// Composes part of the frame anew, rect being in frame coordinates with the menu bar on top. The
// order of drawing is the order of layers: client picture, caret and composition, menu, system
// box.
void WindowSystem::refreshFrame(Window& w, const PixelRect& rect) {
    if (!w.pictureMade) {
        // Made once it is seen: shown by a back end that shows windows, or its picture taken.
        if (w.visible && !widensOnDemand()) makePicture(w);
        return;
    }
    // Whatever is drawn over the client area lies over everything presented before it.
    if (presentsPending(w)) widenHeld(w);
    const PixelRect r = clipRect(rect, w.frameWidth(), w.frameHeight());
    if (r.w == 0) return;
    const int bar = w.barHeight();
    // Rows of two separate buffers: memcpy, which the sanitizers check once per row and then
    // copy at full speed (their memmove copies byte by byte).
    for (int y = std::max(r.y, bar); y < r.y + r.h; ++y) {
        // Frame row y shows client row y - bar. The rows of the bar itself are left to the menu's
        // draw.
        std::memcpy(w.frame.data() + static_cast<std::ptrdiff_t>(y) * w.frameWidth() + r.x,
                    w.client.data() + static_cast<std::ptrdiff_t>(y - bar) * w.clientWidth + r.x,
                    static_cast<std::size_t>(r.w) * sizeof(std::uint32_t));
    }
    // The caret and the composition lie over the game's picture, under an open menu; a system
    // box lies over everything.
    drawTextOverlays(w, r);
    // The canvas carries r as its clip, so menu and box are redrawn where the client pixels were
    // just restored.
    const PixelCanvas canvas{w.frame.data(), w.frameWidth(), w.frameHeight(), w.frameWidth(), r};
    if (w.menu) w.menu->draw(canvas);
    if (box_ && box_->owner == w.handle) box_->box.draw(canvas);
    nativeFrameChanged(w, r);
}

// Shows a box over its owner, or over the main window if the owner is unknown, and replaces a box
// already open. The reference returned is good until the box is closed or another one opened.
SystemBox& WindowSystem::openSystemBox(WindowHandle owner, SystemBox box) {
    closeSystemBox();
    Window* w = findWindow(owner);
    if (w == nullptr) w = findWindow(mainWindow());
    // Over a window that cannot be seen the box could not be seen either, so it is then shown on
    // its own with a picture of its own.
    if (w != nullptr && (!w->visible || w->minimised || w->destroying)) w = nullptr;
    box_ = std::make_unique<ShownBox>(ShownBox{std::move(box), 0, {}, 0, 0});
    if (w != nullptr) {
        // An open menu is closed before the box goes up, and its area is redrawn without it.
        if (w->menu) applyMenuOutcome(*w, w->menu->cancel());
        box_->owner = w->handle;
        box_->box.place(PixelRect{0, w->barHeight(), w->clientWidth, w->clientHeight}, true);
        refreshFrame(*w, box_->box.rect());
    } else {
        // On its own the box is as large as it needs, its lines broken as over a window.
        box_->box.placeAlone(kDefaultClientWidth);
        box_->width = box_->box.rect().w;
        box_->height = box_->box.rect().h;
        box_->picture.assign(static_cast<std::size_t>(box_->width) * static_cast<std::size_t>(box_->height), 0);
        // Passing the whole box as dirty draws the first picture and tells the back end of it.
        applyBoxOutcome(SystemBox::Outcome{0, box_->box.rect()});
    }
    return box_->box;
}

// Redraws what changed in the box: through the owner's frame when it lies over a window, otherwise
// in its own picture. Without an open box or a dirty area nothing happens.
void WindowSystem::applyBoxOutcome(const SystemBox::Outcome& outcome) {
    if (!box_ || outcome.dirty.w <= 0) return;
    if (box_->owner != 0) {
        if (Window* w = findWindow(box_->owner)) refreshFrame(*w, outcome.dirty);
        return;
    }
    const PixelRect r = clipRect(outcome.dirty, box_->width, box_->height);
    box_->box.draw(PixelCanvas{box_->picture.data(), box_->width, box_->height, box_->width, r});
    nativeBoxChanged();
}

void WindowSystem::closeSystemBox() {
    if (!box_) return;
    // Moved out of box_ first, so that refreshFrame no longer finds a box to draw and the window
    // shows through again.
    const std::unique_ptr<ShownBox> closed = std::move(box_);
    if (Window* w = findWindow(closed->owner)) refreshFrame(*w, closed->box.rect());
}

bool WindowSystem::systemBoxPicture(std::vector<std::uint32_t>& pixels, int& width, int& height) const {
    // A box over a window is part of that window's frame, so there is a picture to give for a box
    // on its own alone.
    if (!box_ || box_->owner != 0) return false;
    pixels = box_->picture;
    width = box_->width;
    height = box_->height;
    return true;
}

bool WindowSystem::windowPicture(WindowHandle window, std::vector<std::uint32_t>& pixels, int& width, int& height) {
    const std::uint32_t* picture = windowPixels(window, width, height);
    if (picture == nullptr) return false;
    pixels.assign(picture, picture + static_cast<std::ptrdiff_t>(width) * height);
    return true;
}

// Returns the composed frame, menu bar included, with rows of width pixels, or null for an unknown
// window. The pointer refers to the window's own buffer and is lost when the window is resized or
// destroyed.
const std::uint32_t* WindowSystem::windowPixels(WindowHandle window, int& width, int& height) {
    Window* w = findWindow(window);
    if (w == nullptr) return nullptr;
    makePicture(*w);
    // Needed where the picture was made earlier: presents held since then have not reached the
    // frame yet.
    if (presentsPending(*w)) widenHeld(*w);
    width = w->frameWidth();
    height = w->frameHeight();
    return w->frame.data();
}

// Redraws what the menu changed and queues the chosen command, 0 meaning none. The command is
// queued rather than sent, so it runs in turn with earlier input.
void WindowSystem::applyMenuOutcome(Window& w, const MenuBar::Outcome& outcome) {
    if (outcome.dirty.w > 0) refreshFrame(w, outcome.dirty);
    if (outcome.command != 0) {
        log("menu " + std::to_string(outcome.command));
        queue(w.handle, WM_COMMAND, static_cast<std::uintptr_t>(outcome.command), 0);
    }
}

void WindowSystem::queueMouse(Window& w, std::uint32_t message, int x, int y) {
    const KeyModifiers m = modifiersNow();
    // buttons_ is the state after the change: a press carries its own button's flag, its release
    // does not.
    std::uintptr_t flags = buttons_;
    if (m.shift) flags |= MK_SHIFT;
    if (m.ctrl) flags |= MK_CONTROL;
    // The system reports a move only when the mouse got somewhere new.
    if (message == WM_MOUSEMOVE && lastMoveWindow_ == w.handle && x == lastClientX_ && y == lastClientY_) return;
    // Presses and releases update the last position too, so a move reported to the very point of a
    // click is dropped as well.
    lastMoveWindow_ = w.handle;
    lastClientX_ = x;
    lastClientY_ = y;
    const std::intptr_t point = makePointParam(x, y);
    // The queue holds one pending move: a newer position replaces it, as the system does.
    if (message == WM_MOUSEMOVE && !queue_.empty() && queue_.back().message == WM_MOUSEMOVE &&
        queue_.back().window == w.handle) {
        // Just the last entry is replaced: two moves in a row leave one, but move, press, move
        // stay three, so a press keeps its place between them.
        queue_.back().wParam = flags;
        queue_.back().lParam = point;
        return;
    }
    queue(w.handle, message, flags, point);
}

// x and y are in frame coordinates, with the menu bar at the top; messages to the program get
// client coordinates.
void WindowSystem::inputMouseMove(Window& w, int x, int y) {
    // A press begun in the client area keeps its moves even over the bar or outside the window.
    // With a bar 20 high, y = 5 then arrives as -15.
    if (mouseOwner_ == MouseOwner::Client && mouseWindow_ == w.handle) {
        queueMouse(w, WM_MOUSEMOVE, x, y - w.barHeight());
        return;
    }
    if (w.menu) {
        const MenuBar::Outcome o = w.menu->mouseMove(x, y);
        applyMenuOutcome(w, o);
        // While a press that began on the bar is held, the client area hears of no moves.
        if (o.taken || mouseOwner_ == MouseOwner::Bar) return;
    }
    if (y >= w.barHeight()) queueMouse(w, WM_MOUSEMOVE, x, y - w.barHeight());
}

void WindowSystem::inputMouseLeave(Window& w) {
    // Moves the pointer off the frame as far as a closed menu is concerned. An open menu or a held
    // press is left alone, since the pointer may come back.
    if (w.menu && !w.menu->isOpen() && mouseOwner_ == MouseOwner::None) {
        applyMenuOutcome(w, w.menu->mouseMove(-1, -1));
    }
}

void WindowSystem::inputMouseButton(Window& w, int button, bool down, int x, int y) {
    const unsigned bit = button == 0 ? MK_LBUTTON : MK_RBUTTON;
    const std::uint32_t downMessage = button == 0 ? WM_LBUTTONDOWN : WM_RBUTTONDOWN;
    const std::uint32_t upMessage = button == 0 ? WM_LBUTTONUP : WM_RBUTTONUP;
    if (down) {
        // The first button pressed decides whether client area or bar owns the mouse, and further
        // buttons follow it. A right press over the bar during a left drag in the client area thus
        // goes to the client area.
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
        // A press the menu took, or one on the bar, is not reported to the program.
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
    // Ownership ends with the last button, not the first one released.
    if (buttons_ == 0) mouseOwner_ = MouseOwner::None;
}

// An open menu swallows the wheel. Otherwise the message carries the last position queueMouse saw,
// as no position comes with the call.
void WindowSystem::inputWheel(Window& w, int notches) {
    if (notches == 0 || (w.menu && w.menu->isOpen())) return;
    const KeyModifiers m = modifiersNow();
    std::uintptr_t flags = buttons_;
    if (m.shift) flags |= MK_SHIFT;
    if (m.ctrl) flags |= MK_CONTROL;
    // One notch is 120, kept as a signed 16-bit value in the high word: -1 notch gives 0xFF88, and
    // without flags a wParam of 0xFF880000.
    const auto delta = static_cast<std::uint16_t>(static_cast<std::int16_t>(std::clamp(notches * 120, -32768, 32767)));
    queue(w.handle, WM_MOUSEWHEEL, (static_cast<std::uintptr_t>(delta) << 16) | flags,
          makePointParam(lastClientX_, lastClientY_));
}

// Offers the key to the menu first; a key it takes produces no message at all. Otherwise a press
// queues the key message, then its character if it has one.
void WindowSystem::inputKey(Window& w, int vk, bool down, bool repeat, const KeyModifiers& mods,
                            bool printable) {
    if (w.menu) {
        const MenuBar::Outcome o = w.menu->key(vk, down, mods.alt);
        applyMenuOutcome(w, o);
        if (o.taken) return;
    }
    // Alt alone, F10 and keys pressed with Alt are system keys. Ctrl+Alt together is not, so such
    // combinations arrive as ordinary keys.
    const bool system = vk == VK_MENU || vk == VK_F10 || (mods.alt && !mods.ctrl);
    const std::uint32_t message =
        down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    queue(w.handle, message, static_cast<std::uintptr_t>(vk), keyParam(down, repeat, mods.alt));
    if (!down) return;
    const int code = characterOfKey(vk, mods);
    // With printable false, characters from Space up are left to another path such as inputText,
    // so they do not arrive twice. Control codes like Return (13) still come from here.
    if (code != 0 && (printable || code < 0x20)) queue(w.handle, WM_CHAR, static_cast<std::uintptr_t>(code), keyParam(true, repeat, false));
    // Alt+F4 closes the window, as the system menu always did.
    if (vk == VK_F4 && mods.alt && !repeat) queue(w.handle, WM_CLOSE, 0, 0);
}

// Drops the held buttons without queuing releases. A release that arrives later is ignored by
// inputMouseButton, because its bit is clear.
void WindowSystem::forgetMouseButtons() {
    buttons_ = 0;
    mouseOwner_ = MouseOwner::None;
    mouseWindow_ = 0;
}

void WindowSystem::inputChar(Window& w, unsigned char code) {
    queue(w.handle, WM_CHAR, code, keyParam(true, false, false));
}

// Makes window the active one, 0 meaning none. The old window's deactivation is queued before the
// new one's activation, and each is told the other's handle.
void WindowSystem::activate(WindowHandle window) {
    if (window == active_) return;
    const WindowHandle old = active_;
    active_ = window;
    bringToFront(window);
    if (Window* o = findWindow(old)) {
        if (o->menu) applyMenuOutcome(*o, o->menu->cancel());
        queue(old, WM_ACTIVATE, WA_INACTIVE, static_cast<std::intptr_t>(window));
        queue(old, WM_KILLFOCUS, window, 0);
    }
    if (findWindow(window) != nullptr) {
        queue(window, WM_ACTIVATE, WA_ACTIVE, static_cast<std::intptr_t>(old));
        queue(window, WM_SETFOCUS, old, 0);
    }
    // A press does not outlast a change of activation; its later release finds the bit clear and
    // is dropped.
    if (mouseOwner_ != MouseOwner::None) {
        mouseOwner_ = MouseOwner::None;
        buttons_ = 0;
    }
}

// Asks the window by WM_QUERYOPEN whether it may be opened; 0 refuses. A window without a
// procedure has no say and is opened.
bool WindowSystem::queryOpen(Window& window) {
    if (windowProcOf(window.handle) == nullptr) return true;
    return sendMessage(window.handle, WM_QUERYOPEN, 0, 0) != 0;
}

// ---- Text input, caret and composition ----

void WindowSystem::startTextInput(WindowHandle window, bool katakana) {
    if (!textInput_.on || textInput_.katakana != katakana) {
        log(std::string("text input on") + (katakana ? " katakana" : ""));
    }
    textInput_.on = true;
    textInput_.katakana = katakana;
    textInput_.window = window;
}

void WindowSystem::stopTextInput() {
    if (!textInput_.on) return;
    log("text input off");
    // Measured before the text is cleared, as an empty composition has an empty box and its old
    // place would stay on screen.
    const PixelRect old = compositionBox();
    textInput_.composition.clear();
    refreshClientPart(textInput_.window, old);
    textInput_.on = false;
    textInput_.katakana = false;
}

void WindowSystem::setCompositionPoint(WindowHandle window, int x, int y) {
    const PixelRect old = compositionBox();
    const WindowHandle oldWindow = textInput_.window;
    textInput_.window = window;
    // A negative x means no point is set, stored as -1 in both; compositionPlace then uses the
    // lower left corner.
    textInput_.pointX = x < 0 ? -1 : x;
    textInput_.pointY = x < 0 ? -1 : y;
    if (textInput_.composition.empty()) return;
    // Both places are redrawn, the old one to remove the box and the new one to show it, possibly
    // in another window.
    refreshClientPart(oldWindow, old);
    refreshClientPart(window, compositionBox());
}

// Places the caret at cell in client coordinates; an empty cell or unknown window takes it away.
// Each call restarts the blinking with the caret shown, so it stays visible while it moves.
void WindowSystem::setCaret(WindowHandle window, const PixelRect& cell) {
    const WindowHandle oldWindow = textInput_.caretWindow;
    const PixelRect old = textInput_.caret;
    const bool present = cell.w > 0 && cell.h > 0 && findWindow(window) != nullptr;
    textInput_.caretWindow = present ? window : 0;
    textInput_.caret = present ? cell : PixelRect{};
    textInput_.caretShown = true;
    textInput_.caretSince = ticks();
    // The state is changed already, so redrawing the old cell leaves the caret out.
    refreshClientPart(oldWindow, old);
    refreshClientPart(textInput_.caretWindow, textInput_.caret);
}

void WindowSystem::blinkCaret(std::uint32_t periodMs) {
    if (textInput_.caretWindow == 0 || periodMs == 0) return;
    // Worked out from the time since setCaret, not counted per call. With a period of 500 it is
    // shown for 0 to 499 ms, hidden for 500 to 999 and shown again from 1000.
    const bool shown = ((ticks() - textInput_.caretSince) / periodMs) % 2 == 0;
    if (shown == textInput_.caretShown) return;
    textInput_.caretShown = shown;
    refreshClientPart(textInput_.caretWindow, textInput_.caret);
}

// Removes the first matching message from the queue, even from behind others, and leaves the rest
// in order. Paints owed are not in the queue and so are not found, and a held release is not held
// back here.
bool WindowSystem::peekMessageOf(WindowHandle window, std::uint32_t message, Message& out) {
    const auto it = std::find_if(queue_.begin(), queue_.end(),
                                 [&](const Message& m) { return m.window == window && m.message == message; });
    if (it == queue_.end()) return false;
    out = *it;
    queue_.erase(it);
    return true;
}

void WindowSystem::inputText(Window& w, std::string_view utf8) {
    if (!textInput_.on) return;
    int refused = 0;
    const std::string text = typedTextToCp932(utf8, textInput_.katakana, &refused);
    if (refused > 0) log("typed text refused: " + std::to_string(refused) + " character(s) outside CP932");
    // The finished text takes the composition's place.
    inputComposition(w, {});
    // One WM_CHAR for each CP932 byte, so a double-byte character arrives as two messages, lead
    // byte first.
    for (char c : text) inputChar(w, static_cast<unsigned char>(c));
}

// Replaces the unfinished text and redraws its old and new boxes, which may differ in width. Empty
// text removes the box.
void WindowSystem::inputComposition(Window& w, std::string_view utf8) {
    if (!textInput_.on) return;
    const PixelRect old = compositionBox();
    const WindowHandle oldWindow = textInput_.window;
    if (textInput_.window == 0) textInput_.window = w.handle;
    textInput_.composition = typedTextToCp932(utf8, textInput_.katakana);
    refreshClientPart(oldWindow, old);
    refreshClientPart(textInput_.window, compositionBox());
}

PixelRect WindowSystem::compositionBox() const {
    return textInput_.composition.empty() ? PixelRect{} : compositionPlace();
}

PixelRect WindowSystem::compositionPlace() const {
    const Window* w = findWindow(textInput_.window);
    if (w == nullptr) return PixelRect{};
    // Eight pixels a byte, with room for at least two bytes, plus the frame: three double-byte
    // characters take 8 * 6 + 2 = 50.
    const int width = 8 * static_cast<int>(std::max<std::size_t>(textInput_.composition.size(), 2)) + 2;
    // One pixel up and left, so that the text inside the frame starts exactly at the point.
    int x = textInput_.pointX - 1;
    int y = textInput_.pointY - 1;
    if (textInput_.pointX < 0) {
        x = 0;
        y = w->clientHeight - kCompositionBoxHeight;
    }
    // Kept inside the client area, as the system keeps its composition window on the screen.
    x = std::max(0, std::min(x, w->clientWidth - width));
    y = std::max(0, std::min(y, w->clientHeight - kCompositionBoxHeight));
    return PixelRect{x, y, width, kCompositionBoxHeight};
}

void WindowSystem::refreshClientPart(WindowHandle window, const PixelRect& r) {
    Window* w = findWindow(window);
    if (w == nullptr || r.w <= 0 || r.h <= 0) return;
    refreshFrame(*w, PixelRect{r.x, r.y + w->barHeight(), r.w, r.h});
}

// Draws caret and composition into the part r of the frame. refreshFrame must have copied the
// client pixels there just before, as the caret inverts what it finds.
void WindowSystem::drawTextOverlays(Window& w, const PixelRect& r) {
    const int bar = w.barHeight();
    const PixelRect client{0, bar, w.clientWidth, w.clientHeight};
    const auto at = [&](int x, int y) -> std::uint32_t& {
        return w.frame[static_cast<std::size_t>(y) * static_cast<std::size_t>(w.frameWidth()) + static_cast<std::size_t>(x)];
    };
    if (textInput_.caretWindow == w.handle && textInput_.caretShown) {
        const PixelRect c = textInput_.caret;
        // Cut to r because pixels outside it were not restored: inverting those a second time
        // would wipe out the caret.
        const PixelRect part = windowIntersect(windowIntersect(PixelRect{c.x, c.y + bar, c.w, c.h}, r), client);
        for (int y = part.y; y < part.y + part.h; ++y) {
            for (int x = part.x; x < part.x + part.w; ++x) at(x, y) ^= 0xFFFFFF;
        }
    }
    if (textInput_.window != w.handle || textInput_.composition.empty()) return;
    const PixelRect box = compositionBox();
    const PixelRect frameBox{box.x, box.y + bar, box.w, box.h};
    const PixelRect part = windowIntersect(windowIntersect(frameBox, r), client);
    if (part.w == 0) return;
    const int textX = frameBox.x + 1;
    const int textY = frameBox.y + 1;
    const int underline = textY + kCompositionCell;
    for (int y = part.y; y < part.y + part.h; ++y) {
        for (int x = part.x; x < part.x + part.w; ++x) {
            const bool edge = x == frameBox.x || y == frameBox.y || x == frameBox.x + frameBox.w - 1 ||
                              y == frameBox.y + frameBox.h - 1;
            // Every second pixel from the left edge of the text, leaving the frame's columns
            // alone.
            const bool dot = y == underline && x >= textX && x < frameBox.x + frameBox.w - 1 && (x - textX) % 2 == 0;
            at(x, y) = edge ? kCompositionFrame : dot ? kCompositionInk : kCompositionPaper;
        }
    }
    if (!compositionFont_.isOpen()) compositionFont_.open(Typeface::gothic, kCompositionCell, false);
    const std::string& text = textInput_.composition;
    // Large enough for a full-width cell, 16x16; a half-width glyph uses part of it.
    std::array<std::uint8_t, monoBitmapBytes(kCompositionCell, kCompositionCell)> bits{};
    int x0 = textX;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte ranges of CP932. A lead byte at the end of the text is drawn as a single
        // half-width cell rather than reading past the end.
        const bool wide = ((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC)) && i + 1 < text.size();
        const std::uint16_t code =
            wide ? static_cast<std::uint16_t>(lead << 8 | static_cast<unsigned char>(text[i + 1])) : lead;
        const int cellWidth = wide ? kCompositionCell : kCompositionCell / 2;
        compositionFont_.render(code, cellWidth, kCompositionCell, bits);
        // Bytes per glyph row: 2 for a cell 16 wide, 1 for one 8 wide.
        const int stride = (cellWidth + 7) / 8;
        for (int gy = 0; gy < kCompositionCell; ++gy) {
            for (int gx = 0; gx < cellWidth; ++gx) {
                const int x = x0 + gx, y = textY + gy;
                // The glyph is rendered whole, so pixels outside the part being refreshed are left
                // out here.
                if (x < part.x || x >= part.x + part.w || y < part.y || y >= part.y + part.h) continue;
                // The leftmost pixel is the highest bit: gx = 10 is bit 0x20 of the row's second
                // byte.
                if ((bits[static_cast<std::size_t>(gy * stride + gx / 8)] & (0x80 >> (gx % 8))) != 0) at(x, y) = kCompositionInk;
            }
        }
        x0 += cellWidth;
        i += wide ? 2 : 1;
    }
}

}  // namespace plat
