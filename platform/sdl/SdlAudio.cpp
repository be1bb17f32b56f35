/*
 * Plays a disc's tracks as music, the game's waves and a movie's sound track through SDL_mixer,
 * over one audio device that the three share. Each takes the device with acquireDevice before it
 * loads anything and gives it back with releaseDevice, and the last to let go closes the mixer.
 * Music comes from files in the folder found for the disc, one piece at a time with at most one
 * queued behind it. The queue moves on only when pump runs, either called directly or through
 * cdIsPlaying. Waves are looked up by handle, and each remembers the mixer channel it was last
 * given.
 */
#include "SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/Audio.h"
#include "platform/Files.h"

namespace plat {
namespace {

// Mixer channel 0 is kept for a movie's sound track; waves take the others.
constexpr int kMixerChannels = 17;
constexpr int kMovieChannel = 0;
// At most one disc is open at a time, so one fixed handle is enough; disc_ is -1 after closing.
constexpr int kDiscHandle = 1;

// ALSA's library writes lines of its own to standard error while SDL looks for a device on a
// machine without a sound card, before SDL reports the failure the game then writes once.
// SDL loads the library at run time, and so does this: where it is missing, there is nothing
// to quieten. The handler stays while the library is loaded; the game reports what matters.
void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

void quietenAlsa() {
    static bool quietened = false;
    if (quietened) return;
    quietened = true;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (alsa == nullptr) return;
    const auto setHandler = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (setHandler != nullptr) setHandler(ignoreAlsaMessage);
}

}  // namespace

// Hundredths of a decibel become an amplitude factor, 10^(level / 2000), scaled to the mixer's 0
// to 128. So 0 gives 128, -600 gives about 0.501 and so 64, and from about -4817 down the result
// rounds to 0.
int mixerVolumeOf(int hundredthsOfDecibel) {
    const int level = std::clamp(hundredthsOfDecibel, -10000, 0);
    const double gain = std::pow(10.0, level / 2000.0);
    return std::clamp(static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME);
}

SdlAudio::~SdlAudio() { shutDown(); }

bool SdlAudio::acquireDevice() {
    if (deviceOpen_) {
        ++deviceUsers_;
        return true;
    }
    // The music, the waves and the movie each ask for the device, again at every scene: a
    // machine without one is told once, and the game goes on in silence without asking again.
    if (deviceRefused_) return false;
    // Has to come before SDL opens the audio, since that is when the library writes its lines.
    quietenAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "quorvel: plays without sound: %s\n", SDL_GetError());
        deviceRefused_ = true;
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 2048) != 0) {
        std::fprintf(stderr, "quorvel: plays without sound: %s\n", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        deviceRefused_ = true;
        return false;
    }
    Mix_AllocateChannels(kMixerChannels);
    // Keeps channel 0 out of the mixer's own choice when wavePlay asks for any free channel.
    Mix_ReserveChannels(1);
    deviceOpen_ = true;
    deviceUsers_ = 1;
    return true;
}

void SdlAudio::releaseDevice() {
    // Only the last user gets past this line; the earlier ones merely lower the count.
    if (!deviceOpen_ || --deviceUsers_ > 0) return;
    freeMusic();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    deviceOpen_ = false;
    deviceUsers_ = 0;
}

// Each part gives back its own hold on the device, and does nothing if it has none, so a second
// call is harmless.
void SdlAudio::shutDown() {
    movieSoundStop();
    if (context_ != 0) waveTerminate(context_);
    if (cdReady_) cdTerminate();
    while (deviceOpen_) releaseDevice();
}

bool SdlAudio::cdInitialize() {
    if (cdReady_) return true;
    cdReady_ = acquireDevice();
    return cdReady_;
}

void SdlAudio::cdTerminate() {
    if (!cdReady_) return;
    cdClose(disc_);
    cdReady_ = false;
    releaseDevice();
}

// A label that is not found leaves an already open disc as it was. Opening another disc keeps the
// handle and changes only the folder that later tracks are read from.
int SdlAudio::cdOpen(const std::string& label) {
    const std::string folder = findDiscFolder(label);
    if (folder.empty()) return -1;
    discFolder_ = folder;
    disc_ = kDiscHandle;
    return disc_;
}

void SdlAudio::cdClose(int disc) {
    if (disc < 0 || disc != disc_) return;
    freeMusic();
    disc_ = -1;
    discFolder_.clear();
}

// Also empties the queue, so that after a stop or a close pump has nothing left to start.
void SdlAudio::freeMusic() {
    if (music_ != nullptr) {
        Mix_HaltMusic();
        Mix_FreeMusic(music_);
        music_ = nullptr;
    }
    track_ = -1;
    queuedTrack_ = -1;
}

// The old piece is freed first, so a track that is missing or cannot be loaded leaves silence and
// track_ at -1.
bool SdlAudio::startTrack(int track, int mode) {
    freeMusic();
    const std::string path = discTrackPath(discFolder_, track);
    if (path.empty()) return false;
    music_ = Mix_LoadMUS(path.c_str());
    if (music_ == nullptr) return false;
    // Mode 1 repeats the piece; mode 0 plays it once.
    if (Mix_PlayMusic(music_, mode == 1 ? -1 : 0) != 0) {
        Mix_FreeMusic(music_);
        music_ = nullptr;
        return false;
    }
    track_ = track;
    mode_ = mode;
    lastPosition_ = 0.0;
    return true;
}

bool SdlAudio::cdPlay(int disc, int track, int mode) {
    if (!cdReady_ || disc < 0 || disc != disc_) return false;
    return startTrack(track, mode);
}

// With nothing playing the track starts at once. Otherwise it takes the single queue place,
// replacing a track already waiting there; a missing file is refused now and leaves that place
// alone.
bool SdlAudio::cdQueue(int disc, int track, int mode) {
    if (!cdReady_ || disc < 0 || disc != disc_) return false;
    if (!cdIsPlaying(disc)) return startTrack(track, mode);
    if (discTrackPath(discFolder_, track).empty()) return false;
    queuedTrack_ = track;
    queuedMode_ = mode;
    return true;
}

void SdlAudio::cdStop(int disc) {
    if (disc < 0 || disc != disc_) return;
    freeMusic();
}

bool SdlAudio::cdIsPlaying(int disc) {
    if (!cdReady_ || disc < 0 || disc != disc_ || music_ == nullptr) return false;
    // Lets a queued piece take over first, so the change between two pieces is not reported as the
    // end. That start can fail and leave music_ null, hence the second test below.
    pump();
    return music_ != nullptr && Mix_PlayingMusic() != 0;
}

// Does not pump, so a queued track is named only once it has started; a piece that ran out by
// itself is still named until it is freed.
int SdlAudio::cdPlayingTrack(int disc) const {
    if (!cdReady_ || disc < 0 || disc != disc_) return -1;
    return track_;
}

std::string SdlAudio::cdFolder(int disc) const { return disc >= 0 && disc == disc_ ? discFolder_ : std::string(); }

void SdlAudio::pump() {
    if (queuedTrack_ < 0 || music_ == nullptr) return;
    // A repeating piece has ended its pass when its position jumps back to the start.
    bool passEnded = Mix_PlayingMusic() == 0;
    if (!passEnded && mode_ == 1) {
        const double position = Mix_GetMusicPosition(music_);
        if (position >= 0.0) {
            // The quarter second keeps small backward jitter from counting as a jump: 93.4 then
            // 93.3 is no end, 93.4 then 0.2 is.
            passEnded = position + 0.25 < lastPosition_;
            lastPosition_ = position;
        }
    }
    if (!passEnded) return;
    const int track = queuedTrack_;
    const int mode = queuedMode_;
    // startTrack empties the queue before loading, so a piece that fails to load is not tried
    // again at each pump.
    startTrack(track, mode);
}

// Starting again ends the earlier context and frees its waves, so their handles stop working.
// Returns 0 without a device.
std::uint32_t SdlAudio::waveInitialize() {
    if (context_ != 0) waveTerminate(context_);
    if (!acquireDevice()) return 0;
    context_ = nextHandle_++;
    return context_;
}

void SdlAudio::waveTerminate(std::uint32_t context) {
    if (context == 0 || context != context_) return;
    for (auto& [handle, wave] : waves_) {
        // The mixer may since have given this channel to another wave; comparing chunks avoids
        // halting that one.
        if (wave.channel >= 0 && Mix_GetChunk(wave.channel) == wave.chunk) Mix_HaltChannel(wave.channel);
        Mix_FreeChunk(wave.chunk);
    }
    waves_.clear();
    context_ = 0;
    releaseDevice();
}

std::uint32_t SdlAudio::waveOpen(std::uint32_t context, const std::string& name) {
    if (context == 0 || context != context_) return 0;
    const std::string path = resolveGamePath(name, false);
    if (path.empty()) return 0;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (chunk == nullptr) return 0;
    const std::uint32_t handle = nextHandle_++;
    waves_[handle] = Wave{chunk, -1, 0};
    return handle;
}

void SdlAudio::waveClose(std::uint32_t wave) {
    auto it = waves_.find(wave);
    if (it == waves_.end()) return;
    if (it->second.channel >= 0 && Mix_GetChunk(it->second.channel) == it->second.chunk) {
        Mix_HaltChannel(it->second.channel);
    }
    Mix_FreeChunk(it->second.chunk);
    waves_.erase(it);
}

bool SdlAudio::wavePlay(std::uint32_t wave, bool loop) {
    auto it = waves_.find(wave);
    if (it == waves_.end()) return false;
    Wave& w = it->second;
    // Playing again starts the wave afresh.
    if (w.channel >= 0 && Mix_GetChunk(w.channel) == w.chunk) Mix_HaltChannel(w.channel);
    Mix_VolumeChunk(w.chunk, mixerVolumeOf(w.volume));
    // Returns -1 when all sixteen wave channels are busy; the wave then stays silent and false is
    // returned.
    w.channel = Mix_PlayChannel(-1, w.chunk, loop ? -1 : 0);
    return w.channel >= 0;
}

void SdlAudio::waveStop(std::uint32_t wave, int fadeMs) {
    auto it = waves_.find(wave);
    if (it == waves_.end()) return;
    Wave& w = it->second;
    if (w.channel < 0 || Mix_GetChunk(w.channel) != w.chunk || Mix_Playing(w.channel) == 0) return;
    if (fadeMs > 0) {
        // The channel counts as playing until the fade is over, so waveIsPlaying stays true
        // meanwhile.
        Mix_FadeOutChannel(w.channel, fadeMs);
    } else {
        Mix_HaltChannel(w.channel);
    }
}

bool SdlAudio::waveIsPlaying(std::uint32_t wave) {
    auto it = waves_.find(wave);
    if (it == waves_.end()) return false;
    const Wave& w = it->second;
    return w.channel >= 0 && Mix_Playing(w.channel) != 0 && Mix_GetChunk(w.channel) == w.chunk;
}

// The volume belongs to the chunk, so a wave that is sounding changes at once and later plays keep
// it. The clamped value is stored: -12000 reads back as -10000.
bool SdlAudio::waveSetVolume(std::uint32_t wave, int volume) {
    auto it = waves_.find(wave);
    if (it == waves_.end()) return false;
    it->second.volume = std::clamp(volume, -10000, 0);
    Mix_VolumeChunk(it->second.chunk, mixerVolumeOf(it->second.volume));
    return true;
}

int SdlAudio::waveGetVolume(std::uint32_t wave) {
    auto it = waves_.find(wave);
    return it == waves_.end() ? 0 : it->second.volume;
}

bool SdlAudio::movieSoundPlay(const std::vector<std::uint8_t>& waveImage) {
    movieSoundStop();
    if (waveImage.empty() || !acquireDevice()) return false;
    SDL_RWops* source = SDL_RWFromConstMem(waveImage.data(), static_cast<int>(waveImage.size()));
    // The mixer decodes into memory of its own and closes the source, so waveImage is needed only
    // during this call.
    if (source != nullptr) movieChunk_ = Mix_LoadWAV_RW(source, 1);
    if (movieChunk_ == nullptr) {
        releaseDevice();
        return false;
    }
    if (Mix_PlayChannel(kMovieChannel, movieChunk_, 0) < 0) {
        movieSoundStop();
        return false;
    }
    return true;
}

// A set movieChunk_ also means that the movie holds the device, so the early return prevents
// giving it back twice.
void SdlAudio::movieSoundStop() {
    if (movieChunk_ == nullptr) return;
    Mix_HaltChannel(kMovieChannel);
    Mix_FreeChunk(movieChunk_);
    movieChunk_ = nullptr;
    releaseDevice();
}

}  // namespace plat
