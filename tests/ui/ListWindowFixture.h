// A concrete list window for tests: a small stable of horses with name, sex and age, wins,
// earnings, trainer, sire and dam columns, sorted the usual way (numeric keys through SortMem,
// names through text keys in PackMem), and a fixture that opens it on the headless back end
// with the kit's pictures when the program folder has them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/Fonts.h"
#include "engine/Format.h"
#include "engine/GlobalBlocks.h"
#include "engine/MemoryBlock.h"
#include "engine/MergeSorter.h"
#include "engine/PictureCache.h"
#include "platform/Files.h"
#include "platform/GlyphSource.h"
#include "platform/SjisLiteral.h"
#include "tests/ui/ToolkitFixture.h"
#include "ui/ListWindow.h"
#include "ui/ScrollBar.h"

namespace qvtest {

using namespace plat::literals;

struct TestHorse {
    const char* name;
    int sex;  // 0 colt, 1 filly
    int age;
    int wins;
    int earnings;  // in 10,000 yen
    const char* trainer;
    const char* sire;
    const char* dam;
};

// Thirty horses of a stable; names, people and parents made up for the tests. A constant
// table copied into the vector: Clang 14 crashes on a static vector whose braced list holds
// CP932 literals.
inline constexpr TestHorse kListWindowTestStable[] = {
    {"アオゾラノテガミ"_sj, 0, 3, 2, 3120, "坂上"_sj, "サンダーロード"_sj, "ハルノウミ"_sj},
    {"ベニシダレ"_sj, 1, 4, 5, 12840, "村瀬"_sj, "ミヤビオー"_sj, "ユキアカリ"_sj},
    {"カゼノオトメ"_sj, 1, 3, 1, 980, "坂上"_sj, "サンダーロード"_sj, "ミナモ"_sj},
    {"ダイチノホコリ"_sj, 0, 5, 7, 23410, "高野"_sj, "グランキャニオン"_sj, "アカネグモ"_sj},
    {"エメラルドラン"_sj, 0, 4, 3, 6550, "村瀬"_sj, "リバーサイド"_sj, "シオサイ"_sj},
    {"フユノセイザ"_sj, 1, 5, 4, 9870, "高野"_sj, "ミヤビオー"_sj, "ホシクズ"_sj},
    {"ガクトノハタ"_sj, 0, 6, 9, 41200, "中里"_sj, "グランキャニオン"_sj, "ツバメガエシ"_sj},
    {"ハヤテマル"_sj, 0, 3, 0, 150, "坂上"_sj, "リバーサイド"_sj, "コハルビ"_sj},
    {"イブキノカオリ"_sj, 1, 4, 2, 2760, "中里"_sj, "サンダーロード"_sj, "ヤマブキ"_sj},
    {"ジンライ"_sj, 0, 7, 11, 58800, "高野"_sj, "ミヤビオー"_sj, "イナズマ"_sj},
    {"キリノサト"_sj, 1, 3, 1, 720, "村瀬"_sj, "グランキャニオン"_sj, "モミジガリ"_sj},
    {"クロガネ"_sj, 0, 5, 6, 19930, "中里"_sj, "リバーサイド"_sj, "スミレノオカ"_sj},
    {"ケヤキナミキ"_sj, 0, 4, 3, 5410, "坂上"_sj, "サンダーロード"_sj, "ナノハナ"_sj},
    {"コガネムシ"_sj, 0, 3, 0, 80, "高野"_sj, "ミヤビオー"_sj, "ヒマワリ"_sj},
    {"サクラフブキ"_sj, 1, 4, 4, 11090, "中里"_sj, "グランキャニオン"_sj, "ハナイカダ"_sj},
    {"シロタエ"_sj, 1, 6, 5, 15020, "村瀬"_sj, "リバーサイド"_sj, "ユキアカリ"_sj},
    {"スイセイ"_sj, 0, 3, 1, 1150, "坂上"_sj, "サンダーロード"_sj, "ホシクズ"_sj},
    {"セキレイ"_sj, 1, 5, 3, 7240, "高野"_sj, "ミヤビオー"_sj, "ミナモ"_sj},
    {"タイヨウノコ"_sj, 0, 4, 6, 20780, "中里"_sj, "グランキャニオン"_sj, "コハルビ"_sj},
    {"チドリアシ"_sj, 1, 3, 0, 210, "村瀬"_sj, "リバーサイド"_sj, "シオサイ"_sj},
    {"ツキミソウ"_sj, 1, 5, 2, 4380, "坂上"_sj, "サンダーロード"_sj, "ツバメガエシ"_sj},
    {"テンクウ"_sj, 0, 6, 8, 33650, "高野"_sj, "ミヤビオー"_sj, "アカネグモ"_sj},
    {"トキノカネ"_sj, 0, 4, 2, 3990, "中里"_sj, "グランキャニオン"_sj, "ヤマブキ"_sj},
    {"ナギサ"_sj, 1, 3, 1, 1320, "村瀬"_sj, "リバーサイド"_sj, "ナノハナ"_sj},
    {"ニジノカケハシ"_sj, 1, 4, 3, 8060, "坂上"_sj, "サンダーロード"_sj, "モミジガリ"_sj},
    {"ヌバタマ"_sj, 0, 5, 4, 10400, "高野"_sj, "ミヤビオー"_sj, "イナズマ"_sj},
    {"ネムノキ"_sj, 1, 6, 3, 6980, "中里"_sj, "グランキャニオン"_sj, "スミレノオカ"_sj},
    {"ノギク"_sj, 1, 3, 0, 300, "村瀬"_sj, "リバーサイド"_sj, "ヒマワリ"_sj},
    {"ハツカゼ"_sj, 0, 4, 5, 14170, "坂上"_sj, "サンダーロード"_sj, "ハナイカダ"_sj},
    {"ヒノデ"_sj, 0, 7, 10, 50210, "高野"_sj, "ミヤビオー"_sj, "ハルノウミ"_sj},
};

inline const std::vector<TestHorse>& testStable() {
    static const std::vector<TestHorse> horses(std::begin(kListWindowTestStable), std::end(kListWindowTestStable));
    return horses;
}

// Column ids of the test list.
enum TestColumn : std::int32_t {
    kColName = 0,
    kColSexAge = 1,
    kColWins = 2,
    kColEarnings = 3,
    kColTrainer = 4,
    kColSire = 5,
    kColDam = 6,
};

class HorseList : public qv::ListWindow {
public:
    // The rows show the horses of ids, in that order.
    explicit HorseList(std::vector<std::uint16_t> rowIds) : ids(std::move(rowIds)) {}

    int columnWidth(int pos) override {
        static const int widths[] = {20, 5, 4, 8, 6, 16, 14};
        const std::int32_t column = columnOrder[pos];
        return column >= 0 && column < 7 ? widths[column] : 4;
    }

    const char* columnHeader(int columnId) override {
        static const char* const headers[] = {"馬名"_sj, "性齢"_sj, "勝利"_sj, "賞金"_sj, "調教師"_sj, "父"_sj, "母"_sj};
        return columnId >= 0 && columnId < 7 ? headers[columnId] : "";
    }

    std::uint32_t sortKey(int row, int columnId) override {
        const TestHorse& h = horse(row);
        switch (columnId) {
            case kColSexAge: return static_cast<std::uint32_t>(h.age * 2 + h.sex);
            case kColWins: return static_cast<std::uint32_t>(h.wins);
            case kColEarnings: return static_cast<std::uint32_t>(h.earnings);
            default: return static_cast<std::uint32_t>(row);
        }
    }

    const char* cellText(int row, int pos) override {
        static char text[64];
        const TestHorse& h = horse(row);
        switch (columnOrder[pos]) {
            case kColName: return h.name;
            case kColSexAge: qv::formatString(text, "%s%d", h.sex == 0 ? "牡"_sj : "牝"_sj, h.age); return text;
            case kColWins: qv::formatString(text, "%3d", h.wins); return text;
            case kColEarnings: qv::formatString(text, "%7d", h.earnings); return text;
            case kColTrainer: return h.trainer;
            case kColSire: return h.sire;
            case kColDam: return h.dam;
            default: return "";
        }
    }

    int sortRows(int columnId) override {
        ++sorts;
        if (columnId != kColName && columnId != kColTrainer && columnId != kColSire && columnId != kColDam) {
            return sortRowsByKey(columnId, ids.data());
        }
        // Name columns: 16-byte text keys in PackMem, keyed by the row they were built from.
        if (!qv::PackMem.isAllocated() || !qv::SortMem.isAllocated()) return 0;
        auto* keys = reinterpret_cast<std::uint32_t*>(qv::SortMem.pointer(0));
        for (std::uint32_t r = 0; r < rowCount; ++r) {
            const TestHorse& h = horse(static_cast<int>(r));
            const char* text = columnId == kColName ? h.name : columnId == kColTrainer ? h.trainer : columnId == kColSire ? h.sire : h.dam;
            std::uint8_t* key = qv::PackMem.pointer(r * 16);
            std::memset(key, 0, 16);
            std::memcpy(key, text, std::min<std::size_t>(std::strlen(text), 15));
            keys[r] = r;
        }
        const std::uint32_t ascending = (listFlags & qv::kListAscending) != 0 ? 1u : 0u;
        return qv::mergeSortK32P16P16(ascending, rowCount, &qv::compareTextKeys, keys, ids.data(), marks);
    }

    bool isRowSelectable(int row) override { return unselectable.count(ids[static_cast<std::size_t>(row)]) == 0; }

    const TestHorse& horse(int row) const { return testStable()[ids[static_cast<std::size_t>(row)]]; }

    std::vector<std::uint16_t> ids;
    std::set<std::uint16_t> unselectable;
    int sorts = 0;
};

inline std::vector<std::uint16_t> firstIds(std::size_t n) {
    std::vector<std::uint16_t> ids(n);
    for (std::size_t i = 0; i < n; ++i) ids[i] = static_cast<std::uint16_t>(i);
    return ids;
}

// Name, sex and age, wins, earnings, trainer, sire, dam.
inline const std::int32_t kAllColumns[] = {kColName, kColSexAge, kColWins, kColEarnings, kColTrainer,
                                           kColSire, kColDam, 255};
// Name, sex and age, wins: everything fits.
inline const std::int32_t kThreeColumns[] = {kColName, kColSexAge, kColWins, 255};

class ListWindowFixture : public ToolkitFixture {
protected:
    void SetUp() override {
        ToolkitFixture::SetUp();
        if (!qv::SortMem.isAllocated()) {
            ASSERT_EQ(qv::SortMem.allocate(qv::kSortMemSize), 1);
        }
        if (!qv::PackMem.isAllocated()) {
            ASSERT_EQ(qv::PackMem.allocate(qv::kPackMemSize), 1);
        }
        std::fill(std::begin(qv::ListMarks), std::end(qv::ListMarks), std::uint16_t{0});
        state = qv::ListWindowState{};
    }

    void TearDown() override {
        if (list != nullptr) closeList();
        if (picturesOpen_) {
            qv::restoreFont();
            qv::releasePictureCache(qv::mainPictureCache);
            plat::setProgramFolder(savedFolder_);
        }
        ToolkitFixture::TearDown();
    }

    // The kit's pictures, when the build has written them; false (the test then skips) else.
    bool openPictures() {
        if (!std::filesystem::exists(std::filesystem::path(QV_PROGRAM_DIR) / "MAINGRP.QVL")) return false;
        savedFolder_ = plat::programFolder();
        plat::setProgramFolder(QV_PROGRAM_DIR);
        pool_.assign(qv::kGraphMemSize, 0);
        if (qv::initPictureCache(qv::mainPictureCache, pool_.data(), qv::kGraphMemSize) != 1) return false;
        qv::restoreFont();
        picturesOpen_ = true;
        return true;
    }

    static bool fontsAvailable() {
        return plat::typefaceAvailable(plat::Typeface::gothic) && plat::typefaceAvailable(plat::Typeface::mincho);
    }

    // Constructs and opens a list of the first rows horses, shows it; the test runs it.
    HorseList& openList(std::size_t rows, const std::int32_t* order, std::uint32_t limit, std::uint16_t flags,
                        std::int32_t sortColumn = -1) {
        list = new HorseList(firstIds(rows));
        list->openListWindow(state, order, static_cast<std::uint32_t>(rows), limit, flags, sortColumn, qv::Rect{});
        list->show();
        return *list;
    }

    // What the opener does after a run.
    void closeList() {
        list->hide();
        list->closeListParts();
        delete list;
        list = nullptr;
    }

    int run() { return qv::runModal(mainWindow()); }

    // Client point of a row's middle (the window at its place) and of a header cell.
    qv::Point rowPoint(int offset, int x = 60) const {
        return {list->position.x + x, list->position.y + qv::kListCellY + offset * qv::kListRowHeight + 10};
    }

    std::vector<int> markedRows() const {
        std::vector<int> rows;
        for (std::uint32_t r = 0; r < list->rowCount; ++r) {
            if (qv::ListMarks[r] != 0) rows.push_back(static_cast<int>(r));
        }
        return rows;
    }

    qv::ListWindowState state;
    HorseList* list = nullptr;

private:
    bool picturesOpen_ = false;
    std::string savedFolder_;
    std::vector<std::uint8_t> pool_;
};

}  // namespace qvtest
