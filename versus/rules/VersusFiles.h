// The files of the versus mode as bytes: a horse file (.VS, 122 bytes: a comment line, the
// horse's password, a line end) and a replay file (.VTR, 1,283 bytes: the race conditions,
// the seed and every runner, masked and summed). Both are outside input: every field is
// checked before anything of the game is touched.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "programme/world/RaceKey.h"
#include "versus/rules/Roster.h"

namespace qv {

inline constexpr std::uint32_t kVersusFileSize = 122;
inline constexpr std::uint32_t kVersusCommentSize = 48;
inline constexpr std::uint32_t kReplayFileSize = 1283;
inline constexpr std::uint32_t kReplaySummedBytes = 1278;
inline constexpr std::uint32_t kReplayNameSize = 49;
// The race id of a race of no programme (a custom race).
inline constexpr RaceId kCustomRaceId = kNoRace;

// --- Horse files ------------------------------------------------------------------------------

// The 122 bytes of a horse file: the comment (name, age, sex, month 1-12 and week 1-4 of the
// date given) and the password.
void buildVersusFileImage(const RunnerProfile& profile, const char* password, std::uint32_t month,
                          std::uint32_t week, std::uint8_t* out);

enum class VersusFileCheck { Added, WrongSize, Refused };
// Adds the horse of a horse file's bytes to the roster; the comment is not read. WrongSize for
// any size but 122; Refused for an undecodable password or a full roster.
VersusFileCheck addHorseFromVersusFile(Roster& roster, std::span<const std::uint8_t> bytes);

// --- Replay files -----------------------------------------------------------------------------

// The 1,283 bytes of the race set up in the stand-alone race conditions and the roster's
// settings; draws a new permutation per password and the mask.
void buildReplayRecord(const Roster& roster, std::uint8_t* out);

// 1 when the record is sound: its size, its sum, every field in range (at most 16 runners, the
// name ended, a real course, going and weather, a race id, the runner slots a permutation,
// jockeys and weights) and every password decodes. Only then are the race conditions and the
// replay roster restored; otherwise 0 and nothing changes.
int applyReplayRecord(std::span<const std::uint8_t> bytes, Roster& replayRoster);

// --- File names -------------------------------------------------------------------------------

// One safe name component for the user's versus folder from game text (CP932): turned into
// UTF-8 first, then every path separator, control character and leading dot replaced, so that
// no name can leave the folder. Never empty.
std::string safeFileName(const char* cp932Text);

// The default names: a horse file of a profile at the month of the game date ("%s_%y%s_%0d.VS"),
// and the replay of the current race ("ＫＧ＆ＱＥＳ.VTR" for race 131, else its name + ".VTR").
std::string defaultVersusFileName(const RunnerProfile& profile, std::uint32_t month);
std::string defaultReplayFileName();

}  // namespace qv
