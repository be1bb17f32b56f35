// The 24 x 24 grip in the bottom-right corner of a list window. Dragging it shows the new
// outline of the window in XOR while the left button is held, with sizes snapped to steps of
// 8 pixels and kept between the grip's minimum and maximum and inside the client area; when
// the button is let go the window gets a left-button event with the grip's id and reads the
// requested size from the grip to resize itself.
#pragma once

#include <cstdint>

#include "engine/EventRecord.h"
#include "engine/Geometry.h"
#include "engine/TextCanvas.h"
#include "ui/Window.h"

namespace qv {

constexpr std::uint16_t kResizeGripId = 2455;
constexpr int kResizeGripSize = 24;

// Each component to the nearest multiple of 8, then held within minimum .. maximum.
Point snapSize(Point size, Point minimum, Point maximum);

class ResizeGrip : public TextCanvas, public Control {
public:
    // With the face flag the grip draws main picture 599.
    explicit ResizeGrip(std::uint16_t gripId = kResizeGripId, int face = 1);

    void setParent(Window* window) override;
    int onLeftButton(EventRecord& event) override { return dragResizeGrip(event); }
    void redraw() override { redrawResizeGrip(); }

    // Places the grip in the parent's bottom-right corner and draws its face.
    void redrawResizeGrip();
    // Runs the drag; 1 (taken, the event's code then 0xFFFF) unless the press missed the grip
    // or a window above the grip's window covers it.
    int dragResizeGrip(EventRecord& event);

    Point requestedSize{};
    Point minimumSize{};
    Point maximumSize{};
    std::int32_t faceFlag = 1;
};

}  // namespace qv
