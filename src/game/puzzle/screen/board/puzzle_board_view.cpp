/*
 * Builds and clears what is seen of the board: tiles, markers, warp masks, piece views and
 * effects, and converts between cells, screen and board positions. Views and effects are taken
 * from pools filled ahead of time and made from prefabs only when a pool is empty; a missing
 * prefab yields null and the object is left out. Awake must come first, as it creates the pools.
 * LayOut must precede Show, which fits the board into the measured room, and the layout it stores
 * is what KeepOnScreen reads afterwards.
 */
#include "game/puzzle/screen/board/puzzle_board_view.h"

#include "engine/prefab/fields.h"
#include "engine/prefab/prefab.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_mask.h"
#include "engine/render/tilemap.h"
#include "engine/tween/tween.h"
#include "game/assets/res_manager.h"
#include "game/flow/game_main.h"
#include "game/puzzle/pieces/puzzle_object.h"
#include "game/puzzle/puzzle_util.h"

namespace jorvel {

using namespace Define::Puzzle;
using Key = AddressableKeyEnum;

namespace {

constexpr float kEntranceSeconds = 0.5f;
// How far a fall point's marker is drawn back towards the board.
constexpr float kFallPointInset = 20;

// Markers are drawn for gravity that pulls down.
constexpr EnumArray<GRAVITY_DIR, float> kMarkerTurn{{0, 270, 90, 180}};
// Indexed by the enum's own order, like the turns above, so reordering GRAVITY_DIR means
// reordering both tables.
constexpr EnumArray<GRAVITY_DIR, Vector3> kDownhill{{Vector3(0, -1, 0), {-1, 0, 0}, {1, 0, 0}, {0, 1, 0}}};

// The grid's tile maps, each with the sprite that it puts under every playable cell. They overlap into a frame.
constexpr std::pair<std::string_view, std::string_view> kTileLayers[] = {
    {"Edge", "piece_back_edge"}, {"Rim", "piece_back_rim"}, {"Cells", "piece_back"}};

// Sets everything anew, since an object from a pool may still carry the turn and scale of its last
// use.
void Place(Transform& object, Transform& parent, Vector3 position) {
  object.SetParent(parent, false);
  object.SetLocalPosition(position);
  object.SetLocalEulerAngles({});
  object.SetLocalScale(1);
}

}  // namespace

// Without loaded curves the tween keeps the easing it has. With them, a kind that is absent from
// the dictionary throws.
Tween EaseByCurve(const Tween& tween, CustomCurves::KIND curve) {
  const auto curves = GameMain::Statics().mCustomCurves;
  return curves ? tween.Ease(curves->mCurvesDict.at(curve).Curve) : tween;
}

REGISTER_COMPONENT(PuzzleBoardView);

void PuzzleBoardView::Describe(ComponentFields<PuzzleBoardView>& f) {
  f("mCamera", &PuzzleBoardView::mCamera);
  f("mBoard", &PuzzleBoardView::mBoard);
  f("mPuzzleObjectParent", &PuzzleBoardView::mPuzzleObjectParent);
  f("mPuzzleBgParent", &PuzzleBoardView::mPuzzleBgParent);
  f("mGOCemetery", &PuzzleBoardView::mGOCemetery);
}

void PuzzleBoardView::Awake() {
  mPuzzleObjectGOPool.emplace(mGOCemetery);
  // Shared because each effect is handed the pool when it starts, and so can outlast a single call
  // from the view.
  mPuzzleEffectPool = std::make_shared<PuzzleEffectPool>(mGOCemetery);
}

// Takes only assets that are already in the cache, and gives null for others, which callers have
// to check.
Ref<SceneObject> PuzzleBoardView::Make(Key key, Transform& parent, Vector3 position) {
  const auto prefab = ResManager::Instance().GetAddressableCacheAsset<Prefab>(key);
  if (!prefab) return nullptr;
  const Ref<SceneObject> object = ResManager::InstantiateGameObject(prefab, parent);
  object->transform().SetLocalPosition(position);
  return object;
}

void PuzzleBoardView::LayOut(Vector2 uiSize) {
  mRoom = MeasureBoardRoom(uiSize);
  mRoom.rootScale = transform().localScale();
}

// Fills the pools before play, so that pieces and effects can appear without instantiating a
// prefab. An effect needed several times at once should be listed as often.
void PuzzleBoardView::FillPools(int pieceViews, std::span<const Key> effects) {
  for (int i = 0; i < pieceViews; ++i) {
    if (const auto view = Make(Key::PuzzleObjectGO, *mGOCemetery)) {
      mPuzzleObjectGOPool->Set(*view->GetComponent<PuzzleObjectGO>());
    }
  }
  for (const Key key : effects) {
    if (const auto effect = Make(key, *mGOCemetery)) mPuzzleEffectPool->Set(key, *effect);
  }
}

void PuzzleBoardView::Clear() {
  // A slide or an entrance still running would go on moving the board after it has been put back.
  Tweens::Of(mBoard).Kill();
  // Sparks that have yet to set off.
  Tweens::Of(mPuzzleObjectParent).Kill();
  mBoard->SetLocalPosition(boardMoveR);
  // These refer to markers that are destroyed below.
  mWarpGOArray.clear();
  // Walks a copy, because the children leave their parent during the loop. Piece views go back to
  // their pool.
  for (const Ref<Transform>& child : mPuzzleObjectParent->CopyChildren()) {
    if (const auto view = child->GetComponent<PuzzleObjectGO>()) {
      DestroyPuzzleObjectGO(*view);
    } else {
      // An effect may be in mid-flight, so it is not kept.
      child->sceneObject().Destroy();
    }
  }
  for (const Ref<Transform>& child : mPuzzleBgParent->CopyChildren()) child->sceneObject().Destroy();
}

void PuzzleBoardView::Draw(const PuzzleBoard& board) {
  DrawTiles(board);
  for (const PuzzleBgObject& cell : board.Background()) {
    if (cell.IsCollectable()) Mark(Key::FallPoint, cell, -kFallPointInset);
    if (cell.mWarpKind != WARP_KIND::NONE) MarkWarp(board, cell);
  }
}

void PuzzleBoardView::DrawTiles(const PuzzleBoard& board) {
  const Ref<SceneObject> grid = Make(Key::DefaultBgGridForGame, *mPuzzleBgParent);
  if (!grid) return;
  for (const auto& [layer, spriteName] : kTileLayers) {
    const Ref<Tilemap> tiles = grid->transform().Find(layer)->GetComponent<Tilemap>();
    const std::shared_ptr<Sprite> sprite = PuzzleUtil::GetPuzzleSprite(spriteName);
    for (const PuzzleBgObject& cell : board.Background()) {
      // Cells count from a corner while the tiles are centred: on a field 10 wide, column 0 goes
      // to tile -5. CellAt adds the same half back.
      if (cell.mIsPlacable) tiles->SetTile(cell.mBoardPos - PuzzleBoard::mFieldSize / 2, sprite);
    }
  }
}

void PuzzleBoardView::MarkWarp(const PuzzleBoard& board, const PuzzleBgObject& end) {
  const Ref<SceneObject> marker = Mark(end.IsWarpIn() ? Key::WarpInObjectGO : Key::WarpOutObjectGO, end, 0);
  if (marker) mWarpGOArray.emplace(end.mWarpIndex, marker->transform().Find("Base"));
  const Vector2Int downhill = GravityTbl[end.mGravityDir];
  // Beyond the entrance is downhill, before the exit is uphill, hence the opposite signs.
  SetWarpMask(board, end.IsWarpIn() ? end.mBoardPos + downhill : end.mBoardPos - downhill, end.mGravityDir);
}

// The mask hides a piece on its way through a warp, in the cell beyond the entrance or before the exit. Along the way
// it reaches beyond that cell, to hide what of the piece's picture overhangs it, but not into a neighbour that can hold
// a piece: there it would hide the pieces that pass through the warp before they reach it.
void PuzzleBoardView::SetWarpMask(const PuzzleBoard& board, Vector2Int cell, GRAVITY_DIR dir) {
  const Ref<SceneObject> mask = Make(Key::WarpMask, *mPuzzleObjectParent, PuzzleBoard::GetDefaultCoords(cell));
  if (!mask) return;
  // Left and right gravity move pieces along x, the other two along y.
  const int axis = dir == GRAVITY_DIR::L || dir == GRAVITY_DIR::R ? 0 : 1;
  const Vector2Int along = axis == 0 ? Vector2Int(1, 0) : Vector2Int(0, 1);
  const bool before = board.IsPlacableBG(cell - along), after = board.IsPlacableBG(cell + along);
  const float length = mask->GetComponent<SpriteMask>()->size()[axis];
  Transform& place = mask->transform();
  // Take a mask 150 long and cells of 100. With neighbours on both sides it is scaled by 100 / 150
  // to fit the cell. With one, it keeps its length and moves 25 away from that neighbour, so its
  // near edge lies on the cell's border. With none it stays centred and overhangs both ends.
  if (before && after) {
    Vector3 scale(1);
    scale[axis] = kCellSize / length;
    place.SetLocalScale(scale);
  } else if (before || after) {
    Vector3 position = place.localPosition();
    position[axis] += (before ? 1 : -1) * (length - kCellSize) / 2;
    place.SetLocalPosition(position);
  }
}

// On the cell, turned with its gravity and moved that far downhill.
Ref<SceneObject> PuzzleBoardView::Mark(Key key, const PuzzleBgObject& cell, float along) {
  // A negative distance goes uphill: a fall point under downward gravity sits 20 above the centre
  // of its cell.
  const Vector3 position = PuzzleBoard::GetDefaultCoords(cell.mBoardPos) + kDownhill[cell.mGravityDir] * along;
  const Ref<SceneObject> marker = Make(key, *mPuzzleObjectParent, position);
  if (marker) marker->transform().SetLocalEulerAngles({0, 0, kMarkerTurn[cell.mGravityDir]});
  return marker;
}

void PuzzleBoardView::PlayWarpingAnimation(int warpIndex) {
  for (const auto& [index, ring] : mWarpGOArray) {
    // The walk does not end at the first match, so every marker kept under this index pulses.
    if (index != warpIndex) continue;
    Tweens::Of(ring).Kill();
    // A pulse cut short leaves the ring enlarged, and the next would then start from that size.
    // Two yoyo loops take it to 1.4 and back in 0.3 seconds.
    ring->SetLocalScale(1);
    ring->TweenScale({1.4f, 1.4f, 1}, 0.15f).Ease(Ease::OutSine).Loops(2, LoopType::Yoyo);
  }
}

void PuzzleBoardView::Show(const BoardExtent& extent, bool retry, Callback<> finished) {
  mLayout = BoardLayout(extent, mRoom);
  const Vector3 scale(mLayout.mBoardScale, mLayout.mBoardScale, 1);
  // The offset is in the board's own units, so it shrinks with the board: 10 at a scale of 0.5
  // moves it by 5.
  const Vector3 home = mLayout.offset * scale;
  // A retry grows the board in place and reports at once, while the growth still runs. A first
  // showing reports only when the slide has ended.
  if (retry) {
    mBoard->SetLocalPosition(home);
    mBoard->SetLocalScale({0.01f, 0.01f, 1});
    mBoard->TweenScale(scale, kEntranceSeconds).Ease(Ease::OutBack);
    return finished();
  }
  // Starts one full shift away and slides back by the same amount, so it ends exactly at home.
  mBoard->SetLocalPosition(home + boardMoveR);
  mBoard->SetLocalScale(scale);
  Slide(-boardMoveR, kEntranceSeconds, std::move(finished));
}

void PuzzleBoardView::Slide(Vector3 by, float seconds, Callback<> finished) {
  // Relative to where the board is when it starts, so the caller gives a distance and not a
  // target.
  mBoard->TweenLocalMove(by, seconds).Relative().Ease(Ease::OutSine).OnComplete(std::move(finished));
}

void PuzzleBoardView::Jolt() {
  // Two jolts in quick succession must not run on top of each other.
  Tweens::Of(transform()).Kill(true);
  transform().TweenShakePosition({10, 10, 0}, 0.35f, 24);
}

// Uses a pooled view if there is one. If none can be made either, the piece is left without a
// view.
void PuzzleBoardView::CreatePuzzleObjectGO(PuzzleObject& piece) {
  Ref<PuzzleObjectGO> view = mPuzzleObjectGOPool->Get();
  if (!view) {
    const Ref<SceneObject> made = Make(Key::PuzzleObjectGO, *mPuzzleObjectParent);
    if (!made) return;
    view = made->GetComponent<PuzzleObjectGO>();
  }
  Place(view->transform(), *mPuzzleObjectParent, {});
  piece.SetGO(&*view);
  view->Setup(*this);
}

void PuzzleBoardView::DestroyPuzzleObjectGO(PuzzleObjectGO& view) {
  // The view is reset before the pool gets it, so the next piece does not receive it in its old
  // state.
  view.ToRecycle();
  mPuzzleObjectGOPool->Set(view);
}

// When null is returned the callback has not been passed on and will not be called, so a caller
// that waits for it has to check the result.
Ref<PuzzlePoolObject> PuzzleBoardView::CreatePuzzlePoolObject(Key key, Vector3 position, Callback<> finished) {
  Ref<SceneObject> object = mPuzzleEffectPool->Get(key);
  if (!object) object = Make(key, *mPuzzleObjectParent);
  if (!object) return nullptr;
  Place(object->transform(), *mPuzzleObjectParent, position);
  const Ref<PuzzlePoolObject> effect = object->GetComponent<PuzzlePoolObject>();
  // The effect gets its key and the pool, which is what it needs to be returned under the right
  // key.
  effect->Init(key, mPuzzleEffectPool, std::move(finished));
  return effect;
}

Ref<PuzzlePoolObject> PuzzleBoardView::Attach(Key key, Transform& parent) {
  const Ref<PuzzlePoolObject> effect = CreatePuzzlePoolObject(key, {});
  // The local position is already zero and is kept, so the effect sits at the new parent's origin.
  if (effect) effect->transform().SetParent(parent, false);
  return effect;
}

float PuzzleBoardView::KeepOnScreen(float x, float halfWidth) const {
  // With limits of -500 and 500, an x of 480 and a half width of 50 give 450. For something wider
  // than the room the left limit wins, as it is applied last.
  return std::max(std::min(x, mLayout.mPuzzleObjectScreenLimitXMax - halfWidth),
                  mLayout.mPuzzleObjectScreenLimitXMin + halfWidth);
}

std::optional<Vector3> PuzzleBoardView::PositionOf(Ref<Transform> hudPart) const {
  if (!hudPart) return std::nullopt;
  // The depth of the HUD is dropped, so the point lies in the plane of the pieces.
  return Vector3(Vector2(mPuzzleObjectParent->InverseTransformPoint(hudPart->position())), 0);
}

Vector2Int PuzzleBoardView::CellAt(Vector2 screenPosition) const {
  const Vector2 local = mPuzzleObjectParent->InverseTransformPoint(mCamera->ScreenToWorldPoint({screenPosition, 0}));
  // Rounds to the nearest cell centre: with cells of 100 on a field of 10 by 10, the point (130,
  // -40) gives (1, 0) and so the cell (6, 5). The result is not limited to the board, so a point
  // beside it gives a cell outside.
  return Vector2Int(glm::round(local / PuzzleBoard::mCellSize)) + PuzzleBoard::mFieldSize / 2;
}

Vector2 PuzzleBoardView::ScreenPositionOf(Vector2Int cell) const {
  return mCamera->WorldToScreenPoint(mPuzzleObjectParent->TransformPoint(PuzzleBoard::GetDefaultCoords(cell)));
}

}  // namespace jorvel
