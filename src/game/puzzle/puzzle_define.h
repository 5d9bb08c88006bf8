// The puzzle's constants and fixed tables. What differs from kind to kind of piece is content: `PuzzleObjectDatas`.
// Cells are (x, y) from the lower left. Speeds are in board units per thirtieth of a second.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/assets/keys/addressable_keys.h"
#include "game/puzzle/puzzle_kinds.h"

namespace jorvel {

// An array with one entry for each member of an enum.
template <class Enum, class T, size_t Size = static_cast<size_t>(Enum::NUM)>
struct EnumArray : std::array<T, Size> {
  constexpr T& operator[](Enum key) { return this->at(static_cast<size_t>(key)); }
  constexpr const T& operator[](Enum key) const { return this->at(static_cast<size_t>(key)); }
};

namespace Define::Puzzle {

inline constexpr size_t kConditionKindCount = 28;
template <class T>
using ByKind = EnumArray<PO_KIND, T>;
template <class T>
using ByCondition = EnumArray<PO_CONDITION_KIND, T, kConditionKindCount>;
using KindList = std::vector<PO_KIND>;
using KindMap = std::map<PO_KIND, PO_KIND>;
using PoKindComparer = EnumComparer<PO_KIND>;
using PoConditionKindComparer = EnumComparer<PO_CONDITION_KIND>;

// One step of a fall, in cells.
struct MoveInfo {
  Vector2Int startpos{};
  Vector2Int distpos{};
  GRAVITY_DIR grvdir{};
  bool warp = false;
  int warpindex = -1;
  // The step ends in a fall point, which collects the piece.
  bool collectable = false;

  bool operator==(const MoveInfo&) const = default;
};

// A straight stretch of a fall, in board units. A step through a warp has two.
struct MoveInfoDetail {
  Vector2 startpos{};
  Vector2 distpos{};
  GRAVITY_DIR grvdir{};
  // The piece jumps to `startpos` first.
  bool warp = false;
  int warpindex = -1;
  bool warpmask = false;
  bool collectable = false;

  bool operator==(const MoveInfoDetail&) const = default;
};

// One cell of a gravity line.
struct GrvEftMoveInfo {
  Vector2Int pos{};
  GRAVITY_DIR grvdir{};

  bool operator==(const GrvEftMoveInfo&) const = default;
};

struct TutorialData {
  struct TutorialPageData {
    int velmoProgressNo = 0;
    std::string titlekey;
    std::string bodykey;
    AddressableKeyEnum atlaskeyJP{};
    AddressableKeyEnum atlaskeyEN{};
    std::string spriteNameJP;
    std::string spriteNameEN;

    // In the current language.
    AddressableKeyEnum atlaskey() const;
    const std::string& spriteName() const;
  };

  std::vector<TutorialPageData> pagelist;
};

// Time.
inline constexpr float MODEL_TARGET_FRAMERATE = 30;
inline constexpr float MODEL_FIXED_FRAMERATE = 50;
inline constexpr float TARGET_FRAMERATE = 60;
inline constexpr int VSYNC_COUNT = 1;
inline constexpr float kReferenceFrame = 1 / MODEL_TARGET_FRAMERATE;
inline constexpr EnumArray<TIMESCALE, float, 6> TimeScaleTbl{{1, 2, 3, 5, 10, 20}};

// The board and the fall.
inline constexpr float kCellSize = 71.63636f;
inline constexpr int PUZZLE_MAX_WARPIDX = 11;
inline constexpr Vector2Int NullVector{-1, -1};
inline constexpr float GRAVITY = 7;
inline constexpr float MOVE_INIT_SPEED = 12;
inline constexpr float MOVE_SPEED_MAX = 80;
inline constexpr float BOUND_MUL = 0.186666f;
inline constexpr float BOUND_GRV = 5;
inline constexpr float NORMAL_CRUSH_FALLWAITTIME = 0.025f;
inline constexpr EnumArray<GRAVITY_DIR, Vector2Int> GravityTbl{{{{0, -1}, {-1, 0}, {1, 0}, {0, 1}}}};
inline constexpr EnumArray<GRAVITY_DIR, Vector3> GravityV3Tbl{{{{0, -1, 0}, {-1, 0, 0}, {1, 0, 0}, {0, 1, 0}}}};
inline constexpr EnumArray<GRAVITY_DIR, Vector3> BoundGrvTbl{
    {{{0, -BOUND_GRV, 0}, {-BOUND_GRV, 0, 0}, {BOUND_GRV, 0, 0}, {0, BOUND_GRV, 0}}}};
inline constexpr std::array OverlayLayers{PO_LAYER::OVERLAY, PO_LAYER::OVERLAY2};

constexpr Vector2Int CellsOf(PO_SIZE size) { return POSizeTbl[static_cast<size_t>(size)]; }

// The rules' numbers.
inline constexpr int FENNICK_MAKE_NUM = 3;
inline constexpr int FENNICK_TG_NUM = 7;
inline constexpr float FENNICKPOWER_THR = 100;
inline constexpr float FENNICKPOWER_ADDER = 1;
inline constexpr int MOVEPLUS_ADD_NUM = 2;
inline constexpr int MAXSHUFFLE = 200;
inline constexpr int MAGNET_EXIST_LIMIT = 7;
inline constexpr int PINCH_MOVENUM = 3;
inline constexpr int BANANA_NUM = 6;
inline constexpr int CRAYON_6_NUM = 6;
inline constexpr int CRAYON_6_SIDE_NUM = 3;
inline constexpr int BOOSTRUSH_MAX_WINCOUNT = 5;
inline constexpr int SPMIX_MATUNITSCORE = 300;
inline constexpr std::array MBCrushBonusKinds_MirrorBallxBomborMissile{MBCRUSH_BONUS_KIND::STRIPE_SIDE,
                                                                       MBCRUSH_BONUS_KIND::STRIPE_VERTICAL};

// The refill. A stage of n colours uses the first n.
inline constexpr float NORMAL_PO_RATIO = 100;
inline constexpr std::array FillPOTbl{PO_KIND::COLOR_R, PO_KIND::COLOR_G, PO_KIND::COLOR_B,
                                      PO_KIND::COLOR_Y, PO_KIND::COLOR_O, PO_KIND::COLOR_P};
inline constexpr std::array FillPORatioTbl{NORMAL_PO_RATIO, NORMAL_PO_RATIO, NORMAL_PO_RATIO,
                                           NORMAL_PO_RATIO, NORMAL_PO_RATIO, NORMAL_PO_RATIO};

// How the present carnival deals its three boxes into the refill, by the stage's number of colours.
struct PresentCarnivalBoxes {
  std::array<int, 3> BOXRATIO;
  int LIMITEXIST;
  int SPAWNLIMIT;
};
inline constexpr PresentCarnivalBoxes PRESENTCARNIVAL_4CL{{18, 9, 3}, 2, 30};
inline constexpr PresentCarnivalBoxes PRESENTCARNIVAL_5CL{{15, 9, 6}, 2, 25};
inline constexpr PresentCarnivalBoxes PRESENTCARNIVAL_6CL{{6, 12, 12}, 2, 20};
// No box comes onto a board with fewer colour and special pieces than this.
inline constexpr int PRESENTCARNIVAL_CAN_PC_FILL_PONUM = 15;

// Drawing order.
inline constexpr EnumArray<PO_LAYER, int, 4> OrderInLayerTbl{{100, 102, 104, 0}};
inline constexpr int SPEFFECT_ORDER_OFFSET = 30;
inline constexpr int ORDERINLAYER_CONDITIONDISPLAY = 4000;

// Asset addresses, as format strings.
inline constexpr std::string_view STAGEDATA_ADDRESS_FORMAT = "StageData{:06}";
inline constexpr std::string_view BOARDPARAMETERDATA_ADDRESS_FORMAT = "BoardParamterData{:06}";
inline constexpr std::string_view BGATLASADDRESS_FORMAT = "PuzzleBg{:03}Atlas";
inline constexpr std::string_view BGADDRESS_FORMAT = "PuzzleBg{:03}";
inline constexpr std::string_view PARTNERBGADDRESS_FORMAT = "PartnerBg{:03}";
inline constexpr std::string_view BGGRIDNAME = "BgGrid";

// Tile names of the exchange tables. A warp's number follows its prefix.
using TileNames = EnumArray<GRAVITY_DIR, std::string_view>;
inline constexpr std::string_view BG_TILENAME_NORMAL = "piece_back";
inline constexpr TileNames SPAWNPOINT{
    {"generater_piece_d", "generater_piece_l", "generater_piece_r", "generater_piece_u"}};
inline constexpr TileNames SPAWNPOINT_NOFALL{
    {"generater_piece_nofall_d", "generater_piece_nofall_l", "generater_piece_nofall_r", "generater_piece_nofall_u"}};
inline constexpr TileNames FALLPOINT{{"fall_piece_d", "fall_piece_l", "fall_piece_r", "fall_piece_u"}};
inline constexpr TileNames GRAVITY_TILENAME{
    {"gravity_cursor_d", "gravity_cursor_l", "gravity_cursor_r", "gravity_cursor_u"}};
inline constexpr std::string_view WARP_TILENAME_IN_FORMAT = "piece_wi";
inline constexpr std::string_view WARP_TILENAME_OUT_FORMAT = "piece_wo";

// Sprites of the board's atlas.
inline constexpr std::string_view SPRNAME_BUBBLE1 = "piece_barrier1";
inline constexpr std::string_view SPRNAME_BUBBLE2 = "piece_barrier2";
inline constexpr std::string_view SPRNAME_BUBBLE_MAKER1_ON = "piece_barrier_maker1";
inline constexpr std::string_view SPRNAME_BUBBLE_MAKER1_OFF = "piece_barrier_maker1_off";
inline constexpr std::string_view SPRNAME_BUBBLE_MAKER2_ON = "piece_barrier_maker2";
inline constexpr std::string_view SPRNAME_BUBBLE_MAKER2_OFF = "piece_barrier_maker2_off";
inline constexpr std::string_view SPRNAME_BOMBANDMISSILE_SIDE = "piece_bomb_and_stripe_side";
inline constexpr std::string_view SPRNAME_BOMBANDMISSILE_VERTICAL = "piece_bomb_and_stripe_vertical";
// By colour.
extern const std::map<PO_KIND, std::string> Bottle3SpriteNameTbl;
extern const std::map<PO_KIND, std::string> Bottle6SpriteNameTbl;
// By colour and by mirror ball.
extern const std::map<PO_KIND, AddressableKeyEnum> MirrorBallEffectTbl;

// The colour of each coloured wood box and jam cookie.
extern const KindMap POColorTbl;
// From a colour to its wood box or jam cookie of strength 1, 2 and 3.
extern const KindMap SpawnRandomWoodBoxColorTbl;
extern const KindMap SpawnRandomWoodBox2ColorTbl;
extern const KindMap SpawnRandomWoodBox3ColorTbl;
extern const KindMap SpawnRandomJAMCookieColorTbl;
extern const KindMap SpawnRandomJAMCookie2ColorTbl;
extern const KindMap SpawnRandomJAMCookie3ColorTbl;
// What a hit turns an obstacle into. One that has no entry is removed.
extern const KindMap PODamageTransTbl;
// The kinds that count together against a kind's limit on the board. Without an entry, a kind counts alone.
extern const std::map<PO_KIND, KindList> PoLimitCountSameKindTbl;

// The goals' names for stage designers.
extern const ByCondition<std::string_view> POConditionNames;
// The kinds whose crush counts for a goal. The first stands for it on the screen.
extern const ByCondition<KindList> POConditionKindExcnageTable;
// The same, with every strength.
extern const ByCondition<KindList> POConditionKindExchangeCountTable;
// The kinds whose crushed pieces fly into the goal's icon.
extern const ByCondition<KindList> POConditionKindInhaleTable;
// Where it is empty, the icon is that of the goal's first kind.
extern const ByCondition<std::string> POConditionIconNames;

// Wording keys.
inline constexpr EnumArray<PO_FORM, std::string_view> formNames{
    {"PUZZLE_FORM_NORMAL", "PUZZLE_FORM_FENNICK", "PUZZLE_FORM_MOVEPLUS"}};
extern const std::map<TUTORIAL_KIND, TutorialData> PieceTutorialDataTbl;

// Every member of PO_KIND, `NUM` included, and their names.
const KindList& POKindArray();
const std::vector<std::string_view>& POKindStringArray();

constexpr bool IsBetween(PO_KIND kind, PO_KIND first, PO_KIND last) { return kind >= first && kind <= last; }
constexpr PO_KIND KindAfter(PO_KIND kind, int steps) { return static_cast<PO_KIND>(static_cast<int>(kind) + steps); }
constexpr bool IsMissile(PO_KIND kind) { return kind == PO_KIND::MISSILE_H || kind == PO_KIND::MISSILE_V; }
constexpr bool IsMirrorBall(PO_KIND kind) { return IsBetween(kind, PO_KIND::MIRRORBALL_R, PO_KIND::MIRRORBALL_P); }
constexpr PO_KIND MirrorBallOf(PO_KIND color) { return KindAfter(PO_KIND::MIRRORBALL_R, static_cast<int>(color)); }
constexpr PO_KIND ColorOfMirrorBall(PO_KIND ball) { return KindAfter(ball, -static_cast<int>(PO_KIND::MIRRORBALL_R)); }

}  // namespace Define::Puzzle

// These appear on nearly every line of the puzzle.
using Define::Puzzle::CRUSHREASON;
using Define::Puzzle::GRAVITY_DIR;
using Define::Puzzle::PO_CONDITION_KIND;
using Define::Puzzle::PO_FORM;
using Define::Puzzle::PO_KIND;
using Define::Puzzle::PO_LAYER;
using Define::Puzzle::PO_PICFORM;
using Define::Puzzle::PO_SIZE;
using Define::Puzzle::PO_SPMIXKIND;

}  // namespace jorvel
