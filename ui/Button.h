// The game's buttons: picture buttons drawn from the picture packs, caption buttons with a
// text on a coloured or framed face, and radio and toggle variants of both. A button is a
// child control of a window and a text canvas of its own that draws into the window's area.
// It takes a left click by tracking the press itself until the player lets go (the pressed
// look follows the pointer in and out) and reports its id only when released over it; a
// click it does not take lets the window report its own id instead.
//
// Buttons are made on the heap by the window that owns them, added with addChild, and
// removed and deleted by that window when it is hidden or destroyed.
#pragma once

#include <cstdint>

#include "engine/EventRecord.h"
#include "engine/Geometry.h"
#include "engine/Palette.h"
#include "engine/PicturePack.h"
#include "engine/TextCanvas.h"
#include "ui/Window.h"

namespace qv {

class Screen;

// Both coordinates equal.
inline bool samePoint(const Point& a, const Point& b) { return a.x == b.x && a.y == b.y; }

class ButtonBase : public TextCanvas, public Control {
public:
    // The id is kept to 12 bits, so that no button can pass for a window. Not pressed and
    // hidden; the canvas clip is the button's own w x h.
    ButtonBase(std::uint16_t buttonId, int x, int y, int w, int h);
    ButtonBase(std::uint16_t buttonId, const Rect& rect);

    // The window also owns the canvas part.
    void setParent(Window* window) override;
    int onLeftButton(EventRecord& event) override { return trackPress(event); }
    void redraw() override { paint(isPressed() ? 1 : 0); }
    virtual void paint(int pressed);

    void setPressed(int flag);
    bool isPressed() const { return (state & kPressedBit) != 0; }
    void setControlVisible(int flag);
    bool isControlVisible() const { return (state & kVisibleBit) != 0; }

    // Follows the held left button and reports the id (1) when it is let go over the button.
    int trackPress(EventRecord& event);

    static constexpr std::uint8_t kPressedBit = 0x01;
    static constexpr std::uint8_t kVisibleBit = 0x02;
    std::uint8_t state = 0;

protected:
    // The Screen of the parent window; null without one.
    Screen* parentScreen() const;
    // The button's rectangle in client coordinates.
    Rect buttonScreenRect() const;
    // Whether a window above the button's top-level window covers part of the button.
    bool isCoveredAbove() const;
    // Shows the pressed look while the pointer is over the button, as long as the left
    // button is held (radio buttons).
    void followHeldPointer();
};

class PushButton : public ButtonBase {
public:
    // A disabled picture of kNoPicture means the normal one. Visible and enabled.
    PushButton(std::uint16_t buttonId, int x, int y, int w, int h, PictureId normal, PictureId pressed,
               PictureId disabled, int transparent);
    PushButton(std::uint16_t buttonId, const Rect& rect, PictureId normal, PictureId pressed,
               PictureId disabled, int transparent);

    // Only when enabled, visible and not covered by a window above.
    int onLeftButton(EventRecord& event) override;
    // The disabled, pressed or normal picture at (0, 0), transparent or not.
    void paint(int pressed) override;
    // The picture paint(pressed) draws.
    PictureId pictureFor(int pressed) const {
        return enabled == 0 ? disabledPicture : pressed != 0 ? pressedPicture : normalPicture;
    }

    void setButtonEnabled(int flag) { enabled = flag; }
    bool isButtonEnabled() const { return enabled != 0; }
    // Whether a click may start tracking.
    bool acceptsClick() const;

    PictureId normalPicture{};
    PictureId pressedPicture{};
    PictureId disabledPicture{};
    std::int32_t transparent = 0;
    std::int32_t enabled = 1;
};

// Stays pressed once chosen; releasing the other buttons of a group is the owner's work.
class PictureRadioButton : public PushButton {
public:
    using PushButton::PushButton;
    int onLeftButton(EventRecord& event) override;
};

// Each click released over it flips its pressed state and reports its id.
class PictureToggleButton : public PushButton {
public:
    using PushButton::PushButton;
    int onLeftButton(EventRecord& event) override;
};

class CaptionButton : public ButtonBase {
public:
    static constexpr std::int32_t kNoCaptionOutline = -1;

    // Face kButtonTan, caption colours 0 (black), frame style 1, visible and enabled. The caption
    // is kept as a pointer, not copied.
    CaptionButton(std::uint16_t buttonId, int x, int y, int w, int h, const char* text);
    CaptionButton(std::uint16_t buttonId, const Rect& rect, const char* text);

    // Only when enabled, visible and not covered by a window above.
    int onLeftButton(EventRecord& event) override;
    // The face, then the caption centred (shaded when disabled).
    void paint(int pressed) override;
    // Stores the pointer; nothing is redrawn.
    virtual void setCaption(const char* text) { caption = text; }

    void setFillColour(std::int32_t value) { face = value; }
    // The picture frame of that style becomes the face.
    void setFrameStyle(int style);
    // Normal colour in the low 16 bits, pressed colour in the high 16 (0: the normal one).
    void setCaptionColours(std::int32_t colours) { captionColours = colours; }
    // An enabled caption is drawn inside a one-pixel ring of this colour, so that a light
    // caption reads on a face of middle tone; a shaded (disabled) caption keeps no ring, nor does
    // a pressed one drawn in a pressed colour of its own.
    void setCaptionOutline(Colour outline) { captionOutline = outline; }
    void setButtonEnabled(int flag) { enabled = flag; }
    bool isButtonEnabled() const { return enabled != 0; }
    bool acceptsClick() const;

    const char* caption = nullptr;
    std::int32_t face = kButtonTan;
    std::int32_t captionColours = 0;
    std::int32_t captionOutline = kNoCaptionOutline;
    std::int32_t frameStyle = 1;
    std::int32_t enabled = 1;
};

class CaptionRadioButton : public CaptionButton {
public:
    CaptionRadioButton(std::uint16_t buttonId, int x, int y, int w, int h, const char* text);
    CaptionRadioButton(std::uint16_t buttonId, const Rect& rect, const char* text);

    int onLeftButton(EventRecord& event) override;
    // The chosen (pressed) button of an enabled group shows a shaded caption.
    void paint(int pressed) override;
    std::int32_t radioFlag = 1;
};

}  // namespace qv
