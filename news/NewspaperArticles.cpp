// The article page of each topic kind and the nine ranking pages of the newspaper: the text
// of the article (the topic texts) beside portraits, faces, figure panels and tables.
#include <algorithm>
#include <cstring>
#include <vector>

#include "PictureIds.h"
#include "breeding/Services.h"
#include "engine/Application.h"
#include "engine/Fonts.h"
#include "engine/Format.h"
#include "engine/PictureCache.h"
#include "engine/SurfacePrimitives.h"
#include "game/world/GameState.h"
#include "news/NewspaperWindow.h"
#include "news/TopicTexts.h"
#include "news/rules/TopicDetails.h"
#include "platform/SjisLiteral.h"
#include "ui/DrawingFunctions.h"
#include "ui/Portraits.h"
#include "ui/views/HorsePortraits.h"
#include "world/Breeders.h"
#include "world/CareerFigures.h"
#include "world/EnumerationNames.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"
#include "world/Jockeys.h"
#include "world/Mares.h"
#include "world/Owners.h"
#include "world/Ponies.h"
#include "world/Sires.h"
#include "world/Trainers.h"

namespace qv {

using namespace plat::literals;

namespace {

// The labels of the horse panels, light for the deep papers of the overseas and news pages.
constexpr Colour kPanelLabel = kLightGreen;
// Face numbers from here up are not drawn. The race result article then uses a layout without a
// face, and the preview leaves out both the trainer's face and the closing line.
constexpr std::uint32_t kFaceless = 408;

// Counts bytes, not characters. In Shift-JIS a half-width character is one byte and a full-width
// one two, so bytes times the half-width cell give the width in pixels.
int byteLength(const char* text) { return static_cast<int>(std::strlen(text)); }

// A horse's figures as the panels print them.
struct HorseFigures {
    std::uint32_t horse;
    std::uint32_t earnings;
    std::uint8_t places[4];
    // The rate is held in thousandths, so 345 is printed as 0.345.
    std::uint32_t starts, wins, rate, g1Wins;
};

HorseFigures figuresOf(const RankedHorse& e) {
    // The places start as zeros and are copied afterwards, because an array member cannot be
    // initialised from another array.
    HorseFigures f{e.horse, e.earnings, {}, e.careerStarts, e.careerWins, e.topTwoRate, e.careerG1Wins};
    std::copy(std::begin(e.placesThisYear), std::end(e.placesThisYear), f.places);
    return f;
}

// The caller has already evaluated the name argument, so this check chooses which text is shown
// but does not prevent the name lookup for an empty id.
const char* noneOr(const char* name, std::uint32_t id, bool valid) {
    return valid && id != 0xFFFF ? name : "なし"_sj.c_str();
}

}  // namespace

// ---- Shared pieces ----

namespace {

// A thin pen over a borrowed canvas, which must outlive it. Each print sets its colour first, so
// no call depends on what an earlier one left behind.
class PagePen {
public:
    explicit PagePen(TextCanvas& canvas) : canvas_(canvas) {}
    template <class... Args>
    void at(int x, int y, Colour colour, const char* format, const Args&... args) {
        canvas_.setTextColour(kRasterTransparent, colour, 0);
        canvas_.printAt(x, y, format, args...);
    }
    void text(int x, int y, Colour colour, const char* text, int fit = 0) {
        canvas_.setTextColour(kRasterTransparent, colour, 0);
        // A positive fit hands the text to printTextFitted with that limit; zero, the default,
        // prints it without a limit.
        if (fit > 0) {
            canvas_.printTextFitted(x, y, text, fit);
        } else {
            canvas_.printText(x, y, text, kNoTextLimit);
        }
    }
    // Rows are 24 pixels apart, so the fourth label stands at y + 72. Callers print the values at
    // the same steps by hand; inserting a label means moving every value after it.
    void labels(int x, int y, Colour colour, std::initializer_list<const char*> texts) {
        int row = 0;
        for (const char* t : texts) text(x, y + 24 * row++, colour, t);
    }
    // The parameter rows counts horizontal lines, not table rows: 11 lines from 256 end at 496 and
    // enclose ten bands. The xs must be in ascending order and not empty, as the first and last
    // bound the horizontal lines.
    void grid(std::initializer_list<int> xs, int top, int bottom, int rows, Colour colour) {
        for (int x : xs) canvas_.drawLine(x, top, x, bottom, 0xFFFF, kRasterCopy, colour);
        const int left = *xs.begin();
        const int right = *(xs.end() - 1);
        for (int i = 0; i < rows; ++i)
            canvas_.drawLine(left, top + 24 * i, right, top + 24 * i, 0xFFFF, kRasterCopy, colour);
    }

private:
    TextCanvas& canvas_;
};

// The six figures of a horse: a name line, an age line (or the coat only), then the labels
// from y + 48 with their values.
void drawHorseFigurePanel(TextCanvas& canvas, int x, int y, const HorseFigures& f, Colour label, Colour value,
                          bool coatOnly, bool rateThisYear) {
    PagePen pen(canvas);
    pen.text(x, y, value, horseNameWithMark(f.horse, 0), 20);
    // The coat-only form serves the colts' and fillies' rankings, where age and sex would say
    // nothing new.
    if (coatOnly) {
        pen.text(x, y + 24, value, coatColourName(horseCoatColour(f.horse)));
    } else {
        pen.at(x, y + 24, value, "%w歳%s  %s"_sj.c_str(), horseAge(f.horse), sexName(horseSex(f.horse)),
               coatColourName(horseCoatColour(f.horse)));
    }
    pen.labels(x, y + 48, label,
               {"本年度獲得賞金"_sj.c_str(), "本年度成績"_sj.c_str(),
                rateThisYear ? "本年度連対率"_sj.c_str() : "通算連対率"_sj.c_str(), "通算戦績"_sj.c_str(),
                "通算ＧⅠ勝利数"_sj.c_str(), "主な勝ち鞍"_sj.c_str()});
    // The x offset of each value is its label's width plus a gap of 8: seven full-width characters
    // of 16 pixels make 112, so the value starts at x + 120. A changed label text needs a changed
    // offset.
    pen.at(x + 120, y + 48, value, "%k円"_sj.c_str(), f.earnings);
    pen.at(x + 88, y + 72, value, "%y-%y-%y-%y", f.places[0], f.places[1], f.places[2], f.places[3]);
    // This year's rate is worked out from the four places, while the career rate is taken as
    // stored. A caller that leaves the stored rate at 0, as the article tables do, has to ask for
    // this year's.
    const std::uint32_t rate = rateThisYear ? topTwoThousandths(f.places) : f.rate;
    // Splits the thousandths into whole and fraction. The zero padding matters: 45 must read 0.045
    // and not 0.45, and 1000 gives 1.000. The value moves 16 pixels with the label, which is one
    // character longer for this year's rate.
    pen.at(x + (rateThisYear ? 104 : 88), y + 96, value, "%d.%03d", rate / 1000, rate % 1000);
    pen.at(x + 72, y + 120, value, "%y戦%y勝"_sj.c_str(), f.starts, f.wins);
    pen.at(x + 120, y + 144, value, "%y勝"_sj.c_str(), f.g1Wins);
    pen.text(x + 88, y + 168, value, horseBestWinName(f.horse), 14);
}

// Takes the array by reference so that its length of four is checked at compile time. Each count
// is narrowed to a byte and so has to stay below 256.
void jockeyPlaces(std::uint32_t jockey, std::uint8_t (&places)[4]) {
    for (std::uint32_t p = 0; p < 4; ++p) places[p] = static_cast<std::uint8_t>(jockeyPlacingsThisYear(jockey, p));
}

// A jockey's name at (x, y) and his five figures on the lines below.
void drawJockeyPanel(TextCanvas& canvas, int x, int y, std::uint32_t jockey, Colour label, Colour value) {
    // Uses the lines from y to y + 120: the name, then five labels whose order the value offsets
    // below follow. The rate is derived from the places and not read from the jockey's record.
    PagePen pen(canvas);
    std::uint8_t places[4];
    jockeyPlaces(jockey, places);
    const std::uint32_t rate = topTwoThousandths(places);
    pen.text(x, y, value, jockeyName(jockey));
    pen.labels(x, y + 24, label,
               {"本年度成績"_sj.c_str(), "本年度連対率"_sj.c_str(), "本年度獲得賞金"_sj.c_str(),
                "通算勝利数"_sj.c_str(), "通算ＧⅠ勝利数"_sj.c_str()});
    pen.at(x + 88, y + 24, value, "%y-%y-%y-%y", places[0], places[1], places[2], places[3]);
    pen.at(x + 104, y + 48, value, "%d.%03d", rate / 1000, rate % 1000);
    pen.at(x + 120, y + 72, value, "%k円"_sj.c_str(), jockeyPrizeThisYear(jockey));
    pen.at(x + 88, y + 96, value, "%d勝"_sj.c_str(), jockeyCareerWins(jockey));
    pen.at(x + 120, y + 120, value, "%d勝"_sj.c_str(), jockeyCareerG1Wins(jockey));
}

// A row of a jockey table: rank (none at a negative x), name, this year's places, top-two rate and prize.
void drawJockeyRow(PagePen& pen, int y, std::uint32_t rank, std::uint32_t jockey, const int (&x)[5], Colour colour) {
    std::uint8_t places[4];
    jockeyPlaces(jockey, places);
    const std::uint32_t rate = topTwoThousandths(places);
    // The ranking page passes -1 here because drawRankingFrame has already printed its rank
    // numbers; the article tables have no such frame and pass a real column.
    if (x[0] >= 0) pen.at(x[0], y, colour, "%y", rank);
    pen.text(x[1], y, colour, jockeyName(jockey));
    pen.at(x[2], y, colour, "%y-%y-%y-%y", places[0], places[1], places[2], places[3]);
    pen.at(x[3], y, colour, "%d.%03d%%", rate / 1000, rate % 1000);
    pen.at(x[4], y, colour, "%12k円"_sj.c_str(), jockeyPrizeThisYear(jockey));
}

// The company name needs both the caller's wish and an owner that is a company; in all other cases
// the person's name is printed, so a table in company form can show both kinds.
void drawOwnerName(PagePen& pen, int x, int y, Colour colour, std::uint32_t owner, bool companyForm) {
    if (companyForm && isCompanyOwner(owner)) {
        pen.text(x, y, colour, ownerCompanyName(owner));
    } else {
        pen.text(x, y, colour, ownerPersonName(owner));
    }
}

}  // namespace

// ---- Article pages ----

void NewspaperWindow::drawTopicArticlePage(std::uint32_t kind) {
    closePageButton();
    paintPage(kind, [&](const PageStyle& s) {
        // Details are prepared only while the topic's bit in prepared_ is clear. It has to happen
        // before paintArticle, which reads the topic records without checking whether they are
        // filled.
        if (topicTestBit(prepared_, kind) == 0) prepareTopicDetails(topics(), kind);
        paintArticle(kind, s);
    });
}

void NewspaperWindow::paintArticle(std::uint32_t kind, const PageStyle& s) {
    // The fortune page draws its whole content itself, so it leaves before a headline is looked
    // up.
    if (kind == kNewYearFortune) {
        drawFortunePage();
        return;
    }
    const std::string headlineText = kind == kNewYearGreeting ? topicFixedMessage() : topicArticleText(topics(), kind);
    // Borrows the buffer of headlineText, which therefore has to stay alive until the headline is
    // drawn.
    const char* headline = headlineText.c_str();
    // The headline's place follows the page layout. Kinds up to 5 keep the current font at the
    // left edge; those up to 18 and the last-year leaders are centred; 19 to 25 start at 256 or
    // 272, to the right of the leader's column; the remaining kinds start at 16.
    if (kind <= 5) {
        drawShadowedText(*this, 16, kind >= 4 ? 104 : 96, headline, s.headline, 0);
    } else if (kind <= 18 || kind == kLastYearLeaders) {
        selectFont(kFontGothic32);
        // Centring relies on 16 pixels for each byte in this font: a headline of 20 bytes is 320
        // wide and starts at 240.
        drawShadowedText(*this, (800 - 16 * byteLength(headline)) / 2, 96, headline, s.headline, 0);
        restoreFont();
    } else if (kind == 19 || kind == 21 || kind == 23 || kind == 24) {
        selectFont(kFontGothic32);
        drawShadowedText(*this, 272, 88, headline, s.headline, 0);
        restoreFont();
    } else if (kind == 20 || kind == 22 || kind == 25) {
        selectFont(kFontGothic24);
        drawShadowedText(*this, kind == 20 ? 256 : 272, 100, headline, s.headline, 0);
        restoreFont();
    } else {
        selectFont(kFontGothic32);
        drawShadowedText(*this, 16, 96, headline, s.headline, 0);
        restoreFont();
    }
    // Kinds with a layout of their own return from the switch. What falls through is divided by
    // number below: from kJockeyRanking up a table with a leader, under it a row of three
    // pictures.
    switch (kind) {
        case kBigRaceResult: paintRaceResultArticle(s); return;
        case kBigRacePreview: paintRacePreviewArticle(s); return;
        case kOverseasRaceResult:
        case kOverseasRacePreview: paintOverseasArticle(kind, s); return;
        case kRaceReportA:
        case kRaceReportB: paintRaceReportArticle(kind, s); return;
        case kSeriesWinner:
        case kRookieJockeys:
        case kFeaturedSire:
        case kStarHorseInjury:
        case kJockeyMilestone: paintFeaturePanelArticle(kind, s); return;
        case kLastYearLeaders:
            printArticle(Rect{144, 144, 512, 352}, s.body, topicBodyText(topics(), kind).c_str());
            return;
        case kNewYearGreeting: paintGreetingArticle(s); return;
        default: break;
    }
    if (kind >= kJockeyRanking) {
        paintLeaderTableArticle(kind, s);
    } else {
        paintPictureRowArticle(kind, s);
    }
}

void NewspaperWindow::paintRaceResultArticle(const PageStyle& s) {
    const RaceResultTopic& t = topics().raceResult;
    printArticle(Rect{16, 288, 512, 192}, s.body, topicBodyText(topics(), kBigRaceResult).c_str());
    PagePen pen(*this);
    drawHorsePortrait(*this, 16, 128, t.winner, 5);
    pen.text(256, 128, s.body, horseNameWithMark(t.winner, 0), 20);
    pen.at(424, 128, s.body, "%w歳%s %s"_sj.c_str(), horseAge(t.winner), sexName(horseSex(t.winner)),
           coatColourName(horseCoatColour(t.winner)));
    // The record panel is drawn only for ids of the main or abroad tables; for another winner that
    // area stays empty.
    if (isMainOrAbroadHorseId(t.winner))
        drawHorseRecordPanel(256, 152, t.winner, t.starts, t.wins, t.prizeTotal, 28575, s.body);
    char name[64];
    formatString(name, "%s騎手"_sj.c_str(), jockeyName(t.winnerJockey));
    // With a face, the name goes beneath it and the closing text gets a box 100 high from 400.
    // Without one, the name moves up to 152 and the text gets the freed space, 296 high from 184.
    if (jockeyFaceId(t.winnerJockey).number() < kFaceless) {
        drawFace(*this, 544, 128, jockeyFaceId(t.winnerJockey));
        pen.text(544, 376, s.body, name);
        printArticle(Rect{544, 400, 240, 100}, s.body, topicClosingText(topics(), kBigRaceResult).c_str());
    } else {
        pen.text(544, 152, s.body, name);
        printArticle(Rect{544, 184, 240, 296}, s.body, topicClosingText(topics(), kBigRaceResult).c_str());
    }
}

void NewspaperWindow::paintRacePreviewArticle(const PageStyle& s) {
    const RacePreviewTopic& t = topics().racePreview;
    printArticle(Rect{16, 128, 512, 288}, s.body, topicBodyText(topics(), kBigRacePreview).c_str());
    PagePen pen(*this);
    // The first contender is the one pictured, and the closing line is tied to its trainer.
    const std::uint32_t horse = t.contenders[0];
    drawHorsePortrait(*this, 560, 80, horse, 5);
    pen.text(560, 236, s.headline, horseName(horse), 18);
    const std::uint32_t trainer = horseTrainer(horse);
    // The id is tested first, so the face is looked up only for a valid trainer. The closing line
    // and the face appear together or not at all.
    if (isValidTrainerId(trainer) && trainerFaceId(trainer).number() < kFaceless) {
        // Padding to 64 columns sets the line flush right: at 8 pixels a column it ends at 16 +
        // 512 = 528, the right edge of the body text above.
        pen.at(16, 480, s.body, "%64s", topicClosingText(topics(), kBigRacePreview).c_str());
        drawFace(*this, 544, 256, trainerFaceId(trainer));
    }
}

void NewspaperWindow::paintOverseasArticle(std::uint32_t kind, const PageStyle& s) {
    printArticle(Rect{16, 128, 512, 368}, s.body, topicBodyText(topics(), kind).c_str());
    const bool result = kind == kOverseasRaceResult;
    // Result and preview share one layout but keep their horse in different topic records, so the
    // kind decides which record is read here and again for the figures below.
    const std::uint32_t horse = result ? topics().overseasResult.winner : topics().overseasPreview.horse;
    PagePen pen(*this);
    drawHorsePortrait(*this, 560, 128, horse, 5);
    // Only horses of the main table are printed with their mark; the others get the plain name
    // with a slightly tighter fit.
    if (isMainHorseId(horse)) {
        pen.text(560, 288, s.value, horseNameWithMark(horse, 0), 20);
    } else {
        pen.text(560, 288, s.value, horseName(horse), 18);
    }
    pen.at(560, 312, s.value, "%w歳%s %s"_sj.c_str(), horseAge(horse), sexName(horseSex(horse)),
           coatColourName(horseCoatColour(horse)));
    if (isMainOrAbroadHorseId(horse)) {
        if (result) {
            const OverseasResultTopic& t = topics().overseasResult;
            drawHorseRecordPanel(560, 336, horse, t.starts, t.wins, t.prizeTotal, kPanelLabel, s.value);
        } else {
            const OverseasPreviewTopic& t = topics().overseasPreview;
            drawHorseRecordPanel(560, 336, horse, t.starts, t.wins, t.prizeTotal, kPanelLabel, s.value);
        }
    }
}

void NewspaperWindow::paintRaceReportArticle(std::uint32_t kind, const PageStyle& s) {
    // Both reports have the same record type, so a single reference serves the whole page and only
    // the text lookups still need the kind.
    const RaceReportTopic& t = kind == kRaceReportA ? topics().reportA : topics().reportB;
    printArticle(Rect{16, 144, 512, 224}, s.body, topicBodyText(topics(), kind).c_str());
    printArticle(Rect{208, 384, 336, 112}, s.body, topicClosingText(topics(), kind).c_str());
    PagePen pen(*this);
    drawHorsePortrait(*this, 560, 144, t.winner, 5);
    pen.text(560, 304, s.value, horseNameWithMark(t.winner, 0), 20);
    pen.at(560, 328, s.value, "%w歳%s  %s"_sj.c_str(), horseAge(t.winner), sexName(horseSex(t.winner)),
           coatColourName(horseCoatColour(t.winner)));
    if (isMainOrAbroadHorseId(t.winner))
        drawHorseRecordPanel(560, 352, t.winner, t.starts, t.wins, t.prizeTotal, kPanelLabel, s.value);
}

void NewspaperWindow::paintFeaturePanelArticle(std::uint32_t kind, const PageStyle& s) {
    PagePen pen(*this);
    switch (kind) {
        case kSeriesWinner: {
            const SeriesWinnerTopic& t = topics().seriesWinner;
            printArticle(Rect{144, 144, 496, 160}, s.body, topicBodyText(topics(), kind).c_str());
            drawHorsePortrait(*this, 144, 312, t.horse, 5);
            pen.text(384, 312, s.value, horseNameWithMark(t.horse, 0), 20);
            pen.at(384, 336, s.value, "%w歳%s  %s"_sj.c_str(), horseAge(t.horse), sexName(horseSex(t.horse)),
                   coatColourName(horseCoatColour(t.horse)));
            // Starts and wins come from the topic record, but the prize money is read from the
            // horse when the page is painted.
            drawHorseRecordPanel(384, 360, t.horse, t.starts, t.wins, horsePrizeMoney(t.horse), kPanelLabel, s.value);
            return;
        }
        case kRookieJockeys: {
            const RookieJockeyTopic& t = topics().rookieJockeys;
            printArticle(Rect{144, 144, 496, 96}, s.body, topicBodyText(topics(), kind).c_str());
            const std::uint32_t jockeys[2] = {t.firstJockey, t.secondJockey};
            for (int i = 0; i < 2; ++i) {
                // Skipping an invalid jockey leaves his half of the page empty; the other one
                // keeps his place, since x depends on the index and not on how many were drawn.
                if (!isValidJockeyId(jockeys[i])) continue;
                drawFace(*this, i == 0 ? 144 : 416, 256, jockeyFaceId(jockeys[i]));
                char name[64];
                formatString(name, "%s騎手"_sj.c_str(), jockeyName(jockeys[i]));
                const int x = i == 0 ? 208 : 496;
                // The strip is sized to the name at 8 pixels a byte, so a name of 10 bytes gets 80
                // pixels. It has to be tiled before the name is printed, as it would cover the
                // text otherwise.
                tilePicture(*this, x, 464, 8 * byteLength(name), 16, pic::TitleStrip, kRasterCopy);
                pen.text(x, 464, 0, name);
            }
            return;
        }
        case kFeaturedSire: {
            const FeaturedSireTopic& t = topics().featuredSire;
            printArticle(Rect{144, 144, 496, 160}, s.body, topicBodyText(topics(), kind).c_str());
            drawStallionPortrait(*this, 144, 320, t.sire);
            // The values below are placed to match these four rows, 368 to 440, each starting 8
            // pixels after the end of its label: nine full-width characters make 144, hence 384 +
            // 152 = 536.
            pen.labels(384, 368, s.value,
                       {"本年度獲得賞金"_sj.c_str(), "本年度勝数"_sj.c_str(), "現役競走馬産駒頭数"_sj.c_str(),
                        "主な活躍馬"_sj.c_str()});
            pen.text(384, 320, s.caption, sireName(t.sire));
            pen.at(384, 344, s.caption, "%d歳  %s"_sj.c_str(), sireAge(t.sire), sireCoatColourName(t.sire));
            pen.at(504, 368, s.caption, "%k円"_sj.c_str(), sireProgenyEarnings(t.sire));
            pen.at(472, 392, s.caption, "%y勝"_sj.c_str(), t.winsThisYear);
            pen.at(536, 416, s.caption, "%y頭"_sj.c_str(), t.activeOffspring);
            pen.text(472, 440, s.caption, noneOr(horseName(t.bestHorse), t.bestHorse, isValidHorseId(t.bestHorse)));
            return;
        }
        case kStarHorseInjury: {
            const StarInjuryTopic& t = topics().starInjury;
            // The horse is not taken from the topic record, which supplies only the figures. The
            // two belong together only as long as horseOfTheWeek still returns the horse those
            // figures were gathered for.
            const std::uint32_t horse = horseOfTheWeek();
            printArticle(Rect{144, 144, 512, 160}, s.body, topicBodyText(topics(), kind).c_str());
            drawHorsePortrait(*this, 144, 312, horse, 5);
            HorseFigures f{horse, t.prizeThisYear, {}, t.careerStarts, t.careerWins, t.topTwoRate, t.careerG1Wins};
            std::copy(std::begin(t.placesThisYear), std::end(t.placesThisYear), f.places);
            // The last argument picks the stored career rate from the topic record instead of one
            // computed from this year's places.
            drawHorseFigurePanel(*this, 384, 312, f, kPanelLabel, s.value, false, false);
            return;
        }
        default: {  // kJockeyMilestone
            const std::uint32_t jockey = topics().jockeyMilestone.jockey;
            printArticle(Rect{144, 144, 496, 96}, s.body, topicBodyText(topics(), kind).c_str());
            drawFace(*this, 144, 256, jockeyFaceId(jockey));
            drawJockeyPanel(*this, 400, 344, jockey, kPanelLabel, s.value);
            return;
        }
    }
}

void NewspaperWindow::paintPictureRowArticle(std::uint32_t kind, const PageStyle& s) {
    printArticle(Rect{144, 144, 496, 160}, s.body, topicBodyText(topics(), kind).c_str());
    PagePen pen(*this);
    for (std::uint32_t i = 0; i < 3; ++i) {
        // Three slots 256 pixels apart, at 32, 288 and 544. An invalid id leaves its slot blank
        // and the others do not move up.
        const int x = 32 + 256 * static_cast<int>(i);
        std::uint32_t subject = 0xFFFF;
        switch (kind) {
            case kBroodmares: subject = topics().broodmares.ids[i]; break;
            case kPromisingFoals: subject = topics().promisingFoals.ids[i]; break;
            case kYoungHorsesFromTopMares: subject = topics().youngHorses.horses[i]; break;
            case kYearlingSaleTopSale:
            // The two sale topics keep no ids of their own here: their subjects come from the
            // shared topic list, cut to the 16 bits of an id.
            case kMareAuctionTopSale: subject = static_cast<std::uint16_t>(topicListId(i)); break;
            case kLeadingHorsesByDistance: subject = topics().horseTrio.horses[i]; break;
            case kOverseasStarHorses: subject = topics().overseasTrio.horses[i]; break;
            default: subject = topics().foreignSires.sires[i]; break;
        }
        // The id alone does not tell which table it belongs to; the kind does. Validity test,
        // portrait and name must therefore come from the same table, so a new kind has to be added
        // both in the switch above and in this chain.
        if (kind == kBroodmares || kind == kMareAuctionTopSale) {
            if (!isValidMareId(subject)) continue;
            drawMarePortrait(*this, x, 320, subject);
            pen.text(x, 480, s.caption, mareName(subject));
        } else if (kind == kPromisingFoals || kind == kYearlingSaleTopSale) {
            if (!isValidPonyId(subject)) continue;
            drawPonyPortrait(*this, x, 320, subject);
            pen.text(x, 480, s.caption, ponyDisplayName(subject));
        } else if (kind == kForeignSires) {
            if (!isValidSireId(subject)) continue;
            drawStallionPortrait(*this, x, 320, subject);
            pen.text(x, 480, s.caption, sireName(subject));
        } else {
            if (!isValidHorseId(subject)) continue;
            drawHorsePortrait(*this, x, 320, subject, 5);
            pen.text(x, 480, s.caption, horseName(subject));
        }
    }
}

void NewspaperWindow::paintLeaderTableArticle(std::uint32_t kind, const PageStyle& s) {
    printArticle(Rect{288, 144, 464, 96}, s.body, topicBodyText(topics(), kind).c_str());
    PagePen pen(*this);
    pen.text(16, 88, s.rank, "１位"_sj.c_str());
    if (kind == kJockeyRanking || kind == kJockeyWinsRanking) {
        const std::uint16_t* jockeys =
            kind == kJockeyRanking ? topics().jockeyRanking.jockeys : topics().jockeyWinsRanking.jockeys;
        // Eleven lines give one heading band and nine rows, for ranks 2 to 10; the leader has the
        // column on the left instead.
        pen.grid({296, 346, 456, 592, 656, 784}, 256, 496, 11, s.grid);
        pen.text(304, 260, s.value, "順位"_sj.c_str());
        pen.text(352, 260, s.value, "名前"_sj.c_str());
        pen.text(472, 260, s.value, "本年度成績"_sj.c_str());
        pen.text(600, 260, s.value, "連対率"_sj.c_str());
        pen.text(664, 260, s.value, "本年度獲得賞金"_sj.c_str());
        for (std::uint32_t r = 0; r < 10; ++r) {
            const std::uint32_t jockey = jockeys[r];
            // An invalid id leaves the whole row blank, its rank number included, and later ranks
            // keep their rows.
            if (!isValidJockeyId(jockey)) continue;
            if (r == 0) {
                drawFace(*this, 16, 112, jockeyFaceId(jockey));
                drawJockeyPanel(*this, 16, 360, jockey, s.value, s.body);
                continue;
            }
            // Rank 2 (r = 1) stands at 284, just under the headings, and rank 10 (r = 9) at 476.
            drawJockeyRow(pen, 284 + 24 * static_cast<int>(r - 1), r + 1, jockey, {312, 352, 464, 600, 664}, s.caption);
        }
        return;
    }
    if (kind == kOwnerRanking || kind == kOwnerPrizeRanking) {
        const OwnerRankingTopic& t = kind == kOwnerRanking ? topics().ownerRanking : topics().ownerPrizeRanking;
        // The two owner tables differ in their topic record and in this flag: the prize ranking
        // shows companies under the company name, the other one shows the person's name
        // throughout.
        const bool company = kind == kOwnerPrizeRanking;
        pen.grid({304, 352, 496, 624, 784}, 256, 496, 11, s.grid);
        pen.text(312, 260, s.value, "順位"_sj.c_str());
        pen.text(360, 260, s.value, "名前"_sj.c_str());
        pen.text(504, 260, s.value, "本年度獲得賞金"_sj.c_str());
        pen.text(632, 260, s.value, "主な活躍馬"_sj.c_str());
        pen.labels(16, 384, s.value,
                   {"本年度獲得賞金"_sj.c_str(), "主な活躍馬"_sj.c_str(), "本年度勝数"_sj.c_str(),
                    "通算ＧⅠ勝利数"_sj.c_str(), "名声"_sj.c_str()});
        for (std::uint32_t r = 0; r < 10; ++r) {
            const std::uint32_t owner = t.owners[r];
            if (!isValidOwnerId(owner)) continue;
            const std::uint32_t best = t.bestHorses[r];
            const char* bestName = noneOr(horseName(best), best, isValidHorseId(best));
            if (r == 0) {
                drawFace(*this, 16, 112, ownerFaceId(owner));
                drawOwnerName(pen, 16, 360, s.body, owner, company);
                pen.at(136, 384, s.body, "%k円"_sj.c_str(), ownerPrizeMoney(owner));
                pen.text(104, 408, s.body, bestName);
                // The topic holds this year's wins for the leader only, which is why the rows
                // below have no such column. Prize money, career wins and fame are read from the
                // owner.
                pen.at(104, 432, s.body, "%y勝"_sj.c_str(), t.leaderWinsThisYear);
                pen.at(136, 456, s.body, "%y勝"_sj.c_str(), ownerG1Wins(owner));
                pen.at(56, 480, s.body, "%y", ownerFame(owner));
                continue;
            }
            const int y = 284 + 24 * static_cast<int>(r - 1);
            pen.at(320, y, s.caption, "%y", r + 1);
            drawOwnerName(pen, 360, y, s.caption, owner, company);
            pen.at(504, y, s.caption, "%12k円"_sj.c_str(), ownerPrizeMoney(owner));
            pen.text(632, y, s.caption, bestName, 18);
        }
        return;
    }
    // The horse tables of kinds 20, 22 and 25.
    const HorseRankingTopic& t = kind == kHorseRanking    ? topics().horseRanking
                                 : kind == kGrandPrixVote ? topics().grandPrixVote
                                                          : topics().horseOfTheYear;
    pen.grid({272, 320, 496, 544, 672, 784}, 256, 496, 11, s.grid);
    pen.text(280, 260, s.value, "順位"_sj.c_str());
    pen.text(328, 260, s.value, "名前"_sj.c_str());
    pen.text(504, 260, s.value, "性齢"_sj.c_str());
    pen.text(552, 260, s.value, "本年度獲得賞金"_sj.c_str());
    pen.text(680, 260, s.value, "本年度成績"_sj.c_str());
    for (std::uint32_t r = 0; r < 10; ++r) {
        // For the vote the ids come from the topic list, while prize money and places still come
        // from row r of the record. The list and the record's arrays must therefore be in the same
        // order.
        const std::uint32_t horse = kind == kGrandPrixVote ? static_cast<std::uint16_t>(topicListId(r)) : t.horses[r];
        // For the leader r - 1 wraps around and becomes -1 in the cast, which gives 260, the
        // heading row. That value goes unused, as the leader is drawn in his own panel.
        const int y = 284 + 24 * static_cast<int>(r - 1);
        // Printed before the id is tested, so an empty place still shows its number, unlike in the
        // jockey and owner tables above.
        if (r > 0) pen.at(288, y, s.caption, "%y", r + 1);
        if (!isValidHorseId(horse)) continue;
        // The career figures stay at 0 for the rows, which do not print them. Only the leader's
        // are filled in below, and his rate is left out because the panel is told to compute this
        // year's.
        HorseFigures f{horse, t.prizeThisYear[r], {}, 0, 0, 0, 0};
        std::copy(std::begin(t.placesThisYear[r]), std::end(t.placesThisYear[r]), f.places);
        if (r == 0) {
            f.starts = t.leaderCareerStarts;
            f.wins = t.leaderCareerWins;
            f.g1Wins = t.leaderCareerG1Wins;
            drawHorsePortrait(*this, 16, 112, horse, 5);
            drawHorseFigurePanel(*this, 16, 272, f, s.value, s.body, false, true);
            continue;
        }
        pen.text(328, y, s.caption, horseNameWithMark(horse, 0), 20);
        pen.at(504, y, s.caption, "%w%s"_sj.c_str(), horseAge(horse), sexName(horseSex(horse)));
        pen.at(552, y, s.caption, "%12k円"_sj.c_str(), f.earnings);
        pen.at(680, y, s.caption, "%y-%y-%y-%y", f.places[0], f.places[1], f.places[2], f.places[3]);
    }
}

void NewspaperWindow::paintGreetingArticle(const PageStyle& s) {
    printArticle(Rect{272, 144, 496, 512}, s.body, topicBodyText(topics(), kNewYearGreeting).c_str());
    static constexpr std::uint16_t kTrainers[7] = {65, 66, 42, 13, 34, 75, 51};
    static constexpr std::uint16_t kOwners[7] = {36, 0, 19, 7, 23, 21, 8};
    static constexpr std::uint16_t kBreeders[7] = {2, 3, 16, 4, 39, 12, 26};
    const std::uint32_t y = currentYear();
    // The greeter repeats every 21 years: the remainder by 3 picks trainer, owner or breeder, and
    // this index picks one of seven. Year 10 gives index 3 and remainder 1, so owner 7; year 31
    // gives the same. Longer lists need a different 21.
    const std::uint32_t i = (y % 21) / 3;
    FaceKey face = kNoFace;
    const char* name = "";
    switch (y % 3) {
        case 0:
            face = trainerFaceId(kTrainers[i]);
            name = trainerFullName(kTrainers[i]);
            break;
        case 1:
            face = ownerFaceId(kOwners[i]);
            name = ownerPersonName(kOwners[i]);
            break;
        default:
            face = breederFaceId(kBreeders[i]);
            name = breederManagerName(kBreeders[i]);
            break;
    }
    drawFace(*this, 16, 144, face);
    PagePen pen(*this);
    pen.at(16, 392, s.caption, "%s氏"_sj.c_str(), name);
}

// ---- Ranking pages ----

namespace {

// The heading is a borrowed pointer to text made at the call, so the columns may be used only
// while drawRankingFrame runs and must not be kept.
struct RankingColumn {
    const char* heading;
    int x;
};

// These match the places of the three rank headings in drawRankingFrame; move one and the other
// has to follow.
constexpr int kRankPanelX[3] = {16, 288, 544};

// The y of a row of the table: ranks 4 to 10 (r 3 to 9).
int rankRowY(std::uint32_t r) { return 332 + 24 * static_cast<int>(r - 3); }

// The table of the ranks 4 to 10 with its headings and rank numbers, and the ranks over the
// three leaders' panels.
void drawRankingFrame(TextCanvas& page, const PageStyle& s, std::initializer_list<RankingColumn> columns) {
    PagePen pen(page);
    // The first column must be the rank column, since the left edge of the table and the rank
    // numbers are both placed from it.
    const int left = columns.begin()->x;
    // Nine lines from 304 to 496 bound one heading band and seven rows. Each vertical line stands
    // 8 pixels left of its column's text.
    for (int i = 0; i < 9; ++i) page.drawLine(left - 8, 304 + 24 * i, 784, 304 + 24 * i, 0xFFFF, kRasterCopy, s.grid);
    for (const RankingColumn& c : columns) {
        page.drawLine(c.x - 8, 304, c.x - 8, 496, 0xFFFF, kRasterCopy, s.grid);
        pen.text(c.x, 308, kAmber, c.heading);
    }
    page.drawLine(784, 304, 784, 496, 0xFFFF, kRasterCopy, s.grid);
    // The numbers 4 to 10 are part of the frame, so they appear even where the ranking has no
    // entry and the painters leave the row empty.
    for (int i = 0; i < 7; ++i) pen.at(left + 8, 332 + 24 * i, kAmber, "%y", 4 + i);
    pen.text(16, 88, s.rank, "１位"_sj.c_str());
    pen.text(288, 88, s.rank, "２位"_sj.c_str());
    pen.text(544, 88, s.rank, "３位"_sj.c_str());
}

// All horses, the colts, the fillies and the older horses: the young ones without the age
// column, their panels with the coat only.
void paintHorseRanking(TextCanvas& page, NewspaperWorkArea& work, std::uint32_t code, const PageStyle& s) {
    const bool young = code == kRankColts || code == kRankFillies;
    if (young) {
        drawRankingFrame(page, s,
                         {{"順位"_sj.c_str(), 328},
                          {"馬名"_sj.c_str(), 376},
                          {"本年度獲得賞金"_sj.c_str(), 552},
                          {"本年度成績"_sj.c_str(), 680}});
    } else {
        drawRankingFrame(page, s,
                         {{"順位"_sj.c_str(), 280},
                          {"馬名"_sj.c_str(), 328},
                          {"齢性"_sj.c_str(), 504},
                          {"本年度獲得賞金"_sj.c_str(), 552},
                          {"本年度成績"_sj.c_str(), 680}});
    }
    // Has to equal the x of the name column passed above, which is further right for the young
    // horses because their table lacks the age column.
    const int nameX = young ? 376 : 328;
    PagePen pen(page);
    const RankedHorse* table = horseRankingTable(work, code);
    for (std::uint32_t r = 0; r < 10; ++r) {
        const RankedHorse& e = table[r];
        if (!isValidHorseId(e.horse)) continue;
        if (r < 3) {
            if (r == 0) drawHorsePortrait(page, 16, 112, e.horse, 5);
            // The leader's panel starts at 272, below the portrait; second and third have no
            // portrait and start at 112. The career rate is shown here, which figuresOf has copied
            // from the table entry.
            drawHorseFigurePanel(page, kRankPanelX[r], r == 0 ? 272 : 112, figuresOf(e), s.body, s.value, young, false);
            continue;
        }
        const int y = rankRowY(r);
        pen.text(nameX, y, s.value, horseNameWithMark(e.horse, 0), 20);
        if (!young) pen.at(504, y, s.value, "%w%s"_sj.c_str(), horseAge(e.horse), sexName(horseSex(e.horse)));
        pen.at(552, y, s.value, "%12k円"_sj.c_str(), e.earnings);
        pen.at(680, y, s.value, "%y-%y-%y-%y", e.placesThisYear[0], e.placesThisYear[1], e.placesThisYear[2],
               e.placesThisYear[3]);
    }
}

void paintSireRanking(TextCanvas& page, NewspaperWorkArea& work, const PageStyle& s) {
    drawRankingFrame(page, s,
                     {{"順位"_sj.c_str(), 344},
                      {"馬名"_sj.c_str(), 392},
                      {"本年度獲得賞金"_sj.c_str(), 552},
                      {"本年度勝利数"_sj.c_str(), 680}});
    PagePen pen(page);
    // As in the other rankings, the first three entries become panels and the rest rows, and an
    // invalid entry is skipped without shifting those after it.
    for (std::uint32_t r = 0; r < 10; ++r) {
        const RankedSire& e = work.sireTable[r];
        if (!isValidSireId(e.sire)) continue;
        if (r < 3) {
            const int x = kRankPanelX[r];
            // The panel reaches down to y + 96, so for the second and third sire it ends well
            // above the table at 304.
            const int y = r == 0 ? 272 : 112;
            if (r == 0) drawStallionPortrait(page, 16, 112, e.sire);
            pen.text(x, y, s.value, sireName(e.sire), 18);
            pen.labels(x, y + 24, s.body,
                       {"本年度獲得賞金"_sj.c_str(), "本年度勝利数"_sj.c_str(), "主な活躍馬"_sj.c_str(),
                        "現役競走馬産駒頭数"_sj.c_str()});
            pen.at(x + 120, y + 24, s.value, "%k円"_sj.c_str(), e.earnings);
            pen.at(x + 104, y + 48, s.value, "%y勝"_sj.c_str(), e.winsThisYear);
            // A sire without a valid best horse shows the word for none here, so the label beside
            // it is never left without a value.
            pen.text(x + 88, y + 72, s.value, noneOr(horseName(e.bestHorse), e.bestHorse, isValidHorseId(e.bestHorse)),
                     18);
            pen.at(x + 152, y + 96, s.value, "%y頭"_sj.c_str(), e.offspring);
            continue;
        }
        pen.text(392, rankRowY(r), s.value, sireName(e.sire), 18);
        pen.at(552, rankRowY(r), s.value, "%12k円"_sj.c_str(), e.earnings);
        pen.at(680, rankRowY(r), s.value, "%y勝"_sj.c_str(), e.winsThisYear);
    }
}

void paintJockeyRanking(TextCanvas& page, NewspaperWorkArea& work, const PageStyle& s) {
    drawRankingFrame(page, s,
                     {{"順位"_sj.c_str(), 304},
                      {"名前"_sj.c_str(), 352},
                      {"本年度成績"_sj.c_str(), 464},
                      {"連対率"_sj.c_str(), 600},
                      {"本年度獲得賞金"_sj.c_str(), 664}});
    PagePen pen(page);
    for (std::uint32_t r = 0; r < 10; ++r) {
        const std::uint32_t jockey = work.jockeyTable[r];
        if (!isValidJockeyId(jockey)) continue;
        if (r < 3) {
            if (r == 0) drawFace(page, 16, 112, jockeyFaceId(jockey));
            // The leader's panel starts at 360 to clear the face drawn from 112; the other two
            // have no face and start at the top.
            drawJockeyPanel(page, kRankPanelX[r], r == 0 ? 360 : 112, jockey, s.body, s.value);
            continue;
        }
        // The columns repeat the x values of the frame above, apart from the rank: -1 keeps
        // drawJockeyRow from printing the number a second time.
        drawJockeyRow(pen, rankRowY(r), r + 1, jockey, {-1, 352, 464, 600, 664}, s.value);
    }
}

// An owner, a trainer or a breeder as its ranking shows it.
struct RankedPerson {
    // The read functions fill every field whatever the id is, so this flag has to be tested before
    // any other field is shown.
    bool valid;
    std::uint32_t best;
    std::uint32_t money;
    FaceKey face;
    const char* name;
};

RankedPerson rankedOwner(const NewspaperWorkArea& work, std::uint32_t r) {
    const RankedOwner& e = work.ownerTable[r];
    // Unlike the owner tables of the articles, this ranking decides the name form from the owner
    // alone, showing a company under its company name wherever there is one.
    return {isValidOwnerId(e.owner), e.bestHorse, ownerPrizeMoney(e.owner), ownerFaceId(e.owner),
            isCompanyOwner(e.owner) ? ownerCompanyName(e.owner) : ownerPersonName(e.owner)};
}

RankedPerson rankedTrainer(const NewspaperWorkArea& work, std::uint32_t r) {
    const RankedTrainer& e = work.trainerTable[r];
    return {isValidTrainerId(e.trainer), e.bestHorse, trainerEarnings(e.trainer), trainerFaceId(e.trainer),
            trainerFullName(e.trainer)};
}

RankedPerson rankedBreeder(const NewspaperWorkArea& work, std::uint32_t r) {
    const RankedBreeder& e = work.breederTable[r];
    return {isValidBreederId(e.breeder), e.bestHorse, breederPrizeMoney(e.breeder), breederFaceId(e.breeder),
            breederNameHalfWidth(e.breeder)};
}

// The labels of a leader's panel and the three figures after the earnings and the best horse.
void ownerPanelFigures(PagePen& pen, int x, int y, const PageStyle& s, const NewspaperWorkArea& work, std::uint32_t r) {
    const RankedOwner& e = work.ownerTable[r];
    // All five labels are printed here, but only the last three values, from y + 72 on. The first
    // two, at y + 24 and y + 48, are filled in by paintPersonRanking, so every variant must keep
    // earnings and best horse as its first two labels.
    pen.labels(x, y + 24, s.body,
               {"本年度獲得賞金"_sj.c_str(), "主な活躍馬"_sj.c_str(), "本年度勝利数"_sj.c_str(),
                "通算ＧⅠ勝利数"_sj.c_str(), "名声"_sj.c_str()});
    pen.at(x + 104, y + 72, s.value, "%y勝"_sj.c_str(), e.winsThisYear);
    pen.at(x + 120, y + 96, s.value, "%y勝"_sj.c_str(), ownerG1Wins(e.owner));
    pen.at(x + 40, y + 120, s.value, "%y", ownerFame(e.owner));
}

void trainerPanelFigures(PagePen& pen, int x, int y, const PageStyle& s, const NewspaperWorkArea& work,
                         std::uint32_t r) {
    const RankedTrainer& e = work.trainerTable[r];
    pen.labels(x, y + 24, s.body,
               {"本年度獲得賞金"_sj.c_str(), "主な活躍馬"_sj.c_str(), "本年度成績"_sj.c_str(), "性格"_sj.c_str(),
                "ﾛｰﾃｰｼｮﾝﾀｲﾌﾟ"_sj.c_str()});
    // The places are only printed and not turned into a rate, so they are kept at full width
    // instead of the bytes the jockey panels use.
    std::uint32_t places[4] = {};
    for (std::uint32_t p = 0; p < 4; ++p) places[p] = trainerPlaceCount(e.trainer, p);
    pen.at(x + 88, y + 72, s.value, "%y-%y-%y-%y", places[0], places[1], places[2], places[3]);
    // The last two rows hold texts instead of counts; their offsets again follow the label widths,
    // with the half-width label counted at 8 pixels a character.
    pen.text(x + 40, y + 96, s.value, trainerSpecialtyText(e.trainer));
    pen.text(x + 96, y + 120, s.value, trainerRacePolicyText(e.trainer));
}

void breederPanelFigures(PagePen& pen, int x, int y, const PageStyle& s, const NewspaperWorkArea& work,
                         std::uint32_t r) {
    const RankedBreeder& e = work.breederTable[r];
    pen.labels(x, y + 24, s.body,
               {"本年度獲得賞金"_sj.c_str(), "主な活躍馬"_sj.c_str(), "種牡馬数"_sj.c_str(), "繁殖牝馬数"_sj.c_str(),
                "幼駒数"_sj.c_str()});
    // The three counts come from the ranking entry and not from the breeder, so they are as old as
    // the table that buildRanking made.
    pen.at(x + 72, y + 72, s.value, "%y頭"_sj.c_str(), e.stallions);
    pen.at(x + 88, y + 96, s.value, "%y頭"_sj.c_str(), e.mares);
    pen.at(x + 56, y + 120, s.value, "%y頭"_sj.c_str(), e.foals);
}

// The owners', trainers' and breeders' pages: a face, a name and five figures each.
struct PersonRankingPage {
    int rankX;  // the table's first column; the names stand 48 to its right
    // The two functions must read the same table: paintPersonRanking calls both with the same r
    // and treats the results as one person.
    RankedPerson (*read)(const NewspaperWorkArea& work, std::uint32_t r);
    void (*panelFigures)(PagePen& pen, int x, int y, const PageStyle& s, const NewspaperWorkArea& work,
                         std::uint32_t r);
};

const PersonRankingPage& personRankingPage(std::uint32_t code) {
    // The pages are static so that the reference returned below stays valid after the call.
    static constexpr PersonRankingPage kOwners{312, rankedOwner, ownerPanelFigures};
    static constexpr PersonRankingPage kTrainers{344, rankedTrainer, trainerPanelFigures};
    static constexpr PersonRankingPage kBreeders{280, rankedBreeder, breederPanelFigures};
    // Any code other than owners and trainers ends up with the breeders, so a further ranking
    // needs its own test here.
    return code == kRankOwners ? kOwners : code == kRankTrainers ? kTrainers : kBreeders;
}

void paintPersonRanking(TextCanvas& page, const NewspaperWorkArea& work, const PersonRankingPage& kind,
                        const PageStyle& s) {
    const int nameX = kind.rankX + 48;
    drawRankingFrame(page, s,
                     {{"順位"_sj.c_str(), kind.rankX},
                      {"名前"_sj.c_str(), nameX},
                      {"本年度獲得賞金"_sj.c_str(), 504},
                      {"主な活躍馬"_sj.c_str(), 632}});
    PagePen pen(page);
    for (std::uint32_t r = 0; r < 10; ++r) {
        const RankedPerson e = kind.read(work, r);
        if (!e.valid) continue;
        const char* bestName = noneOr(horseName(e.best), e.best, isValidHorseId(e.best));
        // Ranks 4 to 10 are handled first and left with continue, so the code after this block may
        // index kRankPanelX, which has just three entries.
        if (r >= 3) {
            pen.text(nameX, rankRowY(r), s.value, e.name, 16);
            pen.at(504, rankRowY(r), s.value, "%12k円"_sj.c_str(), e.money);
            pen.text(632, rankRowY(r), s.value, bestName, 18);
            continue;
        }
        const int x = kRankPanelX[r];
        const int y = r == 0 ? 360 : 112;
        if (r == 0) drawFace(page, 16, 112, e.face);
        pen.text(x, y, s.value, e.name);
        // Fills in the first two of the five rows; the labels beside them are printed by
        // panelFigures below.
        pen.at(x + 120, y + 24, s.value, "%k円"_sj.c_str(), e.money);
        pen.text(x + 88, y + 48, s.value, bestName, 18);
        kind.panelFigures(pen, x, y, s, work, r);
    }
}

}  // namespace

void NewspaperWindow::drawRankingPage(std::uint32_t code) {
    closePageButton();
    // The blood line ranking is a view of its own and not a painted page, so it branches off
    // before paintPage, with the page button already closed.
    if (code == 38) {
        showBloodLineRanking();
        return;
    }
    paintPage(code, [&](const PageStyle& s) {
        // The table is built only while the page's bit is clear, so coming back to a page reuses
        // it. It must exist before paintRanking reads the work area.
        if (topicTestBit(prepared_, code) == 0) buildRanking(work(), code);
        paintRanking(code, s);
    });
}

void NewspaperWindow::showBloodLineRanking() {
    // Both marks are set before the view runs, so the page counts as read however the view is
    // left.
    markTopicPrepared(prepared_, 38);
    markPageRead(38);
    // A non-zero result returns to the newspaper: the front page is set first, then its boxes are
    // laid out, then the background is drawn. Zero ends the newspaper's modal loop as well.
    if (runBloodLineRanking(bloodLines_) != 0) {
        setNewspaperPage(kFrontPage);
        layoutArticleBoxes();
        drawNewspaperBackground();
    } else {
        requestModalExit();
    }
}

void NewspaperWindow::paintRanking(std::uint32_t code, const PageStyle& s) {
    // Relies on the four horse rankings having the lowest codes, with kRankOlderHorses the last of
    // them. Codes that match no test here go to the shared page for owners, trainers and breeders.
    if (code <= kRankOlderHorses) {
        paintHorseRanking(*this, work(), code, s);
    } else if (code == kRankSires) {
        paintSireRanking(*this, work(), s);
    } else if (code == kRankJockeys) {
        paintJockeyRanking(*this, work(), s);
    } else {
        paintPersonRanking(*this, work(), personRankingPage(code), s);
    }
}

}  // namespace qv
