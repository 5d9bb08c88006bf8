/*
 * Creates, lists and clears scene objects, and turns clip frames, type numbers, bytes and login
 * times into plain values. No state is kept between calls. The login text gets its day count from
 * the stepping function, which measures against the game clock, so the same input can give another
 * text later.
 */
#include "game/core/util/util.h"

#include "engine/animation/animation_clip.h"
#include "engine/codec/byte_text.h"
#include "engine/codec/crypto.h"
#include "game/core/define/jorvel_settings.h"
#include "game/core/time/date_time_util.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel::Util {
Ref<SceneObject> CreateGameObject(std::string name, SceneNode parent) {
  const Ref<SceneObject> object = SceneObject::Create(std::move(name), parent ? &parent.transform() : nullptr);
  if (parent) object->SetLayer(parent->layer());
  return object;
}

std::vector<Ref<SceneObject>> GetAllChildren(SceneNode object, bool includeInactive) {
  std::vector<Ref<SceneObject>> all;
  GetChildren(object, all, includeInactive);
  return all;
}

void GetChildren(SceneNode object, std::vector<Ref<SceneObject>>& allChildren, bool includeInactive) {
  for (const Ref<Transform>& transform : object->GetComponentsInChildren<Transform>(includeInactive)) {
    allChildren.emplace_back(transform->sceneObject());
  }
}

void DestroyAllChildren(SceneNode object) {
  // The children go only at the frame's end, so the list holds still while this loop walks it.
  for (Transform* child : object.transform().children()) child->sceneObject().Destroy();
}

float GetAnimationClipMaxFrame(const AnimationClip& clip) { return clip.frameRate() * clip.length(); }

float GetAnimationClipTime(const AnimationClip& clip, float frame) {
  const float frames = GetAnimationClipMaxFrame(clip);
  // Frame 15 of a two-second clip at 30 frames a second gives 15 / 60 = 0.25.
  return frames > 0 ? frame / frames : 0;
}

std::string_view GetTypeString(Define::Jorvel::DefineType kind) {
  using Define::Jorvel::DefineTypeHelper::kTypeNames;
  // A negative number becomes a huge index here, so one comparison covers both ends of the table.
  const auto index = static_cast<size_t>(kind);
  return index < kTypeNames.size() ? kTypeNames[index] : Define::Jorvel::TYPE_STR_NULLABLE;
}

std::string GenerateHash(ByteSpan data) {
  return data.empty() ? "" : ToUpperHex(HmacMd5(AsBytes(Define::Jorvel::GENERAL_HASH_KEY()), data));
}

std::string GenerateLoginTimeText(DateTime utc) {
  using LocalizeManager::GetWording;
  const int days = LoginDaysStep(utc);
  return GetWording("COMMON_FRIEND_LOGIN_HEADER") +
         (days == 0 ? GetWording("COMMON_FRIEND_LOGIN_TODAY")
                    : std::to_string(days) + GetWording("COMMON_FRIEND_LOGIN_DAYS"));
}

int LoginDaysStep(DateTime utc) {
  const int64_t days = DateTimeUtil::BetweenDays(utc, DateTimeUtil::Now());
  // The steps run from the largest down, so the first that fits is the answer: 6 days give 5. A
  // login under a day old, or ahead of the clock, fits none.
  for (const int step : {30, 15, 7, 5, 3, 2, 1}) {
    if (step <= days) return step;
  }
  return 0;
}

}  // namespace jorvel::Util
