/*
 * Captures object poses for a photo's snapshot and converts snapshots to and from their stored
 * forms. PoseOf yields a pose of some kind derived from DataBase, which the snapshot's Data map
 * holds through a base pointer; the numbers in DescribeKinds let reading recreate the right kind.
 * A single snapshot travels as compressed MessagePack bytes, while a save block nests its
 * snapshots directly and travels as text. The Describe functions list the fields that both forms
 * carry.
 */
#include "game/city/map/city_transform_data.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/transform.h"
#include "game/core/text/text_extensions.h"
#include "game/core/time/date_time_util.h"
#include "game/save/backup/block_text.h"

namespace jorvel {

// A LimitedID of spaces alone counts as blank, so it gives Normal just as an empty one does. With
// IsStory set, the ID is not looked at.
PhotographingResult CityTransformData::Result() const {
  if (IsStory) return PhotographingResult::Story;
  return IsNullOrWhitespace(LimitedID) ? PhotographingResult::Normal : PhotographingResult::Happening;
}

bool CityTransformData::ContainsIgnoreInactiveObject(std::string_view name) const {
  return std::ranges::any_of(IgnoreInactiveHierarchy,
                             [name](const std::string& root) { return StartsWithEx(root, name); });
}

std::shared_ptr<CityTransformData::DataBase> CityTransformData::PoseOf(const Transform& object,
                                                                       std::shared_ptr<DataBase> entry) {
  // Rect values are read only when no entry is passed. A caller that passes a RectTransformData or
  // CameraRectTransformData has to fill in its pivot, anchors, position and size itself, as it
  // does the camera, particle or colour values of the other kinds.
  if (!entry && object.isRect()) {
    auto rect = std::make_shared<RectTransformData>();
    rect->Pivot = object.pivot();
    rect->AnchorMin = object.anchorMin();
    rect->AnchorMax = object.anchorMax();
    rect->AnchoredPosition = object.anchoredPosition();
    rect->SizeDelta = object.sizeDelta();
    entry = rect;
  } else if (!entry) {
    entry = std::make_shared<TransformData>();
  }
  // Runs for every kind, and writes into a passed entry in place, so the caller's pointer and the
  // returned one share one pose. The values are relative to the parent: an object gets back to its
  // place in the scene only if its parents are posed as well.
  entry->LocalPosition = object.localPosition();
  entry->LocalEularAngles = object.localEulerAngles();
  entry->LocalScale = object.localScale();
  return entry;
}

bool CityTransformData::ContainsIgnoreInactiveSprite(std::string_view name) const {
  // Compares the whole path: with "Back/Tree" in the list, "Back/Tree" matches but
  // "Back/Tree/Leaf" does not.
  return std::ranges::find(InactiveSpriteHierarchy, name) != InactiveSpriteHierarchy.end();
}

Bytes CityTransformData::Serialize(const CityTransformData& snapshot) { return ToLz4MessagePack(snapshot); }

std::shared_ptr<CityTransformData> CityTransformData::Deserialize(ByteSpan bytes) {
  // Keeps an absent snapshot (null) apart from a damaged one, which comes back as an object whose
  // Data is empty. Callers must handle both. Only a ValueError counts as damage; other exceptions
  // pass through.
  if (bytes.empty()) return nullptr;
  try {
    return FromLz4MessagePack<std::shared_ptr<CityTransformData>>(bytes);
  } catch (const ValueError& error) {
    Log::Warning("A photo's snapshot is damaged: {}", error.what());
    // Apart from the screen size the defaults stand, so a damaged photo reads as city 1 by day,
    // without poses.
    auto fresh = std::make_shared<CityTransformData>();
    fresh->ScreenSize = Screen::size();
    return fresh;
  }
}

std::string CityTransformDataSaveBlock::SerializeString(CityTransformDataSaveBlock& block) {
  // Set before the conversion so that the text carries it. The caller's block keeps the new stamp
  // too, which is why it is taken by non-const reference.
  block.SaveTimeStamp = DateTimeUtil::Now();
  return ToBlockText(block);
}

std::optional<CityTransformDataSaveBlock> CityTransformDataSaveBlock::DeserializeFromString(std::string_view text) {
  const auto block = FromBlockText<CityTransformDataSaveBlock>(text);
  return block ? std::optional(std::move(*block)) : std::nullopt;
}

// Each number identifies a kind in stored snapshots, so a number in use must keep its kind, and a
// new kind needs a free one. DataBase has no number of its own; a plain pose is stored as
// TransformData.
void CityTransformData::DataBase::DescribeKinds(UnionKinds<DataBase>& kinds) {
  kinds.Name("CityTransformData.DataBase");
  kinds.Kind<TransformData>(0);
  kinds.Kind<ParticleTransformData>(1);
  kinds.Kind<RendererTransformData>(2);
  kinds.Kind<CameraTransformData>(3);
  kinds.Kind<RectTransformData>(4);
  kinds.Kind<CameraRectTransformData>(5);
}

void CityTransformData::DataBase::Describe(ArrayFields<DataBase>& f) {
  f("LocalPosition", &DataBase::LocalPosition);
  f("LocalEularAngles", &DataBase::LocalEularAngles);
  f("LocalScale", &DataBase::LocalScale);
}

void CityTransformData::CameraValues::Describe(ArrayFields<CameraValues>& f) {
  f("OrthoGraphicSize", &CameraValues::OrthoGraphicSize);
  f("NearClipPlane", &CameraValues::NearClipPlane);
  f("FarClipPlane", &CameraValues::FarClipPlane);
}

void CityTransformData::RectValues::Describe(ArrayFields<RectValues>& f) {
  f("Pivot", &RectValues::Pivot);
  f("AnchorMin", &RectValues::AnchorMin);
  f("AnchorMax", &RectValues::AnchorMax);
  f("AnchoredPosition", &RectValues::AnchoredPosition);
  f("SizeDelta", &RectValues::SizeDelta);
}

// Adds nothing to the three shared fields, yet has to exist as a type of its own to be listed
// among the kinds.
void CityTransformData::TransformData::Describe(ArrayFields<TransformData>& f) { f.Inherit<DataBase>(); }

void CityTransformData::ParticleTransformData::Describe(ArrayFields<ParticleTransformData>& f) {
  f.Inherit<DataBase>();
  f("RandomSeed", &ParticleTransformData::RandomSeed);
  f("Time", &ParticleTransformData::Time);
}

void CityTransformData::RendererTransformData::Describe(ArrayFields<RendererTransformData>& f) {
  f.Inherit<DataBase>();
  f("VertexColor", &RendererTransformData::VertexColor);
}

void CityTransformData::CameraTransformData::Describe(ArrayFields<CameraTransformData>& f) {
  f.Inherit<DataBase>();
  f.Inherit<CameraValues>();
}

void CityTransformData::RectTransformData::Describe(ArrayFields<RectTransformData>& f) {
  f.Inherit<DataBase>();
  f.Inherit<RectValues>();
}

// Lists 3 shared, 5 rect and 3 camera fields, 11 in all. RectValues and CameraValues do not derive
// from DataBase, so the combined type holds just one set of position, angles and scale.
void CityTransformData::CameraRectTransformData::Describe(ArrayFields<CameraRectTransformData>& f) {
  f.Inherit<DataBase>();
  f.Inherit<RectValues>();
  f.Inherit<CameraValues>();
}

void CityTransformData::Describe(ArrayFields<CityTransformData>& f) {
  f.NeverBlank();
  f("Data", &CityTransformData::Data);
  f("PartnerAddress", &CityTransformData::PartnerAddress);
  f("FrameID", &CityTransformData::FrameID);
  f("CityID", &CityTransformData::CityID);
  f("TimeZone", &CityTransformData::TimeZone);
  f("CreateTime", &CityTransformData::CreateTime);
  f("LimitedID", &CityTransformData::LimitedID);
  f("IsStory", &CityTransformData::IsStory);
  f("StoryPhotographID", &CityTransformData::StoryPhotographID);
  f("IgnoreInactiveHierarchy", &CityTransformData::IgnoreInactiveHierarchy);
  f("PartnerInstanceName", &CityTransformData::PartnerInstanceName);
  f("PartnerAnimHash", &CityTransformData::PartnerAnimHash);
  f("PartnerAnimLayer", &CityTransformData::PartnerAnimLayer);
  f("PartnerAnimNormalizeTime", &CityTransformData::PartnerAnimNormalizeTime);
  f("LandmarkPoint", &CityTransformData::LandmarkPoint);
  f("ScreenSize", &CityTransformData::ScreenSize);
  f("PhotographArea", &CityTransformData::PhotographArea);
  f("TextureHash", &CityTransformData::TextureHash);
  f("InactiveSpriteHierarchy", &CityTransformData::InactiveSpriteHierarchy);
}

void CityTransformDataSaveBlock::Describe(ArrayFields<CityTransformDataSaveBlock>& f) {
  f.NeverBlank();
  f("Version", &CityTransformDataSaveBlock::Version);
  f("SaveTimeStamp", &CityTransformDataSaveBlock::SaveTimeStamp);
  f("TagName", &CityTransformDataSaveBlock::TagName);
  f("Data", &CityTransformDataSaveBlock::Data);
}

}  // namespace jorvel
