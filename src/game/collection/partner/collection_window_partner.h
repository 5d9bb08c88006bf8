// The room's second page: every partner of the master, by area, the owned ones to choose from and the others as
// silhouettes, with the chosen one alive in a frame, playing one action after another. Tapping a partner not yet
// owned tells where it is found, and can take the player there.
#pragma once

#include <array>

#include "game/collection/collection_screen.h"
#include "game/core/define/anime.h"
#include "game/master/collection/collection_datas.h"

namespace jorvel {

class Image;
class PartnerIconItem;
class PartnerSelectCursor;
class PartnerViewer;
class RawImage;
class Text;

class CollectionWindowPartner : public Types::ComponentEx {
 public:
  using Anime = Define::Anime::PATNER_ANIMIDX;
  using PartnerData = PartnerDatas::PartnerData;
  // The two lists; only the first is offered, and both hold the same areas.
  enum class Mode : int32_t { NONE = -1, AREA, SPECIAL, MODE_NUM };

  // The area of partners that are found nowhere, listed only once the player owns one of them.
  static constexpr int kSpecialArea = 9;
  static constexpr int kSkippedArea = 99;
  static constexpr std::array kAreas{0, 1, 2, 3, 4, kSpecialArea};
  // The actions the partner plays at random, in turn with its rest.
  static constexpr std::array animsAction{Anime::IDLE2, Anime::HIT3, Anime::HIT4,
                                          Anime::PINCH, Anime::WIN,  Anime::LOSE};

  void Activate(bool aWithMask = false);
  // Sends the partner when it differs from the one in use at the last activation.
  void Deactivate();
  bool IsPartnerChanged() const;
  // The lists are built again at the next activation, or at once.
  void ReCreatePartnerList(bool isActive);
  void SetReCreate() { mReCreate = true; }

  void SelectPartner(int id, PartnerIconItem& icon);
  void SelectLockedPartner(const PartnerData& data);
  void SetPartnerPlayFrameID(int partnerId);
  void OnClick_BtnMotion();
  void OnClick_TabArea() { ActivateTab(Mode::AREA); }
  void OnClick_TabSpecial() { ActivateTab(Mode::SPECIAL); }

  // The next action: a random index, moved on by one when it repeats the last.
  static int NextActionIndex(int randomIndex, int lastIndex);
  // The areas that have partners, and the special one only once one of its partners is owned.
  static std::vector<int> FilterAreas(std::vector<int> areas, const PartnerDatas& partners,
                                      const std::function<bool(int)>& owned);

  static void Describe(ComponentFields<CollectionWindowPartner>& f);

 private:
  void OnDisable() override;

  void ActivateTab(Mode mode);
  Task<> CreateList(Mode mode);
  void SetPartnerPlayFrame(const PartnerData& data);
  Task<> ShowInFrame(int partnerId);
  Task<> PlayAction();
  Task<> RandomLoop();
  Task<> PlayAndWait(Anime anime);
  void StopAnimation();
  void GoTo(const PartnerData& data);

  Ref<CollectionScreen> mCollectionScreen;
  Ref<SceneObject> mTabParent;
  std::vector<Ref<Image>> mTabList;
  std::vector<Ref<SceneObject>> mViewList;
  std::vector<Ref<SceneObject>> mContentList;
  Ref<SceneObject> mPartnerFrame;
  Ref<RawImage> mPartnerScreen;
  Ref<PartnerViewer> mPartnerViewer;
  Ref<Text> mNameText;

  int mSelectedId = 0;
  int mCursorId = 0;
  Ref<PartnerSelectCursor> mCursorIcon;
  Mode mMode = Mode::NONE;
  std::vector<int> mAreaList{kAreas.begin(), kAreas.end()};
  bool mAreaChecked = false;
  bool mReCreate = false;
  bool mPartnerViewInit = false;
  Routine mPartnerAnimCoroutine;
  Routine mFrameMove;
  int mLastAnimIndex = -1;
};

}  // namespace jorvel
