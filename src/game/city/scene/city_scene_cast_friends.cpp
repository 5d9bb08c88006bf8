// The story characters who have become the player's friends by the stages cleared: the city announces them, two at a
// time, with their pictures, and teaches the friends' gifts with the first of them.
#include "engine/async/wait.h"
#include "engine/render/sprite_atlas.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "game/actionlog/action_log_manager.h"
#include "game/assets/keys/addressable_keys.h"
#include "game/assets/res_manager.h"
#include "game/assets/sprite_container.h"
#include "game/city/layout/city_layout.h"
#include "game/city/map/city_controller.h"
#include "game/city/scene/city_scene_controller.h"
#include "game/core/variables/variables.h"
#include "game/save/progress/city_saves.h"
#include "game/save/the_save.h"
#include "game/social/friends/popups/character_info_popup.h"
#include "game/story/tutorial/tutorial_image_popup.h"
#include "game/ui/popups/popup_base.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/sound/sound_manager.h"
#include "game/ui/widgets/button.h"

namespace jorvel {
namespace {

using StateMode = CitySceneController::StateMode;
using Tutorial = Define::TutorialFlag::Id;
using Renounce = Define::RenounceFlag::Id;

// One popup shows so many new friends; the others wait for the next.
constexpr size_t kFriendsPerPopup = 2;
// Applies to the effect's group alone; the pictures and the button do not wait for it.
constexpr float kEffectFadeSeconds = 0.5f;
// After the popup has opened, and after the tutorial has closed.
constexpr float kTutorialDelaySeconds = 1.5f;
// Counted from the tutorial's OnClose, not from its OK.
constexpr float kCloseAfterTutorialSeconds = 0.5f;
constexpr int kTutorialClosedStep = 4;

Data::User::CitySaves& Cities() { return *TheSave().mCitys; }

// A picture of the friend, and where it came from, to give back after the popup.
struct FriendPicture {
  // Key and name together are what the container hands a picture out by and takes it back by, so
  // both are kept even when no sprite came.
  AddressableKeyEnum key{};
  std::string name;
  std::shared_ptr<Sprite> sprite;
};

}  // namespace

// LeaveCastFriends runs even with nothing to announce, as it is what chooses the next state. It
// comes back here while friends remain: five in reserve make three passes of 2, 2 and 1.
Task<> CitySceneController::OnBecomeHollinFriend_Enter() {
  if (!m_ReserveBecomeFriendHollin.empty()) co_await AnnounceCastFriends();
  LeaveCastFriends();
}

Task<> CitySceneController::AnnounceCastFriends() {
  const auto [key, token] = GetCancellationToken();
  Data::User::Player& player = ThePlayer();
  std::vector<FriendPicture> pictures;
  std::vector<int> added;
  bool isFirstFriend = false;
  for (const int id : m_ReserveBecomeFriendHollin) {
    // The reference stays good across the wait below, because the vector grows only at the start
    // of the next pass. It must not be kept beyond this one.
    FriendPicture& picture = pictures.emplace_back();
    picture.key = AddressableKeyHelper::ConvertFromAddress(CharacterInfoPopup::PictureAtlas(id));
    picture.name = CharacterInfoPopup::PictureSprite(id);
    picture.sprite = co_await LoadCastPicture(picture.key, picture.name, token);
    // Tested before the friend is added, while the list still holds just the default friends. With
    // 3 defaults, the first new friend finds 3 and sets the flag; the second finds 4, and the flag
    // stays as it was.
    if (!isFirstFriend && std::ssize(player.FriendHollinCharacterList) == m_DefaultHollinFriendsCount) {
      isFirstFriend = true;
    }
    if (std::ranges::find(player.FriendHollinCharacterList, id) == player.FriendHollinCharacterList.end()) {
      player.FriendHollinCharacterList.push_back(id);
    }
    // A friend already on the list is not listed twice but still counts as announced, so that the
    // id leaves the reserve and does not come round for ever.
    added.push_back(id);
    if (added.size() == kFriendsPerPopup) break;
  }

  // Keeps the order and the empty entries, so that the index of a sprite is also the number of its
  // place in the popup.
  std::vector<std::shared_ptr<Sprite>> sprites;
  for (const FriendPicture& picture : pictures) sprites.push_back(picture.sprite);
  const bool showTutorial = isFirstFriend && !player.TutorialFlag.IsOn(Tutorial::MAP_HFRIEND);
  // A popup that does not load ends at once; the friends are theirs all the same.
  co_await WithCancellation(token, PopupManager::Instance().ShowAndWait<PopupBase>(
                                       AddressableKeyEnum::GetFriendHollinPopup, PopupManager::CloseType::Back,
                                       Bind(this, [this, sprites, showTutorial](PopupBase& popup) {
                                         PrepareCastFriendPopup(popup, sprites, showTutorial);
                                       })));

  // Only after the popup has ended, since it shows these sprites until then. Without a container
  // the atlas was loaded directly, and there is nothing to give back here.
  if (m_SpriteContainer) {
    for (const FriendPicture& picture : pictures) m_SpriteContainer->ReleaseIfNeed(picture.key, picture.name);
  }
  CancelAsync(key);
  TheSave().SavePlayerData(false, true);
  // Comes after the save. A cancel during the popup leaves the reserve whole, and the check
  // against the list keeps the next pass from adding anyone twice. Erasing by value also removes
  // any further copies of the same id.
  std::erase_if(m_ReserveBecomeFriendHollin, [&added](int id) { return std::ranges::find(added, id) != added.end(); });
}

// The key and the name are taken by value because the coroutine still needs them after its waits,
// when the caller's own may have changed.
Task<std::shared_ptr<Sprite>> CitySceneController::LoadCastPicture(AddressableKeyEnum key, std::string name,
                                                                   CancellationToken token) {
  try {
    if (m_SpriteContainer) co_return co_await WithCancellation(token, m_SpriteContainer->Get(key, name));
    const auto atlas = co_await WithCancellation(token, ResManager::Instance().Load<SpriteAtlas>(key));
    co_return atlas ? atlas->GetSprite(name) : nullptr;
  } catch (const Cancelled&) {
    // Must come before the wider handler below, so that a cancelled state stops here and does not
    // go on to announce a friend without a picture.
    throw;
  } catch (const std::exception& error) {
    // The friend is announced without a picture.
    Log::Warning("The picture {} did not load: {}", name, error.what());
  }
  co_return nullptr;
}

void CitySceneController::PrepareCastFriendPopup(PopupBase& popup, std::vector<std::shared_ptr<Sprite>> sprites,
                                                 bool showTutorial) {
  // The callbacks below run later, when the popup may be gone. They hold this handle and test it,
  // and not the plain reference, which is good only during the call.
  const Ref<PopupBase> shown(&popup);
  if (const Ref<Variables> parts = popup.GetComponent<Variables>()) {
    if (const Ref<CanvasGroup> effect = parts->Get<CanvasGroup>("EffectCanvasGroup")) {
      effect->SetAlpha(0);
      effect->TweenFade(1, kEffectFadeSeconds).Ease(Ease::OutQuad);
    }
    for (size_t i = 0; i < kFriendsPerPopup; ++i) {
      // The popup's parts count from 1, so index 0 fills Character1. With one friend, or a picture
      // that did not load, the place is hidden and the others stay as they are.
      const Ref<Image> image = parts->Get<Image>(fmt::format("Character{}", i + 1));
      if (!image) continue;
      const bool has = i < sprites.size() && sprites[i];
      image->sceneObject().SetActive(has);
      if (!has) continue;
      image->SetSprite(sprites[i]);
      // After SetSprite, because the size is taken from the sprite.
      image->SetNativeSize();
    }
    if (const Ref<JORVEL::Button> ok = parts->Get<JORVEL::Button>("ButtonOK")) {
      // While the tutorial is due, the popup offers neither this button nor a back key handler, so
      // the player cannot leave before it. The tutorial closes the popup instead.
      ok->sceneObject().SetActive(!showTutorial);
      if (!showTutorial)
        m_StateDisp += ok->onClick.Add(this, [shown] {
          if (shown) shown->Close();
        });
    }
  }
  if (!showTutorial)
    popup.SetBackKeyEvent([shown] {
      if (shown) shown->Close();
    });
  m_StateDisp += popup.OnOpen.Add(this, [] { SoundManager::Instance().Play(AddressableKeyEnum::JV_SE_010); });
  if (!showTutorial) return;
  // The sound goes with OnOpen, but the tutorial's delay starts from OnOpend. The popup is tested
  // again after the delay, as it may have closed meanwhile.
  m_StateDisp += popup.OnOpend.Add(this, [this, shown] {
    StartRoutine([this, shown]() -> Task<> {
      co_await WaitSeconds(kTutorialDelaySeconds);
      if (shown) ShowCastFriendTutorial(shown);
    });
  });
}

void CitySceneController::ShowCastFriendTutorial(Ref<PopupBase> castPopup) {
  std::vector<TutorialImagePopup::Page> pages;
  std::ranges::transform(Define::TutorialFlag::TutorialDataTbl.at(Tutorial::MAP_HFRIEND).pagelist,
                         std::back_inserter(pages), TutorialImagePopup::Page::From);
  PopupManager::Instance().Show<TutorialImagePopup>(
      AddressableKeyEnum::TutorialImagePopup, PopupManager::CloseType::Back,
      Bind(this, [this, pages, castPopup](TutorialImagePopup& tutorial) {
        tutorial.InitPopup(pages, false);
        // The two events have separate work: OK records the tutorial and may move the player to
        // the stage held back, while closing takes the friends' popup down after a short pause.
        m_StateDisp += tutorial.OnOK.Add(this, [this, castPopup] { CompleteCastFriendTutorial(castPopup); });
        m_StateDisp += tutorial.OnClose.Add(this, [this, castPopup] {
          StartRoutine([castPopup]() -> Task<> {
            co_await WaitSeconds(kCloseAfterTutorialSeconds);
            if (castPopup) castPopup->Close();
          });
        });
      }));
}

void CitySceneController::CompleteCastFriendTutorial(Ref<PopupBase> castPopup) {
  Data::User::Player& player = ThePlayer();
  // Only an id above 0 is a stage waiting to be selected. It is cleared to -1 below whether it was
  // used or not, so a later tutorial cannot apply an old one.
  if (Cities().CanAutoStageSelect && m_CacheStageOrderId > 0) {
    player.SetCurrentStageOrderID(m_CacheStageOrderId);
    m_AutoShowLayoutInCityMode = false;
    PutAwayStageButton();
  }
  m_CacheStageOrderId = -1;
  // The popup gets its back key only now; while the tutorial was due it had been given none.
  if (castPopup)
    castPopup->SetBackKeyEvent([castPopup] {
      if (castPopup) castPopup->Close();
    });
  // The two flags make this a step logged once: stage 15 must be cleared, and the second flag, set
  // right after the log, shuts the way for later calls.
  if (player.RenounceFlag.IsOn(Renounce::Stage_15_Cleared) &&
      !player.RenounceFlag.IsOn(Renounce::Stage_15_CloseFriendTutorial)) {
    ActionLogManager::Send_step_15({.step = kTutorialClosedStep}, true);
    player.RenounceFlag.On(Renounce::Stage_15_CloseFriendTutorial);
  }
  const Tutorial seen[] = {Tutorial::MAP_HFRIEND};
  TutorialImagePopup::MarkAsSeen(seen);
  // Also drops the request still waiting in the queue, so the tutorial just seen is not asked for
  // again.
  std::erase(mTutorialRequests, Tutorial::MAP_HFRIEND);
}

void CitySceneController::LeaveCastFriends() {
  if (m_CityCtrl) m_CityCtrl->CanAutoSnapNearStageInCityMode = false;
  Data::User::Player& player = ThePlayer();
  const std::shared_ptr<Data::User::CitySave> save = Cities().GetCitySaveData(player.mCurrentCityID);
  const int progress = m_CityCtrl ? static_cast<int>(m_CityCtrl->CurrentMaxProgressStageOrderID) : 0;
  // A souvenir box or a take-off still to be watched comes first, so the layout does not show
  // itself over it.
  if (save->CanWatchGiveSouvenirBox() || save->CanWatchTakeOffEffect(progress)) m_AutoShowLayoutInCityMode = false;
  // The rest of the reserve goes before the stage buttons, which are looked at only on the last
  // pass.
  if (!m_ReserveBecomeFriendHollin.empty()) return PassTo(StateMode::BecomeHollinFriend);
  if (player.mCurrentTimeZone == Define::City::TimeZone::Day && save->CanShowStageButtonStep()) {
    while (save->CanShowStageButtonStep()) save->StepShowStageButton();
    // The loop has taken all the steps due, so three of them need one write and one visit to the
    // next state. It ends only because stepping at last makes CanShowStageButtonStep false.
    Cities().SetCitySave(player.mCurrentCityID, save);
    TheSave().SaveCityData(false, true);
    m_AutoShowLayoutInCityMode = false;
    return PassTo(StateMode::InspectionShowStageButtonStep);
  }
  PassTo(StateMode::City);
}

}  // namespace jorvel
