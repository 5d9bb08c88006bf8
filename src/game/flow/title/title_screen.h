// What the title shows, and what its buttons do. `GameStateTitle` decides when a tap counts.
#pragma once

#include "engine/scene/scene_object.h"

namespace jorvel {

class Text;

class TitleScreen : public Component {
 public:
  // With `force` the support id's line is written again too. The buttons' labels follow the language by themselves.
  void Localise(const std::string& titleWording, bool force);
  // Until the title has settled its start, a tap on the screen reaches none of its buttons, and the popups over it
  // take theirs.
  void TakeTaps(bool takes);

  static void Describe(ComponentFields<TitleScreen>& f);

 private:
  void Start() override;
  void SetSupportID();
  // The line follows the id, which a login may change while the title is up.
  void ShowSupportIDOnceKnown();

  void OnClick_Play();
  void OnClick_Help();
  void OnClick_Option();
  void OnClick_Migrate();
  void OnClickARButton();
  void OnClickInfoButton();
  void OnClickOtherAppButton();
  void AfterConsent(Callback<> action);
  Task<> ShowTransfer();
  Task<> EnterAR();

  Ref<Text> versionText;
  Ref<Text> supportIDText;
  Ref<Text> mTitleText;
  Ref<SceneObject> ARButton;
  Routine mSupportIDWait;
  bool supportIDDisplay = false;
  // As the line shows it.
  std::string mShownSupportID;
};

}  // namespace jorvel
