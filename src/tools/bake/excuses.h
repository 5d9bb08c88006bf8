// The keys that may stay without content (content/keys/without_content.txt), by family, each with its reason:
//
//   unused FAMILY: REASON: KEY...     no code, template or table can load these, so they need none
//   drawing FAMILY: REASON: KEY...    the game can load these, and their content is still being made
//
// A line may go on, indented, on the next. Braces multiply a word as in asset_keys.txt, and * in a key stands for any
// run of characters. A reason holds no colon.
#pragma once

#include "tools/bake/baking.h"

namespace jorvel {

struct KeysWithoutContentCheck {
  // Every key that needs content and has none, in the order of the key list.
  std::vector<const AddressableEntry*> empty;
  // Those of them that a drawing family names.
  std::vector<const AddressableEntry*> beingDrawn;
};

// Reports a key without content that no family names, a key of an unused family that has content, a drawing family
// that is done, and a word that names no key. With no file, every key may stay without content.
KeysWithoutContentCheck CheckKeysWithoutContent(Baking& baking, const std::filesystem::path& file);

}  // namespace jorvel
