// The layers of the source tree, read from the table CMake links the libraries by
// (cmake/Layers.txt), and the check of every #include against them.
//
// Each source folder belongs to exactly one library; a library may include only the libraries
// its row names below it. Inside the top library (the game's flows and screens) a folder
// reaches another folder only through that folder's Services.h, and so does every folder
// outside it. A new folder, or an edge the table does not allow, is a deliberate change of
// that table.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace qvtest {

struct Layer {
    std::string library;
    std::vector<std::string> folders;  // paths from the root, exactly (subfolders are their own)
    std::vector<std::string> below;    // libraries it may include
    bool servicesOnly = false;         // reached only through Services.h, across folders
    std::vector<std::string> generated;  // headers the build writes for the library
};

// The rows of a table of layers: "library | folders | libraries it may include", and a fourth
// column "Services.h" for a library reached only through Services.h across its folders, or
// "generated HEADER..." for the headers the build writes for the library (included by their
// bare names; a library of no folder holds those alone); blank lines and lines starting with '#'
// are left out. On a row it cannot read, the rows before it and the problem ("file:line: ...").
std::vector<Layer> readLayerTable(const std::filesystem::path& file, std::string& problem);

// The layers of the game: the rows of cmake/Layers.txt, and what reading them said (empty when
// the table was read whole).
const std::vector<Layer>& gameLayers();
const std::string& gameLayersProblem();

// The top-level folders the check walks: the first part of every folder of the table.
std::vector<std::string> scannedRoots(const std::vector<Layer>& layers);

// The .h, .cpp and .inc files of the table's folders (each folder alone, not its subfolders),
// sorted; those of the folders under tools/ only withTools.
std::vector<std::filesystem::path> layerSourceFiles(const std::filesystem::path& root, const std::vector<Layer>& layers,
                                                    bool withTools);

struct IncludeViolation {
    std::string file;     // path from the root
    int line = 0;         // 0 for a folder in no library
    std::string include;  // as written between the quotes
    std::string reason;
};

// Every quoted #include of every .h, .cpp and .inc file under the scanned roots, resolved
// against the including file's folder, the root and platform/include, or naming a generated
// header of the table. Each include that the table does not allow, each that resolves to no
// file, and each source folder in no library is one violation.
std::vector<IncludeViolation> checkIncludes(const std::filesystem::path& root, const std::vector<Layer>& layers);

// "file:line: #include "x": reason"
std::string describe(const IncludeViolation& v);

}  // namespace qvtest
