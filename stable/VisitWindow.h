// What the farm and trainer visits share: a window over the whole client area with a column
// of picture buttons at its lower right.
#pragma once

#include <cstdint>
#include <span>

#include "engine/PicturePack.h"
#include "engine/WindowCommands.h"
#include "ui/Button.h"
#include "ui/Window.h"

namespace qv {

// A button of the column, made with its window's command (FarmVisitCommand, ...).
struct VisitButton {
    template <WindowCommand Command>
    constexpr VisitButton(Command command, int top, PictureId normalPicture, PictureId pressedPicture)
        : id(commandId(command)), y(top), normal(normalPicture), pressed(pressedPicture) {}

    std::uint16_t id;
    int y;
    PictureId normal, pressed;
};

// Places the window (id 240) over the client area, makes the buttons (none when specs is
// empty) and shows it.
void openVisitWindow(Window& window, std::span<PushButton*> buttons, std::span<const VisitButton> specs);
// Hides the window and deletes the buttons it has.
void closeVisitWindow(Window& window, std::span<PushButton*> buttons);

}  // namespace qv
