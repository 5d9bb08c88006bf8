/*
 * Turns the welcome-back gifts waiting in `MailDataManager` into a popup with one of three
 * layouts, chosen by the number of gifts. `InitPopup` starts it and calls `SetReward`, which
 * copies the gifts, asks for their icons and waits for the entrance animation to end. `mState`
 * guards the closing: until it is END, the button is hidden and `OnClick_Close` does nothing. The
 * length of `mItemids` picks the layout again in `Fill` and `StartFloating`, so it has to stay as
 * `SetReward` left it.
 */
#include "game/events/app_return_effect_popup.h"

#include "engine/async/wait.h"
#include "engine/prefab/fields.h"
#include "engine/scene/random.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/actionlog/action_log_manager.h"
#include "game/core/text/string_utils.h"
#include "game/save/player/player.h"
#include "game/save/the_save.h"
#include "game/shop/item_helper.h"
#include "game/social/mail/mail_data_manager.h"
#include "game/ui/animation/animation_events.h"
#include "game/ui/sound/sound_manager.h"

namespace jorvel {
namespace {

using Key = AddressableKeyEnum;

// The gifts bob on their panels, each at a pace and from a moment of its own.
constexpr float kFloatHeight = 10;
constexpr float kFloatShortestSeconds = 0.7f;
constexpr float kFloatLongestSeconds = 1;
constexpr float kFloatLatestStart = 0.5f;

}  // namespace

REGISTER_COMPONENT(AppReturnEffectPopup);

void AppReturnEffectPopup::Describe(ComponentFields<AppReturnEffectPopup>& f) {
  f.Base<PopupBase>();
  f("mCloseButton", &AppReturnEffectPopup::mCloseButton);
  f("mAnimator", &AppReturnEffectPopup::mAnimator);
  f("mAnimationEvents", &AppReturnEffectPopup::mAnimationEvents);
  f("mItemParents", &AppReturnEffectPopup::mItemParents);
  f("m1Icons", &AppReturnEffectPopup::m1Icons);
  f("m1Nums", &AppReturnEffectPopup::m1Nums);
  f("m1Panels", &AppReturnEffectPopup::m1Panels);
  f("m2Icons", &AppReturnEffectPopup::m2Icons);
  f("m2Nums", &AppReturnEffectPopup::m2Nums);
  f("m2Panels", &AppReturnEffectPopup::m2Panels);
  f("m3Icons", &AppReturnEffectPopup::m3Icons);
  f("m3Nums", &AppReturnEffectPopup::m3Nums);
  f("m3Panels", &AppReturnEffectPopup::m3Panels);
  f.Handler("OnClick_Close", &AppReturnEffectPopup::OnClick_Close);
}

void AppReturnEffectPopup::Show(Callback<> closed) {
  PopupManager::Instance().ShowThen<AppReturnEffectPopup>(
      Key::AppReturnEffectPopup, PopupManager::CloseType::Back,
      [](AppReturnEffectPopup& popup) {
        // No callback is passed here, because `closed` runs from the result handler below. That
        // handler also covers a popup that failed to open, and `closed` is not called twice for
        // one that did.
        popup.InitPopup({});
        popup.OnHide.Add(&popup, [&popup] { PopupManager::Instance().DeletePopup(popup); });
      },
      [closed](PopupResult result) {
        if (result == PopupResult::Failed) Log::Warning("The welcome-back popup could not be shown");
        if (closed) closed();
      });
}

void AppReturnEffectPopup::InitPopup(Callback<> closed) {
  mCloseCallBack = std::move(closed);
  mState = STATE::INIT;
  mCloseButton->SetActive(false);
  const Data::User::Player& player = ThePlayer();
  // Logged before `SetReward` looks at the gifts, so a greeting without any gift is logged too.
  ActionLogManager::Send_comeback_users(
      {.type = 1, .action_date = player.LatestWelcomeBackTime, .last_date = player.LastBeforeWelcomeBackLoginTime},
      true);
  SetReward();
}

void AppReturnEffectPopup::SetReward() {
  // A reference, not a copy: the `clear` below empties the manager's own list, so all that is
  // needed has to be read before it.
  std::vector<MailDataManager::ItemData>& gifts = MailDataManager::Instance().WelcomeBackItems;
  // With five gifts the first three are shown, and all five leave the list.
  const size_t count = std::min(gifts.size(), kMostItems);
  mItemids.assign(count, 0);
  mValues.assign(count, 0);
  for (size_t i = 0; i < count; ++i) {
    const int itemId = static_cast<int>(gifts[i].ID);
    // An entry without a positive id keeps its place with id 0 and amount 0, so it still counts
    // towards the layout.
    if (itemId <= 0) continue;
    mItemids[i] = itemId;
    mValues[i] = gifts[i].Count;
  }
  gifts.clear();
  if (count == 0) {
    // Nothing to show: the player may close it at once.
    mState = STATE::END;
    mCloseButton->SetActive(true);
    return;
  }
  StartRoutine(SpriteLoadWait(count));
  // The layouts are stored by gift count less one: two gifts turn on entry 1 and turn off the
  // others. An empty list has returned above, so the unsigned `count - 1` cannot wrap round.
  for (size_t layout = 0; layout < mItemParents.size(); ++layout) mItemParents[layout]->SetActive(layout == count - 1);
  SoundManager::Instance().Play(Key::JV_SE_009, {.port = Define::Jorvel::Port::AUTO_SE1});
  mAnimationEvents->mOnAnimationFinish = Bind(this, [this](SceneObject&) {
    mState = STATE::END;
    mCloseButton->SetActive(true);
    StartFloating();
  });
}

// The icons are asked for together, and filled in once the last has come.
Task<> AppReturnEffectPopup::SpriteLoadWait(size_t count) {
  const auto pending = std::make_shared<int>(0);
  for (size_t i = 0; i < count; ++i) {
    // The count is raised after the request, so an icon that is answered at once takes it to -1
    // and then back to 0. Only its value after the loop matters, which is the number of icons
    // still to come. It is shared because the callbacks hold on to it as well.
    ItemHelper::GetIconSprite(mItemids[i], [pending](const std::shared_ptr<Sprite>&) { --*pending; }, false);
    ++*pending;
  }
  co_await WaitUntil([pending] { return *pending < 1; });
  Fill();
}

// Runs once `SpriteLoadWait` has seen every request answered, and asks for each sprite again, this
// time as a return value. Layout lists shorter than the number of gifts are tolerated: the gifts
// beyond them are left out.
void AppReturnEffectPopup::Fill() {
  const size_t count = mItemids.size();
  const std::vector<Ref<Image>>& icons = IconsOf(count);
  const std::vector<Ref<Text>>& nums = NumsOf(count);
  for (size_t i = 0; i < icons.size() && i < count; ++i) {
    icons[i]->SetSprite(ItemHelper::GetIconSprite(mItemids[i], false));
    if (i < nums.size()) nums[i]->SetText(StringUtils::TimesText(mValues[i]));
  }
}

// The moves are relative and the loop is a yoyo, so a panel swings between the place where it
// stood and 10 units up instead of climbing further each time. That is why it starts only after
// the entrance has ended.
void AppReturnEffectPopup::StartFloating() {
  for (const Ref<Image>& panel : PanelsOf(mItemids.size())) {
    panel->transform()
        .TweenLocalMoveY(kFloatHeight, EngineRandom::Range(kFloatShortestSeconds, kFloatLongestSeconds))
        .Relative()
        .Ease(Ease::Linear)
        .Loops(Tween::kForever, LoopType::Yoyo)
        .Delay(EngineRandom::Range(0.0f, kFloatLatestStart));
  }
}

// Every count other than 1 and 2 gets the lists for three. `SetReward` caps the count at 3 and
// returns early on 0, before a layout is needed.
const std::vector<Ref<Image>>& AppReturnEffectPopup::IconsOf(size_t count) const {
  return count == 1 ? m1Icons : count == 2 ? m2Icons : m3Icons;
}

const std::vector<Ref<Text>>& AppReturnEffectPopup::NumsOf(size_t count) const {
  return count == 1 ? m1Nums : count == 2 ? m2Nums : m3Nums;
}

const std::vector<Ref<Image>>& AppReturnEffectPopup::PanelsOf(size_t count) const {
  return count == 1 ? m1Panels : count == 2 ? m2Panels : m3Panels;
}

void AppReturnEffectPopup::OnClick_Close() {
  if (mState != STATE::END) return;
  if (mCloseCallBack) mCloseCallBack();
  Close();
}

}  // namespace jorvel
