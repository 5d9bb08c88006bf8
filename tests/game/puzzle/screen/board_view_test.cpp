#include "engine/render/sprite_mask.h"
#include "engine/render/sprite_renderer.h"
#include "game/master/stages/puzzle_object_exchange_datas.h"
#include "game/puzzle/board/board_sketch.h"
#include "game/puzzle/screen/board/puzzle_board_view.h"
#include "game/puzzle/screen/board/puzzle_gravity_effect.h"
#include "game/puzzle/screen/board/score_numbers.h"
#include "game/ui/animation/animator_parameter.h"
#include "support/screen_test.h"

namespace jorvel {
namespace {

class BoardEffectTest : public ScreenTest {
 protected:
  // The sprites' names are not kept, so a number is told by its digits' places and orders.
  static std::vector<std::pair<float, int>> Digits(const Component& number) {
    std::vector<std::pair<float, int>> digits;
    for (const auto& digit : number.GetComponentsInChildren<SpriteRenderer>(true)) {
      if (digit->enabled()) digits.emplace_back(digit->transform().localPosition().x, digit->sortingOrder());
    }
    return digits;
  }
};

TEST_F(BoardEffectTest, ALinkScoreGrowsIntoTheNextDigitsAndGoesBackToItsPoolOnce) {
  using Shown = std::vector<std::pair<float, int>>;
  const auto pool = std::make_shared<PuzzleEffectPool>(SceneObject::Create("Cemetery")->transform());
  const Ref<PuzzleLinkScoreNums> number = Place(Key::PuzzleLinkScoreNums)->GetComponent<PuzzleLinkScoreNums>();
  int returns = 0;
  number->Init(Key::PuzzleLinkScoreNums, pool, [&] { ++returns; });
  number->Show(*Make<PuzzleBoardView>(), PO_KIND::COLOR_R, {}, 70, nullptr);
  EXPECT_EQ(Digits(*number), (Shown{{16, 5120}, {-16, 5121}}));
  number->AddScore(130, nullptr);
  EXPECT_EQ(Digits(*number), (Shown{{32, 5125}, {0, 5126}, {-32, 5127}}));

  StepSeconds(1);
  number->DestroyObject();
  EXPECT_EQ(returns, 1);
  EXPECT_TRUE(pool->Get(Key::PuzzleLinkScoreNums));
  EXPECT_FALSE(pool->Get(Key::PuzzleLinkScoreNums));
}

// An effect destroyed while it waits in the pool is not handed out again (the monkey found one, late in a stage).
TEST_F(BoardEffectTest, APooledEffectThatWasDestroyedIsNotHandedOut) {
  const auto pool = std::make_shared<PuzzleEffectPool>(SceneObject::Create("Cemetery")->transform());
  const Ref<SceneObject> kept = SceneObject::Create("Kept");
  const Ref<SceneObject> lost = SceneObject::Create("Lost");
  pool->Set(Key::PuzzleLinkScoreNums, *kept);
  pool->Set(Key::PuzzleLinkScoreNums, *lost);
  lost->Destroy();
  StepFrames();
  EXPECT_EQ(pool->Get(Key::PuzzleLinkScoreNums), kept);
  EXPECT_FALSE(pool->Get(Key::PuzzleLinkScoreNums));
}

// Many large scores at once, as when the moves left over turn into stripes, give one word at a time: the best.
TEST_F(BoardEffectTest, WordsOfPraiseComeOneAtATimeAndOnlyABetterOneTakesOver) {
  OpenScene("PuzzleScene");
  for (const Key key : {Key::PuzzleLinkScoreNums, Key::Ef_TextEffect01, Key::Ef_TextEffect02, Key::Ef_TextEffect03}) {
    Load<Prefab>(key);
  }
  const Ref<PuzzleBoardView> board = SceneObject::FindOfType<PuzzleBoardView>();
  const auto score = [&](int points, Vector2Int cell) {
    board->CreatePuzzlePoolObject(Key::PuzzleLinkScoreNums, PuzzleBoard::GetDefaultCoords(cell))
        ->GetComponent<PuzzleLinkScoreNums>()
        ->Show(*board, PO_KIND::COLOR_R, {}, points, nullptr);
    StepFrames(3);
  };
  const auto words = [&] {
    std::vector<std::string> shown;
    for (const auto& word : board->Pieces().GetComponentsInChildren<PuzzleScoreTextEffect>()) {
      shown.push_back(word->sceneObject().name());
    }
    return shown;
  };
  using Words = std::vector<std::string>;

  score(1600, {1, 1});
  score(1700, {7, 1});
  score(1100, {4, 4});
  EXPECT_EQ(words(), Words{"Ef_TextEffect02"});
  score(2600, {4, 6});
  EXPECT_EQ(words(), Words{"Ef_TextEffect03"});
  StepSeconds(2);
  EXPECT_EQ(words(), Words{});
  score(1100, {4, 4});
  EXPECT_EQ(words(), Words{"Ef_TextEffect01"}) << "once the last has gone, any word may show";
}

TEST_F(BoardEffectTest, APieceKeepsItsCallbackUntilAnotherAnimationIsAskedFor) {
  using enum Define::Anime::PO_ANIMIDX;
  using AnimatorParameter::PuzzleObjectGOAnimator;
  const Ref<PuzzleObjectGO> view = Place(Key::PuzzleObjectGO)->GetComponent<PuzzleObjectGO>();
  const auto animator = PuzzleObjectGOAnimator::Create<PuzzleObjectGOAnimator>(view->GetComponent<Animator>());
  std::string ended;
  view->ChangeAnime(TAP, [&] { ended += "first"; }, false);
  StepFrames(2);
  view->ChangeAnime(TAP, [&] { ended += "second"; }, false);
  StepSeconds(1);
  EXPECT_EQ(ended, "first");
  EXPECT_EQ(animator[0], PuzzleObjectGOAnimator::State::PuzzleObjectTap);

  view->ChangeAnime(SHAKE, {}, false);
  view->ChangeAnime(TAP, {}, false);
  StepFrames(2);
  EXPECT_EQ(view->GetNowAnime(), TAP) << "the later request of a frame counts";
}

TEST_F(BoardEffectTest, AGravityLightTurnsWithTheLineReportsItsEndAndCanBeSentAgain) {
  using enum GRAVITY_DIR;
  const GravityLine line{{{0, 2}, D}, {{0, 1}, D}, {{0, 0}, R}, {{1, 0}, R}, {{2, 0}, R}};
  const Ref<PuzzleGravityEffect> light = Make<PuzzleGravityEffect>();
  int ended = 0;
  for (int round = 0; round < 2; ++round) {
    light->StartEffect(line, 110, [&] { ++ended; });
    EXPECT_TRUE(light->IsBusy());
    EXPECT_TRUE(light->sceneObject().activeSelf());
    StepSeconds(0.4);
    EXPECT_LT(glm::distance(light->transform().localPosition(), PuzzleBoard::GetDefaultCoords({0, 0})), 15);
    StepSeconds(0.5);
    EXPECT_EQ(light->transform().localPosition(), PuzzleBoard::GetDefaultCoords({2, 0}));
    EXPECT_EQ(ended, round);
    // Its trail fades, and it goes dark but stays, to be sent again.
    StepSeconds(1.1);
    EXPECT_EQ(ended, round + 1);
    EXPECT_FALSE(light->IsBusy());
    EXPECT_FALSE(light->sceneObject().activeSelf());
    ASSERT_TRUE(light);
  }

  // Destroyed on its way, it still reports its end, once.
  light->StartEffect(line, 110, [&] { ++ended; });
  StepSeconds(0.2);
  light->sceneObject().Destroy();
  StepSeconds(2);
  EXPECT_EQ(ended, 3);
}

// A warp's mask, in the cell beyond its entrance or before its exit, reaches beyond that cell along the warp's way, but
// not into a neighbour that can hold a piece: those that are on their way through the warp would be hidden there.
TEST_F(BoardEffectTest, AWarpsMaskReachesBeyondItsCellButNotIntoOneThatCanHoldAPiece) {
  OpenScene("PuzzleScene");
  Load<PuzzleObjectExchangeDatas>(Key::PuzzleObjectExchangeData)->Initialize();
  for (const Key key : {Key::WarpMask, Key::WarpInObjectGO, Key::WarpOutObjectGO}) Load<Prefab>(key);
  PuzzleBoard board;
  board.Reset(PuzzleBoardUtil::CreateBgObjs(BoardSketch::Read({
      "?/wi0 # #     # #       # #       # #",
      "#     # ?/wo1 # #       # #       # #",
      "?/wo0 # ?     # #       # #       # #",
      "#     # ?     # ?/>/wi2 # ?/>/wo2 # #",
      "#     # ?     # #       # #       # #",
      "#     # #     # ?/>/wo3 # #       # ?/>/wi3",
      "#     # ?/wi1 # #       # #       # #",
  })));
  const Ref<PuzzleBoardView> view = SceneObject::FindOfType<PuzzleBoardView>();
  view->Draw(board);

  // Where each mask begins and ends along the warp's way, from the middle of its cell. Masks are 90 across and 144
  // along an upright way.
  struct Span {
    Vector2Int cell;
    int axis;
    float from, to;
  };
  using Define::Puzzle::kCellSize;
  const float half = kCellSize / 2, upright = 144 - kCellSize, sideways = 90 - kCellSize;
  const Span expected[] = {
      // Those of both ends of a warp that runs through one cell between two that hold pieces: cut to the cell.
      {{0, 5}, 1, -half, half},
      {{0, 5}, 1, -half, half},
      {{5, 3}, 0, -half, half},
      {{5, 3}, 0, -half, half},
      // Beside one such cell: moved off it.
      {{2, 6}, 1, -half, half + upright},
      {{2, -1}, 1, -half - upright, half},
      {{9, 1}, 0, -half, half + sideways},
      {{3, 1}, 0, -half - sideways, half},
  };
  const std::vector<Ref<SpriteMask>> masks = view->Pieces().GetComponentsInChildren<SpriteMask>();
  EXPECT_EQ(masks.size(), std::size(expected));
  for (const Span& span : expected) {
    const Vector3 middle = PuzzleBoard::GetDefaultCoords(span.cell);
    const int across = 1 - span.axis;
    const auto found = std::ranges::find_if(masks, [&](const Ref<SpriteMask>& mask) {
      const Vector3 at = mask->transform().localPosition();
      return std::abs(at[across] - middle[across]) < 0.01f && at[span.axis] > middle[span.axis] + span.from &&
             at[span.axis] < middle[span.axis] + span.to;
    });
    ASSERT_NE(found, masks.end()) << span.cell.x << ", " << span.cell.y;
    const Transform& mask = (*found)->transform();
    const float reach = (*found)->size()[span.axis] * mask.localScale()[span.axis] / 2;
    EXPECT_NEAR(mask.localPosition()[span.axis] - reach - middle[span.axis], span.from, 0.01f);
    EXPECT_NEAR(mask.localPosition()[span.axis] + reach - middle[span.axis], span.to, 0.01f);
    EXPECT_EQ(mask.localScale()[across], 1);
  }
}

}  // namespace
}  // namespace jorvel
