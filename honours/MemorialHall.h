// The memorial hall: three statues of memorial horses a page, each with its name and honour
// title; pointing at a statue lights its name in the colour of its medal, clicking it opens the
// famous-horse dialog.
#pragma once

#include <array>
#include <cstdint>

#include "engine/Geometry.h"
#include "engine/NumberedId.h"
#include "engine/Surface.h"
#include "ui/Button.h"
#include "ui/Popup.h"

namespace qv {

inline constexpr std::uint32_t kHallPages = 10;
inline constexpr std::uint32_t kHallColumns = 3;
using MemorialHallPages = std::array<std::uint16_t, kHallPages * kHallColumns>;

// Statue pictures: 1 silver, 2 gold, bronze for anything else.
PictureId medalPicture(std::uint32_t medal);
Colour medalHighlightColour(std::uint32_t medal);
Point hallSlotPoint(std::uint32_t column);
int hallSlotX(std::uint32_t column);
int hallSlotY(std::uint32_t column);
// Pages of three for the used slots: 1 for 0-3 horses, at most 10.
std::uint32_t memorialHallPageCount();
// The used slots in index order, three to a page; 31 for an empty place.
void buildMemorialHallPages(MemorialHallPages& pages);

class MemorialHallWindow : public PopupWindow {
public:
    MemorialHallWindow() = default;
    ~MemorialHallWindow() override;

    void show() override;
    void hide() override;
    void paint() override;
    void onEvent(EventRecord& event) override;
    void onTick(EventRecord& event) override;
    int onLeftButton(EventRecord& event) override;
    int onRightButton(EventRecord& event) override;

    std::uint32_t currentPage() const { return page_; }
    std::uint32_t pageCount() const { return pages_; }
    bool hasPageButtons() const { return previous_ != nullptr; }
    // The memorial index under a point of the window, 31 when none.
    std::uint32_t hallHitTest(Point p);
    // Lights the statue under the point (client coordinates); the last light goes first.
    void highlightAt(Point p);

private:
    void restoreHighlight();

    MemorialHallPages table_{};
    std::uint32_t page_ = 0;
    std::uint32_t pages_ = 1;
    int savedX_ = 0;
    int savedY_ = 0;
    int savedWidth_ = 0;
    bool saved_ = false;
    std::uint32_t lit_ = 31;
    PushButton* close_ = nullptr;
    PushButton* previous_ = nullptr;
    PushButton* next_ = nullptr;
};

}  // namespace qv
