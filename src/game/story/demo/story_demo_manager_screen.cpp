// The commands for the screen, the sound and the flow of a story.
#include <charconv>

#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "game/city/scene/city_scene_controller.h"
#include "game/core/values/color_extensions.h"
#include "game/flow/game_state_manager.h"
#include "game/flow/states/screen_states.h"
#include "game/story/demo/story_demo_manager.h"
#include "game/story/demo/talk_area.h"
#include "game/story/demo/talk_parameters.h"
#include "game/ui/sound/sound_helper.h"
#include "game/ui/sound/sound_manager.h"

namespace jorvel {
namespace {

constexpr Vector3 kShakeStrength{20, 20, 0};
constexpr float kMusicFadeOutSeconds = 0.5f;
constexpr float kSkipButtonFadeSeconds = 0.2f;

// "FFF6E5" or "0xFFF6E5".
std::optional<Color> ParseColor(std::string_view text) {
  while (text.starts_with("0x")) text.remove_prefix(2);
  uint32_t rgb = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), rgb, 16);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return ToXRGB(rgb);
}

// The city's scene, while a story plays over it; none over the puzzle or another screen.
Ref<CitySceneController> CityScene() {
  const auto city = GameStateManager::Instance().GameState.As<GameStateCity>();
  return city ? city->SceneCtrl : nullptr;
}

}  // namespace

Task<> StoryDemoManager::CmdFadeIn(TalkData data) {
  co_await Fade(data, 1, 0);
  FadeFilter->sceneObject().SetActive(false);
}

Task<> StoryDemoManager::CmdFadeOut(TalkData data) { return Fade(std::move(data), 0, 1); }

Task<> StoryDemoManager::Fade(TalkData data, float from, float to) {
  const Ref<CanvasGroup> group = FadeFilter->GetComponent<CanvasGroup>();
  // A fade that was skipped may still be running.
  Tweens::Of(group).Kill();
  FadeFilter->sceneObject().SetActive(true);
  if (const auto color = ParseColor(TextOf(data, 2))) FadeFilter->SetColor(*color);
  const float seconds = FloatOf(data, 1);
  group->SetAlpha(seconds > 0 ? from : to);
  co_await group->TweenFade(to, seconds);
}

void StoryDemoManager::ShowBars(bool shown) {
  mHeader->SetActive(shown);
  mFooter->SetActive(shown);
}

// The story's close begins: the Skip button has nothing left to skip, and goes with the bars, fading under the closing
// fade rather than standing over the game as that fade lifts. It stays in the story's screen, unseen and taking no
// taps, until the story ends and puts its screen away, so that whatever waits for it to go waits for the story's end.
void StoryDemoManager::CmdUIOut(const TalkData&) {
  ShowBars(false);
  const Ref<CanvasGroup> skip = SkipButton->GetComponent<CanvasGroup>();
  Tweens::Of(skip).Kill();
  skip->SetBlocksRaycasts(false);
  skip->TweenFade(0, kSkipButtonFadeSeconds);
}

void StoryDemoManager::ShowSkipButton() {
  const Ref<CanvasGroup> skip = SkipButton->GetComponent<CanvasGroup>();
  Tweens::Of(skip).Kill();
  skip->SetAlpha(1);
  skip->SetBlocksRaycasts(true);
  SkipButton->SetActive(true);
}

void StoryDemoManager::CmdCityIn(const TalkData&) {
  if (const Ref<CitySceneController> city = CityScene()) city->SetStoryDemoMode(true);
}

void StoryDemoManager::CmdCityOut(const TalkData&) {
  if (const Ref<CitySceneController> city = CityScene()) city->SetStoryDemoMode(false);
}

void StoryDemoManager::CmdCityPlace(const TalkData& data) {
  if (const Ref<CitySceneController> city = CityScene()) city->ScrollStage(FloatOf(data, 0), 0);
}

Task<> StoryDemoManager::CmdBgIn(TalkData data) {
  if (!co_await mArea->ChangeBg(IntOf(data, 0))) co_return;
  mArea->BgEnable(true);
  co_await mArea->BgFade(0, 1, FloatOf(data, 1));
  mArea->BgCover();
}

Task<> StoryDemoManager::CmdBgOut(TalkData data) {
  co_await mArea->BgFade(1, 0, FloatOf(data, 0));
  mArea->BgEnable(false);
}

Task<> StoryDemoManager::CmdShake(TalkData data) {
  // A shake that begins within another would end beside the resting place.
  Tweens::Of(mArea->transform()).Complete();
  mArea->transform().TweenShakePosition(kShakeStrength, FloatOf(data, 0));
  co_await WaitSeconds(FloatOf(data, 0));
}

void StoryDemoManager::CmdPlaySe(const TalkData& data) {
  if (const auto key = SoundHelper::SE_IdToAddressKey(IntOf(data, 0))) {
    SoundManager::Instance().Play(*key, {.volume = FloatOf(data, 1)});
  }
}

void StoryDemoManager::CmdPlayBgm(const TalkData& data) {
  if (const auto key = SoundHelper::BGM_IdToAddressKey(IntOf(data, 0))) {
    SoundManager::Instance().PlayBGM(*key, FloatOf(data, 1));
  }
}

void StoryDemoManager::CmdStopBgm(const TalkData&) { SoundManager::Instance().StopBGM(kMusicFadeOutSeconds); }

Task<> StoryDemoManager::CmdTapWait(TalkData) {
  mNextPushed = false;
  NextButton->SetActive(true);
  co_await WaitForNext();
}

Task<> StoryDemoManager::WaitForNext() {
  while (!mNextPushed) co_await NextFrame();
  mNextPushed = false;
  NextButton->SetActive(false);
}

Task<> StoryDemoManager::CmdWait(TalkData data) {
  if (const float seconds = FloatOf(data, 0); seconds > 0) co_await WaitSeconds(seconds);
}

}  // namespace jorvel
