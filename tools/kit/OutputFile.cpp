/*
 * Writes bytes through a binary stdio stream; text takes the same path, viewed as bytes.
 */
#include "tools/kit/OutputFile.h"

#include <cstdio>

namespace kit {

bool writeOutputFile(const std::string& path, std::span<const std::uint8_t> bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose stands first so that it runs even after a short write; its final flush can fail too.
    ok = std::fclose(file) == 0 && ok;
    if (!ok) std::remove(path.c_str());
    return ok;
}

bool writeOutputFile(const std::string& path, std::string_view text) {
    return writeOutputFile(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace kit
