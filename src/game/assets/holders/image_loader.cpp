/*
 * Loads one picture at a time: SetImageSource starts a routine, which awaits the response and
 * passes it to OnRequestFinished to show the picture or deactivate the object.
 */
#include "game/assets/holders/image_loader.h"

#include "engine/http/http.h"
#include "engine/prefab/fields.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"

namespace jorvel {
namespace {

constexpr double kTimeoutSeconds = 15;
constexpr int kFirstErrorStatus = 400;
constexpr float kFadeSeconds = 0.2f;

}  // namespace

REGISTER_COMPONENT(ImageLoader);

void ImageLoader::Awake() {
  loadImage = GetComponent<Image>();
  // The image starts transparent, so that the fade has somewhere to start from.
  loadImage->SetAlpha(0);
}

void ImageLoader::SetImageSource(std::string url) {
  // This comes before the address check, so a refused address also ends the load under way.
  mLoading.Stop();
  if (Http::IsAllowedUrl(url)) mLoading = StartRoutine(LoadImage(std::move(url)));
}

Task<> ImageLoader::LoadImage(std::string url) {
  OnRequestFinished(co_await Http::Fetch({.url = url, .timeout = kTimeoutSeconds}));
}

void ImageLoader::OnRequestFinished(const HttpResponse& response) {
  // Status 399 still passes and 400 does not; the body must then decode as well.
  const bool answered = response.outcome == HttpOutcome::Finished && response.status < kFirstErrorStatus;
  std::optional<Bitmap> picture = answered ? Bitmap::Decode(response.body) : std::nullopt;
  if (!picture) return sceneObject().SetActive(false);
  const auto texture = std::make_shared<Texture>(std::move(*picture));
  transform().SetSizeDelta(texture->size());
  loadImage->SetSprite(Sprite::Create(texture, {0, 0}));
  loadImage->SetEnabled(true);
  loadImage->TweenFade(1, kFadeSeconds);
}

}  // namespace jorvel
