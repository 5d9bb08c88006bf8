/*
 * Runs the bar at the top of the screen from a table of four contents, each with its root, button,
 * sale badge and refresh task. Awake fills the table, wires the buttons and starts the tasks; the
 * public methods then pick entries by bit and act on them. Taps are passed on through each entry's
 * `clicked`. The heart also has a notice, a ripple and a pulse, and these work together through
 * mRing, mInfinityHeartTween and the count of covers.
 */
#include "game/ui/bars/cockpit_header.h"

#include "engine/animation/animator.h"
#include "engine/prefab/fields.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/assets/res_manager.h"
#include "game/core/extensions.h"
#include "game/save/items/item.h"
#include "game/save/user_data.h"
#include "game/ui/animation/pop_text.h"
#include "game/ui/widgets/button.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {
namespace {

constexpr float kNoticeSpanSeconds = 1;
constexpr Vector3 kNoticeOffset{0, -50, 0};

void Bounce(Transform& mark) {
  // Ends a bounce that is still running, so two tweens don't fight over the scale.
  Tweens::Of(mark).Kill();
  // An absolute size, so fast taps start again from 1.3 and don't add up.
  mark.SetLocalScale(1.3f);
  mark.TweenScale(1, 0.4f).Ease(Ease::OutBounce).Unscaled();
}

}  // namespace

REGISTER_COMPONENT(CockpitHeader);

void CockpitHeader::Describe(ComponentFields<CockpitHeader>& f) {
  f("m_ContentsRoot", &CockpitHeader::m_ContentsRoot);
  f("m_ContentsWidthRange", &CockpitHeader::m_ContentsWidthRange);
  f("m_UserIconRoot", &CockpitHeader::m_UserIconRoot);
  f("m_UserIconImageTrans", &CockpitHeader::m_UserIconImageTrans);
  f("m_UserIcon", &CockpitHeader::m_UserIcon);
  f("m_HeartRoot", &CockpitHeader::m_HeartRoot);
  f("m_HeartImageTrans", &CockpitHeader::m_HeartImageTrans);
  f("m_HeartIcon", &CockpitHeader::m_HeartIcon);
  f("m_InfinityHeartIcon", &CockpitHeader::m_InfinityHeartIcon);
  f("m_HeartNum", &CockpitHeader::m_HeartNum);
  f("m_HeartRecoverTime", &CockpitHeader::m_HeartRecoverTime);
  f("m_HeartBuyButtonArea", &CockpitHeader::m_HeartBuyButtonArea);
  f("m_HeartBuyButton", &CockpitHeader::m_HeartBuyButton);
  f("m_HeartSaleCanvasGroup", &CockpitHeader::m_HeartSaleCanvasGroup);
  f("m_HeartRippleEffect", &CockpitHeader::m_HeartRippleEffect);
  f("m_HeartRipple", &CockpitHeader::m_HeartRipple);
  f("m_CoinRoot", &CockpitHeader::m_CoinRoot);
  f("m_CoinImageTrans", &CockpitHeader::m_CoinImageTrans);
  f("m_CoinNum", &CockpitHeader::m_CoinNum);
  f("m_CoinBuyButtonArea", &CockpitHeader::m_CoinBuyButtonArea);
  f("m_CoinBuyButton", &CockpitHeader::m_CoinBuyButton);
  f("m_CoinSaleCanvasGroup", &CockpitHeader::m_CoinSaleCanvasGroup);
  f("m_StarTrunkRoot", &CockpitHeader::m_StarTrunkRoot);
  f("m_StarTrunkImage", &CockpitHeader::m_StarTrunkImage);
  f("m_StarTrunkImageTrans", &CockpitHeader::m_StarTrunkImageTrans);
  f("m_StarTrunkMecanim", &CockpitHeader::m_StarTrunkMecanim);
  f("m_StarTrunkButton", &CockpitHeader::m_StarTrunkButton);
  f("m_StarTrunkStarImage", &CockpitHeader::m_StarTrunkStarImage);
  f("m_StarTrunkNumText", &CockpitHeader::m_StarTrunkNumText);
  f("m_StarTrunkNormalAddress", &CockpitHeader::m_StarTrunkNormalAddress);
  f("m_StarTrunkJorvelAddress", &CockpitHeader::m_StarTrunkJorvelAddress);
  f("m_StarTrunkStarNormalAddress", &CockpitHeader::m_StarTrunkStarNormalAddress);
  f("m_StarTrunkStarJorvelAddress", &CockpitHeader::m_StarTrunkStarJorvelAddress);
}

void CockpitHeader::Awake() {
  // For hearts and coins the tap area is the button, while the plus image is both the mark and
  // what bounces. The player's icon has no bouncer and so stays still when tapped. Hearts and
  // coins alone have a sale badge.
  m_Contents = {{
      {Contents::Heart, m_HeartRoot, m_HeartBuyButtonArea, m_HeartBuyButton, m_HeartBuyButton, m_HeartSaleCanvasGroup,
       m_HeartImageTrans, &CockpitHeader::UpdateHeart},
      {Contents::Coin, m_CoinRoot, m_CoinBuyButtonArea, m_CoinBuyButton, m_CoinBuyButton, m_CoinSaleCanvasGroup,
       m_CoinImageTrans, &CockpitHeader::UpdateCoin},
      {Contents::UserIcon,
       m_UserIconRoot,
       m_UserIcon,
       m_UserIcon->GetComponent<Graphic>(),
       {},
       {},
       m_UserIconImageTrans,
       &CockpitHeader::UpdateUserIcon},
      {Contents::StarTrunk,
       m_StarTrunkRoot,
       m_StarTrunkButton,
       m_StarTrunkButton->GetComponent<Graphic>(),
       m_StarTrunkImage,
       {},
       m_StarTrunkImageTrans,
       &CockpitHeader::UpdateStarTrunk},
  }};
  // SetUp stores references to these entries in click handlers. That holds because m_Contents is a
  // fixed array inside this object, and it must not be filled anew with other contents afterwards.
  for (Content& content : m_Contents) SetUp(content);
  FillParent();
  // Measured after FillParent, which gives the bar its width. With the default range of 1 to 777,
  // a bar 1080 wide gets contents of 777, and one 600 wide keeps 600.
  const float width = std::clamp(transform().rect().width, m_ContentsWidthRange.x, m_ContentsWidthRange.y);
  m_ContentsRoot->SetSizeDelta({width, m_ContentsRoot->sizeDelta().y});
  // Keeps the ring unseen until the first ripple.
  m_HeartRippleEffect->SetAlpha(0);
  // Set before the tasks start, so the star trunk's task finds `Pause` from its first step and not
  // the entry's default `Auto`.
  SetContentsAnim(Contents::StarTrunk, AnimFlag::Pause);
  RestartUpdateContents();
}

void CockpitHeader::SetUp(Content& content) {
  for (const Ref<Graphic>& graphic : content.root->GetComponentsInChildren<Graphic>(true)) {
    // Leaves the button's own graphic as the one tap target under this root, so that icons and
    // texts lying over it can't swallow the tap.
    if (&graphic->transform() != &content.button->transform()) graphic->SetRaycastTarget(false);
  }
  content.button->onClick.Add(this, [&content] {
    // The mark bounces before the owner hears of the tap, whatever the owner then does.
    if (content.bouncer) Bounce(content.bouncer->transform());
    content.clicked.OnNext();
  });
}

std::vector<CockpitHeader::Content*> CockpitHeader::Each(Contents set) {
  std::vector<Content*> members;
  for (Content& content : m_Contents) {
    // Each kind is one bit. Heart | Coin is 3, which shares a bit with 1 and 2 but not with 4 or
    // 8, so two entries are returned. The pointers lead into m_Contents, so changes made through
    // them last.
    if ((static_cast<int>(set) & static_cast<int>(content.kind)) != 0) members.push_back(&content);
  }
  return members;
}

CockpitHeader::Content* CockpitHeader::Find(Contents contents) {
  // Compares whole values, unlike Each. A combination such as Heart | Coin equals no entry and
  // gives null, which callers must check.
  const auto found = std::ranges::find(m_Contents, contents, &Content::kind);
  return found == m_Contents.end() ? nullptr : &*found;
}

void CockpitHeader::SetContentsActive(Contents set, bool active) {
  for (Content* content : Each(set)) content->root->SetActive(active);
}

void CockpitHeader::SetButtonsShown(Contents set, bool shown) {
  for (Content* content : Each(set)) {
    content->button->GetComponent<Graphic>()->SetRaycastTarget(shown);
    // Disables just the image that stands for the button; the root and its counter stay visible.
    content->mark->SetEnabled(shown);
  }
  for (const Content& content : m_Contents) {
    if (content.sale) content.sale->SetBlocksRaycasts(shown);
  }
}

void CockpitHeader::SetButtonsLive(Contents set, bool live) {
  for (Content* content : Each(set)) {
    const Ref<JORVEL::Button> button = content->button.As<JORVEL::Button>();
    // A button of another class is passed over and keeps its state.
    if (!button) continue;
    button->CanClickAction = live;
    // Unlike SetButtonsShown, this leaves the mark visible, so the button looks the same but takes
    // no taps.
    button->GetComponent<Graphic>()->SetRaycastTarget(live);
  }
}

// With its throb, which out of sight would only keep frames busy.
void CockpitHeader::ShowSale(Content& content, bool shown) {
  shown ? Extensions::Show(content.sale) : Extensions::Hide(content.sale);
  if (const Ref<Animator> throb = content.sale ? content.sale->GetComponent<Animator>() : Ref<Animator>{}) {
    throb->SetEnabled(shown);
  }
}

void CockpitHeader::Cover() {
  // Acts on the step from 0 to 1. Further covers are merely counted.
  if (mCovers++ == 0) PulseInfiniteHeart();
}

void CockpitHeader::Uncover() {
  // An Uncover too many leaves the count at 0. If it fell to -1, the next Cover would not see 0
  // and the pulse would go on. After two covers, the first Uncover gives 1 and changes nothing,
  // and the second gives 0 and resumes.
  if (mCovers > 0 && --mCovers == 0) PulseInfiniteHeart();
}

void CockpitHeader::PulseInfiniteHeart() {
  // There is nothing to hold or resume while no pulse exists.
  if (!mInfinityHeartTween.isActive()) return;
  // Decides from mCovers and not from an argument, so it may be called at any time to bring the
  // tween in line with the count.
  mCovers > 0 ? mInfinityHeartTween.Pause() : mInfinityHeartTween.Play();
}

void CockpitHeader::SetContentsAnim(Contents set, AnimFlag flag) {
  // Stores the flag and nothing more; no animation is started or stopped here.
  for (Content* content : Each(set)) content->animFlag = flag;
}

void CockpitHeader::RestartUpdateContents(Contents set) {
  for (Content* content : Each(set)) {
    // The old task must stop first, or two would draw the same content. Starting over also makes
    // the task read everything afresh.
    content->loop.Stop();
    content->loop = StartTask((this->*content->refresh)());
  }
}

Observable<> CockpitHeader::OnClickContentsButtonAsObservable(Contents contents) {
  const Content* content = Find(contents);
  // For a combination or an unknown value the caller gets an empty observable, so it can subscribe
  // without a check.
  return content ? Observable<>(content->clicked) : Observable<>();
}

Ref<Transform> CockpitHeader::GetTransform(Contents contents) {
  const Content* content = Find(contents);
  return content ? content->target : nullptr;
}

bool CockpitHeader::IsContentsUpdating(Contents contents) {
  const Content* content = Find(contents);
  return content && content->loop.IsRunning();
}

void CockpitHeader::ShowHeartIsFull() {
  // `exchange` returns the old value while setting the new one. The first call sees false and goes
  // on; calls within the next second see true and return.
  if (std::exchange(mSpanHeartIsFull, true)) return;
  // The second is counted from the request, not from when the notice appears, so a slow load
  // doesn't lengthen it.
  DelayedCall(this, kNoticeSpanSeconds, [this] { mSpanHeartIsFull = false; });
  StartTask(PopHeartNotice());
}

Task<> CockpitHeader::PopHeartNotice() {
  // Read before the load is awaited, so the wording fits the moment of the request even if
  // infinite life ends meanwhile.
  const bool infinite = Data::UserData::Instance().mItem->IsInfinityLifeEnable();
  const auto prefab = co_await ResManager::Instance().Load<Prefab>(AddressableKeyEnum::PopText);
  // If the prefab can't be loaded there is no notice, and the next one still waits for the second
  // to pass.
  if (!prefab) co_return;
  const Ref<PopText> notice = prefab->Instantiate<PopText>(m_HeartRoot->transform());
  // Must come before SetData, whose rise is relative to the place at that time. Starting 50 lower
  // and climbing 100, the text ends 50 above the prefab's own place.
  AddLocalPosition(notice, kNoticeOffset);
  notice->SetData(LocalizeManager::GetWording(infinite ? "COMMON_INFINITE_HEART_NOTICE" : "COMMON_HEART_FULL_NOTICE"));
}

Task<> CockpitHeader::EffectHeartRipple(CancellationToken token) {
  // Either the caller's token or the destruction of this bar cancels the jump. The ring is started
  // as a routine of its own, so the caller's token does not reach it.
  return WithCancellation(token, WithCancellation(destroyToken(), Ripple()));
}

Task<> CockpitHeader::Ripple() {
  // The ring of an earlier ripple is stopped before its alpha is cleared, or it could make itself
  // visible again.
  mRing.Stop();
  m_HeartRippleEffect->SetAlpha(0);
  // The pulse is ended, not paused, so PulseInfiniteHeart has nothing to act on until a new tween
  // is made.
  mInfinityHeartTween.Kill();
  // From and to the scale at rest, not the present one: the ripple before this may not be over.
  constexpr Vector2 kRest{1, 1};
  // Picks the heart now in view: the ordinary one if it is active, else the one for infinite life.
  const Ref<Transform> icon = (m_HeartIcon->activeSelf() ? m_HeartIcon : m_InfinityHeartIcon)->transform();
  co_await m_HeartRipple.Jump(icon, kRest);
  // Started and not awaited, so the caller goes on after the jump. mRing keeps hold of it for the
  // next ripple to stop.
  mRing = StartTask(m_HeartRipple.Ring(m_HeartRippleEffect));
}

}  // namespace jorvel
