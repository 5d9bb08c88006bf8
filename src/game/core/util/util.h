// Helpers that many parts of the game share: making and clearing objects, the screen's fit, clips, enums, the keyed
// hash, the "last seen" text and resizing a texture.
#pragma once

#include <algorithm>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/async/observable.h"
#include "engine/base/bytes.h"
#include "engine/base/date_time.h"
#include "engine/base/enum_names.h"
#include "game/core/define/define_type.h"
#include "game/core/scene/scene_node.h"

namespace jorvel {
class AnimationClip;
class Texture;
}  // namespace jorvel

namespace jorvel::Util {

// Scene objects.

// At the origin of its parent, if it has one, and on that parent's layer.
Ref<SceneObject> CreateGameObject(std::string name, SceneNode parent = nullptr);
// The object ITSELF and all below it, depth first. The second appends.
std::vector<Ref<SceneObject>> GetAllChildren(SceneNode object, bool includeInactive = false);
void GetChildren(SceneNode object, std::vector<Ref<SceneObject>>& allChildren, bool includeInactive = false);
// They go at the frame's end.
void DestroyAllChildren(SceneNode object);

// Makes renderers or graphics let go of their materials, which are freed unless something else holds them.
template <class Drawer>
void DettachMaterial(const std::vector<Ref<Drawer>>& drawers) {
  for (const Ref<Drawer>& drawer : drawers) {
    if (drawer) drawer->SetMaterial(nullptr);
  }
}

// The screen. A window has no notch to make room for.

constexpr float DeviceFitScale() { return 1; }
constexpr float GetiPhoneXSafeAreaFitScale() { return 1; }
constexpr bool IsiPhoneX() { return false; }
// More than twice as WIDE as it is high.
inline bool IsSpecialAspectLikeIPX() { return Screen::width() > 2 * Screen::height(); }

// Clips.

float GetAnimationClipMaxFrame(const AnimationClip& clip);
// From 0 to 1; 0 in a clip of no length.
float GetAnimationClipTime(const AnimationClip& clip, float frame);

// Enums. Only the members that `EnumMembers` finds count, and two names of one value count once.

// Negative values come last.
template <class E>
Observable<E> ForEachEnumType() {
  return Observable<E>([](Observer<E> out) {
    for (const bool negative : {false, true}) {
      for (const EnumMember& member : EnumMembers<E>()) {
        if ((member.value < 0) == negative) out.Next(static_cast<E>(member.value));
      }
    }
    out.Complete();
  });
}

template <class E>
Observable<std::string> ForEachEnumName() {
  return ForEachEnumType<E>().Select([](E value) { return std::string(EnumName(value)); });
}

template <class E>
int EnumHasCount() {
  return static_cast<int>(EnumMembers<E>().size());
}

template <class E>
bool ContainsKey(std::string_view key) {
  return EnumFromName<E>(key).has_value();
}

// Values and texts.

inline void ClearArray_Int(std::span<int> array, int value) { std::ranges::fill(array, value); }

// The reverse of `ConvertTypeString`; `TYPE_STR_NULLABLE` for a number that is no kind.
std::string_view GetTypeString(Define::Jorvel::DefineType kind);

// HMAC-MD5 under the general hash key, as 32 upper-case digits; empty for no data.
std::string GenerateHash(ByteSpan data);

// How long ago another player logged in, in the current language.
std::string GenerateLoginTimeText(DateTime utc);
// The number in that text: 0 for today, or the last of 1, 2, 3, 5, 7, 15 and 30 days that has passed.
int LoginDaysStep(DateTime utc);

// Textures.

// A bilinearly resized copy, made on the worker threads; `from` itself when it is null or has that size already.
// To be rid of the original, move it in. Throws std::invalid_argument on a side below 1.
Task<std::shared_ptr<Texture>> ResizeTexture2D(std::shared_ptr<Texture> from, Vector2Int to,
                                               CancellationToken token = {});

}  // namespace jorvel::Util
