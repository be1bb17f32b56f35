/*
 * Builds the contents of the game's picture packs and window groups from the tables under
 * pictures/ and the kit's drawing functions. A build function gathers drawn pictures in a map by
 * id or key and hands it, with the rows of its size table, to buildPack or buildGroup, which check
 * sizes, fill gaps with placeholders and set the final order. The write functions at the end pass
 * these builders to writePack or writeGroup, which save a file once its build has succeeded. The
 * id ranges of the four packs follow on without a gap: 0-691, 692-849, 850-1330 and 1331-1618.
 */
#include "tools/kit/PictureWriters.h"

#include <cstdio>
#include <functional>
#include <map>
#include <utility>

#include "tools/kit/AfterRacePictures.h"
#include "tools/kit/ColoursDesignerArt.h"
#include "tools/kit/EndingArt.h"
#include "tools/kit/HomeArt.h"
#include "tools/kit/HonoursPictures.h"
#include "tools/kit/HorseCardPictures.h"
#include "tools/kit/HorsePortraitArt.h"
#include "tools/kit/NewspaperPictures.h"
#include "tools/kit/OptionsPictures.h"
#include "tools/kit/PaddockArt.h"
#include "tools/kit/PeopleCardPictures.h"
#include "tools/kit/PlanningPictures.h"
#include "tools/kit/PortraitArt.h"
#include "tools/kit/ProfilePictures.h"
#include "tools/kit/RaceDayArt.h"
#include "tools/kit/RaceDayViewArt.h"
#include "tools/kit/RaceLogoArt.h"
#include "tools/kit/RaceSceneArt.h"
#include "tools/kit/RacingColoursArt.h"
#include "tools/kit/RecordsPictures.h"
#include "tools/kit/ResultBoardPictures.h"
#include "tools/kit/StudCardPictures.h"
#include "tools/kit/TitleArt.h"
#include "tools/kit/ToggleBoxArt.h"
#include "tools/kit/ToolkitPictures.h"
#include "tools/kit/WinnerPortraitArt.h"
#include "tools/kit/WorkoutArt.h"

namespace kit {

namespace {

std::string tablePath(const std::string& dataFolder, const std::string& name) {
    return dataFolder + "/pictures/" + name;
}

// The size table of a picture file, read before anything is drawn so that a broken table
// stops the kit at once.
bool readSizes(const std::string& dataFolder, const std::string& table, std::vector<SizeRow>& rows,
               std::string& error) {
    return readSizeTable(tablePath(dataFolder, table), rows, error);
}

// Placeholders for every id of the table from first to last, then the drawn pictures put in
// their places (moved out of drawn); a drawn picture must have the size its table row gives.
bool buildPack(const std::vector<SizeRow>& rows, const std::string& table, const std::string& tag, int first, int last,
               std::map<int, KitPicture>& drawn, std::vector<KitPicture>& pictures, std::string& error) {
    // The cover check has to come first: it guarantees that sizeRowOf finds a row for each id
    // below, so row is used without a null test. checkCovers does not know which table it was
    // given, so the name is put before its message here.
    if (!checkCovers(rows, first, last, error)) {
        error = table + ": " + error;
        return false;
    }
    pictures.clear();
    // A picture's place in the pack is its id less first, so each turn must add exactly one
    // picture or fail. In the button pack, which starts at 850, id 852 becomes entry 2. Ids in
    // drawn that lie outside first to last are not looked up and do not reach the pack.
    for (int id = first; id <= last; ++id) {
        const SizeRow* row = sizeRowOf(rows, id);
        const auto found = drawn.find(id);
        // A width of 0 marks a row written "* *". It gives no size to compare with and none for a
        // placeholder, so such a picture has to be drawn.
        const bool ownSize = row->width == 0;
        if (found == drawn.end() && ownSize) {
            error = table + ": picture " + std::to_string(id) + " has no size and is not drawn";
            return false;
        }
        if (found != drawn.end()) {
            if (!ownSize && (found->second.width != row->width || found->second.height != row->height)) {
                error = table + ": picture " + std::to_string(id) + " is drawn " + std::to_string(found->second.width) +
                        "x" + std::to_string(found->second.height) + ", not the size of its row";
                return false;
            }
            // The move empties the picture held in drawn, so the size test above has to come
            // before it, and the caller cannot use drawn's pictures afterwards.
            pictures.push_back(std::move(found->second));
        } else {
            pictures.push_back(placeholderPicture(row->width, row->height, tag, id, row->label));
        }
    }
    return true;
}

// A drawn picture takes the place of its key's placeholder (moved out of drawn) and must have
// its row's size.
bool buildGroup(const std::vector<SizeRow>& rows, const std::string& table, const std::string& tag,
                const std::function<PlaceholderShape(int key)>& shapeOf, std::vector<GroupPicture>& pictures,
                std::string& error, std::map<int, KitPicture> drawn = {}) {
    pictures.clear();
    // Spreads the ranges out to one entry per key. The map sorts them, so the group is in
    // ascending key order whatever the order of the table's rows. The pointers lead into rows,
    // which must not change meanwhile.
    std::map<int, const SizeRow*> byKey;
    for (const SizeRow& row : rows)
        for (int key = row.first; key <= row.last; ++key) byKey[key] = &row;
    // The table decides which keys exist: gaps between its ranges are allowed, unlike in
    // buildPack, and a picture drawn under a key the table lacks is left out without a message. A
    // new window picture therefore needs its row as well as its drawing.
    for (const auto& [key, row] : byKey) {
        const auto found = drawn.find(key);
        if (found != drawn.end()) {
            // The size is compared in every case, as a group has no exception for "* *" rows.
            if (found->second.width != row->width || found->second.height != row->height) {
                error = table + ": key " + std::to_string(key) + " is drawn " + std::to_string(found->second.width) + "x" +
                        std::to_string(found->second.height) + ", not the size of its row";
                return false;
            }
            pictures.push_back({static_cast<std::uint32_t>(key), std::move(found->second)});
            continue;
        }
        pictures.push_back({static_cast<std::uint32_t>(key),
                            placeholderPicture(row->width, row->height, tag, key, row->label, shapeOf(key))});
    }
    return true;
}

// Hands ok back, so that a caller can print the message and test the result in one expression.
bool report(bool ok, const std::string& error) {
    if (!ok) std::fprintf(stderr, "qv-kit: %s\n", error.c_str());
    return ok;
}

template <class Build>
bool writePack(const std::string& dataFolder, const std::string& outPath, Build build) {
    // build is one of the build functions below, taking the data folder, the list to fill and the
    // error text. If it fails, the message is printed and the output path is not touched. report
    // covers the build alone; a failed write shows in the return value.
    std::vector<KitPicture> pictures;
    std::string error;
    if (!report(build(dataFolder, pictures, error), error)) return false;
    return writePicturePack(outPath, pictures);
}

template <class Build>
bool writeGroup(const std::string& dataFolder, const std::string& outPath, Build build) {
    // The same course as writePack, with keyed pictures and the archive form of the file.
    std::vector<GroupPicture> pictures;
    std::string error;
    if (!report(build(dataFolder, pictures, error), error)) return false;
    return writeGroupFile(outPath, pictures);
}

}  // namespace

bool buildMainGraphics(const std::string& dataFolder, std::vector<KitPicture>& pictures, std::string& error) {
    std::vector<SizeRow> rows;
    std::vector<FrameTheme> themes;
    if (!readSizes(dataFolder, "maingrp.tsv", rows, error) ||
        !readThemes(tablePath(dataFolder, "themes.tsv"), themes, error)) {
        return false;
    }
    std::map<int, KitPicture> drawn;
    // Theme 0 is the plain one and has its own layout: 16 pieces at 113-128 and a fill at 687.
    // Themes 1 to 15 have 27 pictures each, so the theme table has to supply sixteen themes.
    const auto plain = plainThemePieces(themes[0]);
    for (int i = 0; i < 16; ++i) drawn[113 + i] = plain[static_cast<std::size_t>(i)];
    drawn[687] = plainThemeFill(themes[0]);
    for (int t = 1; t < 16; ++t) {
        const auto set = themePictures(themes[static_cast<std::size_t>(t)]);
        // Theme 1 takes ids 132-158 and theme 15 takes 510-536. The pieces keep the order
        // themePictures returns them in, so a change of order there moves them to other ids.
        for (int i = 0; i < 27; ++i) drawn[27 * (t - 1) + 132 + i] = set[static_cast<std::size_t>(i)];
    }
    drawn[599] = resizeGripPicture();
    drawn[111] = chartNowMarkerPicture();
    drawn[600] = numberPadPicture();
    drawn[112] = seriesPlatePicture();
    // This step reads from the data folder and can fail, so its result is tested; the other
    // drawing calls here return nothing to test.
    if (!addProfilePictures(dataFolder, drawn, error)) return false;
    drawn[593] = dialogueWindowPicture();
    // The button pack calls the same function with false, so a change to the lamps touches both
    // packs.
    addCourseMapLamps(drawn, true);
    drawn[577] = raceRecordPanelPicture(false);
    drawn[587] = racePlanPanelPicture();
    drawn[588] = raceRecordPanelPicture(true);
    addStablePictures(drawn);
    addResultBoardPictures(drawn);
    addHomeGraphics(drawn);
    addRaceDayGraphics(drawn);
    addHonoursPictures(drawn);
    addNewspaperPictures(drawn);
    // Ids that nothing above has drawn become placeholders marked MAINGRP, so a picture can be
    // added later without a change to the table.
    return buildPack(rows, "maingrp.tsv", "MAINGRP", 0, 691, drawn, pictures, error);
}

bool buildTrackGraphics(const std::string& dataFolder, std::vector<KitPicture>& pictures, std::string& error) {
    std::vector<SizeRow> rows;
    std::map<int, KitPicture> drawn;
    addMarkSheetPictures(drawn);
    addRacingColoursLayers(drawn);
    addPaddockPictures(drawn);
    addColoursDesignerButtons(drawn);
    // The && keeps buildPack from running with no rows when the table cannot be read; error then
    // holds the reader's message, not one about a missing size.
    return readSizes(dataFolder, "trackgrp.tsv", rows, error) &&
           buildPack(rows, "trackgrp.tsv", "TRACKGRP", 692, 849, drawn, pictures, error);
}

bool buildButtonGraphics(const std::string& dataFolder, std::vector<KitPicture>& pictures, std::string& error) {
    std::vector<SizeRow> rows;
    std::vector<ButtonSpec> buttons;
    if (!readSizes(dataFolder, "button.tsv", rows, error) ||
        !readButtons(tablePath(dataFolder, "buttons.tsv"), buttons, error)) {
        return false;
    }
    std::map<int, KitPicture> drawn;
    for (const ButtonSpec& b : buttons) {
        // A row whose pressed picture is its normal one has a single look (a disabled form, a key
        // of a race that is not held).
        if (b.pressed == b.normal && drawn.count(b.normal) == 0) {
            drawn[b.normal] = buttonPicture(b, false);
            continue;
        }
        // Each id may come from one row of the table. Without this test a later row would silently
        // replace the look of an earlier one, as the map keeps one picture per id.
        if (drawn.count(b.normal) != 0 || drawn.count(b.pressed) != 0 || b.pressed == b.normal) {
            error = "buttons.tsv: picture " + std::to_string(b.normal) + " or " + std::to_string(b.pressed) +
                    " is drawn twice";
            return false;
        }
        drawn[b.normal] = buttonPicture(b, false);
        drawn[b.pressed] = buttonPicture(b, true);
    }
    // The test for double drawing covers the rows of buttons.tsv alone. The toggle boxes are plain
    // assignments that replace what is there, so their ids should stay out of that table.
    drawn[kToggleBoxTicked] = toggleBoxPicture(true);
    drawn[kToggleBoxEmpty] = toggleBoxPicture(false);
    addCourseMapLamps(drawn, false);
    addNewspaperButtonPictures(drawn);
    return buildPack(rows, "button.tsv", "BUTTON", 850, 1330, drawn, pictures, error);
}

bool buildAnimeGraphics(const std::string& dataFolder, std::vector<KitPicture>& pictures, std::string& error) {
    std::vector<SizeRow> rows;
    // The table is read before the animals are drawn, so a broken one ends the build without that
    // work.
    if (!readSizes(dataFolder, "anime.tsv", rows, error)) return false;
    std::map<int, KitPicture> drawn;
    addHomeAnimals(drawn);
    return buildPack(rows, "anime.tsv", "ANIME", 1331, 1618, drawn, pictures, error);
}

bool buildMainWindowGroup(const std::string& dataFolder, std::vector<GroupPicture>& pictures, std::string& error) {
    std::vector<SizeRow> rows;
    if (!readSizes(dataFolder, "mainwin.tsv", rows, error)) return false;
    // The argument of raceTitleBackground does not follow the key order: backgrounds 0 to 4 belong
    // to keys 104, 105, 102, 106 and 103. Keep the pairs together when changing this list.
    std::map<int, KitPicture> drawn = {
        {25, farewellPicture()}, {120, recordsBoardPicture()}, {146, optionsDialogPicture()}, {161, titlePicture()},
        {95, finishBoardPicture()}, {104, raceTitleBackground(0)}, {105, raceTitleBackground(1)},
        {102, raceTitleBackground(2)}, {106, raceTitleBackground(3)}, {103, raceTitleBackground(4)}};
    // The key itself is passed on, so resultBackdropPicture chooses the backdrop by it; the same
    // holds for the winner portrait and comments backdrops below.
    for (const int key : {79, 80, 81, 82, 83, 121}) drawn[key] = resultBackdropPicture(key);
    drawn[111] = payoutsWindowPicture();
    drawn[118] = workoutBackdropPicture();
    drawn[123] = raceGearDialogPicture();
    drawn[170] = horseNotesPicture();
    for (int key = 97; key <= 101; ++key) drawn[key] = winnerPortraitBackground(key);
    for (const int key : {90, 160}) drawn[key] = commentsBackdrop(key);
    addHomeWindowPictures(drawn);
    addPlanningWindowPictures(drawn);
    addRaceDayWindowPictures(drawn);
    addHonoursWindowPictures(drawn);
    addNewspaperWindowPictures(drawn);
    addOddsBoardPictures(drawn);
    addHorseCardViewPictures(drawn);
    addRaceInfoPictures(drawn);
    addPaddockWindowPicture(drawn);
    // The course maps and race logos depend on files in the data folder. A fault in either ends
    // the build with its message in error, before a group is put together.
    if (!addCourseMaps(dataFolder, drawn, error)) return false;
    if (!addRaceLogoPictures(dataFolder, drawn, error)) return false;
    addPeopleCardPictures(drawn);
    addEndingPictures(drawn);
    // Draws nothing: it can only stop the build, so that no main window file is written while the
    // credits fail their check.
    if (!checkStaffRollCredits(error)) return false;
    drawn[154] = youngHorseCardPicture();
    drawn[163] = coloursDesignerPicture();
    // The two forms of the horse card have two pages each: 134 and 135 for false, 148 and 149 for
    // true. The pages of a form have to stay on neighbouring keys for this sum to hold.
    for (int page = 0; page < 2; ++page) {
        drawn[134 + page] = horseCardPicture(false, page);
        drawn[148 + page] = horseCardPicture(true, page);
    }
    drawn[125] = stallionCardPicture();
    drawn[138] = matingCardPicture();
    drawn[139] = broodmareCardPicture();
    // drawn is moved in because buildGroup takes it by value, which spares a copy of the pixels.
    // Keys not drawn above get a box-shaped placeholder.
    return buildGroup(
        rows, "mainwin.tsv", "MAINWIN", [](int) { return PlaceholderShape::box; }, pictures, error, std::move(drawn));
}

bool buildHorseGroup(const std::string& dataFolder, std::vector<GroupPicture>& pictures, std::string& error) {
    std::vector<SizeRow> rows;
    if (!readSizes(dataFolder, "horsegrp.tsv", rows, error)) return false;
    std::map<int, KitPicture> drawn;
    // Keys of the table that this call does not draw get a figure-shaped placeholder, unlike the
    // boxes of the main windows.
    addHorsePortraitPictures(drawn);
    return buildGroup(
        rows, "horsegrp.tsv", "HORSEGRP", [](int) { return PlaceholderShape::figure; }, pictures, error,
        std::move(drawn));
}

bool buildRaceWindowGroup(const std::string& dataFolder, std::vector<GroupPicture>& pictures, std::string& error) {
    std::vector<SizeRow> rows;
    if (!readSizes(dataFolder, "rcwingrp.tsv", rows, error)) return false;
    std::map<int, KitPicture> drawn;
    // Draws the layers that go over the winner portraits' backgrounds; those backgrounds, keys 97
    // to 101, belong to the main window group.
    addWinnerPortraitLayers(drawn);
    return buildGroup(
        rows, "rcwingrp.tsv", "RCWINGRP", [](int) { return PlaceholderShape::figure; }, pictures, error,
        std::move(drawn));
}

bool buildFaceGroup(const std::string& dataFolder, std::vector<GroupPicture>& pictures, std::string& error) {
    std::vector<SizeRow> rows;
    WorldInputs world;
    if (!readSizes(dataFolder, "facegrp.tsv", rows, error) || !readWorldInputs(dataFolder, world, error)) return false;
    // The cast is worked out once from the world's data and shared by the faces, so a change in
    // that data can change the pictures even when the size table stays the same.
    const FaceCast cast = faceCastOf(world);
    std::map<int, KitPicture> drawn;
    // Draws keys 0 to kFaceCount - 1. A key the table names beyond these gets a figure
    // placeholder, so raising kFaceCount also needs rows in facegrp.tsv.
    for (int key = 0; key < kFaceCount; ++key) drawn[key] = facePicture(key, cast);
    return buildGroup(
        rows, "facegrp.tsv", "FACEGRP", [](int) { return PlaceholderShape::figure; }, pictures, error,
        std::move(drawn));
}

// Each writer must pair its builder with the right template: the first four builders fill
// KitPicture lists for writePack, the last four fill GroupPicture lists for writeGroup. A wrong
// pairing does not compile, as the list types differ.
bool writeMainGraphicsFile(const std::string& d, const std::string& out) { return writePack(d, out, buildMainGraphics); }
bool writeTrackGraphicsFile(const std::string& d, const std::string& out) { return writePack(d, out, buildTrackGraphics); }
bool writeButtonGraphicsFile(const std::string& d, const std::string& out) { return writePack(d, out, buildButtonGraphics); }
bool writeAnimeGraphicsFile(const std::string& d, const std::string& out) { return writePack(d, out, buildAnimeGraphics); }
bool writeMainWindowFile(const std::string& d, const std::string& out) { return writeGroup(d, out, buildMainWindowGroup); }
bool writeHorseGroupFile(const std::string& d, const std::string& out) { return writeGroup(d, out, buildHorseGroup); }
bool writeRaceWindowFile(const std::string& d, const std::string& out) { return writeGroup(d, out, buildRaceWindowGroup); }
bool writeFaceGroupFile(const std::string& d, const std::string& out) { return writeGroup(d, out, buildFaceGroup); }

}  // namespace kit
