/*
 * Keeps one toggle for each page and lights the current one; the toggles arrive only after an
 * asynchronous load.
 */
#include "game/ui/scroll/page_control.h"

#include "engine/prefab/fields.h"
#include "engine/ui/widgets/toggle.h"
#include "game/assets/res_manager.h"

namespace jorvel {

REGISTER_COMPONENT(PageControl);

void PageControl::Describe(ComponentFields<PageControl>& f) {
  f.Handler("SetPageNum", &PageControl::SetPageNum);
  f.Handler("PageOn", &PageControl::PageOn);
}

void PageControl::SetPageNum(int count) {
  // Otherwise an earlier call still loading could add its dots to the new row.
  mCreation.Stop();
  mCreation = StartTask(CreateToggles(count));
}

Task<> PageControl::CreateToggles(int count) {
  for (const Ref<Toggle>& dot : std::exchange(mToggles, {})) dot->sceneObject().Destroy();
  mCurrent = -1;
  const auto prefab = co_await ResManager::Instance().Load<Prefab>(AddressableKeyEnum::PageControlToggle);
  for (int i = 0; prefab && i < count; ++i) mToggles.push_back(prefab->Instantiate<Toggle>(transform()));
}

void PageControl::PageOn(int index) {
  if (HasDot(mCurrent)) mToggles[mCurrent]->SetIsOn(false);
  // An index without a dot leaves the whole row off.
  if (!HasDot(index)) return;
  mToggles[index]->SetIsOn(true);
  mCurrent = index;
}

}  // namespace jorvel
