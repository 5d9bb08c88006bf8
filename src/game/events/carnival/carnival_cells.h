// The three small views from which the carnival's info popup builds its pages: a cell of the reward ladder, a row of
// the friends' ranking, and the float that shows what a friend has just added to the big gift.
//
// The clear clip of a reward cell ("Clear", or "Cleared" at rest) ends with OnAnimationFinish, and "Clear" raises
// OnAnimationEvent1 as the stamp lands.
#pragma once

#include "game/events/present_carnival_data.h"
#include "game/ui/popups/popup_base.h"

namespace jorvel {

class Animator;
class AnimationEvents;
class CanvasGroup;
class Image;
class Sprite;
class SpriteAtlas;
class Text;

class PCRewardItem : public Component {
 public:
  enum class ItemType : int32_t { Normal, Partner };

  // `pointIcon` may be null: the cell then takes the point icon from the event's atlas.
  void SetData(std::shared_ptr<const PresentCarnivalData> data, const PresentCarnivalData::Reward& reward,
               std::shared_ptr<Sprite> pointIcon, bool isclear);
  void UpdateDisplay();
  void SetBGImage(int id);
  // Marks the reward as reached; `finish` runs when the clip has ended.
  void SetClear(bool anime, Callback<> finish = {});

  const PresentCarnivalData::Reward& Reward() const { return mRwData; }

  static void Describe(ComponentFields<PCRewardItem>& f);

 private:
  void WithEventSprite(const std::string& name, Callback<std::shared_ptr<Sprite>> use);

  Ref<Image> mIcon;
  Ref<Image> mPartnerIcon;
  std::vector<Ref<Image>> mMat;
  Ref<Text> mNum;
  Ref<Text> mInfiniteTime;
  Ref<Image> mPointIcon;
  Ref<Text> mPointVal;
  Ref<SceneObject> mClearStamp;
  Ref<Animator> mClearAnime;
  Ref<AnimationEvents> mClearAnimationEvents;
  // Gone with the end of the first clear clip.
  Ref<SceneObject> mCanvas;
  std::shared_ptr<const PresentCarnivalData> mEvData;
  PresentCarnivalData::Reward mRwData;
  std::shared_ptr<Sprite> mPointIconSprite;
  bool mIsClear = false;
};

class PCRankingListItem : public Component {
 public:
  // `rank` counts from 1; the player's own row wobbles its icon.
  void SetData(std::shared_ptr<const PresentCarnivalData> data, const std::string& name, int score, int iconId,
               int rank, bool me);
  static void Describe(ComponentFields<PCRankingListItem>& f);

 private:
  Ref<Image> mIcon;
  Ref<Text> mUserName;
  Ref<Text> mPoint;
  std::vector<Ref<Image>> mRankImages;
  Ref<Image> mRankOutImage;
  Ref<Text> mRankNum;
  Ref<Image> mPointIcon;
  std::shared_ptr<SpriteAtlas> mEventAtlas;
  std::shared_ptr<Sprite> mImageSprite;
  std::shared_ptr<const PresentCarnivalData> mPCData;
};

// Rises, fades and destroys itself, 2.25 seconds after `SetData`.
class PCFRPlusPoint : public Component {
 public:
  void SetData(const std::string& name, int points, int iconId, std::shared_ptr<Sprite> sprite);

  static void Describe(ComponentFields<PCFRPlusPoint>& f);

 private:
  Ref<CanvasGroup> mCanvasGroup;
  Ref<Image> mIcon;
  Ref<Image> mPointIcon;
  Ref<Text> mUserName;
  Ref<Text> mPoint;
};

}  // namespace jorvel
