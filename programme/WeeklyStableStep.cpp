// Stand-in until the weekly stable step lands (listed in docs/stand-ins.md): the stable's
// histories, plans, race rights and jockeys are left as they are; only the step's closing
// resets are made, so that the week's flags behave.
#include "programme/WeeklyStableStep.h"

#include <initializer_list>

#include "events/world/EventFlags.h"
#include "game/world/GameState.h"

namespace qv {

void weeklyStableStep() {
    setHorseOfTheWeek(3840);
    for (const EventId flag : {kFlagBigRaceWinRemark, kFlagOverseasWinRemark, kFlagDirtSeriesRemark, kFlagTopOwnerRemark,
                               kFlagWeeklyRemarkTried}) {
        setEventDone(flag, 0);
    }
}

}  // namespace qv
