// The room's fourth page: the player's icons in a grid, the owned ones to choose from and the others locked, with the
// icon in use as a preview. A choice takes effect at once; the server hears of it when the page or the room is left.
#pragma once

#include "game/core/scene/component_ex.h"
#include "game/social/profile/player_icon_item.h"

namespace jorvel {

class CollectionScreen;
class Image;
class PartnerSelectCursor;
class Text;

class CollectionWindowIcon : public Types::ComponentEx {
 public:
  using PlayerIconData = PlayerIconItem::PlayerIconData;

  // Icons from this id on are listed only once owned.
  static constexpr int kHiddenUntilOwned = 38000;

  // Builds the grid the first time.
  void Activate(bool aWithMask = false);
  // Sends the icon when it differs from the one in use at the last build or deactivation.
  void Deactivate();
  bool IsIconChanged() const;
  void SelectIcon(const PlayerIconData& data, PlayerIconItem& icon);

  // The icons that the grid lists, in its order.
  static std::vector<PlayerIconData> ListedIcons();

  static void Describe(ComponentFields<CollectionWindowIcon>& f);

 private:
  Task<> CreateIconList();
  void PlaceCursor(PlayerIconItem& icon);

  Ref<CollectionScreen> mCollectionScreen;
  Ref<Image> mIcon;
  Ref<SceneObject> mContent;
  Ref<Text> mCountText;
  Ref<PartnerSelectCursor> mCursorIcon;
  int mSelectedId = 0;
  int mCursorId = 0;
  bool mBuilding = false;
};

}  // namespace jorvel
