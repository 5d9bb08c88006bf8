/*
 * Loads one named asset and builds a scene around it, choosing by the asset's type between a
 * popup, a prefab, a whole scene and a sheet of sprites. Show drives the work: it loads the asset,
 * unloads what the last call left, makes a fresh scene with a camera, and then fills it. The
 * scenes it opens stay listed in a game-wide ShownScenes, which is how the next call finds them.
 * Whether a popup manager exists decides if the running game is made to stand aside or the wording
 * is loaded alone.
 */
#include "tools/drive/show.h"

#include <fmt/format.h>

#include "engine/base/enum_names.h"
#include "engine/prefab/scene_file.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_atlas.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/assets/bundles/addressable_pseudo.h"
#include "game/assets/res_manager.h"
#include "game/flow/game_state_manager.h"
#include "game/ui/popups/popup_base.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {
namespace {

constexpr Color kSky{0.62f, 0.83f, 0.96f, 1};
constexpr float kCameraDistance = 100;
constexpr float kFramingMargin = 1.2f;

struct ShownScenes {
  std::vector<Ref<Scene>> scenes;
};

// A name that matches no AddressableKeyEnum value is passed on as the address itself.
AssetAddress AddressOf(const std::string& name) {
  const std::optional<AddressableKeyEnum> key = EnumFromName<AddressableKeyEnum>(name);
  return key ? AssetAddress(*key) : name;
}

// For a run without a popup manager, where there is no start-up to wait for. The flag is set by
// hand because nothing is downloaded here.
void LoadWordingAlone(Driver& driver) {
  AddressablePseudo::Instance().UseBakedTree();
  LocalizeManager::SetDownlodedFlag(true);
  LocalizeManager::LoadWording();
  driver.Until(LocalizeManager::IsLoaded, "the wording");
}

std::shared_ptr<Asset> LoadShown(Driver& driver, const std::string& name) {
  PopupManager::HasInstance() ? TakeOverFromGame(driver) : LoadWordingAlone(driver);
  const auto loading = ResManager::Instance().Load<Asset>(AddressOf(name), CachePriority::Manual);
  driver.Until([&] { return loading.Ready(); }, name);
  // Ready tells only that loading has ended. An empty result then means that the asset could not
  // be had.
  if (!loading.Result()) throw DriveError(fmt::format("the content has no usable '{}'", name));
  return loading.Result();
}

Ref<SceneObject> MakeRoot(Scene& scene, std::string name) {
  const Ref<SceneObject> root = SceneObject::Create(std::move(name));
  root->MoveToScene(scene);
  return root;
}

Camera& MakeCamera(Scene& scene) {
  const Ref<SceneObject> object = MakeRoot(scene, "Camera");
  object->SetTag(Camera::kMainTag);
  object->transform().SetPosition({0, 0, -kCameraDistance});
  Camera& camera = *object->AddComponent<Camera>();
  camera.SetBackgroundColor(kSky);
  // The orthographic size is half the visible height, so one unit covers one pixel until something
  // changes it: a screen 1080 high gives 540.
  camera.SetOrthographicSize(Screen::height() / 2.0f);
  return camera;
}

// Before the camera, so that particles and sprites inside the interface are seen too.
Transform& MakeCanvas(Scene& scene, Camera& camera) {
  const Ref<SceneObject> object = MakeRoot(scene, "Canvas");
  const Ref<Canvas> canvas = object->AddComponent<Canvas>();
  canvas->SetRenderMode(RenderMode::Camera);
  canvas->SetWorldCamera(camera);
  // As far from the camera as the camera stands from z = 0, so the interface lies in the plane of
  // the origin.
  canvas->SetPlaneDistance(kCameraDistance);
  object->AddComponent<CanvasScaler>();
  object->AddComponent<GraphicRaycaster>();
  return object->transform();
}

// Centres the camera on the joint bounds of the renderers, then takes the larger of the half
// height they have and the half height their width needs. At aspect 2, a subject 400 wide and 100
// high has halves of 200 and 50; 200 / 2 = 100 wins, and the margin makes it 120.
void Frame(Camera& camera, const SceneObject& subject) {
  Vector2 min(std::numeric_limits<float>::max());
  Vector2 max = -min;
  for (const Ref<Renderer>& renderer : subject.GetComponentsInChildren<Renderer>()) {
    const Bounds bounds = renderer->bounds();
    if (bounds.extents.x <= 0) continue;
    min = glm::min(min, Vector2(bounds.center - bounds.extents));
    max = glm::max(max, Vector2(bounds.center + bounds.extents));
  }
  // Still the starting extremes when no renderer had any width. The camera then keeps the view it
  // had.
  if (min.x >= max.x) return;
  const Vector2 half = (max - min) / 2.0f;
  camera.transform().SetPosition({min + half, -kCameraDistance});
  camera.SetOrthographicSize(kFramingMargin * std::max(half.y, half.x / camera.aspect()));
}

// Only the root is asked for a PopupBase. The trial copy is never activated.
bool IsPopup(const Prefab& prefab) {
  const Ref<SceneObject> instance = prefab.InstantiateInactive();
  const bool isPopup = static_cast<bool>(instance->GetComponent<PopupBase>());
  instance->DiscardDormant();
  return isPopup;
}

void ShowPopup(Driver& driver, const std::string& name) {
  const PopupManager::Handle shown = PopupManager::Instance().Show(AddressOf(name), PopupManager::CloseType::Close);
  driver.Until([&] { return shown->IsDone() && !shown->Asset()->IsTweenig(); }, name + " to open");
  // The filter takes longer to fade in than most popups to open.
  driver.Wait(0.25);
}

void ShowPrefab(Driver& driver, const Prefab& prefab, Scene& scene, Camera& camera, std::optional<float> halfHeight) {
  // Inactive until it has its scene and its canvas, so that its components wake in their final
  // place.
  const Ref<SceneObject> instance = prefab.InstantiateInactive();
  instance->MoveToScene(scene);
  const bool hasCanvas = static_cast<bool>(instance->GetComponent<Canvas>());
  const bool isInterface = instance->transform().isRect() || (instance->GetComponentInChildren<Graphic>(true) &&
                                                              !instance->GetComponentInChildren<Canvas>(true));
  if (isInterface || hasCanvas) instance->transform().SetParent(MakeCanvas(scene, camera), false);
  if (hasCanvas && instance->transform().sizeDelta() == Vector2(0)) instance->transform().SetAnchors({0, 0}, {1, 1});
  instance->SetActive(true);
  // The first step runs the new components, which may destroy the instance, so it is tested again
  // before it is framed.
  driver.Step();
  if (halfHeight) {
    camera.SetOrthographicSize(*halfHeight);
  } else if (instance && !isInterface && !hasCanvas) {
    Frame(camera, *instance);
  }
}

void ShowSprites(std::span<const std::shared_ptr<Sprite>> sprites, Transform& canvas) {
  const Vector2 screen = Screen::size();
  const auto count = static_cast<float>(sprites.size());
  // Makes the cells roughly square. Ten sprites on a 1600 by 900 screen give the root of 17.8, so
  // 5 columns and 2 rows of 320 by 450 cells. Index 7 is then column 2 of row 1, and its centre
  // lands at (0, -225) from the middle.
  const int columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(count * screen.x / screen.y))));
  const Vector2 cell = screen / Vector2(columns, std::ceil(count / static_cast<float>(columns)));
  int index = 0;
  for (const std::shared_ptr<Sprite>& sprite : sprites) {
    const Ref<Image> image = SceneObject::Create(sprite->name(), canvas)->AddComponent<Image>();
    image->SetSprite(sprite);
    image->SetType(Image::Type::Simple);
    image->SetPreserveAspect(true);
    const Vector2 fromTopLeft = (Vector2(index % columns, index / columns) + 0.5f) * cell - screen / 2.0f;
    image->transform().SetAnchoredPosition({fromTopLeft.x, -fromTopLeft.y});
    // Large sprites shrink to leave a gap between cells; small ones are not enlarged.
    image->transform().SetSizeDelta(glm::min(cell * 0.94f, Vector2(sprite->layout().fullSize)));
    ++index;
  }
}

}  // namespace

void TakeOverFromGame(Driver& driver) {
  const Ref<GameStateManager> states = GameStateManager::Instance();
  driver.Until([&] { return states->IsInitilized; }, "start-up");
  states->StandAside();
  // The game's own bundles may not have been downloaded.
  AddressablePseudo::Instance().UseBakedTree();
  if (!states->IsRemoteDataLoaded) states->StartLoadRemoteMasterDatas();
  driver.Until([&] { return states->IsRemoteDataLoaded; }, "the master data");
}

void Show(Driver& driver, const std::string& argument, Value&) {
  // Without a space, find returns npos and the name is the whole argument. The half height has an
  // effect only for what ShowPrefab shows.
  const std::string name = argument.substr(0, argument.find(' '));
  std::optional<float> halfHeight;
  if (name != argument) halfHeight = static_cast<float>(Driver::Numbers(argument.substr(name.size() + 1), 1)[0]);
  // Loaded before anything is taken down, so a name that fails to load leaves the last asset on
  // show.
  std::shared_ptr<Asset> asset = LoadShown(driver, name);

  std::vector<Ref<Scene>>& shown = GameStatic<ShownScenes>().scenes;
  for (const Ref<Scene>& old : std::exchange(shown, {})) {
    if (old) old->Unload();
  }
  if (PopupManager::HasInstance()) PopupManager::Instance().CloseAll();
  driver.Step();
  // Refers to the scene and not to its slot in the list, so the later push_back cannot leave it
  // dangling.
  Scene& scene = *shown.emplace_back(Scene::Create("Show"));
  Camera& camera = MakeCamera(scene);

  // Wrapped as a sprite, a bare texture takes the sprite branch below.
  if (const auto texture = std::dynamic_pointer_cast<Texture>(asset)) asset = Sprite::Create(texture);
  if (const auto prefab = std::dynamic_pointer_cast<Prefab>(asset)) {
    const bool asPopup = PopupManager::HasInstance() && IsPopup(*prefab);
    asPopup ? ShowPopup(driver, name) : ShowPrefab(driver, *prefab, scene, camera, halfHeight);
  } else if (const auto file = std::dynamic_pointer_cast<SceneFile>(asset)) {
    // The opened scene brings its own view. This camera draws first and sees no layer, so it adds
    // nothing but the sky behind.
    camera.SetDepth(std::numeric_limits<float>::lowest());
    camera.SetCullingMask(0);
    shown.push_back(file->Open());
  } else if (const auto atlas = std::dynamic_pointer_cast<SpriteAtlas>(asset)) {
    ShowSprites(atlas->sprites(), MakeCanvas(scene, camera));
  } else if (const auto sprite = std::dynamic_pointer_cast<Sprite>(asset)) {
    ShowSprites({&sprite, 1}, MakeCanvas(scene, camera));
  } else {
    throw DriveError(fmt::format("'{}' is nothing to look at", name));
  }
  driver.Step();
}

}  // namespace jorvel
