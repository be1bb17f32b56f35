// The kit's world generator: from the tables of data/world and data/names and one seed, the
// whole racing world a new game starts from — every master file of the horses, the breeding
// stock, the pedigrees, the blood lines and the people, and the versus tables — made by
// simulating decades of the game's yearly rules, frozen at January of year 1, stamped with
// the requirements the game holds fixed, and checked before anything is written. One seed
// gives one world, byte for byte.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/kit/WorldInputs.h"
#include "tools/kit/WorldRaces.h"

namespace kit {

// The world's files by name, each the exact image the game reads.
using WorldFiles = std::map<std::string, std::vector<std::uint8_t>>;

// The names of the files the generator writes, in the game's loading order.
const std::vector<std::string>& worldFileNames();

// Generates the world in the game's own tables and takes their images; the game's tables
// hold the world afterwards. False with a message when the world breaks one of its
// invariants (the message names it).
bool generateWorld(const WorldInputs& inputs, const RaceCatalogue& races, WorldFiles& files,
                   std::string& error);

// While it lives, the program folder is a fresh scratch folder holding the given files (the
// game reads some tables only from files, such as the name attributes of its naming).
class ScratchProgramFolder {
public:
    explicit ScratchProgramFolder(const WorldFiles& files);
    ~ScratchProgramFolder();
    ScratchProgramFolder(const ScratchProgramFolder&) = delete;
    ScratchProgramFolder& operator=(const ScratchProgramFolder&) = delete;
    bool ok() const { return ok_; }
    const std::string& path() const { return path_; }

private:
    std::string previous_;
    std::string path_;
    bool ok_ = false;
};

// The versus tables (VSDATA.QVL): a packed archive of its three tables.
std::vector<std::uint8_t> versusTableImage(std::uint32_t seed);
// The rookies' file (NJDATA.QVL) and the friends' and secretaries' files of the tables.
std::vector<std::uint8_t> rookieFileImage(const WorldInputs& inputs);
std::vector<std::uint8_t> friendsFileImage(const WorldInputs& inputs);
std::vector<std::uint8_t> secretariesFileImage(const WorldInputs& inputs);

// The kit's writer of one world file: the world of dataDir is generated once per run (with
// the race calendar the kit wrote before it into the folder of outPath) and the named file is
// written to outPath. False, with the reason on stderr, when the race files are not there, the
// world cannot be made or the file cannot be written.
bool writeWorldFile(const std::string& dataDir, const std::string& outPath, const std::string& name);

}  // namespace kit
