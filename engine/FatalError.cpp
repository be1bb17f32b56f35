#include "engine/FatalError.h"

#include "engine/Application.h"
#include "engine/GlobalBlocks.h"
#include "platform/ExitCodes.h"
#include "platform/Platform.h"
#include "platform/SjisLiteral.h"

namespace qv {

using namespace plat::literals;

void fatalError(const char* text) {
    if (plat::hasBackend()) {
        plat::backend().messageBox(mainWindowHandle(), text, "Quorvel", plat::BoxButtons::Ok,
                                   plat::BoxIcon::Warning);
    }
    freeAllMemoryBlocks();
    exitApplication(plat::kExitFailure);
}

void fatalMemoryError() { fatalError("必要なメモリを確保できません。ゲームを終了します。"_sj); }

void fatalFileError() { fatalError("ファイルをオープンできません。ゲームを終了します。"_sj); }

}  // namespace qv
