/*
 * Runs two popups that show a live partner, drawn by a PartnerViewer into a texture on a screen
 * image. The first is a state machine: Update waits for the load and the opening, plays the
 * decoration and slides the picture in, then StartEntrance celebrates and leads by way of a
 * tutorial to IDLE, where the buttons start to answer. The second has no states; the end of its
 * first idle animation starts a loop of random actions. Both take the viewer's picture down and
 * empty their stored callback before they close.
 */
#include "game/story/partner/partner_popups.h"

#include "engine/animation/animator.h"
#include "engine/prefab/fields.h"
#include "engine/render/render_texture.h"
#include "engine/scene/random.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/actionlog/action_log_manager.h"
#include "game/assets/res_manager.h"
#include "game/collection/collection_screen.h"
#include "game/flow/game_state_manager.h"
#include "game/master/collection/collection_datas.h"
#include "game/master/master_tables.h"
#include "game/native/qtx_native.h"
#include "game/save/commerce/act_record.h"
#include "game/save/player/player.h"
#include "game/save/user_data.h"
#include "game/social/sharing/share_util.h"
#include "game/story/partner/partner.h"
#include "game/story/partner/partner_card.h"
#include "game/story/partner/partner_viewer.h"
#include "game/story/tutorial/tutorial_image_popup.h"
#include "game/ui/sound/sound_manager.h"
#include "game/ui/widgets/button.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {
namespace {

using Anime = Define::Anime::PATNER_ANIMIDX;
using Port = Define::Jorvel::Port;

constexpr float kOffStageX = -600;
constexpr float kWalkInSeconds = 0.5f;
constexpr float kEffectFadeSeconds = 1;
// The share of the decoration that is skipped when it is not wanted in full, so that only its last
// 40 percent plays.
constexpr float kSkippedDecoration = 0.6f;
// The squash on arrival: up, down, and back.
constexpr std::array<std::pair<float, float>, 3> kSquash{{{1.2f, 0.048f}, {0.95f, 0.033f}, {1, 0.016f}}};
constexpr Color kShareFilter{0, 0, 0, 0.75f};

// Gives an empty name when the partner table is absent or lacks the id, so callers need no check
// of their own.
std::string PartnerName(int partnerId) {
  const auto& partners = Masters().mPartnerDatas;
  const auto* partner = partners ? partners->datas.Find(partnerId) : nullptr;
  return partner ? partner->LocalizedName() : "";
}

void SafeSetActive(const Ref<SceneObject>& object, bool active) {
  if (object) object->SetActive(active);
}

template <class T>
void SafeSetActive(const Ref<T>& component, bool active) {
  if (component) component->sceneObject().SetActive(active);
}

// Hands the viewer a texture of the screen's size, and shows it there.
void ShowViewer(PartnerViewer& viewer, RawImage& screen) {
  const Vector2 size = screen.transform().rect().size();
  // Init makes a new texture each time, so the screen must fetch it afterwards; the size is cut to
  // whole pixels.
  viewer.Init(static_cast<int>(size.x), static_cast<int>(size.y));
  screen.SetTexture(viewer.GetRenderTexture());
}

void HideViewer(PartnerViewer& viewer, RawImage& screen) {
  screen.sceneObject().SetActive(false);
  // The screen lets go of the texture before the viewer drops it. Reset also removes the partner
  // and stops a load still pending.
  screen.SetTexture(nullptr);
  viewer.Reset();
}

}  // namespace

REGISTER_COMPONENT(GetPartnerPopup);
REGISTER_COMPONENT(ShowPartnerPopup);

void GetPartnerPopup::Describe(ComponentFields<GetPartnerPopup>& f) {
  f.Base<PopupBase>();
  f("mPartnerScreen", &GetPartnerPopup::mPartnerScreen);
  f("mPartnerViewer", &GetPartnerPopup::mPartnerViewer);
  f("mDecoAnim", &GetPartnerPopup::mDecoAnim);
  f("mEffectAnim", &GetPartnerPopup::mEffectAnim);
  f("mEffectGroup", &GetPartnerPopup::mEffectGroup);
  f("mBtnParent", &GetPartnerPopup::mBtnParent);
  f("mDecoCong", &GetPartnerPopup::mDecoCong);
  f("mName", &GetPartnerPopup::mName);
  f("mDesc", &GetPartnerPopup::mDesc);
  f("mBtnCancel", &GetPartnerPopup::mBtnCancel);
  f("mBtnSet", &GetPartnerPopup::mBtnSet);
  f("mBtnOK", &GetPartnerPopup::mBtnOK);
  f("mBtnShare", &GetPartnerPopup::mBtnShare);
  f.Handler("OnClickCancel", &GetPartnerPopup::OnClickCancel);
  f.Handler("OnClickSet", &GetPartnerPopup::OnClickSet);
  f.Handler("OnClickOK", &GetPartnerPopup::OnClickOK);
  f.Handler("OnClickShare", &GetPartnerPopup::OnClickShare);
  f.Handler("OnBackKey", &GetPartnerPopup::OnBackKey);
}

void GetPartnerPopup::Show(int partnerId, Callback<SelectedItem> closed, bool showDeco) {
  PopupManager::Instance().ShowForAnswer<GetPartnerPopup>(
      AddressableKeyEnum::GetPartnerPopup, PopupManager::CloseType::Back, SelectedItem::CANCEL,
      [partnerId, showDeco](GetPartnerPopup& popup, Callback<SelectedItem> answer) {
        popup.InitPopup(partnerId, std::move(answer), showDeco);
      },
      std::move(closed));
}

bool GetPartnerPopup::ChangeablePartner() {
  return GameStateManager::Instance().CurrentState != GameStateManager::GameStateType::Puzzle;
}

void GetPartnerPopup::InitPopup(int partnerId, Callback<SelectedItem> closed, bool showDeco) {
  mState = State::INIT;
  // Both flags are cleared before anything can set them. The load and the opening may finish in
  // either order, and INIT waits for both.
  mLoaded = false;
  mOpend = false;
  OnOpend.Add(this, [this] { mOpend = true; });
  mCloseCallBack = std::move(closed);
  mPartnerId = partnerId;
  mShowDeco = showDeco;
  SafeSetActive(mDecoCong, mShowDeco);

  ShowViewer(*mPartnerViewer, *mPartnerScreen);
  // The partner already runs while its screen is hidden off stage, so it comes in running. The
  // holder reports a load even when no figure was found, so a missing one does not hold the popup
  // in INIT.
  mPartnerViewer->SetPartner(mPartnerId, Anime::C_RUN, Bind(this, [this] { mLoaded = true; }));
  mName->SetText(PartnerName(mPartnerId));
  mDesc->SetText(LocalizeManager::GetWording("COMMON_ASK_SETTING_PARTNER"));

  // During a puzzle the partner cannot be changed, so OK alone is offered, and from IDLE it
  // answers CANCEL.
  const bool changeable = ChangeablePartner();
  SafeSetActive(mBtnCancel, changeable);
  SafeSetActive(mBtnSet, changeable);
  SafeSetActive(mBtnOK, !changeable);
  SafeSetActive(mDesc, changeable);

  SafeSetActive(mDecoAnim, false);
  SafeSetActive(mEffectAnim, false);
  mEffectGroup->SetAlpha(0);
  SafeSetActive(mBtnParent, false);
  // The share button stands on the stage, apart from the others, but comes with them.
  SafeSetActive(mBtnShare, false);
  Transform& screen = mPartnerScreen->transform();
  screen.SetLocalPosition({kOffStageX, screen.localPosition().y, screen.localPosition().z});
  SafeSetActive(mPartnerScreen, false);

  Data::UserData& save = Data::UserData::Instance();
  // The partner is logged as obtained when the popup opens, whatever the player answers later.
  save.mActRecord->AddGetPartnerLog(mPartnerId);
  save.SaveActRecord(false, true);
}

void GetPartnerPopup::Update() {
  switch (mState) {
    case State::INIT:
      if (!mLoaded || !mOpend) break;
      mState = State::DECO;
      SafeSetActive(mDecoAnim, true);
      if (mShowDeco) {
        SoundManager::Instance().PlayJingle(AddressableKeyEnum::JV_SE_033, Port::SE3);
      } else {
        // Restarts the animator's current state at 0.6 of its length, so the DECO state below
        // waits for the remaining 0.4 only.
        const AnimatorStateInfo now = mDecoAnim->GetCurrentStateInfo(0);
        mDecoAnim->Play(now.shortNameHash, 0, kSkippedDecoration);
      }
      break;
    case State::DECO:
      // A normalized time of 1 is one full play. The state moves on before the tween starts, so
      // the slide is started once.
      if (mDecoAnim->GetCurrentStateInfo(0).normalizedTime < 1) break;
      mState = State::WALK;
      SafeSetActive(mPartnerScreen, true);
      mPartnerScreen->transform().TweenLocalMoveX(0, kWalkInSeconds).OnComplete(Bind(this, [this] {
        StartEntrance();
      }));
      break;
    case State::TUTORIAL:
      if (Data::UserData::Instance().mPlayer->TutorialFlag.IsOn(Define::TutorialFlag::Id::MAP_PARTNER)) {
        mState = State::TUTORIAL_END;
        break;
      }
      // WAIT has no case in this switch, so the tutorial is not opened again on the next frame. It
      // is set before Show so that it cannot overwrite the TUTORIAL_END set by the callback.
      mState = State::WAIT;
      TutorialImagePopup::Show({Define::TutorialFlag::Id::MAP_PARTNER}, false,
                               Bind(this, [this] { mState = State::TUTORIAL_END; }));
      break;
    case State::TUTORIAL_END:
      SafeSetActive(mBtnParent, true);
      // The share button is held back during a puzzle, like the choice of partner.
      SafeSetActive(mBtnShare, ChangeablePartner());
      mState = State::IDLE;
      break;
    default: break;
  }
}

void GetPartnerPopup::StartEntrance() {
  // Update rests in WAIT until the fade completes one second later and asks for the tutorial.
  mState = State::WAIT;
  SafeSetActive(mEffectAnim, true);
  mEffectGroup->TweenFade(1, kEffectFadeSeconds).OnComplete(Bind(this, [this] { mState = State::TUTORIAL; }));

  Transform& holder = mPartnerViewer->PartnerParent()->transform();
  // The resting height is read before any tween changes it, and each step is a share of it. From 1
  // the holder goes to 1.2, 0.95 and back to 1, in 0.097 seconds altogether.
  const float rest = holder.localScale().y;
  Sequence squash(&holder);
  for (const auto& [share, seconds] : kSquash) squash.Append(holder.TweenScaleY(rest * share, seconds));

  mPartnerViewer->ChangePartnerAnim(Anime::WIN);
  SoundManager::Instance().PlayJingle(AddressableKeyEnum::JV_SE_041, Port::SE4);
}

void GetPartnerPopup::OnClickCancel() {
  if (mState != State::IDLE) return;
  CloseWith(SelectedItem::CANCEL);
}

void GetPartnerPopup::OnClickSet() {
  if (mState != State::IDLE) return;
  // Leaving IDLE before the task starts makes further presses of Set, Cancel and Share do nothing.
  // The state then stays SET, which is how OnClickOK knows what to answer.
  mState = State::SET;
  StartTask(SetRoutine());
}

void GetPartnerPopup::OnClickOK() {
  // From IDLE nothing was set, so OK means CANCEL; from SET it means OK. In the other states the
  // press is ignored, and so is the back key, which comes through here.
  if (mState == State::IDLE) return CloseWith(SelectedItem::CANCEL);
  if (mState == State::SET) CloseWith(SelectedItem::OK);
}

void GetPartnerPopup::OnBackKey() { OnClickOK(); }

void GetPartnerPopup::OnClickShare() {
  if (mState != State::IDLE) return;
  StartTask(ShareRoutine());
}

Task<> GetPartnerPopup::SetRoutine() {
  SoundManager::Instance().Play(AddressableKeyEnum::JV_SE_001, {.port = Port::AUTO_SE1});
  Data::UserData& save = Data::UserData::Instance();
  save.mPlayer->SetUsePartnerID(mPartnerId);
  save.SaveAll(false);
  SafeSetActive(mBtnCancel, false);
  SafeSetActive(mBtnSet, false);
  // Whatever the upload answers, the partner is the player's from now on.
  CollectionScreen::Network_PutMeProfile(CollectionScreen::kChangeGeneral, false);
  // OK appears a frame after Cancel and Set have gone. The back key can already close with OK by
  // then, since the state is SET.
  co_await NextFrame();
  SafeSetActive(mBtnOK, true);
  SafeSetActive(mBtnShare, false);
  mDesc->SetText(LocalizeManager::GetWording("COMMON_FINISH_SETTING_PARTNER_BODY"));
}

Task<> GetPartnerPopup::ShareRoutine() {
  PopupManager& popups = PopupManager::Instance();
  popups.SetBlackFilterColor(kShareFilter);
  // SHARE keeps the buttons and the back key from acting until the picture is done, as closing
  // would take the viewer's texture away.
  mState = State::SHARE;
  // The picture is the partner alone, whole, drawn apart from the screen: no button of the popup, nor its edges.
  const std::string name = PartnerName(mPartnerId);
  // The capture holds its own copy of the name and a share in the viewer's texture, so both last
  // until the card is filled.
  std::shared_ptr<Texture> picture = co_await ShareCard::DrawOnce<PartnerCard>(
      AddressableKeyEnum::PartnerCard, "partner",
      [name, partner = mPartnerViewer->GetRenderTexture()](PartnerCard& card) { card.Show(name, partner); });
  if (picture) {
    ShareUtil::Post(ShareUtil::ShareText("COMMON_SHARE_05", {name}), picture.get());
    ActionLogManager::Send_sns_posts({.type = 0, .place = ActionLog::SharePlace::NewPartner}, true);
  } else {
    ShareUtil::TellPictureNotDrawn();
  }
  // Dropped here rather than at the end of the scope, so this task no longer holds the picture
  // when NativeGC runs.
  picture.reset();
  QTXNative::NativeGC();
  // Success and failure both return to IDLE, so the player can share again.
  mState = State::IDLE;
  popups.SetBlackFilterColorDefault();
}

void GetPartnerPopup::CloseWith(SelectedItem item) {
  // CLOSE comes first so that no further click gets through, and the exchange empties the callback
  // so that it cannot answer twice.
  mState = State::CLOSE;
  HideViewer(*mPartnerViewer, *mPartnerScreen);
  if (const auto callback = std::exchange(mCloseCallBack, {})) callback(item);
  Close();
}

void ShowPartnerPopup::Describe(ComponentFields<ShowPartnerPopup>& f) {
  f.Base<PopupBase>();
  f("mTitle", &ShowPartnerPopup::mTitle);
  f("mPartnerScreen", &ShowPartnerPopup::mPartnerScreen);
  f("mPartnerViewer", &ShowPartnerPopup::mPartnerViewer);
  f.Handler("OnClickOK", &ShowPartnerPopup::OnClickOK);
}

void ShowPartnerPopup::Show(int partnerId, Callback<> closed) {
  PopupManager::Instance().ShowThen<ShowPartnerPopup>(
      AddressableKeyEnum::ShowPartnerPopup, PopupManager::CloseType::Back,
      [partnerId](ShowPartnerPopup& popup) { popup.InitPopup(partnerId, {}); }, [closed](PopupResult) { closed(); });
}

void ShowPartnerPopup::InitPopup(int partnerId, Callback<> closed) {
  ShowViewer(*mPartnerViewer, *mPartnerScreen);
  SafeSetActive(mPartnerScreen, true);
  mCloseCallBack = std::move(closed);
  const auto& partners = Masters().mPartnerDatas;
  // An unknown id must stop here: the viewer would otherwise stand the first partner's figure in
  // its place, under an empty title.
  if (!partners || !partners->datas.contains(partnerId)) {
    mTitle->SetText("");
    return;
  }
  mTitle->SetText(PartnerName(partnerId));
  mPartnerAnimCoroutine.Stop();
  // The loop starts when the first idle ends, and the running check keeps a repeated report from
  // starting a second one.
  mPartnerViewer->SetPartner(partnerId, Anime::IDLE1, {}, Bind(this, [this](const std::string&) {
                               if (!mPartnerAnimCoroutine.IsRunning()) mPartnerAnimCoroutine = StartTask(RandomLoop());
                             }));
}

int ShowPartnerPopup::NextActionIndex(int drawn) {
  const int count = static_cast<int>(animsAction.size());
  // Keeps an action from playing twice in a row by taking the next one, wrapping round: with six
  // actions, a 5 drawn after a 5 becomes 0. The initial -1 matches no draw.
  if (drawn == mLastAnimIndex) drawn = (drawn + 1) % count;
  mLastAnimIndex = drawn;
  return drawn;
}

Task<> ShowPartnerPopup::PlayToEnd(Anime anime) {
  // The flag is shared because the viewer may hold the callback longer than this task lives.
  const auto ended = std::make_shared<bool>(false);
  mPartnerViewer->ChangePartnerAnim(anime, [ended](const std::string&) { *ended = true; });
  // Also ends when the partner is gone, since its animation would then never report an end.
  co_await WaitUntil([ended, this] { return *ended || !mPartnerViewer->GetPartner(); });
}

Task<> ShowPartnerPopup::RandomLoop() {
  while (mPartnerViewer->GetPartner()) {
    const int index = NextActionIndex(EngineRandom::Range(0, static_cast<int>(animsAction.size())));
    co_await PlayToEnd(animsAction.at(index));
    co_await PlayToEnd(Anime::IDLE1);
  }
}

void ShowPartnerPopup::OnClickOK() {
  // The loop is stopped before HideViewer removes the partner that it animates.
  mPartnerAnimCoroutine.Stop();
  HideViewer(*mPartnerViewer, *mPartnerScreen);
  if (const auto callback = std::exchange(mCloseCallBack, {})) callback();
  Close();
}

}  // namespace jorvel
