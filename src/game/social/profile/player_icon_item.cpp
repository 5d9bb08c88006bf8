/*
 * Shows one selectable icon: SetData keeps the callback and data, UpdateContent requests the
 * matching sprite, and a click passes the data on only while the icon is unlocked.
 */
#include "game/social/profile/player_icon_item.h"

#include "engine/prefab/fields.h"
#include "engine/render/sprite_atlas.h"
#include "engine/ui/image.h"
#include "game/assets/res_manager.h"
#include "game/shop/item_helper.h"

namespace jorvel {
namespace {

constexpr std::string_view kLockedSprite = "IconPlayer30000";

}  // namespace

REGISTER_COMPONENT(PlayerIconItem);

void PlayerIconItem::Describe(ComponentFields<PlayerIconItem>& f) {
  f("mIcon", &PlayerIconItem::mIcon);
  f.Handler("OnClick_SelectBtn", &PlayerIconItem::OnClick_SelectBtn);
}

void PlayerIconItem::SetData(SelectCallback parent, PlayerIconData data, bool unlocked) {
  mParent = std::move(parent);
  mData = std::move(data);
  UpdateContent(unlocked);
}

void PlayerIconItem::UpdateContent(bool unlocked) {
  mUnlocked = unlocked;
  const int shown = mData.id;
  // If the item moves from icon 5 to icon 7 while 5 is loading, the answer for 5 finds id 7 and is
  // ignored. A null sprite leaves the current picture, which covers a failed atlas load below.
  const auto show = Bind(this, [this, unlocked, shown](std::shared_ptr<Sprite> sprite) {
    // An answer that a later call has overtaken is dropped.
    if (sprite && mUnlocked == unlocked && mData.id == shown) mIcon->SetSprite(std::move(sprite));
  });
  if (unlocked) return ItemHelper::GetIconSprite(shown, show);
  StartRoutine([show]() -> Task<> {
    const auto atlas = co_await ResManager::Instance().Load<SpriteAtlas>(AddressableKeyEnum::PlayerIconAtlas);
    show(atlas ? atlas->GetSprite(kLockedSprite) : nullptr);
  });
}

void PlayerIconItem::OnClick_SelectBtn() {
  if (mUnlocked) mParent(mData, *this);
}

}  // namespace jorvel
