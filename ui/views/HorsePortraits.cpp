/*
 * Each draw function first tests the id and draws nothing if it is not valid. It then reads coat,
 * markings and the other attributes from the world's accessors and hands them to a composer of
 * ui/Portraits.h. The four leg markings are packed into one flag word before that call. Mares and
 * ponies each have one state that leads to a composer of its own, with fewer attributes passed.
 */
#include "ui/views/HorsePortraits.h"

#include "honours/world/Memorial.h"
#include "ui/Portraits.h"
#include "world/HorseNames.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"
#include "world/Mares.h"
#include "world/Ponies.h"
#include "world/Sires.h"

namespace qv {

namespace {

// The accessor comes in as a callable that takes only the leg, so the callers' lambdas bind the
// id. Marks on legs 0 and 2 give legFlag(0) | legFlag(2); which mark a leg has is lost, only zero
// or not counts.
template <class LegOf>
std::uint32_t legFlagsOf(LegOf legOf) {
    std::uint32_t flags = 0;
    for (int leg = 0; leg < 4; ++leg) {
        if (legOf(static_cast<std::uint32_t>(leg)) != 0) flags |= legFlag(leg);
    }
    return flags;
}

}  // namespace

int drawHorsePortrait(TextCanvas& canvas, int x, int y, std::uint32_t horse, int backgroundFlag) {
    if (!isValidHorseId(horse)) return 0;
    // This test comes first so that isHorseResting is asked for main ids only. A 5 never reaches
    // composePortrait: it turns into 0 or 1 here, while any other flag of a main horse passes
    // unchanged.
    if (!isMainHorseId(horse)) {
        backgroundFlag = 0;
    } else if (backgroundFlag == 5) {
        backgroundFlag = isHorseResting(horse) ? 1 : 0;
    }
    composePortrait(canvas, x, y, horseCoatColour(horse), horseBuild(horse), horseWeightState(horse),
                    hasStrongFinishKick(horse) ? 1 : 0, horseFaceMarking(horse),
                    legFlagsOf([horse](std::uint32_t leg) { return horseLegMarking(horse, leg); }), backgroundFlag);
    return 1;
}

void drawStallionPortrait(TextCanvas& canvas, int x, int y, std::uint32_t stallion) {
    if (!isValidSireId(stallion)) return;
    composePortrait(canvas, x, y, sireCoatColour(stallion), sireBuild(stallion), sireBodySizeClass(stallion),
                    hasSireHighFinishKick(stallion) ? 1 : 0, sireFaceMarking(stallion),
                    legFlagsOf([stallion](std::uint32_t leg) { return sireLegMarking(stallion, leg); }), 1);
}

void drawMarePortrait(TextCanvas& canvas, int x, int y, std::uint32_t mare) {
    if (!isValidMareId(mare)) return;
    const std::uint32_t legs = legFlagsOf([mare](std::uint32_t leg) { return mareLegMarking(mare, leg); });
    // Only the value 1 selects this composer, which gets no build, size or kick.
    if (marePregnancy(mare) == 1) {
        composePregnantMarePortrait(canvas, x, y, mareCoatColour(mare), mareFaceMarking(mare), legs);
        return;
    }
    composePortrait(canvas, x, y, mareCoatColour(mare), 1, mareBodySizeClass(mare), hasMareHighFinishKick(mare) ? 1 : 0,
                    mareFaceMarking(mare), legs, 1);
}

void drawPonyPortrait(TextCanvas& canvas, int x, int y, std::uint32_t pony) {
    if (!isValidPonyId(pony)) return;
    const std::uint32_t legs = legFlagsOf([pony](std::uint32_t leg) { return ponyLegMarking(pony, leg); });
    // Every age but 1, 0 included, goes on to the young horse's composer.
    if (ponyAge(pony) == 1) {
        composeFoalPortrait(canvas, x, y, ponyCoatColour(pony), ponyFaceMarking(pony), legs);
        return;
    }
    composeYoungHorsePortrait(canvas, x, y, ponyCoatColour(pony), ponyDistanceTendency(pony), ponyBodySizeClass(pony),
                              hasPonyHighFinishKick(pony) ? 1 : 0, ponyFaceMarking(pony), legs);
}

void drawMemorialPortrait(TextCanvas& canvas, int x, int y, std::uint32_t memorial) {
    if (!isValidMemorialIndex(memorial)) return;
    std::uint32_t legs = 0;
    // The memorial has one accessor per leg instead of one that takes the leg, so legFlagsOf is
    // not used and the marks are gathered for the loop.
    const std::uint32_t marks[4] = {memorialLegMark0(memorial), memorialLegMark1(memorial), memorialLegMark2(memorial),
                                    memorialLegMark3(memorial)};
    for (int leg = 0; leg < 4; ++leg) {
        if (marks[leg] != 0) legs |= legFlag(leg);
    }
    composePortrait(canvas, x, y, memorialCoatColour(memorial), memorialBuild(memorial), 1,
                    hasMemorialHighFinishKick(memorial), memorialFaceMark(memorial), legs, 1);
}

}  // namespace qv
