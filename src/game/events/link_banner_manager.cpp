/*
 * Fetches pictures over HTTP, decodes them on a worker and keeps them in one cache keyed by
 * address. A request goes through `Get`, which answers from the cache, joins a download under way
 * or starts one; `Download` fills the cache and then tells its subscribers. Texture and sprite
 * requests keep separate lists of running downloads but share the cache, where a sprite is made
 * from the stored texture. The attaching tasks sit on top: they wait for one picture and put it on
 * a graphic that may vanish meanwhile.
 */
#include "game/events/link_banner_manager.h"

#include "engine/async/workers.h"
#include "engine/base/log.h"
#include "engine/http/http.h"
#include "engine/prefab/fields.h"
#include "engine/ui/image.h"
#include "game/core/text/text_extensions.h"

namespace jorvel {
namespace {

// These overloads choose the texture or the sprite path by the type of the target, which lets one
// template serve both kinds of graphic.
auto PictureFor(const RawImage&, const std::string& url) { return LinkBannerManager::Instance().GetTexture(url); }
auto PictureFor(const Image&, const std::string& url) { return LinkBannerManager::Instance().GetSprite(url); }
void Put(RawImage& target, std::shared_ptr<Texture> texture) { target.SetTexture(std::move(texture)); }
void Put(Image& target, std::shared_ptr<Sprite> sprite) { target.SetSprite(std::move(sprite)); }

// Makes a graphic transparent, and gives it its alpha back however the wait ends.
class Transparency {
 public:
  // The alpha is read in the initializer list, before the body sets it to 0; the other way round
  // the former value would be lost.
  explicit Transparency(Ref<Graphic> graphic) : mGraphic(graphic), mAlpha(graphic->alpha()) { graphic->SetAlpha(0); }
  Transparency(const Transparency&) = delete;
  ~Transparency() {
    if (mGraphic) mGraphic->SetAlpha(mAlpha);
  }

  float formerAlpha() const { return mAlpha; }

 private:
  Ref<Graphic> mGraphic;
  float mAlpha;
};

template <class Target>
Task<> Attach(Ref<Target> target, std::string url, bool hideWhileLoading, bool nativeSize) {
  if (!target || IsNullOrWhitespace(url)) co_return;
  std::optional<Transparency> hidden;
  // Lives until the coroutine ends, so the alpha returns only after the new picture has been put
  // in place.
  if (hideWhileLoading) hidden.emplace(target);
  const auto picture = co_await PictureFor(*target, url).Next();
  // The target can be destroyed during the wait, so it is tested again before use.
  if (!target) co_return;
  Put(*target, picture);
  target->SetEnabled(picture != nullptr);
  if (picture && nativeSize) target->SetNativeSize();
}

template <class Target>
Task<> AttachAndFade(Ref<Target> target, std::string url, EaseUtil::Ease ease, float seconds, bool nativeSize,
                     bool ignoreTimeScale) {
  if (!target || IsNullOrWhitespace(url)) co_return;
  // Stays alive through the fade as well, so the exact former alpha is set at the end even if the
  // fade is cut short.
  const Transparency hidden(target);
  // Passes false for hiding because `hidden` has already made the target transparent.
  co_await Attach(target, url, false, nativeSize);
  // A failed picture leaves the target disabled, and there is nothing to fade.
  if (!target || !target->enabled()) co_return;

  const Completion<> faded;
  Subscriptions fade;
  const auto show = [target](float alpha) {
    if (target) target->SetAlpha(Clamp01(alpha));
  };
  // Runs from 0 to the remembered alpha: a graphic that stood at 0.8 ends at 0.8, not at 1.
  fade += EaseUtil::EaseAsync(ease, 0, hidden.formerAlpha(), seconds, ignoreTimeScale).Subscribe(nullptr, show, faded);
  co_await faded;
}

}  // namespace

REGISTER_COMPONENT(LinkBannerManager);

LinkBannerManager::TextureInfo LinkBannerManager::TextureInfo::Create(std::shared_ptr<Texture> from) {
  TextureInfo info;
  info.mTexture = std::move(from);
  return info;
}

const std::shared_ptr<Sprite>& LinkBannerManager::TextureInfo::SpriteData() {
  // Made on first demand and then reused, so sprite requests for one address share one sprite.
  if (!m_Sprite) m_Sprite = Sprite::Create(mTexture, {0, 0});
  return m_Sprite;
}

template <class Picture>
Observable<std::shared_ptr<Picture>> LinkBannerManager::Get(const std::string& url, Downloads<Picture>& downloads,
                                                            Form<Picture> form) {
  using Value = std::shared_ptr<Picture>;
  if (const auto cached = m_Cache.find(url); cached != m_Cache.end()) {
    // The lambda holds its own share of the picture, so a `Delete` before the subscription does
    // not take it away.
    return Observable<Value>([picture = (cached->second.*form)()](const Observer<Value>& out) {
      out.Next(picture);
      out.Complete();
    });
  }
  // Only the caller that creates the entry starts a download; later ones get the same subject. It
  // is copied out before the task starts, since `Download` removes the entry.
  const auto [download, isNew] = downloads.try_emplace(url);
  const Observable<Value> result = download->second;
  if (isNew) StartTask(Download(url, &downloads, form));
  return result;
}

template <class Picture>
Task<> LinkBannerManager::Download(std::string url, Downloads<Picture>* downloads, Form<Picture> form) {
  HttpResponse response = co_await Http::Fetch({.url = url});
  // Decoded on a worker, and kept packed as a baked picture is: it stays for the whole run, and is unpacked only on its
  // way to the GPU, a band at a time.
  std::optional<Value> baked;
  if (response.IsSuccess()) {
    baked = co_await RunOnWorker([body = std::move(response.body)]() -> std::optional<Value> {
      const std::optional<Bitmap> bitmap = Bitmap::Decode(body);
      return bitmap ? std::optional(Texture::Bake(*bitmap, {})) : std::nullopt;
    });
  }
  if (baked) {
    // A texture and a sprite request for one address may download side by side; the first to
    // finish is kept and the later texture is dropped.
    m_Cache.try_emplace(url, TextureInfo::Create(std::make_shared<Texture>(*baked)));
  } else {
    Log::Warning("No picture came from {}: status {} {}", url, response.status, response.error);
  }
  // Taken out of the list before anyone is told, so a subscriber that asks again finds the cache
  // or, after a failure, starts a new download.
  const auto result = downloads->extract(url).mapped();
  const auto cached = m_Cache.find(url);
  // Reads the cache rather than `baked`, so a failed download still delivers a picture that the
  // other kind of request has stored meanwhile.
  result.OnNext(cached == m_Cache.end() ? nullptr : std::shared_ptr((cached->second.*form)()));
  co_await NextFrame();
  result.OnCompleted();
}

Observable<std::shared_ptr<Texture>> LinkBannerManager::GetTexture(const std::string& url) {
  return Get<Texture>(url, m_LoadingTexture, &TextureInfo::TexData);
}

Observable<std::shared_ptr<Sprite>> LinkBannerManager::GetSprite(const std::string& url) {
  return Get<Sprite>(url, m_LoadingSprite, &TextureInfo::SpriteData);
}

bool LinkBannerManager::Delete(const std::string& url) {
  // Checks texture downloads only. Otherwise the result is true even if nothing was cached under
  // the address.
  if (m_LoadingTexture.contains(url)) return false;
  m_Cache.erase(url);
  return true;
}

void LinkBannerManager::Clear() {
  std::erase_if(m_Cache, [this](const auto& entry) { return !m_LoadingTexture.contains(entry.first); });
}

void LinkBannerManager::OnDestroy() {
  // Whoever still waits is cancelled.
  for (const auto& [url, download] : m_LoadingTexture) download.OnCompleted();
  for (const auto& [url, download] : m_LoadingSprite) download.OnCompleted();
  m_Cache.clear();
  SingletonComponent::OnDestroy();
}

Task<> LinkBannerManager::AttachAsync(Ref<RawImage> target, std::string url, bool hideWhileLoading, bool nativeSize,
                                      CancellationToken token) {
  // The token covers the wait in `Attach`, not the transfer: `Get` started the download as a task
  // of its own, which can still fill the cache for a later call.
  return WithCancellation(token, Attach(target, std::move(url), hideWhileLoading, nativeSize));
}

Task<> LinkBannerManager::AttachAsync(Ref<Image> target, std::string url, bool hideWhileLoading, bool nativeSize,
                                      CancellationToken token) {
  return WithCancellation(token, Attach(target, std::move(url), hideWhileLoading, nativeSize));
}

Task<> LinkBannerManager::AttackFadeAsync(Ref<RawImage> target, std::string url, EaseUtil::Ease ease, float seconds,
                                          bool nativeSize, bool ignoreTimeScale, CancellationToken token) {
  return WithCancellation(token, AttachAndFade(target, std::move(url), ease, seconds, nativeSize, ignoreTimeScale));
}

Task<> LinkBannerManager::AttackFadeAsync(Ref<Image> target, std::string url, EaseUtil::Ease ease, float seconds,
                                          bool nativeSize, bool ignoreTimeScale, CancellationToken token) {
  return WithCancellation(token, AttachAndFade(target, std::move(url), ease, seconds, nativeSize, ignoreTimeScale));
}

}  // namespace jorvel
