// The staff roll: 24 scenes over the roll's music, each showing a few credits beside one of
// the roll's pictures with an effect of its own (a slide, a staggered slide, a wave, a glow),
// holding them until the scene's time on the roll's clock and fading them out. From the
// ending it cannot be cut short; from the system menu a key or a button ends it at once.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "PictureIds.h"
#include "engine/Application.h"
#include "engine/Fonts.h"
#include "engine/GroupPictureFile.h"
#include "engine/SoundManager.h"
#include "engine/TextCanvas.h"
#include "events/Scenes.h"
#include "events/Services.h"
#include "events/StaffRoll.h"
#include "events/world/StaffRollCredits.h"
#include "platform/Platform.h"
#include "ui/InputWaits.h"
#include "ui/Panel.h"

namespace qv {

namespace {

// The value is 1 + 32 + 1024, a one in each 5-bit field of a colour. 31 steps make 0x7FFF and 32
// make 0x8420, so 32 levels from 0 to 31 steps cover the full range in the fades below.
constexpr Colour kStep = 0x0421;  // one step of each channel
constexpr MusicNumber kRollMusic = 32;
constexpr std::uint8_t kNoItem = 255;
// The flags are bits. Scene 4 has 2 and draws its picture, scenes 5 and 6 have 1, which matches
// neither bit, so the picture stays up, and scene 7 has 4 and clears it. A run of scenes that
// shares a picture must therefore share its layout too, since the clearing scene wipes its own
// layout's rectangle.
constexpr int kFlagDrawPicture = 2;
constexpr int kFlagClearAfter = 4;

// One row of the roll: handler picks the effect in playScene, layout indexes kLayouts, and items
// holds credit numbers padded with kNoItem.
struct StaffRollScene {
    std::uint32_t handler;
    std::uint8_t flags;
    std::uint8_t layout;
    std::array<std::uint8_t, 9> items;
};

// The picture's place on the 800 by 512 panel; w and h serve only to clear it again. Layout 0 has
// an empty rectangle and goes with scenes whose flags are 0.
struct StaffRollLayout {
    MainWindowKey picture;
    int x, y, w, h;
};

// clang-format off
constexpr std::array<StaffRollScene, 24> kScenes = {{
    {4, 0, 0, {0, 255, 255, 255, 255, 255, 255, 255, 255}},
    {4, 2, 1, {1, 255, 255, 255, 255, 255, 255, 255, 255}},
    {4, 4, 1, {2, 255, 255, 255, 255, 255, 255, 255, 255}},
    {3, 0, 0, {3, 255, 255, 255, 255, 255, 255, 255, 255}},
    {1, 2, 2, {4, 5, 6, 7, 8, 255, 255, 255, 255}},
    {4, 1, 2, {9, 10, 11, 255, 255, 255, 255, 255, 255}},
    {2, 1, 2, {12, 13, 14, 15, 255, 255, 255, 255, 255}},
    {1, 4, 2, {16, 17, 255, 255, 255, 255, 255, 255, 255}},
    {4, 2, 4, {18, 255, 255, 255, 255, 255, 255, 255, 255}},
    {2, 1, 4, {19, 20, 255, 255, 255, 255, 255, 255, 255}},
    {4, 4, 4, {21, 255, 255, 255, 255, 255, 255, 255, 255}},
    {2, 2, 3, {22, 255, 255, 255, 255, 255, 255, 255, 255}},
    {4, 1, 3, {23, 255, 255, 255, 255, 255, 255, 255, 255}},
    {1, 4, 3, {24, 25, 26, 255, 255, 255, 255, 255, 255}},
    {4, 2, 5, {27, 28, 29, 255, 255, 255, 255, 255, 255}},
    {1, 1, 5, {30, 255, 255, 255, 255, 255, 255, 255, 255}},
    {2, 4, 5, {31, 32, 33, 34, 35, 36, 255, 255, 255}},
    {4, 2, 6, {37, 255, 255, 255, 255, 255, 255, 255, 255}},
    {4, 1, 6, {38, 39, 40, 41, 42, 255, 255, 255, 255}},
    {4, 4, 6, {43, 44, 45, 255, 255, 255, 255, 255, 255}},
    {4, 2, 7, {46, 255, 255, 255, 255, 255, 255, 255, 255}},
    {4, 4, 7, {47, 48, 255, 255, 255, 255, 255, 255, 255}},
    {4, 2, 8, {49, 255, 255, 255, 255, 255, 255, 255, 255}},
    {4, 4, 8, {50, 51, 52, 53, 54, 55, 56, 57, 58}},
}};
// The layouts' pictures are the roll's eight pictures of the main window's group file.
constexpr MainWindowKey kRoll = pic::mainwin::StaffRollPictures;
constexpr std::array<StaffRollLayout, 9> kLayouts = {{
    {kRoll + 3, 0, 0, 0, 0},         {kRoll + 3, 16, 16, 320, 476},   {kRoll, 16, 16, 288, 476},
    {kRoll + 1, 496, 16, 288, 476},  {kRoll + 4, 464, 16, 320, 476},  {kRoll + 2, 496, 16, 288, 476},
    {kRoll + 6, 200, 16, 400, 260},  {kRoll + 7, 100, 64, 600, 180},  {kRoll + 5, 16, 16, 320, 476},
}};
// Milliseconds from startTick, not lengths of scenes: scene 1 starts to fade at 12726, which is
// 6334 after scene 0. The times must rise and stay one to one with kScenes.
constexpr std::array<std::uint32_t, 24> kSceneEndTimes = {
    6392,  12726, 18911, 25241, 33056,  39872,  47551,  53932,  60486,  67181,  73401,  79916,
    86107, 92317, 99491, 105556, 114141, 120741, 127591, 134222, 140666, 147171, 153551, 161016};
// clang-format on

// The roll's state.
bool noSkip = true;
// Set by playStaffRoll after the opening pause, and needed before any call of waitUntilSceneTime.
std::uint32_t startTick = 0;
// Both the loop counter of playStaffRoll and the index by which waitUntilSceneTime finds the
// current end time. After the last scene it is 24, one past the table, so that wait must not be
// called then.
std::uint8_t sceneIndex = 0;
// Where each credit stands; a centred axis is fixed at its first rendering.
std::array<std::int32_t, kCreditItemCount> creditX{};
std::array<std::int32_t, kCreditItemCount> creditY{};
// Never reset, so a credit keeps its first place when the roll is played again.
std::array<bool, kCreditItemCount> creditPlaced{};

// A negative number is left off the line; without a back end nothing is logged.
void logStaffRoll(const char* what, int number = -1) {
    if (!plat::hasBackend()) return;
    std::string line = std::string("staff roll ") + what;
    if (number >= 0) line += " " + std::to_string(number);
    plat::backend().log(line);
}

// noSkip is tested first, so a roll that cannot be cut short does not even ask for a key.
bool skipRequested() {
    if (noSkip) return false;
    const plat::WindowHandle window = sceneWindow();
    return takeKey(window) != 0 || isMouseButtonDown(window) != 0;
}

// The sum is done in int because an unsigned 16-bit result would wrap to a bright colour when
// level exceeds p. The floor applies to the whole value, not to each channel.
std::uint16_t subtractFloored(std::uint16_t p, std::uint16_t level, std::uint16_t floor) {
    const int value = static_cast<int>(p) - static_cast<int>(level);
    return value < floor ? floor : static_cast<std::uint16_t>(value);
}

// The wave's 72 steps of five degrees, 10000 x sin.
int wave(int k) {
    static const std::array<int, 72> table = [] {
        std::array<int, 72> t{};
        for (int i = 0; i < 72; ++i)
            t[i] = static_cast<int>(std::lround(10000.0 * std::sin(i * 5.0 * 3.14159265358979 / 180.0)));
        return t;
    }();
    // The double remainder brings a negative step into the table as well: -1 becomes 71.
    return table[static_cast<std::size_t>(((k % 72) + 72) % 72)];
}

// Renders the credits of a scene to pixel blocks and plays them on the panel. The effects return 1
// when they ran to their end and 0 when skipped, and each caller must pass the 0 on at once so
// that playStaffRoll can stop.
class Roll {
public:
    explicit Roll(PanelWindow& panel) : panel_(panel) {}

    // Holds the pixels but not the place, which x() and y() read from creditX and creditY; these
    // are valid because render fills them before it returns an Image.
    struct Image {
        std::uint32_t item = 0;
        int w = 0, h = 0;
        std::vector<Colour> pixels;
        int x() const { return creditX[item]; }
        int y() const { return creditY[item]; }
    };

    void fill(int x, int y, int w, int h) {
        beginDraw(panel_);
        panel_.fillRect(x, y, w, h, 0, kRasterCopy, kNearBlack);
        endDraw(panel_);
    }
    void draw(int x, int y, int w, int h, const std::vector<Colour>& pixels) {
        beginDraw(panel_);
        panel_.drawPixels(x, y, w, h, kRasterTransparent, pixels.data());
        endDraw(panel_);
    }
    // Pixels of 0 are the gaps around the letters and stay 0. Letters sink no lower than
    // kNearBlack, the colour of the background, so a level of 0x7FFF makes them vanish into it.
    static std::vector<Colour> recoloured(const Image& image, Colour level) {
        std::vector<Colour> out(image.pixels.size());
        for (std::size_t i = 0; i < out.size(); ++i) {
            out[i] = image.pixels[i] == 0 ? 0 : subtractFloored(image.pixels[i], level, kNearBlack);
        }
        return out;
    }

    // Uses the panel as scratch space: the text is printed in white on 0, read back, shaded in
    // memory, and its rectangle painted over with the background. An axis below 0 means centred,
    // and such a credit is printed at 0 on that axis meanwhile.
    Image render(std::uint32_t item) {
        const CreditItem& c = creditItem(item);
        const CreditNameStyle style = creditNameStyle(item);
        const int w = creditItemWidth(item);
        const int h = creditItemHeight(item);
        const int x0 = std::max(0, c.x);
        const int y0 = std::max(0, c.y);
        std::vector<Colour> pixels(static_cast<std::size_t>(w * h));
        beginDraw(panel_);
        panel_.fillRect(x0, y0, w, h, 0, kRasterCopy, 0);
        selectFont(kFontMincho16);
        panel_.setTextColour(kRasterTransparent, kWhite, 0);
        int row = 0;
        for (const char* heading : c.headings) {
            if (heading == nullptr) continue;
            panel_.printText(x0, y0 + kCreditHeadingLine * row, heading, kNoTextLimit);
            ++row;
        }
        selectFont(style.font);
        panel_.printText(x0 + 16, y0 + kCreditHeadingLine * row, c.name, kNoTextLimit);
        restoreFont();
        panel_.readPixels(x0, y0, w, h, pixels.data());
        // Each band (a heading line, then the name) shades down from white two rows at a time.
        std::vector<int> bands(static_cast<std::size_t>(row), kCreditHeadingLine);
        bands.push_back(style.lineHeight);
        int top = 0;
        for (const int band : bands) {
            // The second test keeps the writes inside pixels if the bands add up to more than the
            // item's height.
            for (int r = 0; r < band && top + r < h; ++r) {
                // Rows 0 and 1 of a band lose one step, rows 2 and 3 two, and so on; the next band
                // starts again near white.
                const auto colour = static_cast<Colour>(kWhite - kStep * (r / 2 + 1));
                for (int x = 0; x < w; ++x) {
                    Colour& p = pixels[static_cast<std::size_t>((top + r) * w + x)];
                    // Whatever is not exactly white becomes 0, so the block holds nothing but
                    // shaded letters and gaps.
                    p = p == kWhite ? colour : 0;
                }
            }
            top += band;
        }
        panel_.fillRect(x0, y0, w, h, 0, kRasterCopy, kNearBlack);
        endDraw(panel_);
        // A credit 300 wide with a negative x gets (800 - 300) / 2 = 250.
        if (!creditPlaced[item]) {
            creditX[item] = c.x < 0 ? (800 - w) / 2 : c.x;
            creditY[item] = c.y < 0 ? (512 - h) / 2 : c.y;
            creditPlaced[item] = true;
        }
        return {item, w, h, std::move(pixels)};
    }

    // 32 steps down to the background at the images' places; 0 when skipped.
    int fadeOut(const std::vector<Image>& images, int framesPerStep) {
        // The last step is 31, a level of 0x7FFF, which leaves the letters in the background's
        // colour. The same pixels are overdrawn at each step, so no clearing is needed.
        for (int step = 0; step < 32; ++step) {
            for (const Image& image : images) {
                draw(image.x(), image.y(), image.w, image.h, recoloured(image, static_cast<Colour>(kStep * step)));
            }
            if (waitOrSkip(framesPerStep) != 0) return 0;
        }
        return 1;
    }

    // The common end of the slides and the glow: the credits stay as last drawn until the scene's
    // end time, then fade.
    int hold(const std::vector<Image>& images, int framesPerStep = 1) {
        if (waitUntilSceneTime() != 0) return 0;
        return fadeOut(images, framesPerStep);
    }

    int showCreditItems(const std::vector<Image>& images) {
        for (const Image& image : images) draw(image.x(), image.y(), image.w, image.h, image.pixels);
        return 1;
    }

    // A frame of a slide: each image not yet home is cleared, moved 2 pixels toward its place
    // and drawn with its copy; 1 when one moved.
    bool slideFrame(const std::vector<Image>& images, std::vector<int>& xs, const std::vector<bool>& active,
                    const std::vector<std::vector<Colour>>& copies) {
        bool moved = false;
        for (std::size_t i = 0; i < images.size(); ++i) {
            const Image& image = images[i];
            // An image that has come home is not drawn again, so it keeps the brightness of its
            // last move. A slide must therefore last longer than its fade-in: here 120 pixels take
            // 60 frames against 32 levels.
            if (!active[i] || xs[i] == image.x()) continue;
            const int step = xs[i] > image.x() ? -2 : 2;
            // The old place and 2 pixels on the side it leaves.
            fill(step < 0 ? xs[i] : xs[i] - 2, image.y(), image.w + 2, image.h);
            xs[i] += step;
            // Stops an overshoot when the distance is odd; otherwise the image would swing around
            // its place and the slide would not end.
            if ((step < 0 && xs[i] < image.x()) || (step > 0 && xs[i] > image.x())) xs[i] = image.x();
            draw(xs[i], image.y(), image.w, image.h, copies[i]);
            moved = true;
        }
        return moved;
    }

    // Even images come from 120 pixels to the right and odd ones from the left, all starting
    // together and brightening as they move.
    int slideInAlternate(const std::vector<Image>& images) {
        std::vector<int> xs;
        for (std::size_t i = 0; i < images.size(); ++i) xs.push_back(images[i].x() + (i % 2 == 0 ? 120 : -120));
        const std::vector<bool> active(images.size(), true);
        std::uint32_t f = 0;
        for (;;) {
            std::vector<std::vector<Colour>> copies;
            // The level falls from 0x7FFF to 0 over the first 32 frames and stays 0 for the rest
            // of the slide.
            const auto level = static_cast<Colour>(f < 0x8000 ? 0x7FFF - f : 0);
            for (const Image& image : images) copies.push_back(recoloured(image, level));
            if (f < 0x8420) f += kStep;
            if (!slideFrame(images, xs, active, copies)) break;
            if (waitOrSkip(1) != 0) return 0;
        }
        return hold(images);
    }

    // The images all come from the right, the last one first, 20 frames apart. A counter above 31
    // is a delay; from 31 down it is also the number of steps still to brighten.
    int slideInStaggered(const std::vector<Image>& images) {
        const auto count = static_cast<int>(images.size());
        std::vector<int> xs, counters;
        for (int j = 0; j < count; ++j) {
            xs.push_back(images[static_cast<std::size_t>(j)].x() + 120);
            // With four images the counters start at 111, 91, 71 and 51, so the last image sets
            // off in frame 20 and the first in frame 80.
            counters.push_back(20 * (count - j) + 31);
        }
        for (;;) {
            std::vector<std::vector<Colour>> copies;
            std::vector<bool> active;
            bool waiting = false;
            for (int j = 0; j < count; ++j) {
                int& counter = counters[static_cast<std::size_t>(j)];
                if (counter > 0) --counter;
                active.push_back(counter <= 31);
                waiting = waiting || counter > 31;
                copies.push_back(recoloured(images[static_cast<std::size_t>(j)],
                                            static_cast<Colour>(std::min(counter, 31) * kStep)));
            }
            const bool moved = slideFrame(images, xs, active, copies);
            // Nothing moves in the first 19 frames, so without the test of waiting the loop would
            // end before any image had appeared.
            if (!moved && !waiting) break;
            if (waitOrSkip(1) != 0) return 0;
        }
        return hold(images);
    }

    // Brings in one image after another, each row shifted sideways by a sine: first the image
    // rises from its bottom edge, then the wave dies down.
    int waveIn(const std::vector<Image>& images) {
        for (const Image& image : images) {
            const int w = image.w, h = image.h, x = image.x(), y = image.y();
            auto drawRow = [&](int r, int atY, int shift) {
                beginDraw(panel_);
                panel_.drawPixels(x + shift, atY, w, 1, kRasterTransparent,
                                  image.pixels.data() + static_cast<std::size_t>(r * w));
                endDraw(panel_);
            };
            for (int d = 0; d < h; ++d) {
                // The shift reaches 8 pixels at most, so 8 more are cleared on either side.
                fill(x - 8, y, w + 16, h);
                // Row d sits on the bottom line and row 0 is d lines above it. A row adds 4.5
                // table steps, or 22.5 degrees, so a full wave spans 16 rows.
                for (int r = 0; r <= d; ++r) drawRow(r, y + h - 1 - d + r, wave((r + d) * 9 / 2) * 8 / 10000);
                if (waitOrSkip(1) != 0) return 0;
            }
            // The phase h + r - 1 is that of the last rising frame, where d was h - 1, so the wave
            // does not jump. Only its height shrinks, and the pass with 0 leaves the image
            // straight.
            for (int a = 7; a >= 0; --a) {
                fill(x - 8, y, w + 16, h);
                for (int r = 0; r < h; ++r) drawRow(r, y + r, wave((h + r - 1) * 9 / 2) * a / 10000);
                if (waitOrSkip(1) != 0) return 0;
            }
        }
        if (waitUntilSceneTime() != 0) return 0;
        return fadeOut(images, 3);
    }

    // First the letters and four copies one pixel off brighten together, which gives thick
    // letters; after a short pause the copies fade and leave the sharp text.
    int glowIn(const std::vector<Image>& images) {
        static constexpr std::array<std::array<int, 2>, 4> kHalo = {{{1, 0}, {-1, 0}, {0, -1}, {0, 1}}};
        for (std::uint32_t f = 0; f < 0x8420; f += kStep) {
            const auto level = static_cast<Colour>(0x7FFF - std::min<std::uint32_t>(f, 0x7FFF));
            for (const Image& image : images) {
                const std::vector<Colour> copy = recoloured(image, level);
                for (const auto& o : kHalo) draw(image.x() + o[0], image.y() + o[1], image.w, image.h, copy);
                draw(image.x(), image.y(), image.w, image.h, copy);
            }
            if (waitOrSkip(1) != 0) return 0;
        }
        if (waitOrSkip(10) != 0) return 0;
        for (int step = 0; step < 32; ++step) {
            for (const Image& image : images) {
                const std::vector<Colour> halo = recoloured(image, static_cast<Colour>(kStep * step));
                // The halo reaches one pixel beyond the image on each side. The text is drawn
                // after the halo so that it stays on top at full brightness.
                fill(image.x() - 1, image.y() - 1, image.w + 2, image.h + 2);
                for (const auto& o : kHalo) draw(image.x() + o[0], image.y() + o[1], image.w, image.h, halo);
                draw(image.x(), image.y(), image.w, image.h, image.pixels);
            }
            if (waitOrSkip(1) != 0) return 0;
        }
        return hold(images);
    }

    // The order matters: render paints over its scratch rectangle, so all credits are rendered
    // before the scene's picture is drawn. Returns 0 when the scene was skipped, in which case the
    // picture is not cleared.
    int playScene(std::uint32_t s) {
        const StaffRollScene& scene = kScenes[s];
        std::vector<Image> images;
        for (const std::uint8_t item : scene.items) {
            // Padding is passed over rather than ending the list, and the second test keeps a
            // number from indexing past the credit arrays.
            if (item != kNoItem && item < kCreditItemCount) images.push_back(render(item));
        }
        const StaffRollLayout& layout = kLayouts[scene.layout];
        if ((scene.flags & kFlagDrawPicture) != 0) {
            beginDraw(panel_);
            mainWindowGroup.drawGroupPicture(layout.picture, layout.x, layout.y, kRasterCopy, panel_);
            endDraw(panel_);
        }
        int shown = 1;
        switch (scene.handler) {
            case 0: shown = showCreditItems(images); break;
            case 1: shown = slideInAlternate(images); break;
            case 2: shown = slideInStaggered(images); break;
            case 3: shown = waveIn(images); break;
            default: shown = glowIn(images); break;
        }
        if (shown == 0) return 0;
        if ((scene.flags & kFlagClearAfter) != 0) fill(layout.x, layout.y, layout.w, layout.h);
        // The result is not used: input here does not end the roll by itself, only the checks of
        // waitOrSkip and waitUntilSceneTime do.
        waitSecondsOrInput(1, sceneWindow());
        return 1;
    }

private:
    PanelWindow& panel_;
};

}  // namespace

// Input is checked before each frame and once more after the last, so even a wait of 0 frames
// pumps a message and can report a skip.
int waitOrSkip(int frames) {
    pumpOneMessage();
    for (int i = 0; i < frames; ++i) {
        if (skipRequested()) return 1;
        waitFrames(1);
    }
    return skipRequested() ? 1 : 0;
}

int waitUntilSceneTime() {
    for (;;) {
        pumpOneMessage();
        if (skipRequested()) return 1;
        // The unsigned difference stays right when the tick count wraps. A scene whose effect ran
        // late returns at once, so delays do not add up against the music.
        if (currentTickCount() - startTick >= kSceneEndTimes[sceneIndex]) return 0;
        waitFrames(1);
    }
}

// Gives 0 for a scene number of 24 or more.
std::uint32_t staffRollSceneEndTime(std::uint32_t scene) {
    return scene < kSceneEndTimes.size() ? kSceneEndTimes[scene] : 0;
}

// Runs the scenes in order on a panel of its own. skipOff other than 0 keeps input from ending the
// roll, and finalPause other than 0 holds the panel for 240 frames after the last scene.
void playStaffRoll(std::uint32_t skipOff, std::uint32_t finalPause) {
    if (!canShowScenes()) return;
    noSkip = skipOff != 0;
    PanelWindow panel;
    panel.openPanel(0, 0, 800, 512, 0, 0, sceneWindow());
    beginDraw(panel);
    panel.fillRect(0, 0, 800, 512, 0, kRasterCopy, kNearBlack);
    endDraw(panel);
    playMusic(kRollMusic, 0, 0);
    logStaffRoll("start");
    bool skipped = waitOrSkip(100) != 0;
    if (!skipped) {
        // The clock starts after the pause of 100 frames, while the music is already playing; the
        // end times count from here.
        startTick = currentTickCount();
        Roll roll(panel);
        for (sceneIndex = 0; sceneIndex < kScenes.size(); ++sceneIndex) {
            logStaffRoll("scene", sceneIndex);
            if (roll.playScene(sceneIndex) == 0) {
                skipped = true;
                break;
            }
        }
        if (!skipped && finalPause != 0) skipped = waitOrSkip(240) != 0;
    }
    logStaffRoll(skipped ? "skipped" : "end");
    // The key or the button that cut the roll short is not taken for what comes after it.
    if (skipped) waitNoInput(sceneWindow());
    panel.hide();
}

}  // namespace qv
