/*
 * Draws a race's name fitted to a column and, for races passing the grade test, a thin bar in the
 * grade's colour 15 below the given y.
 */
#include "ui/views/GradeUnderline.h"

#include "engine/SurfacePrimitives.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceNames.h"

namespace qv {

void drawGradeUnderline(TextCanvas& canvas, RaceId race, int x, int y) {
    if (!raceGradeAtLeast(race, 8)) return;
    canvas.fillRect(x, y + 15, 112, 2, kFillSolid, kRasterCopy, raceGradeColour(race));
}

void drawRaceName(TextCanvas& canvas, int x, int y, RaceId race, int n) {
    canvas.printTextFitted(x, y, raceNameInColumn(race, n), n);
}

}  // namespace qv
