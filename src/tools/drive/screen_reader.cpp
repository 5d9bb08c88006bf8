#include "tools/drive/screen_reader.h"

#include <unordered_map>

#include "engine/text/text_style.h"
#include "engine/text/unicode.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_system.h"
#include "engine/ui/events/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/layout/fitters.h"
#include "engine/ui/rect_utility.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets/selectable.h"

namespace jorvel::ScreenReader {
namespace {

// The middle first, then nearer the edges, for what is partly covered.
std::optional<Vector2> FindPoint(const Rect& area, const std::function<bool(Vector2)>& reaches) {
  constexpr float kFractions[] = {0.5f, 0.25f, 0.75f, 0.05f, 0.95f};
  for (const float y : kFractions) {
    for (const float x : kFractions) {
      Vector2 point = area.min() + area.size() * Vector2(x, y);
      if (Screen::rect().Contains(point) && reaches(point)) return point;
    }
  }
  return std::nullopt;
}

// Asked every frame while a script waits, so it walks the active objects rather than gathering them all first.
void CollectByEnding(SceneObject& object, const std::string& suffix, std::vector<Ref<SceneObject>>& found) {
  if (suffix.ends_with(object.name()) && ("/" + object.Path()).ends_with(suffix)) found.emplace_back(object);
  for (Transform* child : object.transform().children()) {
    if (child->sceneObject().activeSelf()) CollectByEnding(child->sceneObject(), suffix, found);
  }
}

// What takes a click on each object, for as long as the scene is held still.
class ClickHandlers {
 public:
  SceneObject* Of(SceneObject* object) {
    if (!object) return nullptr;
    const auto [known, added] = mHandlers.try_emplace(object);
    if (added) known->second = EventSystem::FindHandler(object, PointerEventType::Click);
    return known->second;
  }

  SceneObject* At(Vector2 point) {
    const std::optional<PointerHit> hit = EventSystem::Get().Raycast(point);
    return hit ? Of(hit->object.get()) : nullptr;
  }

 private:
  std::unordered_map<SceneObject*, SceneObject*> mHandlers;
};

std::optional<Vector2> FindClickPoint(SceneObject& object, ClickHandlers& handlers) {
  return FindPoint(RectUtility::ScreenRect(object.transform()),
                   [&](Vector2 point) { return handlers.At(point) == &object; });
}

}  // namespace

std::vector<Ref<SceneObject>> FindByEnding(std::string_view ending) {
  std::vector<Ref<SceneObject>> found;
  const std::string suffix = "/" + std::string(ending);
  for (const Ref<SceneObject>& root : SceneObject::AllRoots()) {
    if (root->activeSelf()) CollectByEnding(*root, suffix, found);
  }
  return found;
}

std::optional<Vector2> FindTapPoint(SceneObject& object) {
  const CanvasSystem::HeldStill still;
  ClickHandlers handlers;
  if (const std::optional<Vector2> point = FindClickPoint(object, handlers)) return point;
  const SceneObject* handler = EventSystem::FindHandler(&object, PointerEventType::Click);
  return FindPoint(RectUtility::ScreenRect(object.transform()), [&](Vector2 point) {
    const std::optional<PointerHit> hit = EventSystem::Get().Raycast(point);
    if (hit && hit->object->transform().IsChildOf(object.transform())) return true;
    return handler && hit && handlers.Of(hit->object.get()) == handler;
  });
}

std::vector<TapTarget> Buttons(std::span<const std::string_view> names) {
  std::vector<TapTarget> buttons;
  // Each button may cost the hit tests of many points.
  const CanvasSystem::HeldStill still;
  ClickHandlers handlers;
  for (const Ref<Transform>& transform : SceneObject::FindAllOfType<Transform>()) {
    SceneObject& object = transform->sceneObject();
    // Finding a point to tap is what costs; the name is checked before it.
    if (!names.empty() && std::ranges::find(names, object.name()) == names.end()) continue;
    // What is hidden never handles a click itself, and costs a walk up to its handler.
    if (!object.activeInHierarchy() || handlers.Of(&object) != &object) continue;
    const Ref<Selectable> control = object.GetComponent<Selectable>();
    if (control && !control->IsInteractable()) continue;
    if (const std::optional<Vector2> point = FindClickPoint(object, handlers)) buttons.push_back({object, *point});
  }
  return buttons;
}

std::vector<std::string> Texts() {
  std::vector<std::string> texts;
  for (const Ref<Text>& text : SceneObject::FindAllOfType<Text>()) {
    if (!text->text().empty() && CanvasSystem::IsVisible(*text)) texts.push_back(text->plainText());
  }
  return texts;
}

namespace {

bool IsRead(Text& text) { return !text.text().empty() && text.canvas() && CanvasSystem::IsVisible(text); }

// In units of the text's root canvas.
float SmallestLetter(Text& text) {
  const float scale = text.transform().lossyScale().y / text.canvas()->rootCanvas().transform().lossyScale().y;
  float smallest = INFINITY;
  for (const CharacterInfo& character : text.layout().characters) {
    if (character.isVisible()) smallest = std::min(smallest, character.size * scale);
  }
  return smallest;
}

// The style of the words on a ribbon, and the pictures of ribbons, whose boxes are the ribbon's to size.
constexpr std::string_view kTitleStyle = "kit/Title";
constexpr std::string_view kRibbonSprites = "Ribbon";

// A ribbon's title, whether its ribbon grows with it or was made at one width.
bool IsATitle(Text& text) {
  if (!text.style() || text.style()->name() != kTitleStyle) return false;
  const Ref<Transform> parent = text.transform().parent();
  const Ref<Image> ribbon = parent ? parent->sceneObject().GetComponent<Image>() : nullptr;
  return ribbon && ribbon->sprite() && ribbon->sprite()->name().starts_with(kRibbonSprites);
}

// A button's label; a ribbon's title; or a text whose parent is as wide as what it holds.
bool IsSizedForItsWords(Text& text) {
  if (text.sceneObject().GetComponentInParent<Selectable>() || IsATitle(text)) return true;
  const Ref<Transform> parent = text.transform().parent();
  const Ref<ContentSizeFitter> fitter = parent ? parent->sceneObject().GetComponent<ContentSizeFitter>() : nullptr;
  return fitter && fitter->enabled() && fitter->horizontalFit() != ContentSizeFitter::Fit::None;
}

// A word beneath or beside a button rather than on its face, as a menu's tiles have: it stands in a row of others at
// their own size, and may not shrink at all.
bool IsACaption(Text& text) {
  const Ref<Selectable> button = text.sceneObject().GetComponentInParent<Selectable>();
  if (!button) return false;
  const Rect face = RectUtility::ScreenRect(button->transform());
  return !face.Contains(RectUtility::ScreenRect(text.transform()).center());
}

}  // namespace

std::vector<SmallText> SmallTexts(float leastSize) {
  std::vector<SmallText> small;
  for (const Ref<Text>& text : SceneObject::FindAllOfType<Text>()) {
    if (!IsRead(*text)) continue;
    if (const float size = SmallestLetter(*text); size < leastSize) small.push_back({text, size});
  }
  return small;
}

std::vector<SmallText> ShrunkLabels(float slack) {
  std::vector<SmallText> shrunk;
  for (const Ref<Text>& text : SceneObject::FindAllOfType<Text>()) {
    if (!text->bestFit() || !IsRead(*text) || !IsSizedForItsWords(*text)) continue;
    const float drawn = text->layout().fontSize;
    // At its least size, best fit found no room for the words at any size it may take, or only just.
    const bool atItsLeast = drawn < text->fontSize() && drawn <= text->minFontSize();
    const float allowed = IsACaption(*text) ? 0 : slack;
    if (drawn < text->fontSize() - allowed || atItsLeast) shrunk.push_back({text, SmallestLetter(*text)});
  }
  return shrunk;
}

std::vector<Ref<Text>> LoneLetters() {
  const auto isLetter = [](char32_t character) { return Unicode::IsLetter(character) || Unicode::IsDigit(character); };
  std::vector<Ref<Text>> lone;
  for (const Ref<Text>& text : SceneObject::FindAllOfType<Text>()) {
    if (!IsRead(*text) || text->layout().lines.size() < 2) continue;
    const TextLayout& layout = text->layout();
    const bool found = std::ranges::any_of(layout.lines, [&](const LineInfo& line) {
      int letters = 0;
      for (int i = line.begin; i < line.end; ++i) {
        if (layout.characters[i].isVisible() && isLetter(layout.characters[i].character)) ++letters;
      }
      return letters == 1;
    });
    if (found) lone.push_back(text);
  }
  return lone;
}

}  // namespace jorvel::ScreenReader
