/*
 * Paints the pictures that accompany the story's ending and checks that the staff roll's credits
 * fit. Each scene is painted on an 800 by 512 raster or unpacked from a farm backdrop, and
 * framedView cuts the smaller framed pictures out of it, so one scene can serve several views. The
 * two full-size pictures instead take a fresh sunset course, shade its edges and set words over
 * it. Everything lands in the caller's map under fixed picture numbers. The credit check draws
 * nothing and can run on its own.
 */
#include "tools/kit/EndingArt.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Fonts.h"
#include "events/world/StaffRollCredits.h"
#include "tools/kit/GallopArt.h"
#include "tools/kit/HomeArt.h"
#include "tools/kit/TitleArt.h"
#include "tools/kit/VectorArt.h"

namespace kit {

namespace {

constexpr int kW = 800;
constexpr int kH = 512;

Shape rect(double x, double y, double w, double h) { return roundedRect(x, y, w, h, 0); }

// Words in the title's manner: a soft glow, a dark outline and the fill, centred on x.
void endingWords(Raster& r, const std::string& utf8, int font, double scale, int centreX, int top, const Paint& fill,
                 Colourf outline, Colourf glow) {
    // textMask sets w and h, so the padded size can only be worked out after it. The margin of 10
    // gives the widened and blurred copies room to spread past the letters; without it they would
    // be cut off at the mask's edge.
    int w = 0, h = 0;
    const std::vector<double> mask = textMask(sjis(utf8), font, scale, w, h);
    const int m = 10;
    const std::vector<double> padded = padMask(mask, w, h, m);
    const int pw = w + 2 * m, ph = h + 2 * m;
    // Taking the margin off again keeps the letters themselves at top, whatever m is.
    const int x = centreX - pw / 2, y = top - m;
    // Back to front: the blurred glow, the outline widened by 2, then the unwidened letters, which
    // must come last to stay visible.
    r.fillMask(blurMask(dilateMask(padded, pw, ph, 4), pw, ph, 6), pw, ph, x, y, solid(glow), 0.5);
    r.fillMask(dilateMask(padded, pw, ph, 2), pw, ph, x, y, solid(outline), 0.9);
    r.fillMask(padded, pw, ph, x, y, fill);
}

// A vertical ramp measured from the words' own top, so top and height must match where the words
// are set. With gold(40, 44), y = 62 gives t = 0.5, between the bright gold at 0.4 and the deep
// one at 0.7. The values are captured by copy because the paint outlives this call.
Paint gold(double top, double height) {
    return [=](double, double y) {
        const double t = (y - top) / height;
        return ramp(
            {{0, rgb(255, 250, 220)}, {0.4, rgb(252, 216, 120)}, {0.7, rgb(222, 150, 50)}, {1, rgb(255, 214, 120)}}, t);
    };
}

// The racecourse at sunset with the two runners pulling up, as on the title.
Raster sunsetCourse() {
    Raster r(kW, kH);
    drawTitleBackdrop(r);
    drawTitleRunners(r, 0, 1);
    return r;
}

// The same course at night under the moon, the stands' lights low.
Raster nightCourse() {
    Raster r(kW, kH);
    r.wash(verticalPaint(0, rgb(6, 10, 30), 300, rgb(56, 72, 120)));
    // The stars' places depend only on their index. They stay above y = 260, clear of the horizon
    // at 300, and fade towards it: opacity 0.9 at the top, about 0.4 at the lowest. Every ninth is
    // larger.
    for (int i = 0; i < 240; ++i) {
        const double x = artHash(static_cast<std::uint32_t>(i), 1, 77) % kW;
        const double y = artHash(static_cast<std::uint32_t>(i), 2, 77) % 260;
        r.fill(circle(x + 0.5, y + 0.5, (i % 9 == 0) ? 1.3 : 0.8), solid(rgb(255, 250, 235)),
               0.4 + 0.5 * (1 - y / 260));
    }
    r.glow(560, 110, 190, 170, rgb(120, 146, 210), 0.45);
    r.fill(circle(560, 110, 30), solid(rgb(252, 248, 222)));
    // A disc in a dark sky colour, shifted right and up, hides most of the moon and leaves a
    // crescent at its lower left. At 0.9 the hidden part still shows faintly.
    r.fill(circle(574, 102, 27), solid(rgb(10, 16, 40)), 0.9);
    r.fill(rect(0, 300, kW, 212), verticalPaint(300, rgb(24, 44, 48), 512, rgb(12, 26, 30)));
    r.fill(ellipse(400, 420, 520, 60), solid(rgb(30, 60, 58)));
    r.fill(rect(0, 392, kW, 3), solid(rgb(200, 214, 240)), 0.8);
    for (double x = 8; x < kW; x += 40) r.fill(rect(x, 388, 3, 16), solid(rgb(190, 200, 230)), 0.8);
    Galloper look;
    look.coat = look.points = rgb(26, 22, 36);
    look.silks = look.sleeves = look.cap = rgb(40, 50, 110);
    // With backlit set, drawGalloper fills the rim colour first and the dark figure slightly to
    // the left over it, leaving a moonlit edge. It also skips the face and the saddle cloth.
    GallopLight light;
    light.backlit = true;
    light.rim = rgb(190, 210, 255);
    drawGalloper(r, look, 420, 470, 0.9, 0.3, light);
    return r;
}

// Three runners at full stretch by day.
Raster daylightGallop() {
    Raster r(kW, kH);
    r.wash(verticalPaint(0, rgb(80, 150, 230), 260, rgb(214, 232, 246)));
    for (const auto& c : {Point2{160, 70}, Point2{520, 50}, Point2{700, 96}}) {
        r.fill(ellipse(c.x, c.y, 60, 14), solid(rgb(252, 252, 255)), 0.85);
        r.fill(ellipse(c.x + 26, c.y - 10, 34, 14), solid(rgb(252, 252, 255)), 0.85);
    }
    r.fill(rect(0, 240, kW, 272), verticalPaint(240, rgb(96, 170, 80), 512, rgb(56, 128, 50)));
    r.fill(rect(0, 262, kW, 4), solid(rgb(250, 250, 250)));
    for (double x = 10; x < kW; x += 50) r.fill(rect(x, 258, 4, 18), solid(rgb(240, 240, 240)));
    static const Colourf silks[3] = {rgb(200, 40, 50), rgb(40, 90, 190), rgb(240, 190, 40)};
    static const Colourf coats[3] = {rgb(126, 70, 38), rgb(76, 46, 30), rgb(168, 92, 44)};
    // The runners stand at x = 250, 400 and 550, the middle one 30 lower and so nearer the viewer.
    // The phases 0.2, 0.47 and 0.74 catch each at a different moment of the stride.
    for (int i = 0; i < 3; ++i) {
        Galloper look;
        look.coat = coats[i];
        look.silks = silks[i];
        look.number = i + 1;
        drawGalloper(r, look, 250 + i * 150, 410 + (i % 2) * 30, 0.85, 0.2 + 0.27 * i, GallopLight{});
    }
    return r;
}

// A view cut from a painted scene, framed with a fine gold rule as the title's words are.
KitPicture framedView(const Raster& scene, int x, int y, int w, int h) {
    Raster r(w, h);
    // The clamp repeats the scene's border should a view run past it. Its limits are kW and kH,
    // not the raster's own size, so scenes are expected to be 800 by 512. The views below stay
    // inside: the furthest right edge is 440 + 320 = 760, the lowest 250 + 260 = 510.
    r.wash([&](double px, double py) {
        return scene.colourAt(std::clamp(static_cast<int>(px) + x, 0, kW - 1),
                              std::clamp(static_cast<int>(py) + y, 0, kH - 1));
    });
    r.fill(combined(rect(0, 0, w, 3), rect(0, h - 3, w, 3)), solid(rgb(30, 16, 20)));
    r.fill(combined(rect(0, 0, 3, h), rect(w - 3, 0, 3, h)), solid(rgb(30, 16, 20)));
    const double inset = 5;
    r.fill(combined(rect(inset, inset, w - 2 * inset, 1.4), rect(inset, h - inset - 1.4, w - 2 * inset, 1.4)),
           solid(rgb(240, 200, 120)));
    r.fill(combined(rect(inset, inset, 1.4, h - 2 * inset), rect(w - inset - 1.4, inset, 1.4, h - 2 * inset)),
           solid(rgb(240, 200, 120)));
    // A small diamond over each corner where the gold rules cross; reaching 5 from a centre 5.5
    // in, it stays within the picture.
    for (const double px : {5.5, w - 5.5}) {
        for (const double py : {5.5, h - 5.5}) {
            r.fill(polygon({{px, py - 5}, {px + 5, py}, {px, py + 5}, {px - 5, py}}), solid(rgb(250, 220, 140)));
        }
    }
    return r.opaquePicture();
}

// Unpacks 15-bit pixels, red in the high five bits and blue in the low, so a finished picture can
// be cut like a painted scene. Each level is stretched to 0-255 in whole numbers: 31 gives 255, 16
// gives 131.
Raster fromPicture(const KitPicture& p) {
    Raster r(p.width, p.height);
    r.wash([&](double x, double y) {
        const std::uint16_t c = p.pixels[static_cast<std::size_t>(static_cast<int>(y) * p.width + static_cast<int>(x))];
        return rgb(((c >> 10) & 31) * 255 / 31, ((c >> 5) & 31) * 255 / 31, (c & 31) * 255 / 31);
    });
    return r;
}

// The finale's backdrop: the course at sunset and a word of celebration over it, the lower part
// kept quiet for the dialogue.
KitPicture finalePicture() {
    // The edges are shaded before the words go on, so the shading does not dull them. The gold's
    // first number repeats the words' top of 40; move both together.
    Raster r = sunsetCourse();
    shadeTitleEdges(r);
    endingWords(r, "おめでとうございます", qv::kFontMincho48, 0.9, 400, 40, gold(40, 44), rgb(48, 22, 26),
                rgb(255, 190, 110));
    endingWords(r, "日本一の栄冠", qv::kFontMincho32, 0.8, 400, 104, solid(rgb(255, 244, 222)), rgb(60, 28, 48),
                rgb(40, 16, 40));
    return r.opaquePicture();
}

// The last picture: the title's course in the last light, and our thanks.
KitPicture endingPicture() {
    Raster r = sunsetCourse();
    shadeTitleEdges(r);
    drawTitleLettering(r, 1, 0);
    endingWords(r, "ご愛顧ありがとうございました", qv::kFontMincho32, 0.8, 400, 168, solid(rgb(255, 244, 222)),
                rgb(60, 28, 48), rgb(40, 16, 40));
    return r.opaquePicture();
}

}  // namespace

// Entries already under these numbers are replaced and the map's others are left alone.
void addEndingPictures(std::map<int, KitPicture>& drawn) {
    const Raster sunset = sunsetCourse();
    const Raster night = nightCourse();
    const Raster gallop = daylightGallop();
    const Raster foals = fromPicture(storyFarmBackdrop(0, true));
    const Raster summer = fromPicture(storyFarmBackdrop(1, false));
    const Raster autumn = fromPicture(storyFarmBackdrop(2, false));
    // The pictures on the left and right of the credits, 288 or 320 wide, 476 high.
    drawn[0] = framedView(foals, 200, 20, 288, 476);
    drawn[1] = framedView(night, 300, 20, 288, 476);
    drawn[2] = framedView(gallop, 230, 20, 288, 476);
    drawn[3] = framedView(sunset, 440, 20, 320, 476);
    drawn[4] = framedView(summer, 260, 20, 320, 476);
    drawn[5] = framedView(autumn, 120, 20, 320, 476);
    // Above and across the credits.
    drawn[6] = framedView(gallop, 200, 250, 400, 260);
    drawn[7] = framedView(sunset, 100, 320, 600, 180);
    drawn[72] = finalePicture();
    drawn[73] = endingPicture();
}

// Stops at the first credit that does not fit, so later ones may fail too once it is mended. On
// success error is left as it was.
bool checkStaffRollCredits(std::string& error) {
    for (std::uint32_t item = 0; item < qv::kCreditItemCount; ++item) {
        if (!qv::doesCreditItemFit(item)) {
            error = "staff roll credit " + std::to_string(item) + ": " + std::to_string(qv::creditItemWidth(item)) +
                    " by " + std::to_string(qv::creditItemHeight(item)) + " pixels do not fit its room of " +
                    std::to_string(qv::kCreditPixelRoom) + " or the roll";
            return false;
        }
    }
    return true;
}

}  // namespace kit
