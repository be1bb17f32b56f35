/*
 * Handles mouse clicks on buttons and draws their faces, as pictures or as captions in a frame. A
 * click handler keeps control until the left button is let go, repainting as the pointer crosses
 * the edge, then returns 1 with the button's id in event.code, or 0 when nothing was chosen. The
 * pressed bit in state carries the result: the tracking loops set it as they paint, and the
 * handlers read it afterwards. Push buttons spring back, radio buttons stay down and toggles flip.
 * setParent has to come before clicks, since the screen is found through the parent window.
 */
#include "ui/Button.h"

#include "engine/Application.h"
#include "engine/PictureCache.h"
#include "engine/Screen.h"
#include "engine/ShiftJis.h"
#include "engine/Surface.h"
#include "ui/ButtonFace.h"
#include "ui/DrawingFunctions.h"

namespace qv {

// ---- ButtonBase ----

ButtonBase::ButtonBase(std::uint16_t buttonId, int x, int y, int w, int h) {
    // Bits outside the mask are dropped, so event.code later reports the masked id.
    id = static_cast<std::uint16_t>(buttonId & kControlIdMask);
    area = Rect{x, y, w, h};
    // The clip is in the button's own coordinates and starts at 0,0, while area is in the parent
    // window's.
    setCanvasClip(Rect{0, 0, w, h});
}

ButtonBase::ButtonBase(std::uint16_t buttonId, const Rect& rect)
    : ButtonBase(buttonId, rect.x, rect.y, rect.w, rect.h) {}

void ButtonBase::setParent(Window* window) {
    setCanvasOwner(window);
    parent = window;
}

void ButtonBase::paint(int) {}

void ButtonBase::setPressed(int flag) {
    // The visible bit shares this byte, so only the pressed bit may change here.
    state = static_cast<std::uint8_t>(flag != 0 ? state | kPressedBit : state & ~kPressedBit);
}

void ButtonBase::setControlVisible(int flag) {
    state = static_cast<std::uint8_t>(flag != 0 ? state | kVisibleBit : state & ~kVisibleBit);
}

Screen* ButtonBase::parentScreen() const {
    return parent != nullptr ? screenOfWindow(parent->screenHandleOf()) : nullptr;
}

// The position comes from the canvas, because area.x and area.y are local to the parent window;
// only the size is taken from area.
Rect ButtonBase::buttonScreenRect() const {
    const Point origin = canvasOrigin();
    return Rect{origin.x, origin.y, area.w, area.h};
}

bool ButtonBase::isCoveredAbove() const {
    Window* top = topLevelWindow();
    Screen* screen = parentScreen();
    if (top == nullptr || screen == nullptr) return false;
    return screen->isOverlappedAbove(buttonScreenRect(), top) != 0;
}

// Follows a press to its release. Holding down and dragging off raises the face, and dragging back
// lowers it again.
int ButtonBase::trackPress(EventRecord& event) {
    if (!isPointInRect(Point{event.x, event.y}, area)) return 0;
    Screen* screen = parentScreen();
    if (screen == nullptr) return 0;
    // The pointer is local to the parent window while it handles the click, as the Area is.
    Point p = screen->localMousePosition();
    while (screen->isLeftButtonDown() != 0) {
        const bool inside = isPointInRect(p, area);
        if (inside != isPressed()) {
            setPressed(inside ? 1 : 0);
            paint(inside ? 1 : 0);
        }
        p = screen->localMousePosition();
    }
    // The bit keeps the last position the loop acted on, so a pointer dragged off before the
    // release gives no click.
    if (!isPressed()) return 0;
    setPressed(0);
    paint(0);
    event.code = id;
    return 1;
}

// Unlike trackPress, leaves the bit and the face as last shown, so that a radio button stays down
// after the release. It reports nothing itself; the caller tests the bit.
void ButtonBase::followHeldPointer() {
    Screen* screen = parentScreen();
    if (screen == nullptr) return;
    for (MouseReading m = screen->localMouseState(); m.left != 0; m = screen->localMouseState()) {
        const bool inside = isPointInRect(m.position, area);
        if (inside != isPressed()) {
            setPressed(inside ? 1 : 0);
            paint(inside ? 1 : 0);
        }
    }
}

// ---- PushButton ----

PushButton::PushButton(std::uint16_t buttonId, int x, int y, int w, int h, PictureId normal, PictureId pressed,
                       PictureId disabled, int transparentFlag)
    : ButtonBase(buttonId, x, y, w, h),
      normalPicture(normal),
      pressedPicture(pressed),
      disabledPicture(disabled == kNoPicture ? normal : disabled),
      transparent(transparentFlag) {
    setControlVisible(1);
}

PushButton::PushButton(std::uint16_t buttonId, const Rect& rect, PictureId normal, PictureId pressed,
                       PictureId disabled, int transparentFlag)
    : PushButton(buttonId, rect.x, rect.y, rect.w, rect.h, normal, pressed, disabled, transparentFlag) {}

bool PushButton::acceptsClick() const { return enabled != 0 && isControlVisible() && !isCoveredAbove(); }

int PushButton::onLeftButton(EventRecord& event) {
    if (!acceptsClick()) return 0;
    return trackPress(event);
}

void PushButton::paint(int pressed) {
    if (!isControlVisible()) return;
    beginDraw(*this);
    drawCachedPicture(mainPictureCache, pictureFor(pressed), 0, 0, transparent != 0 ? kRasterTransparent : kRasterCopy,
                      *this);
    endDraw(*this);
}

// ---- PictureRadioButton ----

int PictureRadioButton::onLeftButton(EventRecord& event) {
    // A radio button already down refuses the click, so clicking it again cannot raise it. Only
    // this button changes here, not the others of a group.
    if (!isPointInRect(Point{event.x, event.y}, area) || isPressed() || !acceptsClick()) return 0;
    followHeldPointer();
    if (!isPressed()) return 0;
    event.code = id;
    return 1;
}

// ---- PictureToggleButton ----

int PictureToggleButton::onLeftButton(EventRecord& event) {
    if (!isPointInRect(Point{event.x, event.y}, area) || !acceptsClick()) return 0;
    Screen* screen = parentScreen();
    if (screen == nullptr) return 0;
    const bool before = isPressed();
    // At least one step, so that a click let go before the first reading still flips it.
    MouseReading m;
    do {
        m = screen->localMouseState();
        // Inside the area the opposite of the starting state is shown, outside it the starting
        // state. A button that began down is raised under the pointer and goes down again when the
        // pointer leaves.
        const bool shown = isPointInRect(m.position, area) ? !before : before;
        if (shown != isPressed()) {
            setPressed(shown ? 1 : 0);
            paint(shown ? 1 : 0);
        }
    } while (m.left != 0);
    // Ending outside has put the starting state back, so there is no change to report.
    if (isPressed() == before) return 0;
    event.code = id;
    return 1;
}

// ---- CaptionButton ----

CaptionButton::CaptionButton(std::uint16_t buttonId, int x, int y, int w, int h, const char* text)
    : ButtonBase(buttonId, x, y, w, h), caption(text) {
    setControlVisible(1);
}

CaptionButton::CaptionButton(std::uint16_t buttonId, const Rect& rect, const char* text)
    : CaptionButton(buttonId, rect.x, rect.y, rect.w, rect.h, text) {}

// Choosing a frame style also replaces the face, so a face set earlier is lost.
void CaptionButton::setFrameStyle(int style) {
    frameStyle = style;
    face = kPictureFrameFace;
}

bool CaptionButton::acceptsClick() const { return enabled != 0 && isControlVisible() && !isCoveredAbove(); }

int CaptionButton::onLeftButton(EventRecord& event) {
    if (!acceptsClick()) return 0;
    return trackPress(event);
}

void CaptionButton::paint(int pressed) {
    if (!isControlVisible()) return;
    beginDraw(*this);
    drawCaptionBoxRect(*this, Rect{0, 0, area.w, area.h}, nullptr, face, pressed, 0, frameStyle);
    const std::uint32_t n = stringLength(caption);
    if (n != 0) {
        // Each counted character takes 8 pixels. A width of 100 with 10 characters leaves room 20,
        // so the text starts at x 10, or 11 when pressed. With 13 characters the room is held at 0
        // instead of wrapping below zero, and the text starts at the left edge.
        const std::uint32_t room = area.w > static_cast<int>(8 * n) ? static_cast<std::uint32_t>(area.w) - 8 * n : 0;
        const int shift = pressed != 0 ? 1 : 0;
        setTextCursor(static_cast<int>(room / 2) + shift, (area.h - 16) / 2 + shift);
        // captionColours packs two colours: the low 16 bits for normal use, the high 16 for the
        // pressed face. A high half of 0 means no pressed colour, and the normal one is kept.
        const std::uint32_t pressedColour = static_cast<std::uint32_t>(captionColours) >> 16;
        const bool ownPressedColour = pressed != 0 && pressedColour != 0;
        const Colour colour = static_cast<Colour>(ownPressedColour ? pressedColour : captionColours & 0xFFFF);
        // The ring is for the light caption on the middle-toned face; a pressed colour of its own
        // is chosen for the pressed face and reads on it plain.
        if (enabled != 0 && captionOutline != kNoCaptionOutline && !ownPressedColour) {
            drawOutlinedText(*this, static_cast<int>(room / 2) + shift, (area.h - 16) / 2 + shift, caption, colour,
                             static_cast<Colour>(captionOutline));
            // This early way out must close the drawing begun above, as the common end does.
            endDraw(*this);
            return;
        }
        setTextColour(kRasterTransparent, colour, 0);
        // A disabled caption is drawn with half its pixels.
        if (enabled == 0) putText("\x1bN1", kNoTextLimit);
        putText(caption, kNoTextLimit);
        // The mode outlasts a putText call, so it is switched off again before other text is
        // drawn.
        if (enabled == 0) putText("\x1bN0", kNoTextLimit);
    }
    endDraw(*this);
}

// ---- CaptionRadioButton ----

CaptionRadioButton::CaptionRadioButton(std::uint16_t buttonId, int x, int y, int w, int h, const char* text)
    : CaptionButton(buttonId, x, y, w, h, text) {}

CaptionRadioButton::CaptionRadioButton(std::uint16_t buttonId, const Rect& rect, const char* text)
    : CaptionButton(buttonId, rect, text) {}

int CaptionRadioButton::onLeftButton(EventRecord& event) {
    if (!isPointInRect(Point{event.x, event.y}, area) || isPressed() || !acceptsClick()) return 0;
    followHeldPointer();
    if (!isPressed()) return 0;
    event.code = id;
    return 1;
}

void CaptionRadioButton::paint(int pressed) {
    const std::int32_t saved = enabled;
    // With radioFlag set, the button that is down is drawn as a disabled one, with half its
    // caption's pixels and no outline.
    if (radioFlag != 0 && enabled != 0 && pressed != 0) enabled = 0;
    CaptionButton::paint(pressed);
    // enabled must be put back, since acceptsClick reads it and the button would otherwise refuse
    // clicks once raised.
    enabled = saved;
}

}  // namespace qv
