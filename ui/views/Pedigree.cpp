/*
 * Draws a family tree of names from a table stored generation by generation, sire before dam. For
 * a mating, the two parents are checked first, then a table is built and handed to the drawing
 * routine. That routine walks the table once with a running index and works out each name's row
 * from its generation.
 */
#include "ui/views/Pedigree.h"

#include <string>

#include "engine/Surface.h"
#include "platform/SjisLiteral.h"
#include "ui/DrawingFunctions.h"

namespace qv {
namespace {

using namespace plat::literals;

constexpr int kNameBytes = 18;

struct ChartShape {
    int top;        // y of the sire of generation 0
    int spacing;    // between the two parents of generation 0
    int compared;   // entries searched for repeated ancestors
};

bool chartShape(int generations, ChartShape& shape) {
    if (generations == 3) {
        // The compared count is the whole table for the depth: 2 + 4 + 8 = 14 entries here, and 16
        // more make the 30 of four generations.
        shape = {32, 80, 14};
    } else if (generations == 4) {
        shape = {72, 160, 30};
    } else {
        return false;
    }
    return true;
}

bool isRepeated(const PedigreeTable& table, int compared, int at) {
    for (int i = 0; i < compared; ++i) {
        if (i != at && table[static_cast<std::size_t>(i)] == table[static_cast<std::size_t>(at)]) return true;
    }
    return false;
}

void drawAncestorName(TextCanvas& canvas, int x, int y, std::uint32_t ancestor, int bloodLineFlag) {
    if (bloodLineFlag != 0) {
        const std::string name = std::string(ancestorBloodLineName(ancestor)) + "系"_sj.c_str();
        drawTextAt(canvas, x, y, name.c_str(), kNameBytes);
    } else {
        drawTextAt(canvas, x, y, ancestorName(ancestor), kNameBytes);
    }
}

}  // namespace

void drawPedigree(TextCanvas& canvas, const PedigreeTable& table, int generations, int bloodLineFlag) {
    ChartShape shape{};
    if (!chartShape(generations, shape)) return;
    beginDraw(canvas);
    int entry = 0;
    int shift = 0;  // how far a generation's first sire stands above generation 0's
    for (int j = 0; j < generations; ++j) {
        // With four generations the first pair stands at 72 and 232. Generation 1 then has shift
        // 40 and d 80, so its first pair stands at 32 and 112, centred on 72. Three generations
        // have half the spacing and therefore use half the shift.
        if (j > 0) shift += 80 >> j;  // 40, 60, 70
        const int e = generations == 3 ? shift / 2 : shift;
        const int d = shape.spacing >> j;
        const int x = 152 * j + 4;
        // The entry index runs on across generations: 0-1, then 2-5, 6-13 and 14-29.
        for (int k = 0; k < (1 << j); ++k, entry += 2) {
            const int y = shape.top - e + 2 * k * d;
            for (int parent = 0; parent < 2; ++parent) {
                const int at = entry + parent;
                const std::uint32_t ancestor = table[static_cast<std::size_t>(at)];
                // An unknown ancestor has no name to show (and does not count as repeated).
                if (!isValidAncestor(ancestor)) continue;
                const bool repeated = isRepeated(table, shape.compared, at);
                canvas.setTextColour(kRasterTransparent, repeated ? kPlayersRed : kNearBlack, 0);
                drawAncestorName(canvas, x, y + parent * d, ancestor, bloodLineFlag);
            }
        }
    }
    // Leaves the canvas in the ordinary colour, as the last name may have been written in red.
    canvas.setTextColour(kRasterTransparent, kNearBlack, 0);
    endDraw(canvas);
}

void drawPedigreeOf(TextCanvas& canvas, std::uint32_t sireAncestor, std::uint32_t damAncestor, int generations,
                    int bloodLineFlag) {
    if (!isValidAncestor(sireAncestor) || !isValidAncestor(damAncestor)) return;
    if (generations != 3 && generations != 4) return;
    PedigreeTable table{};
    // Filled beforehand so that a slot the builder leaves unwritten reads as unknown.
    table.fill(kUnknownAncestor);
    buildPedigreeTable(sireAncestor, damAncestor, table.data(), static_cast<std::uint32_t>(generations));
    drawPedigree(canvas, table, generations, bloodLineFlag);
}

}  // namespace qv
