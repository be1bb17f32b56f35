/*
 * Checks that the music and sound options are one bit each in the game state's date word, and that
 * setting either also switches the sound manager.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/BitFields.h"
#include "engine/SoundManager.h"
#include "game/world/GameState.h"

namespace qv {
namespace {

std::uint32_t dateWord() { return loadLittle<std::uint32_t>(gameState().bytes + 4); }

TEST(GameOptionsTest, MusicAndSoundSwitchTheSoundManagerWithTheirBits) {
    // The record is global, so it is cleared for exact comparisons of the whole word.
    std::memset(gameState().bytes, 0, GameStateRecord::kSize);
    setMusicOn(5);
    EXPECT_EQ(dateWord(), 0x100u);
    EXPECT_EQ(isMusicOn(), 1);
    EXPECT_EQ(soundManager().musicOn, 1);
    // Any non-zero value is stored as 1; the music bit 0x100 stays, giving 0x300.
    setSoundOn(2);
    EXPECT_EQ(dateWord(), 0x300u);
    EXPECT_EQ(isSoundOn(), 1);
    EXPECT_EQ(soundManager().effectsOn, 1);

    setMusicOn(0);
    EXPECT_EQ(dateWord(), 0x200u);
    EXPECT_EQ(soundManager().musicOn, 0);
    setSoundOn(0);
    EXPECT_EQ(dateWord(), 0u);
    EXPECT_EQ(soundManager().effectsOn, 0);
}

}  // namespace
}  // namespace qv
