// A line of text that rises, fades and removes itself. Instantiate the prefab PopText where it should start.
#pragma once

#include "engine/scene/scene_object.h"

namespace jorvel {

class CanvasGroup;
class Text;

class PopText : public Component {
 public:
  void SetData(const std::string& text, Callback<> finished = {});

  static void Describe(ComponentFields<PopText>& f);

 private:
  Task<> FadeLater();

  Ref<CanvasGroup> mCanvasGroup;
  Ref<Text> mText;
};

}  // namespace jorvel
