// The states of the game's animator controllers, with the hash and layer by which an animator plays each.
// AnimatorStateNameEnum and the table are generated from content/keys. A value without a member gives empty texts.
#pragma once

#include <string_view>
#include <vector>

#include "game/core/containers/enum_comparer.h"
#include "keys/animator_state_name_enum.h"

namespace jorvel {

using AnimatorStateNameEnumComparer = EnumComparer<AnimatorStateNameEnum>;

namespace AnimatorStateNameHelper {

// "Wait", "Base Layer.Wait" and "WatchingFennick.Base Layer.Wait".
std::string_view GetShortName(AnimatorStateNameEnum state);
std::string_view GetStateName(AnimatorStateNameEnum state);
std::string_view GetUniqueName(AnimatorStateNameEnum state);

// The animator's hash of the short name; 0 for a value without a member.
int32_t GetStateHash(AnimatorStateNameEnum state);
// -1 for a value without a member.
int32_t GetStateLayer(AnimatorStateNameEnum state);

// Zero unless a name matches exactly.
AnimatorStateNameEnum ConvertFromUniqueName(std::string_view uniqueName);
// The states of the first controller of that name; empty when there is none.
std::vector<AnimatorStateNameEnum> GetEnums(std::string_view controller);

}  // namespace AnimatorStateNameHelper
}  // namespace jorvel
