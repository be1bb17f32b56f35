// The game state of a new game.
#include <cstring>

#include "game/world/GameState.h"
#include "platform/SjisLiteral.h"
#include "programme/world/RaceKey.h"
#include "world/IdTests.h"

namespace qv {

using namespace plat::literals;

void newGameState() {
    std::uint8_t* record = gameState().bytes;
    std::memset(record, 0, GameStateRecord::kSize);

    // Values kept for the save file's sake, most of them the none of their id space; only the
    // event foal and the horse of the week are read.
    struct Preset {
        std::size_t offset;
        std::uint16_t value;
    };
    static constexpr Preset kPresets[] = {
        {196, kNoHorse},
        {198, kNoPony},
        {200, kNoSire},
        {204, kNoJockey},
        {206, kNoBreeder},
        {208, kNoTrainer},
        {212, static_cast<std::uint16_t>(kNoRace.number())},
        {214, 0xFFFF},
        {216, 0},
        {246, kNoHorse},
    };
    for (const Preset& preset : kPresets) Field16<0>::set(record + preset.offset, preset.value);
    std::memset(record + GameStateLayout::kTopicIds, 0xFF, 2 * GameStateLayout::kTopicIdCount);

    setMusicOn(1);
    setSoundOn(1);
    setOptionFlag10(1);
    setOptionFlag11(1);
    setOptionFlag24(1);
    setRaceScheduleMode(0);
    setRaceProgramMode(0);
    for (std::uint32_t i = 0; i < 3; ++i) setRaceProgramFlag(i, 0);

    setFeaturedHorseName(0, "シュバルブラン"_sj);
    setFeaturedHorseMainWin(0, 499);
    setFeaturedHorseStarts(0, 25);
    setFeaturedHorseWins(0, 5);
    setFeaturedHorseOwner(0, 21);
    setFeaturedHorseName(1, "マットビアンコ"_sj);
    setFeaturedHorseMainWin(1, 830);
    setFeaturedHorseStarts(1, 24);
    setFeaturedHorseWins(1, 6);
    setFeaturedHorseOwner(1, 1);

    // The record book writes the holder's name in letters, "zizaravu"; the kana code holds
    // only katakana, so the name is kept as the katakana it spells.
    setRecordEarnerName("ジザラヴ"_sj);
    setRecordEarnings(131816);

    numberSireLines();
}

}  // namespace qv
