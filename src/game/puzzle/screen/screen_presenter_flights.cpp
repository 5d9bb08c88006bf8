// What flies over the board: copies of pieces, sparks, birds, and scores.
#include <numbers>

#include "engine/animation/animator.h"
#include "engine/render/particles/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"
#include "game/puzzle/puzzle_game.h"
#include "game/puzzle/puzzle_util.h"
#include "game/puzzle/screen/board/puzzle_gravity_effect.h"
#include "game/puzzle/screen/board/score_numbers.h"
#include "game/puzzle/screen/screen_presenter.h"
#include "game/ui/effects/render_util.h"

namespace jorvel {

using Key = AddressableKeyEnum;
using Anime = Define::Anime::PO_ANIMIDX;
using Define::Jorvel::Port;

namespace {

// Used for copies of pieces bound for a goal icon, and for the bird; copies that stay among the
// pieces use kOverPieces.
constexpr int kOverHud = PuzzleBoardView::kOverHudOrder;
constexpr int kOverPieces = 5;
constexpr int kGravityLightOrder = 110;
// Also the time the event points take to their counter, so a change here alters both.
constexpr float kGoalFlight = 0.75f;
constexpr float kVanishSeconds = 0.25f;
// How long a stopped spark stays out of the pool. A shorter time would cut its trail off.
constexpr float kTrailSeconds = 0.5f;
constexpr float kBirdScale = 0.83f;
constexpr float kPi = std::numbers::pi_v<float>;

// A curve from where the object is, whose middle lies that much above the straight way.
Tween Arc(Transform& object, Vector3 to, float height, float seconds) {
  // From (0, 0) to (200, 0) with height 300, the middle is (100, 300). The start is read at this
  // moment, so the object must already stand where its flight begins, and `to` must be in the same
  // local space.
  const Vector3 middle = (object.localPosition() + to) / 2.0f + Vector3(0, height, 0);
  return object.TweenLocalPath({middle, to}, seconds).Ease(Ease::OutSine);
}

Callback<> GiveBack(const Component& effect) {
  // The effect must sit on the same object as its PuzzlePoolObject, since the result is
  // dereferenced unchecked.
  PuzzlePoolObject* pooled = &*effect.GetComponent<PuzzlePoolObject>();
  return Bind(pooled, [pooled] { pooled->DestroyObject(); });
}

// At the end of its flight a spark goes out, and is given back once its trail has faded.
void BurnOutAfter(const Tween& flight, PuzzlePoolObject& spark, Callback<> arrived = {}) {
  flight.OnComplete(Bind(&spark, [&spark, arrived] {
    spark.GetComponentInChildren<ParticleSystem>()->Stop();
    // The spark goes back to the pool half a second after landing, but `arrived` runs at the
    // landing itself, so the game does not wait for the trail.
    DelayedCall(&spark, kTrailSeconds, GiveBack(spark));
    arrived();
  }));
}

}  // namespace

Ref<PuzzleObjectGOEffect> ScreenPresenter::MakeShadow(const PuzzleObject& piece, int orderOffset) {
  const auto effect = mBoard->CreatePuzzlePoolObject(Key::PuzzleObjectGOEffect, {});
  if (!effect) return nullptr;
  const auto shadow = effect->GetComponent<PuzzleObjectGOEffect>();
  // Reads the look from the piece's view, so the piece must not have lost its view yet.
  shadow->MakeShadow(static_cast<const PuzzleObjectGO&>(*piece.GO()), orderOffset);
  return shadow;
}

void ScreenPresenter::FlyMaterial(const PuzzleObject& piece, Vector3 target, float seconds) {
  const auto shadow = MakeShadow(piece, kOverPieces);
  if (!shadow) return;
  EaseByCurve(shadow->transform().TweenLocalMove(target, seconds), CustomCurves::KIND::PUZZLE_MATERIAL_MOVE)
      .OnComplete(GiveBack(*shadow));
}

void ScreenPresenter::FlyCrushedToGoal(const PuzzleObject& piece) {
  // The goal is looked up first. Taking a shadow before knowing that there is a goal would leave
  // it without a flight to give it back.
  const std::optional<Vector3> goal = mBoard->GoalPosition(piece.Kind());
  const auto shadow = goal ? MakeShadow(piece, kOverHud) : nullptr;
  if (!shadow) return;
  shadow->ChangeAnime(Anime::FLOAT, {}, true);
  shadow->transform().SetLocalScale({0.5f, 0.5f, 1});
  shadow->transform().TweenLocalMove(*goal, kGoalFlight).Ease(Ease::OutSine).OnComplete(GiveBack(*shadow));
}

void ScreenPresenter::FlyCollectedToGoal(const PuzzleObject& piece) {
  const std::optional<Vector3> goal = mBoard->GoalPosition(piece.Kind());
  const auto shadow = goal ? MakeShadow(piece, kOverHud) : nullptr;
  if (!shadow) return;
  shadow->ChangeAnime(Anime::FLOAT, {}, true);
  Transform& body = shadow->transform();
  // The punch in scale runs alongside the flight for 0.75 s, then the copy shrinks away in 0.25 s
  // and is given back after one second.
  Sequence(&body)
      .Append(body.TweenLocalMove(*goal, kGoalFlight).Ease(Ease::OutSine))
      .Join(body.TweenPunchScale({0.75f, 0.75f, 0}, kGoalFlight, 1, 1))
      .Append(body.TweenScale(0, kVanishSeconds))
      .OnComplete(GiveBack(*shadow));
}

void ScreenPresenter::FlyBubble(const PuzzleObject& maker, std::string_view sprite, Vector3 target) {
  const auto shadow = MakeShadow(maker, kOverPieces);
  if (!shadow) return;
  // The maker's copy only lends its place and order; the bubble's own sprite replaces its look.
  shadow->SetDisplay(PuzzleUtil::GetPuzzleSprite(sprite), nullptr);
  // The negative height makes the path sag below the straight way, and Linear replaces the ease
  // that Arc has set.
  Arc(shadow->transform(), target, -75, 0.5f).Ease(Ease::Linear).OnComplete(GiveBack(*shadow));
}

void ScreenPresenter::FlySeedToGoal(const PuzzleObject& dandelion) {
  const std::optional<Vector3> goal = mBoard->GoalPosition(PO_KIND::DANDELION_SEED);
  const auto seed = goal ? mBoard->CreatePuzzlePoolObject(Key::PotPointEffect, dandelion.DisplayPosition()) : nullptr;
  if (!seed) return;
  Transform& body = seed->transform();
  // Up 80 from its own place in 0.4 s, to the goal in 1.2 s and gone in 0.25 s: 1.85 s in all.
  // Only the rise is relative; the goal is a fixed position.
  Sequence(&body)
      .Append(body.TweenLocalMoveY(80, 0.4f).Relative().Ease(Ease::OutBack))
      .Append(body.TweenLocalMove(*goal, 1.2f).Ease(Ease::OutSine))
      .Append(body.TweenScale(0, kVanishSeconds))
      .OnComplete(GiveBack(*seed));
}

void ScreenPresenter::MakeFlowerCollectEffect(int flowers, Vector3 position) {
  constexpr std::pair<Key, Key> kBouquets[] = {{Key::Ef_FlowerCollect2, Key::JV_SE_090},
                                               {Key::Ef_FlowerCollect3, Key::JV_SE_091},
                                               {Key::Ef_FlowerCollect4, Key::JV_SE_092}};
  // The clamp keeps the index within the table: 1 flower gives entry 0, 3 give entry 1 and 7 give
  // entry 2. A longer table needs a higher upper bound here.
  const auto [effect, sound] = kBouquets[std::clamp(flowers, 2, 4) - 2];
  PlaySound(sound, Port::SE4);
  if (const auto bouquet = mBoard->CreatePuzzlePoolObject(effect, position)) {
    // The petals wait for the bouquet's animation event. The position is copied, as the handler
    // runs after this call has ended.
    bouquet->mOnAnimationEvent1 = Bind(&*mBoard, [this, position] { PlayEffect(Key::Ef_FlowerParticle, position); });
  }
}

void ScreenPresenter::OpenPresentBox(const PuzzleObject& box) {
  if (const auto effect = mBoard->CreatePuzzlePoolObject(Key::Ef_GetPCPiece, box.localPosition)) {
    // front() requires the box's data to have at least one base sprite.
    effect->GetComponentInChildren<SpriteRenderer>(true)->SetSprite(box.Data().baseSprites.front());
  }
}

// The points spread into a ring, and then leave for their counter one by one.
bool ScreenPresenter::FlyEventPoints(const PuzzleObject& box, int points) {
  const std::optional<Vector3> counter = mBoard->PositionOf(GetEventPointIconGO());
  if (!counter) return false;
  // The ring widens with the number of points so that they do not crowd: 3 points give a radius of
  // 110, 10 give 180.
  const float radius = 80 + 10 * static_cast<float>(points);
  for (int i = 0; i < points; ++i) {
    const auto point = mBoard->CreatePuzzlePoolObject(Key::EventPointEffect, box.DisplayPosition());
    if (!point) return false;
    // Without a sprite in the game the point keeps the one it has.
    if (mPG->mPointIconSprite) point->GetComponentInChildren<SpriteRenderer>()->SetSprite(mPG->mPointIconSprite);
    // The first point goes to the top and the rest follow clockwise: 4 points stand at 90, 0, -90
    // and -180 degrees.
    const float angle = kPi / 2 - 2 * kPi * static_cast<float>(i) / static_cast<float>(points);
    Transform& body = point->transform();
    body.SetLocalScale(0);
    // Every point spreads for 0.4 s, then point i waits 0.1 * i seconds before its 0.75 s flight.
    // Point 0 lands after 1.15 s and point 3 after 1.45 s, each with its own sound, so the
    // landings are heard one after another.
    Sequence(&body)
        .Append(body.TweenLocalMove(radius * Vector3(std::cos(angle), std::sin(angle), 0), 0.4f)
                    .Relative()
                    .Ease(Ease::OutBack))
        .Join(body.TweenScale(1, 0.3f).Ease(Ease::OutBack))
        .AppendInterval(0.1f * static_cast<float>(i))
        .Append(body.TweenLocalMove(*counter, kGoalFlight).Ease(Ease::OutSine))
        .Join(body.TweenScale(2.0f / 3, kGoalFlight).Ease(Ease::OutSine))
        .AppendCallback([this] { PlaySound(Key::JV_SE_024); })
        .OnComplete(GiveBack(*point));
  }
  return true;
}

void ScreenPresenter::MakeMirrorBallLinkEffect(Vector3 from, Vector3 to, float delay, float seconds) {
  // The spark is taken from the pool only when the delay is over. Everything needed is copied into
  // the callback, since the arguments are gone by then.
  DelayedCall(&mBoard->Pieces(), delay, [=, this] {
    if (const auto spark = mBoard->CreatePuzzlePoolObject(Key::Ef_MirrorBallLinkEffect, from)) {
      BurnOutAfter(spark->transform().TweenLocalMove(to, seconds), *spark);
    }
  });
}

void ScreenPresenter::FlyFennickPower(Vector3 to, float seconds) {
  // If the gauge has no position, the spark starts at the target itself, rises and falls back onto
  // it.
  const Vector3 gauge = mBoard->PositionOf(GetFennickGauge()).value_or(to);
  if (const auto spark = mBoard->CreatePuzzlePoolObject(Key::Ef_MakeFKPO, gauge)) {
    BurnOutAfter(Arc(spark->transform(), to, 300, seconds), *spark);
  }
}

// The bird's animation is timed in shares of `seconds`. With 1 s it levels out between 0.35 and
// 0.5 s, tips its beak down from 0.85 to 0.95 s, and the hit sounds at 1 s as it settles on the
// target.
void ScreenPresenter::FlyFennick(Vector3 from, Vector3 to, float seconds, bool facesLeft) {
  const auto bird = mBoard->CreatePuzzlePoolObject(Key::Fennick, from);
  if (!bird) return;
  RenderUtil::SetMinOrderInLayer(bird->sceneObject(), kOverHud);
  const Ref<Animator> wings = bird->GetComponentInChildren<Animator>();
  wings->Play("Dive");

  // Beak first, and never upside down.
  const float facing = facesLeft ? -1 : 1;
  // Flying left, the sprite is mirrored, so the direction is turned round before its angle is
  // taken. From (200, 0) to (0, 100) the way becomes (200, -100), a tilt of about -27 degrees; the
  // mirrored beak then points up and to the left.
  const Vector3 way = (to - from) * facing;
  Transform& body = bird->transform();
  body.SetLocalScale({kBirdScale * facing, kBirdScale, 1});
  body.SetLocalEulerAngles({0, 0, glm::degrees(std::atan2(way.y, way.x))});
  // It overshoots, hovers over its prey, and strikes.
  Sequence(&body)
      .Append(body.TweenLocalMove(to, seconds).Ease(Ease::OutBack))
      .InsertCallback(0.35f * seconds, [wings] { wings->Play("Fly"); })
      .Insert(0.35f * seconds, body.TweenLocalRotate({}, 0.15f * seconds))
      .InsertCallback(0.85f * seconds, [wings] { wings->Play("Dive"); })
      .Insert(0.85f * seconds, body.TweenLocalRotate({0, 0, -70 * facing}, 0.1f * seconds))
      .AppendCallback([this] { PlaySound(Key::JV_SE_068); })
      .OnComplete(GiveBack(*bird));
}

void ScreenPresenter::FlyMoveBonus(Vector3 to, float seconds, bool countEffect) {
  const Vector3 counter = mBoard->PositionOf(GetMoveNum()).value_or(to);
  // The sparks leave from all round the counter.
  const float angle = 2 * std::atan2(to.y - counter.y, to.x - counter.x) + kPi / 2;
  // The angle is twice the target's direction plus 90 degrees, so targets in the half circle below
  // the counter use its whole rim. One at -45 degrees starts the spark on the right, one at -90
  // below and one at -135 on the left. Without a counter position the spark starts 50 above the
  // target.
  const Vector3 start = counter + 50.0f * Vector3(std::cos(angle), std::sin(angle), 0);
  if (countEffect) MakeEfCount();
  if (const auto spark = mBoard->CreatePuzzlePoolObject(Key::Ef_WillOtheWisp2, start)) {
    BurnOutAfter(Arc(spark->transform(), to, 200, seconds), *spark);
  }
}

void ScreenPresenter::MakeFlySPPOPaticle(Vector3 from, Vector2Int cell, float wait, float seconds, Done hit) {
  const auto spark = mBoard->CreatePuzzlePoolObject(Key::Ef_MakeSPPO, from);
  // Nothing will fly, so the hit is reported at once; otherwise whoever waits for it would wait
  // forever.
  if (!spark) return hit();
  // The spark first rises by 20 during `wait`. The arc is built only when that ends, because Arc
  // takes the place where the spark then is as its start.
  spark->transform().TweenLocalMoveY(20, wait).Relative().OnComplete(
      [=] { BurnOutAfter(Arc(spark->transform(), PuzzleBoard::GetDefaultCoords(cell), 300, seconds), *spark, hit); });
}

// A light that has gone dark is sent again; one is made only when all are out on the board.
void ScreenPresenter::SendGravityLight(const GravityLine& line, Done done) {
  // Refs whose light no longer exists are passed over as well as busy ones.
  const auto idle = std::ranges::find_if(
      mGravityLights, [](const Ref<PuzzleGravityEffect>& light) { return light && !light->IsBusy(); });
  Ref<PuzzleGravityEffect> light = idle != mGravityLights.end() ? *idle : nullptr;
  if (!light) {
    const Ref<SceneObject> made = PuzzleBoardView::Make(Key::Ef_WillOtheWisp, mBoard->Pieces());
    // Without a light, done still has to run, or the step that waits for it would not go on.
    if (!made) return done();
    light = made->GetComponent<PuzzleGravityEffect>();
    // Dead refs are swept out before each addition, so the list does not fill up with them. The
    // sweep invalidates `idle`, which is not used after this point.
    std::erase_if(mGravityLights, [](const Ref<PuzzleGravityEffect>& kept) { return !kept; });
    mGravityLights.push_back(light);
  }
  light->StartEffect(line, kGravityLightOrder, std::move(done));
}

void ScreenPresenter::MakeScoreDisplay(int score, Vector3 position) {
  if (const auto number = mBoard->CreatePuzzlePoolObject(Key::PuzzleScoreNums, position)) {
    number->GetComponent<PuzzleScoreNums>()->Show(score);
  }
}

void ScreenPresenter::MakeLinkScoreDisplay(const LinkScore& link) {
  // While a number with this key is live, the score is added to it and no second number appears.
  if (const auto live = mLinkScoreDicts.find(link.key); live != mLinkScoreDicts.end()) {
    return live->second->AddScore(link.score, link.piece);
  }
  // Drops the key, after which a score with the same key starts a new number. The key is copied
  // because `link` is only a reference to the caller's object.
  const auto forget = Bind(&*mPG, [this, key = link.key] { mLinkScoreDicts.erase(key); });
  const auto effect = mBoard->CreatePuzzlePoolObject(Key::PuzzleLinkScoreNums, link.position, forget);
  if (!effect) return;
  // The entry is made only once the effect exists, so the map never gets an empty ref here for a
  // later AddScore to run into.
  const auto number = mLinkScoreDicts[link.key] = effect->GetComponent<PuzzleLinkScoreNums>();
  // A link without a `together` list is shown with an empty one, but `piece` must be set, as its
  // kind is read.
  number->Show(*mBoard, link.piece->Kind(), link.together ? *link.together : PieceList(), link.score, link.piece);
}

void ScreenPresenter::ClearScoreDisplays() {
  // The numbers are found by component under the pieces, not through mLinkScoreDicts, which knows
  // only the link scores. This method does not clear that map itself.
  for (const auto& number : mBoard->Pieces().GetComponentsInChildren<ScoreDigits>()) number->DestroyObject();
  for (const auto& word : mBoard->Pieces().GetComponentsInChildren<PuzzleScoreTextEffect>()) word->DestroyObject();
}

}  // namespace jorvel
