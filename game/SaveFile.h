// The save files: five slots of three parts each (SVDATA1A.QVL ... SVDATA5C.QVL under
// SAVEDATA, which is the user's data folder). A part is a 14-byte header followed by the
// game-state record, the player's record and the world tables that change during play, byte
// for byte as they lie in memory, so the layout below is the file format.
//
// A save never overwrites a part in place: the three parts are written whole to temporary
// files beside them (SVDATA1A.QVL.0.tmp ..., or .1.tmp: two sets of names take turns), each
// flushed. Then the slot's commit mark, an empty file whose name gives the set of names, each
// part's checksum and those of the parts it replaces (SVDATA1.QVL.0.<checksums>.sums), is
// renamed to the new save's name, and one sync of the folder makes the temporaries' names and
// the mark durable together: that is the commit. The temporaries then take the parts' places.
// Whoever next reads or writes the slot finishes what the mark names when a crash or a power
// loss took renames back, and removes every temporary it does not name. So a save stopped at
// any moment, by the death of the process or of the machine, leaves wholly the older save or
// wholly the newer. A temporary that does not match its save was damaged on the disk and never
// takes a part's place: the older save is kept when its parts are whole. When neither save is
// whole the slot reads as damaged and every file stays. (SaveFile.cpp gives the reasoning step
// by step.)
//
// A load reads the three parts whole into staged copies of the blocks they hold (kept from one
// load to the next), checks their headers and exact sizes and each part's checksum against the
// one the slot's commit mark holds (a slot without a mark, its parts copied in from elsewhere,
// has its headers and sizes alone checked), and replaces the running game only
// when they are sound and the game they hold passes the validity tests of its ids, texts and
// race-key chains: the staged blocks take the running game's places at once, and give them
// back when the tests fail. A load settles the slot first only when it holds a temporary.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qv {

inline constexpr std::uint32_t kSaveSlotCount = 5;
inline constexpr std::uint32_t kSavePartCount = 3;
inline constexpr std::uint32_t kSaveHeaderSize = 14;
inline constexpr std::uint32_t kSavePartASize = 1'201'444;
inline constexpr std::uint32_t kSavePartBSize = 995'150;
inline constexpr std::uint32_t kSavePartCSize = 995'150;

// The exact size of part 0-2; 0 for another part.
std::uint32_t savePartSize(std::uint32_t part);

// "SAVEDATA\SVDATAnX.QVL" of slot 0-4 and part 0-2, in a static buffer that the next call
// overwrites; slot and part are kept to their ranges.
const char* saveFileName(std::uint32_t slot, std::uint32_t part);
// "QVL SAVEDATAA" with the part's letter, in a static buffer (its NUL is the 14th byte of
// the header).
const char* saveHeaderText(std::uint32_t part);

// The three parts of one save, each exactly its size once filled.
struct SaveImage {
    std::array<std::vector<std::uint8_t>, kSavePartCount> parts;
};

// Fills the image from the running game. Part A carries the random generator's seed: the
// caller stores it first (setSavedSeed).
void captureSaveImage(SaveImage& image);
// Copies the image into the running game's record and blocks; the image must be sound.
void applySaveImage(const SaveImage& image);

// Whether bytes are a sound part: its exact size and its own header.
bool isSavePartSound(std::uint32_t part, const std::uint8_t* bytes, std::size_t size);
bool isSaveImageSound(const SaveImage& image);

// What the validity tests of a loaded game found first.
enum class SaveFault {
    None,
    Date,          // a month above 11 or a day phase above 2
    PlayerText,    // a text of the player's record without its terminator
    HomeHorse,     // the horse shown at home is neither a horse nor none
    StableSlot,    // a stable slot holds neither a horse nor none
    StablePlan,    // a planned race is neither a race key, none nor rest
    FoalSlot,      // a foal slot holds neither a foal nor none
    HorseRaceKey,  // a horse's next race or latest result is not a key, none or rest
    ResultRunner,  // a runner of the result history is neither a horse nor none
    ResultLink,    // a link of a horse's chain of results is neither a key nor none
};

// Whether count result records (kResultRecordSize bytes each) are sound as a load requires:
// every runner a horse or none and every link a race key, none or rest.
bool areResultRecordsSound(const std::uint8_t* records, std::size_t count);

// The validity tests, run on the running game (a load applies the staged image, tests it
// and puts the former game back when it fails).
SaveFault checkLoadedGame();

// --- Files --------------------------------------------------------------------------

// 1 when slot < 5 and each of the three parts opens and begins with its own header, whatever
// follows it; 1 too when a save's part was damaged on the disk (the slot lists as damaged and
// a load refuses it).
int slotExists(std::uint32_t slot);

// What the slot list shows of a slot: nothing saved (a part missing, or not beginning with its
// own header), a save whose game fails the load's validity tests (or whose parts are neither of
// the save stopped midway nor of the one before, or a part is cut short or made longer after its
// header, or is not the one its commit mark names: changed on the disk since it was saved), a
// game that loads, or a save stopped midway that cannot be settled because the saves' folder
// cannot be written.
enum class SlotContent { Empty, Damaged, Game, Unsettled };
// The bytes of part A after its header that the slot list shows: the game state and the
// player's record.
inline constexpr std::size_t kSaveHeadBytes = 816 + 1046;
// Whether the saves' folder can be read: 0 when it can be listed, or when there is none yet
// (nothing is saved); else the system's number for why it cannot (no right to read it, a file
// in its place). A folder that cannot be read is never taken for one without saves. With
// report, standard error says which folder and the system's reason.
int savesFolderError(bool report);
// Reads the slot as a load does, into the copies a load stages, and runs the load's validity
// tests on its game, leaving the running game as it was; head (kSaveHeadBytes) holds the first
// bytes of its part A after the header when the slot holds a Game.
SlotContent inspectSlot(std::uint32_t slot, std::uint8_t* head);

// Reads the three parts of the slot whole; false when one is missing, short or long, or has
// a wrong header (the image is then incomplete and must not be applied).
bool readSaveImage(std::uint32_t slot, SaveImage& image);

// What became of a save.
enum class SaveWrite {
    Written,  // the three parts are in place
    Kept,     // the slot holds what it held before: nothing of the save is left
    Pending,  // committed, but a part could not take its place after another had: the slot's
              // next use finishes it
};
// Writes the image as the slot's three parts: each to a temporary file beside it, every count
// checked and flushed; then the commit mark, and the three replace the old parts. A place that
// holds a folder is found before the mark moves. A failure before the commit leaves the old
// parts and the mark untouched and removes the temporaries; one after it, before any part took
// its place, puts the mark back. A save that fails says on standard error what failed, on which
// file, and the system's reason.
SaveWrite writeSave(std::uint32_t slot, const SaveImage& image);
// The same: true when Written.
bool writeSaveImage(std::uint32_t slot, const SaveImage& image);

// What settling a slot found.
enum class SlotSettling {
    Settled,  // nothing left midway, or finished or thrown away
    Failed,   // a rename or removal failed: the slot must not be read now
    Damaged,  // a part is neither the save's nor the one it replaced, or a folder stands where a
              // part is to go: the slot is kept as it is
};
// Finishes or throws away what a save stopped midway left in the slot (see above). Every
// listing, read and write of a slot does this first (a load when the slot holds a temporary).
SlotSettling settleSlot(std::uint32_t slot);

// The steps of writing a save, in order, with the part they concern (0 for the others).
enum class SaveStep {
    TemporaryCreated,  // an empty temporary file of the part
    TemporaryWritten,  // the part's bytes written to it, not yet flushed
    TemporaryFlushed,  // the part whole and flushed in its temporary file
    MarkMoved,         // the commit mark renamed to the save's name (made, the first time)
    FolderSynced,      // the temporaries' names and the mark durable: the save is committed
    PartReplaced,      // the part's temporary has taken the old part's place
};
// Called at every step of writing a save (tests stop the writer there); null for none.
using SaveStepHook = void (*)(SaveStep step, std::uint32_t part);
void setSaveStepHook(SaveStepHook hook);

// The running game into the slot, and what became of it.
SaveWrite saveGame(std::uint32_t slot);
// The same: 1 when all three parts were written, else 0.
int saveSlot(std::uint32_t slot);
// The slot into the running game: 1 when it was read, sound and valid; the seed and the sound
// options then follow the loaded game. 0 leaves the running game as it was.
int loadSlot(std::uint32_t slot);

}  // namespace qv
