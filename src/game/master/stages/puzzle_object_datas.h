// What each kind of piece looks like, what it scores and how it behaves. An asset, since it names sprites.
#pragma once

#include <array>
#include <vector>

#include "engine/prefab/asset.h"
#include "game/puzzle/puzzle_kinds.h"

namespace jorvel {

class Sprite;
template <class T>
class ComponentFields;

struct PuzzleObjectDatas : Asset {
  static constexpr std::string_view kKind = "pieces";

  struct PuzzleObjectData {
    static constexpr std::string_view NameKey = "PUZZLE_PO_";

    std::string Name;
    bool isValidData = true;
    Define::Puzzle::PO_KIND Kind{};
    Define::Puzzle::PO_SIZE mSize{};
    // By PO_FORM and by PO_PICFORM. Content may give fewer; the rest are null.
    std::array<std::shared_ptr<Sprite>, static_cast<size_t>(Define::Puzzle::PO_FORM::NUM)> baseSprites;
    std::array<std::shared_ptr<Sprite>, static_cast<size_t>(Define::Puzzle::PO_PICFORM::NUM)> picSpriteTable;
    // For goals and missions; without it, the first base sprite serves.
    std::shared_ptr<Sprite> IconSprite;
    int32_t sortingOrderOffset = 0;
    int32_t UnitScore = 0;
    // Joins groups of its colour.
    bool isLinkable = false;
    bool isIgnoreLinkScore = false;
    bool isMovable = true;
    bool isCollectable = false;
    // Special pieces crush it.
    bool isSPCrushable = true;
    // A crush beside it damages it.
    bool isSideCrushable = false;
    bool isOverlayCrushable = false;
    // As an overlay, it lets crushes, or taps, reach the piece beneath.
    bool isOverlayThrough = true;
    bool isOverlayClickable = true;
    bool isBannedMakeOverlay = false;
    bool isSpawnable = true;
    Define::Puzzle::TUTORIAL_KIND TutorialKind = Define::Puzzle::TUTORIAL_KIND::NONE;

    Vector2Int Size() const { return Define::Puzzle::POSizeTbl.at(static_cast<size_t>(mSize)); }
    std::string LocalizedName() const;
    void ChangeBaseSprite(std::shared_ptr<Sprite> sprite) { baseSprites[0] = std::move(sprite); }

    static void Describe(ComponentFields<PuzzleObjectData>& f);
  };

  // In any order.
  std::vector<PuzzleObjectData> mDatas;

  static std::shared_ptr<PuzzleObjectDatas> Load(const Value& stored, AssetSource& assets);
  static void Describe(ComponentFields<PuzzleObjectDatas>& f);
};

}  // namespace jorvel
