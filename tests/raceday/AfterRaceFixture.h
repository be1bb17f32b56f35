// A home race of the kit's world booked by hand for the screens after a race, with the talks
// heard through a recording voice: what was said (number and text), and the answers the test
// queued for the questions and choices (No and "leave" when none is left).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/GlobalBlocks.h"
#include "engine/GroupPictureFile.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceKey.h"
#include "race/rules/LastRaceResult.h"
#include "race/rules/RaceConditions.h"
#include "race/rules/RunnerTable.h"
#include "raceday/AfterRaceTalk.h"
#include "raceday/rules/BettingPools.h"
#include "raceday/world/RaceCard.h"
#include "tests/game/GameUiFixture.h"
#include "world/HorseRecords.h"
#include "world/StableSlots.h"

namespace qv::test {

struct Said {
    MessageNumber number;
    std::string text;
};

class AfterRaceFixture : public qvtest::GameUiFixture {
protected:
    void SetUp() override {
        GameUiFixture::SetUp();
        said().clear();
        answers().clear();
        choices().clear();
        static const AfterRaceVoice kRecorder{
            [](FaceKey) {},
            [] {},
            [](MessageNumber n, const char* text, int) {
                said().push_back({n, text});
            },
            [] { return next(answers(), 0); },
            [] {},
            [](FaceKey, MessageNumber n) {
                said().push_back({n, ""});
                return next(answers(), 0);
            },
            [](std::uint32_t count, const ChoiceRowText&, int) {
                return static_cast<std::uint32_t>(next(choices(), static_cast<int>(count)));
            },
        };
        setAfterRaceVoice(&kRecorder);
    }
    void TearDown() override {
        setAfterRaceVoice(nullptr);
        mainWindowGroup.closeGroupFile();
        GameUiFixture::TearDown();
    }

    void startWorld(const std::string& script = "") {
        start(script);
        mainWindowGroup.openGroupFile("MAINWIN.QVL", PackMem.data(), PackMem.size());
    }

    static std::vector<Said>& said() {
        static std::vector<Said> s;
        return s;
    }
    static std::deque<int>& answers() {
        static std::deque<int> a;
        return a;
    }
    static std::deque<int>& choices() {
        static std::deque<int> c;
        return c;
    }
    static int next(std::deque<int>& q, int otherwise) {
        if (q.empty()) return otherwise;
        const int v = q.front();
        q.pop_front();
        return v;
    }
    static std::vector<MessageNumber> numbers() {
        std::vector<MessageNumber> out;
        for (const Said& s : said()) out.push_back(s.number);
        return out;
    }
    static bool wasSaid(MessageNumber n) {
        return std::any_of(said().begin(), said().end(), [n](const Said& s) { return s.number == n; });
    }

    // The first home race of the month (Saturday's or Sunday's, of the three home areas) whose
    // race passes the test.
    template <class Test>
    static RaceKey homeRace(std::uint32_t month, Test test) {
        for (std::uint32_t week = 0; week < 4; ++week) {
            for (std::uint32_t day = 0; day < 2; ++day) {
                for (std::uint32_t area = 0; area < 3; ++area) {
                    for (std::uint32_t number = 0; number < 12; ++number) {
                        const RaceKey k = makeRaceKey(month, week, day, area, number, 0);
                        if (isValidRaceId(raceOfKey(k)) && test(raceOfKey(k))) return k;
                    }
                }
            }
        }
        return kNoRaceKey;
    }

    // A home race of n racehorses of the world, run at the attended track: runner i finishes in
    // place i, by the margin given between the first two. Returns the horses.
    static std::vector<std::uint32_t> bookRace(RaceKey key, std::uint32_t n, std::uint32_t firstMargin = 5) {
        ProgrammeRaceConditions& race = programmeRaceConditions();
        race.setRaceFromKey(key);
        race.setRaceWeather(0);
        race.setRaceGoing(0);
        race.setRaceAttendedTrack(currentRaceTrack());
        setRaceCardKind(key.area());
        setRaceCardNumber(key.number());
        ProgrammeRunnerTable& table = programmeRunnerTable();
        setRunnerCount(n, &race);
        std::vector<std::uint32_t> horses;
        std::uint32_t horse = 0;
        for (std::uint32_t i = 0; i < n; ++i, ++horse) {
            // Racehorses of four and more in training (none rests at a farm), not the player's.
            while (isHorseAtStud(horse) != 0 || isHorseRetired(horse) || horseAge(horse) < 4 || isPlayersHorse(horse) ||
                   isHorseResting(horse)) {
                ++horse;
            }
            table.placeProgrammeRunner(i, horse);
            setRunnerJockey(i, i);
            horses.push_back(horse);
        }
        table.prepareRunners();
        fillBettingPools();
        LastRaceResult& result = lastRaceResult();
        result.initLastRaceResult(&table);
        for (std::uint32_t p = 0; p < n; ++p) {
            result.setResultRunnerAtPlace(p, p);
            result.setResultTimeAtPlace(p, 960 + 3 * p);
            if (p >= 1) result.setResultMarginAtPlace(p, p == 1 ? firstMargin : 3);
        }
        result.setResultShown(1);
        return horses;
    }

    // The horse becomes the player's, in a stable slot of its own; the slot.
    static std::uint32_t giveToPlayer(std::uint32_t horse) {
        setHorseOwner(horse, kPlayerOwner);
        const std::uint32_t slot = findOwnHorse(horse);
        return slot < kStableSlotCount ? slot : addOwnHorse(horse);
    }
};

}  // namespace qv::test
