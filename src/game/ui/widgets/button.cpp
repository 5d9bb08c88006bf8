/*
 * Filters presses before they reach the engine's button, and adds the look and the actions around
 * them. OnPointerDown drops a press made during a state change, and otherwise locks the other
 * enabled buttons until the touch is over. OnPointerClick then checks the locks and the cool time,
 * which all buttons share, before it passes the click on. A lock is an id in a list, so the
 * cool-down, under the button's own id, and the touch lock, under the main object's, end
 * independently. Greying and pausing both switch the button off, but a pause ends by itself and
 * leaves the look alone.
 */
#include "game/ui/widgets/button.h"

#include "engine/prefab/fields.h"
#include "engine/render/material.h"
#include "engine/ui/events/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/layout/layout_element.h"
#include "engine/ui/rect_utility.h"
#include "engine/ui/widgets/toggle.h"
#include "game/core/define/jorvel.h"
#include "game/core/util/util.h"
#include "game/flow/game_main.h"
#include "game/flow/game_state_manager.h"
#include "game/flow/state_navigator.h"
#include "game/ui/popups/popup_base.h"
#include "game/ui/sound/sound_manager.h"

namespace jorvel {

REGISTER_COMPONENT(JORVEL::Button);
REGISTER_COMPONENT(JORVEL::PunchButton);
REGISTER_COMPONENT(NamePrefix);

namespace JORVEL {
namespace {

constexpr Color kNoGray{0, 0, 0, 0};
constexpr float kPunchScale = 1.3f;

// Se::None has no row here, so PlaySe stays silent for it.
constexpr std::pair<Button::Se, AddressableKeyEnum> addresstbl[] = {
    {Button::Se::ButtonTap, AddressableKeyEnum::JV_SE_001}, {Button::Se::CanselTap, AddressableKeyEnum::JV_SE_002},
    {Button::Se::PopupOpen, AddressableKeyEnum::JV_SE_003}, {Button::Se::Select, AddressableKeyEnum::JV_SE_021},
    {Button::Se::GameStart, AddressableKeyEnum::JV_SE_001},
};

struct SharedByButtons {
  // Those that are enabled.
  std::vector<Ref<Button>> allButtons;
  // The press time of the last click that was let through, not its release. It is compared with
  // unscaled time, so a halted game clock doesn't stretch the cool time.
  float lastClickTime = 0;
};

SharedByButtons& shared() { return GameStatic<SharedByButtons>(); }

// Takes the list by value, since it runs on for frames after LockTheOthers has returned. A button
// may be destroyed in the meantime, hence the test of each reference before its lock is lifted.
Task<> UnlockAfterTouch(Ref<GameMain> game, std::vector<Ref<Button>> buttons) {
  co_await NextFrame();
  co_await WaitWhile([game] { return game->mTouchCnd; });
  co_await WaitRealSeconds(0.1);
  for (const Ref<Button>& button : buttons) {
    if (button) button->UnLock(game->instanceId());
  }
}

}  // namespace

void Button::Describe(ComponentFields<Button>& f) {
  f.Base<jorvel::Button>();
  f("CoolTime", &Button::CoolTime);
  f("actionIndex", &Button::actionIndex);
  f("actionName", &Button::actionName);
  f("closeType", &Button::closeType);
  f("clickSe", &Button::clickSe);
  f("useDisabledColor", &Button::useDisabledColor);
  f("usePunchAction", &Button::usePunchAction);
  f("worksDuringStateChange", &Button::worksDuringStateChange);
  f("isCircle", &Button::isCircle);
  f("CanClickAction", &Button::CanClickAction);
  f.Handler("OnClickAction", &Button::OnClickAction);
  f.Handler("PlaySe", &Button::PlaySe);
  f.Handler("PauseFunction", &Button::PauseFunction);
}

void Button::OnEnable() {
  jorvel::Button::OnEnable();
  // Disabling may have cut the cool time or a pause short.
  UnLock(instanceId());
  // Has to come before the next line, which asks interactable() and would still see the button as
  // off.
  if (std::exchange(mIsPaused, false)) Selectable::SetInteractable(true);
  if (interactable() && useDisabledColor) DoStateTransition(State::Normal, true);
  shared().allButtons.push_back(this);
}

void Button::OnDisable() {
  jorvel::Button::OnDisable();
  if (interactable() && useDisabledColor) DoStateTransition(State::Disabled, true);
  // A punch that is cut short would leave the button enlarged. Zero means that no scale has been
  // recorded yet, and writing it back would make the button vanish.
  if (basicScale != Vector3(0)) transform().SetLocalScale(basicScale);
  std::erase(shared().allButtons, Ref(*this));
}

// An id is held once however often it locks, so a single UnLock with that id releases it, while
// locks under other ids stay.
void Button::Lock(int id) {
  if (std::ranges::count(lockCallObjectIds, id) == 0) lockCallObjectIds.push_back(id);
}

bool Button::WaitsForStateChange() const {
  return !worksDuringStateChange && GameStateManager::HasInstance() && GameStateManager::Instance().IsBusy();
}

// With a cool time of 0.2 and the last click at 10.0, the answer is false at 10.1 and can be true
// at 10.3. Whether the button is interactable isn't part of it.
bool Button::IsReadyForPress() const {
  const float sinceLastClick = static_cast<float>(Time::unscaledTime()) - shared().lastClickTime;
  return isActiveAndEnabled() && !IsLock() && !WaitsForStateChange() && sinceLastClick >= CoolTime;
}

void Button::OnPointerDown(const PointerEventData& event) {
  // Remembered for OnPointerClick: a press that began during a state change stays ignored even if
  // the change is over when the finger lifts.
  mPressWasIgnored = WaitsForStateChange();
  if (mPressWasIgnored) return;
  jorvel::Button::OnPointerDown(event);
  if (EventSystem::Get().selected().get() == &sceneObject()) LockTheOthers();
}

void Button::LockTheOthers() {
  // The unlocking runs on the main object, so that it outlives this button's screen.
  if (!GameMain::HasInstance() || !GameMain::Instance().isActiveAndEnabled()) return;
  GameMain& game = GameMain::Instance();
  std::vector<Ref<Button>> others;
  for (const Ref<Button>& button : shared().allButtons) {
    // Buttons that are off are left out, so one that is switched on during the touch isn't locked
    // by it.
    if (!button || button.get() == this || !button->interactable()) continue;
    button->Lock(game.instanceId());
    others.push_back(button);
  }
  game.StartRoutine(UnlockAfterTouch(game, std::move(others)));
}

void Button::OnPointerClick(const PointerEventData& event) {
  // The press time counts, not the release. With a cool time of 0.2 and the last click pressed at
  // 5.0, a press at 5.1 is dropped even if it is held until 6.0.
  if (mPressWasIgnored || IsLock() || event.pressTime - shared().lastClickTime < CoolTime) return;
  // Stored before the engine's button handles the click, so that code run by the click already
  // finds the cool time started.
  shared().lastClickTime = event.pressTime;
  jorvel::Button::OnPointerClick(event);
  // The click may have hidden this object, and then no cool-down is started; OnEnable clears the
  // button's own lock anyway.
  if (sceneObject().activeInHierarchy()) StartRoutine(CoolDown());
}

Task<> Button::CoolDown() {
  Lock(instanceId());
  co_await WaitUntil([end = Time::realTime() + CoolTime] { return Time::realTime() >= end; }, Phase::EndOfFrame);
  UnLock(instanceId());
}

// The radius is half the width, scaled from the design height to the real screen. A width of 100
// on a screen twice as high as ScreenHeight gives 100 * 2 / 2 = 100 pixels around the transform's
// position.
bool Button::IsRaycastLocationValid(Vector2 screenPoint, const Camera* camera) {
  if (!isCircle) return true;
  const float radius = transform().sizeDelta().x * Screen::height() / Define::Jorvel::ScreenHeight / 2;
  return glm::distance(screenPoint, RectUtility::WorldToScreenPoint(transform().position(), camera)) < radius;
}

void Button::SetAction(ActionType action, std::string name) {
  actionIndex = action;
  actionName = std::move(name);
}

// With CanClickAction off, the punch and the clearing of the selection are skipped too, not just
// the action.
void Button::OnClickAction() {
  if (!CanClickAction) return;
  if (actionIndex == ActionType::ShowPopup) ShowActionPopup();
  if (actionIndex == ActionType::SceneChagne) StateNavigator::LoadState(actionName);
  if (usePunchAction) Punch();
  EventSystem::Get().SetSelected(nullptr);
}

void Button::ShowActionPopup() {
  PopupManager& popups = PopupManager::Instance();
  // A popup that is opening, or a current one that isn't playable, makes the press do nothing; the
  // request isn't kept for later.
  if (popups.IsBusy() || (popups.CurrentPopup() && !popups.CurrentPopup()->IsPlayable())) return;
  const auto entries = AddressableKeyHelper::Entries();
  const auto entry = std::ranges::find(entries, actionName, &AddressableEntry::name);
  if (entry == entries.end()) return;
  popups.Show(entry->key, closeType, Bind(this, [this](PopupBase& popup) { OnShowPopupEvent(popup); }));
}

void Button::Punch() {
  // Code can press a button before its first frame.
  if (basicScale == Vector3(0)) basicScale = transform().localScale();
  // Starts from the recorded scale and not the current one, so that quick presses don't add up: a
  // button of scale 1 jumps to 1.3 each time, not to 1.69 on the second.
  transform().SetLocalScale({kPunchScale * basicScale.x, kPunchScale * basicScale.y, 1});
  transform().TweenScale(basicScale, 0.4f).Ease(Ease::OutBounce).Unscaled().OnComplete(Bind(this, [this] {
    mOnCompletePunchAction.OnNext({});
  }));
}

void Button::PlaySe() {
  for (const auto& [se, key] : addresstbl) {
    if (se == clickSe) SoundManager::Instance().Play(key, {.port = Define::Jorvel::Port::SE3, .priority = 50});
  }
}

void Button::SetInteractable(bool flag) {
  // The caller's choice outlasts a pause.
  const bool wasPaused = std::exchange(mIsPaused, false);
  // A paused button already reads as not interactable. Without wasPaused, switching it off during
  // a pause would return here, and it would stay ungreyed.
  if (interactable() == flag && !wasPaused) return;
  ColorBlock block = colors();
  // The engine's own tint for the disabled state is neutralised, so that the filter alone makes
  // the grey.
  block.disabledColor = block.normalColor;
  SetColors(block);
  Selectable::SetInteractable(flag);

  const Ref<Image> face = GetComponent<Image>();
  if (!face) return;
  if (!mGrayFilter) MakeGrayFilter(*face);
  // A fade that is still running would go on writing over the colour set below.
  Tweens::Of(mGrayFilter).Kill(true);
  if (!flag) {
    mGrayFilter->SetColor(kNoGray);
    // Over the face and under the label, which stays legible.
    mGrayFilter->transform().SetAsFirstSibling();
  }
  mGrayFilter->TweenColor(flag ? kNoGray : kOffCover, block.fadeDuration).Unscaled();
}

// Made once, at the first switch, and reused after that. The anchors stretch it over the whole
// button, and ignoring the layout keeps a layout group from giving it a place of its own.
void Button::MakeGrayFilter(const Image& face) {
  const Ref<SceneObject> object = Util::CreateGameObject("GrayFilter", this);
  object->transform().SetAnchors({0, 0}, {1, 1});
  object->AddComponent<LayoutElement>()->SetIgnoreLayout(true);
  mGrayFilter = object->AddComponent<Image>();
  object->transform().SetSizeDelta({0, 0});
  mGrayFilter->SetSprite(face.sprite());
  mGrayFilter->SetType(face.type());
  // The face's shape in the filter's one colour. A tint of the face's own sprite would keep the face's colours, so
  // that a pale filter would leave it as it was.
  std::shared_ptr<Material> flat = Material::Standard(Shader::SolidColor)->Clone();
  flat->color = {kOffCover.r, kOffCover.g, kOffCover.b, 1};
  mGrayFilter->SetMaterial(std::move(flat));
  mGrayFilter->SetColor(kNoGray);
}

void Button::PauseFunction(float seconds) {
  Selectable::SetInteractable(false);
  mIsPaused = true;
  // The latest pause decides the end: one of 2 seconds followed a second later by one of 3 ends 4
  // seconds after the first began, not 2.
  mPause.Stop();
  mPause = StartRoutine([this, seconds]() -> Task<> {
    co_await WaitSeconds(seconds);
    // SetInteractable clears mIsPaused, so a choice made during the pause isn't overturned here.
    if (std::exchange(mIsPaused, false)) Selectable::SetInteractable(true);
  });
}

void PunchButton::Describe(ComponentFields<PunchButton>& f) {
  f("Power", &PunchButton::Power);
  f("Duration", &PunchButton::Duration);
  f("Vibrato", &PunchButton::Vibrato);
  f("Elasticity", &PunchButton::Elasticity);
}

// Needs a Button on the same object, since the result is used without a test.
void PunchButton::Start() {
  GetComponent<Button>()->onClick.Add(this, [this] { Punch(); });
}

void PunchButton::Punch() {
  // Counts every tween on this transform, the button's own punch included, so the wobble is left
  // out while that one runs.
  if (Tweens::Of(transform()).isAnyPlaying()) return;
  transform().TweenPunchScale(Vector3(Power), Duration, Vibrato, static_cast<float>(Elasticity)).Unscaled();
}

}  // namespace JORVEL

void NamePrefix::Describe(ComponentFields<NamePrefix>& f) { f.Handler("PlayTapSE", &NamePrefix::PlayTapSE); }

void NamePrefix::PlayTapSE() {
  const Ref<Toggle> toggle = GetComponent<Toggle>();
  if (!toggle || !toggle->isOn()) return;
  SoundManager::Instance().Play(AddressableKeyEnum::JV_SE_012, {.port = Define::Jorvel::Port::SE3, .priority = 1});
}

}  // namespace jorvel
