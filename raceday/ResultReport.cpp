// The secretary's report after a home race: how the player's runners did when he did not see
// the race, a course or national record, and her thanks when a horse bred at his farm won an
// ungraded race, over the list of the finish order.
#include <cstdint>

#include "MessageIds.h"
#include "engine/Application.h"
#include "engine/Format.h"
#include "engine/ShiftJis.h"
#include "engine/TextCanvas.h"
#include "game/world/GameState.h"
#include "platform/SjisLiteral.h"
#include "race/rules/LastRaceResult.h"
#include "raceday/AfterRaceScreens.h"
#include "raceday/AfterRaceTalk.h"
#include "raceday/rules/AfterRaceQueries.h"
#include "ui/DrawingFunctions.h"
#include "ui/Popup.h"
#include "ui/views/GameMessageReader.h"
#include "world/Breeders.h"
#include "world/EnumerationNames.h"
#include "world/HorseId.h"
#include "world/HorseRecords.h"
#include "world/Owners.h"
#include "world/PlayerRecord.h"

namespace qv {

using namespace plat::literals;

namespace {

// The list window is 656 pixels wide on an 800-pixel screen; resultListRect sets its height from
// the number of runners.
constexpr std::uint16_t kResultListId = 0;
constexpr int kResultListWidth = 656;
constexpr int kScreenWidth = 800;

// A display-only popup: events and ticks do nothing, so the player cannot act on the list while
// the secretary talks beside it. It is opened through openReportTalk and taken down at the end of
// showResultReport.
class ResultListWindow : public PopupWindow {
public:
    void onEvent(EventRecord&) override {}
    void onTick(EventRecord&) override {}
    void show() override {
        // One report can reach show() several times, once for each talk, and this guard leaves a
        // list that is already up where it is.
        if (isWindowOpen()) return;
        const Rect r = resultListRect();
        placePopup(mainWindowHandle(), kResultListId, r.x, r.y, r.w, r.h);
        showPopup();
    }
    void paint() override;
};

void ResultListWindow::paint() {
    const Rect r = resultListRect();
    drawPanelRect(*this, Rect{0, 0, r.w, r.h}, 4);
    setTextColour(kRasterTransparent, kBlack, 0);
    char title[160];
    formatString(title, "%s%wＲ %s"_sj.c_str(), resultTrackName(), resultRaceNumber() + 1,
                 lastRaceResult().resultRaceName());
    // Centring counts 8 pixels for each unit of stringLength: a title of length 40 is 320 wide and
    // starts at (656 - 320) / 2 = 168.
    printText((r.w - 8 * static_cast<int>(stringLength(title))) / 2, 8, title, kNoTextLimit);
    const LastRaceResult& result = lastRaceResult();
    for (std::uint32_t i = 0; i < lastRaceRunnerCount(); ++i) {
        const std::uint32_t runner = result.resultRunnerAtPlace(i);
        const std::uint32_t t = result.resultTimeAtPlace(i);
        const Colour colour = isPlayersRunnerAtPlace(i) != 0 ? kPlayersRed : kBlack;
        setTextColour(kRasterTransparent, colour, 0);
        // Places, brackets, runner numbers and popularity count from 0 in the result, hence each +
        // 1. Times are in tenths of a second: 1234 gives 1234 / 600 = 2 minutes, 123 % 60 = 3
        // seconds and 4 tenths.
        printAt(8, 32 + 16 * static_cast<int>(i), "%y着 %y枠 %y番 %-26s %-12s %y人気 %d分%2d秒%d "_sj.c_str(), i + 1,
                resultRunnerBracket(runner) + 1, runner + 1, resultRunnerName(runner),
                result.resultJockeyNameOfRunner(runner), resultRunnerPopularity(runner) + 1, t / 600 % 60,
                t / 10 % 60, t % 10);
        // From second place on, the row ends with the margin. The winner has none, so its row ends
        // with the record text in the player's red, and a national record hides a course record.
        if (i >= 1) {
            putText(marginName(result.resultMarginAtPlace(i)), kNoTextLimit);
        } else {
            setTextColour(kRasterTransparent, kPlayersRed, 0);
            if (result.resultNationalRecord() != 0)
                putText("日本ﾚｺｰﾄﾞ"_sj.c_str(), kNoTextLimit);
            else if (result.resultCourseRecord() != 0)
                putText("ｺｰｽﾚｺｰﾄﾞ"_sj.c_str(), kNoTextLimit);
        }
    }
}

// Before each of the secretary's talks: the list comes up (once) and her window opens.
void openReportTalk(ResultListWindow& list) {
    closeTalk();
    list.show();
    openTalk(currentSecretaryPortrait());
}

// A win is reported whatever optionFlag24 says; beaten runners are reported just when it is set.
// Without a runner of the player nothing is said and the list is not opened.
void reportPlayersRunners(ResultListWindow& list, std::uint32_t winner) {
    const bool won = isPlayersRunnerAtPlace(0) != 0;
    if (resultHasPlayersRunner() == 0 || (!won && optionFlag24() == 0)) return;
    openReportTalk(list);
    if (won) {
        sayMessage(msg::ReportOwnWinner, 1);
    } else {
        // Places are walked from second downwards, so the first hit is the best one and fills the
        // message slots; later hits only raise the count. With runners at indexes 2 and 5 the
        // message gets place 3 and the count of 2 picks the wording for several runners.
        std::uint32_t count = 0;
        for (std::uint32_t place = 1; place < lastRaceRunnerCount(); ++place) {
            if (isPlayersRunnerAtPlace(place) == 0) continue;
            if (count++ == 0) {
                setMessageNumber(place + 1, 0);
                setMessageHorse(resultHorseAtPlace(place), 0);
            }
        }
        sayMessage(count == 1 ? msg::ReportOneRunnerPlace : msg::ReportBestRunnerPlace, 1);
    }
    closeTalk();
    // The beaten horse may have taken horse slot 0 above, so the winner is put back for whatever
    // is said next.
    setMessageHorse(winner, 0);
}

// Checks the national record first and the course record only after it, so a race that broke both
// gets a single talk.
void reportRecords(ResultListWindow& list, std::uint32_t winner) {
    const LastRaceResult& result = lastRaceResult();
    if (result.resultNationalRecord() != 0) {
        setMessageHorse(winner, 0);
        openReportTalk(list);
        sayMessage(msg::ReportNationalRecord, 1);
        closeTalk();
    } else if (result.resultCourseRecord() != 0) {
        setMessageHorse(winner, 0);
        char course[96];
        formatString(course, "%s・%s"_sj.c_str(), resultTrackName(), surfaceLongName(result.isResultOnDirt() ? 1 : 0));
        openReportTalk(list);
        sayMessageTextNumber(msg::ReportCourseRecord, course, resultRaceDistance(), 1);
        closeTalk();
    }
}

void thankBreeder(ResultListWindow& list, std::uint32_t winner) {
    // The order of the tests matters: horseBreeder is asked only once the id is known to be of the
    // main or abroad range.
    if (resultRaceIsGraded() != 0 || !isMainOrAbroadHorseId(winner) || !isPlayerFarm(horseBreeder(winner))) return;
    setMessageHorse(winner, 0);
    openReportTalk(list);
    const std::uint32_t owner = horseOwner(winner);
    // A winner the player also owns gets the short message. For another owner's horse the sire and
    // dam are filled in first, and a friendship above 0 picks the friendlier text.
    if (isPlayerOwner(owner)) {
        sayMessage(msg::ReportHomeBredWinner, 1);
    } else {
        setMessageStallion(horseSire(winner), 0);
        setMessageBroodmare(horseDam(winner), 0);
        sayMessage(ownerFriendship(owner) > 0 ? msg::ReportFarmBredWinnerFriend : msg::ReportFarmBredWinner, 1);
    }
    closeTalk();
}

}  // namespace

// Height is 16 pixels per runner, 16 more for the title and 24 of border, centred in the top 400
// pixels. With 18 runners h is 16 * 19 + 24 = 328 and y is 36. paint() starts its rows at 32 with
// the same 16-pixel step, so the two must change together.
Rect resultListRect() {
    const int h = 16 * (static_cast<int>(lastRaceRunnerCount()) + 1) + 24;
    return Rect{fitSpan(-1, kResultListWidth, kScreenWidth), (400 - h) / 2, kResultListWidth, h};
}

void showResultReport() {
    ResultListWindow list;
    if (resultRaceIsOverseas() != 0 || resultRaceIsLocal() != 0) return;
    const std::uint32_t winner = resultHorseAtPlace(0);
    setMessageHorse(winner, 0);
    setMessageRace(lastRaceResult().resultRaceId(), 0);
    // Own runners and records are told only when the result has not been shown yet; the breeder's
    // thanks below come either way.
    if (lastRaceResult().resultShown() == 0) {
        reportPlayersRunners(list, winner);
        reportRecords(list, winner);
    }
    thankBreeder(list, winner);
    // The list is open only if one of the talks took place. It is local to this function, so it is
    // taken down before it goes out of scope.
    if (list.isWindowOpen()) list.hidePopup();
}

}  // namespace qv
