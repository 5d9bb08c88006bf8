/*
 * Covers the general utilities: object trees, login steps, hashes, enum names, texture resizing,
 * view helpers and JSON. Scenes are built from short prefab texts, and single components are made
 * directly when no tree is needed. Resizing is asynchronous, so its tests pass the returned
 * operation to Finish before they look at a picture or expect an exception.
 */
#include "game/core/util/util.h"

#include <gmock/gmock.h>

#include "engine/animation/animator.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "game/core/extensions.h"
#include "game/core/scene/sorting_layer.h"
#include "game/core/text/json_helper.h"
#include "game/core/values/point.h"
#include "support/prefab_test.h"

namespace jorvel {
namespace {

using testing::ElementsAre;
using Utilities = PrefabTest;

// Takes one byte per pixel, row by row, so a test can write a picture as a short list of numbers.
std::shared_ptr<Texture> AlphaTexture(int width, int height, Bytes alphas) {
  return std::make_shared<Texture>(Bitmap(width, height, PixelFormat::OneChannel, std::move(alphas)));
}

TEST_F(Utilities, MakeListAndClearChildren) {
  const Ref<SceneObject> root = Build("layer: UI\nchildren: {Off: {active: false}}");
  const Ref<SceneObject> made = Util::CreateGameObject("Made", root);
  EXPECT_EQ(made->layer(), root->layer());
  // The list starts with the object itself and leaves out the inactive child. Passing true
  // includes it, which makes three.
  EXPECT_THAT(Util::GetAllChildren(root), ElementsAre(root, made));
  EXPECT_EQ(Util::GetAllChildren(root, true).size(), 3u);
  Util::DestroyAllChildren(root);
  StepFrames();
  // Asking for inactive objects too shows that the child called Off was destroyed as well.
  EXPECT_THAT(Util::GetAllChildren(root, true), ElementsAre(root));
}

TEST_F(Utilities, CountDaysSinceALoginInSteps) {
  // The first number is how many hours ago the login was, so -5 lies in the future and counts as
  // 0. Larger gaps fall to a fixed step: 10 days give 7, and 100 days give 30.
  for (const auto& [hours, step] : {std::pair(-5, 0), {23, 0}, {24, 1}, {71, 2}, {240, 7}, {2400, 30}}) {
    EXPECT_EQ(Util::LoginDaysStep(DateTimeUtil::Now().AddHours(-hours)), step) << hours;
  }
}

TEST_F(Utilities, HashUnderTheGeneralKey) {
  EXPECT_EQ(Util::GenerateHash(AsBytes("abc")), "4E5EB2F639CB5731B87E67063E022F68");
  // Empty input gives an empty text, not the hash of no bytes.
  EXPECT_EQ(Util::GenerateHash({}), "");
}

enum class Signal { Lost = -1, Weak, Strong = 5 };

TEST_F(Utilities, ListEnumMembersWithNegativesLast) {
  std::vector<std::string> names;
  Util::ForEachEnumName<Signal>().Subscribe([&](const std::string& name) { names.push_back(name); });
  // The order is that of the values read as unsigned numbers, where -1 is the largest.
  EXPECT_THAT(names, ElementsAre("Weak", "Strong", "Lost"));
}

TEST_F(Utilities, ResizeTexturesBilinearly) {
  const auto square = AlphaTexture(2, 2, {0, 100, 100, 200});
  // The sample position is the target index times (source size - 1) / target size. Four columns
  // therefore read at 0, 0.25, 0.5 and 0.75 and never reach the last source column; the second row
  // reads halfway down, which adds 50.
  EXPECT_THAT(Finish(Util::ResizeTexture2D(square, {4, 2}))->ReadPixels().bytes(),
              ElementsAre(0, 25, 50, 75, 50, 75, 100, 125));

  // One pixel wide, and more rows than any machine has workers.
  const Bitmap column = Finish(Util::ResizeTexture2D(AlphaTexture(1, 2, {0, 251}), {2, 251}))->ReadPixels();
  // Rows are 1/251 apart and the two alphas differ by 251, so row y must hold exactly y; a row
  // that was skipped or done twice would show. Column 1 has no right neighbour in the source to
  // blend with.
  for (int y = 0; y < column.height(); ++y) EXPECT_EQ(column.Pixel(1, y).a, y);

  // An unchanged size returns the same texture, not a copy.
  EXPECT_EQ(Finish(Util::ResizeTexture2D(square, {2, 2})), square);
  EXPECT_EQ(Finish(Util::ResizeTexture2D(nullptr, {2, 2})), nullptr);
  EXPECT_THROW(Finish(Util::ResizeTexture2D(square, {0, 2})), std::invalid_argument);

  const CancellationSource source;
  auto cancelled = Util::ResizeTexture2D(square, {64, 64}, source.token());
  // Cancelled after the call but before Finish, so looking at the token just once, at the start of
  // the call, would not be enough.
  source.Cancel();
  EXPECT_THROW(Finish(std::move(cancelled)), Cancelled);
}

TEST_F(Utilities, SetViewsInOneLine) {
  const Ref<CanvasGroup> group = Make<CanvasGroup>();
  Hide(group);
  EXPECT_FALSE(group->blocksRaycasts());
  Show(group, 0.5f);
  EXPECT_TRUE(group->blocksRaycasts() && group->alpha() == 0.5f);

  const Ref<Animator> animator = Make<Animator>();
  Pause(animator);
  EXPECT_FALSE(animator->enabled());
  Resume(animator, 2);
  EXPECT_TRUE(animator->enabled() && animator->speed() == 2);

  const Ref<Text> text = Make<Text>();
  // 0.25 is exactly halfway between two results with one decimal and is rounded up to 0.3.
  SetText(text, "{0:F1}/{1}", 0.25f, 3);
  // An alpha below zero is raised to 0, and the missing text in the next call is ignored.
  SetAlpha(text, -0.2f);
  SetAlpha(Ref<Text>(), 1);
  EXPECT_EQ(text->text(), "0.3/3");
  EXPECT_EQ(text->color().a, 0);
}

TEST_F(Utilities, ReachTheRenderersOfAnObject) {
  const Ref<SceneObject> root = Build("children: {Part: {SortingLayer: {orderInLayer: 4}, SpriteRenderer: {}}}");
  const Ref<SpriteRenderer> renderer = At<SpriteRenderer>("Part");
  // The order set on the SortingLayer component reaches the renderer on the same object.
  EXPECT_EQ(renderer->sortingOrder(), 4);

  renderer->SetMaterial(std::make_shared<Material>());
  SafeSetActive(renderer, false);
  // Looks at the root alone, so the child keeps its material. The version for children must find
  // the renderer even though its object is now inactive.
  DettachMaterial(root);
  EXPECT_TRUE(renderer->material());
  DettachMaterialInChildren(root);
  EXPECT_FALSE(renderer->material());
}

TEST_F(Utilities, CarryTopLevelJsonArraysAndDates) {
  using namespace JsonHelper;
  EXPECT_EQ(GetArrayJson(std::vector{1, 2, 3}), "[1, 2, 3]");
  EXPECT_EQ(GetArrayJson(std::vector<Types::Point>()), "[]");
  EXPECT_EQ(GetArrayJson(std::vector<std::string>{"a", "\""}), R"(["a","\""])");
  const std::vector<Types::Point> points{{1, 2}, {3, 4}};
  EXPECT_EQ(GetJsonList<Types::Point>(GetArrayJson(points)), points);
  // This would be valid if it were pasted into an object as the value of "array", so the text has
  // to be checked as an array on its own.
  EXPECT_THROW(GetJsonArray<int>("[1], \"array\": [2]"), ValueError);
  const std::string json = GetArrayJson(points);
  // Cuts the text at each length short of the full one, including zero; no beginning of it may
  // pass for a complete list.
  for (size_t length = 0; length < json.size(); ++length) {
    EXPECT_THROW(GetJsonList<Types::Point>(json.substr(0, length)), ValueError) << length;
  }

  const DateTime time(2024, 3, 10, 15, 4, 5);
  EXPECT_EQ(StringToDateTime(DateTimeToString(time)), time);
  // A text that is no date gives the default DateTime instead of an exception.
  EXPECT_EQ(StringToDateTime("no date"), DateTime());
}

}  // namespace
}  // namespace jorvel
