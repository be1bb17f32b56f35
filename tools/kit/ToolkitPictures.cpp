#include "tools/kit/ToolkitPictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>

#include "tools/kit/DataReader.h"
#include "tools/kit/IdNames.h"
#include "tools/kit/PictureFiles.h"

namespace kit {

namespace {

// A ring colour: ring 0 is the outermost pixel row of a frame.
using RingColour = std::function<Rgb(int ring, bool lightSide)>;

// The pixel (x, y) of a virtual W x H frame whose border is `border` rings deep. Top and left
// are the light side; a pixel as near the bottom or right edge as the top or left one goes to
// the dark side, so the shadow lines run the whole length of the bottom and right.
Rgb frameColourAt(int x, int y, int w, int h, int border, const RingColour& colour, Rgb inside) {
    const int nearLight = std::min(x, y);
    const int nearDark = std::min(w - 1 - x, h - 1 - y);
    const int ring = std::min(nearLight, nearDark);
    if (ring >= border) return inside;
    return colour(ring, nearLight < nearDark);
}

// The eight pieces of an s-pixel frame, cut from a 3s x 3s virtual frame, in the order top,
// bottom, right, left, top-right, top-left, bottom-right, bottom-left.
std::vector<KitPicture> framePieces(int s, const RingColour& colour, Rgb inside) {
    static const int places[8][2] = {{1, 0}, {1, 2}, {2, 1}, {0, 1}, {2, 0}, {0, 0}, {2, 2}, {0, 2}};
    std::vector<KitPicture> pieces;
    for (const auto& place : places) {
        Art art(s, s);
        for (int y = 0; y < s; ++y)
            for (int x = 0; x < s; ++x)
                art.set(x, y, frameColourAt(place[0] * s + x, place[1] * s + y, 3 * s, 3 * s, s, colour, inside));
        pieces.push_back(art.picture());
    }
    return pieces;
}

RingColour raisedBox(Rgb face) {
    return [face](int ring, bool light) {
        if (light) return ring == 0 ? lighter(face, 0.55) : lighter(face, 0.22);
        return ring == 0 ? darker(face, 0.72) : darker(face, 0.35);
    };
}

RingColour sunkBox(Rgb face) {
    return [face](int ring, bool light) {
        if (light) return ring == 0 ? darker(face, 0.72) : darker(face, 0.4);
        return ring == 0 ? lighter(face, 0.45) : lighter(face, 0.15);
    };
}

// The panel border: a dark outline, a two-step brass bevel and a thin shadow where the frame
// meets the panel's background.
RingColour panelBorder(const FrameTheme& t) {
    return [t](int ring, bool light) {
        switch (ring) {
            case 0: return darker(t.frameDark, 0.45);
            case 1: return light ? t.frameLight : t.frameMid;
            case 2: return light ? t.frameMid : t.frameDark;
            default: return light ? darker(t.background, 0.45) : lighter(t.background, 0.12);
        }
    };
}

KitPicture textured(int size, Rgb colour, const std::string& texture, std::uint32_t seed) {
    Art art(size, size);
    art.fill(0, 0, size, size, colour);
    art.texture(0, 0, size, size, texture, seed);
    return art.picture();
}

Rgb rgbCell(TableRow& row, std::string_view column) {
    const std::array<std::uint32_t, 3> c = row.numbers<3>(column, 255);
    return {static_cast<int>(c[0]), static_cast<int>(c[1]), static_cast<int>(c[2])};
}

}  // namespace

bool readThemes(const std::string& path, std::vector<FrameTheme>& themes, std::string& error) {
    DataTable table;
    if (!table.read(path, error) ||
        !table.expectColumns(
            {"theme", "texture", "face", "sunk", "background", "frame_light", "frame_mid", "frame_dark"}, error)) {
        return false;
    }
    themes.assign(16, {});
    std::vector<bool> seen(16, false);
    for (std::size_t i = 0; i < table.rowCount(); ++i) {
        TableRow row = table.row(i, error);
        FrameTheme t;
        t.number = static_cast<int>(row.number("theme", 0, 15));
        if (row.ok() && seen[static_cast<std::size_t>(t.number)]) {
            row.fail("theme", std::to_string(t.number) + " is given twice");
        }
        t.texture = row.text("texture");
        t.face = rgbCell(row, "face");
        t.sunk = rgbCell(row, "sunk");
        t.background = rgbCell(row, "background");
        t.frameLight = rgbCell(row, "frame_light");
        t.frameMid = rgbCell(row, "frame_mid");
        t.frameDark = rgbCell(row, "frame_dark");
        if (!row.ok()) return false;
        seen[static_cast<std::size_t>(t.number)] = true;
        themes[static_cast<std::size_t>(t.number)] = t;
    }
    if (std::find(seen.begin(), seen.end(), false) != seen.end()) {
        error = path + ": every theme 0-15 needs a row";
        return false;
    }
    return true;
}

std::vector<KitPicture> themePictures(const FrameTheme& theme) {
    const auto seed = static_cast<std::uint32_t>(theme.number * 97 + 5);
    std::vector<KitPicture> out;
    out.push_back(textured(16, theme.face, theme.texture, seed));
    out.push_back(textured(16, theme.sunk, theme.texture, seed + 1));
    const auto raised = framePieces(2, raisedBox(theme.face), theme.face);
    const auto sunk = framePieces(2, sunkBox(theme.sunk), theme.sunk);
    for (std::size_t i = 0; i < 8; ++i) {
        out.push_back(raised[i]);
        out.push_back(sunk[i]);
    }
    out.push_back(textured(32, theme.background, theme.texture, seed + 2));
    for (const KitPicture& piece : framePieces(4, panelBorder(theme), theme.background)) out.push_back(piece);
    return out;
}

std::vector<KitPicture> plainThemePieces(const FrameTheme& theme) {
    const Rgb face = theme.face;
    const Rgb sunkFace = theme.sunk;
    auto raised = framePieces(4, [face](int ring, bool light) {
        if (ring >= 2) return face;
        if (light) return ring == 0 ? lighter(face, 0.6) : lighter(face, 0.3);
        return ring == 0 ? darker(face, 0.65) : darker(face, 0.35);
    }, face);
    const auto sunk = framePieces(4, [sunkFace](int ring, bool light) {
        if (ring >= 2) return sunkFace;
        if (light) return ring == 0 ? darker(sunkFace, 0.65) : darker(sunkFace, 0.35);
        return ring == 0 ? lighter(sunkFace, 0.5) : lighter(sunkFace, 0.2);
    }, sunkFace);
    raised.insert(raised.end(), sunk.begin(), sunk.end());
    return raised;
}

KitPicture plainThemeFill(const FrameTheme& theme) {
    return textured(32, theme.face, theme.texture, static_cast<std::uint32_t>(theme.number * 97 + 7));
}

bool readButtons(const std::string& path, std::vector<ButtonSpec>& buttons, std::string& error) {
    DataTable table;
    if (!table.read(path, error) ||
        !table.expectColumns({"normal", "pressed", "width", "height", "look", "corners", "font", "caption", "name"},
                             error)) {
        return false;
    }
    buttons.clear();
    for (std::size_t i = 0; i < table.rowCount(); ++i) {
        TableRow row = table.row(i, error);
        ButtonSpec b;
        b.normal = static_cast<int>(row.number("normal", 850, 1330));
        b.pressed = static_cast<int>(row.number("pressed", 850, 1330));
        b.width = static_cast<int>(row.number("width", 1, 800));
        b.height = static_cast<int>(row.number("height", 1, 512));
        static const char* const kLooks[] = {"green", "ivory", "grey"};
        b.look = kLooks[row.word("look", {"green", "ivory", "grey"}) % 3];
        // 1: the corners stay transparent; 0: square, on the panel's felt.
        b.transparent = row.word("corners", {"0", "1"}) == 1;
        // 16c: the large font squeezed to three quarters of its width.
        static constexpr int kFontChoices[] = {16, 12, kCondensedFont};
        b.fontPixels = kFontChoices[row.word("font", {"16", "12", "16c"}) % 3];
        b.caption = sjis(row.text("caption"));
        if (!isIdNameCell(row.text("name"))) row.fail("name", "'" + row.text("name") + "' is not a picture name");
        if (row.ok() && (b.caption.empty() || textWidth(b.caption, b.fontPixels) > b.width - 6)) {
            row.fail("caption", "'" + row.text("caption") + "' does not fit a button " + std::to_string(b.width) +
                                    " wide");
        }
        if (!row.ok()) return false;
        buttons.push_back(b);
    }
    return true;
}

KitPicture buttonPicture(const ButtonSpec& spec, bool pressed) {
    const int w = spec.width, h = spec.height;
    Art art(w, h);
    const bool ivory = spec.look == "ivory";
    // A disabled button: the green face gone grey, its caption faded.
    const bool grey = spec.look == "grey";
    // Racing green with brass edges, or an ivory key.
    const Rgb outlineColour = ivory ? Rgb{70, 54, 34} : Rgb{14, 34, 22};
    const Rgb brassLight = ivory ? Rgb{255, 252, 240} : Rgb{232, 202, 124};
    const Rgb brassDark = ivory ? Rgb{156, 138, 104} : Rgb{118, 86, 36};
    const Rgb top = ivory  ? (pressed ? Rgb{196, 184, 152} : Rgb{252, 246, 230})
                    : grey ? Rgb{112, 120, 114}
                           : (pressed ? Rgb{20, 58, 38} : Rgb{60, 134, 90});
    const Rgb bottom = ivory  ? (pressed ? Rgb{226, 216, 190} : Rgb{214, 200, 168})
                       : grey ? Rgb{70, 78, 72}
                              : (pressed ? Rgb{40, 102, 68} : Rgb{24, 72, 48});
    const Rgb caption = ivory  ? Rgb{26, 70, 44}
                        : grey ? Rgb{170, 174, 168}
                               : (pressed ? Rgb{252, 224, 146} : Rgb{250, 244, 226});
    const Rgb shadow = ivory ? Rgb{255, 255, 255} : Rgb{6, 24, 14};

    // Square buttons sit on the standard panel, so their corners take its felt.
    if (!spec.transparent) art.fill(0, 0, w, h, {22, 60, 40});
    art.verticalGradient(1, 1, w - 2, h - 2, top, bottom);
    art.texture(2, 2, w - 4, h - 4, ivory ? "parchment" : "felt", static_cast<std::uint32_t>(spec.normal));
    if (pressed) {
        art.bevel(1, 1, w - 2, h - 2, brassDark, brassLight);
        art.fill(2, 2, w - 4, 1, darker(top, 0.35));  // the face sits deeper
        art.fill(2, 2, 1, h - 4, darker(top, 0.35));
    } else {
        art.bevel(1, 1, w - 2, h - 2, brassLight, brassDark);
        art.fill(2, 2, w - 4, 1, lighter(top, 0.25));  // a soft gleam under the top edge
    }
    art.outline(0, 0, w, h, outlineColour);
    const int shift = pressed ? 1 : 0;
    const int fontPixels = spec.fontPixels;
    if (fontPixels == kCondensedFont) {
        art.condensedCentredText(shift, shift, w, h, spec.caption, caption, ivory && pressed ? nullptr : &shadow);
    } else {
        art.centredText(shift, shift, w, h, spec.caption, caption, ivory && pressed ? nullptr : &shadow, fontPixels);
    }
    if (spec.transparent) {
        art.roundCorners(3);
        // Close the outline round the rounded corners.
        for (const auto& [x, y] : {std::pair{1, 1}, {w - 2, 1}, {1, h - 2}, {w - 2, h - 2}}) art.set(x, y, outlineColour);
    } else {
        for (const auto& [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}}) art.set(x, y, Rgb{22, 60, 40});
        for (const auto& [x, y] : {std::pair{1, 1}, {w - 2, 1}, {1, h - 2}, {w - 2, h - 2}}) art.set(x, y, outlineColour);
    }
    return art.picture();
}

KitPicture seriesPlatePicture() {
    // The versus series' information plate: a felt board in a brass frame, with a gold rule
    // under the series name and limit, where the races are listed.
    const int w = 472, h = 144;
    Art art(w, h);
    const Rgb felt{20, 58, 38};
    art.verticalGradient(0, 0, w, h, {30, 80, 52}, {14, 42, 28});
    art.texture(0, 0, w, h, "felt", 112);
    art.outline(0, 0, w, h, {40, 28, 12});
    art.bevel(1, 1, w - 2, h - 2, {232, 198, 112}, {190, 150, 68});
    art.bevel(2, 2, w - 4, h - 4, {190, 150, 68}, {92, 64, 24});
    art.bevel(4, 4, w - 8, h - 8, darker(felt, 0.45), lighter(felt, 0.15));
    art.fill(40, 66, w - 80, 1, Rgb{214, 178, 92});
    art.fill(40, 67, w - 80, 1, Rgb{92, 64, 24});
    return art.picture();
}

KitPicture numberPadPicture() {
    const int w = 248, h = 104;
    Art art(w, h);
    const Rgb felt{22, 60, 40};
    art.fill(0, 0, w, h, felt);
    art.texture(0, 0, w, h, "felt", 600);
    // A brass-edged plate like the standard panel's.
    art.outline(0, 0, w, h, {40, 28, 12});
    art.bevel(1, 1, w - 2, h - 2, {232, 198, 112}, {190, 150, 68});
    art.bevel(2, 2, w - 4, h - 4, {190, 150, 68}, {92, 64, 24});
    art.bevel(3, 3, w - 6, h - 6, darker(felt, 0.45), lighter(felt, 0.12));
    // The display sits in a sunk well; the number is painted inside (40, 12, 192, 24).
    art.bevel(37, 9, 198, 30, darker(felt, 0.6), lighter(felt, 0.35));
    art.bevel(38, 10, 196, 28, {20, 16, 10}, {150, 120, 60});
    art.fill(39, 11, 194, 26, {8, 12, 10});
    // Shallow wells under the keys and the four command buttons.
    art.bevel(6, 46, 124, 52, darker(felt, 0.5), lighter(felt, 0.18));
    art.bevel(126, 46, 116, 52, darker(felt, 0.5), lighter(felt, 0.18));
    art.roundCorners(5);
    return art.picture();
}

KitPicture resizeGripPicture() {
    Art art(24, 24);
    const Rgb felt{22, 60, 40};
    art.fill(0, 0, 24, 24, felt);
    art.texture(0, 0, 24, 24, "felt", 599);
    // Three brass ridges across the corner, each a light line beside a dark one.
    for (const int c : {40, 33, 26}) {
        for (int x = 0; x < 24; ++x) {
            const int y = c - x;
            if (y < 0 || y > 23) continue;
            art.set(x, y, Rgb{232, 198, 112});
            art.set(x + 1, y, Rgb{92, 64, 24});
            art.set(x + 2, y, Rgb{60, 40, 16});
        }
    }
    return art.picture();
}

KitPicture placeholderPicture(int width, int height, const std::string& file, int id, const std::string& label,
                              PlaceholderShape shape) {
    Art art(width, height);
    const Rgb base{86, 78, 100}, stripe{100, 92, 116}, edge{168, 158, 188};
    // Diagonal stripes eight pixels wide, laid as runs along each row.
    art.fill(0, 0, width, height, base);
    for (int y = 0; y < height; ++y)
        for (int start = 8 - y % 16; start < width; start += 16) art.fill(start, y, 8, 1, stripe);
    if (shape == PlaceholderShape::figure) {
        // Only an oval is drawn; the rest stays 0, as a layer needs.
        const double cx = (width - 1) / 2.0, cy = (height - 1) / 2.0;
        for (int y = 0; y < height; ++y) {
            // Where the row meets the oval and its rim, as spans.
            const double dy = (y - cy) / (height / 2.0);
            const double outer = 1.0 - dy * dy, rim = 0.86 - dy * dy;
            const int half = outer > 0 ? static_cast<int>(std::sqrt(outer) * width / 2.0) : -1;
            const int inner = rim > 0 ? static_cast<int>(std::sqrt(rim) * width / 2.0) : -1;
            const int left = static_cast<int>(std::ceil(cx - half)), right = static_cast<int>(std::floor(cx + half));
            if (half < 0) {
                art.fill(0, y, width, 1, qv::Colour{0});
                continue;
            }
            art.fill(0, y, left, 1, qv::Colour{0});
            art.fill(right + 1, y, width - right - 1, 1, qv::Colour{0});
            const int innerLeft = inner < 0 ? right + 1 : static_cast<int>(std::ceil(cx - inner));
            const int innerRight = inner < 0 ? right : static_cast<int>(std::floor(cx + inner));
            art.fill(left, y, innerLeft - left, 1, edge);
            art.fill(innerRight + 1, y, right - innerRight, 1, edge);
        }
    } else if (width > 2 && height > 2) {
        art.outline(0, 0, width, height, edge);
    }
    const Rgb white{240, 236, 248}, dark{30, 26, 40};
    const std::string name = file + " " + std::to_string(id);
    if (textWidth(name) + 4 <= width && height >= 18) {
        const bool twoLines = textWidth(label) + 4 <= width && height >= 40 && !label.empty();
        const int top = twoLines ? (height - 36) / 2 : (height - 16) / 2;
        art.centredText(0, top, width, 16, name, white, &dark);
        if (twoLines) art.centredText(0, top + 20, width, 16, label, white, &dark);
    }
    KitPicture picture = art.picture();
    picture.placeholder = true;
    return picture;
}

}  // namespace kit
