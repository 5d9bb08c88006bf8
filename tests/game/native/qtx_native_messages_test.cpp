/*
 * Checks the native calls that need a running Engine: answers sent as messages to a scene object,
 * input switched off for a time, and binary reads of stored resources. Answers are queued by the
 * call and reach the component during the next Step, so the tests look both before and after it.
 */
#include <gmock/gmock.h>

#include "engine/input/input.h"
#include "engine/prefab/fields.h"
#include "engine/prefab/resources.h"
#include "engine/scene/scene_object.h"
#include "game/native/qtx_binary_streams.h"
#include "game/native/qtx_native.h"
#include "platform/device/local_device.h"

namespace jorvel {
namespace {

using namespace QTXNative;
using testing::ElementsAre;

class NativeAnswers : public Component {
 public:
  // The name registered here is the one callers pass as the callback name; the two strings must
  // match for an answer to arrive.
  static void Describe(ComponentFields<NativeAnswers>& f) { f.Handler("OnAnswer", &NativeAnswers::OnAnswer); }

  void OnAnswer(const std::string& text) { texts.push_back(text); }

  std::vector<std::string> texts;
};
REGISTER_COMPONENT(NativeAnswers);

TEST(QTXNative, AnswersComeAsMessagesOnTheNextFrame) {
  Engine engine;
  const Ref<NativeAnswers> answers = SceneObject::Create("Main")->AddComponent<NativeAnswers>();
  LocalDevice::Current().deniedPermissions = {Permission::Camera};

  requestPermission_CAMERA("Main", "OnAnswer");
  requestPermission_WRITE_EXTERNAL_STORAGE("Main", "OnAnswer");
  // No object is called "Nobody", so this answer has no receiver and must not show up among the
  // three below.
  requestPermission("Nobody", "OnAnswer");
  // Without an object to answer, the call returns false and sends nothing. With one it returns
  // true even though the picture is missing, and the failure arrives later as the last "false".
  EXPECT_FALSE(writeToPhotoAlbumAsync("missing.png", nullptr, "OnAnswer"));
  EXPECT_TRUE(writeToPhotoAlbumAsync("missing.png", answers->sceneObject(), "OnAnswer"));
  EXPECT_THAT(answers->texts, ElementsAre());

  engine.Step(Engine::kFixedStep, 0);
  EXPECT_THAT(answers->texts, ElementsAre("false", "true", "false"));
}

TEST(QTXNative, DisabledInputComesBackAfterItsDuration) {
  Engine engine;
  enableInput(false, 500);
  Input::Get().QueueTouchDown(0, {1, 1});
  // The duration is in milliseconds: input is still off at 0.4 and back on at 0.5. The touch
  // queued meanwhile is not counted.
  engine.Step(Engine::kFixedStep, 0.4);
  EXPECT_FALSE(isInputEnabled());
  EXPECT_EQ(Input::Get().touchCount(), 0);
  engine.Step(Engine::kFixedStep, 0.5);
  EXPECT_TRUE(isInputEnabled());
}

TEST(QTXBinary, ReadsBuiltInResources) {
  Engine engine;
  Resources::Get().AddStored(TextAsset::kKind, "Notes", "text");
  EXPECT_EQ(QTXResourceBinaryReader("Notes").ReadAll(), ToBytes("text"));
  EXPECT_THROW(QTXResourceBinaryReader("Absent"), std::ios_base::failure);
}

}  // namespace
}  // namespace jorvel
