/*
 * Downloads a picture in timed attempts and brings it in on the image. Set only resets the state;
 * Update starts each attempt and aborts the one before, and OnResponse ends the cycle by setting
 * isLoaded.
 */
#include "game/ui/widgets/dl_texture_loader.h"

#include "engine/prefab/fields.h"
#include "engine/ui/image.h"
#include "game/core/extensions.h"

namespace jorvel {
namespace {

constexpr float kConnectingDelaySeconds = 1;
constexpr float kBirthSeconds = 0.25f;
constexpr float kPunchStartScale = 0.7f;

}  // namespace

REGISTER_COMPONENT(DLTextureLoader);

void DLTextureLoader::Describe(ComponentFields<DLTextureLoader>& f) {
  f("mBirthType", &DLTextureLoader::mBirthType);
  f("connectingObject", &DLTextureLoader::connectingObject).Optional();
}

Image& DLTextureLoader::Banner() const { return *GetComponent<Image>(); }

void DLTextureLoader::Awake() { Banner().SetType(Image::Type::Simple); }

void DLTextureLoader::Set(const std::string& url) {
  // The same address returns early even when its attempts are used up, so it doesn't start them
  // afresh.
  if (std::exchange(mImageUrl, url) == url) return;
  Abandon();
  mConnectingCheck.Stop();
  // Must come before the colour is cleared, or a running fade would bring the old alpha back.
  mBirth.Kill(true);
  currentRetryCount = 0;
  mWaitingTime = 0;
  isLoaded = false;
  Banner().SetSprite(nullptr);
  Banner().SetColor(Color::White().WithAlpha(0));
}

void DLTextureLoader::Update() {
  mWaitingTime -= Time::deltaTime();
  if (mWaitingTime > 0 || isLoaded || mImageUrl.empty()) return;
  Abandon();
  mWaitingTime = mUpperWaitingTime;
  // Attempts start at about 0, 10, and so on up to 90 seconds; at 100 the tenth is aborted and no
  // more follow.
  if (currentRetryCount == MAX_RETRY_COUNT) return;
  ++currentRetryCount;
  LoadTexture();
}

void DLTextureLoader::LoadTexture() {
  mConnectingCheck.Stop();
  if (connectingObject) mConnectingCheck = StartRoutine(ConnectingCheck());
  mWww = Http::Send({.url = mImageUrl}, Bind(this, [this, url = mImageUrl](const HttpResponse& response) {
                      // Drops an answer that belongs to an address set earlier.
                      if (url == mImageUrl && !isLoaded) OnResponse(response);
                    }));
}

void DLTextureLoader::Abandon() {
  if (mWww != 0) Http::Abort(std::exchange(mWww, 0));
}

Task<> DLTextureLoader::ConnectingCheck() {
  co_await WaitSeconds(kConnectingDelaySeconds);
  SafeSetActive(connectingObject, true);
}

void DLTextureLoader::OnResponse(const HttpResponse& response) {
  std::optional<Bitmap> picture = response.IsSuccess() ? Bitmap::Decode(response.body) : std::nullopt;
  // A failed download or an unreadable picture leaves isLoaded false, so Update tries again once
  // the current ten seconds are up.
  if (!picture) return;
  isLoaded = true;
  Banner().SetSprite(Sprite::Create(std::make_shared<Texture>(std::move(*picture)), Vector2(0.5f)));
  BringIn();
  mConnectingCheck.Stop();
  SafeSetActive(connectingObject, false);
}

void DLTextureLoader::BringIn() {
  if (mBirthType == BIRTHTYPE::FADE) {
    mBirth = Banner().TweenFade(1, kBirthSeconds).Unscaled();
    return;
  }
  Banner().SetColor(Color::White());
  if (mBirthType != BIRTHTYPE::PUNCH) return;
  // The current scale is the target: 1 drops to 0.7 and bounces back to 1.
  const Vector3 scale = transform().localScale();
  transform().SetLocalScale({Vector2(scale) * kPunchStartScale, 1});
  mBirth = transform().TweenScale(scale, kBirthSeconds).Ease(Ease::OutBounce).Unscaled();
}

}  // namespace jorvel
