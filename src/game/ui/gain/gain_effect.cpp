/*
 * Runs a gain from burst to landing in one coroutine, `Run`. It loads the prefabs, spawns the
 * pieces one after another, waits for its own pause and for a partner's burst, and then launches
 * them. Each landing lowers the pending counter in `UserDataManager` and raises the total shown by
 * the same share. At the end the counter is set to zero and the callbacks run, even when a prefab
 * failed to load. `mRequest`, `mModelList` and the counter are shared by all these steps, so a new
 * request first clears the old one.
 */
#include "game/ui/gain/gain_effect.h"

#include "engine/render/particles/particle_system.h"
#include "engine/scene/random.h"
#include "engine/ui/text.h"
#include "game/save/user_data_manager.h"
#include "game/ui/gain/fly_models.h"
#include "game/ui/sound/sound_manager.h"

namespace jorvel {
namespace {

using Key = AddressableKeyEnum;
using Kind = GainEffect::Kind;
using Port = Define::Jorvel::Port;

// By kind.
constexpr Key kPieceKeys[] = {Key::Coin, Key::Heart, Key::Heart8, Key::Star, Key::Star_R};
// The entries must stay in the order of `Kind`, whose value is the index here and in the table
// above. Pointers to members let `Pending` reach the right counter without a switch.
constexpr int32_t UserDataManager::* kPendingCounters[] = {
    &UserDataManager::mGainCoinRemain, &UserDataManager::mGainHeartRemain, &UserDataManager::mGainInfiniteHeartRemain,
    &UserDataManager::mGainStarRemain, &UserDataManager::mGainJorvelStarRemain};

constexpr int kCoinsPerPiece = 3;
constexpr int kMostCoins = 30;
constexpr int kMostPieces = 10;
constexpr float kLongestSpawnInterval = 0.15f;
constexpr float kCoinScatter = 30;
constexpr float kHeartCircleRadius = 100;
constexpr float kStarRise = 50;
constexpr float kTextDrop = 60;

// In seconds: all the launches together, one piece's flight, and how long the total stays after the last has landed.
constexpr float kLaunchTime = 0.5f;
constexpr float kFlightTime = 0.3f;
constexpr float kLingerTime = 0.5f;

bool IsStar(Kind kind) { return kind == Kind::Star || kind == Kind::JorvelStar; }

// Clockwise from the top; a single heart stays in the middle.
Vector3 PlaceOnCircle(int index, int count) {
  // With four pieces, index 1 is at 90 - 90 = 0 degrees, to the right of the middle, and index 2
  // is at -90 degrees, below it.
  const float angle = glm::radians(90 - 360 * static_cast<float>(index) / static_cast<float>(count));
  return Vector3(std::cos(angle), std::sin(angle), 0) * (count > 1 ? kHeartCircleRadius : 0);
}

void Toss(FlyModel& coin, float offset) {
  using EngineRandom::Range;
  Transform& body = coin.transform();
  // The shift comes before the toss because the ground is measured from the shifted height. One
  // offset serves the whole burst, while the ground is drawn for each coin, up to 30 above or
  // below its start.
  body.SetLocalPosition(body.localPosition() + Vector3(0, offset, 0));
  body.SetLocalScale(body.localScale() * Range(0.8f, 1.0f));
  const Vector3 velocity{Range(-3.0f, 3.0f), Range(15.0f, 25.0f), 0};
  coin.SetBound(velocity, body.localPosition().y + Range(-kCoinScatter, kCoinScatter));
}

}  // namespace

void GainEffect::Play(Request request) {
  Clear();
  mRequest = std::move(request);
  if (mRequest.sources.empty()) mRequest.sources.push_back(mRequest.target);
  // Set before the routine starts, so that an effect synced with this one already waits while the
  // prefabs are still loading.
  mBirthPlaying = true;
  mRun = StartRoutine(Run());
}

void GainEffect::Clear() {
  // The routine has to stop first, or it could go on to spawn or launch pieces after their
  // removal.
  mRun.Stop();
  RemoveObjects();
}

void GainEffect::RemoveObjects() {
  mBirthPlaying = false;
  if (mAddText) std::exchange(mAddText, nullptr)->sceneObject().Destroy();
  if (mBirthEffect) std::exchange(mBirthEffect, nullptr)->Destroy();
  for (const Ref<FlyModel>& piece : std::exchange(mModelList, {})) {
    if (!piece) continue;
    // Hidden first, so that it cannot land in what is left of this frame.
    piece->sceneObject().SetActive(false);
    piece->sceneObject().Destroy();
  }
}

int32_t& GainEffect::Pending() const {
  // A reference into the save data, so writes through it change what is still to arrive. It
  // depends on the kind in `mRequest`, which must be set before this is called.
  return UserDataManager::Instance().*kPendingCounters[static_cast<size_t>(mRequest.kind)];
}

Task<> GainEffect::Run() {
  ResManager& assets = ResManager::Instance();
  const auto pieceLoad = assets.Load<Prefab>(kPieceKeys[static_cast<size_t>(mRequest.kind)]);
  const auto textLoad = assets.Load<Prefab>(Key::AddCoinText);
  const auto sparkles = co_await assets.Load<Prefab>(Key::Ef_BirthItem);
  const auto piece = co_await pieceLoad;
  mTextPrefab = co_await textLoad;
  if (piece && sparkles && mTextPrefab) {
    co_await Burst(piece, sparkles);
    co_await WaitSeconds(mRequest.waitTime);
    // Lowered only after the rest, so a synced effect waits for this one's `waitTime` as well as
    // for its burst.
    mBirthPlaying = false;
    co_await WaitWhile([other = mRequest.syncWith] { return other && other->mBirthPlaying; });
    co_await Fly();
  }
  // Clears whatever the landings did not deliver: the whole amount for an infinite heart, or when
  // the prefabs were missing.
  Pending() = 0;
  if (mRequest.kind == Kind::InfiniteHeart) UserDataManager::Instance().mGainAddInfiniteHeart = false;
  mRequest.onArrival();
  co_await WaitSeconds(kLingerTime);
  // The objects go before the last callback, so `finished` finds the effect already cleared.
  RemoveObjects();
  mRequest.finished();
}

int GainEffect::PieceCount() const {
  if (mRequest.kind == Kind::InfiniteHeart) return 1;
  // Seven coins pending give 7 / 3 + 1 = 3 pieces, and from 87 on there are 30. A coin gain shows
  // at least one piece, but the other counted kinds show none when nothing is pending.
  if (mRequest.kind == Kind::Coin) return std::clamp(Pending() / kCoinsPerPiece + 1, 1, kMostCoins);
  return std::clamp(Pending(), 0, kMostPieces);
}

Task<> GainEffect::Burst(std::shared_ptr<Prefab> piece, std::shared_ptr<Prefab> sparkles) {
  const Kind kind = mRequest.kind;
  if (mRequest.se)
    SoundManager::Instance().Play(kind == Kind::Coin ? Key::JV_SE_007 : Key::JV_SE_017, {.port = Port::SE2});
  if (!IsStar(kind)) {
    mBirthEffect = sparkles->Instantiate(UserDataManager::Instance().mUI3DParentCenter);
    mBirthEffect->transform().SetPosition(mRequest.sources.front());
  }

  const int count = PieceCount();
  const float share = mRequest.moveDelayTime / static_cast<float>(std::max(count, 1));
  // With a `moveDelayTime` of 1 and five pieces, the share is 0.2 but the interval is capped at
  // 0.15, so the burst takes 0.75 seconds. The lone infinite heart keeps the full time.
  const float interval = kind == Kind::InfiniteHeart ? share : std::min(share, kLongestSpawnInterval);
  const float coinOffset = EngineRandom::Range(-kCoinScatter, kCoinScatter);
  for (int i = 0; i < count; ++i) {
    Spawn(*piece, i, count, coinOffset);
    // Emission ends with the last piece, while the effect object stays until `RemoveObjects`.
    if (i == count - 1 && mBirthEffect) mBirthEffect->GetComponent<ParticleSystem>()->rate = 0;
    co_await WaitSeconds(interval);
  }
}

void GainEffect::Spawn(const Prefab& prefab, int index, int count, float coinOffset) {
  const Ref<FlyModel> piece = prefab.Instantiate<FlyModel>(UserDataManager::Instance().EffectLayer());
  mModelList.push_back(piece);
  piece->transform().SetPosition(mRequest.sources[index < std::ssize(mRequest.sources) ? index : 0]);
  // Going through `Vector2` drops the depth that the world position brought along, so all pieces
  // start at local z 0.
  const Vector3 start(Vector2(piece->transform().localPosition()), 0);
  piece->transform().SetLocalPosition(start);
  if (mRequest.kind == Kind::Coin) return Toss(*piece, coinOffset);
  const Vector3 way = IsStar(mRequest.kind) ? Vector3(0, kStarRise, 0) : PlaceOnCircle(index, count);
  piece.As<HoveringModel>()->SetBirthMove(start + way);
}

Task<> GainEffect::Fly() {
  // The amount is fixed here because `Land` overwrites the counter and works out each share from
  // the full gain.
  mGain = Pending();
  mLanded = 0;
  if (mRequest.se && mRequest.kind == Kind::Coin) SoundManager::Instance().Play(Key::JV_SE_115, {.port = Port::SE3});
  // The loop is suspended between launches, so it walks a copy that no change to the member list
  // can disturb.
  for (const Ref<FlyModel>& piece : std::vector(mModelList)) {
    if (piece) piece->SetMove(mRequest.target, kFlightTime, Bind(this, [this](FlyModel& landed) { Land(landed); }));
    // Ten pieces leave 0.05 seconds apart, well within the flight of 0.3, so several are in the
    // air together. An empty list never gets to this division.
    co_await WaitSeconds(kLaunchTime / static_cast<float>(mModelList.size()));
  }
  // `Land` switches a piece off, and that is what ends the wait. A piece that no longer exists
  // counts as landed too.
  const auto isFlying = [](const Ref<FlyModel>& piece) { return piece && piece->isActiveAndEnabled(); };
  co_await WaitWhile([&] { return std::ranges::any_of(mModelList, isFlying); });
}

void GainEffect::Land(FlyModel& piece) {
  piece.sceneObject().SetActive(false);
  PulseIcon();
  if (mRequest.kind != Kind::Coin)
    SoundManager::Instance().Play(Key::JV_SE_005, {.port = Port::SE1, .overwrite = false});
  // Its counter holds seconds, not a number to count up, so it shows no total and stays whole
  // until `Run` clears it.
  if (mRequest.kind == Kind::InfiniteHeart) return;
  // Multiplying before dividing makes the last landing deliver exactly the whole: 10 over four
  // pieces gives totals of 2, 5, 7 and 10. The 64-bit product cannot overflow.
  const int delivered = static_cast<int>(int64_t{mGain} * ++mLanded / std::ssize(mModelList));
  Pending() = mGain - delivered;
  ShowTotal(delivered, piece.transform().localPosition());
}

void GainEffect::ShowTotal(int total, Vector3 landingPlace) {
  // The first landing decides where the text stands, and later ones change only its number.
  if (!mAddText) {
    mAddText = mTextPrefab->Instantiate<Text>(UserDataManager::Instance().mUI3DParentCenter);
    mAddText->transform().SetLocalPosition({landingPlace.x, landingPlace.y - kTextDrop, 0});
  }
  mAddText->SetText("+" + std::to_string(total));
  Transform& label = mAddText->transform();
  // The pop under way is ended and the scale reset, so that quick landings do not fight over the
  // label or start from a half-grown one.
  mTextPop.Kill();
  label.SetLocalScale(1);
  mTextPop =
      Sequence(&label).Append(label.TweenScale(1.1f, 0.1f).Ease(Ease::OutSine)).Append(label.TweenScale(1, 0.5f));
}

void GainEffect::PulseIcon() {
  // Coins land too fast for each to have a pulse of its own.
  if (!mRequest.icon || (mRequest.kind == Kind::Coin && mIconPulse.isPlaying())) return;
  mIconPulse.Kill(true);
  mRequest.icon->transform().SetLocalScale(1.2f);
  mIconPulse = mRequest.icon->transform().TweenScale(1, 0.05f);
}

}  // namespace jorvel
