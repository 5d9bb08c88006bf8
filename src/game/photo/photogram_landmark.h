// A sprite of the city scenery that photo mode cares about. It knows whether it is inside the photo camera's frame
// (its box, a trigger, meets the look-at camera's view volume), fades in and out as the map shows or hides it, marks
// itself in Focus when it is a secret already photographed in this city, and gives a photograph its points.
#pragma once

#include <span>
#include <string>

#include "game/photo/photogram_object.h"

namespace jorvel {

class BoxCollider;
class SpriteRenderer;

class PhotogramLandmark : public PhotogramObject {
 public:
  // A fade steps the alpha this much a frame: a full fade lasts 40 frames.
  static constexpr float kFadeStep = 0.025f;

  bool IsSecretObject() const { return m_IsSecretObject; }
  const std::string& UniqueName() const { return m_UniqueName; }
  int UniqueID() const { return m_UniqueID; }
  bool IsIntoCameraFrame() const { return m_IsIntoCameraFrame; }
  void SetIntoCameraFrame(bool value) { m_IsIntoCameraFrame = value; }

  void Visible();
  // Also leaves the frame at once.
  void Invisible();
  // The point, less the glare share for each other landmark of `others` that is in the frame too; 0 out of frame.
  float GetPoint(std::span<const Ref<PhotogramLandmark>> others) const;

  static void Describe(ComponentFields<PhotogramLandmark>& f);

 protected:
  void Awake() override;
  void Start() override;
  Task<> OnFocus_Enter() override;
  virtual void OnFocus_Exit();

 private:
  void AnimationTargetAlpha(float to, float speed);
  Task<> Fade(float to, float step);
  void ShowMark(bool show) const;

  bool m_IsSecretObject = true;
  std::string m_UniqueName = "新規ランドマーク";
  int m_UniqueID = 1;
  int m_Point = 1;
  float m_GlareDemeritRatio = 0;
  Ref<SceneObject> m_AlreadyPhotographingMark;
  Ref<SpriteRenderer> m_TargetGraphic;
  Ref<BoxCollider> m_AwardArea;
  CancellationSource m_AnimationCTSource;
  bool m_IsIntoCameraFrame = false;
};

}  // namespace jorvel
