// Music and wave sound through SDL_mixer, for the SDL back end. The audio device is opened by
// the first of the music and wave players to start and closed with the last; without a
// device every call fails quietly and the game plays on without sound.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace plat {

class SdlAudio {
public:
    SdlAudio() = default;
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool cdInitialize();
    void cdTerminate();
    int cdOpen(const std::string& label);
    void cdClose(int disc);
    bool cdPlay(int disc, int track, int mode);
    bool cdQueue(int disc, int track, int mode);
    void cdStop(int disc);
    bool cdIsPlaying(int disc);
    int cdPlayingTrack(int disc) const;
    std::string cdFolder(int disc) const;

    std::uint32_t waveInitialize();
    void waveTerminate(std::uint32_t context);
    std::uint32_t waveOpen(std::uint32_t context, const std::string& name);
    void waveClose(std::uint32_t wave);
    bool wavePlay(std::uint32_t wave, bool loop);
    void waveStop(std::uint32_t wave, int fadeMs);
    bool waveIsPlaying(std::uint32_t wave);
    bool waveSetVolume(std::uint32_t wave, int volume);
    int waveGetVolume(std::uint32_t wave);

    bool movieSoundPlay(const std::vector<std::uint8_t>& waveImage);
    void movieSoundStop();

    // Called from every pump: starts a queued track when the pass before it has ended.
    void pump();
    // Closes everything (the process is ending).
    void shutDown();

private:
    struct Wave {
        Mix_Chunk* chunk = nullptr;
        int channel = -1;
        int volume = 0;
    };

    bool acquireDevice();
    void releaseDevice();
    bool startTrack(int track, int mode);
    void freeMusic();

    int deviceUsers_ = 0;
    bool deviceOpen_ = false;
    bool deviceRefused_ = false;
    bool cdReady_ = false;
    int disc_ = -1;
    std::string discFolder_;
    Mix_Music* music_ = nullptr;
    int track_ = -1;
    int mode_ = 0;
    int queuedTrack_ = -1;
    int queuedMode_ = 0;
    double lastPosition_ = 0.0;
    std::uint32_t context_ = 0;
    std::uint32_t nextHandle_ = 1;
    std::map<std::uint32_t, Wave> waves_;
    Mix_Chunk* movieChunk_ = nullptr;
};

// A wave attenuation in hundredths of a decibel (0 full, -10000 silent) as an SDL_mixer
// volume 0-128.
int mixerVolumeOf(int hundredthsOfDecibel);

}  // namespace plat
