/*
 * Gives widgets by plain calls on top of scene objects that live on between frames. Each call
 * takes the next slot of one shared list, puts its object in place and reads what the user did to
 * it since the last call. LateUpdate then rewinds the list and hides the slots that were not
 * taken. A click is kept by slot number, so a screen has to make its calls in the same order from
 * frame to frame, and before that LateUpdate.
 */
#include "game/ui/debug/on_gui_util.h"

#include "engine/prefab/fields.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/input_field.h"
#include "game/assets/res_manager.h"

namespace jorvel {
namespace {

constexpr Vector2 kReferenceScreen{691, 1383};
constexpr float kStepSize = 40;

// Keeps one instance for each call of a frame, and hides those that were not called for.
class DebugWidgets : public SingletonComponent<DebugWidgets> {
 public:
  struct Widget {
    // Only a view is kept, so the name must outlive the widget; the calls below pass literals.
    std::string_view prefab;
    Ref<SceneObject> object;
    // Clicked or edited since its last call.
    bool touched = false;
  };

  // The reference holds only until the next call, which may grow the vector and move its widgets.
  Widget& Next(std::string_view prefab, Rect place) {
    if (!mCanvas) mCanvas = Make("debug/Canvas", transform());
    const size_t index = mUsed++;
    if (index == mWidgets.size()) mWidgets.emplace_back();
    // A new slot has an empty prefab name, so it is filled here too.
    if (mWidgets[index].prefab != prefab) Replace(index, prefab);
    Transform& rect = mWidgets[index].object->transform();
    const Vector2 topLeft = place.min() / kReferenceScreen;
    const Vector2 bottomRight = place.max() / kReferenceScreen;
    // Places count down from the top, anchors up from the bottom, so y is flipped and the corners
    // change roles. A place of {20, 20, 200, 60} gets anchors from about (0.029, 0.942) to (0.318,
    // 0.986).
    rect.SetAnchors({topLeft.x, 1 - bottomRight.y}, {bottomRight.x, 1 - topLeft.y});
    rect.sceneObject().SetActive(true);
    return mWidgets[index];
  }

 private:
  static Ref<SceneObject> Make(std::string_view prefab, Transform& parent) {
    return ResManager::InstantiateGameObject(ResManager::Instance().LoadAsset<Prefab>(prefab), parent);
  }

  void Replace(size_t index, std::string_view prefab) {
    Widget& widget = mWidgets[index];
    if (widget.object) widget.object->Destroy();
    // This also clears `touched`, so a click on the old object is not reported for the new one.
    widget = {prefab, Make(prefab, mCanvas->transform())};
    widget.object->transform().SetSiblingIndex(static_cast<int>(index));
    // Holds the index and not the widget's address, which changes when the vector grows. It takes
    // any arguments, so it serves both events.
    const auto touch = [this, index](const auto&...) { mWidgets[index].touched = true; };
    if (const auto button = widget.object->GetComponent<Button>()) button->onClick.Add(this, touch);
    if (const auto field = widget.object->GetComponent<InputField>()) field->onValueChanged.Add(this, touch);
  }

  // The exchange gives the number of slots used in this frame and starts the next at 0. Clearing
  // `touched` keeps an old click from firing when the slot is shown again.
  void LateUpdate() override {
    for (size_t i = std::exchange(mUsed, 0); i < mWidgets.size(); ++i) {
      mWidgets[i].object->SetActive(false);
      mWidgets[i].touched = false;
    }
  }

  Ref<SceneObject> mCanvas;
  std::vector<Widget> mWidgets;
  size_t mUsed = 0;
};

REGISTER_COMPONENT(DebugWidgets);

void Step(float x, float y, const std::string& label, const Callback<>& action) {
  if (OnGUIUtil::button(x, y, kStepSize, kStepSize, label)) action();
}

}  // namespace

bool OnGUIUtil::button(float x, float y, float width, float height, const std::string& label) {
  DebugWidgets::Widget& widget = DebugWidgets::Instance().Next("debug/Button", {x, y, width, height});
  widget.object->GetComponentInChildren<Text>()->SetText(label);
  return std::exchange(widget.touched, false);
}

void OnGUIUtil::box(float x, float y, float width, float height, const std::string& label, Alignment alignment,
                    float fontSize) {
  Text& text =
      *DebugWidgets::Instance().Next("debug/Box", {x, y, width, height}).object->GetComponentInChildren<Text>();
  text.SetText(label);
  text.SetAlignment(alignment);
  text.SetFontSize(fontSize);
}

std::string OnGUIUtil::textfield(float x, float y, float width, float height, const std::string& text) {
  DebugWidgets::Widget& widget = DebugWidgets::Instance().Next("debug/Field", {x, y, width, height});
  InputField& field = *widget.object->GetComponent<InputField>();
  // The caller's text wins unless the user has edited the field since the last call. If "5" is
  // passed and the user makes it "57", the next call returns "57"; the caller has to pass that
  // from then on, or the field goes back to "5".
  if (!widget.touched && field.text() != text) field.SetText(text);
  // Cleared after SetText, in case that raises onValueChanged as well.
  widget.touched = false;
  return field.text();
}

// Takes five slots whether or not anything is clicked, so the widgets after it keep theirs.
void OnGUIUtil::udbutton(float x, float y, const std::string& label, Callback<> onLabel, Callback<> up2, Callback<> up,
                         Callback<> down, Callback<> down2) {
  if (button(x, y, 400, kStepSize, label)) onLabel();
  Step(x + 405, y, "△△", up2);
  Step(x + 450, y, "△", up);
  Step(x + 495, y, "▽", down);
  Step(x + 540, y, "▽▽", down2);
}

void OnGUIUtil::udbutton2(float x, float y, const std::string& label, Callback<> onLabel, Callback<> up3,
                          Callback<> up2, Callback<> up, Callback<> down, Callback<> down2, Callback<> down3) {
  if (button(x, y, 300, kStepSize, label)) onLabel();
  Step(x + 305, y, "▲▲", up3);
  Step(x + 350, y, "△△", up2);
  Step(x + 395, y, "△", up);
  Step(x + 440, y, "▽", down);
  Step(x + 495, y, "▽▽", down2);
  Step(x + 540, y, "▼▼", down3);
}

}  // namespace jorvel
