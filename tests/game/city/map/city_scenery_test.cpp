#include "engine/prefab/prefab.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "game/assets/catalog/baked_content.h"
#include "support/content_test.h"
#include "support/test_files.h"
#include "tools/bake/convert/svg.h"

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

// How far apart two pixels' channels may be and still read as the same paint.
constexpr int kSamePaint = 10;
// A cut runs down a shape's whole height; a row or two apart are the soft edge of a shape that crosses a side.
constexpr int kCutRows = 3;

int Apart(Color32 a, Color32 b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
}

// Each piece of a ground band is the same picture, so the pattern runs on across a join only where the picture's last
// column is paint for paint its first: a cobble, a tile or a tuft that the right edge cuts goes on at the left edge,
// and a band meets itself at the same height.
TEST(CityGroundArt, EveryGroundPictureRunsOnIntoItselfAtItsSides) {
  const TempDir cache;
  const Baking baking(SourceDir() / "content", cache.path());
  const SharedShapes shapes(baking);
  int pictures = 0;
  for (const SourceFile& file : baking.List("art", ".svg")) {
    if (file.baseName() != "Ground" && file.baseName() != "GroundBack") continue;
    if (!file.name.starts_with("City")) continue;
    SCOPED_TRACE(file.name);
    ++pictures;
    const Bitmap picture = DrawSvg(shapes.Embed(file)).picture;
    const int last = picture.width() - 1;
    std::vector<int> cut;
    int run = 0;
    for (int y = 0; y < picture.height(); ++y) {
      run = Apart(picture.Pixel(0, y), picture.Pixel(last, y)) > kSamePaint ? run + 1 : 0;
      if (run == kCutRows) cut.push_back(y - kCutRows + 1);
    }
    EXPECT_THAT(cut, testing::IsEmpty()) << "rows where a cut begins, of " << picture.height();
  }
  EXPECT_GE(pictures, 36);
}

}  // namespace
}  // namespace jorvel
