// The permissions that the AR camera needs.
#include "game/flow/game_state_manager.h"
#include "game/native/qtx_native.h"
#include "game/ui/popups/common_popup.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {
namespace {

struct Need {
  std::string_view wording;
  bool (*isGranted)();
  // Whether the system would still ask the player.
  bool (*mayAskAgain)();
  void (*request)(const std::string& objectName, const std::string& callbackMethod);
};

constexpr std::array<Need, static_cast<size_t>(GameStateManager::PERMISSION::NUM)> kNeeds{{
    {"COMMON_AR_PERMISSION01", QTXNative::checkPermission_CAMERA,
     QTXNative::shouldShowRequestPermissionRationale_CAMERA, QTXNative::requestPermission_CAMERA},
    {"COMMON_AR_PERMISSION02", QTXNative::checkPermission_WRITE_EXTERNAL_STORAGE,
     QTXNative::shouldShowRequestPermissionRationale_WRITE_EXTERNAL_STORAGE,
     QTXNative::requestPermission_WRITE_EXTERNAL_STORAGE},
}};

bool AllGranted() {
  return std::ranges::all_of(kNeeds, [](const Need& need) { return need.isGranted(); });
}

Task<> ExplainWhatIsMissing() {
  std::string text = LocalizeManager::GetWording("COMMON_AR_PERMISSION00");
  int missing = 0;
  for (const Need& need : kNeeds) {
    if (need.isGranted()) continue;
    text += "\n\n" + LocalizeManager::GetWording(need.wording);
    ++missing;
  }
  co_await PopupManager::Instance().ShowAndWait<CommonPopup>(
      missing == 1 ? AddressableKeyEnum::CommonPopupS : AddressableKeyEnum::CommonPopup, PopupManager::CloseType::Back,
      [text](CommonPopup& popup) { popup.InitPopup(CommonPopup::ButtonType::Ok, "", text); });
}

}  // namespace

void GameStateManager::CheckARPermissions(Callback<PERMISSION_RESULT> checked) {
  StartRoutine(CheckARPermissionsCoroutine(std::move(checked)));
}

Task<> GameStateManager::CheckARPermissionsCoroutine(Callback<PERMISSION_RESULT> checked) {
  if (AllGranted()) co_return checked(PERMISSION_RESULT::OK);
  co_await ExplainWhatIsMissing();

  // Only what is still refused decides whether the system would ask again: a permission granted has nothing left to
  // ask, and the system's "would ask" is false for it.
  bool mayAskAgain = true;
  for (const Need& need : kNeeds) {
    if (need.isGranted()) continue;
    const bool mayAskBefore = need.mayAskAgain();
    mPermissionCheckFinished = false;
    need.request(name(), "OnRequestPermissionResult");
    co_await WaitUntil([this] { return mPermissionCheckFinished; });
    if (!need.isGranted()) mayAskAgain &= mayAskBefore || need.mayAskAgain();
  }
  if (AllGranted()) co_return checked(PERMISSION_RESULT::OK);
  checked(mayAskAgain ? PERMISSION_RESULT::NG : PERMISSION_RESULT::OPEN_SETTING);
}

// The answer only ends the wait: what was granted is asked of the device again.
void GameStateManager::OnRequestPermissionResult(const std::string& /*result*/) { mPermissionCheckFinished = true; }

}  // namespace jorvel
