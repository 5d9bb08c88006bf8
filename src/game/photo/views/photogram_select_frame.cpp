/*
 * Shows a fresh shot with the chosen frame over it and carries it through storing or sharing.
 * Awake starts the loads, each with its own bit in m_LoadingFlags; entering the frame choice waits
 * for the icon bit, and the store animation waits for its own. Entering the frame choice fills the
 * strip and turns the canvas on, while the other modes handled here turn it off and drop the shot.
 * m_CacheMainTexture is the picture that gets written and shared, m_PhotoImage the one on screen.
 * OK sets m_RunExec, which holds off all three buttons until the frame choice is entered again.
 */
#include "game/photo/views/photogram_select_frame.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/prefab/fields.h"
#include "engine/prefab/prefab.h"
#include "engine/render/sprite_atlas.h"
#include "engine/render/texture.h"
#include "engine/scene/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "game/assets/keys/animator_state_names.h"
#include "game/assets/res_manager.h"
#include "game/city/map/settings/city_common_setting.h"
#include "game/core/scene/scene_extensions.h"
#include "game/core/util/util.h"
#include "game/core/variables/variables.h"
#include "game/master/collection/collection_datas.h"
#include "game/master/master_tables.h"
#include "game/photo/photograph_data.h"
#include "game/photo/photograph_names.h"
#include "game/save/items/item.h"
#include "game/save/user_data.h"
#include "game/ui/sound/sound_manager.h"
#include "game/ui/widgets/button.h"

namespace jorvel {

REGISTER_COMPONENT(PhotogramSelectFrame);

namespace {

constexpr float kReferenceHeight = 1383;
constexpr std::string_view kFrameSpritePrefix = "PhotoFrame";
// Name under which PlayStoreAnimation takes its cancellation token and later cancels it; both uses
// must agree.
constexpr std::string_view kStoreToken = "StorePhotoAnim";
constexpr auto kStoreState = AnimatorStateNameEnum::StorePhotoAnim_BaseLayer_PhotoData;

size_t Bit(PhotogramSelectFrame::LoadingType type) { return static_cast<size_t>(type); }

}  // namespace

void PhotogramSelectFrame::Describe(ComponentFields<PhotogramSelectFrame>& f) {
  f("m_Canvas", &PhotogramSelectFrame::m_Canvas).Optional();
  f("m_BackGround", &PhotogramSelectFrame::m_BackGround).Optional();
  f("m_PhotoRoot", &PhotogramSelectFrame::m_PhotoRoot).Optional();
  f("m_PhotoBackGround", &PhotogramSelectFrame::m_PhotoBackGround).Optional();
  // The one component reference that is not optional: the shot is set, released and stored through
  // it without a null check, whereas the optional ones are tested before use.
  f("m_PhotoImage", &PhotogramSelectFrame::m_PhotoImage);
  f("m_FrameImage", &PhotogramSelectFrame::m_FrameImage).Optional();
  f("m_OkButton", &PhotogramSelectFrame::m_OkButton).Optional();
  f("m_ShareButton", &PhotogramSelectFrame::m_ShareButton).Optional();
  f("m_DeleteButton", &PhotogramSelectFrame::m_DeleteButton).Optional();
  f("m_Scroll", &PhotogramSelectFrame::m_Scroll).Optional();
  f("m_NotRegisterIdFrameName", &PhotogramSelectFrame::m_NotRegisterIdFrameName);
  f("m_MaxPhotoSize", &PhotogramSelectFrame::m_MaxPhotoSize);
  f("m_CanvasDefaultOrder", &PhotogramSelectFrame::m_CanvasDefaultOrder);
  f("m_AlbumButton", &PhotogramSelectFrame::m_AlbumButton).Optional();
}

// ---- Creation

void PhotogramSelectFrame::Awake() {
  PhotogramObject::Awake();
  m_Raycaster = GetComponent<GraphicRaycaster>();
  m_Scaler = GetComponent<CanvasScaler>();
  m_CanvasGroup = GetComponent<CanvasGroup>();
  if (m_Canvas) m_Canvas->SetEnabled(false);
  if (m_Raycaster) m_Raycaster->SetEnabled(false);
  if (m_Scaler) {
    // The reference width follows the screen's shape, so the canvas keeps the same height in units
    // on every screen. At 1920 x 1080 the aspect is 1.778 and the reference about 2459 x 1383.
    const float aspect = static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
    m_Scaler->SetScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    m_Scaler->SetScreenMatchMode(CanvasScaler::ScreenMatchMode::Shrink);
    m_Scaler->SetReferenceResolution({aspect * kReferenceHeight, kReferenceHeight});
  }
  if (m_Scroll) {
    m_Scroll->OnSelectFrame().Subscribe(this, [this](int id) {
      // Stored before it is announced, so that a listener which reads SelectFrameID() already gets
      // the new id.
      m_SelectFrameID = id;
      m_OnSelectingFrame.OnNext(id);
    });
  }

  // Set before the load is requested, so that a callback arriving during the call could not have
  // its reset undone.
  m_LoadingFlags.set(Bit(LoadingType::FrameIcon));
  ResManager::Instance().AddressableLoadAsset<SpriteAtlas>(
      AddressableKeyEnum::PhotoFrameIconAtlas,
      Bind(this,
           [this](std::shared_ptr<SpriteAtlas> atlas) {
             if (atlas) {
               // The "no frame" icon needs neither the master data nor the player's items, so it
               // goes in at once under -1.
               if (auto none = atlas->GetSprite(m_NotRegisterIdFrameName)) m_FrameIcons.try_emplace(kNoFrameID, none);
             }
             // Started even with a null atlas, because this task is what clears the FrameIcon bit
             // that OnSelectFrame_Enter waits for.
             StartTask(RegisterFrameSprites(std::move(atlas)));
           }),
      ResManager::CachePriority::Scene);

  m_LoadingFlags.set(Bit(LoadingType::CommonSetting));
  ResManager::Instance().AddressableLoadAsset<CityCommonSetting>(
      AddressableKeyEnum::City_CommonSetting,
      Bind(this,
           [this](std::shared_ptr<CityCommonSetting> setting) {
             // A failed load leaves default settings, so m_CommonSetting is null only until this
             // callback has run.
             m_CommonSetting = setting ? std::move(setting) : std::make_shared<CityCommonSetting>();
             m_LoadingFlags.reset(Bit(LoadingType::CommonSetting));
           }),
      ResManager::CachePriority::Scene);
  LoadStoreAnimation();

  // OK and delete need both conditions; share below tests m_RunExec alone, so it also answers
  // before CanClickButtons is set.
  const auto free = [this] { return !m_RunExec && CanClickButtons; };
  if (m_OkButton) {
    m_OkButton->onClick.Add(this, [this, free] {
      if (!free()) return;
      // Set before the task starts, so that a second click cannot begin another store of the same
      // shot.
      m_RunExec = true;
      StartTask(StoreRoutine());
    });
  }
  if (m_DeleteButton) {
    m_DeleteButton->onClick.Add(this, [this, free] {
      if (free()) m_OnCancelStorePhoto.OnNext();
    });
  }
  if (m_ShareButton) {
    m_ShareButton->onClick.Add(this, [this] {
      if (!m_RunExec) m_OnSharePhotograph.OnNext({m_CacheMainTexture, m_SelectFrameID});
    });
  }
  SetCanChangeMode(true);
  ChangeMode(StateMode::Sleep);
}

void PhotogramSelectFrame::OnDestroy() {
  m_FrameIcons.clear();
  m_OnStoredPhotoImage.OnCompleted();
  m_Raycaster = nullptr;
  PhotogramObject::OnDestroy();
}

void PhotogramSelectFrame::LoadStoreAnimation() {
  // The animation is made as a sibling of the photo, so it needs the photo's parent. Returning
  // before the bit is set means that PlayStoreAnimation does not wait for a load that was not
  // requested.
  if (!m_PhotoRoot || !m_PhotoRoot->parent()) return;
  m_LoadingFlags.set(Bit(LoadingType::StoreAnimation));
  ResManager::Instance().AddressableLoadAsset<Prefab>(
      AddressableKeyEnum::StorePhotoAnim,
      Bind(this,
           [this](std::shared_ptr<Prefab> prefab) {
             // Cleared ahead of the early return, since a failed load would otherwise keep a store
             // waiting forever.
             m_LoadingFlags.reset(Bit(LoadingType::StoreAnimation));
             if (!prefab || !m_PhotoRoot) return;
             const Ref<SceneObject> anim = ResManager::InstantiateGameObject(prefab, m_PhotoRoot->parent());
             m_StorePhotoAnimGroup = anim->GetComponent<CanvasGroup>();
             m_StorePhotoAnimData = anim->GetComponent<Animator>();
             if (const Ref<Variables> table = anim->GetComponent<Variables>()) {
               m_StorePhotoAnimPhotoImage = table->Get<RawImage>("PhotoData");
               m_StorePhotoAnimFrameImage = table->Get<Image>("Decorate");
               m_StorePhotoPhotoGroup = table->Get<CanvasGroup>("PhotoCanvasGroup");
             }
             // At rest the animation is invisible, lets clicks through and stands still;
             // PlayStoreAnimation returns it to this state when it is done.
             if (m_StorePhotoAnimGroup) {
               m_StorePhotoAnimGroup->SetAlpha(0);
               m_StorePhotoAnimGroup->SetBlocksRaycasts(false);
             }
             if (m_StorePhotoAnimData) {
               m_StorePhotoAnimData->SetSpeed(0);
               m_StorePhotoAnimData->SetEnabled(false);
             }
           }),
      ResManager::CachePriority::Scene);
}

// ---- Frame icons

void PhotogramSelectFrame::AddFrameIcon(const SpriteAtlas& atlas, int id) {
  // The id completes the sprite's name: 12 looks up "PhotoFrame12". An icon already filed under
  // the id is kept.
  m_FrameIcons.try_emplace(id, atlas.GetSprite(fmt::format("{}{}", kFrameSpritePrefix, id)));
}

Task<> PhotogramSelectFrame::RegisterFrameSprites(std::shared_ptr<SpriteAtlas> atlas) {
  // The go-ahead comes from outside through CanLoadFrameIcon. Until it is set, and the frame table
  // is there, the FrameIcon bit stays on and the frame choice cannot finish opening.
  co_await WaitUntil([this] { return CanLoadFrameIcon && Masters().mPhotoFrameDatas; });
  const Data::User::Item& items = *Data::UserData::Instance().mItem;
  if (atlas) {
    for (const auto& [key, frame] : Masters().mPhotoFrameDatas->datas) {
      // Ownership is looked up by the table's key, but the icon is filed under the frame's own id.
      if (items.HasPhotoFrame(key)) AddFrameIcon(*atlas, frame.id);
    }
  }
  m_LoadingFlags.reset(Bit(LoadingType::FrameIcon));
  if (!atlas) co_return;
  // Frames gained later are added one by one; ids missing from the table and icons already present
  // are skipped. The handler holds the atlas, which keeps it loaded for these lookups.
  Data::UserData::Instance().mItem->OnGetPhotoFrame.Add(this, [this, atlas](int id) {
    const auto& frames = Masters().mPhotoFrameDatas->datas;
    if (frames.contains(id) && !m_FrameIcons.contains(frames.at(id).id)) AddFrameIcon(*atlas, frames.at(id).id);
  });
}

// ---- What the controller sets

void PhotogramSelectFrame::SetupCanvasCamera(Ref<Camera> camera) {
  if (!m_Canvas) return;
  m_Canvas->SetWorldCamera(camera);
  m_Canvas->SetRenderMode(RenderMode::Camera);
  m_Canvas->SetSortingOrder(kCanvasOrder);
}

// Transparent parts of the shot show its background colour, from the plate behind it.
void PhotogramSelectFrame::SetPhotoImageTexture(std::shared_ptr<Texture> texture, Color bg_color) {
  m_PhotoImage->SetTexture(texture);
  m_PhotoImage->SetColor(Color::White());
  // The plate is made opaque whatever alpha the colour brings, or whatever lies behind it would
  // show through the shot.
  if (m_PhotoBackGround) m_PhotoBackGround->SetColor(bg_color.WithAlpha(1));
  m_CacheMainTexture = std::move(texture);
  m_PhotoBackGroundColor = bg_color;
}

void PhotogramSelectFrame::SetPhotoFrameSprite(std::shared_ptr<Sprite> sprite) {
  if (!m_FrameImage) return;
  // Without a sprite the image turns fully transparent. PlayStoreAnimation copies this colour too,
  // so a shot without a frame flies without one.
  m_FrameImage->SetColor(sprite ? Color::White() : Color::White().WithAlpha(0));
  m_FrameImage->SetSprite(std::move(sprite));
}

void PhotogramSelectFrame::SetPhotoFrameRect(Rect rect, float margin) {
  if (!m_PhotoRoot) return;
  // Without a scaler the reference equals the rect's height and drops out of the minimum below.
  const float reference = m_Scaler ? m_Scaler->referenceResolution().x : rect.height;
  // The photo is a square, capped by m_MaxPhotoSize. With a cap of 680, a margin of 100 and a wide
  // enough reference, a height of 900 gives min(680, 800) = 680, and a height of 700 gives 600.
  const float side = std::min(m_MaxPhotoSize, std::min(reference, rect.height) - margin);
  m_PhotoRoot->SetSizeDelta({side, side});
  m_PhotoRoot->SetAnchoredPosition({m_PhotoRoot->anchoredPosition().x, rect.y});
}

Vector2 PhotogramSelectFrame::PhotoImageSize() const {
  return m_PhotoImage ? m_PhotoImage->transform().rect().size() : Vector2(0);
}

void PhotogramSelectFrame::SetOnPopupDialog(bool is_open) {
  // With the default order of 2, the canvas sits at 2 while a dialog is open and at 5002 once it
  // closes.
  if (m_Canvas) m_Canvas->SetSortingOrder(m_CanvasDefaultOrder + (is_open ? 0 : kFrontOrderOffset));
}

Task<> PhotogramSelectFrame::EncodeMainTextureToBinaryAsync(CancellationToken ct) {
  // Does nothing without a shot or while the common settings are still loading; the shot then
  // keeps its size.
  if (!m_CacheMainTexture || !m_CommonSetting) co_return;
  m_CacheMainTexture =
      co_await m_CommonSetting->Photograph().AdjustPhotographMainTextureSizeIfNeeds(m_CacheMainTexture, ct);
  // The resized picture replaces the shot on screen as well, so that what is shown and what is
  // written stay the same.
  m_PhotoImage->SetTexture(m_CacheMainTexture);
}

// Stays true after the store has been reported, because only entering the frame choice clears
// m_RunExec.
bool PhotogramSelectFrame::IsBusy() const { return !CanChangeMode() || m_RunExec; }

// ---- Modes

void PhotogramSelectFrame::ReleaseShot() {
  m_PhotoImage->SetTexture(nullptr);
  m_CacheMainTexture.reset();
}

Task<> PhotogramSelectFrame::SetStateEnterEnableAsync(bool flag) {
  if (m_Canvas) m_Canvas->SetEnabled(flag);
  if (m_Raycaster) m_Raycaster->SetEnabled(flag);
  if (m_BackGround) m_BackGround->SetEnabled(flag);
  if (m_CanvasGroup) m_CanvasGroup->SetBlocksRaycasts(flag);
  // Any mode that hides the view also lets go of the shot, so a picture has to be set after the
  // last such mode was entered.
  if (!flag) ReleaseShot();
  SetStability();
  SetCanChangeMode(true);
  co_await NextFrame();
}

Task<> PhotogramSelectFrame::OnSelectFrame_Enter() {
  co_await WaitWhile([this] { return m_LoadingFlags.test(Bit(LoadingType::FrameIcon)); });
  if (m_Scroll) {
    // The strip gets a copy of the icons known now; a frame gained while it is open shows up at
    // the next entry.
    FrameIconMap icons;
    for (const auto& [id, sprite] : m_FrameIcons) icons.insert_or_assign(id, sprite);
    m_Scroll->StartScrollSystem(icons, 0);
  }
  // Cleared before the view may change mode again, so that the coordinator's go-ahead, which may come in that very
  // frame, is not undone.
  m_RunExec = false;
  // Nothing in this class sets it again, so OK and delete stay dead until the owner allows them.
  CanClickButtons = false;
  co_await SetStateEnterEnableAsync(true);
}

// ---- Storing

Task<> PhotogramSelectFrame::StoreRoutine() {
  // Generated once, so that the picture and its record share one name in their two folders.
  const std::string name = Define::City::GeneratePhotographPath("");
  // Shared with the write callback, which can then still deliver the hash after this routine has
  // ended.
  auto hash = std::make_shared<std::string>();
  if (m_PhotoImage->texture()) {
    const WriteCallback written = [hash](std::string text) { *hash = std::move(text); };
    m_OnWritePhotograph.OnNext(
        {fmt::format("{}/{}", PhotographData::kPictureFolder, name), m_CacheMainTexture, m_SelectFrameID, written});
    co_await PlayStoreAnimation();
  }
  // Also sent when there is no picture: nothing is written or played then, and the hash is empty.
  m_OnStoredPhotoImage.OnNext({fmt::format("{}/{}", PhotographData::kRecordFolder, name), m_SelectFrameID, *hash});
}

// The shot flies into the album: one loop of the animation, with its two sounds.
Task<> PhotogramSelectFrame::PlayStoreAnimation() {
  co_await WaitWhile([this] { return m_LoadingFlags.test(Bit(LoadingType::StoreAnimation)); });
  if (m_StorePhotoAnimGroup && m_PhotoRoot) {
    Transform& anim = m_StorePhotoAnimGroup->transform();
    // Both have the same parent, so the photo's position and size carry over directly; as last
    // sibling the animation draws over the photo.
    anim.SetAnchoredPosition(m_PhotoRoot->anchoredPosition());
    anim.SetSizeDelta(m_PhotoRoot->sizeDelta());
    anim.SetAsLastSibling();
  }
  if (m_StorePhotoAnimPhotoImage) m_StorePhotoAnimPhotoImage->SetTexture(m_PhotoImage->texture());
  if (m_StorePhotoAnimFrameImage && m_FrameImage) {
    m_StorePhotoAnimFrameImage->SetSprite(m_FrameImage->sprite());
    m_StorePhotoAnimFrameImage->SetColor(m_FrameImage->color());
  }
  const int layer = AnimatorStateNameHelper::GetStateLayer(kStoreState);
  int startCount = 0;
  if (m_StorePhotoAnimData) {
    m_StorePhotoAnimData->Play(AnimatorStateNameHelper::GetStateHash(kStoreState), layer, 0);
    m_StorePhotoAnimData->SetSpeed(1);
    m_StorePhotoAnimData->SetEnabled(true);
    // The animator needs a frame to enter the state before its time and clip can be read.
    co_await NextFrame();
    // The whole part of the normalized time counts finished loops. Starting at 0.02 gives 0, so
    // the loop below ends once the time reaches 1.0.
    startCount = static_cast<int>(m_StorePhotoAnimData->GetCurrentStateInfo(layer).normalizedTime);
  }
  if (m_AlbumButton) SafeSetActive(m_AlbumButton, false);
  if (m_StorePhotoAnimGroup) {
    m_StorePhotoAnimGroup->SetAlpha(1);
    m_StorePhotoAnimGroup->SetBlocksRaycasts(true);
  }
  if (m_StorePhotoAnimData) {
    const std::shared_ptr<AnimationClip> clip = m_StorePhotoAnimData->GetCurrentClip(layer);
    // Without a clip the count is -1, which turns both sounds off but lets the animation run.
    const float frames = clip ? Util::GetAnimationClipMaxFrame(*clip) : -1;
    bool first = false;
    bool second = false;
    const CancellationToken token = GetCancellationToken(std::string(kStoreToken), true);
    while (m_StorePhotoAnimData) {
      const float t = m_StorePhotoAnimData->GetCurrentStateInfo(layer).normalizedTime;
      // Normalized time becomes a clip frame: in a clip of 240 frames, frame 20 is reached at
      // about 0.083 and frame 199 at about 0.83. The flags keep each sound to one play, and
      // testing before the exit below lets a sound that falls due in the last step still play.
      if (!first && frames >= 0 && frames * t >= kFirstSoundFrame) {
        first = true;
        SoundManager::Instance().Play(AddressableKeyEnum::JV_SE_009);
      }
      if (!second && frames >= 0 && frames * t >= kSecondSoundFrame) {
        second = true;
        SoundManager::Instance().Play(AddressableKeyEnum::JV_SE_008);
      }
      if (static_cast<int>(t) > startCount) {
        CancelAsync(std::string(kStoreToken));
        m_StorePhotoAnimData->SetSpeed(0);
        m_StorePhotoAnimData->SetEnabled(false);
        break;
      }
      co_await WithCancellation(token, NextFrame());
    }
  }
  if (m_StorePhotoAnimGroup) {
    m_StorePhotoAnimGroup->SetAlpha(0);
    m_StorePhotoAnimGroup->SetBlocksRaycasts(false);
  }
  if (m_AlbumButton) SafeSetActive(m_AlbumButton, true);
}

}  // namespace jorvel
