/*
 * Checks enum names, Euler angle conversion and parsed YAML values through small fixed examples,
 * each test standing alone.
 */
#include <gmock/gmock.h>

#include "engine/base/enum_names.h"
#include "engine/base/math.h"
#include "tools/bake/yaml.h"

namespace jorvel {
namespace {

enum class Fruit { None = -1, Apple, Plum = 5 };

TEST(EnumNames, GoBothWaysAndSkipGaps) {
  EXPECT_EQ(EnumMembers<Fruit>().size(), 3u);
  EXPECT_EQ(EnumName(Fruit::None), "None");
  // 3 lies in the gap between Apple (0) and Plum (5), so its name is empty rather than a
  // neighbour's.
  EXPECT_EQ(EnumName(static_cast<Fruit>(3)), "");
  EXPECT_EQ(EnumFromName<Fruit>("Plum"), Fruit::Plum);
  EXPECT_EQ(EnumFromName<Fruit>("Pear"), std::nullopt);
}

TEST(Math, EulerAnglesSurviveTheRoundTrip) {
  // The angles themselves are compared, so 350 must not come back as -10; at x = 90 the y and z
  // turns share an axis, and z must come back as 0.
  for (const Vector3& angles : {Vector3(0), Vector3(10, 20, 30), Vector3(350, 200, 181), Vector3(90, 45, 0)}) {
    EXPECT_LT(glm::distance(ToEuler(FromEuler(angles)), angles), 0.05f) << angles.x;
  }
  EXPECT_LT(glm::distance(FromEuler({0, 90, 0}) * Vector3(0, 0, 1), Vector3(1, 0, 0)), 1e-5f);
}

TEST(Value, ErrorsNameFileAndLine) {
  const Value document = ParseYaml("size: 3\nname: '12'\nrate: fast\n", "thing.yaml");
  EXPECT_EQ(document["size"].AsFloat(), 3);
  EXPECT_EQ(document["name"].AsString(), "12");
  EXPECT_THAT([&] { document["rate"].AsFloat(); },
              testing::ThrowsMessage<ValueError>("thing.yaml:3: expected a number"));
}

}  // namespace
}  // namespace jorvel
