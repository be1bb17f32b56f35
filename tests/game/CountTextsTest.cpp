// The texts about a number of horses as the game formats them with the kit's messages: the
// foaling report, the year-end sale of the young horses, the mating results, the tipsters'
// counts of winners in a field, the openings of the new year's lists of horses and jockeys. A
// count of one reads as one horse (or jockey), and every number in them is full width.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "MessageIds.h"
#include "game/NewGame.h"
#include "platform/SjisLiteral.h"
#include "tests/game/WorldFixture.h"
#include "ui/views/GameMessageReader.h"
#include "world/PlayerRecord.h"

namespace qv {
namespace {

using namespace plat::literals;

class CountTextsTest : public qvtest::WorldWithMessagesFixture {
protected:
    // The count in full-width digits, as CP932.
    static std::string fullWidth(std::uint32_t n) {
        const std::string digits = "０１２３４５６７８９"_sj.c_str();
        std::string out;
        for (const char c : std::to_string(n)) out += digits.substr(static_cast<std::size_t>(c - '0') * 2, 2);
        return out;
    }
    // Whether the CP932 text holds a half-width digit (a trail byte is never taken for one).
    static bool hasHalfWidthDigit(const std::string& text) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) {
                ++i;
            } else if (c >= '0' && c <= '9') {
                return true;
            }
        }
        return false;
    }
};

TEST_F(CountTextsTest, OneHorseReadsAsOneAndEveryNumberIsFullWidth) {
    struct CountCase {
        MessageNumber message;
        std::uint32_t count;
        bool showsCount;  // the text prints the count
        const char* all;  // the words for all of several horses, which one horse is never given
        const char* never;  // words the text never holds at this count
        const char* what;
    };
    const CountCase cases[] = {
        {msg::FoalsBornCount, 1, true, "どの仔も"_sj.c_str(), nullptr, "one foal born"},
        {msg::FoalsBornCount, 2, true, "どの仔も"_sj.c_str(), nullptr, "two foals born"},
        {msg::FoalsBornCount, 12, true, "どの仔も"_sj.c_str(), nullptr, "twelve foals born"},
        {msg::AskKeepAllTwoYearOlds, 1, true, "全頭"_sj.c_str(), nullptr, "keep the one young horse?"},
        {msg::AskKeepAllTwoYearOlds, 2, true, "全頭"_sj.c_str(), nullptr, "keep both?"},
        {msg::AskKeepAllTwoYearOlds, 6, true, "全頭"_sj.c_str(), nullptr, "keep all six?"},
        {msg::AllTwoYearOldsKept, 1, false, "全頭"_sj.c_str(), nullptr, "the one kept"},
        {msg::AllTwoYearOldsKept, 4, false, "全頭"_sj.c_str(), nullptr, "all four kept"},
        {msg::AskSellAll, 1, false, "全頭"_sj.c_str(), nullptr, "sell the one unmarked?"},
        {msg::AskSellAll, 9, false, "全頭"_sj.c_str(), nullptr, "sell all nine unmarked?"},
        {msg::AllSold, 1, false, "全頭"_sj.c_str(), nullptr, "the one sold"},
        {msg::AllSold, 9, false, "全頭"_sj.c_str(), nullptr, "all nine sold"},
        {msg::TwoYearOldsOverLimit, 7, true, nullptr, nullptr, "seven, more than may stay"},
        {msg::TwoYearOldsOverLimit, 12, true, nullptr, nullptr, "twelve, more than may stay"},
        {msg::TooManyMarked, 7, true, nullptr, nullptr, "seven marked"},
        {msg::AskKeepMarked, 1, true, nullptr, nullptr, "keep the one marked?"},
        {msg::MarkedKeptRestSold, 3, true, nullptr, nullptr, "three kept"},
        {msg::MatingNoneInFoal, 0, false, nullptr, nullptr, "no mare in foal"},
        {msg::MatingSomeInFoal, 12, true, nullptr, nullptr, "twelve mares in foal"},
        {msg::FoalYearFull, 0, false, nullptr, nullptr, "no room for another young horse of the year"},
        {msg::TipOpenRaceManyG1Winners, 10, true, nullptr, nullptr, "ten grade-one winners in the field"},
        {msg::TipOpenRaceGradedWinnersNoG1, 11, true, nullptr, nullptr, "eleven graded winners, none of a grade one"},
        // The lists of the new year open with their count.
        {msg::RetiringHorsesIntro, 1, false, "たち"_sj.c_str(), nullptr, "one horse retires"},
        {msg::RetiringHorsesIntro, 3, false, "たち"_sj.c_str(), nullptr, "three horses retire"},
        {msg::RetiringMaresIntro, 1, false, "たち"_sj.c_str(), nullptr, "one broodmare retires"},
        {msg::RetiringMaresIntro, 2, false, "たち"_sj.c_str(), nullptr, "two broodmares retire"},
        {msg::RetiringStallionsIntro, 1, false, "たち"_sj.c_str(), nullptr, "one stallion leaves stud"},
        {msg::RetiringStallionsIntro, 5, false, "たち"_sj.c_str(), nullptr, "five stallions leave stud"},
        {msg::NewStallionsIntro, 1, false, "たち"_sj.c_str(), nullptr, "one new stallion"},
        {msg::NewStallionsIntro, 2, false, "たち"_sj.c_str(), nullptr, "two new stallions"},
        {msg::RetiringJockeysIntro, 1, false, "方々"_sj.c_str(), nullptr, "one jockey retires"},
        {msg::RetiringJockeysIntro, 4, false, "方々"_sj.c_str(), nullptr, "four jockeys retire"},
        {msg::FreelanceJockeysIntro, 1, false, "方々"_sj.c_str(), nullptr, "one jockey goes freelance"},
        {msg::FreelanceJockeysIntro, 2, false, "方々"_sj.c_str(), nullptr, "two jockeys go freelance"},
        {msg::RookieJockeysIntro, 1, false, "方々"_sj.c_str(), nullptr, "one rookie"},
        {msg::RookieJockeysIntro, 6, false, "方々"_sj.c_str(), nullptr, "six rookies"},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = countMessageText(c.message, c.count);
        ASSERT_FALSE(text.empty());
        EXPECT_FALSE(hasHalfWidthDigit(text)) << text;
        if (c.showsCount) {
            EXPECT_NE(text.find(fullWidth(c.count) + "頭"_sj.c_str()), std::string::npos) << text;
        }
        if (c.all != nullptr) {
            const bool saysAll = text.find(c.all) != std::string::npos;
            EXPECT_EQ(saysAll, c.count > 1) << text;
        }
        if (c.never != nullptr) {
            EXPECT_EQ(text.find(c.never), std::string::npos) << text;
        }
    }
}

// The new year's openings agree with what follows them: the imports' list of one horse or of
// several, and the naming cards of the player's young horses, which the new year has made three
// (the year-end sale a moment before called them ２歳馬, as they were then). With none of his,
// nothing is to be named: the next text says that none becomes a racehorse.
TEST_F(CountTextsTest, TheNewYearsOpeningsReadAsTheListOrCardsThatFollow) {
    const std::string you = playerAddressForm();
    const struct {
        MessageNumber message;
        std::uint32_t count;
        std::string expected;
        const char* what;
    } cases[] = {
        {msg::ImportArrivedStallion, 1,
         you + "、海外から種牡馬が輸入されてきました。\nただ、今の牧場の広さでは、買い入れることはできませんね。\n"
               "どんな馬か、見るだけ見てみましょう。"_sj.c_str(),
         "one imported stallion, the farm too small"},
        {msg::ImportArrivedStallion, 3,
         you + "、海外から種牡馬が輸入されてきました。\nただ、今の牧場の広さでは、買い入れることはできませんね。\n"
               "どんな馬たちか、見るだけ見てみましょう。"_sj.c_str(),
         "three imported stallions, the farm too small"},
        {msg::NewRacehorsesIntro, 0, you + "、３歳馬が競走馬になる時期になりました。"_sj.c_str(),
         "no young horse of the player"},
        {msg::NewRacehorsesIntro, 1,
         you + "の３歳馬が、いよいよ競走馬になります。\n名前を付けて、預ける調教師を決めましょう。"_sj.c_str(),
         "one young horse"},
        {msg::NewRacehorsesIntro, 3,
         you + "の３歳馬３頭が、いよいよ競走馬になります。\n"
               "一頭ずつ名前を付けて、預ける調教師を決めましょう。"_sj.c_str(),
         "three young horses"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text;
        if (c.message == msg::ImportArrivedStallion) {
            // The imports' opening names their kind and takes their number in slot 0.
            setMessageNumber(c.count, 0);
            text = formatMessage(c.message, "種牡馬"_sj.c_str());
        } else {
            text = countMessageText(c.message, c.count);
        }
        EXPECT_EQ(text, c.expected);
    }
}

}  // namespace
}  // namespace qv
