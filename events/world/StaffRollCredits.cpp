/*
 * Holds the fixed table of staff roll credits and works out how large each one is and whether it
 * can be drawn where it is placed. The lookups go through one accessor, which hands out references
 * into a single shared read-only table. Name style and heading count give width and height, and
 * the fit check joins those with the position. Nothing here draws or changes state, so the
 * functions can be called in any order.
 */
#include "events/world/StaffRollCredits.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "engine/Fonts.h"
#include "platform/SjisLiteral.h"

namespace qv {

using namespace plat::literals;

namespace {

// clang-format off
const std::array<CreditItem, kCreditItemCount>& credits() {
    // Built on the first call and kept until the program ends, so references to its rows stay
    // valid. A row's index is its item number, and creditNameStyle picks fonts by that number, so
    // inserting or moving rows before item 14 means changing the numbers there too. Too few rows
    // would still compile, leaving the last ones with null names at 0, 0.
    static const std::array<CreditItem, kCreditItemCount> items = {{
        // The opening and the title.
        {-1, -1, "スタッフ"_sj.c_str(), {"この物語を形にした人々"_sj.c_str(), nullptr}},
        {448, 212, "クオーベル企画室"_sj.c_str(), {"企画"_sj.c_str(), nullptr}},
        {448, 212, "主任開発者"_sj.c_str(), {"総監修"_sj.c_str(), nullptr}},
        {-1, -1, "Quorvel", {nullptr, nullptr}},
        // Beside the picture on the left.
        {440, 40, "設計班"_sj.c_str(), {"ゲームデザイン"_sj.c_str(), nullptr}},
        {440, 130, "物語班"_sj.c_str(), {"シナリオ"_sj.c_str(), nullptr}},
        {440, 220, "競走班"_sj.c_str(), {"レースシミュレーション"_sj.c_str(), nullptr}},
        {440, 310, "生産班"_sj.c_str(), {"血統・生産"_sj.c_str(), nullptr}},
        {440, 400, "厩舎班"_sj.c_str(), {"育成・厩舎"_sj.c_str(), nullptr}},
        {440, 80, "基盤班"_sj.c_str(), {"プログラム"_sj.c_str(), "エンジン"_sj.c_str()}},
        {440, 210, "画面班"_sj.c_str(), {"プログラム"_sj.c_str(), "ウィンドウ・文字"_sj.c_str()}},
        {440, 340, "素材班"_sj.c_str(), {"プログラム"_sj.c_str(), "データキット"_sj.c_str()}},
        {440, 60, "中継班"_sj.c_str(), {"レース画面"_sj.c_str(), nullptr}},
        {440, 160, "編集班"_sj.c_str(), {"新聞・話題"_sj.c_str(), nullptr}},
        {440, 264, "物語班・出走班"_sj.c_str(), {"イベント"_sj.c_str(), nullptr}},
        {440, 360, "記録班"_sj.c_str(), {"表彰・記録"_sj.c_str(), nullptr}},
        {440, 120, "美術班"_sj.c_str(), {"グラフィック"_sj.c_str(), "背景・風景"_sj.c_str()}},
        {440, 300, "似顔絵班"_sj.c_str(), {"グラフィック"_sj.c_str(), "人物・肖像"_sj.c_str()}},
        // Beside the picture on the right.
        {96, 200, "音楽班"_sj.c_str(), {"サウンド"_sj.c_str(), "作曲"_sj.c_str()}},
        {96, 140, "音響班"_sj.c_str(), {"効果音"_sj.c_str(), nullptr}},
        {96, 290, "合成班"_sj.c_str(), {"音源合成"_sj.c_str(), nullptr}},
        {72, 200, "映像班"_sj.c_str(), {"映像"_sj.c_str(), "オープニングムービー"_sj.c_str()}},
        {96, 212, "命名班"_sj.c_str(), {"馬名・人名辞書"_sj.c_str(), nullptr}},
        {96, 212, "番組編成班"_sj.c_str(), {"競走日程・番組"_sj.c_str(), nullptr}},
        {96, 110, "自動試験班"_sj.c_str(), {"テスト"_sj.c_str(), nullptr}},
        {96, 220, "画面検査班"_sj.c_str(), {"テスト"_sj.c_str(), nullptr}},
        {96, 330, "点検班"_sj.c_str(), {"品質管理"_sj.c_str(), nullptr}},
        {96, 110, "ビルド班"_sj.c_str(), {"ツール"_sj.c_str(), nullptr}},
        {96, 220, "記述班"_sj.c_str(), {"ドキュメント"_sj.c_str(), nullptr}},
        {96, 330, "文字班"_sj.c_str(), {"文字コード"_sj.c_str(), nullptr}},
        {96, 212, "進行班"_sj.c_str(), {"進行管理"_sj.c_str(), nullptr}},
        {96, 60, "暦と週の進行"_sj.c_str(), {"担当"_sj.c_str(), nullptr}},
        {130, 140, "世界の記録"_sj.c_str(), {nullptr, nullptr}},
        {130, 200, "レース番組"_sj.c_str(), {nullptr, nullptr}},
        {130, 260, "レース日と馬券"_sj.c_str(), {nullptr, nullptr}},
        {130, 320, "厩舎と牧場"_sj.c_str(), {nullptr, nullptr}},
        {130, 380, "繁殖と仔馬"_sj.c_str(), {nullptr, nullptr}},
        // Under the picture at the top.
        {-1, 330, "一覧班"_sj.c_str(), {"情報画面・一覧"_sj.c_str(), nullptr}},
        {120, 300, "表彰・殿堂"_sj.c_str(), {nullptr, nullptr}},
        {120, 350, "対戦モード"_sj.c_str(), {nullptr, nullptr}},
        {120, 400, "新聞と話題"_sj.c_str(), {nullptr, nullptr}},
        {460, 320, "出走と騎手"_sj.c_str(), {nullptr, nullptr}},
        {460, 380, "保存と読込"_sj.c_str(), {nullptr, nullptr}},
        {90, 320, "主任"_sj.c_str(), {"統括"_sj.c_str(), nullptr}},
        {330, 320, "進行班"_sj.c_str(), {"制作進行"_sj.c_str(), nullptr}},
        {560, 320, "検収班"_sj.c_str(), {"レビュー"_sj.c_str(), nullptr}},
        // Under the wide picture.
        {-1, 300, "音楽班"_sj.c_str(), {"主題曲"_sj.c_str(), nullptr}},
        {-1, 290, "クオーベル制作委員会"_sj.c_str(), {"制作"_sj.c_str(), nullptr}},
        {-1, 390, "すべての競馬ファン"_sj.c_str(), {"協力"_sj.c_str(), nullptr}},
        // Beside the last picture on the left.
        {440, 200, "あなた"_sj.c_str(), {"そして"_sj.c_str(), "遊んでくれた"_sj.c_str()}},
        {420, 24, "名馬たち"_sj.c_str(), {"スペシャルサンクス"_sj.c_str(), nullptr}},
        {436, 100, "種牡馬たち"_sj.c_str(), {nullptr, nullptr}},
        {436, 148, "繁殖牝馬たち"_sj.c_str(), {nullptr, nullptr}},
        {436, 196, "仔馬たち"_sj.c_str(), {nullptr, nullptr}},
        {436, 244, "騎手たち"_sj.c_str(), {nullptr, nullptr}},
        {436, 292, "調教師たち"_sj.c_str(), {nullptr, nullptr}},
        {436, 340, "馬主たち"_sj.c_str(), {nullptr, nullptr}},
        {436, 388, "牧場のみなさん"_sj.c_str(), {nullptr, nullptr}},
        {436, 436, "秘書のふたり"_sj.c_str(), {nullptr, nullptr}},
    }};
    return items;
}
// clang-format on

int byteLength(const char* text) { return text == nullptr ? 0 : static_cast<int>(std::strlen(text)); }

}  // namespace

// An item number past the end gives item 0 instead of reading outside the table; 59, for instance,
// yields the opening line.
const CreditItem& creditItem(std::uint32_t item) { return credits()[item < kCreditItemCount ? item : 0]; }

// The line height also sets the name's width, so a change of style alters both measurements.
// Numbers past the end get the 32-pixel style, which is item 0's own, and so agree with
// creditItem's fallback.
CreditNameStyle creditNameStyle(std::uint32_t item) {
    if (item == 3) return {kFontGothic48, 48};
    if (item == 14) return {kFontGothic24, 24};
    return {kFontMincho32, 32};
}

std::uint32_t creditHeadingCount(std::uint32_t item) {
    const CreditItem& c = creditItem(item);
    // Each slot is tested on its own, so a lone heading counts as one line in either slot.
    return (c.headings[0] != nullptr ? 1u : 0u) + (c.headings[1] != nullptr ? 1u : 0u);
}

int creditItemWidth(std::uint32_t item) {
    const CreditItem& c = creditItem(item);
    // Half the line height is one byte's advance, so a two-byte Shift-JIS character is as wide as
    // the line is high. Item 3, "Quorvel", takes 16 + 7 * 24 = 184 pixels.
    int width = 16 + byteLength(c.name) * (creditNameStyle(item).lineHeight / 2);
    // A heading can be wider than the name: item 10 has a 6-byte name, 16 + 6 * 16 = 112, but a
    // 16-byte second heading, 128, which wins. A null heading measures 0 and changes nothing.
    for (const char* heading : c.headings) width = std::max(width, 8 * byteLength(heading));
    return width;
}

int creditItemHeight(std::uint32_t item) {
    // Item 10 has two headings, so 2 * 24 + 32 = 80; item 3 has none and is 48 high.
    return kCreditHeadingLine * static_cast<int>(creditHeadingCount(item)) + creditNameStyle(item).lineHeight;
}

bool doesCreditItemFit(std::uint32_t item) {
    const CreditItem& c = creditItem(item);
    const int w = creditItemWidth(item);
    const int h = creditItemHeight(item);
    // Any negative coordinate centres the item, not just -1. Item 0 is 176 by 56, so it lands at
    // 312, 228.
    const int x = c.x < 0 ? (800 - w) / 2 : c.x;
    const int y = c.y < 0 ? (512 - h) / 2 : c.y;
    // Both edges need testing even for a centred item: at a width of 801 the division truncates x
    // to 0, and only x + w catches it. Touching the right or bottom edge exactly, or filling the
    // pixel room exactly, still fits.
    return static_cast<std::uint32_t>(w * h) <= kCreditPixelRoom && x >= 0 && y >= 0 && x + w <= 800 && y + h <= 512;
}

}  // namespace qv
