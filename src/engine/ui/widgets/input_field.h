// A line that the player types into. A tap gives it the keyboard; Enter or a tap elsewhere ends the editing.
// It shows its content through a `Text`, and slides along when that is too narrow.
#pragma once

#include "engine/prefab/listeners.h"
#include "engine/text/line_editor.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets/selectable.h"

namespace jorvel {

struct TextEvent;

class InputField : public Selectable, public IDragHandler {
 public:
  // Without what the input method is still composing.
  const std::string& text() const { return mText; }
  // Applies the same rules as typing does.
  void SetText(std::string_view text);

  // In UTF-16 units; 0 for none.
  int characterLimit() const { return mCharacterLimit; }

  bool isFocused() const { return mFocused; }
  void Focus();
  void EndEdit();

  Ref<Text> textComponent() const { return mTextComponent; }
  // Shown while the field is empty.
  Ref<Graphic> placeholder() const { return mPlaceholder; }

  Listeners<std::string> onValueChanged;
  Listeners<std::string> onEndEdit;

  void OnPointerDown(const PointerEventData& event) override;
  void OnDrag(const PointerEventData& event) override;
  void OnDeselect() override;

  static void Describe(ComponentFields<InputField>& f);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  TextRules rules() const { return {mContent, mCharacterLimit}; }
  void TakeTyping();
  void Handle(const TextEvent& event);
  void HandleKey(const TextEvent& event);
  void PointAt(Vector2 screenPoint, bool select);
  void Commit();

  void Redraw();
  void ShowFrom(const std::u32string& line, int first);
  void ScrollTo(const std::u32string& line, int caret);
  Ref<Graphic> AddMarker(std::string name, Color color);
  Rect SpanRect(int begin, int end);
  void PlaceMarkers(int caret, int composed);

  Ref<Text> mTextComponent;
  Ref<Graphic> mPlaceholder;
  std::string mText;
  int mCharacterLimit = 0;
  TextContent mContent = TextContent::Standard;
  Color mSelectionColor{0.26f, 0.61f, 0.96f, 0.35f};

  LineEditor mEditor;
  std::string mComposition;
  bool mFocused = false;
  int64_t mLastTypingFrame = -1;
  int mFirstShown = 0;
  float mBlinkTime = 0;
  // Children of the text, while the field is focused.
  Ref<Graphic> mCaret;
  Ref<Graphic> mHighlight;
};

}  // namespace jorvel
