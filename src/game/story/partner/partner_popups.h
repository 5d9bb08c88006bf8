// The two popups that show one partner alive: `GetPartnerPopup` celebrates a partner that the player has just
// obtained and offers to take it along, and `ShowPartnerPopup` presents one, playing random actions, until closed.
#pragma once

#include "engine/async/callback.h"

#include "game/core/define/anime.h"
#include "game/ui/popups/popup_base.h"

namespace jorvel {

class Animator;
class CanvasGroup;
class Partner;
class PartnerViewer;
class RawImage;
class Text;

namespace JORVEL {
class Button;
}

class GetPartnerPopup : public PopupBase {
 public:
  enum class SelectedItem : int32_t { CANCEL, OK };
  enum class State : int32_t { INIT, DECO, WALK, TUTORIAL, TUTORIAL_END, IDLE, SET, CLOSE, SHARE, WAIT };

  // `closed` hears once the popup has gone, however it went: OK only when the player made the partner the one in use.
  static void Show(int partnerId, Callback<SelectedItem> closed, bool showDeco);
  // Outside a puzzle.
  static bool ChangeablePartner();

  void InitPopup(int partnerId, Callback<SelectedItem> closed, bool showDeco);
  State CurrentState() const { return mState; }

  void OnClickCancel();
  void OnClickSet();
  void OnClickOK();
  void OnClickShare();
  void OnBackKey();

  static void Describe(ComponentFields<GetPartnerPopup>& f);

 private:
  void Update() override;
  void StartEntrance();
  Task<> SetRoutine();
  Task<> ShareRoutine();
  void CloseWith(SelectedItem item);

  Ref<RawImage> mPartnerScreen;
  Ref<PartnerViewer> mPartnerViewer;
  Ref<Animator> mDecoAnim;
  Ref<Animator> mEffectAnim;
  Ref<CanvasGroup> mEffectGroup;
  Ref<SceneObject> mBtnParent;
  Ref<SceneObject> mDecoCong;
  Ref<Text> mName;
  Ref<Text> mDesc;
  Ref<JORVEL::Button> mBtnCancel;
  Ref<JORVEL::Button> mBtnSet;
  Ref<JORVEL::Button> mBtnOK;
  Ref<JORVEL::Button> mBtnShare;

  Callback<SelectedItem> mCloseCallBack;
  State mState = State::INIT;
  bool mLoaded = false;
  bool mOpend = false;
  int mPartnerId = 0;
  bool mShowDeco = false;
};

class ShowPartnerPopup : public PopupBase {
 public:
  using Anime = Define::Anime::PATNER_ANIMIDX;

  // `closed` runs once the popup has gone, however it went.
  static void Show(int partnerId, Callback<> closed);

  void InitPopup(int partnerId, Callback<> closed);
  void OnClickOK();
  // The index into `animsAction` of the action that played last; -1 before the first.
  int LastAnimIndex() const { return mLastAnimIndex; }

  static void Describe(ComponentFields<ShowPartnerPopup>& f);

  static constexpr std::array animsAction{Anime::IDLE2, Anime::HIT3, Anime::HIT4,
                                          Anime::PINCH, Anime::WIN,  Anime::LOSE};

 private:
  Task<> PlayToEnd(Anime anime);
  Task<> RandomLoop();
  int NextActionIndex(int drawn);

  Ref<Text> mTitle;
  Ref<RawImage> mPartnerScreen;
  Ref<PartnerViewer> mPartnerViewer;
  Callback<> mCloseCallBack;
  Routine mPartnerAnimCoroutine;
  int mLastAnimIndex = -1;
};

}  // namespace jorvel
