/*
 * Turns a string into glyph quads in stages that are kept: the string is parsed and shaped, the
 * shaped text is laid out in the rectangle, and the layout is painted into a mesh. Measuring needs
 * only the shaped text, so a group can ask for sizes before the rectangle is settled. A wording
 * key, when set, supplies the string through `TextSystem` in place of a literal one.
 */
#include "engine/ui/text.h"

#include "engine/prefab/fields.h"
#include "engine/text/unicode.h"
#include "engine/ui/canvas.h"
#include "engine/ui/components_of.h"
#include "engine/ui/rect_utility.h"

namespace jorvel {

REGISTER_COMPONENT(Text);

void Text::Describe(ComponentFields<Text>& f) {
  f.Base<Graphic>();
  f("text", &Text::mText);
  f("wording", &Text::mWording);
  f("richText", &Text::mRichText);
  f("style", &Text::mStyle);
  f("materials", &Text::mMaterials);
  f("weight", &Text::mWeight);
  f("faceColor", &Text::mFaceColor);
  f("outlineColor", &Text::mOutlineColor);
  f("outlineWidth", &Text::mOutlineWidth);
  f("fontSize", &Text::mFontSize);
  f("alignment", &Text::mAlignment);
  f("wrap", &Text::mWrap);
  f("overflow", &Text::mOverflow);
  f("lineSpacing", &Text::mLineSpacing);
  f("characterSpacing", &Text::mCharacterSpacing);
  f("bestFit", &Text::mBestFit);
  f("minFontSize", &Text::mMinFontSize);
  f("maxVisibleCharacters", &Text::mMaxVisibleCharacters);
}

void Text::SetText(const std::string& text) {
  // Drops the key, or the next `RefreshWording` would replace this text.
  mWording = {};
  Show(text);
}

std::string Text::plainText() { return Unicode::Encode(shaped().text().characters); }

void Text::SetWording(std::string key) {
  mWording.key = std::move(key);
  RefreshWording();
}

// Infinite room keeps wrapping from narrowing the answer.
float Text::preferredWidth() { return shaped().Measure(layoutOptions(), INFINITY).x; }

// Depends on the current width, which the layout has settled by the time it asks for heights.
float Text::preferredHeight() { return shaped().Measure(layoutOptions(), transform().rect().width).y; }

const TextLayout& Text::layout() {
  const Rect box = transform().rect();
  // A moved or resized box makes a new layout, while the shaped text is reused. This replaces the
  // object behind references returned earlier.
  if (!mLayout || box != mLayoutBox) {
    mLayout = shaped().LayOut(layoutOptions(), box);
    mLayoutBox = box;
  }
  return *mLayout;
}

std::span<const GlyphQuad> Text::glyphQuads() {
  // `OnPopulateMesh` fills `mQuads` as a by-product, so the mesh is asked for first.
  mesh();
  return mQuads;
}

std::optional<std::string> Text::LinkAt(Vector2 screenPoint) {
  const std::optional<Vector2> point = ScreenToLocalPoint(screenPoint);
  // -1 stands for no hit at each step: a point off the plane, no character under it, or a
  // character without a link.
  const int character = point ? layout().CharacterAt(*point) : -1;
  const int link = character < 0 ? -1 : layout().characters[character].attributes.link;
  if (link < 0) return std::nullopt;
  return shaped().text().links[link];
}

std::optional<Vector2> Text::ScreenToLocalPoint(Vector2 screenPoint) {
  return RectUtility::ScreenPointToLocalPoint(transform(), screenPoint, canvas() ? canvas()->eventCamera() : nullptr);
}

const Texture* Text::mainTexture() {
  // The atlas texture, too, is stored while the mesh is populated.
  mesh();
  return mAtlasTexture.get();
}

LayoutSizes Text::GetLayoutSizes(Axis axis) {
  // A least size of 0 lets a group squeeze the text below its preferred size.
  return {.min = 0, .preferred = axis == Axis::Horizontal ? preferredWidth() : preferredHeight()};
}

void Text::OnEnable() {
  Graphic::OnEnable();
  TextSystem::Get().mEnabledTexts.push_back(this);
  // Looks the wording up again, as it may have changed while the text was disabled and out of the
  // list.
  RefreshWording();
}

void Text::OnDisable() {
  // The list holds plain pointers, so a text must leave it when it is disabled.
  std::erase(TextSystem::Get().mEnabledTexts, this);
  Graphic::OnDisable();
}

void Text::OnPopulateMesh(Mesh& mesh) {
  const TextStyle own = ownStyle();
  std::vector<const TextStyle*> styles{&own};
  // Entry 0 is the text's own style, so material i becomes entry i + 1. An empty material still
  // takes up its place, or the later ones would shift.
  for (const auto& style : mMaterials) styles.push_back(style ? style.get() : &own);
  const TextPaint paint{styles, color()};

  GlyphAtlas& atlas = TextSystem::Get().atlas();
  mQuads = MakeGlyphQuads(layout(), paint, atlas);
  mAtlasTexture = atlas.texture();
  if (mMaxVisibleCharacters >= 0) {
    // Characters are hidden after the layout, so the visible ones don't move as the limit rises. A
    // limit of 3 keeps characters 0 to 2; a negative one keeps them all.
    std::erase_if(mQuads, [this](const GlyphQuad& quad) { return quad.character >= mMaxVisibleCharacters; });
  }
  // Effects run on the remaining quads before the layers are built, so every layer follows their
  // changes.
  ForEachEnabled<TextEffect>(sceneObject(), [this](TextEffect& effect) { effect.ModifyGlyphs(mQuads, layout()); });
  AddGlyphLayers(mesh, mQuads, layout(), paint);
}

void Text::InvalidateLayout() {
  // Only the layout is dropped here; the shaped text stays.
  mLayout.reset();
  SetVerticesDirty();
  SetLayoutDirty();
}

void Text::Show(const std::string& text) {
  // Must compare before the next line stores the new text; showing an equal text leaves the
  // revision alone.
  if (text != mText) ++mTextRevision;
  SetShapeProperty(mText, text);
}

void Text::RefreshWording() {
  if (!mWording.key.empty()) Show(TextSystem::Get().LookUpWording(mWording.key));
}

TextStyle Text::ownStyle() const {
  // Works on a copy, so the overrides never reach the style object that `mStyle` refers to.
  TextStyle style = mStyle ? *mStyle : TextStyle();
  style.weight = mWeight.value_or(style.weight);
  style.faceColor = mFaceColor.value_or(style.faceColor);
  style.outlineColor = mOutlineColor.value_or(style.outlineColor);
  style.outlineWidth = mOutlineWidth.value_or(style.outlineWidth);
  return style;
}

TextLayoutOptions Text::layoutOptions() const {
  return {.fontSize = mFontSize,
          .alignment = mAlignment,
          .wrap = mWrap,
          .overflow = mOverflow,
          .lineSpacing = mLineSpacing,
          .characterSpacing = mCharacterSpacing,
          .bestFit = mBestFit,
          .minFontSize = mMinFontSize};
}

const ShapedText& Text::shaped() {
  if (!mShaped) {
    const TextStyle style = ownStyle();
    // Shaping takes in the text, font and weight but not the box or font size, so those can change
    // without repeating it.
    mShaped.emplace(mRichText ? RichText::Parse(mText) : RichText::Plain(mText),
                    style.font ? style.font : Font::Default(), style.weight);
  }
  return *mShaped;
}

}  // namespace jorvel
