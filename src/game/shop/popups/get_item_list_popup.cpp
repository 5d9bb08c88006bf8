/*
 * Shows received or bought items as a list of rows. Each row is a variant whose index picks its
 * prefab and whose type picks the Fill overload that writes the cell. InitPopup merges rows that
 * look alike and starts the coroutine that builds them. After a purchase with a header given,
 * SetCoinHeartEffect also locks the popup until the coins and hearts have flown to it; it must
 * follow InitPopup, which resets that lock.
 */
#include "game/shop/popups/get_item_list_popup.h"

#include "engine/prefab/fields.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/text/string_utils.h"
#include "game/save/user_data_manager.h"
#include "game/shop/item_helper.h"
#include "game/shop/popups/deadline_item_detail_popup.h"
#include "game/shop/popups/item_cells.h"
#include "game/ui/bars/cockpit_header.h"
#include "game/ui/sound/sound_manager.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {
namespace {

using Key = AddressableKeyEnum;

// In the order of `DataBase`.
constexpr Key kRowPrefabs[] = {Key::GetItemListItem, Key::GetItemLineListItem, Key::GetItemDescListItem,
                               Key::GetItemMultiLineListItem};
// Ids in this range stand for a picture, and need have no name.
constexpr int kFirstPictureId = 99000;
constexpr int kLastPictureId = 99999;
constexpr float kMoveDelaySeconds = 0.3f;
constexpr float kRestSeconds = 0.5f;
// How far from the middle the coins and the hearts start when both fly.
constexpr float kApart = 110;

std::string NameOf(int itemId, bool mayBeEmpty = false) {
  const std::string name = ItemHelper::GetName(itemId, mayBeEmpty);
  // In English the part in parentheses goes on a line of its own; other languages keep the name as
  // it is.
  return LocalizeManager::Language() == LANGUAGE::ENGLISH ? StringUtils::LineFeedBeforeParenthesis(name) : name;
}

// Two ids that the list shows alike, such as the coins that were bought and those that were given.
bool LooksAlike(int first, int second) {
  // Equal ids settle it without looking up names and icons. Otherwise both must match, as items
  // may share just one of them.
  return first == second || (ItemHelper::GetName(first) == ItemHelper::GetName(second) &&
                             ItemHelper::GetIconSpriteKeyAndName(first) == ItemHelper::GetIconSpriteKeyAndName(second));
}

// Rows of items that look alike become one, which counts them all, where the first of them stood.
std::vector<GetItemListPopup::DataBase> MergeAlike(std::vector<GetItemListPopup::DataBase> rows) {
  std::vector<GetItemListPopup::DataBase> merged;
  for (GetItemListPopup::DataBase& row : rows) {
    // Only plain item rows are merged; descriptions, lines and free text are kept one by one.
    // Coins 10, a heart and coins 5 under another id that looks the same become coins 15 and a
    // heart.
    const ItemData* item = std::get_if<ItemData>(&row);
    const auto same = !item ? merged.end() : std::ranges::find_if(merged, [item](const auto& kept) {
      const ItemData* other = std::get_if<ItemData>(&kept);
      return other && LooksAlike(other->itemid, item->itemid);
    });
    if (same == merged.end()) {
      // The row is moved only when it is kept. The other branch still reads its number through
      // item, which points into it.
      merged.push_back(std::move(row));
    } else {
      std::get<ItemData>(*same).num += item->num;
    }
  }
  return merged;
}

void Fill(GetItemListItem& cell, const ItemData& row) {
  cell.SetItem(row.itemid, NameOf(row.itemid));
  cell.SetCount(row.itemid, row.num);
}

void Fill(GetItemListItem& cell, const GetItemListPopup::ItemDescData& row) {
  Fill(cell, ItemData{row.itemid, row.num});
  cell.SetDescription(row.desc);
}

void Fill(GetItemListItem& cell, const GetItemListPopup::ItemLineData& row) {
  // Picture ids may have no name, and then the text stands alone; with a name the text follows it
  // after a space.
  const std::string name = NameOf(row.itemid, row.itemid >= kFirstPictureId && row.itemid <= kLastPictureId);
  cell.SetItem(row.itemid, name.empty() ? row.text : name + " " + row.text);
}

void Fill(GetItemListItem& cell, const GetItemListPopup::MultiLineData& row) { cell.SetText(row.text); }

// `closed` hears once the list has gone, however it went.
void ShowList(Callback<GetItemListPopup&> init, Callback<> closed) {
  PopupManager::Instance().ShowThen<GetItemListPopup>(Key::GetItemListPopup, PopupManager::CloseType::Back,
                                                      std::move(init), [closed](PopupResult) { closed(); });
}

}  // namespace

REGISTER_COMPONENT(GetItemListItem);
REGISTER_COMPONENT(GetItemListPopup);

void GetItemListItem::Describe(ComponentFields<GetItemListItem>& f) {
  f("mText", &GetItemListItem::mText);
  // The row prefabs differ in what they contain. A kind of row whose Fill sets a count or a
  // description needs that part in its prefab, as the setters don't test for it.
  f("mIcon", &GetItemListItem::mIcon).Optional();
  f("mNum", &GetItemListItem::mNum).Optional();
  f("mDesc", &GetItemListItem::mDesc).Optional();
  f.Handler("OnClickIcon", &GetItemListItem::OnClickIcon);
}

void GetItemListItem::SetItem(int itemId, const std::string& text) {
  mItemId = itemId;
  SetText(text);
  ShowItemIcon(mIcon, itemId);
}

void GetItemListItem::SetCount(int itemId, int count) { mNum->SetText(ShopItemDatas::Item{itemId, count}.NumString()); }

void GetItemListItem::SetDescription(const std::string& text) { mDesc->SetText(text); }

void GetItemListItem::SetText(const std::string& text) { mText->SetText(text); }

// Opens the item's description without its list of deadlines.
void GetItemListItem::OnClickIcon() { DeadlineItemDetailPopup::Show(mItemId, {}, false); }

void GetItemListPopup::Describe(ComponentFields<GetItemListPopup>& f) {
  f.Base<PopupBase>();
  f("mTitle", &GetItemListPopup::mTitle);
  f("mContent", &GetItemListPopup::mContent);
  f("mOKButtuon", &GetItemListPopup::mOKButtuon);
  f("mGrayFilter", &GetItemListPopup::mGrayFilter);
  f.Handler("OnClick_Close", &GetItemListPopup::OnClick_Close);
}

void GetItemListPopup::Show(std::vector<DataBase> rows, Callback<> closed) {
  // InitPopup gets no callback because ShowList already reports the close; giving it here as well
  // would report it twice when the button is used.
  ShowList([rows](GetItemListPopup& popup) { popup.InitPopup(rows, {}, "COMMON_RECEIVED"); }, closed);
}

void GetItemListPopup::Show(const ShopItemDatas::ShopItemData& bought, Ref<CockpitHeader> header, Callback<> closed) {
  std::vector<DataBase> rows;
  for (const ShopItemDatas::Item& item : bought.items) {
    // Infinite hearts get a line without a count. The start wording is added only when they are
    // all that was bought.
    if (ItemHelper::IsInfinityHeart(item.itemid)) {
      rows.push_back(
          ItemLineData{item.itemid, bought.items.size() == 1 ? LocalizeManager::GetWording("COMMON_START") : ""});
    } else {
      rows.push_back(ItemData{item.itemid, item.num});
    }
  }
  ShowList(
      [rows, header](GetItemListPopup& popup) {
        // Comes before the effect is set up, because it clears mInEffect and shows the OK button.
        popup.InitPopup(rows, {}, "PURCHASE_THANKS2");
        if (header) popup.SetCoinHeartEffect(header);
      },
      closed);
}

void GetItemListPopup::InitPopup(std::vector<DataBase> rows, Callback<> closed, const std::string& titleKey) {
  mCloseCallBack = std::move(closed);
  mInEffect = false;
  mOKButtuon->SetActive(true);
  mGrayFilter->SetActive(false);
  // An empty key leaves the title that is already there.
  if (!titleKey.empty()) mTitle->SetWording(titleKey);
  // A list still loading from an earlier call would otherwise go on adding its rows to this one.
  mCreateListCoroutine.Stop();
  mCreateListCoroutine = StartTask(CreateList(MergeAlike(std::move(rows))));
}

Task<> GetItemListPopup::CreateList(std::vector<DataBase> rows) {
  for (const Ref<Transform>& old : mContent->CopyChildren()) old->sceneObject().Destroy();
  for (const DataBase& row : rows) {
    // Each prefab is awaited before the next row starts, so the cells appear in the order of the
    // rows. A row whose prefab fails to load is skipped and the rest still come.
    const auto prefab =
        co_await ResManager::Instance().Load<Prefab>(kRowPrefabs[row.index()], ResManager::CachePriority::Scene);
    if (!prefab) continue;
    GetItemListItem& cell = *prefab->Instantiate<GetItemListItem>(mContent);
    std::visit([&](const auto& data) { Fill(cell, data); }, row);
  }
}

void GetItemListPopup::SetCoinHeartEffect(Ref<CockpitHeader> header) {
  // Locked at once, not when the opening ends, so the popup can't be dismissed by its button
  // before the effect begins.
  mInEffect = true;
  mOKButtuon->SetActive(false);
  OnOpend.Add(this, [this, header] {
    StartRoutine([this, header]() -> Task<> {
      // If the header has gone by then, the flight is skipped, but the lines below still unlock
      // the popup.
      if (header) co_await PlayCoinHeartEffect(header);
      mInEffect = false;
      mGrayFilter->SetActive(false);
      mOKButtuon->SetActive(true);
    });
  });
}

Task<> GetItemListPopup::PlayCoinHeartEffect(Ref<CockpitHeader> header) {
  UserDataManager& gains = UserDataManager::Instance();
  // Noted before anything flies, so that the waits further down match the effects that were really
  // started.
  const bool hasCoins = gains.mGainCoinRemain > 0;
  const bool hasHearts = gains.mGainHeartRemain > 0;
  mGrayFilter->SetActive(hasCoins || hasHearts || gains.mGainInfiniteHeartRemain > 0);

  const Vector3 middle = gains.ToEffectPosition(transform());
  // With both kinds the coins start 110 to one side and the hearts 110 to the other; one kind
  // alone starts in the middle.
  const Vector3 apart(hasCoins && hasHearts ? kApart : 0, 0, 0);
  // These paths follow the header prefab's hierarchy; renaming an object there means changing them
  // here.
  const Ref<Transform> coinIcon = header->transform().Find("SafeArea/Root/Contents/Coin/ImageIcon");
  const Ref<Transform> heartIcon = header->transform().Find("SafeArea/Root/Contents/Heart/ImageIcon");
  const Vector3 heartTarget = gains.ToEffectPosition(*heartIcon);

  const Completion<> coinsLanded, heartsLanded;
  if (hasCoins) {
    gains.PlayCoinEffect(middle + apart, gains.ToEffectPosition(*coinIcon), coinIcon->sceneObject(), true, true,
                         coinsLanded, kMoveDelaySeconds, kRestSeconds);
  }
  if (hasHearts) {
    gains.PlayHeartEffect(middle - apart, heartTarget, heartIcon->sceneObject(), true, true, heartsLanded,
                          kMoveDelaySeconds, kRestSeconds);
  }
  // Both flights run at the same time and are awaited afterwards. Waiting for one that was not
  // started would never end and would leave the popup locked.
  if (hasCoins) co_await coinsLanded;
  if (hasHearts) co_await heartsLanded;
  // The header may have been destroyed during the flights, and the infinite heart's target belongs
  // to it.
  if (gains.mGainInfiniteHeartRemain <= 0 || !header) co_return;

  const Completion<> arrived, landed;
  gains.PlayInfiniteHeartEffect(middle - apart, heartTarget, heartIcon->sceneObject(), true, true, landed, arrived,
                                kMoveDelaySeconds, kRestSeconds);
  // The ripple starts at whichever signal comes first. The last wait then keeps the popup locked
  // until the flight has landed.
  co_await WhenAny(arrived, landed);
  if (header) co_await header->EffectHeartRipple();
  co_await landed;
}

void GetItemListPopup::OnClick_Close() {
  // The unlock at the end of SetCoinHeartEffect's routine makes the button work again.
  if (mInEffect) return;
  mCloseCallBack();
  SoundManager::Instance().Play(Key::JV_SE_001, {.port = SoundManager::Port::SE3});
  Close();
}

}  // namespace jorvel
