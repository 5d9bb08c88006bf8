#include "game/puzzle/screen/results/score_card.h"

#include "engine/async/wait.h"
#include "engine/prefab/fields.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/text/format.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/puzzle/screen/time_zone_mark.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {

REGISTER_COMPONENT(ScoreCard);

void ScoreCard::Describe(ComponentFields<ScoreCard>& f) {
  f("mCamera", &ScoreCard::mCamera);
  f("mCanvas", &ScoreCard::mCanvas);
  f("mTitle", &ScoreCard::mTitle);
  f("mDay", &ScoreCard::mDay);
  f("mNight", &ScoreCard::mNight);
  f("mSpecial", &ScoreCard::mSpecial);
  f("mStarSheet", &ScoreCard::mStarSheet);
  f("mSpecialStarSheet", &ScoreCard::mSpecialStarSheet);
  f("mStars", &ScoreCard::mStars);
  f("mSpecialStars", &ScoreCard::mSpecialStars);
  f("mScore", &ScoreCard::mScore);
  f("mBest", &ScoreCard::mBest);
  f("mDaySky", &ScoreCard::mDaySky);
  f("mNightSky", &ScoreCard::mNightSky);
}

void ScoreCard::Awake() {
  // It draws only when asked, and the canvas only for it.
  mCamera->SetEnabled(false);
  mCanvas->SetWorldCamera(mCamera);
}

Task<std::shared_ptr<Texture>> ScoreCard::Draw(Result result) {
  mTitle->SetText(Format(LocalizeManager::GetWording("COMMON_WIN_TITLE"), result.stageNumber));
  ShowTimeZoneMark(mDay, mNight, mSpecial, result.zone, result.specialMode);
  const bool night = result.zone == Define::City::TimeZone::Night && !result.specialMode;
  mCamera->SetBackgroundColor(night ? mNightSky : mDaySky);
  mStarSheet->SetActive(!result.specialMode);
  mSpecialStarSheet->SetActive(result.specialMode);
  for (int place = 0; place < 3; ++place) {
    mStars[place]->SetActive(place < result.stars);
    mSpecialStars[place]->SetActive(place < result.stars);
  }
  mScore->SetText(std::to_string(result.score));
  mBest->SetActive(result.newBest);

  // Kept as the camera's while the card lives, so that the canvas stays laid out at the picture's size.
  const auto target = std::make_shared<RenderTexture>(kPixels, kPixels);
  mCamera->SetTargetTexture(target);
  // A frame lays the texts out at the texture's size.
  co_await NextFrame();
  Canvas::ForceUpdateCanvases();
  mCamera->Render();
  // The pixels come back with the next frame, so the frame loop never stalls on the transfer.
  const ReadBack readBack = target->RequestReadBack();
  co_await WaitUntil([&readBack] { return readBack.done(); });
  co_return std::make_shared<Texture>(readBack.pixels());
}

}  // namespace jorvel
