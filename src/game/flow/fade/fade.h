// The cover that hides a change of state: `FadeImage` draws it through a mask, and `Fade` moves it.
#pragma once

#include "engine/ui/graphic.h"

namespace jorvel {

class CanvasGroup;
class Image;

class IFade {
 public:
  virtual ~IFade() = default;
  // From 0, nothing covered, to 1, everything.
  virtual float Range() const = 0;
  virtual void SetRange(float range) = 0;
};

// While it covers anything it also takes every tap. At range 0 it is disabled.
class FadeImage : public Graphic, public IFade {
 public:
  FadeImage();

  float Range() const override { return cutoutRange; }
  void SetRange(float range) override;
  void UpdateMaskCutout(float range);
  // What is more opaque in the mask is covered sooner. Without one the cover fades evenly.
  void UpdateMaskTexture(std::shared_ptr<Texture> texture);
  void UpdateFadeColor(Color color);

  static void Describe(ComponentFields<FadeImage>& f);

 private:
  void Awake() override { UpdateMaskTexture(maskTexture); }

  std::shared_ptr<Texture> maskTexture;
  float cutoutRange = 0;
};

// Beside an `IFade`. It runs on unscaled time, so that a paused game can still be left.
class Fade : public Component {
 public:
  // `seconds` is for the whole way. Each goes on from the amount reached; the action of a fade that it ends is dropped.
  Routine FadeIn(float seconds, Callback<> action = {}) { return MoveTo(0, seconds, std::move(action)); }
  Routine FadeOut(float seconds, Callback<> action = {}) { return MoveTo(1, seconds, std::move(action)); }

  static void Describe(ComponentFields<Fade>& f);

 private:
  void Awake() override { SetRange(cutoutRange); }
  Routine MoveTo(float target, float seconds, Callback<> action);
  Task<> Move(float target, float seconds, Callback<> action);
  void SetRange(float range);

  float cutoutRange = 0;
};

// Tries a mask out: uncovers the screen, changes a picture's colour, and covers it again.
class FadeTest : public Component {
 public:
  void Fadeout();

  static void Describe(ComponentFields<FadeTest>& f);

 private:
  bool isMainColor = false;
  Color color1 = Color::White();
  Color color2 = Color::White();
  Ref<Image> image;
  Ref<CanvasGroup> group;
  Ref<Fade> fade;
};

}  // namespace jorvel
