// The naming of new horses: crown names, parents' parts, ready-made names, suggestions, the
// composer's bounded search, and whole naming passes over the kit's own dictionary.
#include <gtest/gtest.h>

#include <set>

#include "NamesFixture.h"
#include "engine/Random.h"
#include "engine/ShiftJis.h"
#include "platform/SjisLiteral.h"

namespace qv::test {
namespace {

using namespace plat::literals;

constexpr std::uint32_t kKanaFirst = 0x8340;
constexpr std::uint32_t kKanaLast = 0x8394;  // up to ヴ; ヵ and ヶ are not for names
const std::set<std::uint32_t> kNoLeading = {0x815B, 0x8340, 0x8342, 0x8344, 0x8346, 0x8348,
                                            0x8362, 0x8383, 0x8385, 0x8387, 0x838E, 0x8393};

// A name a player would accept for a racehorse: two characters up to the limit, all katakana
// or ー, not starting with ー, ッ, ン or a small kana, and no ー twice in a row.
::testing::AssertionResult isAcceptableName(const std::string& text, std::uint32_t limitBytes) {
    if (text.size() < 4 || text.size() > limitBytes || text.size() % 2 != 0) {
        return ::testing::AssertionFailure() << "length " << text.size();
    }
    std::uint32_t previous = 0;
    for (std::size_t at = 0; at < text.size(); at += 2) {
        const std::uint32_t c = static_cast<std::uint8_t>(text[at]) * 256u +
                                static_cast<std::uint8_t>(text[at + 1]);
        const bool kana = (c >= kKanaFirst && c <= kKanaLast && c != 0x837F) || c == 0x815B;
        if (!kana) return ::testing::AssertionFailure() << "character " << std::hex << c;
        if (at == 0 && kNoLeading.count(c) != 0) return ::testing::AssertionFailure() << "leading";
        if (c == 0x815B && previous == 0x815B) return ::testing::AssertionFailure() << "ーー";
        previous = c;
    }
    return ::testing::AssertionSuccess();
}

std::string nameOf(const HorseNamePair& pair) {
    char text[64];
    decodeNameToText(pair, text, sizeof text);
    return text;
}

class Naming : public NamesTest {
protected:
    static void setCrown(std::uint32_t owner, std::uint32_t id0, std::uint32_t id1,
                         std::uint32_t position0, std::uint32_t position1, std::uint32_t rule) {
        owner_fields::CrownName0::set(ownerRecord(owner), static_cast<std::uint16_t>(id0));
        owner_fields::CrownName1::set(ownerRecord(owner), static_cast<std::uint16_t>(id1));
        setOwnerCrownNamePosition(owner, 0, position0);
        setOwnerCrownNamePosition(owner, 1, position1);
        setOwnerCrownNameRule(owner, rule);
    }
};

// --- Small dictionaries -------------------------------------------------------------------

class SmallDictionary : public Naming {
protected:
    void SetUp() override {
        Naming::SetUp();
        Attr reserved;
        reserved.generated = false;
        Attr firstOnly;
        firstOnly.second = false;
        Attr secondOnly;
        secondOnly.first = false;
        // ソラ and ホシ suit the horses but only French owners, so the draws for the horses of
        // these tests never take them: only a parent can pass them on.
        Attr frenchFirst = firstOnly;
        frenchFirst.origin = 2;
        Attr frenchSecond = secondOnly;
        frenchSecond.origin = 2;
        installDictionary({{"アサ", firstOnly.word()},       // 0
                           {"カゼ", secondOnly.word()},      // 1
                           {"ミナト", reserved.word()},      // 2 a crown
                           {"ハマ", reserved.word()},        // 3 a crown
                           {"ソラ", frenchFirst.word()},     // 4
                           {"ホシ", frenchSecond.word()}});  // 5
        setRandomSeed(7);
    }
};

TEST_F(SmallDictionary, PartsStandWhereTheirAttributesAllow) {
    makeHorse(1, 0, 2, 40, 5);
    for (int i = 0; i < 50; ++i) {
        clearUsedNameIndex();
        HorseNamePair pair;
        composeRandomName(1, &pair);
        EXPECT_EQ(pair.first, 0);
        EXPECT_EQ(pair.second, 1);
    }
}

TEST_F(SmallDictionary, CrownNamesFollowTheOwnersRuleAndPosition) {
    struct Case {
        std::uint32_t sex;
        std::uint32_t breeder;
        std::uint32_t rule;
        std::uint32_t position;  // of both crown names
        std::uint32_t expectedCrown;
    };
    // Owner 38 always wants his crown; farm of owner 38 from the second month on is farm 39.
    setCurrentDate(3, 0, 0);
    setOwnerFarm(kPlayerOwnerId, kPlayerFarm);
    const Case cases[] = {
        {1, 39, 1, 1, 3},  // rule 1: crown name 1 for a filly
        {0, 39, 1, 2, 2},  // ... crown name 0 for a colt
        {0, 12, 2, 1, 3},  // rule 2: not bred at the owner's farm
        {0, 39, 2, 2, 2},  // ... bred there
        {1, 12, 3, 1, 2},  // rule 3 (not in the range of the setter, but in a file): crown 0
    };
    for (const Case& c : cases) {
        makeHorse(1, c.sex, 2, 40, kPlayerOwnerId);
        setHorseBreeder(1, c.breeder);
        setCrown(kPlayerOwnerId, 2, 3, c.position, c.position, 0);
        owner_fields::CrownRule::set(ownerRecord(kPlayerOwnerId), c.rule);
        clearUsedNameIndex();
        HorseNamePair pair;
        composeRandomName(1, &pair);
        if (c.position == 1) {
            EXPECT_EQ(pair.first, c.expectedCrown) << c.rule << " " << c.sex;
            EXPECT_EQ(pair.second, 1);
        } else {
            EXPECT_EQ(pair.second, c.expectedCrown) << c.rule << " " << c.sex;
            EXPECT_EQ(pair.first, 0);
        }
    }
}

TEST_F(SmallDictionary, AHorseOfAnOwnerWithoutCrownHasNone) {
    makeHorse(1, 0, 2, 40, kPlayerOwnerId);
    setCrown(kPlayerOwnerId, 2, 3, 0, 1, 0);  // crown name 0 unused: no crown at all
    for (int i = 0; i < 20; ++i) {
        clearUsedNameIndex();
        HorseNamePair pair;
        composeRandomName(1, &pair);
        EXPECT_NE(pair.first, 2);
        EXPECT_NE(pair.second, 3);
    }
}

TEST_F(SmallDictionary, AParentsPartMayBeInherited) {
    // The sire's ancestor is named ソラホシ; horses of ability 45 or more may take a part.
    setSireAncestor(0, 5);
    setAncestorNameId(5, 0, 4);
    setAncestorNameId(5, 1, 5);
    for (std::uint32_t ability : {44u, 45u}) {
        makeHorse(1, 0, 2, ability, 5);
        setHorseSire(1, 0);
        setHorseDam(1, kNoMare);
        std::uint32_t inherited = 0;
        for (int i = 0; i < 200; ++i) {
            clearUsedNameIndex();
            HorseNamePair pair;
            composeRandomName(1, &pair);
            if (pair.first == 4 || pair.second == 5) ++inherited;
        }
        if (ability < 45) {
            EXPECT_EQ(inherited, 0u);
        } else {
            EXPECT_GT(inherited, 20u);  // about three in ten
            EXPECT_LT(inherited, 100u);
        }
    }
}

// Nothing in the dictionary fits the horse: the draws are bounded and the composer falls back
// to a name that still fits, instead of drawing for ever.
TEST_F(SmallDictionary, TheComposerEndsWhenNoPartFits) {
    Attr onlyFillies;
    onlyFillies.colt = false;
    installDictionary({{"アサ", onlyFillies.word()}, {"カゼ", onlyFillies.word()}});
    makeHorse(1, 0, 2, 40, 5);
    HorseNamePair pair;
    composeRandomName(1, &pair);
    EXPECT_TRUE(isAcceptableName(nameOf(pair), kHomeNameLimit));
}

TEST_F(SmallDictionary, TheComposerEndsWhenEveryPairIsTooLong) {
    installDictionary({{"アイウエオカ", Attr{}.word()}, {"キクケコサシ", Attr{}.word()}});
    makeHorse(1, 0, 2, 40, 5);
    HorseNamePair pair;
    composeRandomName(1, &pair);
    EXPECT_TRUE(isAcceptableName(nameOf(pair), kHomeNameLimit)) << nameOf(pair);
    EXPECT_EQ(pair.second, kNoNamePart);  // a single part is the only name that fits
}

TEST_F(SmallDictionary, TheComposerEndsWhenEveryNameIsTaken) {
    installDictionary({{"アサ", Attr{}.word()}, {"カゼ", Attr{}.word()}});
    clearUsedNameIndex();
    const char* taken[] = {"アサアサ"_sj, "アサカゼ"_sj, "カゼアサ"_sj, "カゼカゼ"_sj, "アサ"_sj, "カゼ"_sj};
    for (const char* name : taken) addUsedName(name);
    sortUsedNameIndex();
    makeHorse(1, 0, 2, 40, 5);
    HorseNamePair pair;
    pair.first = 0;
    composeRandomName(1, &pair);
    EXPECT_EQ(pair.first, kNoNamePart);
    EXPECT_EQ(pair.second, kNoNamePart);
}

TEST_F(SmallDictionary, SuggestionsPutTheCrownWhereAsked) {
    makeHorse(1, 0, 2, 40, kPlayerOwnerId);
    for (std::uint32_t position : {1u, 2u}) {
        char text[19];
        copyString(text, "ミナト"_sj);
        clearUsedNameIndex();
        suggestHorseName(1, text, sizeof text, position);
        const std::string name = text;
        ASSERT_EQ(name.size(), 10u);
        if (position == 1) {
            EXPECT_EQ(name.substr(0, 6), str("ミナト"_sj));
        } else {
            EXPECT_EQ(name.substr(4), str("ミナト"_sj));
        }
    }
    char empty[19] = "";
    suggestHorseName(1, empty, sizeof empty, 0);
    EXPECT_TRUE(isAcceptableName(empty, kHomeNameLimit));
}

// Which owners and horses each origin class and owner class admits.
TEST_F(Naming, OriginAndOwnerClassesFollowTheOwner) {
    std::vector<std::pair<const char*, std::uint16_t>> parts;
    const char* texts[4][4] = {{"アア", "アイ", "アウ", "アエ"}, {"イア", "イイ", "イウ", "イエ"},
                               {"ウア", "ウイ", "ウウ", "ウエ"}, {"エア", "エイ", "エウ", "エエ"}};
    for (std::uint16_t origin = 0; origin < 4; ++origin) {
        for (std::uint16_t owner = 0; owner < 4; ++owner) {
            Attr a;
            a.origin = origin;
            a.owner = owner;
            parts.push_back({texts[origin][owner], a.word()});  // id 4 * origin + owner
        }
    }
    installDictionary(parts);
    struct Horse {
        std::uint32_t id;
        std::uint32_t region;  // of the owner (main and abroad horses)
        std::uint32_t style;
        std::uint32_t ability;
        bool japanese, french, strong, anyStyle;
    };
    const Horse horses[] = {
        {5, 0, 0, 40, true, false, false, false},     // 関東, style 0, weak
        {5, 1, 1, 60, true, false, true, false},      // 関西, style 1, strong
        {2405, 5, 2, 51, false, true, true, false},   // 仏国
        {2405, 2, 3, 50, false, false, false, false}, // 米国
        {3800, 0, 0, 10, true, false, true, true},    // a local-track horse
        {3701, 0, 0, 10, false, false, true, true},   // an Oceania horse
    };
    for (const Horse& h : horses) {
        makeHorse(h.id, 0, 2, h.ability, 7);
        setOwnerRegion(7, h.region);
        setOwnerNamingStyle(7, h.style);
        for (std::uint32_t origin = 0; origin < 4; ++origin) {
            for (std::uint32_t owner = 0; owner < 4; ++owner) {
                bool fits = origin == 0 ? h.japanese : origin == 2 ? h.french : true;
                if (owner == 0) fits = fits && (h.anyStyle || h.style != 1);
                if (owner == 1) fits = fits && h.strong;
                if (owner == 3) fits = fits && (h.anyStyle || h.style != 0);
                EXPECT_EQ(namePartFitsOwner(h.id, 4 * origin + owner), fits)
                    << h.id << " region " << h.region << " origin " << origin << " owner " << owner;
            }
        }
    }
}

// Which horses each sex and coat bit admits.
TEST_F(Naming, SexAndCoatBitsFollowTheHorse) {
    Attr colt;
    colt.filly = false;
    Attr grey;
    grey.bay = grey.dark = false;
    Attr bay;
    bay.grey = bay.dark = false;
    Attr dark;
    dark.grey = dark.bay = false;
    Attr drawnByNobody;
    drawnByNobody.generated = false;
    installDictionary({{"アア", colt.word()}, {"アイ", grey.word()}, {"アウ", bay.word()},
                       {"アエ", dark.word()}, {"アオ", drawnByNobody.word()}});
    const std::pair<std::uint32_t, std::uint32_t> coats[] = {{0, 1}, {1, 1}, {2, 2}, {6, 2},
                                                             {7, 2}, {3, 3}, {4, 3}, {5, 3}};
    for (auto [coat, fittingPart] : coats) {
        makeHorse(5, 1, coat, 40, 7);
        EXPECT_FALSE(namePartFitsHorse(5, 0));  // a filly
        for (std::uint32_t part = 1; part <= 3; ++part) {
            EXPECT_EQ(namePartFitsHorse(5, part), part == fittingPart) << coat << " " << part;
        }
        EXPECT_FALSE(namePartFitsHorse(5, 4));
    }
    makeHorse(5, 0, 2, 40, 7);
    EXPECT_TRUE(namePartFitsHorse(5, 0));
    EXPECT_FALSE(namePartFitsHorse(5, 5));       // no such entry
    EXPECT_FALSE(namePartFitsHorse(5, 14996));   // a crown is no dictionary entry
}

// --- Ready-made names -----------------------------------------------------------------------

class ReadyMade : public Naming {
protected:
    void SetUp() override {
        Naming::SetUp();
        Attr reserved;
        reserved.generated = false;
        std::array<kit::ReadyMadeName, 248> ready{};
        // Kind 0: 0 too long for the home table, 1 taken, 2 free; kind 2 (foreign colts): 124.
        ready[0] = {2, 3};  // アイウエオカキクケコ (ten characters)
        ready[1] = {0, 1};  // スターウインド
        ready[2] = {4, 0xFFFF};
        ready[124] = {2, 3};
        installDictionary({{"スター", Attr{}.word()},
                           {"ウインド", Attr{}.word()},
                           {"アイウエオ", reserved.word()},
                           {"カキクケコ", reserved.word()},
                           {"ブライトスター", reserved.word()}},
                          ready);
        for (std::uint32_t i = 3; i < 248; ++i) {
            if (i != 124) setReservedNameUsed(i, 1);
        }
        clearUsedNameIndex();
        addUsedName("スターウインド"_sj);
        sortUsedNameIndex();
    }
};

TEST_F(ReadyMade, OnlyTheBestHorsesQualify) {
    struct Case {
        std::uint32_t id;
        std::uint32_t ability;
        bool qualifies;
    };
    const Case cases[] = {{5, 72, false}, {5, 73, true}, {2405, 74, false}, {2405, 75, true},
                          {3705, 99, false}};
    for (const Case& c : cases) {
        makeHorse(c.id, 0, 2, c.ability, 40);
        HorseNamePair pair;
        pair.first = 1;
        EXPECT_EQ(pickReadyMadeName(c.id, &pair), c.qualifies) << c.id << " " << c.ability;
        if (!c.qualifies) {
            EXPECT_EQ(pair.first, 1);  // untouched
        }
    }
}

TEST_F(ReadyMade, TooLongAndTakenNamesAreFlaggedAndNeverOfferedAgain) {
    makeHorse(5, 0, 2, 80, 3);
    HorseNamePair pair;
    ASSERT_TRUE(pickReadyMadeName(5, &pair));
    EXPECT_EQ(nameOf(pair), str("ブライトスター"_sj));
    // The too long and the taken name are flagged as they are drawn, and then none is left.
    EXPECT_FALSE(pickReadyMadeName(5, &pair));
    EXPECT_EQ(pair.first, kNoNamePart);
    for (std::uint32_t i = 0; i < 3; ++i) EXPECT_EQ(isReservedNameUsed(i), 1) << i;
    // The foreign kind allows twelve characters.
    makeHorse(2405, 0, 2, 80, 40);
    ASSERT_TRUE(pickReadyMadeName(2405, &pair));
    EXPECT_EQ(nameOf(pair), str("アイウエオカキクケコ"_sj));
    EXPECT_STREQ(readyMadeNameText(124), "アイウエオカキクケコ"_sj);
    readyMadeNamePair(248, &pair);
    EXPECT_EQ(pair.first, kNoNamePart);
}

TEST_F(ReadyMade, NamesInUseAreMarked) {
    setReservedNameUsed(124, 0);
    clearUsedNameIndex();
    addUsedName("アイウエオカキクケコ"_sj);
    sortUsedNameIndex();
    markUsedReadyMadeNames();
    EXPECT_EQ(isReservedNameUsed(0), 1);
    EXPECT_EQ(isReservedNameUsed(124), 1);
    EXPECT_EQ(isReservedNameUsed(2), 0);
}

// --- The kit's dictionary -------------------------------------------------------------------

class KitDictionary : public Naming {
protected:
    void SetUp() override {
        Naming::SetUp();
        installKitDictionary();
        // Owners: 0 Japanese, 1 French, 2 American, each with a crown name of the kit.
        setOwnerRegion(0, 0);
        setOwnerRegion(1, 5);
        setOwnerRegion(2, 2);
        crown_ = dictionaryId("ミナセ");
        ASSERT_NE(crown_, kNoNamePart);
        setRandomSeed(2024);
    }

    std::uint32_t dictionaryId(const char* utf8) {
        const std::string wanted = sjis(utf8);
        for (std::uint32_t i = 0; i < horseNameCount(); ++i) {
            char text[32];
            if (wanted == namePartText(i, text, sizeof text)) return i;
        }
        return kNoNamePart;
    }

    std::uint32_t crown_ = kNoNamePart;
};

// Every kind of horse, sex, coat group, owner's origin and naming style, strength and crown
// position ends with a name that fits: within the limit, free, and made of parts that suit.
TEST_F(KitDictionary, EveryCombinationEndsWithANameThatFits) {
    const std::uint32_t horses[] = {5, 2405, 3701, 3800};  // main, abroad, Oceania, local track
    const std::uint32_t coats[] = {1, 6, 4};                 // grey, bay, dark groups
    std::uint32_t checked = 0;
    for (std::uint32_t horse : horses) {
        for (std::uint32_t sex = 0; sex < 2; ++sex) {
            for (std::uint32_t coat : coats) {
                for (std::uint32_t owner = 0; owner < 3; ++owner) {
                    for (std::uint32_t style = 0; style < 4; ++style) {
                        for (std::uint32_t ability : {40u, 60u}) {
                            for (std::uint32_t position = 0; position < 4; ++position) {
                                makeHorse(horse, sex, coat, ability, owner);
                                setOwnerNamingStyle(owner, style);
                                setCrown(owner, crown_, 0xFFFF, position, 0, 0);
                                clearUsedNameIndex();
                                HorseNamePair pair;
                                composeRandomName(horse, &pair);
                                const std::string name = nameOf(pair);
                                ASSERT_TRUE(isAcceptableName(name, nameLengthLimit(horse)))
                                    << horse << " " << sex << " " << coat << " " << owner;
                                for (std::uint32_t p = 0; p < 2; ++p) {
                                    const std::uint32_t id = p == 0 ? pair.first : pair.second;
                                    if (id == crown_ || id == kNoNamePart) continue;
                                    EXPECT_TRUE(namePartFitsHorse(horse, id)) << name;
                                    EXPECT_TRUE(namePartFitsOwner(horse, id)) << name;
                                    EXPECT_TRUE(mayStandAt(id, p)) << name;
                                }
                                ++checked;
                            }
                        }
                    }
                }
            }
        }
    }
    EXPECT_EQ(checked, 4u * 2 * 3 * 3 * 4 * 2 * 4);
}

// Each way of naming has plenty of parts for either place (the world's yearly crop needs
// hundreds of thousands of pairs).
TEST_F(KitDictionary, EveryKindOfHorseHasManyPartsForEachPlace) {
    const std::uint32_t horses[] = {5, 2405, 3701, 3800};
    for (std::uint32_t horse : horses) {
        for (std::uint32_t sex = 0; sex < 2; ++sex) {
            for (std::uint32_t coat : {0u, 2u, 3u}) {
                for (std::uint32_t owner = 0; owner < 3; ++owner) {
                    for (std::uint32_t style = 0; style < 4; ++style) {
                        for (std::uint32_t ability : {40u, 60u}) {
                            makeHorse(horse, sex, coat, ability, owner);
                            setOwnerNamingStyle(owner, style);
                            std::uint32_t count[2] = {0, 0};
                            for (std::uint32_t id = 0; id < horseNameCount(); ++id) {
                                if (!namePartFitsHorse(horse, id) || !namePartFitsOwner(horse, id)) continue;
                                for (std::uint32_t p = 0; p < 2; ++p) count[p] += mayStandAt(id, p) ? 1 : 0;
                            }
                            EXPECT_GE(count[0], 300u) << horse << " " << sex << " " << coat;
                            EXPECT_GE(count[1], 300u) << horse << " " << sex << " " << coat;
                        }
                    }
                }
            }
        }
    }
}

// The parts of the kit cover every value of every attribute among the parts drawn for new
// horses, and the reserved parts are never drawn.
TEST_F(KitDictionary, AttributesCoverEveryClass) {
    namespace na = name_attributes;
    std::set<std::uint32_t> origins;
    std::set<std::uint32_t> owners;
    std::uint32_t colts = 0, fillies = 0, grey = 0, bay = 0, dark = 0, first = 0, second = 0;
    std::uint32_t onlyColt = 0, onlyFilly = 0, onlyGrey = 0, onlyBay = 0, onlyDark = 0;
    std::uint32_t onlyFirst = 0, onlySecond = 0;
    std::uint32_t commonFirst = 0, commonSecond = 0;  // parts any horse of any owner may take
    for (std::uint32_t id = 0; id < horseNameCount(); ++id) {
        std::uint8_t a[2];
        storeLittle<std::uint16_t>(a, static_cast<std::uint16_t>(nameAttributes(id)));
        if (na::Generated::get(a) == 0) continue;
        origins.insert(na::Origin::get(a));
        owners.insert(na::OwnerClass::get(a));
        colts += na::Colt::get(a);
        fillies += na::Filly::get(a);
        grey += na::GreyCoat::get(a);
        bay += na::BayCoat::get(a);
        dark += na::DarkCoat::get(a);
        first += na::First::get(a);
        second += na::Second::get(a);
        onlyColt += na::Colt::get(a) != 0 && na::Filly::get(a) == 0;
        onlyFilly += na::Filly::get(a) != 0 && na::Colt::get(a) == 0;
        onlyGrey += na::GreyCoat::get(a) != 0 && na::BayCoat::get(a) == 0;
        onlyBay += na::BayCoat::get(a) != 0 && na::DarkCoat::get(a) == 0;
        onlyDark += na::DarkCoat::get(a) != 0 && na::GreyCoat::get(a) == 0;
        onlyFirst += na::First::get(a) != 0 && na::Second::get(a) == 0;
        onlySecond += na::Second::get(a) != 0 && na::First::get(a) == 0;
        const bool common = na::Origin::get(a) % 2 == 1 && na::OwnerClass::get(a) == 2 &&
                            na::Colt::get(a) != 0 && na::Filly::get(a) != 0 &&
                            na::GreyCoat::get(a) != 0 && na::BayCoat::get(a) != 0 &&
                            na::DarkCoat::get(a) != 0;
        commonFirst += common && na::First::get(a) != 0;
        commonSecond += common && na::Second::get(a) != 0;
    }
    // The common pool alone gives a new year's crop hundreds of thousands of names.
    EXPECT_GE(commonFirst * commonSecond, 300'000u);
    EXPECT_EQ(origins, (std::set<std::uint32_t>{0, 1, 2, 3}));
    EXPECT_EQ(owners, (std::set<std::uint32_t>{0, 1, 2, 3}));
    for (std::uint32_t n : {colts, fillies, grey, bay, dark, first, second}) EXPECT_GE(n, 600u);
    for (std::uint32_t n : {onlyColt, onlyFilly, onlyGrey, onlyBay, onlyDark, onlyFirst, onlySecond}) {
        EXPECT_GE(n, 10u);
    }
    // The names the world holds fixed are reserved parts.
    for (const char* fixed : {"ダーク", "レジェンド", "マット", "ビアンコ", "シュバル", "ミナセ"}) {
        const std::uint32_t id = dictionaryId(fixed);
        ASSERT_NE(id, kNoNamePart) << fixed;
        std::uint8_t a[2];
        storeLittle<std::uint16_t>(a, static_cast<std::uint16_t>(nameAttributes(id)));
        EXPECT_EQ(na::Generated::get(a), 0) << fixed;
    }
}

TEST_F(KitDictionary, ReadyMadeNamesFitTheirKinds) {
    std::set<std::string> names;
    for (std::uint32_t i = 0; i < kReadyMadeNames; ++i) {
        HorseNamePair pair;
        readyMadeNamePair(i, &pair);
        const std::string name = nameOf(pair);
        const std::uint32_t limit = i / kReadyMadeNamesPerKind < 2 ? kHomeNameLimit : kAbroadNameLimit;
        EXPECT_TRUE(isAcceptableName(name, limit)) << i;
        EXPECT_TRUE(names.insert(name).second) << i;
    }
    EXPECT_EQ(names.size(), 248u);
}

// A new year's naming pass over the whole world: every horse of the four tables is named, the
// pass ends, and every name is one a player would accept and no other horse has.
TEST_F(KitDictionary, ANamingPassOverThousandsOfHorsesEnds) {
    // Owners of every region and naming style, some with crown names.
    const std::uint32_t crowns[] = {dictionaryId("ミナセ"), dictionaryId("カザハヤ"),
                                    dictionaryId("アオバ"), dictionaryId("ミチノク")};
    for (std::uint32_t o = 0; o < kOwnerCount; ++o) {
        setOwnerRegion(o, o < 40 ? o % 2 : 2 + o % 4);
        setOwnerNamingStyle(o, o % 4);
        if (o % 3 == 0) setCrown(o, crowns[o % 4], crowns[(o + 1) % 4], 1 + o % 3, 1 + (o + 1) % 3, o % 3);
    }
    setPlayerCrownName(0, "ホクト"_sj);
    setPlayerCrownName(1, "ナンゴク"_sj);
    setPlayerCrownNames(2);
    setOwnerCrownNamePosition(kPlayerOwnerId, 0, 1);
    setOwnerCrownNamePosition(kPlayerOwnerId, 1, 2);
    // Sires whose names the stronger horses may inherit from.
    for (std::uint32_t s = 0; s < 10; ++s) {
        setSireAncestor(s, s);
        setAncestorNameId(s, 0, (s * 37) % horseNameCount());
        setAncestorNameId(s, 1, (s * 91 + 5) % horseNameCount());
    }
    for (std::uint32_t h = 0; h < kHorseIdCount; ++h) {
        const std::uint32_t r = nextRandom();
        makeHorse(h, r & 1, (r >> 1) % 8, 20 + (r >> 4) % 75, (r >> 8) % kOwnerCount);
        setHorseSire(h, (r >> 12) % 10);
        setHorseBreeder(h, (r >> 16) % 50);
    }
    buildUsedNameIndex();
    std::set<std::string> given;
    std::uint32_t readyMadeGiven = 0;
    for (std::uint32_t h = 0; h < kHorseIdCount; ++h) {
        HorseNamePair pair;
        composeRandomName(h, &pair);
        setHorseNameId(h, 0, pair.first);
        setHorseNameId(h, 1, pair.second);
        const std::string name = nameOf(pair);
        ASSERT_TRUE(isAcceptableName(name, nameLengthLimit(h))) << h;
        ASSERT_TRUE(given.insert(name).second) << h << " named twice";
        std::uint8_t attributes[2];
        storeLittle<std::uint16_t>(attributes, static_cast<std::uint16_t>(nameAttributes(pair.first)));
        if (name_attributes::Generated::get(attributes) == 0) ++readyMadeGiven;
        addNewName(name.c_str());
    }
    markUsedReadyMadeNames();
    freeNameAttributes();
    EXPECT_EQ(given.size(), kHorseIdCount);
    EXPECT_GT(readyMadeGiven, 0u);  // some begin with a crown or a ready-made part
}

}  // namespace
}  // namespace qv::test
