#include "engine/prefab/prefab.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "game/assets/catalog/baked_content.h"
#include "support/content_test.h"

namespace jorvel {
namespace {

constexpr std::string_view kScenery = "city/scenery/";
// A pixel of the ground's pictures: what two pieces may overlap by, so that no hairline of sky shows between them.
constexpr float kMeetWithin = 0.05f;

class CitySceneryTest : public ContentTest {
 protected:
  std::vector<std::string> SceneryAddresses() const {
    std::vector<std::string> addresses;
    for (const CatalogType type : {CatalogType::BuiltIn, CatalogType::External}) {
      for (const auto& [address, bundle] : mBaked.catalog(type).AddressMap) {
        if (address.starts_with(kScenery) && std::ranges::find(addresses, address) == addresses.end()) {
          addresses.push_back(address);
        }
      }
    }
    return addresses;
  }

  BakedContent mBaked;
};

struct Piece {
  float angle;  // about the ring's centre, in degrees
  Vector3 left;
  Vector3 right;
};

// The ground of a map is a ring of flat pieces of one picture each: each piece's edge must lie on its neighbour's,
// or the road's band, the grass and what stands at the join are cut where one piece passes in front of the other.
TEST_F(CitySceneryTest, TheGroundsPiecesMeetEdgeToEdgeRoundEveryMap) {
  const std::vector<std::string> maps = SceneryAddresses();
  ASSERT_GE(maps.size(), 18u);
  for (const std::string& address : maps) {
    SCOPED_TRACE(address);
    const Ref<SceneObject> map = mBaked.Load<Prefab>(address)->Instantiate();
    const Ref<Transform> ground = map->transform().Find("Ground");
    ASSERT_TRUE(ground);
    std::map<std::string, std::vector<Piece>> rings;
    for (Transform* child : ground->children()) {
      const Ref<SpriteRenderer> renderer = child->sceneObject().GetComponent<SpriteRenderer>();
      if (!renderer || !renderer->sprite()) continue;
      const std::string name(renderer->sprite()->name());
      if (name != "Ground" && name != "GroundBack") continue;
      const Rect rect = renderer->sprite()->rect();
      const Vector3 centre = child->position();
      rings[name].push_back({glm::degrees(std::atan2(centre.x, -centre.z)),
                             child->TransformPoint(Vector3(rect.min().x, 0, 0)),
                             child->TransformPoint(Vector3(rect.max().x, 0, 0))});
    }
    ASSERT_EQ(rings.size(), 2u);
    for (auto& [sprite, pieces] : rings) {
      SCOPED_TRACE(sprite);
      ASSERT_GE(pieces.size(), 3u);
      std::ranges::sort(pieces, {}, &Piece::angle);
      for (size_t i = 0; i < pieces.size(); ++i) {
        const Piece& one = pieces[i];
        const Piece& next = pieces[(i + 1) % pieces.size()];
        const float apart = std::min({glm::distance(one.left, next.right), glm::distance(one.right, next.left),
                                      glm::distance(one.left, next.left), glm::distance(one.right, next.right)});
        EXPECT_LT(apart, kMeetWithin) << "between the pieces at " << one.angle << " and " << next.angle << " degrees";
      }
    }
  }
}

}  // namespace
}  // namespace jorvel
