/*
 * Shows score numbers that jump up over the board, and words of praise for the larger ones. The
 * plain number plays at once; the link number stays hidden while AddScore sums what its awaited
 * pieces bring, and rises when none is left to wait for. Both return themselves to the pool at the
 * end, so each Show first stops whatever motion the last use left. Numbers on one board share its
 * mPraise, through which they agree on the single word on show.
 */
#include "game/puzzle/screen/board/score_numbers.h"

#include "engine/prefab/fields.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/random.h"
#include "engine/tween/tween.h"
#include "engine/ui/text.h"
#include "game/puzzle/pieces/puzzle_object.h"
#include "game/puzzle/screen/board/puzzle_board_view.h"

namespace jorvel {
namespace {

using Key = AddressableKeyEnum;

constexpr int kFirstSetOrder = 5120;
// The three sets start at orders 5120, 5125 and 5130, and each digit adds its place to that.
constexpr int kOrdersPerSet = 5;
// From these scores on, the second and the third set of digits are used.
constexpr int kMiddlingScore = 200;
constexpr int kLargeScore = 1000;
// A blast leaves a short number on every cell, and those must not hide it.
constexpr int kFullSizeDigits = 3;
constexpr float kShortNumberScale = 0.55f;
constexpr int kLongNumber = 4;
constexpr float kLongNumberHalfWidth = 75;
// Counted in frames, so the time depends on the frame rate: about ten seconds at 60 frames a
// second, twenty at 30.
constexpr int kMostFramesAwaited = 600;
constexpr float kDigitFadeSeconds = 0.25f;
constexpr float kWordFadeSeconds = 0.45f;
constexpr Vector3 kWordOffset{0, 80, 0};

struct Word {
  int score;
  Key effect;
  float width;
  float rise;
  float seconds;
};

// Sorted from the highest score down, because PlaceWord takes the first entry that the score
// reaches and uses its index as the rank. A score of 1600 gets the second entry, rank 1.
constexpr Word kWords[] = {
    {2501, Key::Ef_TextEffect03, 423, 90, 0.75f},
    {1500, Key::Ef_TextEffect02, 248, 80, 0.65f},
    {1000, Key::Ef_TextEffect01, 213, 70, 0.55f},
    {501, Key::Ef_TextEffect00, 179, 60, 0.45f},
};

constexpr Color32 kPieceColors[] = {{249, 101, 113, 255}, {89, 223, 65, 255},  {60, 187, 255, 255},
                                    {238, 230, 51, 255},  {255, 162, 42, 255}, {209, 131, 255, 255}};

Tween Jumping(const Tween& tween) { return EaseByCurve(tween, CustomCurves::KIND::PUZZLE_SCORE_STAR_GET); }

}  // namespace

REGISTER_COMPONENT(PuzzleScoreNums);
REGISTER_COMPONENT(PuzzleLinkScoreNums);
REGISTER_COMPONENT(PuzzleScoreTextEffect);

void ScoreDigits::Describe(ComponentFields<ScoreDigits>& f) {
  f("mScoreParent", &ScoreDigits::mScoreParent);
  f("mNumWidth", &ScoreDigits::mNumWidth);
  f("mNums", &ScoreDigits::mNums);
  f("ScoreSprites", &ScoreDigits::ScoreSprites);
}

int ScoreDigits::SetNums(int score, size_t firstSprite, Color color, int sortingOrder) {
  int rest = std::clamp(score, 0, MAX_DISPLAY);
  const int count = static_cast<int>(std::to_string(rest).size());
  mScoreParent->SetLocalScale(count < kFullSizeDigits ? kShortNumberScale : 1);
  // Place 0 is the units digit, at the right. For 120 the digits 0, 2 and 1 land at +1, 0 and -1
  // times mNumWidth, which centres the number; unused places are switched off.
  for (int place = 0; place < std::ssize(mNums); ++place, rest /= 10) {
    SpriteRenderer& digit = *mNums[place];
    Tweens::Of(digit).Kill();
    digit.SetEnabled(place < count);
    digit.SetSprite(ScoreSprites.at(firstSprite + rest % 10));
    digit.SetColor(color);
    digit.SetSortingOrder(sortingOrder + place);
    digit.transform().SetLocalPosition(
        {(static_cast<float>(count - 1) / 2 - static_cast<float>(place)) * mNumWidth, 0, 0});
  }
  return count;
}

Tween ScoreDigits::Rise(float height, float seconds) { return Jumping(mScoreParent->TweenLocalMoveY(height, seconds)); }

void ScoreDigits::FadeOut(float seconds) {
  for (const Ref<SpriteRenderer>& digit : mNums) digit->TweenFade(0, seconds);
}

void ScoreDigits::StopMotion() {
  // Were only the tween stopped, the old routine could still fade the number or give it back in
  // the middle of its new use.
  mAnimationCoroutine.Stop();
  Tweens::Of(mScoreParent).Kill();
  mScoreParent->SetLocalPosition({});
}

void PuzzleScoreNums::Show(int score) {
  StopMotion();
  SetNums(score, 0, Color::White(), kFirstSetOrder);
  mAnimationCoroutine = StartRoutine(score > 99 ? AnimationCoroutine(60, 0.35f) : AnimationCoroutine(50, 0.25f));
}

// A score of 150 goes up 60 units in 0.35 seconds and back down, then makes a small hop of 6
// units, 0.07 seconds each way, and fades out during its first half.
Task<> PuzzleScoreNums::AnimationCoroutine(float height, float seconds) {
  co_await Rise(height, seconds).Loops(2, LoopType::Yoyo);
  FadeOut(seconds / 5);
  co_await Rise(height / 10, seconds / 5).Loops(2, LoopType::Yoyo);
  DestroyObject();
}

Color PuzzleLinkScoreNums::GetColor(PO_KIND kind) {
  const auto index = static_cast<size_t>(kind);
  if (index >= std::size(kPieceColors)) return Color::White();
  const Color32 color = kPieceColors[index];
  return {color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, 1};
}

void PuzzleLinkScoreNums::Show(PuzzleBoardView& board, PO_KIND kind, PieceList awaited, int score,
                               const PuzzleObject* piece) {
  StopMotion();
  mBoard = board;
  mKind = kind;
  mTimingPOs = std::move(awaited);
  mScore = 0;
  // Comes after the fields above, since AddScore takes the piece off the awaited list and draws
  // with the kind and the board.
  AddScore(score, piece);
  mAnimationCoroutine = StartRoutine(AnimationCoroutine());
}

void PuzzleLinkScoreNums::AddScore(int adder, const PuzzleObject* piece) {
  mScore += adder;
  std::erase(mTimingPOs, piece);
  UpdateNums();
}

void PuzzleLinkScoreNums::UpdateNums() {
  // 199 uses sprites 0 to 9 in the colour of the kind, 200 uses 10 to 19 in white, and 1000 uses
  // 20 to 29 in white.
  const int set = mScore >= kLargeScore ? 2 : mScore >= kMiddlingScore ? 1 : 0;
  Color color = set == 0 ? GetColor(mKind) : Color::White();
  if (mScore < 1) color.a = 0;
  if (SetNums(mScore, set * 10, color, kFirstSetOrder + set * kOrdersPerSet) < kLongNumber) return;
  Vector3 position = transform().localPosition();
  position.x = mBoard->KeepOnScreen(position.x, kLongNumberHalfWidth);
  transform().SetLocalPosition(position);
}

bool PuzzleLinkScoreNums::IsWaitingForPieces() {
  // One that has gone, or is at rest again, has nothing more to report.
  std::erase_if(mTimingPOs, [](const PuzzleObject* piece) { return piece->mDestroyed || piece->IsStayState(); });
  return !mTimingPOs.empty();
}

Task<> PuzzleLinkScoreNums::AnimationCoroutine() {
  mScoreParent->sceneObject().SetActive(false);
  int frames = 0;
  // At least one frame passes even with nothing awaited, so points added meanwhile count towards
  // the height of the jump. On the 600th pass the number is given back without having been shown.
  do {
    if (++frames == kMostFramesAwaited) co_return DestroyObject();
    co_await NextFrame();
  } while (IsWaitingForPieces());
  mScoreParent->sceneObject().SetActive(true);

  const Tween jump = mScore >= kMiddlingScore ? Rise(60, 0.45f) : Rise(50, 0.35f);
  // Tried every frame until it succeeds, so points that arrive during the jump can still earn a
  // word. After that this number asks for no better one.
  for (bool worded = false; !jump.Ready();) {
    co_await NextFrame();
    worded = worded || PlaceWord();
  }
  FadeOut(kDigitFadeSeconds);
  co_await WaitSeconds(kDigitFadeSeconds);
  DestroyObject();
}

// False while the score is too small for one. Words do not pile up: while one is on show, a number whose word is no
// better leaves it be, and a better one takes its place.
bool PuzzleLinkScoreNums::PlaceWord() {
  const auto word = std::ranges::find_if(kWords, [this](const Word& tier) { return mScore >= tier.score; });
  if (word == std::end(kWords)) return false;
  const auto rank = static_cast<size_t>(word - std::begin(kWords));
  PuzzleBoardView::Praise& shown = mBoard->mPraise;
  // The reference outlives the word's run. Once given back, the object waits inactive in the pool,
  // so a set reference alone does not mean that a word is on show.
  const bool showing = shown.word && shown.word->sceneObject().activeSelf();
  if (showing && shown.rank <= rank) return true;
  if (showing) shown.word->DestroyObject();

  Vector3 position = transform().localPosition() + mScoreParent->localPosition() + kWordOffset;
  position.x = mBoard->KeepOnScreen(position.x, word->width / 2);
  if (const auto effect = mBoard->CreatePuzzlePoolObject(word->effect, position)) {
    effect->transform().SetLocalEulerAngles({0, 0, EngineRandom::Range(-10.0f, 10.0f)});
    effect->GetComponent<PuzzleScoreTextEffect>()->Play(word->rise, word->seconds);
    shown = {effect, rank};
  }
  return true;
}

void PuzzleScoreTextEffect::Describe(ComponentFields<PuzzleScoreTextEffect>& f) {
  f("mText", &PuzzleScoreTextEffect::mText);
}

void PuzzleScoreTextEffect::Play(float rise, float seconds) {
  // The last run faded the text out, so a reused word has to be made opaque again.
  mText->SetColor(Color::White());
  Sequence(this)
      .Append(Jumping(transform().TweenLocalMoveY(rise, seconds).Relative()))
      .Append(mText->TweenFade(0, kWordFadeSeconds))
      .OnComplete([this] { DestroyObject(); });
}

// Giving the word back deactivates it and so ends its sequence. Otherwise a word replaced early
// would keep animating while parked, and its completion could end the object's next use.
void PuzzleScoreTextEffect::OnDisable() { Tweens::Of(this).Kill(); }

}  // namespace jorvel
