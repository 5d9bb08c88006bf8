// The short show of one received gift: the item, its count and, for unlimited hearts, how long they last. Its OK button
// comes once the show has ended.
#pragma once

#include "game/ui/popups/popup_base.h"

namespace jorvel {

class Animator;
class Image;
class Text;

class MailBoxReceiveAnimPopup : public PopupBase {
 public:
  void InitPopup(int itemId, int itemNum);

  static void Describe(ComponentFields<MailBoxReceiveAnimPopup>& f);

 private:
  void OnClick_OK();
  Task<> PlayShow();

  Ref<Animator> m_Mecanim;
  Ref<Image> m_ItemImage;
  Ref<Text> m_ItemNumText;
  Ref<SceneObject> m_ButtonOK;
  // The frame of the show at which its sound plays.
  int m_PlaySeFrame = 37;
  Ref<Text> m_DetailTime;
  Routine m_Cancel;
  int mIconRequest = 0;
};

}  // namespace jorvel
