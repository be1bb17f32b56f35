// The fixed pages of the newspaper: the weekend's weather forecast, the horoscope of the twelve
// signs and, in the second week of January, the new-year fortune draw.
#include <cstring>

#include "MessageIds.h"
#include "PictureIds.h"
#include "engine/Application.h"
#include "engine/Fonts.h"
#include "engine/Format.h"
#include "engine/GlobalBlocks.h"
#include "engine/PictureCache.h"
#include "events/world/EventFlags.h"
#include "game/world/GameState.h"
#include "news/NewspaperWindow.h"
#include "platform/SjisLiteral.h"
#include "programme/world/RaceOpenTable.h"
#include "programme/world/RaceTracks.h"
#include "ui/views/GameMessageReader.h"
#include "world/EnumerationNames.h"
#include "world/IdTests.h"
#include "world/Owners.h"

namespace qv {

using namespace plat::literals;

namespace {

// Both dates are inclusive. `last` is smaller than `first` for the sign that spans the new year
// (1222 to 120), so a plain range test would fail there.
struct Sign {
    const char* name;
    std::uint16_t first, last;  // month * 100 + day
};

// The index here is also the offset from `pic::HoroscopeSigns` and the row of the horoscope sums,
// so the order of the signs must match both.
const Sign kSigns[kSignCount] = {
    {"牡羊"_sj.c_str(), 321, 420},  {"牡牛"_sj.c_str(), 421, 521}, {"双子"_sj.c_str(), 522, 621},
    {"蟹"_sj.c_str(), 622, 722},    {"獅子"_sj.c_str(), 723, 822}, {"乙女"_sj.c_str(), 823, 923},
    {"天秤"_sj.c_str(), 924, 1023}, {"蠍"_sj.c_str(), 1024, 1122}, {"射手"_sj.c_str(), 1123, 1221},
    {"山羊"_sj.c_str(), 1222, 120}, {"水瓶"_sj.c_str(), 121, 218}, {"魚"_sj.c_str(), 219, 320},
};

// Levels run from 0 to 4, and anything higher gets the last mark instead of reading past the
// table.
const char* markOf(std::uint32_t level) {
    static const char* const kMarks[5] = {"◎"_sj.c_str(), "○"_sj.c_str(), "▲"_sj.c_str(), "△"_sj.c_str(),
                                          "×"_sj.c_str()};
    return kMarks[level < 5 ? level : 4];
}

}  // namespace

// ---- The weather forecast ----

void NewspaperWindow::drawForecastPage() {
    setTextColour(kRasterTransparent, kBrown, 0);
    printText(16, 96, messageText(msg::ForecastPageLead).c_str(), kNoTextLimit);
    // Scratch memory: the horoscope page puts its jockey list at the same offset, so neither list
    // outlives the drawing of its own page. This page reads entries 0 to 11.
    auto* owners = reinterpret_cast<std::uint16_t*>(TempMem.data() + 4320);
    ownersByPrizeMoney(owners);
    // Indexed by forecast, whose order differs from that of the pictures: forecast 0 uses the
    // fourth picture, and 1 to 3 use the first to third.
    static constexpr PictureId kPictures[4] = {pic::WeatherSigns + 3, pic::WeatherSigns, pic::WeatherSigns + 1,
                                               pic::WeatherSigns + 2};
    for (std::uint32_t i = 0; i < 3; ++i) {
        const int rowY = 128 + 128 * static_cast<int>(i);
        // A slot without races this week leaves its row blank; the later rows keep their places
        // because `rowY` depends on `i` alone.
        if (!weekHasRaces(i, currentMonth(), currentWeek())) continue;
        const std::uint32_t track = raceTrackAt(i, currentMonth(), 0, 0, 0);
        setTextColour(kRasterTransparent, kRoyalBlue, 0);
        printAt(16, rowY, "%s競馬場の天気"_sj.c_str(), trackName(track));
        for (std::uint32_t d = 0; d < 2; ++d) {
            const std::uint32_t actual = groupWeather(trackConditionGroup(track), d + 1);
            // Entries 0 to 5 are the owners named in the forecasts, and entries 6 to 11 supply the
            // number that goes into them. For i = 1, d = 1, owner 3 speaks and owner 9 supplies
            // the number; prize money of 250 would give 250 % 101 = 48. No random draw is made
            // here, so `n` stays the same on a redraw while the list and the money do.
            const std::uint32_t n = ownerPrizeMoney(owners[2 * i + d + 6]) % 101;
            const std::uint32_t forecast = forecastWeather(actual, n);
            // Set before the message text is fetched below, and again for each day, since each
            // forecast has its own owner.
            setMessageOwner(owners[2 * i + d], 0);
            char text[512];
            // The message serves as the format string, so its placeholders must accept the day
            // name and then the track name. The messages hold forecasts 1 and 2 in swapped order:
            // 0, 1, 2, 3 pick offsets 0, 2, 1, 3.
            formatString(
                text,
                messageText(static_cast<MessageNumber>(msg::WeatherForecastsByOwner + (forecast == 1   ? 2
                                                                                       : forecast == 2 ? 1
                                                                                                       : forecast)))
                    .c_str(),
                raceDayName(d), trackName(track));
            // The sentence on the track condition is appended to the first one, with only the rest
            // of the buffer as its limit.
            const std::size_t used = std::strlen(text);
            formatString(
                text + used, sizeof text - used,
                messageText(static_cast<MessageNumber>(msg::TrackConditionForecasts + (forecast == 1   ? 2
                                                                                       : forecast == 2 ? 1
                                                                                                       : forecast)))
                    .c_str(),
                trackName(track));
            const int x = 16 + 392 * static_cast<int>(d);
            setTextColour(kRasterTransparent, kDarkGreen, 0);
            printAt(x, rowY + 24, "%s曜日"_sj.c_str(), raceDayName(d));
            drawCachedPicture(mainPictureCache, kPictures[forecast], x, rowY + 48, kRasterCopy, *this);
            printArticle(Rect{x + 64, rowY + 24, 320, 80}, 0, text);
        }
        drawThickFrame(6, rowY - 10, 788, 124);
    }
}

// ---- The horoscope ----

void NewspaperWindow::drawHoroscopePage() {
    setTextColour(kRasterTransparent, kBrown, 0);
    printText(16, 96, messageText(msg::HoroscopeIntro).c_str(), kNoTextLimit);
    auto* jockeys = reinterpret_cast<std::uint16_t*>(TempMem.data() + 4320);
    const std::uint32_t count = jockeysByRides(jockeys);
    std::uint32_t sums[kSignCount][3];
    // Filled once for all the signs, before the loops read a row per sign.
    horoscopeSums(sums);
    for (std::uint32_t r = 0; r < 3; ++r) {
        for (std::uint32_t c = 0; c < 4; ++c) {
            const std::uint32_t s = 4 * r + c;
            const int x = 16 + 196 * static_cast<int>(c);
            const int y = 128 + 128 * static_cast<int>(r);
            std::uint32_t levels[3];
            // Only the last two digits of a sum count. The three levels belong, in order, to the
            // three headings printed by `drawHoroscopeSign`.
            for (std::uint32_t k = 0; k < 3; ++k) levels[k] = horoscopeLevel(sums[s][k] % 100, c, currentMonth());
            // Each sign takes two places in the jockey list, twelve apart: sign 0 gets 0 and 12,
            // sign 11 gets 11 and 23. `count` goes along because the list may be shorter than 24.
            drawHoroscopeSign(x, y, s, levels, horoscopeJockey(jockeys, count, s),
                              horoscopeJockey(jockeys, count, s + 12));
            drawCachedPicture(mainPictureCache, pic::HoroscopeSigns + s, x, y, kRasterCopy, *this);
        }
    }
}

void NewspaperWindow::drawHoroscopeSign(int x, int y, std::uint32_t sign, const std::uint32_t levels[3],
                                        std::uint32_t jockey1, std::uint32_t jockey2) {
    const Sign& s = kSigns[sign % kSignCount];
    setTextColour(kRasterTransparent, kDarkGreen, 0);
    printAt(x, y + 56, "%s座"_sj.c_str(), s.name);
    // Splits the packed date: 321 becomes 3 and 21.
    printAt(x, y + 80, "%y.%y", s.first / 100, s.first % 100);
    printAt(x, y + 96, "～%y.%y"_sj.c_str(), s.last / 100, s.last % 100);
    setTextColour(kRasterTransparent, kRoyalBlue, 0);
    printText(x + 64, y, "勝負 金銭 愛情"_sj.c_str(), kNoTextLimit);
    printText(x + 64, y + 48, "幸運の鍵"_sj.c_str(), kNoTextLimit);
    setTextColour(kRasterTransparent, 0, 0);
    printAt(x + 64, y + 24, " %s   %s   %s", markOf(levels[0]), markOf(levels[1]), markOf(levels[2]));
    // With fewer active jockeys than positions the line stays blank.
    if (isValidJockeyId(jockey1)) {
        // Both jockeys use message slot 0, so the first line has to be printed before the second
        // jockey is set.
        setMessageJockey(jockey1, 0);
        printText(x + 72, y + 72, messageText(msg::HoroscopeLuckyJockey).c_str(), kNoTextLimit);
    }
    if (isValidJockeyId(jockey2)) {
        setMessageJockey(jockey2, 0);
        printText(x + 72, y + 96, messageText(msg::HoroscopeSecondJockey).c_str(), kNoTextLimit);
    }
    drawThinFrame(x - 6, y - 6, 188, 124);
}

// ---- The new-year fortune ----

void NewspaperWindow::drawFortunePage() {
    const PageStyle s = pageStyle(kNewYearFortune);
    // Skipped once the page's bit in `prepared_` is set, so a redraw then keeps the fortune
    // already stored in the topics.
    if (topicTestBit(prepared_, kNewYearFortune) == 0) prepareFortune(topics());
    // Comes before the new button is made, because assigning to `pageButton_` destroys the one it
    // held. The member owns the button; `addChild` gets only a raw pointer.
    closePageButton();
    pageButton_ = std::make_unique<PushButton>(kFortuneDrawCommand, 352, 144, 208, 48, pic::FortuneDrawButton,
                                               pic::FortuneDrawButtonPressed, kNoPicture, 1);
    addChild(pageButton_.get());
    selectFont(kFontGothic32);
    drawShadowedText(*this, 128, 96, "毎年恒例おみくじ"_sj.c_str(), s.headline, 0);
    restoreFont();
    drawCachedPicture(mainPictureCache, pic::FortuneCaption, 352, 200, kRasterTransparent, *this);
    // A used button means the lot has been drawn, so repainting the page shows the result again.
    if (pageButtonUsed_ != 0) {
        drawCachedPicture(mainPictureCache, pic::FortuneBoxOpen, 144, 144, kRasterTransparent, *this);
        drawFortuneResult();
    } else {
        drawCachedPicture(mainPictureCache, pic::FortuneBoxClosed, 144, 144, kRasterTransparent, *this);
    }
    // Redrawn last, after the pictures of the page.
    pageButton_->redraw();
}

void NewspaperWindow::drawFortuneResult() {
    // The offsets skip `pic::FortuneResults + 2`, so fortunes 2 to 5 use offsets 3 to 6.
    static constexpr PictureId kResultPictures[6] = {pic::FortuneResults,     pic::FortuneResults + 1,
                                                     pic::FortuneResults + 3, pic::FortuneResults + 4,
                                                     pic::FortuneResults + 5, pic::FortuneResults + 6};
    // Values of 6 and above count as 5, which keeps the picture index in range. The same limited
    // value goes to the message, so picture and reading agree.
    const std::uint32_t fortune = topics().fortune.fortune < 6 ? topics().fortune.fortune : 5;
    // Fortune 0 is the best one; showing it records the event, and repeated drawing just sets the
    // same flag to 1 again.
    if (fortune == 0) setEventDone(kFlagBestFortuneShown, 1);
    beginDraw(*this);
    // Painted from back to front: the open box, the slip, then the result on top.
    drawCachedPicture(mainPictureCache, pic::FortuneBoxOpen, 144, 144, kRasterTransparent, *this);
    drawCachedPicture(mainPictureCache, pic::FortuneSlip, 224, 209, kRasterTransparent, *this);
    drawCachedPicture(mainPictureCache, kResultPictures[fortune], 368, 256, kRasterTransparent, *this);
    setMessageNumber(fortune, 0);
    // In the body colour of the page, which reads on its paper.
    printArticle(Rect{368, 320, 288, 96}, pageStyle(kNewYearFortune).body,
                 messageText(msg::NewYearFortuneReading).c_str());
    endDraw(*this);
}

}  // namespace qv
