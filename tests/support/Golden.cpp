/*
 * Builds golden paths from the two folders compiled in as QV_SOURCE_DIR and QV_PROGRAM_DIR, and
 * reads the update switch from the environment on each call.
 */
#include "tests/support/Golden.h"

#include <cstdlib>
#include <filesystem>

namespace qvtest {

bool goldenUpdateRequested() {
    const char* value = std::getenv("QV_UPDATE_GOLDEN");
    // Only the exact text "1" switches updating on; unset, "0" or "true" leave it off.
    return value != nullptr && std::string(value) == "1";
}

std::string goldenFilePath(const std::string& suite, const std::string& file) {
    return (std::filesystem::path(QV_SOURCE_DIR) / "tests" / "golden" / suite / file).string();
}

std::string goldenActualPath(const std::string& suite, const std::string& file) {
    // The program folder is <build>/bin; what failed goes beside it.
    const std::filesystem::path build = std::filesystem::path(QV_PROGRAM_DIR).parent_path();
    return (build / "golden-actual" / suite / file).string();
}

}  // namespace qvtest
