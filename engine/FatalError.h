// The two fatal failures of the game: a warning box captioned "Quorvel", every memory block
// freed, and the process ended with code 0.
#pragma once

namespace qv {

// "必要なメモリを確保できません。ゲームを終了します。"
void fatalMemoryError();
// "ファイルをオープンできません。ゲームを終了します。" — also for a data file that is damaged.
void fatalFileError();
void fatalError(const char* text);

}  // namespace qv
