// What the rules ask of a screen, and that having one changes nothing.
#include "support/puzzle_test.h"

namespace jorvel {
namespace {

using enum AddressableKeyEnum;
using testing::Contains;

// Draws nothing and only records what the rules last asked of it. ChangeAnime drops its callback
// without calling it, so no test here can rely on an animation reporting its end.
struct FakeView : PuzzleObjectView {
  void SetLogic(PuzzleObject* logic) override { piece = logic; }
  void ResetDisplay() override { pic = PO_PICFORM::NORMAL; }
  void UpdatePosition() override {}
  bool IsShown() const override { return shown; }
  void SetShown(bool on) override { shown = on; }
  void ChangeBaseSprite(std::string_view) override {}
  void ChangePic(PO_PICFORM form) override { pic = form; }
  void PreSPMixEffect(bool enable) override { glows = enable; }
  void SetWarpMask(bool) override {}
  void AnimatorEnable(bool) override {}
  PuzzleObject::PO_ANIMIDX GetNowAnime() const override { return anime; }
  void ChangeAnime(PuzzleObject::PO_ANIMIDX index, Callback<>, bool) override { anime = index; }
  void CrushCrayon(int) override {}
  void AllCrushCrayon() override {}
  void CrushBanana() override {}
  void AllCrushBanana() override {}

  PuzzleObject* piece = nullptr;
  bool shown = true;
  bool glows = false;
  PO_PICFORM pic{};
  PuzzleObject::PO_ANIMIDX anime{};
};

struct FakeScreen : TestPresenter {
  void CreatePuzzleObjectGO(PuzzleObject& piece) override {
    // The piece keeps a pointer to its view. A deque leaves its elements in place as it grows at
    // the end, where a vector could move them and leave the pointer dangling.
    piece.SetGO(&views.emplace_back());
    ++viewsInUse;
  }
  // The view itself stays in `views`; only the count falls, so `viewsInUse` and not `views.size()`
  // tells how many pieces hold one.
  void DestroyPuzzleObjectGO(PuzzleObjectView&) override { --viewsInUse; }
  void PlayEffect(AddressableKeyEnum effect, Vector3, float) override { effects.push_back(effect); }
  void MakeLinkScoreDisplay(const LinkScore& part) override { shownScore += part.score; }

  std::deque<FakeView> views;
  int viewsInUse = 0;
  int shownScore = 0;
  std::vector<AddressableKeyEnum> effects;
};

class PieceViewTest : public PuzzleTest {
 protected:
  void UseNewScreen() {
    // The old screen's views go back to it first.
    Draw({"."});
    mGame->SetPresenter(mScreen = std::make_shared<FakeScreen>());
  }
  // The cast holds only for pieces made after UseNewScreen, since their views come from
  // FakeScreen.
  FakeView& ViewAt(int x, int y) const { return static_cast<FakeView&>(*At(x, y).GO()); }

  std::shared_ptr<FakeScreen> mScreen;
};

TEST_F(PieceViewTest, PiecesShowWhatATapWouldMake) {
  UseNewScreen();
  Draw({"r r r r r * - g | f f"});
  EXPECT_EQ(ViewAt(0, 0).pic, PO_PICFORM::STRIPE_V);
  // The bomb and stripe at 5 and 6 are neighbours, and so are the two f at 9 and 10. The stripe at
  // 8 touches a glowing piece too and must still stay dark, so standing beside one is not enough.
  for (const int x : {5, 6, 9, 10}) EXPECT_TRUE(ViewAt(x, 0).glows) << x;
  EXPECT_FALSE(ViewAt(8, 0).glows);

  // The g at 7 has no equal neighbour, so the tap crushes nothing and is answered by an animation
  // and a sound alone.
  Tap(7, 0);
  EXPECT_EQ(ViewAt(7, 0).anime, PuzzleObject::PO_ANIMIDX::TAP);
  EXPECT_THAT(mScreen->sounds, Contains(JV_SE_047));
}

TEST_F(PieceViewTest, EachEventHasItsEffectAndSound) {
  const std::vector<std::tuple<std::string, AddressableKeyEnum, AddressableKeyEnum>> cases{
      {"g g", Ef_Explosion_PieceCrashColorGreen, JV_SE_046},
      {"+p p", Ef_Explosion_PieceCrashColorPurple, JV_SE_060},
      {"r r r r r", Ef_ChangePiece, JV_SE_049},
      {"r r/B2", Ef_Explosion_SoapBubble, JV_SE_079},
      {"r r g/C2", Ef_Explosion_Cage2, JV_SE_081},
      {"b b Wb2", Ef_Explosion_WoodenBoxColorBlue, JV_SE_080},
      {"b b Jb1", Ef_Explosion_JamCookie, JV_SE_123},
      {"-", Ef_Missile, JV_SE_051},
      {"*", Ef_Bomb, JV_SE_052},
      {"My", EF_MirrorBallSingleMasterColorYellow, JV_SE_053},
      {"- |", Ef_Missile, JV_SE_054},
      {"- | -", Ef_MissileBonus, JV_SE_051},
      {"* |", EF_BombxMissile, JV_SE_055},
      {"* * |", Ef_BombxBombPlus, JV_SE_056},
      {"| Mo o", EF_MirrorBallSingleMasterColorOrange, JV_SE_057},
      {"Mr Mo", EF_MirrorBallDouble, JV_SE_059},
  };
  for (const auto& [row, effect, sound] : cases) {
    // A new screen for each row starts with empty lists, so an effect left from an earlier row
    // cannot satisfy a later one.
    UseNewScreen();
    Draw({row});
    Tap(0, 0);
    EXPECT_THAT(mScreen->effects, Contains(effect)) << row;
    EXPECT_THAT(mScreen->sounds, Contains(sound)) << row;
  }
}

TEST_F(PieceViewTest, APlayIsTheSameWithViews) {
  const auto play = [&] {
    // Seeding inside the lambda gives both plays the same random numbers, so a difference can come
    // only from the views.
    PuzzleUtil::SetRandomSeed(3);
    Play({"S S S S S", "? ? ? ? ?", "? Fr ? K2 ?", "? ? Mg * ?", "? ? ?/B2 ? ?", "W3 ? ? ? CRAYON_6_DIFF"});
    for (int step = 0; step < 3000; ++step) {
      // A tap every 20 steps walks x, and every 100 steps y: step 0 taps (0, 0), step 20 (1, 0),
      // step 480 (4, 4), and step 500 starts over. That is 150 taps, none of them at y = 5.
      if (step % 20 == 0) mGame->ClickPuzzleObject({step / 20 % 5, step / 100 % 5});
      mGame->StepModel();
    }
    Settle();
    return std::pair(mGame->mScore, Picture());
  };
  const auto unseen = play();
  UseNewScreen();
  EXPECT_EQ(play(), unseen);
  // This screen saw only the second play, so its sum began at 0 and must match the whole score,
  // with no points given unseen.
  EXPECT_EQ(mScreen->shownScore, mGame->mScore);
  EXPECT_EQ(mScreen->viewsInUse, std::ssize(mGame->Pieces()));
  for (const PuzzleObject* piece : mGame->Pieces()) EXPECT_TRUE(piece->Display());
}

}  // namespace
}  // namespace jorvel
