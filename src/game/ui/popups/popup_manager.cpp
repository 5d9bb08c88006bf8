#include "game/ui/popups/popup_manager.h"

#include <set>

#include "engine/async/timeless_wait.h"
#include "engine/base/log.h"
#include "engine/input/input.h"
#include "engine/prefab/fields.h"
#include "engine/prefab/prefab.h"
#include "engine/prefab/prefab_node.h"
#include "engine/scene/updates.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/widgets/button.h"
#include "game/assets/bundles/addressable_pseudo.h"
#include "game/assets/res_manager.h"
#include "game/flow/game_main.h"
#include "game/net/api_request.h"
#include "game/net/connecting_panel.h"
#include "game/ui/popups/popup_base.h"

namespace jorvel {
namespace {

bool IsConnectionError(std::string_view id) {
  using enum AddressableKeyEnum;
  const AddressableKeyEnum key = AddressableKeyHelper::ConvertFromAddress(id);
  return key == AppUpdatePopup || key == GotoTitleMaintenancePopup || key == NetworkErrorPopup ||
         key == NetworkErrorRebootPopup;
}

// The ids that `FailLoads` named.
std::set<std::string, std::less<>>& FailingIds() {
  static std::set<std::string, std::less<>> ids;
  return ids;
}

}  // namespace

REGISTER_COMPONENT(PopupManager);

void PopupManager::Start() {
  WakeOnInput(*this);
  StartTask(LoadBlackFilter());
}

// What it follows each frame is the back key, so it rests until the player's hands move again.
void PopupManager::Update() {
  mIsReady = true;
  if (GameMain::HasInstance() && GameMain::Instance().BackKeyTrg()) Back();
  RestUpdates(*this);
}

PopupManager::Handle PopupManager::ShowPopup(const std::string& id, CloseType closeType, Loaded loaded) {
  const auto request = std::make_shared<LoadHandle<PopupBase>>();
  request->option = id;
  // Listed from the start, so that a popup which closes at once does not take the filter with it.
  popupLoadList.push_back(request);
  EnableBlackFilter(true);
  if (const Ref<PopupBase> current = mCurrentPopup) {
    if (closeType == CloseType::Close) current->Close();
    // Hiding one that is on its way out would cut its close short, and bring it back later.
    if (closeType == CloseType::Hide && !current->mIsClosing) current->Hide(nullptr);
  }

  if (FailsToLoad(id)) {
    StartTask(FailLoad(request, loaded));
  } else if (const Ref<PopupBase> popup = FindReusable(id)) {
    std::erase(popupLoadList, request);
    request->SetAsset(popup);
    popup->EventInitialize();
    OpenPopup(*popup, id, loaded);
  } else if (const std::optional<Readied> readied = TakeReadied(id)) {
    StartTask(OpenReadied(request, *readied, loaded));
  } else {
    const auto arrived = [this, request, loaded, id](const std::shared_ptr<Prefab>& prefab) {
      // One readied meanwhile, from the same load, serves.
      const std::optional<Readied> readied = TakeReadied(id);
      Ref<SceneObject> object = readied ? readied->Wake() : nullptr;
      if (!object && prefab) object = prefab->Instantiate(transform());
      OnPopupBuilt(request, std::move(object), loaded);
    };
    ResManager::Instance().AddressableLoadAsset<Prefab>(id, Bind(this, arrived), ResManager::CachePriority::Scene);
  }
  return request;
}

void PopupManager::FailLoads(const std::string& id) {
  if (id.empty()) return FailingIds().clear();
  FailingIds().insert(id);
}

bool PopupManager::FailsToLoad(const std::string& id) {
  return FailingIds().contains(id) || FailingIds().contains(kEveryPopup);
}

// As the load of a missing prefab ends: told as that is, a frame later, with nothing built.
Task<> PopupManager::FailLoad(Handle request, Loaded loaded) {
  Log::Warning("The asset '{}' could not be loaded", request->option);
  co_await NextFrame();
  OnPopupBuilt(request, nullptr, loaded);
}

Task<PopupResult> PopupManager::ShowUntilClosed(std::string id, CloseType closeType, Loaded loaded) {
  struct Outcome {
    PopupResult choice = PopupResult::Closed;
    bool closed = false;
  };
  const auto outcome = std::make_shared<Outcome>();
  const Handle request = ShowPopup(id, closeType, [outcome, loaded](PopupBase& popup) {
    popup.OnOK.Add(popup, [outcome] { outcome->choice = PopupResult::OK; });
    popup.OnCancel.Add(popup, [outcome] { outcome->choice = PopupResult::Cancel; });
    popup.OnClose.Add(popup, [outcome] { outcome->closed = true; });
    loaded(popup);
  });
  // Only the game's own work closes the popup, so the wait looks after each frame that runs and keeps none busy
  // while the player thinks.
  co_await WaitUntilTimeless([outcome, request, self = Ref(*this)] {
    if (outcome->closed || !self) return true;
    // Without a popup and no longer loading: it failed to load, or has been destroyed.
    return !request->IsDone() && std::ranges::count(self->popupLoadList, request) == 0;
  });
  co_return outcome->closed ? outcome->choice : PopupResult::Failed;
}

Task<> PopupManager::Tell(Task<PopupResult> shown, Callback<PopupResult> ended) {
  const PopupResult result = co_await std::move(shown);
  if (ended) ended(result);
}

Ref<PopupBase> PopupManager::FindReusable(const std::string& id) const {
  if (!loadedPopup.contains(id)) return nullptr;
  // One that is off the stack but still showing is in the middle of closing.
  for (const Ref<PopupBase>& popup : loadedPopup.at(id)) {
    if (popup && !popup->IsShowing() && std::ranges::count(mActivePopup, popup) == 0) return popup;
  }
  return nullptr;
}

void PopupManager::Ready(const AssetAddress& id) {
  if (FailsToLoad(id.text) || FindReusable(id.text) || mReadied.contains(id.text)) return;
  mReadied[id.text] = {};
  const auto arrived = [this, id = id.text](const std::shared_ptr<Prefab>& prefab) {
    const auto waiting = mReadied.find(id);
    if (waiting == mReadied.end() || waiting->second.object) return;
    // Built in the frame of the load, whose check has already made the instance that the build takes.
    if (prefab && !loadedPopup.contains(id)) {
      waiting->second = {prefab->InstantiateInactive(transform()), prefab->root().active};
    } else {
      mReadied.erase(waiting);
    }
  };
  ResManager::Instance().AddressableLoadAsset<Prefab>(id, Bind(this, arrived), ResManager::CachePriority::Scene);
}

std::optional<PopupManager::Readied> PopupManager::TakeReadied(const std::string& id) {
  const auto readied = mReadied.find(id);
  if (readied == mReadied.end() || !readied->second.object) return std::nullopt;
  const Readied taken = readied->second;
  mReadied.erase(readied);
  return taken;
}

Ref<SceneObject> PopupManager::Readied::Wake() const {
  if (object) object->SetActive(active);
  return object;
}

// It opens in the next frame, as one whose prefab comes from its bundle does, so that what follows the call happens at
// the same moments whether or not the popup was readied.
Task<> PopupManager::OpenReadied(Handle request, Readied readied, Loaded loaded) {
  co_await NextFrame();
  OnPopupBuilt(request, readied.Wake(), loaded);
}

void PopupManager::OnPopupBuilt(const Handle& request, Ref<SceneObject> object, const Loaded& loaded) {
  const Ref<PopupBase> popup = MakePopup(request->option, std::move(object));
  Guarded(this, [&] {
    request->SetAsset(popup);
    if (popup) OpenPopup(*popup, request->option, loaded);
  });
  std::erase(popupLoadList, request);
  LiftFilterIfIdle();
  // A popup that was hidden to make way must come back.
  if (!popup && mCurrentPopup) ReopenOnceHidden(*mCurrentPopup);
}

void PopupManager::ReopenOnceHidden(PopupBase& popup) {
  StartTask([this, popup = Ref(popup)]() -> Task<> {
    co_await WaitWhile([popup] { return popup && popup->IsTweenig(); });
    if (popup && popup == mCurrentPopup && !popup->IsShowing() && !IsBusy()) OpenPopup(*popup, popup->Id(), {});
  });
}

Ref<PopupBase> PopupManager::MakePopup(const std::string& id, Ref<SceneObject> object) {
  if (!object) return nullptr;
  const Ref<PopupBase> popup = object->GetComponent<PopupBase>();
  if (!popup) {
    Log::Error("{} is not a popup", id);
    object->Destroy();
    return nullptr;
  }
  popup->ScaleFit();
  popup->EventInitialize();
  loadedPopup[id].push_back(popup);
  return popup;
}

void PopupManager::OpenPopup(PopupBase& popup, const std::string& id, const Loaded& loaded) {
  mCurrentPopup = popup;
  popup.SetActive();
  std::erase(mActivePopup, Ref(popup));
  mActivePopup.push_back(popup);
  if (blackFilter) blackFilter->transform().SetAsLastSibling();
  popup.transform().SetAsLastSibling();
  if (popup.IsShowing()) return loaded(popup);

  popup.Initialize(id);
  popup.ForceShow();
  // The popup tells what came of the requests before it, so their spinner has nothing left to stand for.
  if (const Ref<ConnectingPanel> panel = ApiRequest::ConnectingPanel()) panel->EndLinger();
  // A caller's mistake must not leave the player behind the filter with a popup that never opens.
  Guarded(&popup, [&] { loaded(popup); });
  if (!std::exchange(popup.mManagerHearsClose, true)) {
    popup.OnClose.Add(this, [this](PopupBase& closed) { onClosePopup(closed); });
  }
  popup.Open(true);
}

void PopupManager::onClosePopup(PopupBase& popup) {
  std::erase_if(mActivePopup, [&](const Ref<PopupBase>& entry) { return !entry || entry.get() == &popup; });
  if (mActivePopup.empty()) {
    mCurrentPopup = nullptr;
    LiftFilterIfIdle();
  } else if (mCurrentPopup.get() == &popup) {
    PopupBase& below = *mActivePopup.back();
    OpenPopup(below, below.Id(), {});
    if (below.IsTweenig()) ReopenOnceHidden(below);
  }
}

void PopupManager::LiftFilterIfIdle() {
  if (mActivePopup.empty() && !IsBusy()) EnableBlackFilter(false);
}

void PopupManager::Back() {
  if (mCurrentPopup && mCurrentPopup->IsPlayable()) mCurrentPopup->PushBackKey();
}

void PopupManager::PushBlackFilter() {
  if (mCurrentPopup && mCurrentPopup->IsEnableBackFilterButton) Back();
}

void PopupManager::Close() {
  if (mCurrentPopup && mCurrentPopup->IsPlayable()) mCurrentPopup->Close();
}

void PopupManager::CloseAll() {
  for (const Ref<PopupBase>& popup : std::exchange(mActivePopup, {})) {
    if (popup) popup->IsShowing() ? popup->Close() : popup->OnClose.Emit(*popup);
  }
}

void PopupManager::DeletePopups(const AssetAddress& id) {
  for (const Ref<PopupBase>& popup : std::vector(mActivePopup)) {
    if (!popup || popup->Id() != id.text) continue;
    if (!popup->IsShowing()) {
      popup->OnClose.Emit(*popup);
    } else if (!popup->mIsTellingClose) {
      popup->OnClose.Add(this, [this, id] { DeletePopups(id); });
      return popup->Close();
    }
  }
  if (const auto readied = mReadied.find(id.text); readied != mReadied.end()) {
    if (readied->second.object) readied->second.object->Destroy();
    mReadied.erase(readied);
  }
  if (!loadedPopup.contains(id.text)) return;
  for (const Ref<PopupBase>& popup : loadedPopup.at(id.text)) {
    if (popup) popup->sceneObject().Destroy();
  }
  loadedPopup.erase(id.text);
}

void PopupManager::DeletePopup(PopupBase& popup) {
  if (const auto kind = loadedPopup.find(popup.Id()); kind != loadedPopup.end()) {
    std::erase_if(kind->second, [&](const Ref<PopupBase>& entry) { return !entry || entry.get() == &popup; });
  }
  std::erase_if(mActivePopup, [&](const Ref<PopupBase>& entry) { return !entry || entry.get() == &popup; });
  popup.sceneObject().Destroy();
}

void PopupManager::DeleteAll() {
  std::vector<std::string> ids;
  for (const auto& [id, instances] : loadedPopup) ids.push_back(id);
  for (const auto& [id, readied] : mReadied) ids.push_back(id);
  for (const std::string& id : ids) DeletePopups(id);
}

bool PopupManager::IsCurrentPopupConnectionError() const {
  return mCurrentPopup && IsConnectionError(mCurrentPopup->Id());
}

bool PopupManager::IsDisplayConnectionErrorPopup() const {
  return IsCurrentPopupConnectionError() ||
         std::ranges::any_of(popupLoadList, IsConnectionError, &LoadHandle<PopupBase>::option);
}

Task<> PopupManager::LoadBlackFilter() {
  co_await WaitUntil([] { return AddressablePseudo::Instance().IsInitialised(); });
  const auto arrived = [this](const std::shared_ptr<Prefab>& prefab) {
    if (prefab) MakeBlackFilter(*prefab);
  };
  ResManager::Instance().AddressableLoadAsset<Prefab>(AddressableKeyEnum::BlackFilter, Bind(this, arrived),
                                                      ResManager::CachePriority::None);
}

void PopupManager::MakeBlackFilter(const Prefab& prefab) {
  blackFilter = prefab.InstantiateInactive(transform());
  blackFilter->GetComponent<Button>()->onClick.Add(this, [this] { PushBlackFilter(); });
  // A popup may have been quicker than the filter.
  if (mCurrentPopup) mCurrentPopup->transform().SetAsLastSibling();
  EnableBlackFilter(mCurrentPopup || IsBusy());
}

void PopupManager::EnableBlackFilter(bool enable, float seconds) {
  if (!blackFilter || blackFilter->activeSelf() == enable) return;
  blackFilter->SetActive(enable);
  const Ref<CanvasGroup> group = blackFilter->GetComponent<CanvasGroup>();
  Tweens::Of(group).Kill();
  group->SetAlpha(0);
  group->SetBlocksRaycasts(enable);
  if (enable) group->TweenFade(1, seconds).Unscaled();
}

void PopupManager::SetBlackFilterColor(Color color) {
  if (blackFilter) blackFilter->GetComponent<Graphic>()->SetColor(color);
}

bool PopupManager::ChangeCanvas(std::string_view canvasName, int siblingIndex) {
  const Ref<SceneObject> found = SceneObject::Find(canvasName);
  if (!found || !found->GetComponent<Canvas>()) return false;
  ChangeCanvas(found->transform(), siblingIndex);
  return true;
}

void PopupManager::ChangeCanvas(Transform& canvas, int siblingIndex) {
  m_PreChangeCanvas.OnNext(canvas);
  mLastCanvasTransform = transform().parent();
  mLastSiblingIndex = transform().siblingIndex();
  // The layer and the filter are stretched, so they cover the new canvas by themselves.
  transform().SetParent(canvas, false);
  transform().SetSiblingIndex(siblingIndex);
}

void PopupManager::ChangeLastCanvas() {
  if (mLastCanvasTransform && mLastCanvasTransform->GetComponent<Canvas>()) {
    ChangeCanvas(*mLastCanvasTransform, mLastSiblingIndex);
  }
}

}  // namespace jorvel
