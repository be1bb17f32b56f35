// Folders of a test's own: a fresh temporary folder, removed with everything in it when the
// guard goes, and the same folder standing in as the program folder meanwhile, for the readers
// that open files by the game's names.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace qvtest {

class TempFolder {
public:
    // "qv-NAME-XXXXXX" under the system's temporary folder, made by mkdtemp, so that tests
    // running at once never share one. A folder that cannot be made ends the test (an
    // exception, which GoogleTest reports).
    explicit TempFolder(std::string_view name);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// A TempFolder that is the program folder while it lives; the program folder of before comes
// back at its end.
class TempProgramFolder : public TempFolder {
public:
    explicit TempProgramFolder(std::string_view name);
    ~TempProgramFolder();

private:
    std::string saved_;
};

}  // namespace qvtest
