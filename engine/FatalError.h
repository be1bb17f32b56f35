// The two fatal failures of the game: a warning box captioned "Quorvel", every memory block
// freed, and the process ended with the failure's exit status (platform/ExitCodes.h).
#pragma once

namespace qv {

// What was wrong with a data file the game cannot go on without.
enum class FileFault { Missing, WrongSize, Damaged, Unreadable };

// "必要なメモリを確保できません。ゲームを終了します。"
void fatalMemoryError();
// "ファイルをオープンできません。ゲームを終了します。" for a data file that is missing, of the
// wrong size, damaged or unreadable; the box does not name the file, so its name, where it was
// looked for and what was wrong also go to standard error. A file that does not open is reported
// missing when nothing is there, else unreadable with the system's reason, whatever fault says.
void fatalFileError(const char* name, FileFault fault);
void fatalError(const char* text);

}  // namespace qv
