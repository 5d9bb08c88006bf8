// What the story player and the story scripts share.
#pragma once

#include <string_view>

namespace jorvel::Define::Story {

inline constexpr std::string_view STORY_ADDRESS_FORMAT = "StoryData{0:D3}";

// The balloon of a line: without a tail, spoken, or thought.
enum class FUKIDASHI_KIND { NONE, VOICE, THINK };

}  // namespace jorvel::Define::Story
