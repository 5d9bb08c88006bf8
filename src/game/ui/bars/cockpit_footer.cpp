/*
 * Runs the row of buttons at the bottom of the screen. Awake initialises each ButtonInfo, which
 * from then on handles its own finger events, clicks and mark. A button with a condition gets an
 * endless task that redraws its mark when the condition changes or a restart is asked for. The
 * public methods of the footer just set state on the buttons, and that task picks up the restart
 * flag.
 */
#include "game/ui/bars/cockpit_footer.h"

#include "engine/animation/animator.h"
#include "engine/async/timeless_wait.h"
#include "engine/prefab/fields.h"
#include "engine/ui/events/event_trigger.h"
#include "engine/ui/image.h"
#include "engine/ui/widgets/button.h"
#include "game/assets/keys/animator_state_names.h"
#include "game/core/extensions.h"
#include "game/save/player/option.h"
#include "game/save/user_data.h"
#include "game/social/mail/mail_data_manager.h"

namespace jorvel {
namespace {

using Define::Jorvel::BadgeType;

bool HasBadge(BadgeType type) { return Data::UserData::Instance().mOption->GetBadgeValue(type) > 0; }

void RecountMail() {
  using enum MailDataManager::MailType;
  for (const auto tab : {Receive, Send, Accept}) MailDataManager::Instance().ForceUpdateBadge(tab);
}

}  // namespace

REGISTER_COMPONENT(CockpitFooter);

void CockpitFooter::Describe(ComponentFields<CockpitFooter>& f) {
  f("m_Contents", &CockpitFooter::m_Contents);
  f("m_PressEasing", &CockpitFooter::m_PressEasing);
}

void CockpitFooter::Awake() {
  FillParent();
  // Done before the buttons are set up, so the mail mark's first reading comes after the recount.
  RecountMail();
  // `At` indexes the prefab's list with a range check, so a prefab with fewer than five buttons
  // throws here. Mail and shop watch their conditions by themselves, while to-do waits for
  // RestartUpdateContents.
  At(Contents::Mail).Init(*this, [] { return HasBadge(BadgeType::Mail); }, true);
  At(Contents::ToDo).Init(*this, [] { return HasBadge(BadgeType::Mission); }, false);
  At(Contents::MyRoom).Init(*this);
  At(Contents::Shop).Init(*this, [] { return IsSaleOn(); }, true);
  At(Contents::Menu).Init(*this);
}

void CockpitFooter::EnableContents(const ContentsList& contents) {
  for (const Contents content : contents) At(content).Enable();
}

void CockpitFooter::DisableContents(const ContentsList& contents) {
  for (const Contents content : contents) At(content).Disable();
}

void CockpitFooter::RestartUpdateContents(const ContentsList& contents) {
  // Raises a flag and draws nothing yet. Several requests before the task wakes lead to one
  // redraw, and on a button without a condition the flag has no effect.
  for (const Contents content : contents) At(content).RequestUpdate();
}

void CockpitFooter::Vec3EasingInfo::Describe(ComponentFields<Vec3EasingInfo>& f) {
  f("m_Duration", &Vec3EasingInfo::m_Duration);
  f("m_Ease", &Vec3EasingInfo::m_Ease);
  f("m_Position", &Vec3EasingInfo::m_Position);
  f("m_Scale", &Vec3EasingInfo::m_Scale);
}

Tween CockpitFooter::Vec3EasingInfo::MakeTween(Transform& button) const {
  // Join runs the scaling alongside the move, so the whole takes one m_Duration, not two.
  return Sequence(&button)
      .Append(button.TweenLocalMove(m_Position, m_Duration).Ease(m_Ease))
      .Join(button.TweenScale(m_Scale, m_Duration).Ease(m_Ease));
}

void CockpitFooter::ButtonInfo::Describe(ComponentFields<ButtonInfo>& f) {
  f("m_Root", &ButtonInfo::m_Root);
  f("m_Button", &ButtonInfo::m_Button);
  f("m_YesNoImage", &ButtonInfo::m_YesNoImage);
  // DrawBadge and UpdateBadge check this image and the animator below before use, so a prefab may
  // leave them out.
  f("m_ExternalYesImage", &ButtonInfo::m_ExternalYesImage).Optional();
  f("m_ExternalYesAnim", &ButtonInfo::m_ExternalYesAnim).Optional();
  f("m_AwakeExternalYesAnimPlay", &ButtonInfo::m_AwakeExternalYesAnimPlay);
  f("m_YesNoShowType", &ButtonInfo::m_YesNoShowType);
}

// The handlers and the badge task keep the address of this ButtonInfo, so m_Contents must not be
// resized or reordered once Init has run.
void CockpitFooter::ButtonInfo::Init(CockpitFooter& footer, bool (*condition)(), bool autoUpdate) {
  mTapTargets = m_Root->GetComponentsInChildren<Graphic>(true);
  // Keeps the graphics that the prefab lets take taps. Otherwise SetEnabled(true) would also
  // switch on the purely decorative ones.
  std::erase_if(mTapTargets, [](const Ref<Graphic>& graphic) { return !graphic->raycastTarget(); });

  EventTrigger& finger = EventTrigger::Of(m_Button->sceneObject());
  finger.On(PointerEventType::Down).Subscribe(footer, [&] { Press(footer.Easing(EasingMode::PressDown)); });
  finger.On(PointerEventType::Up).Subscribe(footer, [&] { Press(footer.Easing(EasingMode::PressUp)); });
  m_Button->onClick.Add(footer, [this] {
    // A disabled button already has its tap targets off. This check also holds back clicks that
    // reach onClick in another way.
    if (mIsEnable) mClicked.OnNext();
  });
  if (condition) footer.StartTask(UpdateBadge(condition, autoUpdate));
}

void CockpitFooter::ButtonInfo::SetEnabled(bool enabled) {
  mIsEnable = enabled;
  for (const Ref<Graphic>& graphic : mTapTargets) graphic->SetRaycastTarget(enabled);
}

void CockpitFooter::ButtonInfo::Press(const Vec3EasingInfo& easing) {
  // A quick tap can send Up while the Down tween still runs. Both move the same transform, so the
  // older one must end first.
  m_ButtonTween.Kill();
  m_ButtonTween = easing.MakeTween(m_Button->transform());
}

Task<> CockpitFooter::ButtonInfo::UpdateBadge(bool (*condition)(), bool autoUpdate) {
  bool yes = condition();
  // Paused before the first drawing, so the animation stands still until DrawBadge resumes it.
  if (m_ExternalYesAnim) Pause(m_ExternalYesAnim);
  DrawBadge(yes, m_AwakeExternalYesAnimPlay);
  for (;;) {
    // `yes` is what was last drawn. A forced update passes even if the condition still gives the
    // same answer, so the mark's animation can be played again.
    co_await WaitUntilTimeless([&] { return ForceUpdate || (autoUpdate && condition() != yes); });
    // Cleared before the wait for the next frame, so a request made during that frame survives and
    // brings another round.
    ForceUpdate = false;
    yes = condition();
    // Set one frame ahead of the drawing, and not reset afterwards.
    mIsStability = true;
    co_await NextFrame();
    DrawBadge(yes, true);
  }
}

void CockpitFooter::ButtonInfo::DrawBadge(bool yes, bool mayPlay) const {
  for (const auto& [state, image] : m_YesNoImage) {
    // With Swap and `yes` true, the Yes image is enabled and the No image disabled. With Additive
    // the No image is left alone, so it stays visible beneath.
    if (state == YesNo::Yes || m_YesNoShowType == YesNoShowType::Swap) image->SetEnabled((state == YesNo::Yes) == yes);
  }
  if (m_ExternalYesImage) m_ExternalYesImage->SetEnabled(yes);
  if (!m_ExternalYesAnim || !yes || !mayPlay) return;
  constexpr auto kState = AnimatorStateNameEnum::ToDoGetPossible_BaseLayer_ToDoGetPossible;
  m_ExternalYesAnim->Play(AnimatorStateNameHelper::GetStateHash(kState),
                          AnimatorStateNameHelper::GetStateLayer(kState));
  // Undoes the pause from UpdateBadge, without which the chosen state would stand still.
  Resume(m_ExternalYesAnim);
}

}  // namespace jorvel
