// One page of the board: its items, rented from the pools and filled from the queued notices, and scaled down as a
// whole where the screen is narrower than they are.
#include <fmt/format.h>

#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/layout/layout.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets/scroll_rect.h"
#include "game/core/text/text_extensions.h"
#include "game/core/variables/variables.h"
#include "game/events/link_banner_manager.h"
#include "game/events/notices/notice_popup.h"
#include "game/ui/widgets/button.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {
namespace {

template <class Part>
Ref<Part> PartOf(const Ref<Variables>& item, std::string_view name) {
  // Asking `IsDefined` first lets a template do without a part; callers test the result for null.
  return item->IsDefined(name) ? item->Get<Part>(name) : nullptr;
}

void SetShown(const Ref<SceneObject>& part, bool shown) {
  if (part) part->SetActive(shown);
}

void SetWidth(Transform& box, float width) { box.SetSizeDelta({width, box.sizeDelta().y}); }

void SetHeight(Transform& box, float height) { box.SetSizeDelta({box.sizeDelta().x, height}); }

// A band that stands out to the left is the wider by that much.
float ExtraWidth(const Ref<Transform>& band) {
  // A band at x -50 gives 50; one at 0 or further right, or no band at all, gives 0.
  return band && band->anchoredPosition().x < 0 ? -band->anchoredPosition().x : 0;
}

}  // namespace

// The old page is taken down in full before anything is rented, so that this page can reuse its
// items and no listener of a former notice stays on an item that now shows another.
void NoticePopup::ShowPage(uint8_t page) {
  for (const Ref<Variables>& item : m_RentTextItem) m_ContentTextPool.Return(item);
  for (const Ref<Variables>& item : m_RentImageItem) m_ContentImagePool.Return(item);
  m_RentTextItem.clear();
  m_RentImageItem.clear();
  m_PageDisp.Clear();

  // Pages count from 0: of three, page 2 is the last, as 2 + 1 >= 3. The sum is an int, so it does
  // not wrap at 255 as a `uint8_t` would.
  const bool last = page + 1 >= static_cast<int>(m_PageContents.size());
  const YesNo key = last ? YesNo::Yes : YesNo::No;
  Vector2 size = m_ScrollAreaSizeDelta.contains(key) ? m_ScrollAreaSizeDelta.at(key) : Vector2(kItemWidth, 0);
  // The safe area can only narrow the list; a wider one leaves the configured width.
  if (m_SafeAreaSize && m_SafeAreaSize->x < size.x) size.x = m_SafeAreaSize->x;
  if (m_ScrollAreaRoot) {
    if (m_ScrollAreaAnchoredPosition.contains(key)) {
      m_ScrollAreaRoot->SetAnchoredPosition(m_ScrollAreaAnchoredPosition.at(key));
    }
    m_ScrollAreaRoot->SetSizeDelta(size);
  }
  if (m_CheckButton) m_CheckButton->sceneObject().SetActive(last);
  if (m_CloseOrNextButtonText) {
    m_CloseOrNextButtonText->SetText(LocalizeManager::GetWording(last ? "COMMON_CLOSE" : "COMMON_NEXT"));
  }
  // Before the last page the same button turns the page. This listener belongs to the page and
  // goes with it, so on the last page the closing listener from `Awake` is the one that acts.
  if (!last && m_CloseOrNextButton) {
    m_PageDisp += Observable<>([button = m_CloseOrNextButton](Observer<Unit> out) {
                    if (button) button->onClick.Add([out] { out.Next({}); }, out.subscription);
                  }).Where([this] {
                      return m_CurrentState == State::Idle;
                    }).Subscribe(this, [this] { ShowPage(static_cast<uint8_t>(m_CurrentPageIndex + 1)); });
  }

  const Ref<ScrollRect> scroll = m_ScrollAreaRoot ? m_ScrollAreaRoot->GetComponent<ScrollRect>() : nullptr;
  float maxContentWidth = size.x;
  if (scroll && scroll->verticalScrollbar()) {
    // With a list 550 wide and a bar 10 wide, 550 - (10 + 20) leaves 520 for the items.
    maxContentWidth -= scroll->verticalScrollbar()->transform().sizeDelta().x + kScrollBarGap;
  }
  if (page < m_PageContents.size()) {
    // Counts only items that were placed. Both pools keep their hidden spares under the same
    // parent, and reused items still have their old positions there, so each one needs its index
    // set to follow the queue.
    int sibling = 0;
    for (const ItemPtr& entry : m_PageContents[page]) {
      if (const auto text = std::dynamic_pointer_cast<ScheduleText>(entry)) {
        if (LayOutText(*text, maxContentWidth, sibling)) ++sibling;
      } else if (const auto image = std::dynamic_pointer_cast<ScheduleImage>(entry)) {
        if (LayOutImage(image, maxContentWidth, sibling)) ++sibling;
      }
    }
  }
  // Each page, and the first of each showing on the reused board, begins at its top: the list would otherwise stay
  // where the player left it, with the newest notices out of sight above.
  if (scroll) scroll->SetVerticalNormalizedPosition(1);
  m_CurrentPageIndex = page;
}

void NoticePopup::HeaderSprite(const Ref<Image>& image, ColorType color, bool whiteWithout) const {
  if (!image) return;
  // A sprite that failed to load is in the map as null, so finding the colour is not enough.
  if (const auto found = m_CachedContentsHeaderSprite.find(color);
      found != m_CachedContentsHeaderSprite.end() && found->second) {
    image->SetSprite(found->second);
  } else if (whiteWithout) {
    image->SetColor(Color::White());
  }
}

void NoticePopup::SubscribeClick(Ref<Variables> item, const ScheduleBase& entry) {
  // Named for its notice, so that a test can find it.
  item->sceneObject().SetName(fmt::format("Notice{}", entry.ScheduleID));
  const Ref<JORVEL::Button> button = item->GetComponent<JORVEL::Button>();
  if (!button || !entry.Clicker) return;
  // The id and the subject are taken out of `entry` because the listener outlives this call and
  // must not hold a reference to it.
  const int32_t scheduleId = entry.ScheduleID;
  const Subject<NoticeBoard*> clicked = entry.Clicker->OnClick;
  m_PageDisp += Observable<>([button](Observer<Unit> out) {
                  if (button) button->onClick.Add([out] { out.Next({}); }, out.subscription);
                }).Subscribe(this, [this, scheduleId, clicked] {
    if (m_CurrentState != State::Idle) return;
    // Set before the click is sent, so that whoever receives it can already read which notice was
    // chosen.
    NoticeBoard::SelectScheduleID() = scheduleId;
    clicked.OnNext(this);
  });
}

// Everything a text notice needs is at hand, so the item is complete on return. False means that
// there is no template; the notice then takes no place in the list.
bool NoticePopup::LayOutText(const ScheduleText& entry, float maxContentWidth, int sibling) {
  if (!m_ContentTextPool) return false;
  const Ref<Variables> item = m_ContentTextPool.Rent();
  Transform& box = item->transform();
  float scale = 1;
  if (const Ref<Transform> band = PartOf<Transform>(item, "HeaderRoot")) {
    const float width = box.sizeDelta().x + ExtraWidth(band);
    // The whole width counts, overhang included, and items are never enlarged. With a band at x
    // -50 the width is 550 + 50 = 600; where 480 fit, the scale is 0.8, the band becomes 256 wide
    // and the box 440.
    scale = width > maxContentWidth ? maxContentWidth / width : 1;
    SetWidth(*band, scale * kHeaderWidth);
    band->sceneObject().SetActive(entry.Header.has_value());
    if (entry.Header) {
      HeaderSprite(PartOf<Image>(item, "HeaderImage"), entry.Header->Color, false);
      if (const Ref<Text> title = PartOf<Text>(item, "HeaderText")) title->SetText(entry.Header->Text);
    }
  }
  if (const Ref<Text> body = PartOf<Text>(item, "BodyText")) {
    // Parts are switched both on and off, here and below, since a reused item may come from a
    // notice that had other parts.
    body->sceneObject().SetActive(!IsNullOrWhitespace(entry.Body));
    body->SetText(entry.Body);
  }
  const bool footer = entry.Footer && !IsNullOrWhitespace(entry.Footer->Text);
  SetShown(PartOf<SceneObject>(item, "FooterRoot"), footer);
  if (const Ref<Text> text = PartOf<Text>(item, "FooterText"); text && footer) text->SetText(entry.Footer->Text);
  // A header alone also shows this part. The time is then set to its blank text, which wipes that
  // of a former notice.
  const bool update = !IsNullOrWhitespace(entry.TopRightText) || entry.Header;
  SetShown(PartOf<SceneObject>(item, "UpdateRoot"), update);
  if (const Ref<Text> time = PartOf<Text>(item, "UpdateTime"); time && update) {
    time->SetText(entry.TopRightText);
    SetWidth(time->transform(), scale * kUpdateTimeWidth);
  }
  SubscribeClick(item, entry);
  // Comes after the scale is worked out, which needs the unscaled width from `Rent`.
  box.SetSizeDelta(box.sizeDelta() * scale);
  box.SetSiblingIndex(sibling);
  m_RentTextItem.push_back(item);
  return true;
}

// Works in two stages. What does not depend on the picture is filled now; the size, the band and
// the footer's showing wait for the texture, because its height decides that of the item. Until
// then the item has height 0.
bool NoticePopup::LayOutImage(const std::shared_ptr<ScheduleImage>& entry, float maxContentWidth, int sibling) {
  if (!m_ContentImagePool) return false;
  const Ref<Variables> item = m_ContentImagePool.Rent();
  Transform& box = item->transform();
  SetHeight(box, 0);
  float contentWidth = 0;
  const Ref<Transform> band = PartOf<Transform>(item, "HeaderRoot");
  if (band) {
    contentWidth = ExtraWidth(band);
    band->sceneObject().SetActive(false);
  }
  if (entry->Header) {
    HeaderSprite(PartOf<Image>(item, "HeaderImage"), entry->Header->Color, true);
    if (const Ref<Text> title = PartOf<Text>(item, "HeaderText")) title->SetText(entry->Header->Text);
  }
  // While the banner loads, the footer stands centred; it goes back to its own place when the banner has come.
  struct FooterPlace {
    Vector2 min{0}, max{0};
    float y = 0;
  };
  FooterPlace place;
  const Ref<SceneObject> footerRoot = PartOf<SceneObject>(item, "FooterRoot");
  const Ref<Text> footerText = PartOf<Text>(item, "FooterText");
  SetShown(footerRoot, false);
  if (footerRoot && entry->Footer && footerText) {
    Transform& text = footerText->transform();
    footerText->SetText(entry->Footer->Text);
    text.SetAnchors({0, 0.5f}, {1, 0.5f});
    place = {{0, 0.5f}, {1, 0.5f}, text.anchoredPosition().y};
    text.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    text.SetAnchoredPosition({text.anchoredPosition().x, kLoadingFooterY});
  }
  const Ref<RawImage> banner = PartOf<RawImage>(item, "BodyImage");
  if (!banner || IsNullOrWhitespace(entry->ImageURL)) {
    // With no picture to show, the item is hidden and gets no tap listener. It still keeps its
    // index and is recorded below, so that the next `ShowPage` returns it to the pool.
    item->sceneObject().SetActive(false);
  } else {
    const float offset = item->IsDefined("FooterOffsetWithBanner") ? item->Get<float>("FooterOffsetWithBanner") : 0;
    // `entry` is captured as a shared pointer, which keeps the notice alive until the texture
    // comes, however long that takes.
    m_PageDisp +=
        LinkBannerManager::Instance()
            .GetTexture(entry->ImageURL)
            .Subscribe(this, [this, item, banner, band, footerRoot, footerText, entry, place, contentWidth, offset,
                              maxContentWidth](const std::shared_ptr<Texture>& texture) {
              // Without a texture the item stays at height 0 with its band and footer hidden.
              if (!texture || !item) return;
              banner->SetTexture(texture);
              banner->SetAlpha(1);
              // The picture may still have the scaled size of an earlier use. The native size
              // gives the multiplication by `scale` below a fresh start.
              banner->SetNativeSize();
              Transform& box = item->transform();
              // The same reckoning as for text notices. It reads the width of 550 set by `Rent`,
              // so it has to come before the box is scaled at the end.
              const float width = contentWidth + box.sizeDelta().x;
              const float scale = width > maxContentWidth ? maxContentWidth / width : 1;
              if (entry->Header && band) {
                band->sceneObject().SetActive(true);
                SetWidth(*band, scale * kHeaderWidth);
              }
              if (entry->Footer) SetShown(footerRoot, true);
              if (footerText) {
                footerText->transform().SetAnchors(place.min, place.max);
                footerText->transform().SetAnchoredPosition({footerText->transform().anchoredPosition().x, place.y});
              }
              const float below = static_cast<float>(texture->height()) - entry->ImagePosY;
              Transform& picture = banner->transform();
              float height = 0;
              if (entry->Header && band) {
                // The item is at least as high as its band. A texture 300 high with `ImagePosY` 40
                // leaves 260 below; over a band of 60 that wins, and a footer offset of 20 makes
                // it 280. A picture that does not reach past the band adds nothing.
                height = band->sizeDelta().y;
                picture.SetAnchoredPosition({picture.anchoredPosition().x, entry->ImagePosY});
                picture.SetSizeDelta(picture.sizeDelta() * scale);
                if (below > height) height = entry->Footer ? below + offset : below;
              } else {
                picture.SetAnchoredPosition({picture.anchoredPosition().x, 0});
                picture.SetSizeDelta(picture.sizeDelta() * scale);
                height = below + (entry->Footer ? offset : 0);
              }
              // The height is set unscaled, then both sides shrink together: 550 by 280 at 0.8
              // becomes 440 by 224.
              SetHeight(box, height);
              box.SetSizeDelta(box.sizeDelta() * scale);
              // This item has just grown from height 0, so the places of the others have to be
              // worked out again. The list's root is tested after the wait, as it may be gone by
              // the end of the frame.
              StartTask([this]() -> Task<> {
                co_await EndOfFrame();
                if (m_ScrollContentsRoot) Layout::ForceRebuild(*m_ScrollContentsRoot);
              });
            });
    SubscribeClick(item, *entry);
  }
  box.SetSiblingIndex(sibling);
  m_RentImageItem.push_back(item);
  return true;
}

}  // namespace jorvel
