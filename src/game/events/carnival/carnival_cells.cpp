/*
 * Fills three small carnival views from the data handed to their SetData methods, setting text at
 * once and letting loaded art arrive later. Icons that have to be loaded pass through callbacks
 * ending in ShowSprite, so such an image appears only once it has a sprite. A ladder cell stores
 * its data, draws itself in UpdateDisplay and may then be marked by SetClear, which needs SetData
 * to have run first. The ranking row and the float draw straight from SetData, which can also
 * start their tweens.
 */
#include "game/events/carnival/carnival_cells.h"

#include "engine/animation/animator.h"
#include "engine/async/wait.h"
#include "engine/prefab/fields.h"
#include "engine/render/sprite_atlas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/assets/res_manager.h"
#include "game/core/extensions.h"
#include "game/core/text/string_utils.h"
#include "game/core/text/text_extensions.h"
#include "game/shop/item_helper.h"
#include "game/ui/animation/animation_events.h"
#include "game/ui/sound/sound_manager.h"
#include "game/ui/wording/player_name.h"

namespace jorvel {
namespace {

using Define::Jorvel::Port;

// The span of partners, icons and frames, and the numbers between them, that takes the partner background.
constexpr int kPartnerBackgroundFirst = 20001;
constexpr int kPartnerBackgroundLast = 49999;

constexpr float kWobbleDegrees = 10;
constexpr float kWobbleSeconds = 0.4f;

// The float's timeline: 0.25 seconds to settle, then the rise of 2 seconds beside a hold of 1 and
// a fade of 1. Hold plus fade should equal the rise, because the end of the rise destroys the
// object: a longer fade would be cut off, a shorter one would leave it invisible but alive.
constexpr float kFloatStartScale = 1.5f;
constexpr float kFloatSettleSeconds = 0.25f;
constexpr double kFloatHoldSeconds = 1;
constexpr float kFloatFadeSeconds = 1;
constexpr float kFloatRise = 150;
constexpr float kFloatRiseSeconds = 2;

// A null sprite hides the whole object instead of leaving an empty or stale picture, so callers
// can pass on whatever a lookup gave them.
void ShowSprite(const Ref<Image>& image, std::shared_ptr<Sprite> sprite) {
  if (!image) return;
  image->SetSprite(std::move(sprite));
  image->sceneObject().SetActive(image->sprite() != nullptr);
}

}  // namespace

REGISTER_COMPONENT(PCRewardItem);
REGISTER_COMPONENT(PCRankingListItem);
REGISTER_COMPONENT(PCFRPlusPoint);

// ---- A cell of the reward ladder

void PCRewardItem::Describe(ComponentFields<PCRewardItem>& f) {
  f("mIcon", &PCRewardItem::mIcon);
  f("mPartnerIcon", &PCRewardItem::mPartnerIcon);
  f("mMat", &PCRewardItem::mMat);
  f("mNum", &PCRewardItem::mNum);
  f("mInfiniteTime", &PCRewardItem::mInfiniteTime);
  f("mPointIcon", &PCRewardItem::mPointIcon);
  f("mPointVal", &PCRewardItem::mPointVal);
  f("mClearStamp", &PCRewardItem::mClearStamp);
  f("mClearAnime", &PCRewardItem::mClearAnime);
  f("mClearAnimationEvents", &PCRewardItem::mClearAnimationEvents);
  f("mCanvas", &PCRewardItem::mCanvas).Optional();
}

// `isclear` only chooses which reward is drawn. The clear clip is started separately by SetClear,
// which must follow this call because mIsClear is overwritten here.
void PCRewardItem::SetData(std::shared_ptr<const PresentCarnivalData> data, const PresentCarnivalData::Reward& reward,
                           std::shared_ptr<Sprite> pointIcon, bool isclear) {
  mEvData = std::move(data);
  mRwData = reward;
  mPointIconSprite = std::move(pointIcon);
  mIsClear = isclear;
  UpdateDisplay();
}

// `use` does not run when there is no event data or the atlas fails to load, so the caller has to
// hide its image beforehand. The name is captured by value because the load may finish after the
// caller has returned.
void PCRewardItem::WithEventSprite(const std::string& name, Callback<std::shared_ptr<Sprite>> use) {
  if (!mEvData) return;
  ResManager::Instance().AddressableLoadAsset<SpriteAtlas>(mEvData->AtlasAdress,
                                                           Bind(this, [name, use](std::shared_ptr<SpriteAtlas> atlas) {
                                                             if (atlas) use(atlas->GetSprite(name));
                                                           }));
}

void PCRewardItem::UpdateDisplay() {
  // Hidden first, since the atlas may come later or not at all, and a reused cell would show its
  // old icon until then.
  SafeSetActive(mPointIcon, false);
  if (mPointIconSprite) {
    ShowSprite(mPointIcon, mPointIconSprite);
  } else if (mEvData) {
    WithEventSprite(mEvData->PointSpriteName,
                    [this](std::shared_ptr<Sprite> sprite) { ShowSprite(mPointIcon, sprite); });
  }

  // What the player would receive now; once reached, what the ladder says.
  const ItemHelper::Grant shown =
      mIsClear ? ItemHelper::Grant{mRwData.rewardid, mRwData.rewardvalue}
               : ItemHelper::CalRewardValues(mRwData.rewardid, mRwData.rewardvalue, mRwData.insteadrewardid,
                                             mRwData.insteadrewardvalue);
  SafeSetActive(mIcon, false);
  SafeSetActive(mPartnerIcon, false);
  // Tests both the item shown and the ladder's own reward: if the grant has become something other
  // than a partner, the cell takes the ordinary icon even where the ladder names the main partner.
  const bool isMainPartner =
      ItemHelper::IsPartner(shown.itemId) && mEvData && mRwData.rewardid == mEvData->MainRewardItemID;
  if (isMainPartner) {
    // With no sprite name both icons stay hidden, and only the background marks the cell.
    if (!mEvData->MainRewardItemSpriteName.empty()) {
      WithEventSprite(mEvData->MainRewardItemSpriteName,
                      [this](std::shared_ptr<Sprite> sprite) { ShowSprite(mPartnerIcon, sprite); });
    }
  } else {
    ItemHelper::GetIconSprite(shown.itemId,
                              Bind(this, [this](std::shared_ptr<Sprite> sprite) { ShowSprite(mIcon, sprite); }));
  }
  SetBGImage(shown.itemId);

  if (ItemHelper::IsInfinityHeart(shown.itemId)) {
    SafeSetActive(mNum, false);
    SafeSetActive(mInfiniteTime, true);
    mInfiniteTime->SetText(ItemHelper::ConvertInfinityHeartAbbreviationText(shown.itemId));
  } else {
    SafeSetActive(mInfiniteTime, false);
    // A single item needs no number: a count of 1 hides the label, a count of 3 shows it.
    SafeSetActive(mNum, shown.count > 1);
    mNum->SetText(ToDigitSeparator(shown.count));
  }
  mPointVal->SetText(ToDigitSeparator(mRwData.NeedPoint));
  SafeSetActive(mClearStamp, false);
}

// Both ends of the range count as partner: 20001 and 49999 light mMat[1], while 20000 and 50000
// light mMat[0]. If the prefab lists too few backgrounds, none is shown.
void PCRewardItem::SetBGImage(int id) {
  for (const Ref<Image>& background : mMat) SafeSetActive(background, false);
  const auto type =
      id >= kPartnerBackgroundFirst && id <= kPartnerBackgroundLast ? ItemType::Partner : ItemType::Normal;
  const auto index = static_cast<size_t>(type);
  if (index < mMat.size()) SafeSetActive(mMat[index], true);
}

// Does not redraw the cell, so the icon and count chosen by the last UpdateDisplay stay as they
// are.
void PCRewardItem::SetClear(bool anime, Callback<> finish) {
  mIsClear = true;
  // Has to come before the trigger, because an earlier animated clear leaves the animator switched
  // off.
  mClearAnime->SetEnabled(true);
  const auto ended = [this, finish, anime](SceneObject&) {
    mClearAnimationEvents->mOnAnimationFinish = {};
    if (anime) mClearAnime->SetEnabled(false);
    if (mCanvas) mCanvas->Destroy();
    if (finish) finish();
  };
  if (anime) {
    mClearAnime->SetTrigger("Clear");
    // Only the animated clip sounds; cells that are already cleared when the page is built stay
    // silent.
    mClearAnimationEvents->mOnAnimationEvent1 = [this](SceneObject&) {
      SoundManager::Instance().Play(AddressableKeyEnum::JV_SE_019, {.port = Port::AUTO_SE3, .priority = 127});
      mClearAnimationEvents->mOnAnimationEvent1 = {};
    };
  } else {
    mClearAnime->SetTrigger("Cleared");
  }
  mClearAnimationEvents->mOnAnimationFinish = ended;
}

// ---- A row of the ranking

void PCRankingListItem::Describe(ComponentFields<PCRankingListItem>& f) {
  f("mIcon", &PCRankingListItem::mIcon);
  f("mUserName", &PCRankingListItem::mUserName);
  f("mPoint", &PCRankingListItem::mPoint);
  f("mRankImages", &PCRankingListItem::mRankImages);
  f("mRankOutImage", &PCRankingListItem::mRankOutImage);
  f("mRankNum", &PCRankingListItem::mRankNum);
  f("mPointIcon", &PCRankingListItem::mPointIcon);
}

void PCRankingListItem::SetData(std::shared_ptr<const PresentCarnivalData> data, const std::string& name, int score,
                                int iconId, int rank, bool me) {
  mEventAtlas = nullptr;
  mPCData = std::move(data);
  mImageSprite = nullptr;
  mUserName->SetText(ShownPlayerName(name));
  mPoint->SetText(ToDigitSeparator(score));
  ItemHelper::GetIconSprite(iconId, Bind(this, [this](std::shared_ptr<Sprite> sprite) { ShowSprite(mIcon, sprite); }));

  for (size_t i = 0; i < mRankImages.size(); ++i) SafeSetActive(mRankImages[i], rank == static_cast<int>(i) + 1);
  // A rank of 0 or below has no place on the board at all.
  const bool marked = rank - 1 < static_cast<int>(mRankImages.size());
  SafeSetActive(mRankOutImage, !marked);
  SafeSetActive(mRankNum, !marked);
  if (!marked) mRankNum->SetText(StringUtils::GetRankText(rank));

  if (me) {
    Transform& icon = mIcon->transform();
    // Filling the same row again would otherwise stack a second wobble on the running one.
    Tweens::Of(icon).Kill();
    // The first swing goes from rest to -10 degrees; the endless one then runs between -10 and 10,
    // taking 0.8 seconds there and back.
    icon.TweenLocalRotate({0, 0, -kWobbleDegrees}, kWobbleSeconds).OnComplete(Bind(this, [this] {
      mIcon->transform()
          .TweenLocalRotate({0, 0, kWobbleDegrees}, kWobbleSeconds)
          .Ease(Ease::InOutSine)
          .Loops(Tween::kForever, LoopType::Yoyo);
    }));
  }

  SafeSetActive(mPointIcon, false);
  // Name, score and rank are already set, so without event data the row lacks only its point icon.
  if (!mPCData) return;
  ResManager::Instance().AddressableLoadAsset<SpriteAtlas>(mPCData->AtlasAdress,
                                                           Bind(this, [this](std::shared_ptr<SpriteAtlas> atlas) {
                                                             if (!atlas) return;
                                                             mEventAtlas = atlas;
                                                             mImageSprite = atlas->GetSprite(mPCData->PointSpriteName);
                                                             ShowSprite(mPointIcon, mImageSprite);
                                                           }));
}

// ---- A friend's float over the big gift

void PCFRPlusPoint::Describe(ComponentFields<PCFRPlusPoint>& f) {
  f("mCanvasGroup", &PCFRPlusPoint::mCanvasGroup);
  f("mIcon", &PCFRPlusPoint::mIcon);
  f("mPointIcon", &PCFRPlusPoint::mPointIcon);
  f("mUserName", &PCFRPlusPoint::mUserName);
  f("mPoint", &PCFRPlusPoint::mPoint);
}

void PCFRPlusPoint::SetData(const std::string& name, int points, int iconId, std::shared_ptr<Sprite> sprite) {
  mUserName->SetText(ShownPlayerName(name));
  mPoint->SetText("+ " + ToDigitSeparator(points));
  ShowSprite(mPointIcon, std::move(sprite));
  ItemHelper::GetIconSprite(iconId, Bind(this, [this](std::shared_ptr<Sprite> icon) { ShowSprite(mIcon, icon); }));

  transform().SetLocalScale({kFloatStartScale, kFloatStartScale, 1});
  transform().TweenScale(1, kFloatSettleSeconds).OnComplete(Bind(this, [this] {
    // The hold and fade run beside the rise started below, so both end 2.25 seconds after SetData.
    StartRoutine([this]() -> Task<> {
      co_await WaitRealSeconds(kFloatHoldSeconds);
      mCanvasGroup->TweenFade(0, kFloatFadeSeconds);
    });
    // Relative, so the float climbs 150 from wherever its parent placed it.
    transform().TweenLocalMoveY(kFloatRise, kFloatRiseSeconds).Relative().OnComplete(Bind(this, [this] {
      sceneObject().Destroy();
    }));
  }));
}

}  // namespace jorvel
