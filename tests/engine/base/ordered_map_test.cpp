/*
 * Checks that an OrderedMap refills erased places, the latest freed first, and iterates by place.
 */
#include "engine/base/ordered_map.h"

#include <gtest/gtest.h>

namespace jorvel {
namespace {

TEST(OrderedMapTest, NewEntriesTakeThePlacesRemovedLastFirst) {
  OrderedMap<char, int> map = {{'d', 1}, {'c', 2}, {'b', 1}, {'a', 2}};
  for (const auto& [key, value] : map) {
    if (value == 1) map.erase(key);
  }
  // 'b' was freed last, so 'x' gets its place, 'y' that of 'd'; 'z' is appended.
  for (const char key : {'x', 'y', 'z', 'c'}) map[key] = 3;

  std::string keys;
  for (const auto& [key, value] : map) keys += key;
  EXPECT_EQ(keys, "ycxaz");
  EXPECT_EQ(map.size(), 5);
  EXPECT_EQ(map.at('c'), 3);
  EXPECT_EQ(map.Find('d'), nullptr);
}

}  // namespace
}  // namespace jorvel
