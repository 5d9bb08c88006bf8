// The received mails' page, its rows and what a receipt shows afterwards.
#include "game/social/mail/box/mail_box_receive_list.h"

#include "engine/prefab/fields.h"
#include "engine/render/sprite_atlas.h"
#include "engine/scene/scene_object.h"
#include "engine/text/format.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/assets/res_manager.h"
#include "game/core/text/string_utils.h"
#include "game/core/text/text_extensions.h"
#include "game/core/time/date_time_util.h"
#include "game/core/variables/variables.h"
#include "game/master/collection/character_datas.h"
#include "game/master/master_tables.h"
#include "game/save/items/item.h"
#include "game/save/player/player.h"
#include "game/save/user_data.h"
#include "game/shop/item_helper.h"
#include "game/shop/popups/deadline_item_detail_popup.h"
#include "game/shop/popups/get_item_list_popup.h"
#include "game/shop/popups/item_get_popups.h"
#include "game/social/friends/popups/character_info_popup.h"
#include "game/social/mail/box/mail_box_receive_anim_popup.h"
#include "game/story/demo/story_demo_manager.h"
#include "game/ui/popups/common_popup.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {
namespace {

using Key = AddressableKeyEnum;
using CloseType = PopupManager::CloseType;
using Define::Item::Id;
using LocalizeManager::GetWording;
using ReceiveCell = MailBoxPopupReceiveScroll::ReceiveCell;

// The icon of a mail whose sender is unknown.
constexpr int kNoUserIconId = 30000;
constexpr float kEnglishHeaderFontSize = 25;
constexpr std::string_view kGiftSprite = "IconGift";

bool IsGrantCommand(int id) {
  return id >= static_cast<int>(Id::GrantStageDay) && id < static_cast<int>(Id::Grant_Max);
}

// Gives the wording key for ShowItems; a new length needs a case here and in DurationText of the
// receive animation, or both stay without text.
std::string InfiniteHeartWording(Id id) {
  switch (id) {
    case Id::infiniteLife_15: return "ITEM_INFINITELIFE15";
    case Id::infiniteLife_30: return "ITEM_INFINITELIFE30";
    case Id::infiniteLife_60: return "ITEM_INFINITELIFE60";
    case Id::infiniteLife_1440: return "ITEM_INFINITELIFE1440";
    case Id::infiniteLife_120: return "ITEM_INFINITELIFE120";
    case Id::infiniteLife_360: return "ITEM_INFINITELIFE360";
    case Id::infiniteLife_720: return "ITEM_INFINITELIFE720";
    default: return "";
  }
}

// The wording that tells which kinds "receive all" left for the player to take one by one.
std::string TogetherHeader(bool infinite, bool support, bool story) {
  // Fullest set first: with all three kinds left, a pair tested earlier would match and name two
  // of them.
  if (infinite && support && story) return "COMMON_MAIL_TOGETHER_HEADER3";
  if (infinite && story) return "COMMON_MAIL_TOGETHER_HEADER4";
  if (infinite && support) return "COMMON_MAIL_TOGETHER_HEADER5";
  if (support && story) return "COMMON_MAIL_TOGETHER_HEADER0";
  if (support) return "COMMON_MAIL_TOGETHER_HEADER2";
  if (story) return "COMMON_MAIL_TOGETHER_HEADER1";
  if (infinite) return "COMMON_MAIL_TOGETHER_HEADER6";
  return "";
}

// Rich text is off so that tags in a title show as plain characters.
void PlainText(const Ref<Text>& text, const std::string& value) {
  if (!text) return;
  text->SetRichText(false);
  text->SetText(value);
}

// A grant as its mail's line reads: what it opens and the stages or time of day, "Day mode 1–5". A country needs no
// more than its name.
std::string GrantLine(Id id, int num) {
  const std::string what = MailDataManager::GenerateGrantItemDescription(id, num);
  const std::string where = id == Id::GrantCountry ? "" : MailDataManager::GenerateGrantItemSubDescription(id, num);
  return where.empty() ? what : what + " " + where;
}

}  // namespace

REGISTER_COMPONENT(MailBoxPopupReceiveScroll);
REGISTER_COMPONENT(MailBoxPopupReceiveItem);

// ---- Entries

ReceiveCell::ReceiveCell(const MailDataManager::ReceiveShow& from, std::function<void(const std::string&)> onClick)
    : MailBoxCell(from.MailID, from.ReceiveTimeStamp, from.PrefabID, from.User),
      IsSupport(from.IsSupport),
      StoryDemoID(from.StoryDemoID),
      LimitTime(from.LimitShowTimeUTC()),
      ReceiveTime(from.ReceiveTimeUTC()) {
  Item.assign(from.Items().begin(), from.Items().end());
  // A sender's icon comes before the item's. A gift with no sender gets kNoUserIconId, and any
  // other mail without a sender takes its first item's ID, or 0 if it has no items.
  if (User || PrefabID == PrefabType::Gift) {
    IconID = User ? User->IconID : kNoUserIconId;
  } else {
    IconID = Item.empty() ? 0 : static_cast<int>(Item.front().ID);
  }
  // "Japanese|English" for players in Japan, then the same pair for the others.
  std::vector<std::string> parts;
  for (const auto part : std::views::split(from.Title, '|')) parts.emplace_back(part.begin(), part.end());
  // A part that is missing is the first; a mail may have no title at all.
  if (parts.empty()) parts.emplace_back();
  const auto part = [&parts](size_t index) { return index < parts.size() ? parts[index] : parts.front(); };
  m_Title[LANGUAGE::JAPANESE][true] = part(0);
  m_Title[LANGUAGE::ENGLISH][true] = part(1);
  m_Title[LANGUAGE::JAPANESE][false] = part(2);
  // With the title "A|B", index 3 is past the two parts, so an English reader outside Japan gets A
  // and one in Japan gets B.
  m_Title[LANGUAGE::ENGLISH][false] = part(3);
  if (PrefabID == PrefabType::Gift) ForceDescText = GetWording("COMMON_GIFT_BOX");
  if (PrefabID == PrefabType::Message) ForceDescText = GetWording("COMMON_MESSAGE_CARD");
  OnClick = [onClick = std::move(onClick), id = MailID] { onClick(id); };
}

// Language and country are read at each call, so the same cell gives another title once either
// changes. Without an entry for the language the title is empty.
std::string ReceiveCell::GetTitle() const {
  const auto language = m_Title.find(LocalizeManager::Language());
  if (language == m_Title.end()) return "";
  const auto title = language->second.find(Data::UserData::Instance().mPlayer->CountryIsJapanese());
  return title == language->second.end() ? "" : title->second;
}

bool ReceiveCell::HasInfiniteHeart() const {
  return std::ranges::any_of(Item, [](const ItemData& item) { return ItemHelper::IsInfinityHeart(item.ID); });
}

// Support mails come first, newest on top; the others go by the nearest LimitTime. Of two plain
// mails that end on the 3rd and the 5th, the one of the 3rd comes first, whichever arrived
// earlier. Equal keys fall to the base, which puts the earlier ReceivedDate first. Swapping the
// two cells must swap the sign, since Set sorts by this.
int ReceiveCell::CompareTo(const MailBoxCell* other) const {
  const auto* cell = dynamic_cast<const ReceiveCell*>(other);
  if (!cell) return MailBoxCell::CompareTo(other);
  if (IsSupport != cell->IsSupport) return IsSupport ? -1 : 1;
  if (IsSupport && ReceiveTime != cell->ReceiveTime) return ReceiveTime > cell->ReceiveTime ? -1 : 1;
  if (!IsSupport && LimitTime != cell->LimitTime) return LimitTime < cell->LimitTime ? -1 : 1;
  return MailBoxCell::CompareTo(other);
}

// ---- The list

void MailBoxPopupReceiveScroll::Describe(ComponentFields<MailBoxPopupReceiveScroll>& f) {
  f.Base<MailBoxPopupVerticalScrollBase>();
  f("m_emptyMessage", &MailBoxPopupReceiveScroll::m_emptyMessage);
}

void MailBoxPopupReceiveScroll::Awake() { m_emptyMessage->sceneObject().SetActive(false); }

void MailBoxPopupReceiveScroll::InitPopup() {
  m_emptyMessage->sceneObject().SetActive(false);
  // Counted anew with the cells and before Set, whose UpdateIsEmpty already subtracts it.
  IgnoreContentCount = 0;
  std::vector<CellPtr> cells;
  for (const auto& mail : MailDataManager::Instance().GetReceiveListData(false)) {
    if (!mail) continue;
    // A press on the row ends here: the row calls the cell's OnClick, which passes the cell's own
    // id to ReceiveOne.
    auto cell = std::make_shared<ReceiveCell>(*mail, [this](const std::string& id) { ReceiveOne(id); });
    if (cell->IsHeldBack()) ++IgnoreContentCount;
    cells.push_back(std::move(cell));
  }
  const bool none = cells.empty();
  Set(std::move(cells));
  if (none) m_emptyMessage->sceneObject().SetActive(true);
}

// Asks the mail data and not IsEmpty: with just held-back mails left, IsEmpty is true and the
// together button is off, yet there are mails to show, so the message must stay hidden.
void MailBoxPopupReceiveScroll::UpdateEmptyStatus() {
  m_emptyMessage->sceneObject().SetActive(MailDataManager::Instance().GetReceiveListData(false).empty());
}

void MailBoxPopupReceiveScroll::ReceiveOne(const std::string& mailId) {
  if (IsBusy()) return;
  // Busy from the start: a grant that a mail orders is heard by whoever opened the box, so the box stays open for it.
  m_HasChildEvent = true;
  // From here on each path of the routine has to lower the flag again, or the page would stay
  // busy.
  StartRoutine(ReceiveOneAsync(mailId));
}

// The id comes by value: the caller's string lives in the cell's click closure, and the routine
// goes on after that call has returned and after Remove has dropped the cell from the list.
Task<> MailBoxPopupReceiveScroll::ReceiveOneAsync(std::string mailId) {
  const auto cell = GetCellDataOrDefault<ReceiveCell>(mailId);
  // Read before the receipt, so that BeginInfinityHeartPopup learns whether unlimited life was
  // already running when these hearts came.
  const bool addInfiniteTime =
      Data::UserData::Instance().mItem->IsInfinityLifeEnable() && cell && cell->HasInfiniteHeart();
  const MailDataManager::ItemCounts received = co_await MailDataManager::Instance().ReceiveMailDataAsync({mailId});
  if (IsStillListed(mailId)) {
    // What it orders could not be carried out: the mail stays, to be received again.
    ShowReceiveFailed();
    co_return;
  }

  // Must come before Remove, which works out emptiness. With 2 rows, 1 of them held back and now
  // taken, 0 ignored and 1 row left gives 1, not empty. In the other order 1 - 1 = 0 would report
  // an empty list while a plain mail is left.
  if (cell && cell->IsHeldBack()) --IgnoreContentCount;
  Remove(mailId);
  OnGetReceiveItem.Emit();
  MailDataManager::Instance().ForceUpdateBadge(MailDataManager::MailType::Receive);
  const auto done = Bind(this, [this] { m_HasChildEvent = false; });

  // A story comes before everything else; then a gift or unlimited hearts with a single item gets
  // the animated show, and the rest go to the list of items. The list shows what the receipt
  // returned, while the animated show takes its item from the cell.
  if (cell && cell->StoryDemoID != MailDataManager::ReceiveHide::kNoStoryDemo) {
    StoryDemoManager::Instance().Play(cell->StoryDemoID, [done](bool) { done(); }, done);
  } else if (cell && (cell->PrefabID == PrefabType::Gift || cell->HasInfiniteHeart()) && cell->Item.size() == 1) {
    const ItemData item = cell->Item.front();
    PopupManager::Instance().ShowThen<MailBoxReceiveAnimPopup>(
        Key::MailBoxReceiveAnim, CloseType::Back,
        [item](MailBoxReceiveAnimPopup& popup) { popup.InitPopup(static_cast<int>(item.ID), item.Count); },
        Bind(this, [item, addInfiniteTime, done](PopupResult) {
          // Hearts have a second popup, and the flag comes down when that one closes; for any
          // other item it comes down here.
          if (!ItemHelper::IsInfinityHeart(item.ID)) return done();
          PopupManager::Instance().ShowThen<BeginInfinityHeartPopup>(
              Key::BeginInfinityHeartPopup, CloseType::Back,
              [addInfiniteTime](BeginInfinityHeartPopup& hearts) { hearts.InitPopup(addInfiniteTime); },
              [done](PopupResult) { done(); });
        }));
  } else {
    // Lowers the flag itself, so done is not passed.
    ShowReceivedItems(received);
  }
  UpdateEmptyStatus();
}

// Both receipts judge success by this: a mail gone from the player's data was received, even if it
// brought no items, while an empty set of counts alone would not tell.
bool MailBoxPopupReceiveScroll::IsStillListed(const std::string& mailId) {
  const auto& listed = Data::UserData::Instance().mPlayer->MailReceiveShowData;
  return std::ranges::any_of(listed, [&mailId](const auto& mail) { return mail && mail->MailID == mailId; });
}

void MailBoxPopupReceiveScroll::ShowReceiveFailed() {
  PopupManager::Instance().ShowThen<CommonPopup>(
      Key::CommonPopupSS, CloseType::Back,
      [](CommonPopup& popup) {
        popup.InitPopup(CommonPopup::ButtonType::Ok, "", GetWording("COMMON_MAIL_RECEIVE_FAILED"));
      },
      Bind(this, [this](PopupResult) { m_HasChildEvent = false; }));
}

// The item list closes, then partners and unique items get their own show, then the flag comes
// down. For a grant the count is an argument of GrantLine rather than an amount, so it becomes a
// line of text.
void MailBoxPopupReceiveScroll::ShowReceivedItems(const MailDataManager::ItemCounts& received) {
  std::vector<GetItemListPopup::DataBase> rows;
  std::vector<int> unique;
  for (const auto& [id, count] : received) {
    const int itemId = static_cast<int>(id);
    if (MailDataManager::IsGrantItem(id)) {
      rows.emplace_back(GetItemListPopup::ItemLineData{itemId, GrantLine(id, count)});
    } else {
      rows.emplace_back(GetItemListPopup::ItemData{itemId, count});
    }
    if (ItemHelper::IsPartner(id) || ItemHelper::IsUniqueItem(id)) unique.push_back(itemId);
  }
  // With no popup there is no close to lower the flag.
  if (rows.empty()) {
    m_HasChildEvent = false;
    return;
  }
  GetItemListPopup::Show(std::move(rows),
                         Bind(this, [this, unique] { ShowUniqueItems(unique, [this] { m_HasChildEvent = false; }); }));
}

void MailBoxPopupReceiveScroll::ShowUniqueItems(std::vector<int> ids, std::function<void()> then) {
  PopupManager::Instance().StartShowUniqueItems(std::move(ids),
                                                Bind(this,
                                                     [this, then](bool partnerChanged) {
                                                       // Goes out before then, so listeners hear of the new
                                                       // partner while the page still counts as busy.
                                                       if (partnerChanged) OnPartnerChanged.Emit();
                                                       then();
                                                     }),
                                                true, true);
}

// Takes the plain mails of the page in one receipt and leaves out those with unlimited hearts,
// support mails and stories, noting just which kinds were left. A mail is noted under the first
// kind that fits: a support mail with unlimited hearts sets infinite alone.
void MailBoxPopupReceiveScroll::OnTogetherActionContents() {
  if (IsBusy()) return;
  bool infinite = false;
  bool support = false;
  bool story = false;
  std::vector<std::string> ids;
  // Ids of rows, not of all entries: a mail beyond the row limit is not received unseen.
  for (const std::string& id : ItemMailIdArray()) {
    const auto cell = GetCellDataOrDefault<ReceiveCell>(id);
    if (!cell) continue;
    if (cell->HasInfiniteHeart()) {
      infinite = true;
    } else if (cell->IsSupport) {
      support = true;
    } else if (cell->StoryDemoID != MailDataManager::ReceiveHide::kNoStoryDemo) {
      story = true;
    } else {
      ids.push_back(id);
    }
  }
  // Nothing to take means no receipt and no popup, and the flag is not raised.
  if (ids.empty()) return;
  m_HasChildEvent = true;
  StartRoutine(ReceiveAllAsync(std::move(ids), TogetherHeader(infinite, support, story)));
}

// Works like ReceiveOneAsync for many mails, but the rows stay until the popups have closed. The
// list popup closes, partners and unique items are shown, then the rows go, the badge is renewed
// and the flag comes down.
Task<> MailBoxPopupReceiveScroll::ReceiveAllAsync(std::vector<std::string> ids, std::string headerKey) {
  const MailDataManager::ItemCounts received = co_await MailDataManager::Instance().ReceiveMailDataAsync(ids);
  // None is taken while the disk refuses the mails that came: their rows stay, to be received again.
  std::erase_if(ids, IsStillListed);
  // It is a failure only when all of them are still listed; with 5 asked for and 2 still listed, 3
  // go on and the 2 keep their rows.
  if (ids.empty()) {
    ShowReceiveFailed();
    co_return;
  }
  OnGetReceiveItem.Emit();
  std::vector<GetItemListPopup::DataBase> rows;
  std::vector<int> unique;
  for (const auto& [id, count] : received) {
    rows.emplace_back(GetItemListPopup::ItemData{static_cast<int>(id), count});
    if (ItemHelper::IsPartner(id) || ItemHelper::IsUniqueItem(id)) unique.push_back(static_cast<int>(id));
  }
  const auto closed = Bind(this, [this, unique, ids] {
    ShowUniqueItems(unique, [this, ids] {
      // Each Remove works out emptiness again, so the last may raise OnEmptyContent and switch the
      // together button off.
      for (const std::string& id : ids) Remove(id);
      MailDataManager::Instance().ForceUpdateBadge(MailDataManager::MailType::Receive);
      m_HasChildEvent = false;
      UpdateEmptyStatus();
    });
  });
  if (headerKey.empty()) {
    GetItemListPopup::Show(std::move(rows), closed);
    co_return;
  }
  PopupManager::Instance().ShowThen<GetItemListPopup>(
      Key::GetMailTogetherListPopup, CloseType::Back,
      [rows, headerKey](GetItemListPopup& popup) {
        popup.InitPopup(rows, {}, "COMMON_RECEIVED");
        const Ref<Variables> variables = popup.GetComponent<Variables>();
        const Ref<Text> header = variables ? variables->Get<Text>("Header") : nullptr;
        if (!header) return;
        header->SetText(GetWording(headerKey));
        if (LocalizeManager::Language() == LANGUAGE::ENGLISH) header->SetFontSize(kEnglishHeaderFontSize);
      },
      [closed](PopupResult) { closed(); });
}

// ---- A row

void MailBoxPopupReceiveItem::Describe(ComponentFields<MailBoxPopupReceiveItem>& f) {
  f.Base<MailBoxPopupItemBase>();
  f("m_TextTitle", &MailBoxPopupReceiveItem::m_TextTitle);
  // Each field marked optional is tested for null before use, since a row's template may lack it.
  f("m_ImageIcon", &MailBoxPopupReceiveItem::m_ImageIcon).Optional();
  f("m_TextDesc", &MailBoxPopupReceiveItem::m_TextDesc).Optional();
  f("m_TextRemain", &MailBoxPopupReceiveItem::m_TextRemain).Optional();
  f("m_TextDetailTime", &MailBoxPopupReceiveItem::m_TextDetailTime).Optional();
  f.Handler("OnClick_Receive", &MailBoxPopupReceiveItem::OnClick_Receive);
  f.Handler("OnClick_Icon", &MailBoxPopupReceiveItem::OnClick_Icon);
}

void MailBoxPopupReceiveItem::OnUpdateItem(const std::shared_ptr<MailBoxCell>& data) {
  MailBoxPopupItemBase::OnUpdateItem(data);
  mCell = std::dynamic_pointer_cast<MailBoxPopupReceiveScroll::ReceiveCell>(data);
  mReceiveArmed = mCell != nullptr;
  if (!mCell) return;
  // Comes before ShowIcon, which writes another title over this one when the sender is a
  // character.
  PlainText(m_TextTitle, mCell->GetTitle());
  ShowIcon(*mCell);
  ShowItems(*mCell);
  ShowRemain(*mCell);
}

void MailBoxPopupReceiveItem::ShowIcon(const MailBoxPopupReceiveScroll::ReceiveCell& cell) {
  if (!m_ImageIcon) return;
  // The row is reused and sprites arrive late: if entry A asked as 1 and B then as 2, A's sprite
  // finds 2 and is dropped.
  const int request = ++mIconRequest;
  const auto show = Bind(this, [this, request](std::shared_ptr<Sprite> sprite) {
    if (request == mIconRequest && sprite) m_ImageIcon->SetSprite(std::move(sprite));
  });
  if (const auto* character = dynamic_cast<const Data::User::UserInfoHollin*>(cell.User.get())) {
    // The number is padded to three digits: 7 gives the header followed by 007.
    const std::string name = fmt::format("{}{:03}", HOLLIN_SPRITE_ICON_HEADER, character->ListItemImageID);
    ResManager::Instance().AddressableLoadAsset<SpriteAtlas>(
        Key::FriendHOLLINIconAtlas,
        [show, name](std::shared_ptr<SpriteAtlas> atlas) { show(atlas ? atlas->GetSprite(name) : nullptr); },
        CachePriority::Scene);
    const auto& characters = Masters().mHollinCharacterDatas;
    const CharacterData* data = characters ? characters->datas.Find(character->ListItemImageID) : nullptr;
    PlainText(m_TextTitle,
              Format(GetWording("COMMON_GIFT_FROM_CHARACTER_TITLE"), data ? data->LocalizedCharacterName() : ""));
    return;
  }
  if (!cell.User && cell.PrefabID == PrefabType::Gift) {
    // No icon of a sender to show: the gift's own box.
    ResManager::Instance().AddressableLoadAsset<SpriteAtlas>(
        Key::HudAtlas,
        [show](std::shared_ptr<SpriteAtlas> atlas) { show(atlas ? atlas->GetSprite(kGiftSprite) : nullptr); },
        CachePriority::Scene);
    return;
  }
  ItemHelper::GetIconSprite(cell.IconID, show, true);
}

void MailBoxPopupReceiveItem::ShowItems(const MailBoxPopupReceiveScroll::ReceiveCell& cell) {
  // Built even for a gift or message card, whose fixed text replaces the lines below, because the
  // same loop yields the duration.
  std::vector<std::string> lines;
  std::string duration;
  bool twoLines = false;
  for (const MailDataManager::ItemData& item : cell.Item) {
    const Id id = item.ID;
    if (ItemHelper::IsInfinityHeart(id)) {
      lines.push_back(GetWording(InfiniteHeartWording(id)));
      twoLines = true;
    } else if (id == Id::FreeCoin || id == Id::PaidCoin) {
      lines.push_back(
          Format(GetWording("COMMON_A_CROSS_B"), ItemHelper::GetName(id), StringUtils::ToDigitSeparator(item.Count)));
    } else if (ItemHelper::IsPartner(id) || ItemHelper::IsPlayerIcon(id)) {
      lines.push_back(ItemHelper::GetName(id));
    } else if (IsGrantCommand(static_cast<int>(id))) {
      // With its stages or time of day after it, where the line breaker parts them only if they do not fit.
      lines.push_back(GrantLine(id, item.Count));
    } else {
      lines.push_back(Format(GetWording("COMMON_A_CROSS_B"), ItemHelper::GetName(id), item.Count));
    }
    duration = ItemHelper::ConvertInfinityHeartAbbreviationText(id);
  }
  if (m_TextDesc) {
    std::string desc;
    if (!IsNullOrWhitespace(cell.ForceDescText)) {
      desc = cell.ForceDescText;
    } else {
      for (const std::string& line : lines) desc += (desc.empty() ? "" : "\n") + line;
    }
    m_TextDesc->SetText(desc);
    if (twoLines) m_TextDesc->transform().SetSizeDelta({m_TextDesc->transform().sizeDelta().x, FORCE_TWO_LINE_HEIGHT});
  }
  if (m_TextDetailTime) m_TextDetailTime->SetText(duration);
}

void MailBoxPopupReceiveItem::ShowRemain(const MailBoxPopupReceiveScroll::ReceiveCell& cell) {
  if (!m_TextRemain) return;
  // Both are cut to dates, so the difference is in calendar days: from 23:00 on the 3rd to 01:00
  // on the 5th it is 2, though just 26 hours lie between.
  const DateTime today = DateTimeUtil::Now().date();
  const DateTime limitDay = cell.LimitTime.date();
  if (DateTimeUtil::IsNextDayJorvel(today, limitDay)) {
    m_TextRemain->SetText(Format(GetWording("COMMON_LIMIT_DAY"), (limitDay - today).days()));
  } else {
    m_TextRemain->SetText(GetWording("COMMON_LIMIT_TODAY"));
  }
}

void MailBoxPopupReceiveItem::OnClick_Receive() {
  if (!std::exchange(mReceiveArmed, false) || !mCell) return;
  mCell->OnClick();
}

// Tried from the most specific sender down: another player's card, a character's card, a notice
// for a gift that has neither, and last the item's detail.
void MailBoxPopupReceiveItem::OnClick_Icon() {
  if (!mCell) return;
  if (const auto other = std::dynamic_pointer_cast<Data::User::UserInfoOther>(mCell->User)) {
    ShowUserInfo(other, false);
    return;
  }
  if (const auto* character = dynamic_cast<const Data::User::UserInfoHollin*>(mCell->User.get())) {
    const int characterId = character->ListItemImageID;
    PopupManager::Instance().Show<CharacterInfoPopup>(
        Key::CharacterInfoPopup, CloseType::Back,
        [characterId](CharacterInfoPopup& popup) { popup.InitPopup(Data::User::UserInfoHollin::Create(characterId)); });
    return;
  }
  if (mCell->PrefabID == PrefabType::Gift) {
    PopupManager::Instance().Show<CommonPopup>(Key::CommonPopupSS, CloseType::Back, [](CommonPopup& popup) {
      popup.InitPopup(CommonPopup::ButtonType::Ok, "", GetWording("COMMON_MAIL_NOT_FRIEND_USER"));
    });
    return;
  }
  // IconID is 0 when the mail has neither a sender nor items.
  if (mCell->IconID < 1) return;
  // An item without a name or without a use text opens no detail popup.
  if (!ItemHelper::GetName(mCell->IconID, true).empty() &&
      !ItemHelper::GetItemUseDescription(mCell->IconID, true).empty()) {
    DeadlineItemDetailPopup::Show(mCell->IconID, {}, false);
  }
}

}  // namespace jorvel
