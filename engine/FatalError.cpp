#include "engine/FatalError.h"

#include <cstdio>
#include <string>

#include "engine/Application.h"
#include "engine/DataFile.h"
#include "engine/GlobalBlocks.h"
#include "platform/ExitCodes.h"
#include "platform/Files.h"
#include "platform/Platform.h"
#include "platform/SjisLiteral.h"

namespace qv {

using namespace plat::literals;

void fatalError(const char* text) {
    // A worker still filling the blocks (the race's loader) is stopped and joined first: the
    // blocks are freed below, and a thread left running at the process's end aborts it.
    stopBackgroundWork();
    if (plat::hasBackend()) {
        plat::backend().messageBox(mainWindowHandle(), text, "Quorvel", plat::BoxButtons::Ok,
                                   plat::BoxIcon::Warning);
    }
    // What is open is closed before the blocks it may use are freed.
    endApplication();
    freeAllMemoryBlocks();
    exitApplication(plat::kExitFailure);
}

void fatalMemoryError() { fatalError("必要なメモリを確保できません。ゲームを終了します。"_sj); }

void fatalFileError(const char* name, FileFault fault) {
    static constexpr const char* kFaults[] = {"is missing", "has the wrong size", "is damaged", "is unreadable"};
    DataFile file;
    std::string reason;
    if (!file.openFileForRead(name)) {
        const int error = plat::lastFileError();
        fault = plat::isMissingFileError(error) ? FileFault::Missing : FileFault::Unreadable;
        if (fault == FileFault::Unreadable) reason = ": " + plat::fileErrorText(error);
    }
    file.closeDataFile();
    const std::string path = plat::resolveGamePath(name, false);
    std::fprintf(stderr, "quorvel: the data file %s %s (%s)%s\n", name, kFaults[static_cast<int>(fault)],
                 path.empty() ? name : path.c_str(), reason.c_str());
    std::fflush(stderr);
    fatalError("ファイルをオープンできません。ゲームを終了します。"_sj);
}

}  // namespace qv
