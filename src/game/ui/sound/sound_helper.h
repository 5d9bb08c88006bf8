// From the sound numbers of tables and clips to asset keys.
#pragma once

#include <optional>

#include "engine/scene/component.h"
#include "game/assets/keys/addressable_keys.h"

namespace jorvel {

namespace Define::Sound {
inline constexpr std::string_view SE_FORMAT = "JV_SE_{0:D3}";
inline constexpr std::string_view BGM_FORMAT = "JV_BGM_{0:D3}";
}  // namespace Define::Sound

namespace SoundHelper {
// None for a number without a key.
std::optional<AddressableKeyEnum> SE_IdToAddressKey(int id);
std::optional<AddressableKeyEnum> BGM_IdToAddressKey(int id);
}  // namespace SoundHelper

// Lets a clip's events, or a listener, play an effect by number: `events: {0.2: CallSe 12}`.
class AnimatorSE : public Component {
 public:
  void CallSe(int id);
  void CallSeOnPort1(int id);
  void CallSeOnPort2(int id);
  void CallSeOnPort3(int id);
  void CallSeOnPort4(int id);

  static void Describe(ComponentFields<AnimatorSE>& f);
};

}  // namespace jorvel
