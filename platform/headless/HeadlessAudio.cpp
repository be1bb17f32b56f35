// The headless back end's sound: nothing is heard, everything is logged, and a track or a
// wave counts as playing for as long as its file lasts on the virtual clock.
#include <algorithm>

#include "platform/Audio.h"
#include "platform/Files.h"
#include "platform/Headless.h"

namespace plat {
namespace {

// A path without a slash is returned whole, while one that ends in a slash gives an empty name.
std::string folderName(const std::string& folder) {
    const std::size_t slash = folder.find_last_of('/');
    return slash == std::string::npos ? folder : folder.substr(slash + 1);
}

std::string trackName(int track, int mode) {
    return "track " + std::to_string(track) + (mode == 1 ? " repeat" : " once");
}

}  // namespace

bool HeadlessBackend::cdAudioInitialize() {
    cdReady_ = true;
    return true;
}

// The disc handle and folder are kept; while cdReady_ is false the calls that play or ask about
// tracks refuse, whatever the handle.
void HeadlessBackend::cdAudioTerminate() {
    cdReady_ = false;
    track_ = Track{};
    queued_ = Track{};
}

int HeadlessBackend::cdAudioOpen(const std::string& label) {
    const std::string folder = findDiscFolder(label);
    // A disc that is not found returns before anything is changed, so one opened earlier stays
    // open.
    if (folder.empty()) {
        log("music disc " + label + " not found");
        return -1;
    }
    discFolder_ = folder;
    discHandle_ = 1;
    log("music disc " + label + " in " + folderName(folder));
    return discHandle_;
}

void HeadlessBackend::cdAudioClose(int disc) {
    if (disc != discHandle_ || disc < 0) return;
    discHandle_ = -1;
    discFolder_.clear();
    track_ = Track{};
    queued_ = Track{};
}

// The start time at may lie in the past, as when a queued track is taken late. A track is stored
// only with a length above zero, which cdAudioNextPlayTrack relies on when it divides by that
// length.
bool HeadlessBackend::startTrack(int track, int mode, std::uint64_t at) {
    const std::int64_t length = discTrackFile(discFolder_, track).lengthMs;
    if (length <= 0) {
        log("music " + std::to_string(track) + " missing");
        track_ = Track{};
        return false;
    }
    track_ = Track{track, mode, at, length};
    log("music play " + trackName(track, mode));
    return true;
}

// A queued track takes over at the end of the pass that was playing when it was queued.
void HeadlessBackend::advanceMusic() {
    if (queued_.number < 0 || now_ < queued_.start) return;
    const Track next = queued_;
    // The slot is emptied before the start, and the planned time is handed on instead of now_. A
    // track due at 5000 and noticed at 5300 still counts from 5000, so one of 1000 ms ends at
    // 6000.
    queued_ = Track{};
    startTrack(next.number, next.mode, next.start);
}

bool HeadlessBackend::cdAudioPlayTrack(int disc, int track, int mode) {
    if (!cdReady_ || disc < 0 || disc != discHandle_) return false;
    queued_ = Track{};
    return startTrack(track, mode, now_);
}

bool HeadlessBackend::cdAudioNextPlayTrack(int disc, int track, int mode) {
    if (!cdReady_ || disc < 0 || disc != discHandle_) return false;
    // Asking this first also brings in a queued track that is due, so track_ below is the one now
    // playing and its length is above zero.
    if (!cdAudioIsPlaying(disc)) return startTrack(track, mode, now_);
    if (discTrackPath(discFolder_, track).empty()) {
        log("music " + std::to_string(track) + " missing");
        return false;
    }
    const auto length = static_cast<std::uint64_t>(track_.length);
    // Counts the passes up to the end of the present one. With start 1000, length 400 and now_
    // 1900 it is 900 / 400 + 1 = 3, so the queued track starts at 2200. Exactly on a boundary, at
    // 1800, a new pass has begun and the answer is again 2200.
    const std::uint64_t passes = (now_ - track_.start) / length + 1;
    // The length is left at 0 because startTrack looks it up when the track takes over.
    queued_ = Track{track, mode, track_.start + passes * length, 0};
    log("music queue " + trackName(track, mode));
    return true;
}

void HeadlessBackend::cdAudioStop(int disc, int) {
    if (disc < 0 || disc != discHandle_) return;
    if (track_.number >= 0) log("music stop");
    track_ = Track{};
    queued_ = Track{};
}

bool HeadlessBackend::cdAudioIsPlaying(int disc) {
    if (!cdReady_ || disc < 0 || disc != discHandle_ || track_.number < 0) return false;
    advanceMusic();
    // Asked again because the queued track may have failed to start, which leaves no track at all.
    if (track_.number < 0) return false;
    return track_.mode == 1 || now_ < track_.start + static_cast<std::uint64_t>(track_.length);
}

// A track played once keeps its number here after its time has run out; cdAudioIsPlaying is the
// one that compares the clock.
int HeadlessBackend::cdAudioPlayingTrack(int disc) {
    if (!cdReady_ || disc < 0 || disc != discHandle_) return -1;
    advanceMusic();
    return track_.number;
}

std::string HeadlessBackend::cdAudioFolder(int disc) {
    return disc >= 0 && disc == discHandle_ ? discFolder_ : std::string();
}

std::uint32_t HeadlessBackend::dsoundInitialize(WindowHandle) {
    // Handles are never reused, so a wave of an old context is never taken for a new one.
    context_ = nextWave_++;
    return context_;
}

void HeadlessBackend::dsoundTerminate(std::uint32_t context) {
    // A context that has been replaced or ended is ignored, so a late call with it cannot clear
    // the waves of the present one.
    if (context == 0 || context != context_) return;
    waves_.clear();
    context_ = 0;
}

std::uint32_t HeadlessBackend::dsoundOpen(std::uint32_t context, const std::string& name) {
    if (context == 0 || context != context_) return 0;
    const std::int64_t length = gameSoundFile(name).lengthMs;
    // Only a negative length means missing. A wave of length 0 gets a handle, but unlooped it is
    // over the moment it starts.
    if (length < 0) {
        log("wave " + name + " missing");
        return 0;
    }
    const std::uint32_t handle = nextWave_++;
    waves_[handle] = Wave{name, length, 0, false, false, 0};
    return handle;
}

void HeadlessBackend::dsoundClose(std::uint32_t wave) { waves_.erase(wave); }

// Playing a wave again starts it afresh from now_ and cancels a fade under way, since fadeEnd 0
// stands for no fade.
bool HeadlessBackend::dsoundPlay(std::uint32_t wave, bool loop) {
    auto it = waves_.find(wave);
    if (it == waves_.end()) return false;
    Wave& w = it->second;
    w.playing = true;
    w.loop = loop;
    w.start = now_;
    w.fadeEnd = 0;
    std::string line = "wave play " + w.name;
    if (loop) line += " loop";
    if (w.volume != 0) line += " volume " + std::to_string(w.volume);
    log(line);
    return true;
}

void HeadlessBackend::dsoundStop(std::uint32_t wave, int fadeMs) {
    auto it = waves_.find(wave);
    if (it == waves_.end()) return;
    if (dsoundIsPlaying(wave)) {
        log("wave stop " + it->second.name + (fadeMs > 0 ? " fade " + std::to_string(fadeMs) : ""));
        // A fading wave is heard, and counts as playing, until its fade is over.
        if (fadeMs > 0) {
            // The first fade keeps its end: stopped at 500 with 200 ms, the wave plays until 700
            // even if another fading stop comes at 600. A stop without a fade falls through and
            // ends it at once.
            if (it->second.fadeEnd == 0) it->second.fadeEnd = now_ + static_cast<std::uint64_t>(fadeMs);
            return;
        }
    }
    it->second.playing = false;
}

bool HeadlessBackend::dsoundIsPlaying(std::uint32_t wave) {
    auto it = waves_.find(wave);
    if (it == waves_.end() || !it->second.playing) return false;
    const Wave& w = it->second;
    // Tested before loop, as a looped wave would otherwise never finish its fade.
    if (w.fadeEnd != 0 && now_ >= w.fadeEnd) return false;
    return w.loop || now_ < w.start + static_cast<std::uint64_t>(w.length);
}

bool HeadlessBackend::dsoundSetVolume(std::uint32_t wave, int volume) {
    auto it = waves_.find(wave);
    if (it == waves_.end()) return false;
    // Out of range values are pulled to the nearest end: -12000 becomes -10000 and 50 becomes 0.
    it->second.volume = std::clamp(volume, -10000, 0);
    return true;
}

int HeadlessBackend::dsoundGetVolume(std::uint32_t wave) {
    auto it = waves_.find(wave);
    return it == waves_.end() ? 0 : it->second.volume;
}

bool HeadlessBackend::movieSoundPlay(const std::vector<std::uint8_t>& waveImage) {
    WaveInfo info;
    if (!parseWaveHeader(waveImage.data(), waveImage.size(), info)) return false;
    // The samples' length as the data chunk names it, whole sample frames of it.
    const std::uint32_t frame = static_cast<std::uint32_t>(info.channels * info.bits / 8);
    const std::uint8_t* named = waveImage.data() + info.dataOffset - 4;
    // Reads the four size bytes before the samples, lowest first. The top byte is widened to
    // unsigned before its shift, as a set high bit would not fit a signed int.
    std::uint32_t bytes =
        static_cast<std::uint32_t>(named[0] | named[1] << 8 | named[2] << 16) | std::uint32_t{named[3]} << 24;
    // Drops a partial frame at the end. For 16-bit stereo at 22050 Hz a frame is 4 bytes, so 88203
    // bytes become 88200, which makes 1000 ms.
    bytes -= bytes % frame;
    const std::int64_t ms = static_cast<std::int64_t>(bytes) * 1000 / (info.rate * static_cast<std::int64_t>(frame));
    movieSoundPlaying_ = true;
    log("movie sound " + std::to_string(ms) + " ms");
    return true;
}

void HeadlessBackend::movieSoundStop() {
    if (movieSoundPlaying_) log("movie sound stop");
    movieSoundPlaying_ = false;
}

}  // namespace plat
