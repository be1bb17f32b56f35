// The message-script compiler of the kit: the readable sources under data/messages (one file
// per section, sectionNN.msg, syntax in data/messages/README.md) become the byte code the
// game's MessageScript runs, packed into MESSAGE.QVL.
//
// Every fault of a source stops the kit with "file:line: what is wrong": a number outside
// its file's section or given twice, a message name given twice (IdNames.h), a slot or
// attribute a kind does not have, a call to a message no source defines, a text CP932 cannot
// hold, a section too large for its place in the game's byte-code block, and byte sequences
// the interpreter would misread.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/kit/DataReader.h"
#include "tools/kit/IdNames.h"

namespace kit {

// The room of section 0 and of any other section in the game's 0x8000-byte block.
inline constexpr std::uint32_t kSectionZeroRoom = 2564;
inline constexpr std::uint32_t kSectionRoom = 0x8000 - 2564;

class MessageCompiler {
public:
    // Compiles the source of one section (UTF-8 text; fileName names it in errors). False,
    // with error() set, at the first fault.
    bool addSection(std::uint32_t section, const std::string& source, const std::string& fileName);
    // The same for a source already read; its path names it in errors.
    bool addSection(std::uint32_t section, const DataLines& source);
    // Checks the references between messages of every section added. False with error().
    bool finish();

    // The 52 section images after finish (a section without a source holds no message).
    const std::vector<std::vector<std::uint8_t>>& sectionImages() const { return images_; }
    const std::string& error() const { return error_; }

private:
    struct Reference {
        std::uint32_t number;
        std::string where;  // file:line of the reference
    };

    std::map<std::uint32_t, std::vector<std::uint8_t>> messages_;  // by number
    std::map<std::uint32_t, std::string> sectionFiles_;
    IdNameTable names_;
    std::vector<Reference> references_;
    std::vector<std::vector<std::uint8_t>> images_;
    std::string error_;
};

// The packed archive of the section images, as MESSAGE.QVL.
std::vector<std::uint8_t> messageFileImage(const std::vector<std::vector<std::uint8_t>>& sections);

// Compiles data/messages under dataDir; false with error naming the file and line.
bool compileMessageFolder(const std::string& dataDir,
                          std::vector<std::vector<std::uint8_t>>& sections, std::string& error);

// The kit's writer of MESSAGE.QVL.
bool writeMessageFile(const std::string& dataDir, const std::string& outPath);

}  // namespace kit
