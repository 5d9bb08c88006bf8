// A partner just obtained as a picture for the player to share, in the looks of the popup that welcomes it without
// its buttons: the partner as its viewer draws it, cheering on its podium in the rays under the ribbon, its name on a
// plate, and the game's name at the foot.
#pragma once

#include <memory>
#include <string>

#include "engine/base/math.h"
#include "game/ui/screen/share_card.h"

namespace jorvel {

class RawImage;
class Text;

class PartnerCard : public ShareCard {
 public:
  // `partner` is the picture that a viewer draws of it.
  void Show(const std::string& name, std::shared_ptr<Texture> partner);

  static void Describe(ComponentFields<PartnerCard>& f);

 private:
  Ref<RawImage> mPartner;
  Ref<Text> mName;
  Color mSky;
};

}  // namespace jorvel
