// The files behind music and wave sound, shared by the back ends: the folder that stands for
// the game disc, its track files, and the lengths of wave and Ogg Vorbis files.
//
// The game disc is a folder holding a label file LABEL.TXT whose first line is the disc's
// label ("QVL"); track n is TRACKnn.OGG (or TRACKnn.WAV) in it. The folder is the one given by
// setDiscFolder or by the environment variable QUORVEL_DISC when either is set, else the first
// folder of the program folder (by name) that carries the label, such as CDROM/.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace plat {

constexpr const char* kDiscLabelFile = "LABEL.TXT";

// The folder given for the disc: setDiscFolder's, else $QUORVEL_DISC, else empty (search the
// program folder).
std::string discFolderSetting();
void setDiscFolder(const std::string& folder);

// The disc's folder with that label, empty when none is found.
std::string findDiscFolder(const std::string& label);

// The file of that name in the disc folder, matched ignoring case; empty when there is none.
std::string discFilePath(const std::string& folder, const std::string& name);

// The file of track n in the disc folder, empty when there is none.
std::string discTrackPath(const std::string& folder, int track);

// The parts of a RIFF WAVE file that playing it needs. Only PCM of 8 or 16 bits is taken.
struct WaveInfo {
    int rate = 0;
    int channels = 0;
    int bits = 0;
    std::size_t dataOffset = 0;
    std::uint32_t dataSize = 0;  // cut to what the file holds
};
bool parseWaveHeader(const std::uint8_t* data, std::size_t size, WaveInfo& out);

// How long the sound of a WAV or Ogg Vorbis file lasts in milliseconds; -1 when it cannot be
// told (no such file, another format, a damaged header).
std::int64_t audioFileLengthMs(const std::string& path);

// A sound file and how long it lasts, as audioFileLengthMs tells it.
struct SoundFile {
    std::string path;
    std::int64_t lengthMs = -1;
};
// The file of track n in the disc folder (as discTrackPath finds it, empty when there is none)
// and its length.
SoundFile discTrackFile(const std::string& folder, int track);
// A sound of the program folder by the game's name ("WAV\\MAIN\\204.WAV"): the path
// resolveGamePath gives it and its length.
SoundFile gameSoundFile(const std::string& name);

// Every look lists the folder and measures the file anew, so a file changed, added, removed or
// moved away is seen at its next play.

}  // namespace plat
