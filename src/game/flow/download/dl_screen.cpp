/*
 * Adds up the frame time and turns the page once viewTime is exceeded; the handlers only move the
 * clock and the index, and Update does the showing.
 */
#include "game/flow/download/dl_screen.h"

#include "engine/prefab/fields.h"
#include "engine/ui/image.h"
#include "game/core/scene/scene_extensions.h"
#include "game/core/util/util.h"

namespace jorvel {

REGISTER_COMPONENT(DLScreen);

void DLScreen::Describe(ComponentFields<DLScreen>& f) {
  f("mInnner", &DLScreen::mInnner);
  f("comicList", &DLScreen::comicList);
  f("pointList", &DLScreen::pointList);
  f.Handler("NextCommic", &DLScreen::NextCommic);
  f.Handler("PrevCommic", &DLScreen::PrevCommic);
}

void DLScreen::Start() { mInnner->SetLocalScale(Vector3(Util::DeviceFitScale())); }

void DLScreen::Update() {
  mTime += Time::deltaTime();
  if (mTime <= viewTime) return;
  mTime = 0;
  mIndex = (mIndex + 1) % PageCount();
  for (int page = 0; page < std::ssize(comicList); ++page) SafeSetActive(comicList[page], page == mIndex);
  for (int page = 0; page < std::ssize(pointList); ++page) SafeSetActive(pointList[page], page == mIndex);
}

// Two back, since the next frame turns one on.
void DLScreen::PrevCommic() {
  // The added 2 * PageCount() keeps the sum from going negative, even with one page. With three
  // pages, page 0 gives (0 + 6 - 2) % 3 = 1, and the turn then shows page 2.
  mIndex = (mIndex + 2 * PageCount() - 2) % PageCount();
  mTime = viewTime;
}

}  // namespace jorvel
