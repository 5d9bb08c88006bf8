// The dump of a bag of variables, as a tree of records for MessagePack or JSON. Nothing reads the versions.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/codec/record.h"

namespace jorvel::Types {

struct Variable {
  struct DeclarationsData {
    struct CollectionData {
      struct ContentData {
        struct ValueData {
          jorvel::Value Value;
          // One of the `TYPE_STR_` names.
          std::string Type;

          static void Describe(MapFields<ValueData>& f) {
            f("$value", &ValueData::Value);
            f("$type", &ValueData::Type);
          }
        };

        std::string Name;
        std::optional<ValueData> Value;
        std::string Version;

        static void Describe(MapFields<ContentData>& f) {
          f("name", &ContentData::Name);
          f("value", &ContentData::Value);
          f("$version", &ContentData::Version);
        }
      };

      // Absent for an empty bag.
      std::optional<std::vector<ContentData>> Contents;
      std::string Version;

      static void Describe(MapFields<CollectionData>& f) {
        f("$content", &CollectionData::Contents);
        f("$version", &CollectionData::Version);
      }
    };

    std::optional<CollectionData> Collection;
    std::string Version;

    static void Describe(MapFields<DeclarationsData>& f) {
      f("collection", &DeclarationsData::Collection);
      f("$version", &DeclarationsData::Version);
    }
  };

  std::optional<DeclarationsData> Declarations;

  static void Describe(MapFields<Variable>& f) { f("declarations", &Variable::Declarations); }
};

}  // namespace jorvel::Types
