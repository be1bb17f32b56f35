// What every back end shares: the window records with their pictures and menu bars, the
// message queue, activation, and the routing of raw input (in window coordinates, the menu
// bar included) into the game's window messages. A back end derives from it, supplies the
// display, the clock, boxes and the native side through the hooks, and feeds it input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/GlyphSource.h"
#include "platform/MenuBar.h"
#include "platform/Platform.h"
#include "platform/SystemBox.h"
#include "platform/UnsetVector.h"

namespace plat {

// Mouse-message wParam flags, as the game has always received them.
constexpr std::uintptr_t MK_LBUTTON = 0x0001;
constexpr std::uintptr_t MK_RBUTTON = 0x0002;
constexpr std::uintptr_t MK_SHIFT = 0x0004;
constexpr std::uintptr_t MK_CONTROL = 0x0008;

struct KeyModifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool capsLock = false;
};

// The character a key gives while no text input is on (0: none): printable ASCII on the
// US layout, Enter, Esc, Backspace, Tab, and Ctrl with a letter as control codes.
int characterOfKey(int virtualKey, const KeyModifiers& modifiers);

// What text input turns typed text into: CP932 bytes of whole characters, hiragana made
// katakana when asked, every character CP932 cannot hold left out (refused counts them).
std::string typedTextToCp932(std::string_view utf8, bool katakana, int* refused = nullptr);

// RGB555 (bit 15 ignored) widened to 0x00RRGGBB, each 5-bit channel as c << 3 | c >> 2: one
// pixel, and a row of count pixels as presenting widens them.
std::uint32_t rgb555ToRgb(std::uint16_t pixel);
void rgb555RowToRgb(const std::uint16_t* source, std::uint32_t* target, int count);

// The page of the kit's help that a help request opens, relative to the program folder:
// help/index.html (contents), help/search.html (keyword search), help/<context>.html.
std::string helpPageName(HelpCommand command, int context);

// Why a help page could not be shown.
enum class HelpFailure { PageMissing, NoViewer, ViewerFailed };
// The box that says so: its caption and text (CP932, as the game's boxes take them).
std::string helpFailureCaption();
std::string helpFailureText(HelpFailure failure, const std::string& page);

// A press delivered to the game keeps its release waiting in the queue until the game has
// asked where the pointer is (every query of its screen's buttons does), or for this long at
// most (longer than the frames between the waits' looks at the buttons, short enough not to
// hold up the waits that watch the buttons without asking); so a click shorter than the time
// between two looks is still seen down once.
constexpr std::uint32_t kPressHoldLimitMs = 100;

// A buffer of pixels whose new elements are left unset: every pixel of a window's picture is
// written before it is read, so zeroing them first would only touch memory twice.
template <typename T>
using UnsetPixels = UnsetVector<T>;

class WindowSystem : public Backend {
public:
    WindowHandle createWindow(const WindowSpec& spec) override;
    void destroyWindow(WindowHandle window) override;
    void setClientSize(WindowHandle window, int width, int height, bool centre) override;
    void showWindow(WindowHandle window, ShowCommand command) override;
    bool isWindowVisible(WindowHandle window) override;
    bool isWindowMinimised(WindowHandle window) override;
    void raiseWindow(WindowHandle window) override;
    void postMessage(const Message& message) override;
    void presentPixels(WindowHandle window, const std::uint16_t* pixels, int width, int height,
                       const PixelRect& rect) override;
    // Where the pointer is, for the game; asking counts as having seen a press (see
    // kPressHoldLimitMs). The back end answers through pointerClientPosition.
    bool cursorClientPosition(WindowHandle window, int& x, int& y) final;

    // Text input, the caret and the composition box, shared by the back ends; a back end adds
    // its system's side (SDL's text input) around them.
    void startTextInput(WindowHandle window, bool katakana) override;
    void stopTextInput() override;
    bool isTextInputOn() override { return textInput_.on; }
    void setCompositionPoint(WindowHandle window, int x, int y) override;
    std::string compositionText() override { return textInput_.composition; }
    void setCaret(WindowHandle window, const PixelRect& cell) override;
    bool peekMessageOf(WindowHandle window, std::uint32_t message, Message& out) override;
    bool isTextInputKatakana() const { return textInput_.katakana; }

    // The whole window as a player sees it: menu bar and client area, 0x00RRGGBB rows top
    // down. False when there is no such window.
    bool windowPicture(WindowHandle window, std::vector<std::uint32_t>& pixels, int& width, int& height);
    // The same picture where the window keeps it, without a copy (good until the window next
    // changes); null when there is no such window.
    const std::uint32_t* windowPixels(WindowHandle window, int& width, int& height);
    // The window with the menu bar, else the oldest window; 0 when there is none.
    WindowHandle mainWindow() const;
    // How a window was made: its owner (0: none) and whether its caption has a minimise box.
    WindowHandle ownerOf(WindowHandle window) const;
    bool hasMinimiseBox(WindowHandle window) const;
    // The shown windows from front to back. A window comes to the front when it is shown,
    // raised or activated, and the windows it owns come with it, in front of it.
    std::vector<WindowHandle> stackingOrder() const;
    WindowHandle activeWindow() const { return active_; }
    const MenuBar* menuBarOf(WindowHandle window) const;
    std::size_t queuedMessageCount() const { return queue_.size(); }

    // The system box shown now, or null; the window it lies over (0 when it is shown in a
    // window of its own, as it is while no window of the game is shown).
    const SystemBox* systemBox() const { return box_ ? &box_->box : nullptr; }
    WindowHandle systemBoxOwner() const { return box_ ? box_->owner : 0; }
    // The picture of a box shown in a window of its own, rows top down; false when there is
    // no such box.
    bool systemBoxPicture(std::vector<std::uint32_t>& pixels, int& width, int& height) const;

protected:
    // False when takeMessage would surely find nothing: no message queued, no paint owed.
    bool mayHaveMessage() const { return !queue_.empty() || paintOwed_; }

    struct Window {
        WindowHandle handle = 0;
        std::string className;  // CP932
        std::string title;      // CP932
        bool visible = false;
        bool minimised = false;
        bool destroying = false;
        bool needsPaint = false;
        int clientWidth = 0;
        int clientHeight = 0;
        // The picture, made when it is first needed (makePicture): until then the client area
        // is black (or, with widensOnDemand, what held keeps) and the frame is that under the
        // menu bar, and neither buffer exists. A hidden window nobody has drawn into, and every
        // window of a back end that shows nothing itself, costs no picture until it is looked
        // at or shown.
        bool pictureMade = false;
        UnsetPixels<std::uint32_t> client;  // 0x00RRGGBB, top down
        UnsetPixels<std::uint32_t> frame;   // bar + client, popup drawn over
        // With widensOnDemand: the presented pixels as they came (RGB555, top down) and the
        // part of them not yet widened into client.
        UnsetPixels<std::uint16_t> held;
        PixelRect heldRect;
        std::unique_ptr<MenuBar> menu;
        WindowHandle owner = 0;
        bool minimiseBox = true;
        void* native = nullptr;  // the back end's own record

        int barHeight() const { return menu ? MenuBar::kHeight : 0; }
        int frameWidth() const { return clientWidth; }
        int frameHeight() const { return clientHeight + barHeight(); }
    };

    Window* findWindow(WindowHandle window);
    const Window* findWindow(WindowHandle window) const;
    const std::map<WindowHandle, std::unique_ptr<Window>>& windows() const { return windows_; }

    // The native side. Frame rectangles are in window coordinates (the bar included).
    virtual void nativeCreated(Window&) {}
    virtual void nativeDestroying(Window&) {}
    virtual void nativeResized(Window&, bool /*centre*/) {}
    virtual void nativeShow(Window&, ShowCommand) {}
    virtual void nativeRaise(Window&) {}
    virtual void nativeFrameChanged(Window&, const PixelRect&) {}
    // Modifiers held now, for the flags of mouse messages.
    virtual KeyModifiers modifiersNow() = 0;
    // Where the pointer is, in client coordinates; false when the back end cannot tell.
    virtual bool pointerClientPosition(WindowHandle /*window*/, int& /*x*/, int& /*y*/) { return false; }
    // The picture of a box shown on its own changed.
    virtual void nativeBoxChanged() {}
    // A back end that shows nothing itself (the headless one) keeps what is presented as it
    // comes and widens it only when the window's picture is looked at or drawn over: most
    // presented pixels are drawn over again before anyone looks.
    virtual bool widensOnDemand() const { return false; }

    // System boxes (one at a time): the box is shown over the client area of owner (else of
    // the main window) when that window is shown, else in a window of its own (without its
    // caption bar, which that window's title replaces). An open menu closes. The back end
    // hands it the player's input and takes its answer; closing it draws the window again.
    SystemBox& openSystemBox(WindowHandle owner, SystemBox box);
    SystemBox* openedSystemBox() { return box_ ? &box_->box : nullptr; }
    // Draws what an input to the box changed.
    void applyBoxOutcome(const SystemBox::Outcome& outcome);
    void closeSystemBox();

    // Raw input, in window coordinates. button: 0 left, 1 right.
    void inputMouseMove(Window& window, int x, int y);
    void inputMouseButton(Window& window, int button, bool down, int x, int y);
    void inputMouseLeave(Window& window);
    void inputWheel(Window& window, int notches);
    // printable: whether printable characters are made from the key (not while the system's
    // text input delivers them); Enter, Esc, Backspace and Tab always give theirs.
    void inputKey(Window& window, int virtualKey, bool down, bool repeat, const KeyModifiers& mods,
                  bool printable = true);
    void inputChar(Window& window, unsigned char code);
    // Text finished by the system's input method (UTF-8): queued as WM_CHARs while text input
    // is on, refused characters logged and left out; the composition ends with it.
    void inputText(Window& window, std::string_view utf8);
    // The composition now (UTF-8); empty when it ended or was dropped.
    void inputComposition(Window& window, std::string_view utf8);
    // A back end whose caret blinks calls this with its clock: the caret shows for a period,
    // then hides for one, starting shown whenever it is placed.
    void blinkCaret(std::uint32_t periodMs);
    // The composition box's place in the client area (empty without a composition); the place
    // a first character would take when nothing is composed yet.
    PixelRect compositionBox() const;
    PixelRect compositionPlace() const;
    WindowHandle textInputWindow() const { return textInput_.window; }
    // The buttons were let go where the windows could not see it (inside a modal box): the
    // next press starts afresh. The game hears nothing of it, as it never did.
    void forgetMouseButtons();

    // Focus moves to window (0: to none of ours); the windows hear of it through WM_ACTIVATE
    // and WM_SETFOCUS / WM_KILLFOCUS.
    void activate(WindowHandle window);
    // Asks the window whether it may be restored from its icon (WM_QUERYOPEN, sent).
    bool queryOpen(Window& window);
    void requestPaint(Window& window);
    // To be called whenever a window may have come to be shown (made visible, restored from its
    // icon): a paint it owes is then looked for again.
    void markPaintable(const Window& window);
    void queue(WindowHandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);
    // Removes the next message; paint requests come when nothing else waits.
    bool takeMessage(Message& out);

    // Makes the window's picture now when it is not yet made: the client area from what was
    // presented (black elsewhere), the whole frame composed and handed to the native side.
    void makePicture(Window& window);

private:
    enum class MouseOwner { None, Client, Bar };

    void refreshFrame(Window& window, const PixelRect& rect);
    // With widensOnDemand: keeps the presented part; widens what is kept into client and frame.
    void holdPixels(Window& window, const std::uint16_t* pixels, int width, int height, const PixelRect& rect);
    void widenHeld(Window& window);
    // Whether held holds presents not yet widened into client.
    static bool presentsPending(const Window& window) { return window.heldRect.w != 0; }
    // The window to the front of the stacking order, the windows it owns in front of it.
    void bringToFront(WindowHandle window);
    void applyMenuOutcome(Window& window, const MenuBar::Outcome& outcome);
    // Whether the message at the front of the queue is a release held back (kPressHoldLimitMs).
    bool holdsRelease();
    void queueMouse(Window& window, std::uint32_t message, int x, int y);

    struct TextInput {
        bool on = false;
        bool katakana = false;
        WindowHandle window = 0;
        int pointX = -1, pointY = -1;
        std::string composition;  // CP932
        WindowHandle caretWindow = 0;
        PixelRect caret;
        bool caretShown = true;
        std::uint32_t caretSince = 0;
    };
    // The caret and the composition box over a part of the window's frame.
    void drawTextOverlays(Window& window, const PixelRect& rect);
    void refreshClientPart(WindowHandle window, const PixelRect& clientRect);
    TextInput textInput_;
    GlyphFont compositionFont_;  // opened at the first composition

    std::map<WindowHandle, std::unique_ptr<Window>> windows_;
    std::vector<WindowHandle> stacking_;  // every window, front first
    std::deque<Message> queue_;
    bool paintOwed_ = false;  // a shown window may owe a paint (see takeMessage)
    WindowHandle nextHandle_ = 1;
    WindowHandle active_ = 0;
    unsigned buttons_ = 0;  // MK_LBUTTON | MK_RBUTTON held
    MouseOwner mouseOwner_ = MouseOwner::None;
    WindowHandle mouseWindow_ = 0;
    WindowHandle lastMoveWindow_ = 0;
    int lastClientX_ = 0, lastClientY_ = 0;
    // A press the game has been given and has not yet looked at, and when it was given.
    bool pressUnseen_ = false;
    std::uint32_t pressGivenAt_ = 0;

    struct ShownBox {
        SystemBox box;
        WindowHandle owner = 0;
        std::vector<std::uint32_t> picture;  // of a box on its own
        int width = 0, height = 0;
    };
    std::unique_ptr<ShownBox> box_;
};

}  // namespace plat
