#include "tools/kit/OptionsPictures.h"

namespace kit {

namespace {

// The toolkit's card: cream paper in a brass-brown frame, dark green lettering.
constexpr Rgb kPaper{238, 228, 202};
constexpr Rgb kFrameLight{196, 146, 88};
constexpr Rgb kFrameMid{142, 96, 54};
constexpr Rgb kFrameDark{72, 44, 22};
constexpr Rgb kInk{28, 66, 44};
constexpr Rgb kInkShadow{214, 200, 168};
constexpr Rgb kRule{200, 180, 140};
constexpr int kWidth = 448;
constexpr int kHeight = 400;

// The rows of buttons lie at x 160-400; each label stands left of its row, centred on its
// 24 pixels.
struct RowLabel {
    int y;
    const char* text;
};
constexpr RowLabel kRows[] = {
    {28, "音楽"},          {60, "効果音"},          {92, "季節のあいさつ"}, {124, "出走表の表示"},
    {156, "月末の成績一覧"}, {188, "レース結果"},      {252, "所有馬の出走"},   {284, "Ｇ１"},
    {316, "Ｇ２・Ｇ３"},      {348, "その他のレース"},
};

void rule(Art& art, int y) {
    art.fill(16, y, kWidth - 32, 1, kRule);
    art.fill(16, y + 1, kWidth - 32, 1, lighter(kPaper, 0.6));
}

}  // namespace

KitPicture optionsDialogPicture() {
    Art art(kWidth, kHeight);
    art.fill(0, 0, kWidth, kHeight, kPaper);
    art.texture(4, 4, kWidth - 8, kHeight - 8, "parchment", 146);
    art.outline(0, 0, kWidth, kHeight, kFrameDark);
    art.bevel(1, 1, kWidth - 2, kHeight - 2, kFrameLight, kFrameMid);
    art.bevel(2, 2, kWidth - 4, kHeight - 4, kFrameMid, kFrameDark);
    art.bevel(3, 3, kWidth - 6, kHeight - 6, darker(kPaper, 0.25), lighter(kPaper, 0.5));

    art.text(16, 8, sjis("環境設定"), kInk, &kInkShadow, 12);
    for (const RowLabel& row : kRows) art.text(24, row.y + 4, sjis(row.text), kInk, &kInkShadow);
    rule(art, 183);
    rule(art, 217);
    // The three rows below choose the races the race day offers to watch.
    art.text(24, 226, sjis("観戦をすすめるレース"), kInk, &kInkShadow, 12);
    rule(art, 379);
    return art.picture();
}

}  // namespace kit
