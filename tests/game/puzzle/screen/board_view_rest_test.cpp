// What moves on a settled board of its own shows a new pose only as often as a player could tell one from the last.
#include <functional>

#include "engine/render/sprite_renderer.h"
#include "game/puzzle/puzzle_game.h"
#include "game/puzzle/screen/board/puzzle_object_go.h"
#include "support/launch_test.h"
#include "tools/drive/screen_reader.h"

namespace jorvel {
namespace {

// What a motion showed in some frames: how far it went, how often it showed a new pose, and its longest step.
struct Poses {
  float swing = 0;
  int changes = 0;
  float longest = 0;
};

class BoardViewRestTest : public LaunchTest {
 protected:
  // A board of dolls, settled, with five fall points under its bottom row.
  void SettleOnBoardOfDolls() {
    LaunchIdle();
    Play("sketch 30 DOLL_A:1; S S S S S; r D g g b; y b y g r; X X X X X\nwait 3");
    const Ref<PuzzleGame> game = SceneObject::FindOfType<PuzzleGame>();
    Until([&] { return game->CanClickTimingForEvaluation(); });
  }

  // What `read` gives over the next `frames` frames.
  Poses Watch(const std::function<float()>& read, int frames) {
    Poses poses;
    float last = read();
    float lowest = last;
    float highest = last;
    int looks = 0;
    Until([&] {
      const float value = read();
      poses.changes += value != last;
      poses.longest = std::max(poses.longest, std::abs(value - last));
      lowest = std::min(lowest, value);
      highest = std::max(highest, value);
      last = value;
      return ++looks > frames;
    });
    poses.swing = highest - lowest;
    return poses;
  }

  Poses WatchHeight(const Transform& moved, int frames) {
    return Watch([&] { return moved.localPosition().y; }, frames);
  }

  // In degrees, from -180 to 180.
  Poses WatchTurn(const Transform& turned, int frames) {
    return Watch(
        [&] {
          const float degrees = turned.localEulerAngles().z;
          return degrees > 180 ? degrees - 360 : degrees;
        },
        frames);
  }

  static Ref<SceneObject> FindFennick() {
    const std::vector<Ref<SceneObject>> birds = ScreenReader::FindByEnding("Fennick/Bird");
    return birds.size() == 1 ? birds.front() : Ref<SceneObject>();
  }
};

// The arrows under the bottom row, where a doll leaves the board, bob by a few pixels a second, showing of the poses
// at twenty a second those that have moved about a pixel since the last.
TEST_F(BoardViewRestTest, TheFallPointsArrowsBobByPosesOfAboutAPixel) {
  SettleOnBoardOfDolls();
  const std::vector<Ref<SceneObject>> arrows = ScreenReader::FindByEnding("Arrow");
  ASSERT_EQ(arrows.size(), 5u);
  // Two seconds of frames.
  const Poses poses = WatchHeight(arrows.front()->transform(), 120);
  // The whole swing, 12 poses in each 1.2 s where twenty a second would be 40 in two seconds.
  EXPECT_NEAR(poses.swing, 7, 0.01f);
  EXPECT_LE(poses.changes, 21);
  EXPECT_GE(poses.changes, 19);
  // 1.2 pixels at 1,080 pixels tall.
  EXPECT_LE(poses.longest, 1.57f);
}

// Fennick stirs in his gauge while the board waits, at ten poses a second.
TEST_F(BoardViewRestTest, FennickStirsInHisGaugeAtTenPosesASecond) {
  SettleOnBoardOfDolls();
  const Ref<SceneObject> bird = FindFennick();
  ASSERT_TRUE(bird && bird->activeInHierarchy());
  // Two seconds of frames, two whole bobs: 20 poses where twenty a second would be 40.
  const Poses poses = WatchHeight(bird->transform(), 120);
  EXPECT_GT(poses.swing, 4.7f);
  EXPECT_LE(poses.changes, 21);
  EXPECT_GE(poses.changes, 19);
  // 1.2 pixels at 1,080 pixels tall.
  EXPECT_LE(poses.longest, 1.55f);
}

// A hinted piece squashes and bounces as sixty poses a second show it, but holds a pose while those after it stay
// within 0.8 pixels of it, as in the bounce's slow turns: 36 new poses in the 54 steps of its bounce.
TEST_F(BoardViewRestTest, AHintedPieceHoldsEachPoseOfItsBounceUntilItHasMovedMostOfAPixel) {
  LaunchIdle();
  Play("sketch 30 DOLL_A:1; S S S S S; r D g g b; y b y g r; X X X X X\nwait 1");
  const Ref<PuzzleGame> game = SceneObject::FindOfType<PuzzleGame>();
  Until([&] { return game->CanClickTimingForEvaluation(); });
  struct Watched {
    const Transform* base;
    Vector3 scale;
    float y;
    int poses = 0;
  };
  std::vector<Watched> pieces;
  for (const Ref<PuzzleObjectGO>& piece : SceneObject::FindAllOfType<PuzzleObjectGO>()) {
    const Transform& base = piece->mBaseSpriteRender->transform();
    pieces.push_back({&base, base.localScale(), base.localPosition().y});
  }
  // The first hint comes 6 s after the board settles, and the next 3 s after it: 7.5 s of frames hold one bounce.
  int frames = 0;
  Until([&] {
    for (Watched& piece : pieces) {
      const Vector3 scale = piece.base->localScale();
      const float y = piece.base->localPosition().y;
      piece.poses += scale != piece.scale || y != piece.y;
      piece.scale = scale;
      piece.y = y;
    }
    return ++frames > 450;
  });
  const auto most = std::ranges::max(pieces, {}, &Watched::poses).poses;
  // At sixty poses a second, 54.
  EXPECT_LE(most, 37);
  EXPECT_GE(most, 34);
}

// Past the sixtieth stage the gauge starts empty, and Fennick perches: a turn of 8 degrees and back in every 2.4 s, at
// thirty poses a second.
TEST_F(BoardViewRestTest, PastTheSixtiethStageFennickPerchesAtThirtyPosesASecond) {
  LaunchIdle();
  // The first board on which the gauge counts teaches it, and fills it for the lesson; the board opened again starts it
  // empty.
  Play("progress 1002002\nstage 1002002\nuntil popup TutorialImagePopup");
  for (int page = 1; page <= 4; ++page) Play("tap BtnNext\nwait 1");
  Play("tap BtnOK\nwait 3\nstage 1002002\nwait 3");
  const Ref<PuzzleGame> game = SceneObject::FindOfType<PuzzleGame>();
  Until([&] { return game->CanClickTimingForEvaluation(); });
  ASSERT_EQ(game->mFennickPower, 0);
  const Ref<SceneObject> bird = FindFennick();
  ASSERT_TRUE(bird && bird->activeInHierarchy());
  // Two whole turns in 4.8 s: 24 poses where sixty a second would be 48.
  const Poses poses = WatchTurn(bird->transform(), 288);
  EXPECT_NEAR(poses.swing, 8, 0.01f);
  EXPECT_LE(poses.changes, 25);
  EXPECT_GE(poses.changes, 23);
  // 1.54 units at the rim, 44 units from his middle: 1.2 pixels at 1,080 pixels tall.
  EXPECT_LE(poses.longest, 2.01f);
}

}  // namespace
}  // namespace jorvel
