// The toolkit's card, shared by the dialogs the kit draws: cream paper in a brass-brown frame
// with dark green lettering.
#pragma once

#include <cstdint>

#include "tools/kit/PictureArt.h"

namespace kit {

inline constexpr Rgb kCardPaper{238, 228, 202};
inline constexpr Rgb kCardFrameLight{196, 146, 88};
inline constexpr Rgb kCardFrameMid{142, 96, 54};
inline constexpr Rgb kCardFrameDark{72, 44, 22};
inline constexpr Rgb kCardInk{28, 66, 44};
inline constexpr Rgb kCardInkShadow{214, 200, 168};
inline constexpr Rgb kCardRule{200, 180, 140};

// The paper over the whole picture with its frame: a dark outline, a two-step bevel and a soft
// shadow inside.
inline void drawCard(Art& art, std::uint32_t seed) {
    const int w = art.width(), h = art.height();
    art.fill(0, 0, w, h, kCardPaper);
    art.texture(4, 4, w - 8, h - 8, "parchment", seed);
    art.outline(0, 0, w, h, kCardFrameDark);
    art.bevel(1, 1, w - 2, h - 2, kCardFrameLight, kCardFrameMid);
    art.bevel(2, 2, w - 4, h - 4, kCardFrameMid, kCardFrameDark);
    art.bevel(3, 3, w - 6, h - 6, darker(kCardPaper, 0.25), lighter(kCardPaper, 0.5));
}

}  // namespace kit
