// The source of a story: a list of commands with named parameters, and each line in both languages (docs/stories.md).
#pragma once

#include "engine/base/value.h"

namespace jorvel {

struct StorySource {
  // A `TalkDatas` record.
  Value script;
  // The lines, in the form of a wording file.
  Value wording;
};

// The wording group that holds the lines of the story with that address.
std::string StoryWordingGroup(std::string_view address);
// Throws ValueError, with file and line.
StorySource ReadStory(const std::string& address, const Value& steps);

}  // namespace jorvel
