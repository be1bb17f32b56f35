// The kit's files of names and people: fixtures written by the kit load through the game's
// loaders and come back byte for byte; the name lists of data/names build sound dictionaries,
// and a faulty list is refused with its place.
#include <gtest/gtest.h>

#include <fstream>

#include "NamesFixture.h"
#include "platform/SjisLiteral.h"

namespace qv::test {
namespace {

using namespace plat::literals;

// Sends files built by the kit through the game's loaders and compares what reaches memory with
// what was written. The binary tests fill a few fixtures, turn them into an image, write it under
// the name its loader reads, then load it and check bytes or getters. New jockey records are
// instead read straight from the image with the field accessors. The later tests start from text
// lists: the kit's own must build dictionaries that load, and faulty ones must be refused. Writing
// always comes before loading, and the ASSERT on a load that must succeed ends the test before
// getters read a table that was never filled.
class PeopleFiles : public NamesTest {};

// Compares a loaded table, turned back into bytes, with the file it came from. The whole image has
// to match, so records the fixtures never mention must survive as well. Table cannot be deduced
// from the argument and has to be named in the call.
template <class Table>
void expectWrittenBack(const std::vector<std::uint8_t>& image) {
    EXPECT_EQ(image.size(), Table::blockSize);
    EXPECT_EQ(tableImage<Table>(), image);
}

TEST_F(PeopleFiles, FixturesLoadAndWriteBackByteForByte) {
    kit::JockeyFixture j;
    j.id = 48;
    j.familyName = 12;
    j.face = 82;
    j.careerWins = 812;
    j.prestige = 15;
    j.talents[3] = true;
    j.skills[2] = 175;
    const auto jockeys = kit::jockeyFileImage({j});
    kit::ExtraJockeyFixture x;
    x.index = 8;
    x.region = 7;
    x.present = true;
    const auto extras = kit::extraJockeyFileImage({x});
    kit::TrainerFixture t;
    t.id = 59;
    t.stableJockey = 48;
    const auto trainers = kit::trainerFileImage({t});
    kit::OwnerFixture o;
    o.id = 23;
    o.fame = 8500;
    o.state = 3;
    o.patterns[1] = 17;
    const auto owners = kit::ownerFileImage({o});
    kit::BreederFixture b;
    b.id = 15;
    b.kind = 3;
    b.region = 0;
    const auto breeders = kit::breederFileImage({b});

    // Sizes are asserted before anything is written, so a change in the kit's layout shows up here
    // rather than as a load that fails later.
    ASSERT_EQ(jockeys.size(), 3744u);
    ASSERT_EQ(extras.size(), 2750u);
    ASSERT_EQ(trainers.size(), 2184u);
    ASSERT_EQ(owners.size(), 1530u);
    ASSERT_EQ(breeders.size(), 816u);
    ASSERT_TRUE(folder_.write("JCDATA.QVL", jockeys));
    ASSERT_TRUE(folder_.write("EJCDATA.QVL", extras));
    ASSERT_TRUE(folder_.write("TRDATA.QVL", trainers));
    ASSERT_TRUE(folder_.write("OWDATA.QVL", owners));
    ASSERT_TRUE(folder_.write("BRDATA.QVL", breeders));
    ASSERT_TRUE(loadJockeyFile());
    ASSERT_TRUE(loadExtraJockeyFile());
    ASSERT_TRUE(loadTrainerFile());
    ASSERT_TRUE(loadOwnerFile());
    ASSERT_TRUE(loadBreederFile());
    expectWrittenBack<JockeyTable>(jockeys);
    expectWrittenBack<ExtraJockeyTable>(extras);
    expectWrittenBack<TrainerTable>(trainers);
    expectWrittenBack<OwnerTable>(owners);
    expectWrittenBack<BreederTable>(breeders);

    // Equal bytes only prove that nothing was lost on the way. These getters prove that the kit
    // and the game place a field in the same bits, for instance that talents[3] is what
    // hasJockeyTalent4 reads and skills[2] is the rear skill.
    EXPECT_EQ(jockeyFaceId(48).number(), 82u);
    EXPECT_EQ(jockeyCareerWins(48), 812u);
    EXPECT_EQ(hasJockeyTalent4(48), 1u);
    EXPECT_EQ(jockeyRearSkill(48), 175u);
    // No booking was set in the fixture, and 6 is what an unset day reads as.
    EXPECT_EQ(jockeyDayBooking(48, 1), 6u);
    // Extra jockeys are numbered on from 116, so index 8 answers to id 124.
    EXPECT_TRUE(isForeignJockeyInJapan(124));
    EXPECT_EQ(jockeyRegion(124), 7u);
    // The link is stored once, in trainer 59's record as his stable jockey. Asking from the
    // jockey's side must lead back to that trainer.
    EXPECT_EQ(jockeyStableTrainer(48), 59u);
    EXPECT_EQ(ownerFame(23), 8500u);
    EXPECT_EQ(ownerPattern2(23), 17u);
    EXPECT_EQ(breederKind(15), 3u);
}

TEST_F(PeopleFiles, SmallTablesHaveNoSpareRecord) {
    kit::FriendFixture f;
    f.index = 1;
    f.familyName = 1;
    f.givenName = 0;
    f.face = 361;
    f.stage = 2;
    // The secretaries are named by words of HUNAME.QVL and told apart by the flag.
    ASSERT_TRUE(folder_.write("HUNAME.QVL", kit::humanNameFileImage({sjis("高城"), sjis("美紀")}, sjis("－－－"))));
    // The words are set up before the secretaries are loaded, as their records name them only by
    // word number. Both use words 0 and 1, in opposite order.
    ASSERT_TRUE(setUpHumanNames());
    kit::SecretaryFixture s0;
    s0.familyName = 0;
    s0.givenName = 1;
    kit::SecretaryFixture s;
    s.index = 1;
    s.familyName = 1;
    s.givenName = 0;
    s.pictureBase = 368;
    s.flag = true;
    const auto friends = usableFriendFileImage({f});
    const auto secretaries = kit::secretaryFileImage({s0, s});
    // These sizes are asserted first because the comparisons below copy exactly 24 and 12 bytes
    // out of the tables.
    ASSERT_EQ(friends.size(), 24u);
    ASSERT_EQ(secretaries.size(), 12u);
    ASSERT_TRUE(folder_.write("FRDATA.QVL", friends));
    ASSERT_TRUE(folder_.write("SCDATA.QVL", secretaries));
    ASSERT_TRUE(loadFriendFile());
    ASSERT_TRUE(loadSecretaryFile());
    // These two tables are compared straight from their memory instead of through
    // expectWrittenBack, so the loaded bytes themselves must equal the file.
    EXPECT_EQ(std::vector<std::uint8_t>(FriendMem.data(), FriendMem.data() + 24), friends);
    EXPECT_EQ(std::vector<std::uint8_t>(SecretaryMem.data(), SecretaryMem.data() + 12), secretaries);
    EXPECT_EQ(friendStage(1), 2u);
    EXPECT_TRUE(isSecretaryFlagSet(1));
}

TEST_F(PeopleFiles, NewJockeyRecordsAreTenBytesEach) {
    kit::NewJockeyFixture rookie;
    // 219 is the last record: 220 records of 10 bytes make the 2200 checked below. A wrong record
    // size would therefore move this one the furthest.
    rookie.record = 219;
    rookie.familyName = 300;
    rookie.ridingSkills[2] = 3;
    rookie.region = 1;
    rookie.talents[4] = true;
    rookie.face = 407;
    rookie.sortKey = 511;
    rookie.showInitial = true;
    rookie.grades[1] = 2;
    rookie.sex = 1;
    const auto image = kit::newJockeyFileImage({rookie});
    ASSERT_EQ(image.size(), 2200u);
    namespace f = new_jockey_fields;
    // Record 219 starts at byte 2190. No loader is involved here, and the accessors read the kit's
    // image directly.
    const std::uint8_t* r = image.data() + 10 * 219;
    EXPECT_EQ(f::FamilyName::get(r), 300u);
    EXPECT_EQ(f::RidingSkill3::get(r), 3u);
    EXPECT_EQ(f::Region::get(r), 1u);
    // The fixture counts talents from 0 and the accessor from 1, so talents[4] is Talent<5>.
    // Talent<4> must stay 0, which shows that the bit did not land one place off.
    EXPECT_EQ(f::Talent<5>::get(r), 1u);
    EXPECT_EQ(f::Talent<4>::get(r), 0u);
    EXPECT_EQ(f::Face::get(r), 407u);
    // 511 has all nine low bits set, so a field even one bit narrower would return a smaller
    // number.
    EXPECT_EQ(f::SortKey::get(r), 511u);
    EXPECT_EQ(f::Initial::get(r), 1u);
    EXPECT_EQ(f::MiddleGrade::get(r), 2u);
    EXPECT_EQ(f::Sex::get(r), 1u);
    EXPECT_EQ(r[9], 0);  // bits 8-15 of the last word are not read
}

TEST_F(PeopleFiles, ValuesOutsideAFieldsRangeKeepTheDefault) {
    kit::JockeyFixture j;
    j.id = 3;
    // The three values from here on lie outside their fields. Friendship 101 and skill 201 read
    // back as 0, and booking 7 as 6, the value of a day without a booking. The file itself still
    // loads.
    j.friendship = 101;
    j.skills[0] = 201;
    j.bookings[0] = 7;
    const auto image = kit::jockeyFileImage({j, kit::JockeyFixture{.id = 116}});
    ASSERT_TRUE(folder_.write("JCDATA.QVL", image));
    ASSERT_TRUE(loadJockeyFile());
    EXPECT_EQ(jockeyFriendship(3), 0u);
    EXPECT_EQ(jockeyFrontSkill(3), 0u);
    EXPECT_EQ(jockeyDayBooking(3, 0), 6u);
}

TEST_F(PeopleFiles, MasterFilesOfAnotherSizeAreRefused) {
    const auto owners = kit::ownerFileImage({});
    // Cuts 30 bytes off the end, so the file no longer has the size of the owner table.
    ASSERT_TRUE(folder_.write("OWDATA.QVL", std::vector<std::uint8_t>(owners.begin(), owners.end() - 30)));
    EXPECT_FALSE(loadOwnerFile());
    // A missing file is reported like one of the wrong size: the loader returns false.
    folder_.remove("TRDATA.QVL");
    EXPECT_FALSE(loadTrainerFile());
}

// --- The name lists of data/names ---------------------------------------------------------------

TEST_F(PeopleFiles, TheKitsPeoplesNamesLoad) {
    kit::HumanNameTable table;
    std::string error;
    ASSERT_TRUE(kit::readHumanNameTable(QV_SOURCE_DIR "/data", table, error)) << error;
    const auto image = kit::humanNameFileImage(table.words, table.defaultWord);
    ASSERT_TRUE(folder_.write("HUNAME.QVL", image));
    ASSERT_TRUE(setUpHumanNames());
    EXPECT_EQ(humanNameCount(), table.words.size());
    // Two bytes come first, then six for each word, with one more word for the default. Four words
    // would make 2 + 6 * 5 = 32 bytes.
    EXPECT_EQ(image.size(), 2 + 6 * (table.words.size() + 1));
    char out[kNameWordBuffer];
    // The id just past the last word gives the default word, so a caller using the count as an id
    // still gets text.
    EXPECT_STREQ(humanName(humanNameCount(), out), "－－－"_sj);
    // Enough words of each kind for the people of the world, every one at most three
    // full-width characters.
    const std::pair<const char*, std::uint32_t> needed[] = {
        {"family", 500}, {"given-male", 300}, {"given-female", 100}, {"foreign-family", 60},
        {"foreign-given-male", 40}, {"foreign-given-female", 20}, {"farm", 40},
        {"foreign-farm", 30}, {"company", 40}};
    for (auto [list, count] : needed) {
        const kit::HumanNameList* l = table.list(list);
        // list returns a pointer that is null for an unknown name. The ASSERT has to come before
        // the count is read through it.
        ASSERT_NE(l, nullptr) << list;
        EXPECT_GE(l->count, count) << list;
    }
    // Readings are matched to family names one for one, so a name added without its reading is
    // caught here.
    EXPECT_EQ(table.familyReadings.size(), table.list("family")->count);
    for (std::uint32_t id = 0; id < humanNameCount(); ++id) {
        const std::size_t length = std::strlen(humanName(id, out));
        // A full-width character takes two bytes in Shift JIS, so one to three of them give a
        // length of 2, 4 or 6. An odd length would mean a half-width character slipped in.
        EXPECT_TRUE(length >= 2 && length <= 6 && length % 2 == 0) << id;
    }
}

TEST_F(PeopleFiles, TheKitsHorseNameFilesAgree) {
    kit::HorseNameDictionary dictionary;
    std::string error;
    ASSERT_TRUE(kit::readHorseNameDictionary(QV_SOURCE_DIR "/data", dictionary, error)) << error;
    const auto names = kit::horseNameFileImage(dictionary.parts);
    const auto attributes = kit::nameAttributeFileImage(dictionary.parts, dictionary.readyMade);
    const std::size_t n = dictionary.parts.size();
    EXPECT_GE(n, 1000u);
    EXPECT_LT(n, kDictionaryNameLimit);
    // Two bytes for each part, plus 992 that do not depend on how many there are: 1000 parts would
    // give 2992. Both files must be built from the same parts, or their counts would disagree.
    EXPECT_EQ(attributes.size(), 2 * n + 992);
    ASSERT_TRUE(folder_.write("HRNAME.QVL", names));
    ASSERT_TRUE(folder_.write("HNATTR.QVL", attributes));
    ASSERT_TRUE(setUpHorseNameDictionary());
    ASSERT_TRUE(loadHorseNameAttributes());
    EXPECT_EQ(horseNameCount(), n);
    // Each part decodes back to the text of its list.
    for (std::uint32_t i = 0; i < n; ++i) {
        char text[32];
        EXPECT_EQ(namePartText(i, text, sizeof text), dictionary.parts[i].text) << i;
    }
}

// Gives the reader a data folder of its own, where the horse-name parts are the test's and the
// ready-made names are the kit's. Any refusal then comes from the parts under test.
class FaultyLists : public NamesTest {
protected:
    // A data folder holding the given horse-name parts and the kit's ready-made names.
    bool readParts(const std::string& parts, std::string& error) {
        std::filesystem::create_directories(folder_.path() / "data/names");
        // The stream is a temporary, destroyed at the end of this statement. That closes the file,
        // so its text is complete on disk before the reader opens it.
        std::ofstream(folder_.path() / "data/names/horse-name-parts.txt") << parts;
        // One test calls this many times in the same folder, so the copy must be allowed to
        // replace the file left by the call before.
        std::filesystem::copy_file(QV_SOURCE_DIR "/data/names/ready-made-names.txt",
                                   folder_.path() / "data/names/ready-made-names.txt",
                                   std::filesystem::copy_options::overwrite_existing);
        kit::HorseNameDictionary dictionary;
        return kit::readHorseNameDictionary((folder_.path() / "data").string(), dictionary, error);
    }
};

TEST_F(FaultyLists, AFaultyPartIsRefusedWithItsPlace) {
    // A sound heading for the cases whose fault lies in a part. Those with a faulty heading, or
    // none, spell out their whole text instead.
    const std::string head = "@ use=generated origin=1 sex=both coats=all owner=2 position=both\n";
    // Each text has a single fault, paired with words the message must contain. The length case
    // has 12 characters, one more than the 11 allowed.
    const std::pair<std::string, const char*> cases[] = {
        {head + "スター\nスター\n", "listed twice"},
        {head + "アイウエオカキクケコサシ\n", "longer than 11"},
        {head + "スター１\n", "may not have"},
        {head + "ヶスター\n", "may not have"},
        {head + "ースター\n", "starts with"},
        {head + "ンスター\n", "starts with"},
        {head + "Star\n", "not full-width"},
        {"スター\n", "before the first @"},
        {"@ use=generated origin=4 sex=both coats=all owner=2 position=both\nスター\n", "0-3"},
        {"@ use=maybe origin=1 sex=both coats=all owner=2 position=both\nスター\n", "use must"},
        {"@ use=generated origin=1 sex=both coats=pink owner=2 position=both\nスター\n", "coats"},
    };
    for (const auto& [text, problem] : cases) {
        std::string error;
        EXPECT_FALSE(readParts(text, error)) << problem;
        EXPECT_NE(error.find(problem), std::string::npos) << error;
        // The colon after the file name is where the place within the list begins. A message with
        // only the problem would not tell the user where to look.
        EXPECT_NE(error.find("horse-name-parts.txt:"), std::string::npos) << error;
    }
    std::string error;
    // The same heading with sound parts is accepted, so the refusals above that use it come from
    // their parts and not from the heading.
    EXPECT_TRUE(readParts(head + "スター ウインド\n", error)) << error;
}

}  // namespace
}  // namespace qv::test
