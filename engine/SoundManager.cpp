/*
 * Plays CD music and wave effects through the platform backend, with all state in one shared
 * SoundManager record. Tables here turn a music number into a disc track and an effect number into
 * a file name. playMusic and startMusic also note the wanted piece, and enableMusic restarts from
 * that note. Each channel keeps one open wave, reused until a different effect is asked for there.
 * initSoundManager has to run first, then openGameDisc, since a track needs an open disc.
 */
#include "engine/SoundManager.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/Application.h"
#include "engine/MainWindowInput.h"
#include "engine/ProcessStart.h"
#include "platform/Audio.h"
#include "platform/Files.h"
#include "platform/SjisLiteral.h"

namespace qv {

using namespace plat::literals;

namespace {

constexpr const char* kDiscLabel = "QVL";

// The kit's voice files carry these names: the jockeys' short names, one per voice slot.
constexpr const char* kJockeyVoiceNames[kJockeyVoices] = {
    "AMANO", "BANNAI", "CHINEN", "EGAMI", "FUSE",  "HAGINO", "ISOBE", "KAMIYA", "KUZE", "MAKINO",
    "NOGAMI", "OHARA", "SAEKI", "SHIGA", "TAGAMI", "TSUGE",  "URANO", "WAKUI",  "YAGI", "ZUSHI",
};

// The backend when one is installed; the data kit runs engine code without one.
plat::Backend* device() { return plat::hasBackend() ? &plat::backend() : nullptr; }

bool validChannel(int channel) { return channel >= 0 && channel < kWaveChannels; }

// Built on the first call and kept for the run, so pointers into its strings stay good. The blocks
// join without gaps: 0-13, 14-23, 24-26, 27-38, 39-47, 48-167, 168-183 and 184-203. A block that
// changes length moves the offsets after it, and the total must match kEffectCount.
const std::array<std::string, kEffectCount>& waveNames() {
    static const std::array<std::string, kEffectCount> names = [] {
        std::array<std::string, kEffectCount> t;
        char text[64];
        for (int k = 0; k < 7; ++k) {
            std::snprintf(text, sizeof text, "WAV\\MAIN\\10%dA.WAV", k + 1);
            t[static_cast<std::size_t>(2 * k)] = text;
            std::snprintf(text, sizeof text, "WAV\\MAIN\\10%dB.WAV", k + 1);
            t[static_cast<std::size_t>(2 * k + 1)] = text;
        }
        for (int i = 0; i < 10; ++i) {
            std::snprintf(text, sizeof text, "WAV\\MAIN\\%d.WAV", 201 + i);
            t[static_cast<std::size_t>(14 + i)] = text;
        }
        for (int i = 0; i < 3; ++i) {
            std::snprintf(text, sizeof text, "WAV\\MAIN\\301%c.WAV", 'A' + i);
            t[static_cast<std::size_t>(24 + i)] = text;
        }
        for (int i = 0; i < 12; ++i) {
            std::snprintf(text, sizeof text, "WAV\\MAIN\\%d.WAV", 401 + i);
            t[static_cast<std::size_t>(27 + i)] = text;
        }
        for (int i = 0; i < 9; ++i) {
            std::snprintf(text, sizeof text, "WAV\\MAIN\\%d.WAV", 501 + i);
            t[static_cast<std::size_t>(39 + i)] = text;
        }
        // Stored set by set: set 2 of slot 3 lands at 48 + 20 + 3 = 71 and is EGAMI_2.WAV. The 20
        // in the index must equal kJockeyVoices, or sets would overlap or leave gaps.
        for (int s = 1; s <= 6; ++s) {
            for (int j = 0; j < kJockeyVoices; ++j) {
                std::snprintf(text, sizeof text, "WAV\\VOICE\\%s_%d.WAV", kJockeyVoiceNames[j], s);
                t[static_cast<std::size_t>(48 + 20 * (s - 1) + j)] = text;
            }
        }
        for (int i = 0; i < 16; ++i) {
            std::snprintf(text, sizeof text, "WAV\\VOICE\\LAST_%02d.WAV", i + 1);
            t[static_cast<std::size_t>(168 + i)] = text;
        }
        for (int j = 0; j < kJockeyVoices; ++j) {
            std::snprintf(text, sizeof text, "WAV\\VOICE\\W_%s.WAV", kJockeyVoiceNames[j]);
            t[static_cast<std::size_t>(184 + j)] = text;
        }
        return t;
    }();
    return names;
}

// Gives -1 for a number outside the table. The record is left unfilled then, so the result is
// tested before entry[0] is read.
int trackOf(MusicNumber music) {
    std::uint8_t entry[7];
    return cdTrackEntry(music, entry) != 0 ? entry[0] : -1;
}

// A queued piece is noted beside the current one; a piece started at once replaces the current one
// and drops the queued one.
void recordMusic(MusicNumber music, int mode, int queue) {
    SoundManager& m = soundManager();
    if (queue == 1) {
        m.queuedMusic = music;
        m.queuedMode = mode;
    } else {
        m.currentMusic = music;
        m.currentMode = mode;
        m.queuedMusic = -1;
        m.queuedMode = 0;
    }
}

// Only -1 means no disc, so openGameDisc stores that for any negative result. The field's starting
// 0 counts as open until initSoundManager changes it.
bool discOpen() { return soundManager().disc != -1; }

// Forgets the waves without closing them. The effect must become -1, because the 0 it starts with
// is a real effect number.
void emptyChannels() {
    SoundManager& m = soundManager();
    for (int c = 0; c < kWaveChannels; ++c) {
        m.channelEffect[c] = -1;
        m.channelWave[c] = 0;
    }
}

// The first wait keeps the press that led here from cutting the sound off at once; the last one
// keeps the click that cut it from reaching the caller.
void playFixedSound(EffectNumber effect, int channel) {
    waitMainRelease();
    playEffect(effect, 0, channel, 0);
    waitEffectEnd(channel, 1);
    waitMainRelease();
}

}  // namespace

SoundManager& soundManager() {
    static SoundManager manager;
    return manager;
}

const char* waveFileName(int n) {
    if (n < 0 || n >= kEffectCount) return nullptr;
    return waveNames()[static_cast<std::size_t>(n)].c_str();
}

// The track is the music number plus two: music 0 is track 2, music 32 is track 34. The other six
// bytes are zero, and out stays untouched when 0 is returned.
int cdTrackEntry(int n, std::uint8_t out[7]) {
    if (n < 0 || n >= kMusicCount) return 0;
    std::memset(out, 0, 7);
    out[0] = static_cast<std::uint8_t>(n + 2);
    return 1;
}

const char* movieFileName(int n) { return n == 0 ? "OP.AVI" : nullptr; }

const char* jockeyVoiceName(int slot) {
    return slot >= 0 && slot < kJockeyVoices ? kJockeyVoiceNames[slot] : nullptr;
}

// Returns 0 at the first part that fails, so a CD audio failure leaves the wave player unstarted.
int initSoundManager(int noCd, int noWave, int noMovie) {
    SoundManager& m = soundManager();
    m.noCdAudio = noCd;
    m.noWaveSound = noWave;
    m.noMovie = noMovie;
    m.musicOn = 0;
    m.effectsOn = 0;
    m.movieOn = 1;
    m.disc = -1;
    if (noCd == 0) {
        plat::Backend* b = device();
        if (b == nullptr || !b->cdAudioInitialize()) return 0;
        m.musicOn = 1;
    }
    if (noWave == 0 && initEffectPlayer() == 0) return 0;
    return 1;
}

int openGameDisc() {
    plat::Backend* b = device();
    soundManager().disc = b != nullptr ? b->cdAudioOpen(kDiscLabel) : -1;
    if (soundManager().disc < 0) soundManager().disc = -1;
    return discOpen() ? 1 : 0;
}

void closeGameDisc() {
    SoundManager& m = soundManager();
    if (!discOpen()) return;
    plat::Backend* b = device();
    if (b != nullptr) {
        // isMusicPlaying answers false once disc is -1, and both backend calls need the handle, so
        // the field is cleared last.
        if (isMusicPlaying() != 0) b->cdAudioStop(m.disc, 0);
        b->cdAudioClose(m.disc);
    }
    m.disc = -1;
}

namespace {

// The box names no folder: standard error says where the disc was looked for, and how to point
// the game at another folder.
void reportMissingDisc() {
    const std::string given = plat::discFolderSetting();
    if (!given.empty()) {
        std::fprintf(stderr,
                     "quorvel: the game disc is not in %s (the folder QUORVEL_DISC names): it holds no %s saying %s\n",
                     given.c_str(), plat::kDiscLabelFile, kDiscLabel);
    } else {
        std::fprintf(stderr,
                     "quorvel: the game disc is not in %s: none of its folders holds a %s saying %s "
                     "(QUORVEL_DISC can name another folder)\n",
                     plat::programFolder().c_str(), plat::kDiscLabelFile, kDiscLabel);
    }
    std::fflush(stderr);
}

}  // namespace

int waitForGameDisc() {
    while (openGameDisc() == 0) {
        reportMissingDisc();
        if (askRetryCancel("%sのＣＤ－ＲＯＭを入れて下さい。\n用意が出来たら再試行ボタンを押して下さい。"_sj, "Quorvel") == 0) {
            return 0;
        }
    }
    return 1;
}

void terminateSoundManager() {
    SoundManager& m = soundManager();
    // The disc is closed while CD audio is still running, and only then is CD audio ended.
    if (m.noCdAudio == 0) {
        closeGameDisc();
        if (plat::Backend* b = device()) b->cdAudioTerminate();
    }
    if (m.noWaveSound == 0) terminateEffectPlayer();
}

// Records nothing and tests neither musicOn nor noCdAudio; playMusic and startMusic see to both.
int playTrack(MusicNumber music, int mode, int queue) {
    plat::Backend* b = device();
    const int track = trackOf(music);
    if (!discOpen() || track < 0 || b == nullptr) return 0;
    const SoundManager& m = soundManager();
    const bool ok = queue == 1 ? b->cdAudioNextPlayTrack(m.disc, track, mode) : b->cdAudioPlayTrack(m.disc, track, mode);
    return ok ? 1 : 0;
}

int playMusic(MusicNumber music, int mode, int queue) {
    SoundManager& m = soundManager();
    int previous = m.currentMusic;
    if (m.musicOn != 0 && m.noCdAudio == 0) {
        // The device is asked because a piece may have ended by itself while the note still names
        // it.
        previous = isMusicPlaying() != 0 ? currentMusic() : -1;
        // A piece already playing goes on without a break. A failed start silences the old piece,
        // and since stopMusic wipes the notes, recordMusic has to come afterwards.
        if (music != previous && playTrack(music, mode, queue) == 0) stopMusic(0);
    }
    recordMusic(music, mode, queue);
    return previous;
}

int startMusic(MusicNumber music, int mode, int queue) {
    SoundManager& m = soundManager();
    // Recorded before the tests, so a piece asked for while music is off is the one enableMusic
    // starts later.
    recordMusic(music, mode, queue);
    if (m.noCdAudio != 0) return 0;
    if (m.musicOn == 0) return 1;
    return playTrack(music, mode, queue);
}

void stopMusic(int arg) {
    SoundManager& m = soundManager();
    if (m.musicOn != 0 && m.noCdAudio == 0 && discOpen()) {
        if (plat::Backend* b = device()) b->cdAudioStop(m.disc, arg);
    }
    // Cleared even while music is off, so that enableMusic does not bring the stopped piece back.
    m.currentMusic = -1;
    m.queuedMusic = -1;
}

bool isMusicPlaying() {
    const SoundManager& m = soundManager();
    plat::Backend* b = device();
    if (m.musicOn == 0 || m.noCdAudio != 0 || !discOpen() || b == nullptr) return false;
    return b->cdAudioIsPlaying(m.disc);
}

// Searches the table for the device's track, so track 7 gives music 5 and an unlisted track gives
// -1. With music off the note is returned instead.
MusicNumber currentMusic() {
    const SoundManager& m = soundManager();
    if (!discOpen()) return -1;
    if (m.musicOn == 0) return m.currentMusic;
    plat::Backend* b = device();
    const int track = b != nullptr ? b->cdAudioPlayingTrack(m.disc) : -1;
    if (track < 0) return -1;
    for (MusicNumber music = 0; music < kMusicCount; ++music) {
        if (trackOf(music) == track) return music;
    }
    return -1;
}

void enableMusic(std::int32_t on) {
    SoundManager& m = soundManager();
    if (on == m.musicOn) return;
    if (on != 0) {
        // Set before the restarts, because startMusic plays nothing while musicOn is 0.
        m.musicOn = on;
        // startMusic of the current piece forgets the queued one: keep it for the second call.
        const MusicNumber queued = m.queuedMusic;
        const int queuedMode = m.queuedMode;
        if (m.currentMusic != -1) startMusic(m.currentMusic, m.currentMode, 0);
        if (queued != -1) startMusic(queued, queuedMode, 1);
        return;
    }
    // Stops the device directly, since stopMusic would wipe the notes needed to restart the music.
    if (m.noCdAudio == 0 && discOpen()) {
        if (plat::Backend* b = device()) b->cdAudioStop(m.disc, 0);
    }
    m.musicOn = 0;
}

// Makes sure the channel holds an open wave for this effect. It leaves channelEffect to playEffect
// and loadEffect, which set it once they have succeeded.
int openChannelWave(EffectNumber effect, int channel) {
    if (!validChannel(channel)) return 0;
    SoundManager& m = soundManager();
    plat::Backend* b = device();
    if (b == nullptr) return 0;
    std::uint32_t& wave = m.channelWave[channel];
    // The old wave is closed before the new one is tried, so an unknown name or a failed open
    // leaves the channel empty.
    if (wave != 0 && m.channelEffect[channel] != effect) {
        b->dsoundStop(wave, 0);
        b->dsoundClose(wave);
        wave = 0;
        m.channelEffect[channel] = -1;
    }
    if (wave != 0) return 1;
    const char* name = waveFileName(effect);
    wave = name != nullptr ? b->dsoundOpen(m.context, name) : 0;
    return wave != 0 ? 1 : 0;
}

int playOnChannel(EffectNumber effect, int volume, int channel, int loop) {
    if (openChannelWave(effect, channel) == 0) return 0;
    // The backend needs no null test here, because openChannelWave returns 0 without one.
    plat::Backend& b = plat::backend();
    const std::uint32_t wave = soundManager().channelWave[channel];
    if (volume != 0) b.dsoundSetVolume(wave, volume);
    return b.dsoundPlay(wave, loop != 0) ? 1 : 0;
}

int playEffect(EffectNumber effect, int volume, int channel, int loop) {
    SoundManager& m = soundManager();
    if (m.effectsOn == 0 || m.noWaveSound != 0 || !validChannel(channel)) return 0;
    const int result = playOnChannel(effect, volume, channel, loop);
    // Noted only after a successful start. If a newly opened wave fails to play, the note stays
    // -1, and the next request for a real effect closes that wave and opens it again.
    if (result != 0) m.channelEffect[channel] = effect;
    return result;
}

int loadEffect(EffectNumber effect, int channel) {
    if (openChannelWave(effect, channel) == 0) return 0;
    soundManager().channelEffect[channel] = effect;
    return 1;
}

int replayEffect(int channel, int volume, int loop) {
    SoundManager& m = soundManager();
    if (!validChannel(channel) || m.effectsOn == 0 || m.noWaveSound != 0) return 0;
    // After a stopEffect without release the wave is still open and is reused; after a release the
    // note is -1 and the call returns 0.
    const EffectNumber effect = m.channelEffect[channel];
    if (effect < 0 || effect >= kEffectCount) return 0;
    return playOnChannel(effect, volume, channel, loop);
}

void stopEffect(int channel, int fade, int release) {
    SoundManager& m = soundManager();
    plat::Backend* b = device();
    if (m.effectsOn == 0 || !validChannel(channel) || b == nullptr) return;
    std::uint32_t& wave = m.channelWave[channel];
    if (wave == 0) return;
    b->dsoundStop(wave, fade);
    // Wave and note are cleared together, as openChannelWave compares them as a pair.
    if (release != 0) {
        b->dsoundClose(wave);
        wave = 0;
        m.channelEffect[channel] = -1;
    }
}

bool isEffectPlaying(int channel) {
    const SoundManager& m = soundManager();
    plat::Backend* b = device();
    if (m.effectsOn == 0 || !validChannel(channel) || m.channelWave[channel] == 0 || b == nullptr) return false;
    return b->dsoundIsPlaying(m.channelWave[channel]);
}

int setEffectVolume(int channel, int volume) {
    const SoundManager& m = soundManager();
    plat::Backend* b = device();
    if (m.effectsOn == 0 || !validChannel(channel) || m.channelWave[channel] == 0 || b == nullptr) return 0;
    return b->dsoundSetVolume(m.channelWave[channel], volume) ? 1 : 0;
}

int effectVolume(int channel) {
    const SoundManager& m = soundManager();
    plat::Backend* b = device();
    if (m.effectsOn == 0 || !validChannel(channel) || m.channelWave[channel] == 0 || b == nullptr) return 0;
    return b->dsoundGetVolume(m.channelWave[channel]);
}

void waitEffectEnd(int channel, int stopOnClick) {
    while (isEffectPlaying(channel) != 0) {
        if (stopOnClick != 0) {
            if (mainButtonDown() != 0) break;
        } else {
            // The window stays alive while the effect plays out.
            pumpOneMessage();
        }
    }
    // Cuts off a sound ended by a click, but keeps the wave open for the next play.
    stopEffect(channel, 0, 0);
}

void playTalkStartSound1() { playFixedSound(14, 3); }
void playTalkStartSound2() { playFixedSound(15, 3); }
void playTalkEndSound() { playFixedSound(16, 3); }
void playConfirmSound() { playFixedSound(17, 2); }
void playCancelSound() { playFixedSound(18, 2); }
void playSecretarySound() { playFixedSound(23, 1); }

// May be called again, as an older context is ended first. effectsOn becomes 1 only once a context
// exists, so after a failure playEffect does nothing.
int initEffectPlayer() {
    SoundManager& m = soundManager();
    m.effectsOn = 0;
    if (m.context != 0) terminateEffectPlayer();
    emptyChannels();
    plat::Backend* b = device();
    m.context = b != nullptr ? b->dsoundInitialize(mainWindowHandle()) : 0;
    if (m.context == 0) return 0;
    m.effectsOn = 1;
    return 1;
}

void terminateEffectPlayer() {
    SoundManager& m = soundManager();
    if (m.context != 0) {
        if (plat::Backend* b = device()) b->dsoundTerminate(m.context);
    }
    // The wave handles were opened under the ended context, so they are forgotten with it.
    m.effectsOn = 0;
    m.context = 0;
    emptyChannels();
}

}  // namespace qv
