/*
 * Draws an emblem for each race in its table and files it in the caller's map under the race's
 * picture key. The race calendar is read once; the name and grade found there go to logoPicture,
 * which paints on a single raster from back to front: plate, sun, runner, name, grade mark. Later
 * fills cover earlier ones, so the order of the painting steps is part of the picture.
 */
#include "tools/kit/RaceLogoArt.h"

#include <algorithm>
#include <cmath>

#include "engine/Fonts.h"
#include "programme/world/RaceData.h"
#include "tools/kit/GallopArt.h"
#include "tools/kit/RaceCalendar.h"
#include "tools/kit/VectorArt.h"

namespace kit {

namespace {

// Only the plate follows these two sizes. The sun, the runner, the name and the grade sit at fixed
// pixel positions in logoPicture and must be moved by hand if the size changes.
constexpr int kLogoW = 656, kLogoH = 288;

// key is the picture's place in the drawn map, race the id sought in the calendar: {22, 23} draws
// race 23 as picture 22.
struct LogoRace {
    int key;
    std::uint32_t race;
};

// The races with a logo and their MAINWIN keys, as the title card looks them up.
// clang-format off
constexpr LogoRace kLogoRaces[] = {
    {26, 637}, {27, 761}, {28, 774}, {29, 822}, {30, 858}, {31, 876}, {32, 890}, {33, 905}, {34, 919}, {35, 1000},
    {36, 1184}, {37, 1200}, {38, 1224}, {39, 1242}, {40, 1263}, {41, 1280}, {42, 1325}, {43, 1310}, {44, 1341},
    {45, 1357}, {164, 1489}, {165, 1479}, {166, 1502}, {167, 1500}, {168, 1508}, {169, 1504}, {18, 84}, {19, 105},
    {20, 131}, {21, 61}, {22, 23}, {23, 51}, {24, 122}, {8, 280}, {9, 314}, {10, 296}, {11, 433}, {12, 434},
    {13, 436}, {14, 435}, {15, 437}, {16, 1539}, {17, 175},
};
// clang-format on

// The emblem's ground and its trim, by the race.
struct LogoColours {
    Colourf deep, light, trim;
};

// The set is chosen from the race number alone, so no colour has to be listed per race. The
// modulus must equal the number of sets, and adding or reordering sets gives existing races other
// colours.
LogoColours coloursOf(std::uint32_t race) {
    static const LogoColours kSets[6] = {
        {rgb(16, 28, 70), rgb(40, 70, 150), rgb(236, 200, 110)},
        {rgb(70, 12, 22), rgb(150, 36, 50), rgb(240, 206, 120)},
        {rgb(10, 52, 36), rgb(30, 112, 74), rgb(236, 214, 140)},
        {rgb(44, 18, 70), rgb(100, 50, 150), rgb(230, 200, 130)},
        {rgb(20, 20, 28), rgb(70, 70, 84), rgb(226, 190, 100)},
        {rgb(12, 46, 80), rgb(30, 110, 160), rgb(244, 230, 190)},
    };
    return kSets[artHash(race, 11, 5) % 6];
}

// The grade's roman numeral as a count of bars after the G: 1-3, 0 for an ungraded race.
int gradeBars(std::uint32_t grade) {
    switch (grade) {
        case qv::kGradeG1: return 1;
        case qv::kGradeG2: return 2;
        case qv::kGradeG3: return 3;
        default: return 0;
    }
}

KitPicture logoPicture(std::uint32_t race, const std::string& name, std::uint32_t grade) {
    const LogoColours c = coloursOf(race);
    Raster r(kLogoW, kLogoH);
    // The shield: a wide plate with a gently arched top, framed twice in the trim colour.
    const auto plate = [](double inset) {
        // The outline runs left to right along the top, then right to left along the bottom, which
        // sags by up to 26 pixels. With inset 0 it spans x 12 to 644 and, at the middle, y 8 to
        // 274, so it stays inside the 656 x 288 raster.
        std::vector<Point2> p;
        for (int k = 0; k <= 32; ++k) {
            const double t = k / 32.0;
            p.push_back({12 + inset + (kLogoW - 24 - 2 * inset) * t, 22 + inset - 14 * std::sin(t * 3.14159265)});
        }
        p.push_back({kLogoW - 12 - inset, kLogoH - 40 - inset});
        for (int k = 0; k <= 16; ++k) {
            const double t = k / 16.0;
            p.push_back({kLogoW - 12 - inset - (kLogoW - 24 - 2 * inset) * t,
                         kLogoH - 40 - inset + 26 * std::sin(t * 3.14159265)});
        }
        return polygon(p);
    };
    // Four plates laid over one another leave the frame as rings: 4 pixels of trim, 3 of dark
    // trim, 3 of trim again, then the ground from inset 10 inwards.
    r.fill(plate(0), solid(c.trim));
    r.fill(plate(4), verticalPaint(0, shade(c.trim, -0.45), kLogoH, shade(c.trim, -0.6)));
    r.fill(plate(7), solid(c.trim));
    r.fill(plate(10), verticalPaint(10, c.light, kLogoH - 30, c.deep));
    // The low sun behind the runner, and its rays.
    r.glow(150, 170, 170, 120, shade(c.trim, 0.3), 0.6);
    for (int k = 0; k < 9; ++k) {
        // The rays start at 9 degrees and step by 18, up to 153 for k = 8. The sine is subtracted
        // below because y grows downwards.
        const double a = 3.14159265 * (0.05 + 0.1 * k);
        r.fill(stroke({{150, 200}, {150 + 260 * std::cos(a), 200 - 200 * std::sin(a)}}, 5), solid(c.trim), 0.14);
    }
    r.fill(roundedRect(30, 196, 250, 3, 1), solid(shade(c.trim, 0.2)), 0.8);
    // The runner against the sun.
    Galloper runner;
    // Coat, points and silks are all near-black shades of the ground colour, so the runner reads
    // as a silhouette; the backlit rim in light trim sets off its outline.
    runner.coat = shade(c.deep, -0.5);
    runner.points = shade(c.deep, -0.6);
    runner.silks = runner.sleeves = runner.cap = shade(c.deep, -0.4);
    GallopLight light;
    light.backlit = true;
    light.rim = shade(c.trim, 0.35);
    drawGalloper(r, runner, 150, 198, 1.2, 0.62, light);
    // The race's name, fitted to the right of the runner, with its grade beneath.
    const std::string text = sjis(name);
    int w = 0, h = 0;
    std::vector<double> mask = textMask(text, qv::kFontGothic48, 1.0, w, h);
    const double left = 296, room = 320;
    // Names are only ever shrunk: a mask 400 wide gives 320 / 400 = 0.8, one of 200 stays at 1.0.
    // The lower bound of 1 keeps a zero width out of the division. The mask is then made anew at
    // the smaller scale, which also updates w and h for the centring.
    const double scale = std::min(1.0, room / std::max(1, w));
    if (scale < 1.0) mask = textMask(text, qv::kFontGothic48, scale, w, h);
    const int tx = static_cast<int>(left + (room - w) / 2), ty = 104 - h / 2;
    // The mask is padded by 3 on every side before it is widened by 3, so the halo is not clipped
    // at the edges. That is why it measures w + 6 by h + 6 and is drawn 3 pixels up and left of
    // the name.
    const std::vector<double> halo = dilateMask(padMask(mask, w, h, 3), w + 6, h + 6, 3);
    r.fillMask(halo, w + 6, h + 6, tx - 3, ty - 3, solid(shade(c.deep, -0.5)));
    r.fillMask(mask, w, h, tx, ty, verticalPaint(ty, rgb(255, 252, 240), ty + h, shade(c.trim, 0.1)));
    const int bars = gradeBars(grade);
    if (bars > 0) {
        int gw = 0, gh = 0;
        const std::vector<double> g = textMask("G", qv::kFontGothic32, 1.0, gw, gh, 0);
        // Each bar is 5 wide on a step of 9, after a gap of 6. With a G 20 wide and three bars the
        // mark takes 20 + 6 + 27 = 53.
        const int markW = gw + 6 + bars * 9;
        const int gx = static_cast<int>(left + (room - markW) / 2), gy = 172;
        r.fill(roundedRect(gx - 16, gy - 6, markW + 32, gh + 12, 8), solid(c.trim));
        r.fill(roundedRect(gx - 13, gy - 3, markW + 26, gh + 6, 6), solid(shade(c.deep, -0.2)));
        r.fillMask(g, gw, gh, gx, gy, solid(c.trim));
        for (int k = 0; k < bars; ++k) {
            r.fill(roundedRect(gx + gw + 6 + k * 9, gy + gh * 0.12, 5, gh * 0.76, 1), solid(c.trim));
        }
        // Laurels either side of the grade.
        for (int side = -1; side <= 1; side += 2) {
            const double cx = left + room / 2 + side * (markW / 2.0 + 44);
            for (int k = 0; k < 5; ++k) {
                // Each further leaf sits 9 higher and 5 further out, and side mirrors both the
                // offset and the tilt.
                const double y = gy + gh + 4 - k * 9.0;
                r.fill(ellipse(cx + side * k * 5.0, y, 9, 4, side * (30 + 12 * k)), solid(c.trim), 0.9);
            }
        }
    }
    return r.cutOutPicture();
}

}  // namespace

bool addRaceLogoPictures(const std::string& dataFolder, std::map<int, KitPicture>& drawn, std::string& error) {
    RaceCalendar calendar;
    // A calendar that cannot be read ends the call before the map is touched.
    if (!readRaceCalendar(dataFolder, calendar, error)) return false;
    for (const LogoRace& logo : kLogoRaces) {
        std::string name;
        std::uint32_t grade = 0;
        for (const CalendarRow& row : calendar.rows) {
            // The first row with the id wins. A race the calendar lacks is still drawn, with an
            // empty name and grade 0.
            if (row.race.id == logo.race) {
                name = row.race.name;
                grade = row.race.grade;
                break;
            }
        }
        drawn[logo.key] = logoPicture(logo.race, name, grade);
    }
    return true;
}

}  // namespace kit
