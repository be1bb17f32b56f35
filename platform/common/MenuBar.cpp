/*
 * Runs a menu bar with drop-down popups in pixel coordinates, turning mouse and key events into an
 * Outcome that says whether the menu took the event, what to repaint and which command was picked.
 * layout() works out the place of each title and item beforehand, and the hit tests and draw()
 * read the same rectangles, so the two agree. open_, hotTitle_ and hotItem_ hold -1 for none, and
 * keyboard_ marks a menu under keyboard control. Popups open through openAt() and close through
 * closeAll(), which keep these fields in step.
 */
#include "platform/MenuBar.h"

#include <algorithm>

#include "ChromeDraw.h"
#include "ChromeText.h"

namespace plat {
namespace {

constexpr int kTitlePadding = 6;
constexpr int kTitleTop = 1;
constexpr int kTitleHeight = MenuBar::kHeight - 2;
constexpr int kBorder = 3;
constexpr int kItemHeight = 18;
constexpr int kSeparatorHeight = 9;
constexpr int kItemTextLeft = 17;
constexpr int kItemTextRight = 20;

}  // namespace

// The static is built at the first call and lives until the program ends, so the returned
// reference stays good. Command 0 marks a separator, so no real entry may use it.
const std::vector<MenuPopup>& mainMenu() {
    static const std::vector<MenuPopup> menu = {
        {"機能", {{kCommandExit, "終了(&X)"}}},
        {"ﾍﾙﾌﾟ(&H)",
         {{kCommandHelpContents, "目次(&C)"},
          {kCommandHelpSearch, "キーワードで検索(&S)"},
          {kCommandHelpScreen, "ヘルプ(&H)"},
          {0, ""},
          {kCommandGlossary, "競馬用語事典(&E)"},
          {0, ""},
          {kCommandAbout, "ﾊﾞｰｼﾞｮﾝ情報(&A)"}}},
    };
    return menu;
}

const char* aboutCaption() { return "Quorvel のバージョン情報"; }

const std::vector<std::string>& aboutLines() {
    static const std::vector<std::string> lines = {"Quorvel", "Version 1.0",
                                                   "Copyright (C) The Quorvel developers"};
    return lines;
}

MenuBar::MenuBar(const std::vector<MenuPopup>& popups) : popups_(popups) { layout(); }

void MenuBar::setWidth(int width) {
    width_ = std::max(width, 0);
    layout();
}

void MenuBar::layout() {
    // Fresh entries replace the old ones, because itemY and itemH grow by push_back and a second
    // run after setWidth() would otherwise add to the first run's rows.
    layout_.assign(popups_.size(), Layout{});
    int x = 0;
    for (std::size_t p = 0; p < popups_.size(); ++p) {
        Layout& l = layout_[p];
        l.titleX = x;
        l.titleW = chrome::labelWidth(chrome::parseLabel(popups_[p].title)) + 2 * kTitlePadding;
        x += l.titleW;
        int textW = 0;
        int y = kHeight + kBorder;
        for (const MenuItem& item : popups_[p].items) {
            const int h = item.command == 0 ? kSeparatorHeight : kItemHeight;
            l.itemY.push_back(y);
            l.itemH.push_back(h);
            y += h;
            if (item.command != 0) textW = std::max(textW, chrome::labelWidth(chrome::parseLabel(item.label)));
        }
        l.dropW = textW + kItemTextLeft + kItemTextRight + 2 * kBorder;
        // The height counts from the bar's lower edge and includes both borders. The second popup
        // has five items and two separators, 5 * 18 + 2 * 9 = 108 rows, so dropH is 108 + 2 * 3 =
        // 114.
        l.dropH = y + kBorder - kHeight;
        l.dropX = l.titleX;
        // A popup that would pass the right edge moves left: at width 300, a titleX of 200 and a
        // dropW of 143 give 157. In a bar narrower than the popup it stops at 0 and runs over on
        // the right instead.
        if (l.dropX + l.dropW > width_) l.dropX = std::max(0, width_ - l.dropW);
    }
}

PixelRect MenuBar::titleRect(int popup) const {
    if (popup < 0 || popup >= popupCount()) return {};
    return {layout_[popup].titleX, kTitleTop, layout_[popup].titleW, kTitleHeight};
}

PixelRect MenuBar::itemRect(int popup, int item) const {
    if (popup < 0 || popup >= popupCount()) return {};
    const Layout& l = layout_[popup];
    if (item < 0 || item >= static_cast<int>(l.itemY.size())) return {};
    return {l.dropX + kBorder, l.itemY[item], l.dropW - 2 * kBorder, l.itemH[item]};
}

PixelRect MenuBar::dropdownRect() const {
    if (open_ < 0) return {};
    const Layout& l = layout_[open_];
    return {l.dropX, kHeight, l.dropW, l.dropH};
}

PixelRect MenuBar::fullArea() const { return chrome::unite({0, 0, width_, kHeight}, dropdownRect()); }

int MenuBar::titleAt(int x, int y) const {
    using namespace chrome;
    for (int p = 0; p < popupCount(); ++p) {
        if (contains(titleRect(p), x, y)) return p;
    }
    return -1;
}

// A separator answers -1 just like a miss, which keeps it from being lit or chosen with the mouse.
int MenuBar::itemAt(int x, int y) const {
    using namespace chrome;
    if (open_ < 0) return -1;
    const auto& items = popups_[open_].items;
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        if (contains(itemRect(open_, i), x, y)) return items[i].command != 0 ? i : -1;
    }
    return -1;
}

// Looks from the given index in the given direction, wrapping at both ends, for an entry that is
// not a separator. Among seven entries, 7 with step 1 becomes 0, and -1 with step -1 becomes 6.
// After n tries, or at once for an empty popup, it gives -1.
int MenuBar::firstSelectable(int popup, int from, int step) const {
    const auto& items = popups_[popup].items;
    const int n = static_cast<int>(items.size());
    for (int k = 0, i = from; k < n; ++k, i += step) {
        i = ((i % n) + n) % n;
        if (items[i].command != 0) return i;
    }
    return -1;
}

MenuBar::Outcome MenuBar::openAt(int popup, int item, bool keyboard) {
    using namespace chrome;
    Outcome out;
    out.taken = true;
    // fullArea() depends on open_, so it is taken before and after the switch; joined, the two
    // also cover the old popup, which has to be painted over.
    out.dirty = fullArea();
    open_ = popup;
    hotTitle_ = popup;
    hotItem_ = item;
    keyboard_ = keyboard_ || keyboard;
    out.dirty = unite(out.dirty, fullArea());
    return out;
}

// The area is read while open_ still names the popup, so its pixels are repainted too.
// pressedInBar_ is left alone, since mouseUp() still needs it for the release of a press that
// closed the menu.
MenuBar::Outcome MenuBar::closeAll() {
    Outcome out;
    out.taken = true;
    out.dirty = fullArea();
    open_ = hotTitle_ = hotItem_ = -1;
    keyboard_ = false;
    altTap_ = false;
    return out;
}

MenuBar::Outcome MenuBar::choose(int item) {
    // The command must be fetched first, as closeAll() sets open_ to -1. The item has to be a
    // selectable entry of the open popup.
    const int command = popups_[open_].items[item].command;
    Outcome out = closeAll();
    out.command = command;
    return out;
}

MenuBar::Outcome MenuBar::mouseMove(int x, int y) {
    Outcome out;
    if (open_ >= 0) {
        // An open popup follows the mouse everywhere, as a menu being tracked does.
        out.taken = true;
        const int title = titleAt(x, y);
        if (title >= 0 && title != open_) return openAt(title, -1, false);
        const int item = itemAt(x, y);
        // Off the items the mouse puts the highlight out, except under keyboard control, where the
        // lit entry stays until the mouse reaches another one.
        if (item != hotItem_ && (item >= 0 || !keyboard_)) {
            hotItem_ = item;
            out.dirty = dropdownRect();
        }
        return out;
    }
    out.taken = y >= 0 && y < kHeight;
    if (!keyboard_) {
        const int title = titleAt(x, y);
        if (title != hotTitle_) {
            hotTitle_ = title;
            out.dirty = {0, 0, width_, kHeight};
        }
    }
    return out;
}

MenuBar::Outcome MenuBar::mouseDown(int x, int y) {
    using namespace chrome;
    const int title = titleAt(x, y);
    Outcome out;
    if (open_ >= 0) {
        if (title == open_) {
            out = closeAll();
            // The title stays lit under the mouse.
            hotTitle_ = title;
        } else if (title >= 0) {
            out = openAt(title, -1, false);
        } else if (contains(dropdownRect(), x, y)) {
            out.taken = true;
        } else {
            out = closeAll();
        }
    } else if (title >= 0) {
        out = openAt(title, -1, false);
    } else if (y >= 0 && y < kHeight) {
        out = closeAll();
    } else if (keyboard_) {
        // A lit bar without a popup goes out, and the click is the game's.
        out = closeAll();
        out.taken = false;
    }
    // Remembered so that a press the menu took has its release taken too, even when the press has
    // closed the popup.
    pressedInBar_ = out.taken;
    return out;
}

MenuBar::Outcome MenuBar::mouseUp(int x, int y) {
    Outcome out;
    out.taken = pressedInBar_ || open_ >= 0;
    pressedInBar_ = false;
    if (open_ >= 0) {
        const int item = itemAt(x, y);
        if (item >= 0) return choose(item);
    }
    return out;
}

// Works in two states. While the menu is idle, just an Alt tap, F10 and Alt with a title's letter
// act; once the bar is lit from the keyboard or a popup is open, each key is taken.
MenuBar::Outcome MenuBar::key(int vk, bool down, bool alt) {
    Outcome out;
    const bool active = keyboard_ || open_ >= 0;
    if (!active) {
        if (!down) {
            if (vk == VK_MENU && altTap_) {
                altTap_ = false;
                keyboard_ = true;
                hotTitle_ = 0;
                out.dirty = {0, 0, width_, kHeight};
            }
            return out;
        }
        if (vk == VK_MENU) {
            altTap_ = true;
            return out;
        }
        // Another key pressed while Alt is held makes it a chord, so the Alt release that follows
        // does not light the bar.
        altTap_ = false;
        if (vk == VK_F10 && !alt) {
            keyboard_ = true;
            hotTitle_ = 0;
            out.dirty = {0, 0, width_, kHeight};
            return out;
        }
        if (alt) {
            for (int p = 0; p < popupCount(); ++p) {
                if (chrome::parseLabel(popups_[p].title).accessLetter == static_cast<char32_t>(vk)) {
                    out = openAt(p, firstSelectable(p, 0, 1), true);
                    out.taken = false;  // the window has seen the key as well
                    return out;
                }
            }
        }
        return out;
    }

    // The menu has the keyboard: nothing reaches the window until it lets go.
    out.taken = true;
    if (!down) return out;
    const int n = popupCount();
    const int current = open_ >= 0 ? open_ : std::max(hotTitle_, 0);
    switch (vk) {
        case VK_MENU:
        case VK_F10:
            // closeAll() also clears altTap_, so the Alt release coming next does not light the
            // bar again.
            return closeAll();
        case VK_ESCAPE:
            // One Esc leaves the menu altogether: a bar left lit would take the game's next click.
            return closeAll();
        case VK_LEFT:
        case VK_RIGHT: {
            // Left adds n - 1 rather than taking 1 away, which keeps the remainder from going
            // negative: with two popups, 0 goes to (0 + 1) % 2 = 1.
            const int next = (current + (vk == VK_LEFT ? n - 1 : 1)) % n;
            if (open_ >= 0) return openAt(next, firstSelectable(next, 0, 1), true);
            hotTitle_ = next;
            out.dirty = {0, 0, width_, kHeight};
            return out;
        }
        case VK_DOWN:
        case VK_UP:
            if (open_ < 0) return openAt(current, firstSelectable(current, 0, 1), true);
            // With nothing lit, Down starts at 0 and Up at -1, which wraps to the last entry; a
            // plain hotItem_ - 1 would give -2 and skip it.
            hotItem_ = vk == VK_DOWN ? firstSelectable(open_, hotItem_ + 1, 1)
                                     : firstSelectable(open_, hotItem_ < 0 ? -1 : hotItem_ - 1, -1);
            keyboard_ = true;
            out.dirty = dropdownRect();
            return out;
        case VK_RETURN:
        case VK_SPACE:
            if (open_ < 0) return openAt(current, firstSelectable(current, 0, 1), true);
            if (hotItem_ >= 0) return choose(hotItem_);
            return out;
        default:
            break;
    }
    if (vk >= 'A' && vk <= 'Z') {
        if (open_ >= 0) {
            const auto& items = popups_[open_].items;
            for (int i = 0; i < static_cast<int>(items.size()); ++i) {
                if (items[i].command != 0 &&
                    chrome::parseLabel(items[i].label).accessLetter == static_cast<char32_t>(vk))
                    return choose(i);
            }
        } else {
            for (int p = 0; p < n; ++p) {
                if (chrome::parseLabel(popups_[p].title).accessLetter == static_cast<char32_t>(vk))
                    return openAt(p, firstSelectable(p, 0, 1), true);
            }
        }
    }
    return out;
}

// Drops a half-made Alt tap or mouse press even when nothing is lit. An idle menu then returns an
// empty outcome, so nothing is repainted; otherwise everything closes, without claiming an event.
MenuBar::Outcome MenuBar::cancel() {
    altTap_ = false;
    pressedInBar_ = false;
    if (open_ < 0 && !keyboard_ && hotTitle_ < 0) return {};
    Outcome out = closeAll();
    out.taken = false;
    return out;
}

void MenuBar::draw(const PixelCanvas& target) const {
    using namespace chrome;
    PixelCanvas canvas = target;
    canvas.clip = intersect(target.clip, {0, 0, target.width, target.height});
    if (canvas.clip.w == 0) return;

    fill(canvas, {0, 0, width_, kHeight}, kFace);
    for (int p = 0; p < popupCount(); ++p) {
        const PixelRect r = titleRect(p);
        const bool sunken = p == open_;
        if (sunken) {
            edge(canvas, r, kShadow, kLight);
        } else if (p == hotTitle_) {
            edge(canvas, r, kLight, kShadow);
        }
        const int shift = sunken ? 1 : 0;
        chrome::drawLabel(canvas, r.x + kTitlePadding + shift, r.y + shift, r.h,
                          chrome::parseLabel(popups_[p].title), kText);
    }

    if (open_ < 0) return;
    const PixelRect drop = dropdownRect();
    fill(canvas, drop, kFace);
    edge(canvas, drop, kFace, kDark);
    edge(canvas, {drop.x + 1, drop.y + 1, drop.w - 2, drop.h - 2}, kLight, kShadow);
    const auto& items = popups_[open_].items;
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        const PixelRect r = itemRect(open_, i);
        if (items[i].command == 0) {
            // The groove is two rows near the middle: 9 / 2 - 1 = 3, so rows 3 and 4 of the nine,
            // counted from 0.
            const int y = r.y + r.h / 2 - 1;
            fill(canvas, {r.x, y, r.w, 1}, kShadow);
            fill(canvas, {r.x, y + 1, r.w, 1}, kLight);
            continue;
        }
        std::uint32_t colour = kText;
        if (i == hotItem_) {
            fill(canvas, r, kSelection);
            colour = kSelectedText;
        }
        chrome::drawLabel(canvas, r.x + kItemTextLeft, r.y, r.h, chrome::parseLabel(items[i].label), colour);
    }
}

}  // namespace plat
