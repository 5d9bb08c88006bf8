// What the counters hold back, and the effects that deliver it.
#include "engine/prefab/fields.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_utility.h"
#include "game/save/items/item.h"
#include "game/save/user_data.h"
#include "game/save/user_data_manager.h"
#include "game/ui/gain/gain_effect.h"

namespace jorvel {
namespace {

using Kind = GainEffect::Kind;

// Reads through the singleton on each call, so a counter follows the save as it is now. `mItem` is
// dereferenced untested and must be set before anything here asks for a count.
const Data::User::Item& Items() { return *Data::UserData::Instance().mItem; }

}  // namespace

void UserDataManager::Describe(ComponentFields<UserDataManager>& f) {
  f("mUI3DCanvas", &UserDataManager::mUI3DCanvas);
  f("mUI3DParentCenter", &UserDataManager::mUI3DParentCenter);
}

// With 100 coins saved and 30 still flying, this shows 70. The floor of 0 matters because a gain
// is noted before its grant: 10 saved and 30 noted would otherwise show -20 until the grant lands.
int UserDataManager::DisplayCoin() const { return std::max(Items().Coin() - mGainCoinRemain, 0); }
int UserDataManager::DisplayHeart() const { return std::max(Items().LifeCount() - mGainHeartRemain, 0); }
int UserDataManager::DisplayStar() const { return std::max(Items().Star() - mGainStarRemain, 0); }
int UserDataManager::DisplayJorvelStar() const { return std::max(Items().JorvelStar() - mGainJorvelStarRemain, 0); }

// Both tests are needed, as the save fills before the last heart lands. With a maximum of 5, a
// save of 5 and 1 pending displays 4, which isn't full yet. Hearts beyond the maximum still count
// as full.
bool UserDataManager::DisplayHeartIsFull() const {
  return Items().IsNormalLifeFull() && DisplayHeart() >= Items().MaxNormalLifeCount;
}

Ref<Transform> UserDataManager::EffectLayer() const { return mUI3DCanvas ? &mUI3DCanvas->transform() : nullptr; }

// Goes by way of the screen: the centre of the object's screen rectangle is turned into a point on
// the effect layer. Without a canvas the screen point itself comes back, with z at 0, and a failed
// conversion gives the zero vector.
Vector3 UserDataManager::ToEffectPosition(Transform& object) const {
  const Vector2 onScreen = RectUtility::ScreenRect(object).center();
  if (!mUI3DCanvas) return {onScreen, 0};
  return RectUtility::ScreenPointToWorldPoint(*EffectLayer(), onScreen, nullptr).value_or(Vector3(0));
}

// Adds the component on first use and keeps it in the slot, so later plays of that kind reuse it.
GainEffect& UserDataManager::Effect(Ref<GainEffect>& slot) {
  if (!slot) slot = sceneObject().AddComponent<GainEffect>();
  return *slot;
}

void UserDataManager::PlayCoinEffect(Vector3 from, Vector3 to, Ref<SceneObject> icon, bool syncHeartEffect, bool se,
                                     Callback<> finished, float moveDelayTime, float waitTime) {
  // Asking through `Effect` creates the heart effect if it has never played, so a synced flight
  // always gets a partner to refer to.
  const Ref<GainEffect> other = syncHeartEffect ? &Effect(mHeartEffect) : nullptr;
  Effect(mCoinEffect).Play({Kind::Coin, {from}, to, icon, other, se, moveDelayTime, waitTime, {}, finished});
}

void UserDataManager::PlayHeartEffect(Vector3 from, Vector3 to, Ref<SceneObject> icon, bool syncCoinEffect, bool se,
                                      Callback<> finished, float moveDelayTime, float waitTime) {
  const Ref<GainEffect> other = syncCoinEffect ? &Effect(mCoinEffect) : nullptr;
  Effect(mHeartEffect).Play({Kind::Heart, {from}, to, icon, other, se, moveDelayTime, waitTime, {}, finished});
}

void UserDataManager::PlayInfiniteHeartEffect(Vector3 from, Vector3 to, Ref<SceneObject> icon, bool syncCoinEffect,
                                              bool se, Callback<> finished, Callback<> onArrival, float moveDelayTime,
                                              float waitTime) {
  const Ref<GainEffect> other = syncCoinEffect ? &Effect(mCoinEffect) : nullptr;
  // Uses the slot of the ordinary hearts, which is why the two can't fly at once. Only this kind
  // passes an `onArrival`; the others leave that place empty.
  Effect(mHeartEffect)
      .Play({Kind::InfiniteHeart, {from}, to, icon, other, se, moveDelayTime, waitTime, onArrival, finished});
}

void UserDataManager::PlayStarEffect(std::vector<Vector3> from, Vector3 to, Ref<SceneObject> icon, bool se,
                                     Callback<> finished, float moveDelayTime, float waitTime) {
  Effect(mStarEffect).Play({Kind::Star, std::move(from), to, icon, {}, se, moveDelayTime, waitTime, {}, finished});
}

void UserDataManager::PlayJorvelStarEffect(std::vector<Vector3> from, Vector3 to, Ref<SceneObject> icon, bool se,
                                           Callback<> finished, float moveDelayTime, float waitTime) {
  Effect(mJorvelStarEffect)
      .Play({Kind::JorvelStar, std::move(from), to, icon, {}, se, moveDelayTime, waitTime, {}, finished});
}

// Works without an effect too, and creates none. Zeroing `pending` makes the counter jump to the
// save's count, say from 70 to 100 when 30 were pending.
void UserDataManager::Skip(Ref<GainEffect> effect, int32_t& pending) {
  if (effect) effect->Clear();
  pending = 0;
}

}  // namespace jorvel
