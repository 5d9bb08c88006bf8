// The icons that float over a stage point: the rewards of its first clear, and other players who have reached it.
#include "engine/animation/animator.h"
#include "engine/async/completion.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/time.h"
#include "game/assets/res_manager.h"
#include "game/city/map/billboard/billboard.h"
#include "game/city/map/camera/raycast_listener.h"
#include "game/city/map/points/city_stage_point.h"
#include "game/core/values/ease_util.h"
#include "game/core/variables/variables.h"
#include "game/shop/item_helper.h"
#include "game/social/friends/friend_manager.h"
#include "game/social/friends/popups/user_info_popup.h"
#include "game/ui/popups/popup_manager.h"

namespace jorvel {

namespace {

// How far a reward icon sinks while its completion plays.
constexpr float kCompleteSink = 3;

}  // namespace

// One icon.

CityStagePoint::IconInfoBase::IconInfoBase(Ref<Variables> copy, int32_t iconId, Vector3 baseLocalPosition,
                                           int orderOffset)
    : m_Copy(copy) {
  // An icon made without a copy stays inert: m_CacheTransform is never set, and moving or
  // reordering it returns early.
  if (!copy) return;
  m_CacheTransform = &copy->transform();
  m_BaseLocalPosition = baseLocalPosition;
  if (const Ref<SpriteRenderer> target = copy->Get<SpriteRenderer>("SpriteTarget")) {
    // The sprite may arrive after this icon is gone. The callback therefore holds only a weak
    // reference to m_Alive and checks it before touching any member. Dispose and destruction both
    // release m_Alive.
    ItemHelper::GetIconSprite(iconId,
                              [this, target, alive = std::weak_ptr<bool>(m_Alive)](std::shared_ptr<Sprite> sprite) {
                                if (alive.expired()) return;
                                m_Sprite = sprite;
                                if (target) target->SetSprite(std::move(sprite));
                              });
  }
  SetOrderInLayerOffset(orderOffset);
}

// Returns true on the first call alone, which lets UserIconInfo start its fades just once. The
// trigger needs m_Animator, which ItemIconInfo fills in after this base has been constructed.
bool CityStagePoint::IconInfoBase::ShowAnime() {
  if (m_IsShow) return false;
  m_IsShow = true;
  if (m_Animator) m_Animator->SetTrigger(m_AnimatorIsShow);
  return true;
}

void CityStagePoint::IconInfoBase::SetOffsetPosition(Vector3 offset) const {
  // The offset is added to the fixed base and not to the current position, so calling this every
  // frame does not make the icon drift.
  if (m_CacheTransform) m_CacheTransform->SetLocalPosition(m_BaseLocalPosition + offset);
}

void CityStagePoint::IconInfoBase::SetOrderInLayerOffset(int offset) const {
  if (!m_Copy) return;
  for (const Ref<Renderer>& renderer : m_Copy->GetComponentsInChildren<Renderer>(true)) {
    renderer->SetSortingOrder(renderer->sortingOrder() + offset);
  }
}

void CityStagePoint::IconInfoBase::Dispose() {
  // Released first, so that a sprite still being loaded is dropped and does not write to an icon
  // that is being taken down.
  m_Alive.reset();
  if (m_Copy) m_Copy->sceneObject().Destroy();
  m_Copy = nullptr;
  m_Sprite.reset();
  m_CacheTransform = nullptr;
  Types::Disposable::Dispose();
}

CityStagePoint::ItemIconInfo::ItemIconInfo(Ref<Variables> copy, int32_t itemId, Vector3 baseLocalPosition,
                                           int orderOffset)
    : IconInfoBase(copy, itemId, baseLocalPosition, orderOffset), m_ItemID(itemId) {
  if (!copy) return;
  m_Animator = copy->Get<Animator>("Animator");
  // Without an animator both hashes stay unset. Showing then only marks the icon as shown, and
  // CompleteAnime ends at once.
  if (!m_Animator) return;
  m_AnimatorIsComplete = AnimatorHash(copy->Get<std::string>("AnimatorParam_IsComplete"));
  m_AnimatorIsShow = AnimatorHash(copy->Get<std::string>("AnimatorParam_IsShow"));
}

Task<> CityStagePoint::ItemIconInfo::CompleteAnime(CancellationToken token) {
  const Ref<Animator> animator = m_Animator;
  const Ref<Transform> icon = m_CacheTransform;
  if (!animator || !icon) co_return;
  // The state that plays before the trigger is left alone: the completion state's own progress lowers the icon.
  const int32_t before = animator->GetCurrentStateInfo().shortNameHash;
  // The trigger follows the reading of the current state; read afterwards, that state might
  // already be the completion, and the handler below would then ignore it.
  animator->SetTrigger(m_AnimatorIsComplete);
  const float baseY = icon->localPosition().y;
  const Completion<> finished;
  animator->onStateUpdate.Add(icon, [icon, baseY, before, finished](const AnimatorStateInfo& info) {
    if (info.shortNameHash == before) return;
    Vector3 position = icon->localPosition();
    // With a baseY of 10 the icon goes from 10 at progress 0 to 7 at progress 1. Progress can pass
    // 1, and the clamp then holds the icon at 7.
    position.y = EaseUtil::OutSinus(baseY, baseY - kCompleteSink, Clamp01(info.normalizedTime));
    icon->SetLocalPosition(position);
    if (info.normalizedTime >= 1) finished.Set();
  });
  // Only progress of 1 or more in a state other than the first one sets the completion. If the
  // animator never leaves that state, the token is the one way out of this wait.
  co_await WithCancellation(token, [finished]() -> Task<> { co_await finished; });
}

// The sprites start fully transparent, so the icon cannot be seen until ShowAnime fades it in,
// even though its copy is already active.
CityStagePoint::UserIconInfo::UserIconInfo(Ref<Variables> copy, const Data::User::UserInfoOther& other,
                                           Vector3 baseLocalPosition, int orderOffset)
    : IconInfoBase(copy, other.IconID, baseLocalPosition, orderOffset), m_UserInfo(other) {
  if (!copy) return;
  for (const Ref<SpriteRenderer>& renderer : copy->GetComponentsInChildren<SpriteRenderer>(true)) {
    renderer->SetAlpha(0);
    m_Sprites.push_back(renderer);
  }
}

// Each sprite gets a fade of its own, and the base's result keeps a second call from starting the
// fades again from alpha 0.
bool CityStagePoint::UserIconInfo::ShowAnime() {
  if (!IconInfoBase::ShowAnime()) return false;
  for (const Ref<SpriteRenderer>& renderer : m_Sprites) {
    if (!renderer) continue;
    Detach(
        [renderer]() -> Task<> {
          float t = 0;
          while (renderer) {
            renderer->SetAlpha(EaseUtil::OutQuad(0, 1, t / kFadeInTime));
            // The test comes after the alpha is set, so the last pass draws exactly 1. With a fade
            // of 0.3 and frames of 0.2, t runs 0, 0.2 and then 0.3, cut down from 0.4.
            if (t >= kFadeInTime) co_return;
            t = std::min(kFadeInTime, t + Time::deltaTime());
            co_await NextFrame();
          }
        }(),
        renderer.get());
  }
  return true;
}

// The point's operations on its icons.

Ref<Transform> CityStagePoint::IconAnchor() const { return m_DataTarget ? m_DataTarget : Ref<Transform>(&transform()); }

// Makes the copy under this point, places it, and hands back two things: the copy's Variables,
// null if it has none, and through baseLocalPosition the place that later offsets are added to.
Ref<Variables> CityStagePoint::PlaceIconCopy(Ref<Variables> templ, Vector3 settingPositionOffset,
                                             Vector3& baseLocalPosition) {
  const Ref<SceneObject> copy = ResManager::InstantiateGameObject(templ->sceneObject(), &transform());
  // The controller's model of the template waits inactive.
  copy->SetActive(true);
  copy->transform().SetPosition(IconAnchor()->position() + settingPositionOffset);
  copy->transform().SetLocalRotation(Quaternion());
  const Ref<Variables> variables = copy->GetComponent<Variables>();
  if (const Ref<BillboardBase> billboard = variables ? variables->Get<BillboardBase>("Billboard") : nullptr) {
    billboard->SetAt(&transform());
  }
  // The offset is taken out again because SetOffsetPosition adds a whole new one each time. A copy
  // at local y 5 with an offset of 2 has a base of 3, and a later offset of 4 puts it at 7.
  baseLocalPosition = copy->transform().localPosition() - settingPositionOffset;
  return variables;
}

// Replaces the reward icons and leaves a user icon alone. An empty list just removes them, while a
// null template changes nothing. An id listed twice gets two icons.
void CityStagePoint::SetItemIcon(Ref<Variables> templ, const std::vector<int32_t>& itemIds,
                                 Vector3 settingPositionOffset) {
  if (!templ) return;
  std::erase_if(m_StageIcon, [](const std::unique_ptr<IconInfoBase>& icon) {
    if (!dynamic_cast<ItemIconInfo*>(icon.get())) return false;
    // The scene object has to be destroyed here, while the entry still exists; erasing it
    // afterwards drops the last owner of the icon.
    icon->Dispose();
    return true;
  });
  for (const int32_t itemId : itemIds) {
    Vector3 base{0};
    const Ref<Variables> copy = PlaceIconCopy(templ, settingPositionOffset, base);
    auto icon = std::make_unique<ItemIconInfo>(copy, itemId, base, m_BaseOrderInLayerOffset);
    // For any other kind, Hide or the 0 of a point not yet told its kind, the icon is created but
    // its show animation is not started here.
    if (EffectType == EffectFrom::Locked || EffectType == EffectFrom::Unlocked) icon->ShowAnime();
    m_StageIcon.push_back(std::move(icon));
  }
}

// Replaces the user icon and leaves the rewards alone. One icon is added per call, so a point has
// at most one.
void CityStagePoint::SetItemIcon(Ref<Variables> templ, const Data::User::UserInfoOther& other,
                                 Vector3 settingPositionOffset) {
  if (!templ) return;
  std::erase_if(m_StageIcon, [](const std::unique_ptr<IconInfoBase>& icon) {
    if (!dynamic_cast<UserIconInfo*>(icon.get())) return false;
    icon->Dispose();
    return true;
  });
  Vector3 base{0};
  const Ref<Variables> copy = PlaceIconCopy(templ, settingPositionOffset, base);
  if (copy) {
    if (const Ref<CityCameraRaycastEventListener> listener = copy->Get<CityCameraRaycastEventListener>("Collider")) {
      // The handler keeps its own copy of the user's data, so the caller's reference need not last
      // until the tap. CanOpenDialog is read at the time of the tap.
      listener->OnExitRay().Subscribe(this, [this, other] {
        if (CanOpenDialog) OpenUserInfo(other);
      });
    }
  }
  auto icon = std::make_unique<UserIconInfo>(copy, other, base, m_BaseOrderInLayerOffset);
  if (EffectType == EffectFrom::Locked || EffectType == EffectFrom::Unlocked) icon->ShowAnime();
  m_StageIcon.push_back(std::move(icon));
}

void CityStagePoint::OpenUserInfo(const Data::User::UserInfoOther& other) {
  FriendManager& friends = FriendManager::Instance();
  FriendManager::User user = friends.GetUser(other.FriendID);
  // The friend manager's own record is preferred; a user it does not know is shown from the data
  // that came with the icon.
  if (!user) user = std::make_shared<Data::User::UserInfoOther>(other);
  const auto holds = [&user](const FriendManager::UserList& list) {
    return std::ranges::any_of(list, [&user](const auto& each) { return each->FriendID == user->FriendID; });
  };
  const bool isFriend = holds(friends.Friend());
  const bool requested = holds(friends.Requesting());
  // The map sees taps through the popup: until it has closed, a tap there must not open a second one.
  CanOpenDialog = false;
  StartTask([this, user, isFriend, requested]() -> Task<> {
    co_await PopupManager::Instance().ShowAndWait<UserInfoPopup>(
        AddressableKeyEnum::UserInfoPopup, PopupManager::CloseType::Back,
        [user, isFriend, requested](UserInfoPopup& popup) { popup.InitPopup(user, isFriend, requested, false); });
    CanOpenDialog = true;
  });
}

void CityStagePoint::SetItemIconOrderInLayerOffset(int orderInLayer) {
  // Kept for icons made later, which receive it through their constructor; the loop below reaches
  // only those that exist now.
  m_BaseOrderInLayerOffset = orderInLayer;
  for (const auto& icon : m_StageIcon) icon->SetOrderInLayerOffset(orderInLayer);
}

void CityStagePoint::OnUpdateItemIcon(Vector3 rewardPositionOffset, Vector3 userinfoPositionOffset) {
  for (const auto& icon : m_StageIcon) {
    icon->SetOffsetPosition(dynamic_cast<ItemIconInfo*>(icon.get()) ? rewardPositionOffset : userinfoPositionOffset);
  }
}

// Only deactivates the scene object. The icon stays in m_StageIcon, so HasItemIcon still answers
// true after this.
void CityStagePoint::HideItemIcon(int32_t itemId) {
  for (const auto& icon : m_StageIcon) {
    const auto* item = dynamic_cast<ItemIconInfo*>(icon.get());
    if (item && item->ItemID() == itemId && item->CacheTransform())
      item->CacheTransform()->sceneObject().SetActive(false);
  }
}

// Ends when every icon with this id has completed, or at once if there is none. The tasks are
// gathered before the first wait, so m_StageIcon is not being walked while this is suspended.
Task<> CityStagePoint::PlayCompleteItemIconAnimeAsync(int32_t itemId, CancellationToken token) {
  std::vector<Task<>> completions;
  for (const auto& icon : m_StageIcon) {
    auto* item = dynamic_cast<ItemIconInfo*>(icon.get());
    if (item && item->ItemID() == itemId) completions.push_back(item->CompleteAnime(token));
  }
  for (Task<>& completion : completions) co_await std::move(completion);
}

bool CityStagePoint::HasItemIcon() const {
  return std::ranges::any_of(m_StageIcon, [](const auto& icon) { return dynamic_cast<ItemIconInfo*>(icon.get()); });
}

bool CityStagePoint::HasUserIcon() const {
  return std::ranges::any_of(m_StageIcon, [](const auto& icon) { return dynamic_cast<UserIconInfo*>(icon.get()); });
}

}  // namespace jorvel
