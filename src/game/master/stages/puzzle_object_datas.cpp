/*
 * Reads the table of puzzle pieces from a stored value and finds the displayed name of a piece.
 * Load fills a new table, whose rows are described field by field, with one context handing the
 * asset source down to the sprite fields. The two sprite arrays have a fixed length, so they go
 * through ReadSprites instead of being listed directly.
 */
#include "game/master/stages/puzzle_object_datas.h"

#include <fmt/format.h>

#include "engine/prefab/fields.h"
#include "engine/render/sprite.h"
#include "game/master/master_text.h"

namespace jorvel {
namespace {

// The name at position i fills slot i, so the order of the content is the order of the forms. Two
// names for three slots fill 0 and 1 and leave slot 2 as it was. The length test comes first and
// relies on Fail not returning, since the loop would otherwise index past the slots.
void ReadSprites(std::span<std::shared_ptr<Sprite>> slots, const Value& names, FieldContext& context) {
  if (names.AsArray().size() > slots.size()) names.Fail(fmt::format("expected at most {} sprites", slots.size()));
  for (size_t i = 0; i < names.AsArray().size(); ++i) ReadField(slots[i], names.AsArray()[i], context);
}

}  // namespace

REGISTER_ASSET(PuzzleObjectDatas);

// The key comes from the enumerator's name and not from Name, so renaming a PO_KIND value also
// changes which wording is looked up.
std::string PuzzleObjectDatas::PuzzleObjectData::LocalizedName() const {
  return MasterText::Wording(fmt::format("{}{}", NameKey, EnumName(Kind)));
}

void PuzzleObjectDatas::PuzzleObjectData::Describe(ComponentFields<PuzzleObjectData>& f) {
  f("Name", &PuzzleObjectData::Name);
  f("isValidData", &PuzzleObjectData::isValidData);
  f("Kind", &PuzzleObjectData::Kind);
  // Size uses this value as an index into POSizeTbl, so each PO_SIZE that content may give needs
  // an entry there.
  f("mSize", &PuzzleObjectData::mSize);
  f.Shorthand("baseSprites", [](PuzzleObjectData& piece, const Value& names, FieldContext& context) {
    ReadSprites(piece.baseSprites, names, context);
  });
  f.Shorthand("picSpriteTable", [](PuzzleObjectData& piece, const Value& names, FieldContext& context) {
    ReadSprites(piece.picSpriteTable, names, context);
  });
  f("IconSprite", &PuzzleObjectData::IconSprite);
  f("sortingOrderOffset", &PuzzleObjectData::sortingOrderOffset);
  f("UnitScore", &PuzzleObjectData::UnitScore);
  f("isLinkable", &PuzzleObjectData::isLinkable);
  f("isIgnoreLinkScore", &PuzzleObjectData::isIgnoreLinkScore);
  f("isMovable", &PuzzleObjectData::isMovable);
  f("isCollectable", &PuzzleObjectData::isCollectable);
  f("isSPCrushable", &PuzzleObjectData::isSPCrushable);
  f("isSideCrushable", &PuzzleObjectData::isSideCrushable);
  f("isOverlayCrushable", &PuzzleObjectData::isOverlayCrushable);
  f("isOverlayThrough", &PuzzleObjectData::isOverlayThrough);
  f("isOverlayClickable", &PuzzleObjectData::isOverlayClickable);
  f("isBannedMakeOverlay", &PuzzleObjectData::isBannedMakeOverlay);
  f("isSpawnable", &PuzzleObjectData::isSpawnable);
  f("TutorialKind", &PuzzleObjectData::TutorialKind);
}

void PuzzleObjectDatas::Describe(ComponentFields<PuzzleObjectDatas>& f) { f("mDatas", &PuzzleObjectDatas::mDatas); }

std::shared_ptr<PuzzleObjectDatas> PuzzleObjectDatas::Load(const Value& stored, AssetSource& assets) {
  auto table = std::make_shared<PuzzleObjectDatas>();
  FieldContext context{assets};
  ReadField(*table, stored, context);
  return table;
}

}  // namespace jorvel
