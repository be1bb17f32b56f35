// The versus mode's folder of horse and replay files in the user's data folder.
#pragma once

#include <string>
#include <vector>

namespace plat {

// userDataFolder()/VERSUS, created when first needed; empty when it cannot be made.
std::string versusFolder();
// The names of the plain files in a folder whose names end in the extension (".VS"),
// ignoring case, sorted; empty when the folder cannot be read.
std::vector<std::string> listFilesWithExtension(const std::string& folder, const std::string& extension);

}  // namespace plat
