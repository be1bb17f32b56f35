#include "tools/kit/ToggleBoxArt.h"

namespace kit {

KitPicture toggleBoxPicture(bool ticked) {
    Art art(16, 16);
    const Rgb rim{92, 64, 24}, light{232, 198, 112}, dark{150, 106, 40};
    const Rgb cream{244, 236, 214}, shade{214, 202, 172}, tick{24, 110, 56}, tickEdge{12, 64, 32};
    art.fill(0, 0, 16, 16, rim);
    art.bevel(1, 1, 14, 14, light, dark);
    // The inside is sunk: shaded along its top and left edge.
    art.fill(2, 2, 12, 12, cream);
    art.fill(2, 2, 12, 1, shade);
    art.fill(2, 2, 1, 12, shade);
    if (ticked) {
        // A tick two pixels thick: down from (4, 7) to (6, 10), then up to (12, 4).
        const int down[][2] = {{4, 7}, {5, 8}, {6, 9}};
        for (const auto& p : down) {
            art.set(p[0], p[1], tick);
            art.set(p[0], p[1] + 1, tick);
            art.set(p[0], p[1] + 2, tickEdge);
        }
        for (int x = 7, y = 8; x <= 12; ++x, --y) {
            art.set(x, y, tick);
            art.set(x, y + 1, tick);
            art.set(x, y + 2, tickEdge);
        }
    }
    return art.picture();
}

}  // namespace kit
