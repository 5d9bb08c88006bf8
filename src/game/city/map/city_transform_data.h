// The snapshot of a city scene behind a photograph: the pose of every object in view, and the photo's own facts.
// The scene can be rebuilt from it. Objects are named by their path below the map's controller.
#pragma once

#include "engine/codec/record.h"
#include "game/city/photographing_result.h"
#include "game/city/time_zone.h"

namespace jorvel {

class Transform;

struct CityTransformData {
  // What every kind of pose starts with.
  struct DataBase {
    Vector3 LocalPosition;
    Vector3 LocalEularAngles;
    Vector3 LocalScale{1, 1, 1};

    virtual ~DataBase() = default;

    static void Describe(ArrayFields<DataBase>& f);
    static void DescribeKinds(UnionKinds<DataBase>& kinds);
  };

  struct CameraValues {
    float OrthoGraphicSize = 0;
    float NearClipPlane = 0.01f;
    float FarClipPlane = 1000;

    static void Describe(ArrayFields<CameraValues>& f);
  };

  struct RectValues {
    Vector2 Pivot{0.5f, 0.5f};
    Vector2 AnchorMin{0.5f, 0.5f};
    Vector2 AnchorMax{0.5f, 0.5f};
    Vector2 AnchoredPosition;
    Vector2 SizeDelta;

    static void Describe(ArrayFields<RectValues>& f);
  };

  struct TransformData : DataBase {
    static void Describe(ArrayFields<TransformData>& f);
  };

  struct ParticleTransformData : DataBase {
    uint32_t RandomSeed = 0;
    float Time = 0;

    static void Describe(ArrayFields<ParticleTransformData>& f);
  };

  struct RendererTransformData : DataBase {
    Color VertexColor = Color::White();

    static void Describe(ArrayFields<RendererTransformData>& f);
  };

  struct CameraTransformData : DataBase, CameraValues {
    static void Describe(ArrayFields<CameraTransformData>& f);
  };

  struct RectTransformData : DataBase, RectValues {
    static void Describe(ArrayFields<RectTransformData>& f);
  };

  struct CameraRectTransformData : DataBase, RectValues, CameraValues {
    static void Describe(ArrayFields<CameraRectTransformData>& f);
  };

  // A pose of a kind that this version does not know reads as null, which counts as absent.
  OrderedMap<std::string, std::shared_ptr<DataBase>> Data;
  std::string PartnerAddress;
  int32_t FrameID = 0;
  int32_t CityID = 1;
  Define::City::TimeZone TimeZone = Define::City::TimeZone::Day;
  // Unix seconds.
  double CreateTime = 0;
  // Empty for a free photo.
  std::string LimitedID;
  bool IsStory = false;
  // The story's id times 100, plus the photo's index.
  int32_t StoryPhotographID = 0;
  // Subtrees that stay active without a pose.
  std::vector<std::string> IgnoreInactiveHierarchy;
  std::string PartnerInstanceName;
  int32_t PartnerAnimHash = 0;
  int32_t PartnerAnimLayer = 0;
  float PartnerAnimNormalizeTime = 0;
  float LandmarkPoint = 0;
  Vector2Int ScreenSize;
  Vector2 PhotographArea;
  // Of the photo's PNG file.
  std::string TextureHash;
  // The background's objects that were switched off.
  std::vector<std::string> InactiveSpriteHierarchy;

  // Story before happening: a story's photograph names its subject too.
  PhotographingResult Result() const;

  // Whether the object lies in, or on the way to, a subtree that stays active.
  bool ContainsIgnoreInactiveObject(std::string_view name) const;
  bool ContainsIgnoreInactiveSprite(std::string_view name) const;

  // `object`'s pose as it stands, in `entry` when a kind of its own is given, else in a rect's pose where it has a
  // rect and in a plain one where it has not.
  static std::shared_ptr<DataBase> PoseOf(const Transform& object, std::shared_ptr<DataBase> entry = nullptr);

  static Bytes Serialize(const CityTransformData& snapshot);
  // Null for no bytes. Damaged bytes give a fresh snapshot of the current screen size.
  static std::shared_ptr<CityTransformData> Deserialize(ByteSpan bytes);

  static void Describe(ArrayFields<CityTransformData>& f);
};

// A named set of snapshots, as the server's backup keeps them.
struct CityTransformDataSaveBlock {
  static constexpr int BLOCK_SIZE = 5;

  int32_t Version = 0;
  DateTime SaveTimeStamp;
  std::string TagName;
  // By the photo's file name, without its extension.
  OrderedMap<std::string, std::shared_ptr<CityTransformData>> Data;

  // Stamps the block with the current time, and writes it in hexadecimal.
  static std::string SerializeString(CityTransformDataSaveBlock& block);
  // Nothing for text that is not such a block.
  static std::optional<CityTransformDataSaveBlock> DeserializeFromString(std::string_view text);

  static void Describe(ArrayFields<CityTransformDataSaveBlock>& f);
};

}  // namespace jorvel
