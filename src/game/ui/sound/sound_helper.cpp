/*
 * Turns sound numbers into asset keys and plays effects by number. A number is written into an
 * address pattern and looked up among the addressable keys. AnimatorSE's handlers all end in
 * PlayEffect, which hands the key it finds to the SoundManager, with a fixed port or with the
 * choice of port left to the manager.
 */
#include "game/ui/sound/sound_helper.h"

#include "engine/prefab/fields.h"
#include "engine/text/format.h"
#include "game/ui/sound/sound_manager.h"

namespace jorvel {
namespace {

using Define::Jorvel::Port;

// The effect pattern turns 12 into `JV_SE_012`. The lookup's kNoKey becomes none here, so callers
// have only the optional to test.
std::optional<AddressableKeyEnum> KeyOf(std::string_view format, int id) {
  const AddressableKeyEnum key = AddressableKeyHelper::ConvertFromAddress(Format(format, id));
  return key == kNoKey ? std::nullopt : std::optional(key);
}

// A number without a key plays nothing.
void PlayEffect(int id, std::optional<Port> port) {
  if (const auto key = SoundHelper::SE_IdToAddressKey(id)) SoundManager::Instance().Play(*key, {.port = port});
}

}  // namespace

std::optional<AddressableKeyEnum> SoundHelper::SE_IdToAddressKey(int id) { return KeyOf(Define::Sound::SE_FORMAT, id); }

std::optional<AddressableKeyEnum> SoundHelper::BGM_IdToAddressKey(int id) {
  return KeyOf(Define::Sound::BGM_FORMAT, id);
}

REGISTER_COMPONENT(AnimatorSE);

void AnimatorSE::Describe(ComponentFields<AnimatorSE>& f) {
  f.Handler("CallSe", &AnimatorSE::CallSe);
  f.Handler("CallSeOnPort1", &AnimatorSE::CallSeOnPort1);
  f.Handler("CallSeOnPort2", &AnimatorSE::CallSeOnPort2);
  f.Handler("CallSeOnPort3", &AnimatorSE::CallSeOnPort3);
  f.Handler("CallSeOnPort4", &AnimatorSE::CallSeOnPort4);
}

void AnimatorSE::CallSe(int id) { PlayEffect(id, std::nullopt); }
void AnimatorSE::CallSeOnPort1(int id) { PlayEffect(id, Port::SE1); }
void AnimatorSE::CallSeOnPort2(int id) { PlayEffect(id, Port::SE2); }
void AnimatorSE::CallSeOnPort3(int id) { PlayEffect(id, Port::SE3); }
void AnimatorSE::CallSeOnPort4(int id) { PlayEffect(id, Port::SE4); }

}  // namespace jorvel
