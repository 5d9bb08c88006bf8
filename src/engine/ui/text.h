// A text on a canvas, drawn from distance fields so that it is sharp at any size. See docs/engine/text.md.
// It is shaped and laid out only when something that matters has changed, and only when the result is asked for.
#pragma once

#include "engine/text/text_mesh.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout/layout.h"
#include "engine/ui/text_system.h"

namespace jorvel {

class Text : public Graphic, public ILayoutElement {
 public:
  Text() { SetMaterial(Material::Standard(Shader::DistanceField)); }

  // With its tags.
  const std::string& text() const { return mText; }
  // Also unbinds the wording key.
  void SetText(const std::string& text);
  // As the player reads it.
  std::string plainText();
  // Grows with every change of the text.
  uint32_t textRevision() const { return mTextRevision; }

  // While a key is bound, the text is that key's wording in the current language; see `TextSystem`.
  const std::string& wording() const { return mWording.key; }
  void SetWording(std::string key);

  // Switch tags off for anything that a player typed.
  bool richText() const { return mRichText; }
  void SetRichText(bool on) { SetShapeProperty(mRichText, on); }

  // None is plain text in the default font.
  const std::shared_ptr<TextStyle>& style() const { return mStyle; }
  void SetStyle(std::shared_ptr<TextStyle> style) { SetShapeProperty(mStyle, style); }
  // These four are the style's until they are set, which changes this text only.
  FontWeight weight() const { return ownStyle().weight; }
  void SetWeight(FontWeight weight) { SetShapeProperty(mWeight, {weight}); }
  Color faceColor() const { return ownStyle().faceColor; }
  void SetFaceColor(Color color) { SetMeshProperty(mFaceColor, {color}); }
  Color outlineColor() const { return ownStyle().outlineColor; }
  void SetOutlineColor(Color color) { SetMeshProperty(mOutlineColor, {color}); }
  float outlineWidth() const { return ownStyle().outlineWidth; }
  void SetOutlineWidth(float ems) { SetMeshProperty(mOutlineWidth, {ems}); }

  // `TextLayoutOptions` explains these.
  float fontSize() const { return mFontSize; }
  void SetFontSize(float size) { SetLayoutProperty(mFontSize, size); }
  Alignment alignment() const { return mAlignment; }
  void SetAlignment(Alignment alignment) { SetLayoutProperty(mAlignment, alignment); }
  bool wrap() const { return mWrap; }
  void SetWrap(bool on) { SetLayoutProperty(mWrap, on); }
  TextOverflow overflow() const { return mOverflow; }
  void SetOverflow(TextOverflow overflow) { SetLayoutProperty(mOverflow, overflow); }
  float lineSpacing() const { return mLineSpacing; }
  void SetLineSpacing(float factor) { SetLayoutProperty(mLineSpacing, factor); }
  float characterSpacing() const { return mCharacterSpacing; }
  void SetCharacterSpacing(float ems) { SetLayoutProperty(mCharacterSpacing, ems); }
  bool bestFit() const { return mBestFit; }
  void SetBestFit(bool on) { SetLayoutProperty(mBestFit, on); }
  float minFontSize() const { return mMinFontSize; }
  void SetMinFontSize(float size) { SetLayoutProperty(mMinFontSize, size); }

  // Later characters keep their places but are not drawn. Negative shows all.
  int maxVisibleCharacters() const { return mMaxVisibleCharacters; }
  void SetMaxVisibleCharacters(int count) { SetMeshProperty(mMaxVisibleCharacters, count); }

  // Unwrapped.
  float preferredWidth();
  // At the rectangle's present width.
  float preferredHeight();
  // Every character and line, in local units. Valid until the text changes.
  const TextLayout& layout();
  int characterCount() { return static_cast<int>(shaped().text().characters.size()); }
  // What is drawn, after the `TextEffect`s.
  std::span<const GlyphQuad> glyphQuads();

  // The id of the <link> under a point of the screen.
  std::optional<std::string> LinkAt(Vector2 screenPoint);
  std::optional<Vector2> ScreenToLocalPoint(Vector2 screenPoint);

  const Texture* mainTexture() override;
  LayoutSizes GetLayoutSizes(Axis axis) override;

  static void Describe(ComponentFields<Text>& f);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnPopulateMesh(Mesh& mesh) override;

 private:
  friend class TextSystem;

  template <class T>
  void SetLayoutProperty(T& property, const T& value) {
    if (property == value) return;
    property = value;
    InvalidateLayout();
  }

  template <class T>
  void SetShapeProperty(T& property, const T& value) {
    if (property == value) return;
    mShaped.reset();
    SetLayoutProperty(property, value);
  }

  void InvalidateLayout();
  void Show(const std::string& text);
  void RefreshWording();
  TextStyle ownStyle() const;
  TextLayoutOptions layoutOptions() const;
  const ShapedText& shaped();

  std::string mText;
  WordingKey mWording;
  bool mRichText = true;
  std::shared_ptr<TextStyle> mStyle;
  std::vector<std::shared_ptr<TextStyle>> mMaterials;
  std::optional<FontWeight> mWeight;
  std::optional<Color> mFaceColor;
  std::optional<Color> mOutlineColor;
  std::optional<float> mOutlineWidth;
  float mFontSize = TextLayoutOptions{}.fontSize;
  Alignment mAlignment = TextLayoutOptions{}.alignment;
  bool mWrap = true;
  TextOverflow mOverflow = TextOverflow::Overflow;
  float mLineSpacing = 1;
  float mCharacterSpacing = 0;
  bool mBestFit = false;
  float mMinFontSize = TextLayoutOptions{}.minFontSize;
  int mMaxVisibleCharacters = -1;

  uint32_t mTextRevision = 0;
  std::optional<ShapedText> mShaped;
  std::optional<TextLayout> mLayout;
  Rect mLayoutBox;
  std::vector<GlyphQuad> mQuads;
  std::shared_ptr<Texture> mAtlasTexture;
};

// Moves, scales or fades the glyphs of the text on the same object, each time its mesh is rebuilt. Outlines and
// shadows follow. Call `SetVerticesDirty` to have it rebuilt.
class TextEffect : public MeshEffect {
 public:
  virtual void ModifyGlyphs(std::span<GlyphQuad> quads, const TextLayout& layout) = 0;
  void ModifyMesh(Mesh&) override {}
};

}  // namespace jorvel
