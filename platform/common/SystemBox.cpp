/*
 * Composes a message box with icon, text, buttons and an optional caption bar, and takes it from
 * layout through input to an answer. The constructor splits the text into paragraphs; place() or
 * placeAlone() then breaks these into lines and stores absolute positions, which the hit tests and
 * draw() read, so one of the two has to run first. The input handlers return the area to repaint
 * and, once the user has decided, the answer. A non-zero answer_ ends the box: from then on the
 * handlers ignore input.
 */
#include "platform/SystemBox.h"

#include <algorithm>

#include "ChromeDraw.h"
#include "ChromeText.h"

namespace plat {
namespace {

constexpr std::uint32_t kCaptionBar = 0x000080;
constexpr std::uint32_t kCaptionText = 0xFFFFFF;
constexpr std::uint32_t kWarningYellow = 0xFFFF00;
constexpr std::uint32_t kInformationBlue = 0x0000FF;

constexpr int kFrame = 3;  // the raised edge and a line of face round the box
constexpr int kCaptionHeight = 18;
constexpr int kCaptionTextLeft = 4;
constexpr int kCloseWidth = 16;
constexpr int kCloseHeight = 14;
constexpr int kMargin = 12;
constexpr int kIconSize = 32;
constexpr int kIconGap = 12;
constexpr int kLineHeight = 16;
constexpr int kButtonHeight = 23;
constexpr int kButtonMinWidth = 75;
constexpr int kButtonPadding = 16;
constexpr int kButtonGap = 6;
constexpr int kButtonsTop = 14;  // between the text and the buttons
constexpr int kPlaceMargin = 8;  // kept free round the box where the area allows
constexpr int kMinTextWidth = 96;

// Every path returns at least one button, also for a value outside the three cases. key() relies
// on that: it answers with button(focus_) and divides by the button count.
std::vector<SystemBox::Button> buttonsOf(BoxButtons buttons) {
    switch (buttons) {
        case BoxButtons::Ok: return {{kIdOk, "OK"}};
        case BoxButtons::OkCancel: return {{kIdOk, "OK"}, {kIdCancel, "キャンセル"}};
        case BoxButtons::RetryCancel: return {{kIdRetry, "再試行"}, {kIdCancel, "キャンセル"}};
    }
    return {{kIdOk, "OK"}};
}

int buttonWidth(const SystemBox::Button& b) {
    using namespace chrome;
    return std::max(kButtonMinWidth, labelWidth(plainLabel(b.label)) + kButtonPadding);
}

PixelRect inset(const PixelRect& r, int by) { return {r.x + by, r.y + by, r.w - 2 * by, r.h - 2 * by}; }

PixelRect moved(const PixelRect& r, int dx, int dy) { return {r.x + dx, r.y + dy, r.w, r.h}; }

// A text broken into lines no wider than width, character by character (the texts are
// Japanese, without spaces to break at).
void breakLines(const std::u32string& text, int width, std::vector<std::u32string>& out) {
    using namespace chrome;
    std::u32string line;
    int used = 0;
    for (char32_t c : text) {
        const int w = charWidth(c);
        // A line breaks before the character that would overrun it: at width 20, with characters 8
        // wide, two fit (16) and the third (24) starts a new line. The empty test lets a character
        // wider than the whole line stand by itself without a blank line before it.
        if (!line.empty() && used + w > width) {
            out.push_back(std::move(line));
            line.clear();
            used = 0;
        }
        line.push_back(c);
        used += w;
    }
    // The rest goes out even when empty, so an empty paragraph keeps its blank line.
    out.push_back(std::move(line));
}

// Every other pixel round r: the focus mark of a button.
void dottedFrame(const PixelCanvas& canvas, const PixelRect& r) {
    using namespace chrome;
    for (int x = r.x; x < r.x + r.w; ++x) {
        if ((x - r.x) % 2 == 0) {
            plot(canvas, x, r.y, kDark);
            plot(canvas, x, r.y + r.h - 1, kDark);
        }
    }
    for (int y = r.y; y < r.y + r.h; ++y) {
        if ((y - r.y) % 2 == 0) {
            plot(canvas, r.x, y, kDark);
            plot(canvas, r.x + r.w - 1, y, kDark);
        }
    }
}

}  // namespace

// Positions count from the box's own top left corner; placeAt() turns them into canvas positions.
struct SystemBox::Layout {
    int width = 0, height = 0;
    std::vector<std::u32string> lines;
    int textX = 0, textY = 0, iconX = 0, iconY = 0;
    std::vector<PixelRect> buttons;
};

SystemBox::SystemBox(std::string_view caption, std::string_view text, BoxIcon icon, BoxButtons buttons)
    : caption_(caption), icon_(icon), buttons_(buttonsOf(buttons)) {
    // Splits at each newline and drops carriage returns. Empty text gives one empty paragraph, and
    // a newline at the end gives an empty last one, as substr() accepts a start equal to the
    // length.
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        std::string line(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        std::erase(line, '\r');
        paragraphs_.push_back(std::move(line));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
}

SystemBox SystemBox::about() {
    std::string text;
    for (const std::string& line : aboutLines()) text += (text.empty() ? "" : "\n") + line;
    return SystemBox(aboutCaption(), text, BoxIcon::Information, BoxButtons::Ok);
}

// Escape, the close button and dismiss() share this answer: Cancel where there is such a button,
// otherwise OK, so closing a box with a lone OK counts as OK.
int SystemBox::escapeAnswer() const {
    for (const Button& b : buttons_) {
        if (b.answer == kIdCancel) return kIdCancel;
    }
    return kIdOk;
}

SystemBox::Layout SystemBox::layoutFor(int areaWidth, bool captionBar) const {
    using namespace chrome;
    Layout l;
    const int top = kFrame + (captionBar ? kCaptionHeight : 0);
    const int iconSpace = kIconSize + kIconGap;
    // Takes the outer margins, the frame with the inner margins, and the icon's room off the area:
    // 640 - 16 - 30 - 44 = 550. For a narrow area the floor of 96 wins, and the box may then be
    // wider than the area.
    const int maxText = std::max(kMinTextWidth, areaWidth - 2 * kPlaceMargin - 2 * (kFrame + kMargin) - iconSpace);
    int textWidth = 0;
    for (const std::string& paragraph : paragraphs_) breakLines(plainLabel(paragraph).text, maxText, l.lines);
    for (const std::u32string& line : l.lines) textWidth = std::max(textWidth, labelWidth(Label{line}));
    const int textHeight = static_cast<int>(l.lines.size()) * kLineHeight;
    const int contentHeight = std::max(kIconSize, textHeight);

    int rowWidth = 0;
    for (const Button& b : buttons_) rowWidth += buttonWidth(b) + (rowWidth > 0 ? kButtonGap : 0);
    // The last 4 covers the two free pixels on either side of the close button, as closeRect() and
    // draw() leave them.
    const int captionWidth = captionBar ? labelWidth(plainLabel(caption_)) + 2 * kCaptionTextLeft + kCloseWidth + 4 : 0;
    l.width = std::max(
        {2 * (kFrame + kMargin) + iconSpace + textWidth, 2 * (kFrame + kMargin) + rowWidth, 2 * kFrame + captionWidth});
    l.height = top + kMargin + contentHeight + kButtonsTop + kButtonHeight + kMargin + kFrame;

    l.iconX = kFrame + kMargin;
    l.iconY = top + kMargin;
    l.textX = l.iconX + iconSpace;
    // Text shorter than the icon is centred beside it: one line of 16 starts (32 - 16) / 2 = 8
    // lower. From two lines on, it starts level with the icon's top.
    l.textY = top + kMargin + std::max(0, (kIconSize - textHeight) / 2);
    int x = (l.width - rowWidth) / 2;
    const int y = top + kMargin + contentHeight + kButtonsTop;
    for (const Button& b : buttons_) {
        const int w = buttonWidth(b);
        l.buttons.push_back({x, y, w, kButtonHeight});
        x += w + kButtonGap;
    }
    return l;
}

void SystemBox::place(const PixelRect& area, bool captionBar) {
    Layout l = layoutFor(area.w, captionBar);
    // A box larger than the area gets an offset of 0 instead of a negative one, so its top left
    // corner stays inside the area.
    const int x = area.x + std::max(0, (area.w - l.width) / 2);
    const int y = area.y + std::max(0, (area.h - l.height) / 2);
    placeAt(std::move(l), x, y, captionBar);
}

void SystemBox::placeAlone(int areaWidth) { placeAt(layoutFor(areaWidth, false), 0, 0, false); }

// Replaces the geometry but leaves the focus, the pressed part and the answer alone, so a box can
// be placed again while in use.
void SystemBox::placeAt(Layout l, int x, int y, bool captionBar) {
    captionBar_ = captionBar;
    rect_ = {x, y, l.width, l.height};
    lines_ = std::move(l.lines);
    textX_ = x + l.textX;
    textY_ = y + l.textY;
    iconX_ = x + l.iconX;
    iconY_ = y + l.iconY;
    buttonRects_.clear();
    for (const PixelRect& r : l.buttons) buttonRects_.push_back(moved(r, x, y));
}

PixelRect SystemBox::buttonRect(int i) const {
    return i >= 0 && i < static_cast<int>(buttonRects_.size()) ? buttonRects_[static_cast<std::size_t>(i)]
                                                               : PixelRect{};
}

PixelRect SystemBox::closeRect() const {
    if (!captionBar_ || rect_.w == 0) return {};
    return {rect_.x + rect_.w - kFrame - 2 - kCloseWidth, rect_.y + kFrame + (kCaptionHeight - kCloseHeight) / 2,
            kCloseWidth, kCloseHeight};
}

// Gives a button index, kClosePart, or -1 for none. kClosePart has to be below -1, since
// mouseDown() takes 0 and up for buttons and -1 for a miss.
int SystemBox::partAt(int x, int y) const {
    using namespace chrome;
    for (int i = 0; i < buttonCount(); ++i) {
        if (contains(buttonRect(i), x, y)) return i;
    }
    return contains(closeRect(), x, y) ? kClosePart : -1;
}

PixelRect SystemBox::partRect(int part) const { return part == kClosePart ? closeRect() : buttonRect(part); }

// The answers have to be non-zero, as 0 in answer_ means the box is still open. The whole box is
// handed back as the area to repaint.
SystemBox::Outcome SystemBox::answerWith(int answer) {
    answer_ = answer;
    pressed_ = -1;
    return Outcome{answer, rect_};
}

SystemBox::Outcome SystemBox::mouseMove(int x, int y) {
    Outcome out;
    if (answer_ != 0 || pressed_ == -1) return out;
    // A held button shows pressed only while the pointer is on it.
    const bool inside = partAt(x, y) == pressed_;
    if (inside != pressedInside_) {
        pressedInside_ = inside;
        out.dirty = partRect(pressed_);
    }
    return out;
}

SystemBox::Outcome SystemBox::mouseDown(int x, int y) {
    using namespace chrome;
    Outcome out;
    if (answer_ != 0) return out;
    const int part = partAt(x, y);
    if (part == -1) return out;
    pressed_ = part;
    pressedInside_ = true;
    out.dirty = partRect(part);
    if (part >= 0 && part != focus_) {
        // The focus (and the default frame) moves to a button as it is pressed.
        out.dirty = unite(out.dirty, buttonRect(focus_));
        focus_ = part;
    }
    return out;
}

SystemBox::Outcome SystemBox::mouseUp(int x, int y) {
    Outcome out;
    if (answer_ != 0 || pressed_ == -1) return out;
    const int part = pressed_;
    // The press ends here whatever follows: only a release on the part that was pressed answers,
    // and one elsewhere just repaints that part as raised.
    pressed_ = -1;
    if (partAt(x, y) == part) return answerWith(part == kClosePart ? escapeAnswer() : button(part).answer);
    out.dirty = partRect(part);
    return out;
}

SystemBox::Outcome SystemBox::key(int vk, bool down, bool shift) {
    using namespace chrome;
    Outcome out;
    if (answer_ != 0 || !down) return out;
    int step = 0;
    switch (vk) {
        case VK_RETURN:
        case VK_SPACE: return answerWith(button(focus_).answer);
        case VK_ESCAPE: return dismiss();
        case VK_TAB: step = shift ? -1 : 1; break;
        case VK_RIGHT:
        case VK_DOWN: step = 1; break;
        case VK_LEFT:
        case VK_UP: step = -1; break;
        default: return out;
    }
    const int n = buttonCount();
    // Adding n before the second remainder brings a negative step back into range: with two
    // buttons, 0 with step -1 gives (-1 + 2) % 2 = 1. A lone button leads back to itself and
    // nothing is repainted.
    const int next = ((focus_ + step) % n + n) % n;
    if (next == focus_) return out;
    out.dirty = unite(buttonRect(focus_), buttonRect(next));
    focus_ = next;
    return out;
}

SystemBox::Outcome SystemBox::dismiss() {
    if (answer_ != 0) return {};
    return answerWith(escapeAnswer());
}

void SystemBox::drawButton(const PixelCanvas& canvas, int i) const {
    using namespace chrome;
    const PixelRect r = buttonRect(i);
    const bool focused = i == focus_;
    const bool down = i == pressed_ && pressedInside_;
    PixelRect face = r;
    if (focused) {
        // The default button's black frame.
        edge(canvas, r, kDark, kDark);
        // The face shrinks to make room for the frame, while the label is still centred in r, so
        // it does not move when the focus comes or goes.
        face = inset(r, 1);
    }
    fill(canvas, face, kFace);
    if (down) {
        edge(canvas, face, kShadow, kShadow);
    } else {
        edge(canvas, face, kLight, kDark);
        edge(canvas, inset(face, 1), kFace, kShadow);
    }
    const Label label = plainLabel(button(i).label);
    const int shift = down ? 1 : 0;
    drawLabel(canvas, r.x + (r.w - labelWidth(label)) / 2 + shift, r.y + shift, r.h, label, kText);
    if (focused) dottedFrame(canvas, inset(r, 4));
}

void SystemBox::drawCloseButton(const PixelCanvas& canvas) const {
    using namespace chrome;
    const PixelRect r = closeRect();
    const bool down = pressed_ == kClosePart && pressedInside_;
    fill(canvas, r, kFace);
    if (down) {
        edge(canvas, r, kDark, kLight);
        edge(canvas, inset(r, 1), kShadow, kFace);
    } else {
        edge(canvas, r, kLight, kDark);
        edge(canvas, inset(r, 1), kFace, kShadow);
    }
    // The cross: two strokes of two pixels, eight wide and seven high.
    const int shift = down ? 1 : 0;
    const int x0 = r.x + 4 + shift, y0 = r.y + 3 + shift;
    for (int k = 0; k < 7; ++k) {
        for (int t = 0; t < 2; ++t) {
            plot(canvas, x0 + k + t, y0 + k, kDark);
            plot(canvas, x0 + 6 - k + t, y0 + k, kDark);
        }
    }
}

void SystemBox::drawIcon(const PixelCanvas& canvas, int x, int y) const {
    using namespace chrome;
    if (icon_ == BoxIcon::Warning) {
        // A yellow triangle with a black rim and an exclamation mark.
        constexpr int kTop = 1, kBottom = 30;
        for (int row = kTop; row <= kBottom; ++row) {
            // half grows from 0 at row 1 to 29 * 15 / 29 = 15 at row 30, so the triangle widens
            // from columns 15 and 16 to the full 0 to 31.
            const int half = (row - kTop) * 15 / (kBottom - kTop);
            const int left = 15 - half, right = 16 + half;
            for (int col = left; col <= right; ++col) {
                const bool rim = row == kBottom || col == left || col == right || (row == kTop);
                plot(canvas, x + col, y + row, rim ? kDark : kWarningYellow);
            }
        }
        fill(canvas, {x + 14, y + 10, 4, 12}, kDark);
        fill(canvas, {x + 14, y + 24, 4, 3}, kDark);
        return;
    }
    // A white disc with a dark rim and a blue "i".
    for (int row = 0; row < kIconSize; ++row) {
        for (int col = 0; col < kIconSize; ++col) {
            // The centre lies between pixels 15 and 16, and doubling keeps the sums in whole
            // numbers. The radii double too: 30 stands for 15. In row 15, column 0 gives 31 * 31 +
            // 1 = 962 and is left out, column 1 gives 842 and is rim, column 2 gives 730 and is
            // white.
            const int dx = 2 * col - 31, dy = 2 * row - 31;  // twice the distance from the centre
            const int d2 = dx * dx + dy * dy;
            if (d2 > 30 * 30) continue;
            plot(canvas, x + col, y + row, d2 > 28 * 28 ? kDark : kLight);
        }
    }
    fill(canvas, {x + 14, y + 6, 4, 4}, kInformationBlue);
    fill(canvas, {x + 14, y + 12, 4, 13}, kInformationBlue);
    fill(canvas, {x + 12, y + 12, 2, 2}, kInformationBlue);
    fill(canvas, {x + 12, y + 23, 8, 2}, kInformationBlue);
}

void SystemBox::draw(const PixelCanvas& target) const {
    using namespace chrome;
    PixelCanvas canvas = target;
    // Clipping to rect_ as well leaves the pixels round the box untouched.
    canvas.clip = intersect(intersect(target.clip, {0, 0, target.width, target.height}), rect_);
    if (canvas.clip.w == 0) return;

    fill(canvas, rect_, kFace);
    edge(canvas, rect_, kFace, kDark);
    edge(canvas, inset(rect_, 1), kLight, kShadow);
    if (captionBar_) {
        const PixelRect bar{rect_.x + kFrame, rect_.y + kFrame, rect_.w - 2 * kFrame, kCaptionHeight};
        fill(canvas, bar, kCaptionBar);
        PixelCanvas inBar = canvas;
        // The caption gets a clip of its own that ends two pixels before the close button, so its
        // text cannot run under it.
        inBar.clip = intersect(canvas.clip, {bar.x, bar.y, closeRect().x - 2 - bar.x, bar.h});
        drawLabel(inBar, bar.x + kCaptionTextLeft, bar.y, bar.h, plainLabel(caption_), kCaptionText);
        drawCloseButton(canvas);
    }
    drawIcon(canvas, iconX_, iconY_);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        drawLabel(canvas, textX_, textY_ + static_cast<int>(i) * kLineHeight, kLineHeight, Label{lines_[i]}, kText);
    }
    for (int i = 0; i < buttonCount(); ++i) drawButton(canvas, i);
}

}  // namespace plat
