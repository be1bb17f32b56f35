// The sound manager: music from the audio tracks of the game disc, wave effects and voice
// clips on eight channels. The platform's CD-audio and wave calls (platform/Platform.h) do the
// playing; this side chooses the tracks and files, remembers the current music so that it
// restarts when music is switched back on, and asks for the game disc at start-up.
#pragma once

#include <cstdint>

#include "platform/Platform.h"

namespace qv {

using MusicNumber = std::int32_t;   // 0-32, -1 none
using EffectNumber = std::int32_t;  // 0-203, -1 none

constexpr int kMusicCount = 33;
constexpr int kEffectCount = 204;
constexpr int kWaveChannels = 8;
constexpr int kJockeyVoices = 20;

struct SoundManager {
    std::int32_t noCdAudio = 0;   // music disabled for the run
    std::int32_t noWaveSound = 0; // effects disabled for the run
    std::int32_t noMovie = 0;     // movies disabled for the run
    std::int32_t musicOn = 0;     // CD audio initialised and the music option on
    std::int32_t effectsOn = 0;   // the wave player initialised and the sound option on
    std::int32_t movieOn = 0;
    MusicNumber currentMusic = -1;
    MusicNumber queuedMusic = -1;
    std::int32_t currentMode = 0;
    std::int32_t queuedMode = 0;
    std::int32_t disc = 0;  // -1 once initialised without a disc
    EffectNumber channelEffect[kWaveChannels] = {};
    std::uint32_t context = 0;
    std::uint32_t channelWave[kWaveChannels] = {};
};

SoundManager& soundManager();

// Start and end.
int initSoundManager(int noCd, int noWave, int noMovie);
int openGameDisc();
void closeGameDisc();
// 1 once the disc is open; asks Retry/Cancel while it is missing; 0 when the player cancels.
int waitForGameDisc();
void terminateSoundManager();

// Music. playMusic returns the music that was playing (or the recorded one while music is
// off); every call records the new music. startMusic plays even the music already playing.
int playMusic(MusicNumber music, int mode = 1, int queue = 0);
int startMusic(MusicNumber music, int mode, int queue);
int playTrack(MusicNumber music, int mode, int queue);
void stopMusic(int arg = 0);
bool isMusicPlaying();
MusicNumber currentMusic();
// Switches music on or off (the music option); nothing when it already is.
void enableMusic(std::int32_t on);

// Effects on channels 0-7. A volume of 0 leaves the wave's volume as it is; other values are
// attenuations from 0 down to -10,000.
int playEffect(EffectNumber effect, int volume, int channel, int loop);
int loadEffect(EffectNumber effect, int channel);
int replayEffect(int channel, int volume, int loop);
void stopEffect(int channel, int fade, int release);
bool isEffectPlaying(int channel);
int setEffectVolume(int channel, int volume);
int effectVolume(int channel);
void waitEffectEnd(int channel, int stopOnClick);
int openChannelWave(EffectNumber effect, int channel);
int playOnChannel(EffectNumber effect, int volume, int channel, int loop);

// The fixed sounds: each waits for the buttons to be let go, plays its effect to its end or
// a click, and waits for the release again.
void playTalkStartSound1();
void playTalkStartSound2();
void playTalkEndSound();
void playConfirmSound();
void playCancelSound();
void playSecretarySound();

// The wave player.
int initEffectPlayer();
void terminateEffectPlayer();

// Name tables. waveFileName and movieFileName give null outside their ranges; cdTrackEntry
// gives 0 outside 0-32, else 1 with the 7-byte record in out.
const char* waveFileName(int n);
int cdTrackEntry(int n, std::uint8_t out[7]);
const char* movieFileName(int n);
// The short name of a jockey voice (0-19) in the clips' file names; null outside.
const char* jockeyVoiceName(int slot);

}  // namespace qv
