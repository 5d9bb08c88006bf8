/*
 * Fills the lookup tables that lead from a kind of piece or a goal to related kinds, sprites,
 * effects and tutorial pages. Many are computed by counting forward from a first kind, so they
 * hold only while the enum keeps the colours in the order of `FillPOTbl` and each colour's
 * strengths side by side. The tables are built from top to bottom, and one that copies another
 * must stand below it. The two lists of all kinds at the end are built on their first call
 * instead.
 */
#include "game/puzzle/puzzle_define.h"

#include <fmt/format.h>

#include "engine/base/enum_names.h"
#include "game/core/define/language.h"

namespace jorvel::Define::Puzzle {
namespace {

using enum PO_KIND;
using Key = AddressableKeyEnum;

constexpr std::array kColorNames{"red", "green", "blue", "yellow", "orange", "purple"};
constexpr int kColors = kColorNames.size();
// A coloured obstacle's kinds run colour by colour, each with its strengths in order.
constexpr int kStrengths = 3;

// `count` kinds from `first` on, `step` apart.
KindList Kinds(PO_KIND first, int count, int step = 1) {
  // `Kinds(COLOR_WOODBOX_R_1, 6, 3)` takes the steps 0, 3, 6 and so on to 15, which gives strength
  // 1 of each colour. A count of 18 with a step of 1 gives every strength of every colour.
  KindList kinds;
  for (int i = 0; i < count; ++i) kinds.push_back(KindAfter(first, i * step));
  return kinds;
}

// `red` sets the strength for the whole table: starting from COLOR_WOODBOX_R_2, blue has index 2
// and gets the kind 6 further on, its own strength 2.
KindMap ByColor(PO_KIND red) {
  KindMap table;
  for (int color = 0; color < kColors; ++color) table[FillPOTbl[color]] = KindAfter(red, color * kStrengths);
  return table;
}

std::map<PO_KIND, std::string> SpritesByColor(std::string_view prefix) {
  std::map<PO_KIND, std::string> table;
  for (int color = 0; color < kColors; ++color)
    table[FillPOTbl[color]] = fmt::format("{}_{}", prefix, kColorNames[color]);
  return table;
}

// Makes a single page with the same atlas and sprite for both languages. The topic CAGE gives the
// keys TUTORIAL_PUZZLE_CAGE_TITLE and TUTORIAL_PUZZLE_CAGE_BODY.
TutorialData Tutorial(int progressNo, std::string_view topic, Key atlas, const std::string& sprite) {
  return {{{progressNo, fmt::format("TUTORIAL_PUZZLE_{}_TITLE", topic), fmt::format("TUTORIAL_PUZZLE_{}_BODY", topic),
            atlas, atlas, sprite, sprite}}};
}

}  // namespace

// The language is asked on each call, so a change of it shows at the next one. Any language but
// Japanese uses the English fields.
AddressableKeyEnum TutorialData::TutorialPageData::atlaskey() const {
  return CurrentLanguage() == LANGUAGE::JAPANESE ? atlaskeyJP : atlaskeyEN;
}

const std::string& TutorialData::TutorialPageData::spriteName() const {
  return CurrentLanguage() == LANGUAGE::JAPANESE ? spriteNameJP : spriteNameEN;
}

const std::map<PO_KIND, std::string> Bottle3SpriteNameTbl = SpritesByColor("btl3");
const std::map<PO_KIND, std::string> Bottle6SpriteNameTbl = SpritesByColor("btl6");

const std::map<PO_KIND, Key> MirrorBallEffectTbl = [] {
  constexpr std::array kEffects{Key::EF_MirrorBallSingleMasterColorRed,    Key::EF_MirrorBallSingleMasterColorGreen,
                                Key::EF_MirrorBallSingleMasterColorBlue,   Key::EF_MirrorBallSingleMasterColorYellow,
                                Key::EF_MirrorBallSingleMasterColorOrange, Key::EF_MirrorBallSingleMasterColorPurple};
  std::map<PO_KIND, Key> table;
  // A colour and its mirror ball share one effect. `MirrorBallOf` adds the colour's number to
  // MIRRORBALL_R, so the colours must be numbered from 0.
  for (int color = 0; color < kColors; ++color)
    table[FillPOTbl[color]] = table[MirrorBallOf(FillPOTbl[color])] = kEffects[color];
  return table;
}();

const KindMap POColorTbl = [] {
  KindMap table;
  for (const PO_KIND first : {COLOR_WOODBOX_R_1, COLOR_JAMCOOKIE_R_1}) {
    // For i = 7, 7 / 3 is 2, which is blue, as it is for 6 and 8.
    for (int i = 0; i < kColors * kStrengths; ++i) table[KindAfter(first, i)] = FillPOTbl[i / kStrengths];
  }
  return table;
}();

const KindMap SpawnRandomWoodBoxColorTbl = ByColor(COLOR_WOODBOX_R_1);
const KindMap SpawnRandomWoodBox2ColorTbl = ByColor(COLOR_WOODBOX_R_2);
const KindMap SpawnRandomWoodBox3ColorTbl = ByColor(COLOR_WOODBOX_R_3);
const KindMap SpawnRandomJAMCookieColorTbl = ByColor(COLOR_JAMCOOKIE_R_1);
const KindMap SpawnRandomJAMCookie2ColorTbl = ByColor(COLOR_JAMCOOKIE_R_2);
const KindMap SpawnRandomJAMCookie3ColorTbl = ByColor(COLOR_JAMCOOKIE_R_3);

const KindMap PODamageTransTbl = [] {
  KindMap table;
  // Each kind goes one step down: WOODBOX3 becomes WOODBOX2, then WOODBOX1, which has no entry and
  // is removed by the next hit. A strength 1 must not be listed, because the kind before it is not
  // a weaker form of it.
  const auto weaken = [&](const KindList& kinds) {
    for (const PO_KIND kind : kinds) table[kind] = KindAfter(kind, -1);
  };
  weaken({WOODBOX2, WOODBOX3, CHOCOCHIPCOOKIE2, CHOCOCHIPCOOKIE3, BUBBLE2, BUBBLE3, CAGE2});
  for (const PO_KIND red : {COLOR_WOODBOX_R_2, COLOR_WOODBOX_R_3, COLOR_JAMCOOKIE_R_2, COLOR_JAMCOOKIE_R_3}) {
    weaken(Kinds(red, kColors, kStrengths));
  }
  return table;
}();

const std::map<PO_KIND, KindList> PoLimitCountSameKindTbl = [] {
  // Lookup is by exact kind: BUBBLE1 leads to all three bubbles, while BUBBLE2 has no entry and
  // counts alone. In the cookie and PCBOX families below, each member leads to the whole family.
  std::map<PO_KIND, KindList> table{
      {BUBBLE1, Kinds(BUBBLE1, kStrengths)},
      {DOLL_A, {DOLL_A, DOLL_A_X2Y2}},
      {DOLL_B, {DOLL_B, DOLL_B_X2Y2}},
      {DOLL_C, {DOLL_C, DOLL_C_X2Y2}},
  };
  const KindList jamCookies = Kinds(COLOR_JAMCOOKIE_R_1, kColors * kStrengths);
  for (const KindList& family : {Kinds(CHOCOCHIPCOOKIE1, kStrengths), Kinds(PCBOX1, kStrengths), jamCookies}) {
    for (const PO_KIND kind : family) table[kind] = family;
  }
  // The random cookies count against the coloured ones, but are not in that list themselves.
  for (const PO_KIND kind : Kinds(COLOR_JAMCOOKIE_RANDOM_1, kStrengths)) table[kind] = jamCookies;
  return table;
}();

// clang-format off
const ByCondition<std::string_view> POConditionNames{{
    "ピース消し 赤", "ピース消し 緑", "ピース消し 青", "ピース消し 黄", "ピース消し オレンジ", "ピース消し 紫",
    "横ミサイル", "縦ミサイル", "ボム",
    "ミラーボール赤", "ミラーボール緑", "ミラーボール青", "ミラーボール黄", "ミラーボールオレンジ", "ミラーボール紫",
    "木箱", "シャボン玉", "オリ", "ぬいぐるみA", "ぬいぐるみB", "ぬいぐるみC", "フラワー", "チョコチップクッキー",
    "たんぽぽ", "クレヨン", "バナナ", "色つき木箱", "色つきジャムクッキー",
}};
// clang-format on

const ByCondition<KindList> POConditionKindExcnageTable = [] {
  using Goal = PO_CONDITION_KIND;
  ByCondition<KindList> table;
  // The colours and the specials have the same numbers in both enums.
  for (PO_KIND kind = COLOR_R; kind <= MIRRORBALL_P; kind = KindAfter(kind, 1)) table[static_cast<Goal>(kind)] = {kind};
  // Only the weakest box is listed, so a WOODBOX3 that is knocked down step by step counts once,
  // when its last strength goes.
  table[Goal::WOODBOX] = {WOODBOX1};
  table[Goal::BUBBLE] = {BUBBLE1};
  table[Goal::CAGE] = {CAGE1};
  table[Goal::DOLL_A] = {DOLL_A, DOLL_A_X2Y2};
  table[Goal::DOLL_B] = {DOLL_B, DOLL_B_X2Y2};
  table[Goal::DOLL_C] = {DOLL_C, DOLL_C_X2Y2};
  table[Goal::FLOWER] = {FLOWER};
  table[Goal::JAMCOOKIE] = {CHOCOCHIPCOOKIE1};
  table[Goal::DANDELION] = {DANDELION_SEED};
  table[Goal::CRAYON] = {CRAYON_3_DIFF, CRAYON_3_SAME, CRAYON_6_DIFF, CRAYON_6_SAME};
  table[Goal::BANANA] = {BANANA_X2Y2};
  table[Goal::COLOR_WOODBOX] = Kinds(COLOR_WOODBOX_R_1, kColors, kStrengths);
  table[Goal::COLOR_JAMCOOKIE] = Kinds(COLOR_JAMCOOKIE_R_1, kColors, kStrengths);
  return table;
}();

const ByCondition<KindList> POConditionKindExchangeCountTable = [] {
  using Goal = PO_CONDITION_KIND;
  // Starting from a copy keeps the lists of goals that need no widening; only obstacles with
  // several strengths are replaced.
  ByCondition<KindList> table = POConditionKindExcnageTable;
  table[Goal::WOODBOX] = Kinds(WOODBOX1, kStrengths);
  table[Goal::BUBBLE] = Kinds(BUBBLE1, kStrengths);
  // Cages have two strengths, so `kStrengths` would take in a kind that is no cage.
  table[Goal::CAGE] = {CAGE1, CAGE2};
  table[Goal::JAMCOOKIE] = Kinds(CHOCOCHIPCOOKIE1, kStrengths);
  table[Goal::COLOR_WOODBOX] = Kinds(COLOR_WOODBOX_R_1, kColors * kStrengths);
  table[Goal::COLOR_JAMCOOKIE] = Kinds(COLOR_JAMCOOKIE_R_1, kColors * kStrengths);
  return table;
}();

const ByCondition<KindList> POConditionKindInhaleTable = [] {
  ByCondition<KindList> table;
  // Goals other than the six colours keep an empty list, so their pieces do not fly to the icon.
  for (const PO_KIND color : FillPOTbl) table[static_cast<PO_CONDITION_KIND>(color)] = {color};
  return table;
}();

const ByCondition<std::string> POConditionIconNames = [] {
  ByCondition<std::string> table;
  for (const auto& [color, sprite] : SpritesByColor("puzzle_rule_piece"))
    table[static_cast<PO_CONDITION_KIND>(color)] = sprite;
  table[PO_CONDITION_KIND::BUBBLE] = "puzzle_rule_barrier1";
  table[PO_CONDITION_KIND::COLOR_WOODBOX] = "piece_plate1_all";
  table[PO_CONDITION_KIND::COLOR_JAMCOOKIE] = "piece_cookie_all";
  return table;
}();

const std::map<TUTORIAL_KIND, TutorialData> PieceTutorialDataTbl{
    {TUTORIAL_KIND::WOODBOX, Tutorial(10005, "WOODBOX", Key::TutorialWoodboxAtlas, "TutorialWoodbox")},
    {TUTORIAL_KIND::BUBBLE, Tutorial(11002, "BUBBLE", Key::TutorialBubbleAtlas, "TutorialBubble")},
    {TUTORIAL_KIND::CAGE, Tutorial(11004, "CAGE", Key::TutorialCageAtlas, "TutorialCage")},
    {TUTORIAL_KIND::DOLL, Tutorial(11003, "DOLL", Key::TutorialDollAtlas, "TutorialDoll")},
    {TUTORIAL_KIND::FLOWER, Tutorial(11010, "FLOWER", Key::TutorialFlowerAtlas, "TutorialFlower")},
    {TUTORIAL_KIND::CHOCOCHIPCOOKIE,
     Tutorial(11006, "CHOCOCHIPCOOKIE", Key::TutorialChocochipCockieAtlas, "TutorialChocochipCockie")},
    {TUTORIAL_KIND::DANDELION, Tutorial(11008, "DANDELION", Key::TutorialDanderionAtlas, "TutorialDanderion")},
    {TUTORIAL_KIND::BANANA, Tutorial(11005, "BANANA", Key::TutorialBananaAtlas, "TutorialBanana")},
    {TUTORIAL_KIND::COLOR_WOODBOX,
     Tutorial(11011, "COLOR_WOODBOX", Key::TutorialColorWoodboxAtlas, "TutorialColorWoodbox")},
    {TUTORIAL_KIND::COLOR_JAMCOOKIE,
     Tutorial(11015, "COLOR_JAMCOOKIE", Key::TutorialColorjamcoockieAtlas, "TutorialColorjamcoockie")},
    {TUTORIAL_KIND::BIGDOLL, Tutorial(11009, "BIGDOLL", Key::TutorialBigDollAtlas, "TutorialBigDoll")},
    {TUTORIAL_KIND::CRAYON, Tutorial(11014, "CRAYON", Key::TutorialCrayonAtlas, "TutorialCrayon")},
    {TUTORIAL_KIND::BUBBLE_MAKER,
     Tutorial(11013, "BUBBLE_MAKER", Key::TutorialBubbleMakerAtlas, "TutorialBubbleMaker")},
};

const KindList& POKindArray() {
  // Counts from COLOR_R through NUM, so COLOR_R must be 0 and the enum must have no gaps. As a
  // static of the function it is built on first use, so it can be asked for even while other
  // files' tables are being built.
  static const KindList kinds = Kinds(COLOR_R, static_cast<int>(NUM) + 1);
  return kinds;
}

const std::vector<std::string_view>& POKindStringArray() {
  static const auto names = [] {
    std::vector<std::string_view> all;
    // Follows the order of `POKindArray`, so one index fits both lists. The views do not own their
    // text, so what `EnumName` returns must last as long as this list.
    for (const PO_KIND kind : POKindArray()) all.push_back(EnumName(kind));
    return all;
  }();
  return names;
}

}  // namespace jorvel::Define::Puzzle
