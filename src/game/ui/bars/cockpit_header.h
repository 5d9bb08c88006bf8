// The bar across the top of the city, the shop and the win screen: hearts, coins, the player's icon and the star trunk.
// It keeps its counters fresh, less what a gain effect has yet to deliver. What a tap does is up to its owner:
//
//   header->OnClickContentsButtonAsObservable(CockpitHeader::Contents::Coin).Subscribe(this, [this] { OpenShop(); });
//   header->HideContentsButton(CockpitHeader::Contents::Heart | CockpitHeader::Contents::Coin);
#pragma once

#include <array>

#include "engine/async/observable.h"
#include "game/core/values/ease_util.h"
#include "game/ui/bars/cockpit_bar.h"
#include "game/ui/bars/heart_ripple.h"

namespace jorvel {

class Animator;
class Button;
class CanvasGroup;
class Graphic;
class Image;
class Text;

class CockpitHeader : public CockpitBar {
 public:
  enum class Contents { Heart = 1, Coin = 2, UserIcon = 4, StarTrunk = 8, All = 15 };
  // With `Auto` the chest hops once it can be opened. It starts in `Pause`.
  enum class AnimFlag { Auto, Play, Pause };

  friend constexpr Contents operator|(Contents a, Contents b) {
    return static_cast<Contents>(static_cast<int>(a) | static_cast<int>(b));
  }

  // These take a set of contents.
  void ShowContents(Contents set) { SetContentsActive(set, true); }
  void HideContents(Contents set) { SetContentsActive(set, false); }
  // The plus marks of hearts and coins, the player's icon and the chest.
  void ShowContentsButton(Contents set) { SetButtonsShown(set, true); }
  void HideContentsButton(Contents set) { SetButtonsShown(set, false); }
  void EnableContentsButtonCollider(Contents set) { SetButtonsLive(set, true); }
  void DisableContentsButtonCollider(Contents set) { SetButtonsLive(set, false); }
  void SetContentsAnim(Contents set, AnimFlag flag);
  // Only this makes the star trunk take the look of a new city.
  void RestartUpdateContents(Contents set = Contents::All);
  // While a screen lies over this bar (`ScreenCover` says so), the pulse of infinite life stands still where it is,
  // even as the count changes: unseen, it would only keep frames busy. Covers nest: each `Cover` is uncovered once, and
  // the last `Uncover` lets it pulse on from there. The sale badges' throbs are clips, which the cover holds itself.
  void Cover();
  void Uncover();

  // These take one, and give nothing for any other value.
  Observable<> OnClickContentsButtonAsObservable(Contents contents);
  // Where a gain effect should aim.
  Ref<Transform> GetTransform(Contents contents);
  bool IsContentsUpdating(Contents contents);

  // At most one notice a second.
  void ShowHeartIsFull();
  // Ends when the heart has jumped; its ring spreads on.
  Task<> EffectHeartRipple(CancellationToken token = {});

  static void Describe(ComponentFields<CockpitHeader>& f);

 private:
  struct Content {
    Contents kind{};
    Ref<SceneObject> root;
    Ref<Button> button;
    // What stands for the button, and what bounces when it is tapped.
    Ref<Graphic> mark;
    Ref<Graphic> bouncer;
    Ref<CanvasGroup> sale;
    Ref<Transform> target;
    Task<> (CockpitHeader::*refresh)() = nullptr;

    Subject<> clicked{};
    Routine loop{};
    AnimFlag animFlag = AnimFlag::Auto;
  };
  struct HeartReading;

  void Awake() override;
  void SetUp(Content& content);
  std::vector<Content*> Each(Contents set);
  Content* Find(Contents contents);
  void SetContentsActive(Contents set, bool active);
  void SetButtonsShown(Contents set, bool shown);
  void SetButtonsLive(Contents set, bool live);
  void ShowSale(Content& content, bool shown);
  void PulseInfiniteHeart();
  Task<> PopHeartNotice();
  Task<> Ripple();

  // The counters, in cockpit_header_counters.cpp.
  Task<> UpdateHeart();
  Task<> UpdateCoin();
  Task<> UpdateUserIcon();
  Task<> UpdateStarTrunk();
  // Draws what `read` gives, now and whenever that changes; while the bar is inactive it waits. While
  // `readsTheClock` holds, the reading is looked at again as each second of the clock turns.
  using ReadsTheClock = bool (*)();
  template <class Read, class Draw>
  Task<> Follow(Read read, Draw draw, ReadsTheClock readsTheClock = nullptr);
  void DrawHeart(const HeartReading& hearts);
  void DressStarTrunk(bool special);
  void AnimateChest(bool hops);
  Task<> RestChestAfterItsHop();
  void RestChest();

  Ref<Transform> m_ContentsRoot;
  Vector2 m_ContentsWidthRange{1, 777};

  Ref<SceneObject> m_UserIconRoot;
  Ref<Transform> m_UserIconImageTrans;
  Ref<Button> m_UserIcon;

  Ref<SceneObject> m_HeartRoot;
  Ref<Transform> m_HeartImageTrans;
  Ref<SceneObject> m_HeartIcon;
  Ref<SceneObject> m_InfinityHeartIcon;
  Ref<Text> m_HeartNum;
  Ref<Text> m_HeartRecoverTime;
  Ref<Button> m_HeartBuyButtonArea;
  Ref<Image> m_HeartBuyButton;
  Ref<CanvasGroup> m_HeartSaleCanvasGroup;
  Ref<Graphic> m_HeartRippleEffect;
  HeartRipple m_HeartRipple;

  Ref<SceneObject> m_CoinRoot;
  Ref<Transform> m_CoinImageTrans;
  Ref<Text> m_CoinNum;
  Ref<Button> m_CoinBuyButtonArea;
  Ref<Image> m_CoinBuyButton;
  Ref<CanvasGroup> m_CoinSaleCanvasGroup;

  Ref<SceneObject> m_StarTrunkRoot;
  Ref<Image> m_StarTrunkImage;
  Ref<Transform> m_StarTrunkImageTrans;
  Ref<Animator> m_StarTrunkMecanim;
  Ref<Button> m_StarTrunkButton;
  Ref<Image> m_StarTrunkStarImage;
  Ref<Text> m_StarTrunkNumText;
  // Sprites of the HUD atlas, for ordinary cities and for the special mode. A blank name leaves the image as it is.
  std::string m_StarTrunkNormalAddress = "IconSabMenuStarTrunk";
  std::string m_StarTrunkJorvelAddress = "IconSabMenuStarTrunkN";
  std::string m_StarTrunkStarNormalAddress = "StarSmall";
  std::string m_StarTrunkStarJorvelAddress = "StarSmall";

  std::array<Content, 4> m_Contents;
  Tween mInfinityHeartTween;
  // The size that the prefab gives the hearts' time, and at which the count's times are drawn.
  float mHeartTimeSize = 0;
  Routine mChestStop;
  Routine mRing;
  bool mSpanHeartIsFull = false;
  int mCovers = 0;
};

}  // namespace jorvel
