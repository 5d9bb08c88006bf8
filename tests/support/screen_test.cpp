/*
 * Drives the game's screens the way a player would, and fails or throws when the screen does not
 * follow. Most waits go through `Await`, which runs frames until a condition holds. Objects are
 * looked up by the ending of their path among the active ones, and a tap by path turns into a tap
 * at a point that the game would take. Each tap or back press is queued between two calls of
 * `Settle`, so that it meets a screen at rest and its effects are over when the call returns. The
 * constructor opens the main scene, on which the lookups and popups depend.
 */
#include "support/screen_test.h"

#include <fmt/format.h>

#include "engine/base/files.h"
#include "engine/input/input.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/save/user_data_manager.h"
#include "game/ui/popups/common_popup.h"
#include "game/ui/screen/share_card.h"
#include "game/ui/widgets/button.h"
#include "platform/device/local_device.h"
#include "support/gl_refusals.h"
#include "support/logged_errors.h"
#include "tools/drive/driver.h"
#include "tools/drive/screen_reader.h"

namespace jorvel {
namespace {

// The lowest and the highest of the corners.
std::pair<Vector3, Vector3> Extent(const std::array<Vector3, 4>& corners) {
  // Starting from a real corner rather than from zero keeps rects right that lie wholly at
  // negative coordinates. The corners may come in any order: (20, 10), (0, 10), (0, 0) and (20, 0)
  // give (0, 0) and (20, 10).
  Vector3 low = corners[0];
  Vector3 high = corners[0];
  for (const Vector3& corner : corners) {
    low = glm::min(low, corner);
    high = glm::max(high, corner);
  }
  return {low, high};
}

}  // namespace

ScreenTest::ScreenTest() { OpenMainScene(); }

void ScreenTest::OpenMainScene() {
  // The managers that `GameTest` made stay; their twins in the scene remove themselves.
  OpenScene("GameStateMain");
  // Both point into the scene just opened, so they are looked up again on each call. `Find` throws
  // if the scene lacks either.
  UserDataManager::Instance().mUI3DCanvas = Find<Canvas>("UI3DCanvas");
  UserDataManager::Instance().mUI3DParentCenter = Find<Transform>("UI3DCanvas/Center");
  LocalizeManager::SetDownlodedFlag(true);
  UseLanguage(LANGUAGE::ENGLISH);
  StepFrames(2);
}

// The language is set before the reload, which is then awaited, so a test can compare texts as
// soon as this returns.
void ScreenTest::UseLanguage(LANGUAGE language) {
  LocalizeManager::SetLanguage(language);
  LocalizeManager::ReloadWordingDict();
  Await(LocalizeManager::IsLoaded, "the wording");
}

// Throwing, unlike a failed EXPECT, ends the test here, so no later step works on a screen that
// never came. `what` completes the message.
void ScreenTest::Await(const std::function<bool()>& condition, std::string_view what) {
  if (!StepUntil(condition)) throw std::runtime_error(fmt::format("Waited in vain for {}", what));
}

Ref<PopupBase> ScreenTest::AwaitPopup(const std::string& id) {
  // Being the current popup is not enough: one that is still opening may not be playable yet.
  // There may also be no current popup at all, hence the null check.
  const auto takesInput = [&] {
    const Ref<PopupBase> current = popups().CurrentPopup();
    return current && current->Id() == id && current->IsPlayable();
  };
  Await(takesInput, "the popup " + id);
  return popups().CurrentPopup();
}

void ScreenTest::Settle() {
  const auto moves = [](const Ref<PopupBase>& popup) { return popup->IsTweenig(); };
  // All three must hold in the same check: no queued input left, the popup manager not busy, and
  // no popup in motion. The last looks at every popup below the manager, not just the current one.
  const auto atRest = [&] {
    return Input::Get().isIdle() && !popups().IsBusy() &&
           std::ranges::none_of(popups().GetComponentsInChildren<PopupBase>(), moves);
  };
  Await(atRest, "the popups to settle");
}

std::vector<std::string> ScreenTest::OpenPopups() {
  std::vector<std::string> ids;
  for (const Ref<PopupBase>& popup : popups().ActivePopup()) ids.push_back(popup->Id());
  return ids;
}

Ref<SceneObject> ScreenTest::Place(const AssetAddress& prefab) {
  const Ref<SceneObject> object = Instantiate(prefab, Find("UI Root/NormalCanvas")->transform());
  // Later siblings draw over earlier ones, so this keeps the popups above what is placed here.
  popups().transform().SetAsLastSibling();
  StepFrames();
  return object;
}

void ScreenTest::Tap(std::string_view path) {
  std::vector<Vector2> points;
  // Several objects may share the ending; those for which the game would not take a tap, or that
  // have no point to tap, are passed over. The wait ends at the first check that finds a point, so
  // `points` holds the finds of that check alone.
  const auto reaches = [&] {
    for (const Ref<SceneObject>& object : ScreenReader::FindByEnding(path)) {
      if (!GameTakesTap(*object)) continue;
      if (const auto point = ScreenReader::FindTapPoint(*object)) points.push_back(*point);
    }
    return !points.empty();
  };
  Await(reaches, fmt::format("a tap to reach {}", path));
  // Two reachable matches are an ambiguous path, not a free choice: the test has to give a longer
  // ending.
  if (points.size() > 1) throw std::runtime_error(fmt::format("A tap reaches more than one {}", path));
  Tap(points.front());
}

void ScreenTest::Tap(Vector2 point) {
  // Without this, the tap could land while a popup is still moving. The second call lets whatever
  // the tap sets off finish before the test looks.
  Settle();
  Input::Get().QueueTap(point);
  Settle();
}

void ScreenTest::PressBack() {
  Settle();
  Input::Get().QueueBackKeyPress();
  Settle();
}

Ref<SceneObject> ScreenTest::Find(std::string_view path) {
  const std::vector<Ref<SceneObject>> found = ScreenReader::FindByEnding(path);
  // None and several are both errors, and the count in the message tells them apart. `IsShown` is
  // the lookup that accepts either.
  if (found.size() != 1) throw std::runtime_error(fmt::format("{} active objects are at {}", found.size(), path));
  return found.front();
}

bool ScreenTest::IsShown(std::string_view path) { return !ScreenReader::FindByEnding(path).empty(); }

bool ScreenTest::LooksDisabled(std::string_view button) {
  const Ref<SceneObject> found = Find(button);
  const Ref<JORVEL::Button> pressable = found->GetComponent<JORVEL::Button>();
  // Null when the button has no such child; `covered` is then false, and so is the result.
  const Ref<Transform> cover = found->transform().Find("GrayFilter");
  const bool covered =
      cover && std::abs(cover->sceneObject().GetComponent<Image>()->alpha() - JORVEL::Button::kOffCover.a) < 0.01f;
  const auto ownColours = [&] {
    for (const Ref<Graphic>& graphic : found->GetComponentsInChildren<Graphic>()) {
      // The cover is grey itself and would fail the check on colours meant for the face and the
      // label.
      if (cover && graphic->transform() == cover) continue;
      const Color colour = graphic.As<Text>() ? graphic.As<Text>()->faceColor() : graphic->color();
      // The brightest channel decides, so a strong hue is not mistaken for a darkened one: (1,
      // 0.2, 0.2) passes, while (0.5, 0.5, 0.5) counts as darkened.
      if (std::max({colour.r, colour.g, colour.b}) < 0.6f) return false;
    }
    return true;
  };
  return pressable && !pressable->interactable() && covered && ownColours();
}

std::string ScreenTest::TextAt(std::string_view path) { return Find<Text>(path)->plainText(); }

std::vector<std::string> ScreenTest::Texts() { return ScreenReader::Texts(); }

void ScreenTest::Shot(std::string_view name) {
  const char* folder = std::getenv("JORVEL_SHOTS");
  if (!folder) return;
  const std::filesystem::path file = std::filesystem::path(folder) / fmt::format("{}.png", name);
  // `ReplaceFile` returns something that tests true when it fails, hence EXPECT_FALSE.
  EXPECT_FALSE(ReplaceFile(file, RenderSystem::Get().CaptureScreen().EncodePng()));
}

Bitmap ScreenTest::ShareACard(std::string_view button, std::string_view text) {
  const size_t before = LocalDevice::Current().shares.size();
  Tap(button);
  UntilPopup<CommonPopup>(Key::CommonPopup);
  EXPECT_EQ(LocalDevice::Current().shares.size(), before + 1);
  // EXPECT does not stop the function, and ASSERT cannot be used in one that returns a value.
  // Without this return, `back()` below could read an empty list or an older share.
  if (LocalDevice::Current().shares.size() != before + 1) return {};
  EXPECT_EQ(LocalDevice::Current().Clipboard(), text);
  Bitmap picture = Bitmap::Decode(ReadFile(LocalDevice::Current().shares.back().picture).value()).value();
  EXPECT_EQ(picture.width(), ShareCard::kPixels);
  EXPECT_EQ(picture.height(), ShareCard::kPixels);
  return picture;
}

void ScreenTest::ExpectACardThatCannotBeReadBackSharesNothing(std::string_view what, std::string_view button) {
  const size_t before = LocalDevice::Current().shares.size();
  {
    // The refusal lasts for this block only, which must therefore include the wait for the popup.
    // The warning is announced before the tap, because one logged earlier than its expectation
    // would not count for it.
    const GlRefusal refusal(GlRefusal::Of::Reads);
    ExpectLoggedWarning(fmt::format("The {}'s picture could not be read back", what));
    Tap(button);
    UntilPopup<CommonPopup>(Key::CommonPopup);
  }
  EXPECT_THAT(Texts(), testing::Contains(testing::HasSubstr("The picture could not be drawn, so nothing was shared.")));
  EXPECT_EQ(LocalDevice::Current().shares.size(), before);
}

void ScreenTest::ExpectEveryPartWithin(Transform& rect, std::initializer_list<std::string_view> beyond) {
  // Absorbs rounding in the world corners: with an edge at 100, a part that ends at 100.005 passes
  // and one at 100.02 fails.
  constexpr float kSlack = 0.01f;
  const auto [low, high] = Extent(rect.WorldCorners());
  for (const Ref<Graphic>& graphic : rect.sceneObject().GetComponentsInChildren<Graphic>()) {
    const SceneObject& part = graphic->sceneObject();
    // Excuses only the graphic on the object of that name; graphics on its children are still
    // checked under their own names.
    if (std::ranges::find(beyond, part.name()) != beyond.end()) continue;
    const auto [partLow, partHigh] = Extent(part.transform().WorldCorners());
    EXPECT_TRUE(partLow.x >= low.x - kSlack && partLow.y >= low.y - kSlack && partHigh.x <= high.x + kSlack &&
                partHigh.y <= high.y + kSlack)
        << part.name() << " reaches beyond " << rect.sceneObject().name();
  }
}

void ScreenTest::ExpectWrappedBetweenWords(Text& text) {
  const TextLayout& layout = text.layout();
  ASSERT_GT(layout.lines.size(), 1u) << text.text();
  for (size_t i = 0; i + 1 < layout.lines.size(); ++i) {
    EXPECT_EQ(layout.characters[static_cast<size_t>(layout.lines[i].end - 1)].character, U' ')
        << "line " << i << " of " << text.text();
  }
}

}  // namespace jorvel
