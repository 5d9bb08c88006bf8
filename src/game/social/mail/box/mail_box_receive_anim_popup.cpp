/*
 * Shows one received item and holds back the OK button until the show has run. InitPopup stops any
 * earlier show, fills the icon, count and duration, hides the button and starts PlayShow, which
 * follows the animator frame by frame, plays the sound at m_PlaySeFrame and brings the button at
 * the end. OnClick_OK reads the button's active state, so that state is what tells whether the
 * popup may close.
 */
#include "game/social/mail/box/mail_box_receive_anim_popup.h"

#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "engine/prefab/fields.h"
#include "engine/text/format.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/assets/keys/animator_state_names.h"
#include "game/core/scene/view_extensions.h"
#include "game/core/util/util.h"
#include "game/shop/item_helper.h"
#include "game/ui/sound/sound_manager.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {
namespace {

using Define::Item::Id;
using LocalizeManager::GetWording;

constexpr auto kShowState = AnimatorStateNameEnum::MailBoxReceiveAnim_BaseLayer_MailBoxReceiveAnim;

void PlaySe(AddressableKeyEnum key) { SoundManager::Instance().Play(key, {.port = Define::Jorvel::Port::SE1}); }

std::string DurationText(Id id) {
  const auto minutes = [](int count) { return Format(GetWording("COMMON_MINUTE_ABBREVIATION"), count); };
  const auto hours = [](int count) { return Format(GetWording("COMMON_HOUR_ABBREVIATION"), count); };
  switch (id) {
    case Id::infiniteLife_15: return minutes(15);
    case Id::infiniteLife_30: return minutes(30);
    case Id::infiniteLife_60: return minutes(60);
    // The number in the name is in minutes: 1440 / 60 = 24 hours.
    case Id::infiniteLife_1440: return hours(24);
    case Id::infiniteLife_120: return hours(2);
    case Id::infiniteLife_360: return hours(6);
    case Id::infiniteLife_720: return hours(12);
    default: return "";
  }
}

}  // namespace

REGISTER_COMPONENT(MailBoxReceiveAnimPopup);

void MailBoxReceiveAnimPopup::Describe(ComponentFields<MailBoxReceiveAnimPopup>& f) {
  f.Base<PopupBase>();
  f("m_Mecanim", &MailBoxReceiveAnimPopup::m_Mecanim).Optional();
  f("m_ItemImage", &MailBoxReceiveAnimPopup::m_ItemImage).Optional();
  f("m_ItemNumText", &MailBoxReceiveAnimPopup::m_ItemNumText).Optional();
  f("m_ButtonOK", &MailBoxReceiveAnimPopup::m_ButtonOK);
  f("m_PlaySeFrame", &MailBoxReceiveAnimPopup::m_PlaySeFrame);
  f("m_DetailTime", &MailBoxReceiveAnimPopup::m_DetailTime).Optional();
  f.Handler("OnClick_OK", &MailBoxReceiveAnimPopup::OnClick_OK);
}

void MailBoxReceiveAnimPopup::InitPopup(int itemId, int itemNum) {
  m_Cancel.Stop();
  if (m_ItemImage) {
    const int request = ++mIconRequest;
    ItemHelper::GetIconSprite(itemId, Bind(this, [this, request](std::shared_ptr<Sprite> sprite) {
                                // Icons arrive later and in any order: after a second InitPopup
                                // the count is 2, so an icon asked for with 1 is dropped.
                                if (request == mIconRequest && sprite) m_ItemImage->SetSprite(std::move(sprite));
                              }));
  }
  if (m_DetailTime) m_DetailTime->SetText(DurationText(static_cast<Define::Item::Id>(itemId)));
  if (m_ItemNumText) m_ItemNumText->SetText(Format(GetWording("COMMON_A_CROSS_B"), "", itemNum));
  m_ButtonOK->SetActive(false);
  m_Cancel = StartRoutine(PlayShow());
}

Task<> MailBoxReceiveAnimPopup::PlayShow() {
  if (const Ref<Animator> animator = m_Mecanim) {
    Extensions::Resume(animator, 1);
    animator->Play(AnimatorStateNameHelper::GetStateHash(kShowState),
                   AnimatorStateNameHelper::GetStateLayer(kShowState), 0);
    // Gives the animator a frame to enter the state, whose clip and time are read below.
    co_await NextFrame();
    const std::shared_ptr<AnimationClip> clip = m_Mecanim ? m_Mecanim->GetCurrentClip(0) : nullptr;
    // -1 stands for no clip: the show then runs without its sound.
    const float frames = clip ? Util::GetAnimationClipMaxFrame(*clip) : -1;
    bool sounded = false;
    while (m_Mecanim) {
      const float time = m_Mecanim->GetCurrentStateInfo(0).normalizedTime;
      // normalizedTime runs from 0 to 1 over the clip: with 60 frames and m_PlaySeFrame 37, the
      // sound plays once 0.62 is reached, as 0.62 * 60 = 37.2. Frames can be skipped, hence the
      // flag and not an exact match.
      if (!sounded && frames >= 0 && time * frames >= static_cast<float>(m_PlaySeFrame)) {
        sounded = true;
        PlaySe(AddressableKeyEnum::JV_SE_009);
      }
      if (time >= 1) break;
      co_await NextFrame();
    }
  }
  // Reached at once without an animator, so the popup can still be closed.
  m_ButtonOK->SetActive(true);
}

void MailBoxReceiveAnimPopup::OnClick_OK() {
  // The back key waits for the show, as the button does.
  if (!m_ButtonOK->activeSelf()) return;
  PlaySe(AddressableKeyEnum::JV_SE_001);
  Close();
}

}  // namespace jorvel
