/*
 * Each component switches its objects once, in `Start`, from references filled by the prefab. A
 * later change of language therefore does not alter what is shown.
 */
#include "game/ui/layout/visibility_switches.h"

#include "engine/prefab/fields.h"
#include "game/core/define/language.h"
#include "game/core/extensions.h"

namespace jorvel {

REGISTER_COMPONENT(OSImageChanger);
REGISTER_COMPONENT(ActiveObjectSetting);

void OSImageChanger::Describe(ComponentFields<OSImageChanger>& f) {
  f("iOSImage", &OSImageChanger::iOSImage);
  f("AndroidImage", &OSImageChanger::AndroidImage);
}

void OSImageChanger::Start() {
  // Neither reference is tested, so the prefab must fill both.
  iOSImage->SetActive(false);
  AndroidImage->SetActive(true);
}

void ActiveObjectSetting::Describe(ComponentFields<ActiveObjectSetting>& f) {
  f("mActiveJp", &ActiveObjectSetting::mActiveJp);
  f("mActiveEn", &ActiveObjectSetting::mActiveEn);
}

void ActiveObjectSetting::Start() {
  const bool japanese = CurrentLanguage() == LANGUAGE::JAPANESE;
  // Hiding comes before showing, so an object that is in both lists ends up visible.
  for (const Ref<SceneObject>& object : japanese ? mActiveEn : mActiveJp) SafeSetActive(object, false);
  for (const Ref<SceneObject>& object : japanese ? mActiveJp : mActiveEn) SafeSetActive(object, true);
}

}  // namespace jorvel
