// The bird gauge with its birds, and the bubble makers.
#include "game/puzzle/puzzle_game.h"
#include "game/puzzle/puzzle_util.h"

namespace jorvel {

using namespace Define::Puzzle;

namespace {

constexpr float kPowerLead = 0.5f;
// Between two pieces that change, and between two birds.
constexpr float kBirdInterval = 0.05f;
// A spark lands as its piece finishes changing.
constexpr float kSparkTail = 0.25f;

}  // namespace

void PuzzleGame::AddFennickPower(float adder) {
  if (mClinchedWin || !mFennickPowerEnable) return;
  // The boosted amount loses its fraction before it is added: 3 with a booster of 1.5 gives 4, not
  // 4.5. The gauge stops at the threshold, so any surplus is lost.
  mFennickPower = std::min(mFennickPower + std::trunc(mPuzzleFennickChargeBoosterValue * adder), FENNICKPOWER_THR);
}

// A full gauge is not enough, there must also be a piece that can change. While one run is going
// on, a second cannot start.
bool PuzzleGame::CheckFennickPower() const {
  if (!mFennickPowerEnable || mFennickPowerDoing || mFennickPower < FENNICKPOWER_THR) return false;
  return std::ranges::any_of(mBoard.GetPuzzleObjects(), &PuzzleObject::CanFennickMakeTarget);
}

// Calls finished exactly once: at once with false if no piece could be changed, which leaves the
// gauge as it was, or with true after the last change.
void PuzzleGame::FennickPower(Callback<bool> finished) {
  const std::optional<float> duration = MakeFennickPOs(FENNICK_MAKE_NUM, 0);
  mFennickPowerDoing = duration.has_value();
  if (!duration) return finished(false);

  mPresenter->FennickPowerStart();
  mPresenter->PlaySound(AddressableKeyEnum::JV_SE_069);
  AddPuzzleInvoke(*duration, [this, finished] {
    mFennickPowerDoing = false;
    // Emptied only at the end, so until then mFennickPowerDoing is what holds CheckFennickPower()
    // back.
    mFennickPower = 0;
    finished(true);
  });
}

// In random order, but led by one that the player can tap.
PieceList PuzzleGame::ChooseFennickPOs() const {
  PieceList pieces;
  // This tutorial step takes its pieces from fixed cells, without asking CanFennickMakeTarget().
  if (mSTutorialKind == STutorialKind::FENNICK && mSTutorialState == 1) {
    for (const Vector2Int& cell : ST_Fennick_FKPOTable) {
      if (PuzzleObject* piece = mBoard.GetPuzzleObject(cell)) pieces.push_back(piece);
    }
  } else {
    for (const PieceList& link : mLinks.POLinks())
      std::ranges::copy_if(link, std::back_inserter(pieces), &PuzzleObject::CanFennickMakeTarget);
  }

  pieces = PuzzleUtil::Shuffle(std::move(pieces));
  const auto grouped = std::ranges::find_if(pieces, [&](const PuzzleObject* piece) {
    const PieceList* link = mLinks.GetPOLink(*piece);
    return link && link->size() >= 2;
  });
  // Moves the first piece with a linked neighbour to the front and keeps the order of the rest: a,
  // b, G, c becomes G, a, b, c. MakeFennickPOs() cuts the list from the back, so this piece
  // survives any count of one or more.
  if (grouped != pieces.end()) std::rotate(pieces.begin(), grouped, grouped + 1);
  return pieces;
}

std::optional<float> PuzzleGame::MakeFennickPOs(int count, float delay) {
  PieceList pieces = ChooseFennickPOs();
  if (pieces.empty()) return std::nullopt;
  pieces.resize(std::min<size_t>(pieces.size(), count));

  // With no delay and three pieces, the changes come at 0.55, 0.60 and 0.65 seconds, and the
  // returned 0.70 is one interval after the last.
  float wait = delay + kPowerLead + kBirdInterval;
  for (PuzzleObject* piece : pieces) {
    // A skip leaves out the flight only. The change of form is still requested, with the same
    // timing.
    if (!IsSkipping()) mPresenter->FlyFennickPower(PuzzleBoard::GetDefaultCoords(piece->mBoardPos), wait + kSparkTail);
    piece->OnChangeFormRequest(PO_FORM::FENNICK, CRUSHREASON::FENNICKPOWER, wait);
    wait += kBirdInterval;
  }
  return wait;
}

// False means that there was no target and nothing was started. The bird itself is never a target.
bool PuzzleGame::CrushSP_Fennick(const PuzzleObject& bird, int count, float delay) {
  PieceList targets = mBoard.GetPuzzleObjects();
  std::erase_if(targets, [&](const PuzzleObject* piece) { return piece == &bird || !piece->CanFennickTarget(); });
  if (targets.empty()) return false;
  targets = PuzzleUtil::Shuffle(std::move(targets));
  targets.resize(std::min<size_t>(targets.size(), count));

  // Each hit comes with its bird, and nothing falls until just after the last.
  float flight = delay + kBirdInterval;
  // With no delay and three targets the hits come at 0.05, 0.10 and 0.15 seconds and the end is
  // 0.25. Each effect is given the time left until then, 0.20, 0.15 and 0.10, so all of them end
  // together.
  const float end = flight + kBirdInterval * static_cast<float>(targets.size() + 1);
  const Vector2Int from = bird.mBoardPos;
  bool facesLeft = false;
  for (const PuzzleObject* target : targets) {
    const Vector2Int to = target->mBoardPos;
    // A target in the bird's own column gives no direction, so the facing of the previous flight
    // is kept.
    if (to.x != from.x) facesLeft = to.x < from.x;
    if (!IsSkipping())
      mPresenter->FlyFennick(PuzzleBoard::GetDefaultCoords(from), PuzzleBoard::GetDefaultCoords(to), flight, facesLeft);
    CrushSPEffect(
        {PuzzleUtil::GetTriggerUniqueNumber(), PuzzleUtil::GetCrushUniqueNumber(), nullptr, flight, end - flight}, to);
    flight += kBirdInterval;
  }
  mPresenter->PlaySound(AddressableKeyEnum::JV_SE_069);
  return true;
}

// They stop once there are bubbles enough for the goal.
bool PuzzleGame::IsCanMakeBubbleMaker() const {
  constexpr auto kGoal = PO_CONDITION_KIND::BUBBLE;
  const int need = mCounters.mPOConditionKindNeedNums[kGoal];
  // Without such a goal the need is below one and this test is passed over. With a need of 10,
  // counts of 4 and 6 are enough to stop the makers.
  if (need >= 1 && mCounters.mPOConditionKindNums[kGoal] + mCounters.mConditionCrushNums[kGoal] >= need) return false;
  return !mBoard.GetCanMakePlaces(OverlayLayers, DataOf(PO_KIND::BUBBLE1).mSize).empty();
}

PuzzleObject* PuzzleGame::MakeRandomPlacePO(PO_KIND kind, PO_LAYER layer, std::span<const PO_LAYER> freeLayers,
                                            float delay) {
  const std::vector<Vector2Int> places = mBoard.GetCanMakePlaces(freeLayers, DataOf(kind).mSize);
  // Returns before AddSpawnNum(), so a piece that found no place is not counted as spawned.
  if (places.empty()) return nullptr;
  mCounters.AddSpawnNum(kind, kind);
  return &CreatePuzzleObject(kind, PO_FORM::NORMAL, PuzzleUtil::Pick(places), layer, delay);
}

void PuzzleGame::UpdateBubbleMaker() {
  const bool working = IsCanMakeBubbleMaker();
  // The pieces are touched only in the step in which the answer changes.
  if (std::exchange(mLastCanMakeBarrier, working) == working) return;
  for (PuzzleObject* piece : mBoard.GetPuzzleObjects()) {
    if (!piece->IsBubbleMaker()) continue;
    // Set before ChangeWaitAnime(), so the animation can go by the new value.
    piece->mFunctionEnable = working;
    piece->ChangeWaitAnime();
  }
}

}  // namespace jorvel
