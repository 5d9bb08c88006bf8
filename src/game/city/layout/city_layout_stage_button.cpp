// The stage button, the two arrows that lead the view back to the progress stage, and the special mode's countdown.
#include "engine/tween/value_tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout/layout.h"
#include "engine/ui/text.h"
#include "game/city/city_constants.h"
#include "game/city/layout/city_layout.h"
#include "game/core/define/jorvel.h"
#include "game/core/time/date_time_util.h"
#include "game/core/values/ease_util.h"
#include "game/save/events/jorvel_mode_saves.h"
#include "game/save/player/player.h"
#include "game/save/progress/city_saves.h"
#include "game/save/progress/stage_saves.h"
#include "game/save/user_data.h"
#include "game/ui/widgets/button.h"

namespace jorvel {
namespace {

// Stands in for a start scale of zero or less when the stage button grows, so the easing begins at
// a size slightly above nothing.
constexpr float kSmallestGrowStart = 0.01f;
constexpr float kArrowRestX = 10;
constexpr float kArrowBobReach = 10;

// Alpha and raycasts change together, so a group at alpha 0 does not swallow taps meant for what
// lies under it. A group that is not set is skipped.
void SetGroup(const Ref<CanvasGroup>& group, bool shown) {
  if (!group) return;
  group->SetAlpha(shown ? 1 : 0);
  group->SetBlocksRaycasts(shown);
}

bool InSpecialCity() { return Data::UserData::Instance().mPlayer->mCurrentCityID == Define::City::CITY_ID_JORVEL; }

// The empty id is ruled out first, so a field whose tween has ended counts as idle without a
// lookup.
bool IsTweening(int id) { return id != Define::Jorvel::TWEEN_ID_NONE && Tweens::WithId(id).isAnyPlaying(); }

// The two arrows mirror each other: a distance of 10 becomes x = 10 for Prev and x = -10 for Next.
float SignOf(Define::Jorvel::Direction2 direction) {
  return direction == Define::Jorvel::Direction2::Prev ? 1.0f : -1.0f;
}

}  // namespace

void CityLayout::ShowStageButton(std::shared_ptr<Sprite> event_balloon_sprite,
                                 std::shared_ptr<Sprite> event_deco_sprite, std::optional<float> new_ratio) {
  ShowStageButton(-1, std::nullopt, std::move(event_balloon_sprite), std::move(event_deco_sprite), new_ratio);
}

// The sign of the duration picks the animation: above zero it is used with `ease`, or linear
// without one; below zero the prefab's own easing applies; zero sets the scale at once. The short
// overload passes -1 and so asks for the prefab's easing.
void CityLayout::ShowStageButton(float duration, std::optional<Ease> ease, std::shared_ptr<Sprite> event_balloon_sprite,
                                 std::shared_ptr<Sprite> event_deco_sprite, std::optional<float> new_ratio) {
  // A button that is out already still takes the stage of now: the map may have moved on to another under it.
  ShowStageOnButton(std::move(event_balloon_sprite), std::move(event_deco_sprite), new_ratio);
  // The wanted state is the guard: a second show while the button grows or stands open returns
  // here, before the token is asked for, so the running animation is not started again.
  if (m_StageButtonEasing == SwitchEaseMode::On) return;
  m_StageButtonEasing = SwitchEaseMode::On;
  // Show and hide use the same key, because both drive the scale of the same root and must not run
  // side by side.
  const CancellationToken token = GetCancellationToken(std::string(STAGE_BUTTON_LAYOUT_CT_KEY), true);
  if (!m_StageButtonRoot) return;
  Layout::MarkDirty(*m_StageButtonRoot);
  StartStageButtonScale(token, duration, ease, true);
}

void CityLayout::ShowStageOnButton(std::shared_ptr<Sprite> event_balloon_sprite,
                                   std::shared_ptr<Sprite> event_deco_sprite, std::optional<float> new_ratio) {
  const Data::UserData& save = Data::UserData::Instance();
  const Data::User::Player& player = *save.mPlayer;
  const bool special = player.mCurrentCityID == Define::City::CITY_ID_JORVEL;
  if (m_StageButtonNumText) {
    // The special city has no stage id to show, so the number is the clears so far plus one: after
    // 4 clears the button reads 5.
    const int number = special ? save.mJorvelModeSaves->mClearCount + 1 : player.CurrentStageDisplayID();
    m_StageButtonNumText->SetText(std::to_string(number));
  }

  if (special) {
    if (m_StageButtonStarAreaCGroup) m_StageButtonStarAreaCGroup->SetAlpha(0);
  } else {
    if (m_StageButtonStarAreaCGroup) m_StageButtonStarAreaCGroup->SetAlpha(1);
    const auto stage = save.mStages->GetPuzzleStageSave(player.mCurrentStageID, player.mCurrentTimeZone);
    if (stage) {
      const int stars = stage->Star();
      for (size_t i = 0; i < m_StageButtonStar.size(); ++i) {
        const YesnoImageDict& images = m_StageButtonStar[i];
        // Stars fill from the first image on: with 2 stars, images 0 and 1 show their Yes picture
        // and image 2 its No picture. Each pair is switched both ways, since the button may have
        // shown another stage before.
        const bool earned = static_cast<int>(i) < stars;
        if (const auto* yes = images.Find(YesNo::Yes); yes && *yes) (*yes)->SetEnabled(earned);
        if (const auto* no = images.Find(YesNo::No); no && *no) (*no)->SetEnabled(!earned);
      }
    }
  }

  SetStageEventBalloon(std::move(event_balloon_sprite), std::move(event_deco_sprite), new_ratio);
}

void CityLayout::HideStageButton() { HideStageButton(-1, std::nullopt); }

void CityLayout::HideStageButton(float duration, std::optional<Ease> ease) {
  if (m_StageButtonEasing == SwitchEaseMode::Off) return;
  m_StageButtonEasing = SwitchEaseMode::Off;
  const CancellationToken token = GetCancellationToken(std::string(STAGE_BUTTON_LAYOUT_CT_KEY), true);
  if (!m_StageButtonRoot) return;
  StartStageButtonScale(token, duration, ease, false);
}

// Shared by show and hide, which differ only in the prefab easing they take and in the end scale.
// The callers check the root first, because the last branch uses it directly.
void CityLayout::StartStageButtonScale(const CancellationToken& token, float duration, std::optional<Ease> ease,
                                       bool grow) {
  const std::optional<EasingInfo>& prefabEase = grow ? m_StageButtonShowEase : m_StageButtonHideEase;
  if (duration > 0) {
    StartTask(token, ScaleStageButton(duration, ease.value_or(Ease::Linear), grow));
  } else if (duration < 0 && prefabEase) {
    StartTask(token, ScaleStageButton(prefabEase->Duration(), prefabEase->Easing(), grow));
  } else {
    // Reached with a duration of zero, or with a negative one when the prefab gives no easing; the
    // button then jumps to its end scale.
    m_StageButtonRoot->SetLocalScale(grow ? 1 : 0);
  }
}

Task<> CityLayout::ScaleStageButton(float duration, Ease ease, bool grow) {
  float start = m_StageButtonRoot->localScale().x;
  if (grow && start <= 0) start = kSmallestGrowStart;
  const float end = grow ? 1 : 0;
  for (float elapsed = 0;; elapsed += Time::deltaTime()) {
    // The root may be destroyed while the task waits for the next frame, so it is tested again on
    // each pass.
    if (!m_StageButtonRoot) co_return;
    m_StageButtonRoot->SetLocalScale(EaseUtil::Easing(ease, start, end, elapsed / duration));
    if (elapsed >= duration) co_return;
    co_await NextFrame();
  }
}

// All or nothing: the balloon shows only when the event flag is on, both sprites were given and
// its three parts exist. In any other case the whole group is hidden, so no half-filled balloon
// remains from an earlier call.
void CityLayout::SetStageEventBalloon(std::shared_ptr<Sprite> event_balloon_sprite,
                                      std::shared_ptr<Sprite> event_deco_sprite, std::optional<float> new_ratio) {
  const bool eventOpen = Data::UserData::Instance().mPlayer->OtherFlag.IsOn(Define::OtherFlag::Id::OpenEvent);
  if (!eventOpen || !event_balloon_sprite || !event_deco_sprite || !m_StageButtonEventBalloon ||
      !m_StageButtonEventIcon || !m_StageButtonEventNew) {
    return HideStageEventBalloon();
  }
  m_StageButtonEventBalloon->SetSprite(std::move(event_balloon_sprite));
  m_StageButtonEventIcon->SetSprite(std::move(event_deco_sprite));
  // The label depends on the ratio alone: 1.5 gives "x1.5", and without a ratio it is switched off
  // while the balloon itself stays.
  m_StageButtonEventNew->SetEnabled(new_ratio.has_value());
  if (new_ratio) m_StageButtonEventNew->SetText(fmt::format("x{}", *new_ratio));
  SetGroup(m_StageButtonEventBalloonCGroup, true);
}

void CityLayout::HideStageEventBalloon() { SetGroup(m_StageButtonEventBalloonCGroup, false); }

void CityLayout::HideStageBalloon() {
  if (m_StageButtonRemainBalloonGroup) m_StageButtonRemainBalloonGroup->SetAlpha(0);
}

void CityLayout::ShowMapJorvelImage() {
  if (m_MapJorvelImage) m_MapJorvelImage->SetEnabled(true);
}

void CityLayout::HideMapJorvelImage() {
  if (m_MapJorvelImage) m_MapJorvelImage->SetEnabled(false);
}

void CityLayout::CountOfRemainJorvelModeAsync() {
  const std::string key(JORVEL_REMAIN_COUNTDOWN_TIME_CT_KEY);
  const CancellationToken token = GetCancellationToken(key, true);
  Data::UserData& save = Data::UserData::Instance();
  const Data::User::JorvelModeSaves& mode = *save.mJorvelModeSaves;
  // The close time is looked at only while the mode is open. If the mode is not open and that time
  // has passed, the task still starts and takes its ending branch on the first pass.
  const bool counts =
      InSpecialCity() && (!mode.IsOpen || (!save.mCitys->CanGotoJorvelMode() && mode.CloseTime() != DateTime()));
  if (!counts) {
    HideStageBalloon();
    return CancelAsync(key);
  }
  SetGroup(m_StageButtonRemainBalloonGroup, true);
  if (m_StageButtonRemainBalloonGroup) Layout::ForceRebuild(m_StageButtonRemainBalloonGroup->transform());
  StartTask(token, CountDownJorvelMode(token));
}

// The time left is worked out anew from the clock on each pass, not counted down, so a late
// wake-up does not add up to an error and a changed close time is picked up within about a second.
Task<> CityLayout::CountDownJorvelMode(CancellationToken /*ct*/) {
  Data::UserData& save = Data::UserData::Instance();
  for (;;) {
    TimeSpan remain = save.mJorvelModeSaves->CloseTime() - DateTimeUtil::Now();
    // A started minute shows as a whole one, so the time shown never falls short of the time left.
    if (remain > TimeSpan()) remain = remain + TimeSpan::FromMinutes(1);
    // Leaving the special city ends only the display. The mode's record stays untouched, since the
    // closing below must not run from another city.
    if (!InSpecialCity()) co_return;
    if (remain <= TimeSpan()) {
      if (m_StageButtonRemainBalloonTimeText) m_StageButtonRemainBalloonTimeText->SetText("0:00");
      // Subscribers hear of the end before the open flag and the open time are cleared and saved.
      m_OnEndJorvelMode.OnNext();
      save.mJorvelModeSaves->IsOpen = false;
      save.mJorvelModeSaves->OpenTime = 0;
      save.SavePlayerData(false, true);
      // The closing is the special mode's own record: without this it would open again at the next start.
      save.SaveJorvelModeData(false, true);
      HideMapJorvelImage();
      CancelAsync(std::string(JORVEL_REMAIN_COUNTDOWN_TIME_CT_KEY));
      co_return;
    }
    // With 10 seconds left, the added minute makes 70 seconds, shown as "0:01"; "0:00" is kept for
    // the end.
    const auto [hours, minutes] = DateTimeUtil::SecondToHM(static_cast<int64_t>(remain.totalSeconds()));
    if (m_StageButtonRemainBalloonTimeText) {
      m_StageButtonRemainBalloonTimeText->SetText(fmt::format("{}:{:02}", hours, minutes));
    }
    co_await WaitRealSeconds(1);
  }
}

// Prev is for a view ahead of the progress stage, Next for one behind it. With progress at 20 and
// a difference of 5, Prev shows from 25 upwards and Next from 15 downwards; in between neither
// does.
bool CityLayout::CanShowArrow(float stage_order_id, Direction2 dir) const {
  const auto progress = static_cast<float>(ProgressStageOrderId);
  const auto difference = static_cast<float>(m_ShowArrowStageDifference);
  switch (dir) {
    case Direction2::Prev: return stage_order_id >= progress && stage_order_id - progress >= difference;
    case Direction2::Next: return stage_order_id <= progress && progress - stage_order_id >= difference;
  }
  return false;
}

void CityLayout::UpdateArrow(float detail_stage_order_id) {
  bool any = false;
  for (const Direction2 direction : {Direction2::Prev, Direction2::Next}) {
    const bool show = CanShowArrow(detail_stage_order_id, direction);
    m_IsShowArrow[direction] = show;
    any = any || show;
    // A direction that is no longer due stops taking taps at once, even while the other arrow
    // keeps the tweens running.
    if (const auto* root = m_ArrowRoot.Find(direction); !show && root && *root) (*root)->SetBlocksRaycasts(false);
  }
  if (!any) return HideArrow();

  // A hide still under way would pull the alpha down against the fade-in, so it is ended first.
  if (m_ArrowHideTween != Define::Jorvel::TWEEN_ID_NONE) Tweens::WithId(m_ArrowHideTween).Kill();
  m_ArrowHideTween = Define::Jorvel::TWEEN_ID_NONE;
  // While the arrows fade in or bob they are left alone; otherwise each further call would start
  // the fade from zero again.
  if (IsTweening(m_ArrowTween) || IsTweening(m_ArrowNestTween)) return;
  FadeInArrows();
}

void CityLayout::FadeInArrows() {
  const EasingInfo show = m_ArrowShowEase.value_or(EasingInfo{});
  // Runs when the sequence starts and undoes what earlier tweens left behind. Prev gets a negative
  // x scale, which turns its picture to face the other way from Next.
  const auto place = [this] {
    for (const auto& [direction, root] : m_ArrowRoot) {
      if (!root) continue;
      Transform& rect = root->transform();
      rect.SetAnchoredPosition({SignOf(direction) * kArrowRestX, rect.anchoredPosition().y});
      rect.SetLocalScale(direction == Direction2::Prev ? Vector3(-1, 1, 1) : Vector3(1));
      if (const auto* arrow = m_ArrowImage.Find(direction); arrow && *arrow) (*arrow)->transform().SetLocalScale(1);
    }
  };
  // The flags are read on each step, not copied at the start, so an arrow whose flag is dropped
  // halfway is no longer driven. Taps are accepted from the first value above zero.
  const auto fade = [this](float value) {
    for (const auto& [direction, root] : m_ArrowRoot) {
      if (!root || !m_IsShowArrow[direction]) continue;
      root->SetAlpha(value);
      root->SetBlocksRaycasts(value != 0);
    }
  };
  const Tween sequence =
      SetIntTweenId(Sequence(this).Append(TweenValue(this, 0.0f, 1.0f, show.Duration(), fade).Ease(show.Easing())));
  m_ArrowTween = *sequence.id();
  // The bob hangs on the completed fade, and the kill callback clears the id that `UpdateArrow`
  // tests.
  sequence.OnStart(place).OnComplete(Bind(this, [this] { StartArrowBob(); })).OnKill(Bind(this, [this] {
    m_ArrowTween = RemoveTweenId(m_ArrowTween);
  }));
}

void CityLayout::StartArrowBob() {
  const CurveInfo bob = m_ArrowShowingCurve.value_or(CurveInfo{});
  // Only x moves: as the value runs from 0 to 10, Prev goes to 10 and Next to -10, and y keeps
  // what the layout gave it.
  const auto move = [this](float value) {
    for (const auto& [direction, root] : m_ArrowRoot) {
      if (!root) continue;
      Transform& rect = root->transform();
      rect.SetAnchoredPosition({SignOf(direction) * value, rect.anchoredPosition().y});
    }
  };
  // This loop has no end of its own; `StopArrowTweens` has to kill it.
  Tween loop = TweenValue(this, 0.0f, kArrowBobReach, bob.Duration(), move).Loops(Tween::kForever);
  if (!bob.Curve().empty()) loop = loop.Ease(bob.Curve());
  loop = SetIntTweenId(loop);
  m_ArrowNestTween = *loop.id();
  loop.OnKill(Bind(this, [this] { m_ArrowNestTween = RemoveTweenId(m_ArrowNestTween); }));
}

void CityLayout::StopArrowTweens() {
  if (m_ArrowTween != Define::Jorvel::TWEEN_ID_NONE) Tweens::WithId(m_ArrowTween).Kill();
  if (m_ArrowNestTween != Define::Jorvel::TWEEN_ID_NONE) Tweens::WithId(m_ArrowNestTween).Kill();
}

void CityLayout::HideArrow() {
  StopArrowTweens();
  // `UpdateArrow` comes here each time no arrow is due, so a hide already running is left to
  // finish.
  if (!m_ArrowAfterHideEase || IsTweening(m_ArrowHideTween)) return;
  const Sequence sequence(this);
  for (const Direction2 direction : {Direction2::Prev, Direction2::Next}) {
    if (const auto* root = m_ArrowRoot.Find(direction); root && *root) {
      const Ref<CanvasGroup> group = *root;
      group->SetBlocksRaycasts(false);
      // The fade may be cut short, so its kill callback sets the alpha to 0 and leaves no
      // half-visible arrow. It holds its own reference to the group and tests it, as the group may
      // be gone by then.
      sequence.Join(group->TweenFade(0, m_ArrowAfterHideEase->Duration()).OnKill([group] {
        if (group) group->SetAlpha(0);
      }));
    }
    m_IsShowArrow[direction] = false;
  }
  const Tween hide = SetIntTweenId(Tween(sequence).Ease(m_ArrowAfterHideEase->Easing()));
  m_ArrowHideTween = *hide.id();
  hide.OnKill(Bind(this, [this] { m_ArrowHideTween = RemoveTweenId(m_ArrowHideTween); }));
}

}  // namespace jorvel
