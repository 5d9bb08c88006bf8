/*
 * Builds the goal icons and help pages of a stage from its data and its board's. ShowIcons gets
 * each goal's picture from PictureOf and its number from the caller's tally or the stage. ShowHelp
 * loads the board record, has HelpPages choose the pages, and waits on the popup that shows them.
 * Both sides use the piece table in GameMain: it supplies pictures for goals without an icon name,
 * and the tutorial for each piece.
 */
#include "game/puzzle/screen/popups/clear_conditions.h"

#include "engine/render/sprite_atlas.h"
#include "engine/text/format.h"
#include "game/assets/res_manager.h"
#include "game/core/util/util.h"
#include "game/flow/game_main.h"
#include "game/master/stages/puzzle_stage_data.h"
#include "game/puzzle/board_parameter_data.h"
#include "game/puzzle/flow/load_record.h"
#include "game/puzzle/puzzle_util.h"
#include "game/puzzle/screen/condition_icon.h"
#include "game/story/tutorial/tutorial_image_popup.h"

namespace jorvel::ClearConditions {
namespace {

using Key = AddressableKeyEnum;
using Define::Puzzle::PO_CONDITION_KIND;
using Define::Puzzle::PO_KIND;
using Define::Puzzle::TUTORIAL_KIND;
using PageData = Define::Puzzle::TutorialData::TutorialPageData;

const PuzzleObjectDatas::PuzzleObjectData* FindPiece(PO_KIND kind) {
  const auto& pieces = GameMain::Statics().mPuzzleObjectDataArray;
  // The kind is the index into the table. A negative kind turns into a huge size_t and fails the
  // range check, so it also gives null.
  const auto index = static_cast<size_t>(kind);
  return index < pieces.size() ? pieces[index] : nullptr;
}

OrderedSet<TUTORIAL_KIND> PieceTutorials(const PuzzleStageData& stage, const BoardParameterData& board) {
  OrderedSet<TUTORIAL_KIND> tutorials;
  const auto note = [&](PO_KIND kind) {
    if (const auto* piece = FindPiece(kind)) tutorials.insert(piece->TutorialKind);
  };
  for (const auto& spawn : stage.mSPSpawnDatas) note(spawn.Kind);
  for (const PO_KIND kind : board.mAppearancePOKinds) note(kind);
  return tutorials;
}

}  // namespace

std::shared_ptr<Sprite> PictureOf(PO_CONDITION_KIND condition, const SpriteAtlas* atlas) {
  const std::string& name = Define::Puzzle::POConditionIconNames[condition];
  // A named icon comes from the atlas or not at all; there is no falling back to the piece.
  if (!name.empty()) return atlas ? atlas->GetSprite(name) : nullptr;
  const auto& kinds = PuzzleUtil::GetPOKindFromPOConditionKinds(condition);
  const auto* piece = kinds.empty() ? nullptr : FindPiece(kinds.front());
  if (!piece) return nullptr;
  // A piece without IconSprite must have at least one base sprite, since front() on an empty list
  // is undefined.
  return piece->IconSprite ? piece->IconSprite : piece->baseSprites.front();
}

Task<> ShowIcons(Ref<Transform> grid, std::shared_ptr<const PuzzleStageData> stage, GoalsLeft left) {
  // The old icons go before the loads, so the grid is empty while they run and stays so if the
  // prefab or the stage is missing.
  Util::DestroyAllChildren(grid);
  const auto prefab = co_await ResManager::Instance().Load<Prefab>(Key::ConditionIconL);
  const auto atlas = co_await ResManager::Instance().Load<SpriteAtlas>(Key::PuzzleBoardAtlas);
  if (!prefab || !stage) co_return;
  for (const auto& condition : stage->mClearConditions) {
    const auto icon = ResManager::InstantiateGameObject(prefab, grid)->GetComponent<PuzzleConditionIcon>();
    icon->SetSprite(PictureOf(condition.ConditionKind, atlas.get()));
    const auto open = left.find(condition.ConditionKind);
    if (open != left.end()) {
      icon->SetValue(open->second);
      // With 3 left the number shows and the tick does not; with 0 it is the reverse.
      icon->mNumText->sceneObject().SetActive(open->second > 0);
      icon->ShowCheckMark(open->second == 0);
    } else {
      condition.NeedNum != 0 ? icon->SetValue(condition.NeedNum) : icon->SetAllStr();
    }
  }
}

std::vector<PageData> HelpPages(const PuzzleStageData& stage, const BoardParameterData& board) {
  using enum Define::TutorialFlag::Id;
  using Define::TutorialFlag::TutorialDataTbl;
  std::vector<PageData> pages;
  const auto append = [&](const auto& table, auto id) {
    const auto found = table.find(id);
    if (found != table.end()) std::ranges::copy(found->second.pagelist, std::back_inserter(pages));
  };
  // Depends on the enum's order: every condition up to COLOR_P is taken as a colour.
  const auto isColour = [](const auto& goal) { return goal.ConditionKind <= PO_CONDITION_KIND::COLOR_P; };

  if (std::ranges::any_of(stage.mClearConditions, isColour)) append(TutorialDataTbl, PUZZLE_PIECE);
  if (board.mGrvEffectExist) append(TutorialDataTbl, PUZZLE_GRAVITY);
  if (board.mWarpExist) append(TutorialDataTbl, PUZZLE_WARP);
  for (const TUTORIAL_KIND kind : PieceTutorials(stage, board)) append(Define::Puzzle::PieceTutorialDataTbl, kind);
  // An id missing from its table adds nothing, so the fallback tests the pages gathered and not
  // the conditions above.
  if (pages.empty()) append(TutorialDataTbl, PUZZLE_PIECE);
  return pages;
}

Task<> ShowHelp(std::shared_ptr<const PuzzleStageData> stage) {
  if (!stage) co_return;
  // D6 pads the number with zeros: board 42 loads the record ending in 000042.
  const auto board = co_await LoadRecord<BoardParameterData>({}, Format("BoardParamterData{0:D6}", stage->BoardID));
  std::vector<TutorialImagePopup::Page> pages;
  // If the board fails to load, a default record still leaves the pages for the goals and the
  // spawned pieces.
  std::ranges::transform(HelpPages(*stage, board ? *board : BoardParameterData{}), std::back_inserter(pages),
                         TutorialImagePopup::Page::From);
  co_await PopupManager::Instance().ShowAndWait<TutorialImagePopup>(
      Key::TutorialImagePopup, PopupManager::CloseType::Back,
      [pages](TutorialImagePopup& popup) { popup.InitPopup(pages, true); });
}

}  // namespace jorvel::ClearConditions
