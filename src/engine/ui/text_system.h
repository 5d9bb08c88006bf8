// What all the texts of an engine share: the glyph atlas, and the way from a wording key to its text.
#pragma once

#include <functional>

#include "engine/scene/engine.h"
#include "engine/text/glyph_atlas.h"

namespace jorvel {

class Text;

// The type of a component's field that names a wording, so that the bake can check it.
struct WordingKey {
  std::string key;

  static WordingKey FromValue(const Value& value);
};

class TextSystem : public System {
 public:
  using WordingLookup = std::function<std::string(const std::string& key)>;

  static TextSystem& Get() { return Engine::Get<TextSystem>(); }

  // Set by the game's localisation. Without one, a text shows its key.
  void SetWordingLookup(WordingLookup lookup);
  std::string LookUpWording(const std::string& key) const { return mLookup ? mLookup(key) : key; }
  // Call when the language has changed or tables have arrived. Inactive texts catch up when they are next enabled.
  void RefreshWordings();

  // Set by the baker: content that names a key which this refuses then fails to load.
  void SetWordingCheck(std::function<bool(const std::string& key)> exists) { mExists = std::move(exists); }

  GlyphAtlas& atlas() { return mAtlas; }

 private:
  friend class Text;
  friend struct WordingKey;

  // The type of a component's field that names a wording, so that the bake can check it.
  struct WordingKey {
    std::string key;

    static WordingKey FromValue(const Value& value);
  };

  WordingLookup mLookup;
  std::function<bool(const std::string&)> mExists;
  GlyphAtlas mAtlas;
  std::vector<Text*> mEnabledTexts;
};

}  // namespace jorvel
