// The invariants of the generated world: every rule the game's code relies on in its master
// files (references, populations, pedigrees, lines, people, names, the opening's needs), each
// a named check over the world installed in the game's own tables. The kit refuses to write
// a world that breaks one; tests run single checks on small broken fixtures.
#pragma once

#include <string>
#include <vector>

#include "tools/kit/WorldGenerator.h"

namespace kit {

struct WorldCheckContext {
    const WorldInputs* inputs = nullptr;
    const RaceCatalogue* races = nullptr;
};

struct WorldCheck {
    const char* name;
    bool (*run)(const WorldCheckContext& context, std::string& detail);
};

// Every check, in the order the kit runs them.
const std::vector<WorldCheck>& worldChecks();

// Installs the files into the game's tables (name dictionaries of the inputs included, and the
// race tables of the calendar the world was made over); false when a file is missing or of
// the wrong size.
bool installWorldFiles(const WorldFiles& files, const WorldCheckContext& context, std::string& error);

// Installs the files and runs every check; false at the first broken one, with a message
// "<check name>: <what is wrong>".
bool checkWorld(const WorldFiles& files, const WorldCheckContext& context, std::string& error);

// One check by name over the world already installed; false when it is broken or unknown.
bool runWorldCheck(const std::string& name, const WorldCheckContext& context, std::string& error);

}  // namespace kit
