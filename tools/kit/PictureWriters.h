// The writers of the picture files: the four picture packs and the four window-group files,
// sized by the tables of data/pictures, with the toolkit's frames, panels and buttons drawn
// and every other picture a labelled placeholder of its size.
#pragma once

#include <string>
#include <vector>

#include "tools/kit/PictureFiles.h"

namespace kit {

// The pictures of each pack in id order; false with a message on a fault in the sources.
bool buildMainGraphics(const std::string& dataFolder, std::vector<KitPicture>& pictures, std::string& error);
bool buildTrackGraphics(const std::string& dataFolder, std::vector<KitPicture>& pictures, std::string& error);
bool buildButtonGraphics(const std::string& dataFolder, std::vector<KitPicture>& pictures, std::string& error);
bool buildAnimeGraphics(const std::string& dataFolder, std::vector<KitPicture>& pictures, std::string& error);

// The pictures of each window-group file in key order.
bool buildMainWindowGroup(const std::string& dataFolder, std::vector<GroupPicture>& pictures, std::string& error);
bool buildHorseGroup(const std::string& dataFolder, std::vector<GroupPicture>& pictures, std::string& error);
bool buildRaceWindowGroup(const std::string& dataFolder, std::vector<GroupPicture>& pictures, std::string& error);
bool buildFaceGroup(const std::string& dataFolder, std::vector<GroupPicture>& pictures, std::string& error);

// MAINGRP.QVL, TRACKGRP.QVL, BUTTON.QVL, ANIME.QVL.
bool writeMainGraphicsFile(const std::string& dataFolder, const std::string& outPath);
bool writeTrackGraphicsFile(const std::string& dataFolder, const std::string& outPath);
bool writeButtonGraphicsFile(const std::string& dataFolder, const std::string& outPath);
bool writeAnimeGraphicsFile(const std::string& dataFolder, const std::string& outPath);
// MAINWIN.QVL, HORSEGRP.QVL, RCWINGRP.QVL, FACEGRP.QVL.
bool writeMainWindowFile(const std::string& dataFolder, const std::string& outPath);
bool writeHorseGroupFile(const std::string& dataFolder, const std::string& outPath);
bool writeRaceWindowFile(const std::string& dataFolder, const std::string& outPath);
bool writeFaceGroupFile(const std::string& dataFolder, const std::string& outPath);

}  // namespace kit
