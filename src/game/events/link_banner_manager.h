// Pictures that the server names by their address: downloaded once, and kept in memory for the run.
//
//   StartTask(LinkBannerManager::Instance().AttachAsync(mBanner, url, true, false));
//   const auto sprite = co_await LinkBannerManager::Instance().GetSprite(url).Next();  // null when it fails
#pragma once

#include <map>

#include "game/core/lifetime/singleton_component.h"
#include "game/core/values/ease_util.h"

namespace jorvel {

class Image;
class RawImage;
class Sprite;
class Texture;

class LinkBannerManager : public SingletonComponent<LinkBannerManager> {
 public:
  class TextureInfo {
   public:
    static TextureInfo Create(std::shared_ptr<Texture> from);

    const std::shared_ptr<Texture>& TexData() { return mTexture; }
    // Of the whole texture, with its pivot at the lower left.
    const std::shared_ptr<Sprite>& SpriteData();

   private:
    std::shared_ptr<Texture> mTexture;
    std::shared_ptr<Sprite> m_Sprite;
  };

  static void Describe(ComponentFields<LinkBannerManager>&) {}

  // The download starts whether or not anybody subscribes; one who wants the picture subscribes at once. It sends one
  // value and completes. After a failure that value is null, and the next call tries again.
  Observable<std::shared_ptr<Texture>> GetTexture(const std::string& url);
  Observable<std::shared_ptr<Sprite>> GetSprite(const std::string& url);

  // False while `GetTexture` is downloading it. Whoever holds the picture keeps it.
  bool Delete(const std::string& url);
  void Clear();

  // These do nothing without a target or an address. A target whose picture cannot be had is disabled until one can.
  Task<> AttachAsync(Ref<RawImage> target, std::string url, bool hideWhileLoading, bool nativeSize,
                     CancellationToken token = {});
  Task<> AttachAsync(Ref<Image> target, std::string url, bool hideWhileLoading, bool nativeSize,
                     CancellationToken token = {});
  // Attaches the picture, and fades the target in to the alpha that it had.
  Task<> AttackFadeAsync(Ref<RawImage> target, std::string url, EaseUtil::Ease ease, float seconds, bool nativeSize,
                         bool ignoreTimeScale, CancellationToken token = {});
  Task<> AttackFadeAsync(Ref<Image> target, std::string url, EaseUtil::Ease ease, float seconds, bool nativeSize,
                         bool ignoreTimeScale, CancellationToken token = {});

 private:
  template <class Picture>
  using Downloads = std::map<std::string, Subject<std::shared_ptr<Picture>>>;
  template <class Picture>
  using Form = const std::shared_ptr<Picture>& (TextureInfo::*)();

  void OnDestroy() override;

  template <class Picture>
  Observable<std::shared_ptr<Picture>> Get(const std::string& url, Downloads<Picture>& downloads, Form<Picture> form);
  template <class Picture>
  Task<> Download(std::string url, Downloads<Picture>* downloads, Form<Picture> form);

  std::map<std::string, TextureInfo> m_Cache;
  Downloads<Texture> m_LoadingTexture;
  Downloads<Sprite> m_LoadingSprite;
};

}  // namespace jorvel
