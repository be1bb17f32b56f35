/*
 * Tests the merge sort template at several key and parallel array widths, and the packed
 * descending sort against it. A merge sort call takes a direction flag, a count, a comparison
 * function, the keys and two parallel arrays, either of which may be null, and moves parallel
 * entries along with their keys. The merge sort is itself held against std::stable_sort, which
 * makes it a fit reference for the packed sort. Several tests work through global state, namely
 * the random seed, the comparison counter, the platform back end and the scratch failure switch,
 * so each sets what it needs before sorting.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "engine/MergeSorter.h"
#include "engine/Random.h"
#include "platform/Platform.h"

namespace qv {
namespace {

// Widths the game names no instance of yet, sorted through the template itself.
constexpr auto sortK32P16P32 = &MergeSorter<std::uint32_t, std::uint16_t, std::uint32_t>::sort;
// The template arguments are the key type, then the first and second parallel types, and the
// constant's name lists their widths in the same order. Taking the address instantiates that sort.
constexpr auto sortK32P32P8 = &MergeSorter<std::uint32_t, std::uint32_t, std::uint8_t>::sort;
constexpr auto sortK16P32P8 = &MergeSorter<std::uint16_t, std::uint32_t, std::uint8_t>::sort;
constexpr auto sortK16P8P8 = &MergeSorter<std::uint16_t, std::uint8_t, std::uint8_t>::sort;
constexpr auto sortK8P16P16 = &MergeSorter<std::uint8_t, std::uint16_t, std::uint16_t>::sort;

// A back end whose queue is always empty and which counts how often it was asked.
class CountingBackend : public plat::Backend {
public:
    // step: how far the clock moves each time it is read.
    explicit CountingBackend(int* peeks, std::uint32_t step = 0) : peeks_(peeks), step_(step) {}
    const char* name() const override { return "counting"; }
    int displayBitsPerPixel() override { return 16; }
    void screenSize(int& width, int& height) override {
        width = 800;
        height = 600;
    }
    plat::WindowHandle createWindow(const plat::WindowSpec&) override { return 0; }
    void destroyWindow(plat::WindowHandle) override {}
    void setClientSize(plat::WindowHandle, int, int, bool) override {}
    void showWindow(plat::WindowHandle, plat::ShowCommand) override {}
    bool isWindowVisible(plat::WindowHandle) override { return false; }
    bool isWindowMinimised(plat::WindowHandle) override { return false; }
    void raiseWindow(plat::WindowHandle) override {}
    // Counts the call and reports no message, so one pump of the queue ends after a single peek
    // and the count equals the number of pumps.
    bool peekMessage(plat::Message&) override {
        ++*peeks_;
        return false;
    }
    void postMessage(const plat::Message&) override {}
    void presentPixels(plat::WindowHandle, const std::uint16_t*, int, int,
                       const plat::PixelRect&) override {}
    // The clock moves before it is read, so with a step of 2 the first reading is 2, not 0. Time
    // depends only on how often the sort asks, which makes the pump counts exact on any machine.
    std::uint32_t ticks() override {
        now_ += step_;
        return now_;
    }
    bool isKeyDown(int) override { return false; }
    // Answers at once instead of waiting for a user, so a test can't hang on a dialog.
    int messageBox(plat::WindowHandle, const std::string&, const std::string&,
                   plat::BoxButtons, plat::BoxIcon) override {
        return plat::kIdOk;
    }
    void aboutBox(plat::WindowHandle) override {}
    void openHelp(plat::HelpCommand, int) override {}
    int systemWheelScrollLines() override { return 3; }
    void onRaiseRequest() override {}
    // The function is declared noreturn and so may not come back to its caller; aborting keeps
    // that promise and makes an unexpected exit visible.
    [[noreturn]] void exitProcess(int) override { std::abort(); }
    void log(const std::string&) override {}

private:
    // Points at a counter owned by the test, because the back end itself is handed over to the
    // platform layer. The counter must outlive the back end and can still be read once that has
    // been replaced.
    int* peeks_;
    std::uint32_t step_;
    std::uint32_t now_ = 0;
};

// Global because the comparison function receives only the flag and two keys, with no room for a
// context pointer. A test must set it to 0 before the sort it measures.
int comparisons = 0;
int countingCompare(std::uint32_t flag, std::uint32_t a, std::uint32_t b) {
    ++comparisons;
    return compareUnsigned(flag, a, b);
}

TEST(MergeSorterTest, CompareUnsignedDirections) {
    struct Case {
        std::uint32_t flag, a, b;
        int expected;
    };
    // A result of 1 means that a and b stand in the wrong order: a > b for any nonzero flag
    // (ascending), a < b for flag 0 (descending). Equal keys give 0 both ways, which lets the sort
    // keep ties in place. The rows with 0xFFFFFFFF and 0x80000000 would fail if keys were compared
    // as signed numbers.
    const Case cases[] = {{1, 3, 1, 1}, {1, 1, 3, 0},           {0, 1, 3, 1}, {0, 3, 1, 0},          {0, 5, 5, 0},
                          {1, 5, 5, 0}, {7, 0xFFFFFFFFu, 0, 1}, {7, 4, 5, 0}, {0, 1, 0x80000000u, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(compareUnsigned(c.flag, c.a, c.b), c.expected)
            << c.flag << ": " << c.a << " vs " << c.b;
    }
}

TEST(MergeSorterTest, SortsBothDirectionsAndReportsAChange) {
    struct Case {
        std::uint32_t flag;
        std::vector<std::uint32_t> in, out;
        int changed;
    };
    const Case cases[] = {
        {1, {3, 1, 2}, {1, 2, 3}, 1},
        {0, {3, 1, 2}, {3, 2, 1}, 1},
        {1, {1, 2, 3}, {1, 2, 3}, 0},
        {0, {3, 2, 2, 1}, {3, 2, 2, 1}, 0},
        {1, {5, 5}, {5, 5}, 0},
        {1, {9, 0, 0xFFFFFFFFu, 4, 4, 1, 7}, {0, 1, 4, 4, 7, 9, 0xFFFFFFFFu}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.in));
        std::vector<std::uint32_t> keys = c.in;
        std::vector<std::uint16_t> ids(keys.size());
        // Each id starts as its key's original index, so after the sort ids[i] tells where keys[i]
        // came from. For {3, 1, 2} ascending the ids become {1, 2, 0}, and looking them up in the
        // input gives 1, 2, 3 again.
        std::iota(ids.begin(), ids.end(), std::uint16_t{0});
        EXPECT_EQ(mergeSortK32P16P16(c.flag, static_cast<std::uint32_t>(keys.size()),
                                     compareUnsigned, keys.data(), ids.data(), nullptr),
                  c.changed);
        EXPECT_EQ(keys, c.out);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            EXPECT_EQ(c.in[ids[i]], keys[i]) << "ids travel with their keys";
        }
    }
}

TEST(MergeSorterTest, ShortInputsCompareNothing) {
    std::uint32_t key = 5;
    std::uint16_t id = 1;
    comparisons = 0;
    EXPECT_EQ(mergeSortK32P16P16(1, 1, countingCompare, &key, &id, nullptr), 0);
    // With a count of 0 the array pointers may be null.
    EXPECT_EQ(mergeSortK32P16P16(1, 0, countingCompare, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(comparisons, 0);
    EXPECT_EQ(key, 5u);
}

TEST(MergeSorterTest, EqualKeysKeepTheirOrderInBothDirections) {
    for (std::uint32_t flag : {0u, 1u}) {
        SCOPED_TRACE(flag);
        // Keys 4 and 7 each occur twice, as A, C and B, E. Descending gives 7 7 4 4 1, hence
        // BEACD; ascending gives DACBE. In both, A stays before C and B before E, so descending
        // order is not simply ascending order reversed.
        std::array<std::uint16_t, 5> keys = {4, 7, 4, 1, 7};
        std::array<std::uint8_t, 5> names = {'A', 'B', 'C', 'D', 'E'};
        sortK16P8P8(flag, 5, compareUnsigned, keys.data(), names.data(), nullptr);
        std::string order(names.begin(), names.end());
        EXPECT_EQ(order, flag == 0 ? "BEACD" : "DACBE");
    }
}

TEST(MergeSorterTest, OnlyTheGivenParallelArraysMove) {
    std::array<std::uint32_t, 4> keys = {30, 10, 40, 20};
    std::array<std::uint16_t, 4> first = {0xAAAA, 0xBBBB, 0xCCCC, 0xDDDD};
    std::array<std::uint32_t, 4> second = {300, 100, 400, 200};
    // sortK32P16P32 with parallel array 1 absent; `first` stands beside it to show
    // that no stray writes reach it.
    EXPECT_EQ(sortK32P16P32(1, 4, compareUnsigned, keys.data(), nullptr, second.data()),
              1);
    EXPECT_EQ(keys, (std::array<std::uint32_t, 4>{10, 20, 30, 40}));
    EXPECT_EQ(second, (std::array<std::uint32_t, 4>{100, 200, 300, 400}));
    EXPECT_EQ(first, (std::array<std::uint16_t, 4>{0xAAAA, 0xBBBB, 0xCCCC, 0xDDDD}));
}

TEST(MergeSorterTest, AllWidthsCarryTheirParallelArrays) {
    // 8-bit keys with two 16-bit parallels, and 16-bit keys with 32/8-bit parallels.
    std::array<std::uint8_t, 6> k8 = {200, 3, 255, 3, 0, 17};
    // a16 holds original positions, so its expected result reads as the source of each key: 255
    // came from index 2, 200 from index 0. The two 3s came from 1 and 3, in that order. b16 is the
    // same plus 10 and must move in step.
    std::array<std::uint16_t, 6> a16 = {0, 1, 2, 3, 4, 5};
    std::array<std::uint16_t, 6> b16 = {10, 11, 12, 13, 14, 15};
    sortK8P16P16(0, 6, compareUnsigned, k8.data(), a16.data(), b16.data());
    EXPECT_EQ(k8, (std::array<std::uint8_t, 6>{255, 200, 17, 3, 3, 0}));
    EXPECT_EQ(a16, (std::array<std::uint16_t, 6>{2, 0, 5, 1, 3, 4}));
    EXPECT_EQ(b16, (std::array<std::uint16_t, 6>{12, 10, 15, 11, 13, 14}));

    // Two of these keys have the top bit set and would come before 1 if the 16-bit keys were
    // widened with their sign.
    std::array<std::uint16_t, 3> k16 = {0xFFFF, 0x0001, 0x8000};
    std::array<std::uint32_t, 3> p32 = {1, 2, 3};
    std::array<std::uint8_t, 3> p8 = {'x', 'y', 'z'};
    sortK16P32P8(1, 3, compareUnsigned, k16.data(), p32.data(), p8.data());
    EXPECT_EQ(k16, (std::array<std::uint16_t, 3>{0x0001, 0x8000, 0xFFFF}));
    EXPECT_EQ(p32, (std::array<std::uint32_t, 3>{2, 3, 1}));
    EXPECT_EQ(p8, (std::array<std::uint8_t, 3>{'y', 'z', 'x'}));
}

TEST(MergeSorterTest, MatchesAStableSortOnRandomInput) {
    std::uint32_t saved = randomSeed();
    // A fixed seed gives the same lists on each run, so a failure can be repeated.
    setRandomSeed(777);
    for (std::uint32_t n : {2u, 3u, 17u, 64u, 1001u}) {
        for (std::uint32_t flag : {0u, 1u}) {
            std::vector<std::uint32_t> keys(n);
            std::vector<std::uint32_t> ids(n);
            for (std::uint32_t i = 0; i < n; ++i) {
                keys[i] = randomBelow(20);  // many ties
                ids[i] = i;
            }
            std::vector<std::pair<std::uint32_t, std::uint32_t>> expected;
            for (std::uint32_t i = 0; i < n; ++i) expected.emplace_back(keys[i], i);
            // Compares the keys alone. Including the index would settle ties by itself, and the
            // expected order would no longer rest on the stability of the reference sort.
            std::stable_sort(expected.begin(), expected.end(), [&](auto& l, auto& r) {
                return flag != 0 ? l.first < r.first : l.first > r.first;
            });
            sortK32P32P8(flag, n, compareUnsigned, keys.data(), ids.data(), nullptr);
            for (std::uint32_t i = 0; i < n; ++i) {
                ASSERT_EQ(keys[i], expected[i].first) << "n " << n << " at " << i;
                ASSERT_EQ(ids[i], expected[i].second) << "n " << n << " at " << i;
            }
        }
    }
    setRandomSeed(saved);
}

// The packed sort must leave every list exactly as the merge sort does: ties, the largest keys,
// either parallel array absent, the limit and one past it (handed to the merge sort), and keys
// small enough to be counted, up to the bound and one past it.
TEST(MergeSorterTest, PackedSortMatchesTheMergeSort) {
    struct Case {
        std::uint32_t n;
        std::uint32_t keyRange;  // 0: keys over the whole 32 bits
        bool presorted;
        bool withIds;
        bool withAreas;
    };
    const Case cases[] = {
        {0, 5, false, true, true},           {1, 5, false, true, true},     {2, 1, false, true, false},
        {2, 2, false, true, false},          {17, 3, false, false, true},   {240, 40, false, true, false},
        {240, 0, false, true, false},        {240, 300, true, true, false}, {720, 4, false, true, true},
        {3840, 0x10000, false, true, false}, {4096, 2, false, true, true},  {4096, 0, false, true, true},
        {4097, 7, false, true, true},        {6000, 50, false, true, false},
        // The largest key (drawn below keyRange, one of them keyRange - 1) at the counting bound.
        {100, countingSortKeyBound(100), false, true, true}, {100, countingSortKeyBound(100) + 1, false, true, true},
        {4096, countingSortKeyBound(4096), false, true, true}, {3, 1, false, true, true}};
    // The generator's state is shared by the whole program, so it is saved here and put back after
    // the loop. The checks inside are EXPECT, which carry on after a mismatch and still reach that
    // last step.
    const std::uint32_t saved = randomSeed();
    setRandomSeed(4242);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "n " << c.n << " keys below " << c.keyRange);
        std::vector<std::uint32_t> keys(c.n);
        std::vector<std::uint16_t> ids(c.n);
        std::vector<std::uint8_t> areas(c.n);
        for (std::uint32_t i = 0; i < c.n; ++i) {
            // Two 16-bit draws are joined into one 32-bit key, in separate statements so that the
            // order of the draws is fixed.
            std::uint32_t key = randomBelow(0x10000);
            key = (key << 16) | randomBelow(0x10000);
            keys[i] = c.keyRange == 0 ? key : key % c.keyRange;
            // Ids stay distinct for the longest list: the last of 6000 is 32768 + 17997 = 50765,
            // below 65536. Two tied keys in the wrong order therefore show up in the ids. Areas
            // wrap at 256 and repeat.
            ids[i] = static_cast<std::uint16_t>(0x8000 + 3 * i);
            areas[i] = static_cast<std::uint8_t>(i * 7);
        }
        if (c.n > 0 && c.keyRange == 0) keys[0] = 0xFFFFFFFFu;
        // Random keys might miss the top of their range, so one is forced to keyRange - 1. Without
        // it, the rows at the counting bound and one past it might not reach the key they are
        // there to test.
        if (c.n > 1 && c.keyRange != 0) keys[c.n / 2] = c.keyRange - 1;
        if (c.presorted) std::sort(keys.begin(), keys.end(), [](auto a, auto b) { return a > b; });
        // The copies are taken after the forced keys and the presorting, so both sorts start from
        // identical lists.
        std::vector<std::uint32_t> mergedKeys = keys;
        std::vector<std::uint16_t> mergedIds = ids;
        std::vector<std::uint8_t> mergedAreas = areas;
        std::uint16_t* idsGiven = c.withIds ? ids.data() : nullptr;
        std::uint8_t* areasGiven = c.withAreas ? areas.data() : nullptr;
        // Flag 0 asks for descending order, the only order sortDescendingStable offers. An array
        // that is withheld is withheld from both sorts, so its two copies must still match at the
        // end.
        mergeSortK32P16P8(0, c.n, compareUnsigned, mergedKeys.data(), c.withIds ? mergedIds.data() : nullptr,
                          c.withAreas ? mergedAreas.data() : nullptr);
        sortDescendingStable(keys.data(), idsGiven, areasGiven, c.n);
        EXPECT_EQ(keys, mergedKeys);
        EXPECT_EQ(ids, mergedIds);
        EXPECT_EQ(areas, mergedAreas);
    }
    setRandomSeed(saved);
}

TEST(MergeSorterTest, PumpsAMessageEveryFewMillisecondsOfALongSort) {
    struct Case {
        std::uint32_t msPerRead;  // how fast the clock runs against the sort's merge steps
        std::uint32_t n;
        int pumps;
    };
    const Case cases[] = {
        {0, 5, 0},    // a sort that takes no time pumps nothing
        {2, 5, 2},    // read at 2 ms at the start, then 4, 6, 8, 10 by the 4 merges: pumps at 6 and 10
        {4, 5, 4},    // every merge step is 4 ms after the last pump
        {100, 1, 0},  // a single element merges nothing
    };
    for (const Case& c : cases) {
        int peeks = 0;
        // A new back end for each row starts the clock at zero again, and it must be in place
        // before the sort first reads the time.
        plat::setBackend(std::make_unique<CountingBackend>(&peeks, c.msPerRead));
        std::array<std::uint32_t, 5> keys = {5, 4, 3, 2, 1};
        mergeSortK32P16P16(1, c.n, compareUnsigned, keys.data(), nullptr, nullptr);
        plat::setBackend(nullptr);
        EXPECT_EQ(peeks, c.pumps) << c.msPerRead << " ms per read, " << c.n << " keys";
        // Pumping in the middle of a sort must not disturb its result. The single-element row is
        // left out because it hands over only the first key.
        if (c.n == 5) {
            EXPECT_EQ(keys, (std::array<std::uint32_t, 5>{1, 2, 3, 4, 5}));
        }
    }
}

// When the sort can't get its scratch memory, it gives up before the first comparison and returns
// 0. That is also the result for a list already in order, so the return value alone doesn't tell a
// caller that the keys are sorted.
TEST(MergeSorterTest, ScratchFailureLeavesTheArraysAlone) {
    std::array<std::uint32_t, 4> keys = {4, 3, 2, 1};
    std::array<std::uint16_t, 4> ids = {0, 1, 2, 3};
    comparisons = 0;
    failSortScratchForTests = true;
    const int result =
        mergeSortK32P16P16(1, 4, countingCompare, keys.data(), ids.data(), nullptr);
    // The switch is global and is turned off straight after the call, ahead of the checks, so that
    // later sorts get their scratch memory again.
    failSortScratchForTests = false;
    EXPECT_EQ(result, 0);
    EXPECT_EQ(comparisons, 0);
    EXPECT_EQ(keys, (std::array<std::uint32_t, 4>{4, 3, 2, 1}));
    EXPECT_EQ(ids, (std::array<std::uint16_t, 4>{0, 1, 2, 3}));
}

}  // namespace
}  // namespace qv
