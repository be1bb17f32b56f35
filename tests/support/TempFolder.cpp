/*
 * Makes a uniquely named folder on construction and deletes it on destruction; the derived guard
 * points the program folder at it and puts the old one back before the base deletes.
 */
#include "tests/support/TempFolder.h"

#include <stdlib.h>

#include <stdexcept>
#include <system_error>

#include "platform/Files.h"

namespace qvtest {

TempFolder::TempFolder(std::string_view name) {
    std::string pattern = (std::filesystem::temp_directory_path() / ("qv-" + std::string(name) + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder " + pattern);
    path_ = pattern;
}

TempFolder::~TempFolder() {
    // The error_code overload reports failure without throwing, since this is a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

TempProgramFolder::TempProgramFolder(std::string_view name) : TempFolder(name), saved_(plat::programFolder()) {
    plat::setProgramFolder(path().string());
}

TempProgramFolder::~TempProgramFolder() { plat::setProgramFolder(saved_); }

}  // namespace qvtest
