/*
 * Reveals text by changing its glyph quads each time the mesh is made. In both effects a routine
 * advances some state frame by frame and marks the vertices dirty, and ModifyGlyphs applies that
 * state to the quads. TypeText keeps one progress for the whole text and works out each
 * character's share from it, while TypeSdfText stores a height for each character.
 */
#include "game/ui/text/type_text.h"

#include "engine/prefab/fields.h"

namespace jorvel {
namespace {

constexpr float kCharactersPerSpeed = 10;
constexpr float kEmptyTextPollSeconds = 0.25f;
constexpr float kFinishDelaySeconds = 0.2f;

// The pivot runs from (0, 0) at the quad's lower left corner to (1, 1) at its upper right.
void ScaleAbout(GlyphQuad& quad, Vector2 pivot, Vector2 scale) {
  const Vector2 low = quad.corners[GlyphQuad::kLowerLeft].position;
  const Vector2 high = quad.corners[GlyphQuad::kUpperRight].position;
  // Worked out before any corner moves. Corners at (10, 0) and (30, 20) with a pivot of 0.5 give
  // (20, 10). The depth is kept, as its scale is 1.
  const Vector3 centre(low + (high - low) * pivot, 0);
  for (Vertex& corner : quad.corners) corner.position = centre + (corner.position - centre) * Vector3(scale, 1);
}

}  // namespace

REGISTER_COMPONENT(TypeText);
REGISTER_COMPONENT(TypeSdfText);

void TypeText::Describe(ComponentFields<TypeText>& f) {
  f("timeMode", &TypeText::timeMode);
  f("duration", &TypeText::duration);
  f("speed", &TypeText::speed);
  f("delay", &TypeText::delay);
  f("playOnAwake", &TypeText::playOnAwake);
  f("m_progress", &TypeText::m_progress);
  f("onStart", &TypeText::onStart);
  f("onComplete", &TypeText::onComplete);
  f("usePosition", &TypeText::usePosition);
  f("positionFrom", &TypeText::positionFrom);
  f("positionTo", &TypeText::positionTo);
  f("positionAnimationCurve", &TypeText::positionAnimationCurve);
  f("positionSeparation", &TypeText::positionSeparation);
  f("useScale", &TypeText::useScale);
  f("scaleSyncXY", &TypeText::scaleSyncXY);
  f("scaleFrom", &TypeText::scaleFrom);
  f("scaleTo", &TypeText::scaleTo);
  f("scalePivot", &TypeText::scalePivot);
  f("scaleAnimationCurve", &TypeText::scaleAnimationCurve);
  f("scaleFromY", &TypeText::scaleFromY);
  f("scaleToY", &TypeText::scaleToY);
  f("scalePivotY", &TypeText::scalePivotY);
  f("scaleAnimationCurveY", &TypeText::scaleAnimationCurveY);
  f("scaleSeparation", &TypeText::scaleSeparation);
  f("useAlpha", &TypeText::useAlpha);
  f("alphaFrom", &TypeText::alphaFrom);
  f("alphaTo", &TypeText::alphaTo);
  f("alphaAnimationCurve", &TypeText::alphaAnimationCurve);
  f("alphaSeparation", &TypeText::alphaSeparation);
  f.Handler("Play", &TypeText::Play);
}

void TypeText::OnEnable() {
  if (playOnAwake) Play();
  TextEffect::OnEnable();
}

void TypeText::OnDisable() {
  // The reveal ends here with its progress kept. With `playOnAwake`, the next enabling starts
  // again from 0.
  Stop();
  TextEffect::OnDisable();
}

void TypeText::SetProgress(float progress) {
  m_progress = progress;
  SetVerticesDirty();
}

void TypeText::Play() {
  // Marks the text as unmeasured, so that a text set just before Play gets its own count and time.
  animationTime = 0;
  SetProgress(0);
  // The running routine carries on from progress 0, without a second delay or `onStart`. During
  // the delay this flag is still false, so Play then starts the routine, and its delay, afresh.
  if (m_isPlaying) return;
  mReveal.Stop();
  mReveal = StartRoutine([this] { return Reveal(); });
}

void TypeText::Stop() {
  mReveal.Stop();
  // A stopped routine never reaches its own reset of this flag, and Play would go on taking the
  // reveal for a running one.
  m_isPlaying = false;
}

Task<> TypeText::Reveal() {
  if (delay > 0) co_await WaitSeconds(delay);
  m_isPlaying = true;
  onStart.Emit();
  // The progress is read again on each pass, so setting it to 1 from outside also ends the loop
  // and raises `onComplete`.
  while (m_progress < 1) {
    co_await NextFrame();
    if (animationTime == 0) MeasureText();
    // With 0.02 seconds a frame and a time of 1 second, each frame adds 0.02. A time of 0, as for
    // an empty text in Speed mode, finishes at once.
    SetProgress(animationTime > 0 ? std::min(m_progress + Time::deltaTime() / animationTime, 1.0f) : 1);
  }
  // Cleared before the event, so that listeners find the reveal over.
  m_isPlaying = false;
  SetProgress(1);
  onComplete.Emit();
}

// Counts the characters in either mode, because SeparationRate needs the number. In Speed mode, 30
// characters at speed 5 take 30 / 10 / 5 = 0.6 seconds. A speed of 0 gives 0, which Reveal treats
// as finished.
void TypeText::MeasureText() {
  characterNumber = text().characterCount();
  if (timeMode == TimeMode::Time) {
    animationTime = duration;
  } else {
    animationTime = speed > 0 ? static_cast<float>(characterNumber) / kCharactersPerSpeed / speed : 0;
  }
}

float TypeText::SeparationRate(int character, float separation) const {
  // The text may have grown since it was measured.
  if (m_progress >= 1) return 1;
  const float lag = separation / static_cast<float>(std::max(characterNumber, 1));
  // Each character starts one lag after the one before, and the divisor lets the last one end at
  // progress 1. With 10 characters and a separation of 0.5, the lag is 0.05 and each takes 0.55:
  // the first runs from 0 to 0.55 and the last from 0.45 to 1.
  return Clamp01((m_progress - static_cast<float>(character) * lag) / (lag + 1 - separation));
}

void TypeText::ModifyGlyphs(std::span<GlyphQuad> quads, const TextLayout&) {
  // The mesh can be made before a reveal has measured the text, for example after a bare
  // SetProgress.
  if (animationTime == 0) MeasureText();
  for (GlyphQuad& quad : quads) {
    // Moving comes before scaling, which takes its pivot from the corners as they then stand.
    if (usePosition) Move(quad);
    if (useScale) Scale(quad);
    if (useAlpha) Fade(quad);
  }
}

void TypeText::Move(GlyphQuad& quad) const {
  const float weight = positionAnimationCurve.Evaluate(SeparationRate(quad.character, positionSeparation));
  // The offset is added to the laid-out place, so a `positionTo` of zero ends exactly there. From
  // -20 to 0, a weight of 0.25 leaves -15.
  for (Vertex& corner : quad.corners) corner.position += LerpUnclamped(positionFrom, positionTo, weight);
}

void TypeText::Scale(GlyphQuad& quad) const {
  const float rate = SeparationRate(quad.character, scaleSeparation);
  const float scale = LerpUnclamped(scaleFrom, scaleTo, scaleAnimationCurve.Evaluate(rate));
  if (scaleSyncXY) return ScaleAbout(quad, scalePivot, Vector2(scale));
  const float scaleY = LerpUnclamped(scaleFromY, scaleToY, scaleAnimationCurveY.Evaluate(rate));
  ScaleAbout(quad, {scalePivot.x, scalePivotY.y}, {scale, scaleY});
}

void TypeText::Fade(GlyphQuad& quad) const {
  const float weight = alphaAnimationCurve.Evaluate(SeparationRate(quad.character, alphaSeparation));
  Color32 color = quad.corners[GlyphQuad::kUpperLeft].color;
  // A curve may overshoot, so the result is clamped to what a byte holds. Adding 0.5 rounds to the
  // nearest: an alpha of 255 at half weight from 0 to 1 gives 128.
  color.a = static_cast<uint8_t>(std::clamp(color.a * LerpUnclamped(alphaFrom, alphaTo, weight) + 0.5f, 0.0f, 255.0f));
  // All corners take the upper left one's colour, so a gradient across the quad is not kept while
  // `useAlpha` is set.
  for (Vertex& corner : quad.corners) corner.color = color;
}

void TypeSdfText::Describe(ComponentFields<TypeSdfText>& f) {
  f("Speed", &TypeSdfText::Speed);
  f("Delay", &TypeSdfText::Delay);
}

Task<> TypeSdfText::Reveal() {
  // Empty at first, so the first pass always counts as a change and sizes the heights. A later
  // change of text sets all heights back to 0.
  std::optional<uint32_t> revision;
  float timer = 0;
  while (!mIsRevealed) {
    const bool hasTextChanged =
        std::exchange(revision, m_TextComponent->textRevision()) != m_TextComponent->textRevision();
    if (hasTextChanged) mHeights.assign(m_TextComponent->characterCount(), 0);
    if (mHeights.empty()) {
      co_await WaitSeconds(kEmptyTextPollSeconds);
      continue;
    }
    timer += Time::deltaTime();
    // Set before the vertices are marked dirty, so that the last mesh is made without any scaling.
    mIsRevealed = Grow(timer);
    SetVerticesDirty();
    co_await NextFrame();
  }
  co_await WaitSeconds(kFinishDelaySeconds);
  OnFinish();
}

// With a Delay of 0.2, the character at index 5 starts after 1 second. Invisible characters keep
// their place in this count but do not hold up the end.
bool TypeSdfText::Grow(float timer) {
  const std::vector<CharacterInfo>& characters = m_TextComponent->layout().characters;
  bool grown = true;
  for (size_t i = 0; i < std::min(characters.size(), mHeights.size()); ++i) {
    if (!characters[i].isVisible()) continue;
    // The cap makes the height exactly 1, which the comparison below relies on.
    if (timer >= Delay * static_cast<float>(i)) mHeights[i] = std::min(mHeights[i] + Speed, 1.0f);
    grown = grown && mHeights[i] == 1;
  }
  return grown;
}

void TypeSdfText::ModifyGlyphs(std::span<GlyphQuad> quads, const TextLayout&) {
  if (mIsRevealed) return;
  for (GlyphQuad& quad : quads) {
    // A quad beyond the measured heights stays flat until Reveal has noticed the longer text.
    ScaleAbout(quad, Vector2(0.5f), {1, quad.character < std::ssize(mHeights) ? mHeights[quad.character] : 0});
  }
}

}  // namespace jorvel
