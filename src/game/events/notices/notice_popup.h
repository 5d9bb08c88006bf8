// The notice board on the screen: the queue of `NoticeBoard` split into pages, one page at a time, with a button to
// the next page and, on the last, a box to tick for "not again today". A tapped notice tells its builder, who may
// follow a deep link, which closes the board; the city reads `DeepLinkArgs` when `OnClosing` fires.
//
// The popup manager keeps a closed board and hands it out again, so each `InitPopup` starts a new showing.
#pragma once

#include "game/core/containers/serializable_dictionary.h"
#include "game/core/define/jorvel_enums.h"
#include "game/events/notices/notice_board.h"
#include "game/ui/popups/popup_base.h"

namespace jorvel {

enum class AddressableKeyEnum : int32_t;
class Image;
class Prefab;
class RawImage;
class Sprite;
class SpriteAtlas;
class Text;
class Texture;
class Variables;

namespace JORVEL {
class Button;
}

class NoticePopup : public PopupBase, public NoticeBoard {
 public:
  using YesNo = Define::Jorvel::YesNo;

  // 0 until the first showing.
  enum class State : int32_t { Init = 1, Idle = 2, Back = 3, ManualBusy = 4 };

  // One kind of page item, copied from its template as pages need them. The template is the loaded prefab, not a copy
  // in the board: the board's pause while it opens or closes switches off the buttons of all its children, and a
  // copy of a paused copy would never be switched on again.
  class ContentItemPool {
   public:
    ContentItemPool() = default;
    // `first` is the first copy of `base`, made to see that it is an item.
    ContentItemPool(Ref<Transform> parent, std::shared_ptr<const Prefab> base, Ref<Variables> first)
        : m_Parent(parent), m_BaseItem(std::move(base)), m_Free{first} {}

    explicit operator bool() const { return static_cast<bool>(m_BaseItem); }
    // Shown, 550 wide, with its banner emptied.
    Ref<Variables> Rent();
    void Return(Ref<Variables> item);

   private:
    Ref<Transform> m_Parent;
    std::shared_ptr<const Prefab> m_BaseItem;
    std::vector<Ref<Variables>> m_Free;
  };

  // Starts a showing; does nothing while one runs.
  void InitPopup();
  void SetManualBusy(bool flag) override;
  void OnDecideSafeAreaSize(Vector2 size) { m_SafeAreaSize = size; }
  // The board, just before it closes.
  Observable<NoticePopup*> OnClosing() const { return m_OnClosing; }
  bool IsBusy() const { return m_CurrentState != State::Idle; }
  State CurrentState() const { return m_CurrentState; }
  int PageCount() const { return static_cast<int>(m_PageContents.size()); }
  int CurrentPageIndex() const { return m_CurrentPageIndex; }

  // How the queue falls into pages, with y the most items before a new page begins and x the fewest that a last page
  // keeps of its own.
  static std::vector<std::vector<ItemPtr>> SplitPages(const std::vector<ItemPtr>& queue, Vector2Int range);

  static void Describe(ComponentFields<NoticePopup>& f);

 private:
  // The width of every item as it is rented, of a header band and of the update time, at scale 1.
  static constexpr float kItemWidth = 550;
  static constexpr float kHeaderWidth = 320;
  static constexpr float kUpdateTimeWidth = 250;
  static constexpr float kScrollBarGap = 20;
  static constexpr float kLoadingFooterY = 3;

  void Awake() override;
  void OnDestroy() override;
  void CloseBoard() override;
  bool TryChangeState(State state);
  void OnClickCheck();
  void ShowCheckMark();

  // notice_popup.cpp
  Task<> LoadAssetsAsync();
  Task<std::shared_ptr<Sprite>> LoadFromManagerAsync(AddressableKeyEnum atlas, std::string name);
  Task<> ShowingAsync();
  Task<> SetUpPagesAsync();

  // notice_popup_pages.cpp
  void ShowPage(uint8_t page);
  bool LayOutText(const ScheduleText& entry, float maxContentWidth, int sibling);
  bool LayOutImage(const std::shared_ptr<ScheduleImage>& entry, float maxContentWidth, int sibling);
  void SubscribeClick(Ref<Variables> item, const ScheduleBase& entry);
  void HeaderSprite(const Ref<Image>& image, ColorType color, bool whiteWithout) const;

  Vector2Int m_ShowNoticeContentRange{2, 5};
  Ref<Transform> m_ScrollAreaRoot;
  Ref<Transform> m_ScrollContentsRoot;
  Ref<SceneObject> m_emptyMessageText;
  SerializableDictionary<YesNo, Vector2> m_ScrollAreaAnchoredPosition;
  SerializableDictionary<YesNo, Vector2> m_ScrollAreaSizeDelta;
  SerializableDictionary<ColorType, std::string> m_ContentsItemHeaderSpriteName;
  Ref<JORVEL::Button> m_CheckButton;
  Ref<Image> m_CheckImage;
  SerializableDictionary<YesNo, std::string> m_CheckImageSpriteName;
  Ref<JORVEL::Button> m_CloseOrNextButton;
  Ref<Text> m_CloseOrNextButtonText;

  State m_CurrentState{};
  bool m_AwakeAsyncInited = false;
  Subject<NoticePopup*> m_OnClosing;
  std::map<std::string, std::shared_ptr<Sprite>> m_CachedSprite;
  std::map<AddressableKeyEnum, std::shared_ptr<SpriteAtlas>> m_CachedAtlas;
  std::map<YesNo, std::shared_ptr<Sprite>> m_CheckImageSprite;
  std::map<ColorType, std::shared_ptr<Sprite>> m_CachedContentsHeaderSprite;
  bool m_IsCurrentIgnoreToday = false;
  std::vector<std::vector<ItemPtr>> m_PageContents;
  uint8_t m_CurrentPageIndex = 0;
  ContentItemPool m_ContentTextPool;
  ContentItemPool m_ContentImagePool;
  std::vector<Ref<Variables>> m_RentTextItem;
  std::vector<Ref<Variables>> m_RentImageItem;
  // What the page on the screen listens to, banners on their way included: a banner that comes after the page has
  // changed would land in an item that now shows another notice.
  Subscriptions m_PageDisp;
  std::optional<Vector2> m_SafeAreaSize;
};

}  // namespace jorvel
