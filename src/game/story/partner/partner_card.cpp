/*
 * Fills a card for sharing with a partner's name and picture, over the sky that its prefab names.
 */
#include "game/story/partner/partner_card.h"

#include "engine/prefab/fields.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace jorvel {

REGISTER_COMPONENT(PartnerCard);

void PartnerCard::Describe(ComponentFields<PartnerCard>& f) {
  f.Base<ShareCard>();
  f("mPartner", &PartnerCard::mPartner);
  f("mName", &PartnerCard::mName);
  f("mSky", &PartnerCard::mSky);
}

// Sets everything anew on each call, so one card can serve several partners in turn.
void PartnerCard::Show(const std::string& name, std::shared_ptr<Texture> partner) {
  SetSky(mSky);
  mName->SetText(name);
  mPartner->SetTexture(std::move(partner));
}

}  // namespace jorvel
