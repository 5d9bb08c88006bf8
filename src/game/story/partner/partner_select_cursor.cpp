/*
 * Switches two marks on and off through one helper that writes only on a change, and binds the
 * text of a separate label component.
 */
#include "game/story/partner/partner_select_cursor.h"

#include "engine/prefab/fields.h"
#include "engine/ui/text.h"

namespace jorvel {
namespace {

void ShowMark(const Ref<SceneObject>& mark, bool active) {
  if (mark && mark->activeSelf() != active) mark->SetActive(active);
}

}  // namespace

REGISTER_COMPONENT(PartnerSelectCursor);
REGISTER_COMPONENT(PartnerSelected);

void PartnerSelectCursor::Describe(ComponentFields<PartnerSelectCursor>& f) {
  // A prefab may bind just one of the two marks; ShowMark's null check lets the other be missing.
  f("mPartner", &PartnerSelectCursor::mPartner).Optional();
  f("mPlayer", &PartnerSelectCursor::mPlayer).Optional();
}

void PartnerSelectCursor::PartnerCursorActive(bool active) { ShowMark(mPartner, active); }
void PartnerSelectCursor::PlayerCursorActive(bool active) { ShowMark(mPlayer, active); }

void PartnerSelected::Describe(ComponentFields<PartnerSelected>& f) { f("mSelected", &PartnerSelected::mSelected); }

}  // namespace jorvel
