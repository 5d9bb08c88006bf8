// Two effects that bring in the text beside them character by character. They change its mesh, never the text.
//
//   mText->SetText(line);
//   mTypeText->Play();
//   ...
//   mTypeText->Stop();  // a tap shows the whole line
//   mTypeText->SetProgress(1);
#pragma once

#include "engine/prefab/listeners.h"
#include "engine/tween/curve.h"
#include "engine/ui/text.h"

namespace jorvel {

// Each character moves, scales and fades from a start state to its final one, while the progress runs from 0 to 1.
class TypeText : public TextEffect {
 public:
  // `Time` takes `duration` seconds; `Speed` shows ten times `speed` characters a second.
  enum class TimeMode { Time, Speed };

  Text& text() const { return *GetComponent<Text>(); }
  float progress() const { return m_progress; }
  void SetProgress(float progress);
  bool isPlaying() const { return m_isPlaying; }

  // During a reveal it only takes the progress back to 0.
  void Play();
  // Leaves the progress where it is, and raises nothing.
  void Stop();

  void ModifyGlyphs(std::span<GlyphQuad> quads, const TextLayout& layout) override;

  static void Describe(ComponentFields<TypeText>& f);

  TimeMode timeMode = TimeMode::Time;
  float duration = 1;
  float speed = 5;
  float delay = 0;
  bool playOnAwake = true;
  Listeners<> onStart;
  Listeners<> onComplete;

 private:
  void OnEnable() override;
  void OnDisable() override;

  Task<> Reveal();
  void MeasureText();
  // At separation 0 all characters go together, and at 1 each waits for the one before.
  float SeparationRate(int character, float separation) const;
  void Move(GlyphQuad& quad) const;
  void Scale(GlyphQuad& quad) const;
  void Fade(GlyphQuad& quad) const;

  float m_progress = 1;

  bool usePosition = false;
  Vector3 positionFrom{0};
  Vector3 positionTo{0};
  AnimationCurve positionAnimationCurve{{0, 0}, {1, 1}};
  float positionSeparation = 0.5f;

  bool useScale = false;
  bool scaleSyncXY = true;
  float scaleFrom = 0;
  float scaleTo = 1;
  Vector2 scalePivot{0.5f};
  AnimationCurve scaleAnimationCurve{{0, 0}, {1, 1}};
  float scaleFromY = 0;
  float scaleToY = 1;
  Vector2 scalePivotY{0.5f};
  AnimationCurve scaleAnimationCurveY{{0, 0}, {1, 1}};
  float scaleSeparation = 0.5f;

  bool useAlpha = false;
  float alphaFrom = 0;
  float alphaTo = 1;
  AnimationCurve alphaAnimationCurve{{0, 0}, {1, 1}};
  float alphaSeparation = 0.5f;

  int characterNumber = 0;
  // 0 until the text has been measured.
  float animationTime = 0;
  bool m_isPlaying = false;
  Routine mReveal;
};

// Once, from its first frame on: the characters grow from no height, one after another.
class TypeSdfText : public TextEffect {
 public:
  void ModifyGlyphs(std::span<GlyphQuad> quads, const TextLayout& layout) override;

  static void Describe(ComponentFields<TypeSdfText>& f);

  // The height gained each frame.
  float Speed = 0.1f;
  // Seconds from one character's start to the next one's.
  float Delay = 0.2f;
  Callback<> OnFinish;

 private:
  void Awake() override { m_TextComponent = GetComponent<Text>(); }
  void Start() override { StartRoutine(Reveal()); }

  Task<> Reveal();
  // True once every visible character stands at full height.
  bool Grow(float timer);

  Ref<Text> m_TextComponent;
  std::vector<float> mHeights;
  bool mIsRevealed = false;
};

}  // namespace jorvel
