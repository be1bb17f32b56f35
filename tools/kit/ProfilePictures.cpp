#include "tools/kit/ProfilePictures.h"

#include <string>
#include <vector>

#include "platform/Cp932.h"
#include "tools/kit/PortraitArt.h"
#include "tools/kit/WorldInputs.h"

namespace kit {

namespace {

// The card: cream paper in a brass-brown frame, as the light themes of the lists.
constexpr Rgb kProfilePaper{238, 228, 202};
constexpr Rgb kFrameLight{196, 146, 88};
constexpr Rgb kFrameMid{142, 96, 54};
constexpr Rgb kFrameDark{72, 44, 22};
constexpr Rgb kProfileInk{28, 66, 44};
constexpr Rgb kInkShadow{214, 200, 168};
constexpr Rgb kRule{200, 180, 140};
constexpr Rgb kWell{255, 255, 255};

// The frame round a card of w x h: a dark outline, a two-step bevel and a soft shadow inside.
void card(Art& art, int w, int h, std::uint32_t seed) {
    art.fill(0, 0, w, h, kProfilePaper);
    art.texture(4, 4, w - 8, h - 8, "parchment", seed);
    art.outline(0, 0, w, h, kFrameDark);
    art.bevel(1, 1, w - 2, h - 2, kFrameLight, kFrameMid);
    art.bevel(2, 2, w - 4, h - 4, kFrameMid, kFrameDark);
    art.bevel(3, 3, w - 6, h - 6, darker(kProfilePaper, 0.25), lighter(kProfilePaper, 0.5));
}

// A white well round a field of the answers: the game paints the field itself, the well's
// rim stays around it.
void well(Art& art, int x, int y, int w, int h) {
    art.bevel(x - 2, y - 2, w + 4, h + 4, darker(kProfilePaper, 0.35), lighter(kProfilePaper, 0.6));
    art.outline(x - 1, y - 1, w + 2, h + 2, darker(kProfilePaper, 0.55));
    art.fill(x, y, w, h, kWell);
}

void profileLabel(Art& art, int x, int y, const char* utf8) { art.text(x, y, sjis(utf8), kProfileInk, &kInkShadow); }

void rule(Art& art, int x, int y, int w) {
    art.fill(x, y, w, 1, kRule);
    art.fill(x, y + 1, w, 1, lighter(kProfilePaper, 0.6));
}

KitPicture profileCard() {
    Art art(472, 320);
    card(art, 472, 320, 684);
    // The heading, with the OK and cancel buttons to its right (344 and 400 across).
    profileLabel(art, 20, 18, "オーナー登録");
    rule(art, 16, 41, 440);
    // The answer wells: name, birthday, sex.
    well(art, 104, 52, 144, 16);
    well(art, 104, 84, 64, 16);
    well(art, 104, 116, 16, 16);
    // The crown names: two rows of name and place, and the rule that chooses between them.
    for (int i = 0; i < 2; ++i) {
        const int y = 148 + 32 * i;
        profileLabel(art, 104, y, i == 0 ? "１つ目" : "２つ目");
        well(art, 168, y, 80, 16);
        profileLabel(art, 264, y, "位置");
        well(art, 312, y, 128, 16);
    }
    profileLabel(art, 152, 212, "使い分け");
    well(art, 232, 212, 64, 16);
    rule(art, 16, 235, 440);
    // Secretary and form of address.
    well(art, 104, 244, 96, 16);
    well(art, 104, 276, 128, 16);
    return art.picture();
}

// The strip shown while one crown name is confirmed.
KitPicture crownStrip(int which) {
    Art art(384, 49);
    card(art, 384, 49, static_cast<std::uint32_t>(681 + which));
    profileLabel(art, 16, 16, which == 0 ? "冠名１" : "冠名２");
    well(art, 88, 16, 80, 16);
    profileLabel(art, 184, 16, "位置");
    well(art, 232, 16, 128, 16);
    return art.picture();
}

// Both crown names and their rule together.
KitPicture crownPanel() {
    Art art(384, 128);
    card(art, 384, 128, 683);
    art.text(12, 8, sjis("冠名"), kProfileInk, &kInkShadow, 12);
    for (int i = 0; i < 2; ++i) {
        const int y = 28 + 32 * i;
        profileLabel(art, 24, y, i == 0 ? "１つ目" : "２つ目");
        well(art, 88, y, 80, 16);
        profileLabel(art, 184, y, "位置");
        well(art, 232, y, 128, 16);
    }
    profileLabel(art, 72, 92, "使い分け");
    well(art, 152, 92, 64, 16);
    return art.picture();
}

struct Secretary {
    std::string family, given;  // UTF-8
    int portraits = -1;         // the first of her four seasonal portraits
};

// The two secretaries of the world's people lists.
std::vector<Secretary> secretariesOf(const WorldInputs& world) {
    const auto word = [&](std::uint32_t id) {
        return plat::cp932ToUtf8(id < world.people.words.size() ? world.people.words[id] : world.people.defaultWord);
    };
    std::vector<Secretary> list(2);
    for (const SecretaryEntry& entry : world.secretaries) {
        if (entry.index >= list.size()) continue;
        Secretary& s = list[entry.index];
        s.family = word(entry.family);
        s.given = word(entry.given);
        s.portraits = static_cast<int>(entry.portraits);
    }
    return list;
}

// A secretary as she is introduced: her plain face (the suit she wears in the office, as in
// her face and her spring and autumn portrait) against a soft office wall, her name on a plate
// above it.
KitPicture secretaryPicture(const Secretary& who, int faceKey, const FaceCast& cast, int id) {
    Art art(384, 320);
    card(art, 384, 320, static_cast<std::uint32_t>(id));
    art.verticalGradient(6, 42, 372, 272, {226, 234, 236}, {196, 206, 200});
    art.texture(6, 42, 372, 272, "parchment", static_cast<std::uint32_t>(id) + 1);
    // A window of the office behind her, with the light of the morning.
    art.fill(40, 60, 112, 96, {170, 138, 96});
    art.verticalGradient(44, 64, 104, 88, {178, 214, 236}, {232, 240, 226});
    art.fill(95, 64, 2, 88, {170, 138, 96});
    art.fill(44, 107, 104, 2, {170, 138, 96});
    rule(art, 6, 41, 372);
    const std::string name = who.family + "　" + who.given;
    art.centredText(0, 12, 384, 20, sjis(name.c_str()), kProfileInk, &kInkShadow);
    const KitPicture face = facePicture(faceKey, cast);
    const int left = (384 - face.width) / 2;
    const int top = 320 - 6 - face.height;
    for (int y = 0; y < face.height; ++y) {
        for (int x = 0; x < face.width; ++x) {
            const qv::Colour c = face.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(face.width) +
                                             static_cast<std::size_t>(x)];
            if (c != 0 && top + y >= 42) art.set(left + x, top + y, c);
        }
    }
    return art.picture();
}

}  // namespace

bool addProfilePictures(const std::string& dataFolder, std::map<int, KitPicture>& drawn, std::string& error) {
    WorldInputs world;
    if (!readWorldInputs(dataFolder, world, error)) return false;
    drawn[681] = crownStrip(0);
    drawn[682] = crownStrip(1);
    drawn[683] = crownPanel();
    drawn[684] = profileCard();
    const std::vector<Secretary> secretaries = secretariesOf(world);
    const FaceCast cast = faceCastOf(world);
    for (int s = 0; s < 2; ++s) {
        const Secretary& who = secretaries[static_cast<std::size_t>(s)];
        if (who.portraits < 0 || who.portraits >= kFaceCount) continue;
        const int id = s == 0 ? 686 : 685;
        // Secretary 0's plain face is her first portrait, secretary 1's her third.
        drawn[id] = secretaryPicture(who, who.portraits + (s == 0 ? 0 : 2), cast, id);
    }
    return true;
}

}  // namespace kit
