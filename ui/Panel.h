// A plain popup that frames or backs a part of the screen: the dialogue window's face panel
// and the ceremonies' frames and backgrounds. Its opener keeps it open until it hides it.
#pragma once

#include <cstdint>

#include "platform/Platform.h"
#include "ui/Popup.h"

namespace qv {

class PanelWindow : public PopupWindow {
public:
    PanelWindow() = default;
    // A panel still open is hidden first.
    ~PanelWindow() override;

    // The standard panel over the whole window when framed, else nothing.
    void paint() override;

    // Places the panel with the panel id as its window id and shows it; nothing while open.
    void openPanel(int x, int y, int w, int h, int framedFlag, std::int16_t panel, plat::WindowHandle window);

    std::int32_t framed = 0;
    std::int16_t panelId = 0;
};

}  // namespace qv
