/*
 * Turns an item number or a booster kind into what the player sees: a name, a description, a short
 * duration and an icon. Texts come from wording keys or master tables; NameOf and DescriptionOf
 * may return an empty string, which GetName and GetItemUseDescription replace by an unknown text
 * unless the caller wants it as it is. Icons take two steps, first to an atlas and a sprite name,
 * then to the sprite. Both GetIconSprite overloads share one cache, which ClearSpriteCache
 * empties.
 */
#include <fmt/format.h>

#include "engine/render/sprite_atlas.h"
#include "game/assets/res_manager.h"
#include "game/core/text/text_extensions.h"
#include "game/master/collection/collection_datas.h"
#include "game/master/master_tables.h"
#include "game/shop/item_helper.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel::ItemHelper {
namespace {

using Key = AddressableKeyEnum;
using LocalizeManager::GetWording;

struct BoosterWords {
  std::string wording;
  std::string icon;
};

// Null for a kind that does not exist.
const BoosterWords* WordsOf(BoosterId kind) {
  // The order is that of BoosterId, because the position is the kind less one. The two spellings
  // differ for some kinds, such as POINTCRUSH and PointCrash, so neither can be made from the
  // other.
  static const BoosterWords kWords[] = {
      {"MISSILEBOMB", "MissileBomb"},
      {"FENNICKDOUBLE", "FennickDouble"},
      {"RIRIVOBALL", "RirivoBall"},
      {"SCOREUP", "ScoreUp"},
      {"FENNICKCHARGE", "FennickCharge"},
      {"MOVEPLUS", "MovePlus"},
      {"POINTCRUSH", "PointCrash"},
      {"SIDECRUSH", "SideCrash"},
      {"FALLCRUSH", "FallCrash"},
      {"COLORCRUSH", "ColorCrash"},
      {"SHUFFLE", "Shuffle"},
      {"ALLCRUSH", "AllCrash"},
  };
  // Kind 1 gives index 0 and kind 12 gives 11. A kind of 0 wraps round to the largest size_t, so
  // the one comparison below turns away numbers on both sides of the range.
  const size_t index = static_cast<size_t>(kind) - 1;
  return index < std::size(kWords) ? &kWords[index] : nullptr;
}

// True for 10101 to 10112, as the end is not part of the range. The unlimited stock from 10201 on
// does not count.
bool IsTimeLimited(AnyId item) { return item.IsIn(Id::FreeBoosterMissileBomb, Id::FreeBooster_Max); }

template <class Table>
auto* EntryOf(const std::shared_ptr<Table>& table, int id) {
  // A null table and an id that is not listed both give null. The pointer leads into the table's
  // own data, so it lasts no longer than that entry.
  const bool listed = table && table->datas.contains(id);
  return listed ? &table->datas.at(id) : nullptr;
}

template <class Table>
std::string NameIn(const std::shared_ptr<Table>& table, int id) {
  const auto* entry = EntryOf(table, id);
  return entry ? entry->LocalizedName() : "";
}

// What the keys of an item's name and description end in. Empty for stars, boosters and unique items.
std::string SupplyWord(AnyId item) {
  if (item.id() == Id::PaidCoin || item.id() == Id::FreeCoin) return "COIN";
  if (item.id() == Id::Life) return "HEART";
  if (item.id() == Id::Film) return "FILM";
  switch (item.id()) {
    case Id::Immediately_Fennick: return "PIECE_FENNICK";
    case Id::Immediately_Missile: return "PIECE_MISSILE";
    case Id::Immediately_Bomb: return "PIECE_BOMB";
    case Id::Immediately_RirivoBall: return "PIECE_RIRIVOBALL";
    default: break;
  }
  return IsInfinityHeart(item) ? fmt::format("INFINITELIFE{}", InfinityHeartSecond(item)) : "";
}

std::string NameOf(AnyId item) {
  if (IsPartner(item)) return NameIn(Masters().mPartnerDatas, item);
  if (IsPlayerIcon(item)) return NameIn(Masters().mPlayerIconDatas, item);
  if (IsPhotoframe(item)) return NameIn(Masters().mPhotoFrameDatas, item);
  if (item.id() == Id::Star) return GetWording("ITEM_STAR");
  if (item.id() == Id::JorvelStar) return GetWording("ITEM_JORVELSTAR");
  // 10102 and 10202 both give kind 2 and the key ITEM_BOOSTERNAME_FENNICKDOUBLE, but only 10102
  // gets _FREE after it. WordsOf is not null here, because the three booster ranges yield kinds 1
  // to 12.
  if (const auto kind = Define::Item::ItemIdToBoosterIdTbl(item)) {
    return GetWording("ITEM_BOOSTERNAME_" + WordsOf(*kind)->wording + (IsTimeLimited(item) ? "_FREE" : ""));
  }
  const std::string word = SupplyWord(item);
  return word.empty() ? "" : GetWording("ITEM_" + word);
}

std::string DescriptionOf(AnyId item) {
  // The last two digits are the kind in all three stocks, so 10001, 10101 and 10201 share one
  // description.
  if (item.id() >= Id::PaidBoosterMissileBomb && item.id() <= Id::FreeUnlimitedBooster_Max) {
    return GetBoosterUseDescription(static_cast<BoosterId>(item % 100));
  }
  if (IsPartner(item)) return GetWording("ITEM_USEDESCRIPTION_PARTNER");
  if (IsPlayerIcon(item)) return GetWording("ITEM_USEDESCRIPTION_ICON");
  if (IsPhotoframe(item)) return GetWording("ITEM_USEDESCRIPTION_FRAME");
  const std::string word = SupplyWord(item);
  return word.empty() ? "" : GetWording("ITEM_USEDESCRIPTION_" + word);
}

std::string BoosterText(const std::string& prefix, BoosterId kind, std::string_view unknownKey) {
  // A kind without words and a wording that comes back empty end alike, in the text of unknownKey.
  const std::string text = WordsOf(kind) ? GetWording(prefix + WordsOf(kind)->wording) : "";
  return text.empty() ? GetWording(unknownKey) : text;
}

IconName Hud(std::string sprite) { return {Key::HudAtlas, std::move(sprite)}; }
IconName Mail(const std::string& source) { return {Key::MailAtlas, "Mail_icon_from" + source}; }
IconName UnknownIcon() { return Hud("IconUnknown"); }

template <class Table>
IconName IconIn(const std::shared_ptr<Table>& table, int id, Key atlas, std::string_view prefix) {
  const auto* entry = EntryOf(table, id);
  // The number is padded to five digits: an entry 7 would end in 00007, while 20001 stays as it
  // is.
  return entry ? IconName{atlas, fmt::format("{}{:05}", prefix, entry->id)} : UnknownIcon();
}

// Keyed by the sprite's name without its atlas, so a name must be unique across the atlases used
// here.
struct SpriteCache {
  std::map<std::string, std::shared_ptr<Sprite>> cacheSprites;
};

auto& Sprites() { return GameStatic<SpriteCache>().cacheSprites; }

// An atlas that has not come leaves no entry, so that the next request tries again.
std::shared_ptr<Sprite> Remember(const std::string& name, const std::shared_ptr<SpriteAtlas>& atlas) {
  if (Sprites().contains(name)) return Sprites()[name];
  return atlas ? Sprites()[name] = atlas->GetSprite(name) : nullptr;
}

}  // namespace

std::string GetName(AnyId item, bool returnEmpty) {
  const std::string name = NameOf(item);
  return name.empty() && !returnEmpty ? GetWording("ITEM_UNKNOWN") : name;
}

std::string GetItemUseDescription(AnyId item, bool returnEmpty) {
  const std::string text = DescriptionOf(item);
  return text.empty() && !returnEmpty ? GetWording("ITEM_USEDESCRIPTION_UNKNOWN") : text;
}

std::string GetBoosterName(BoosterId kind) { return BoosterText("ITEM_BOOSTERNAME_", kind, "ITEM_UNKNOWN"); }

std::string GetBoosterUseDescription(BoosterId kind) {
  return BoosterText("ITEM_USEDESCRIPTION_", kind, "ITEM_USEDESCRIPTION_UNKNOWN");
}

std::string ConvertInfinityHeartAbbreviationText(AnyId item) {
  constexpr int kHour = 60;
  const int minutes = InfinityHeartSecond(item);
  if (minutes == 0) return "";
  // The value counts as minutes: 60 still reads as 60 minutes, while 120 becomes 2 hours. The
  // division drops any part of an hour.
  if (minutes <= kHour) return Format(GetWording("COMMON_MINUTE_ABBREVIATION"), minutes);
  return Format(GetWording("COMMON_HOUR_ABBREVIATION"), minutes / kHour);
}

// forListDisplay picks another picture for hearts, coins, film and stars only. An item that
// nothing below matches gets the unknown icon.
IconName GetIconSpriteKeyAndName(AnyId item, bool forListDisplay) {
  if (IsPartner(item)) return IconIn(Masters().mPartnerDatas, item, Key::PartnerIconAtlas, "IconPartner");
  if (IsPlayerIcon(item)) return IconIn(Masters().mPlayerIconDatas, item, Key::PlayerIconAtlas, "IconPlayer");
  if (IsPhotoframe(item)) return IconIn(Masters().mPhotoFrameDatas, item, Key::PhotoFrameIconAtlas, "PhotoFrame");
  if (IsInfinityHeart(item)) return Hud(forListDisplay ? "NB_Heartinfinite" : "HeartIconInfinite");
  if (const auto kind = Define::Item::ItemIdToBoosterIdTbl(item)) {
    return Hud("IconBooster" + WordsOf(*kind)->icon + (IsTimeLimited(item) ? "Limit" : ""));
  }
  switch (item.id()) {
    case Id::PaidCoin:
    case Id::FreeCoin: return Hud(forListDisplay ? "NB_CoinLarge" : "CoinLarge");
    case Id::Life: return Hud(forListDisplay ? "NB_HeartLarge" : "HeartLarge");
    case Id::Film: return Hud(forListDisplay ? "NB_IconFilm" : "IconFilm");
    case Id::Star: return forListDisplay ? Mail("StarN") : Hud("StarSmall");
    case Id::JorvelStar: return forListDisplay ? Mail("StarJ") : Hud("StarSmallJorvel");
    case Id::Immediately_Fennick: return Hud("icon_piece_fennick_yellow");
    case Id::Immediately_Missile: return Hud("icon_piece_stripe_vertical");
    case Id::Immediately_Bomb: return Hud("icon_piece_bomb");
    case Id::Immediately_RirivoBall: return Hud("icon_piece_mirrorballc_red");
    case Id::GrantStageDay: return Mail("Day");
    case Id::GrantStageNight: return Mail("Night");
    case Id::GrantStageJorvel: return Mail("Jorvel");
    case Id::GrantMissionCity:
    case Id::GrantMissionDaily:
    case Id::GrantMissionBeginner: return Mail("ToDo");
    case Id::GrantCountry: return Mail("Country");
    default: return UnknownIcon();
  }
}

std::shared_ptr<Sprite> GetIconSprite(AnyId item, bool forListDisplay) {
  const IconName icon = GetIconSpriteKeyAndName(item, forListDisplay);
  // Answers at once: with no atlas at hand the result is null, unless the sprite was remembered
  // before.
  return Remember(icon.sprite, ResManager::Instance().GetAddressableCacheAsset<SpriteAtlas>(icon.atlas));
}

// With a cached sprite, finished runs before this function returns, so the caller must have its
// own state ready first. Otherwise it runs when the load answers, with null if no atlas came.
void GetIconSprite(AnyId item, Callback<std::shared_ptr<Sprite>> finished, bool forListDisplay) {
  const IconName icon = GetIconSpriteKeyAndName(item, forListDisplay);
  if (Sprites().contains(icon.sprite)) return finished(Sprites()[icon.sprite]);
  // The captures are copies, as the locals may be gone when the atlas arrives. Remember looks in
  // the cache again, since another request may have stored the sprite meanwhile.
  ResManager::Instance().AddressableLoadAsset<SpriteAtlas>(
      icon.atlas, [icon, finished](std::shared_ptr<SpriteAtlas> atlas) { finished(Remember(icon.sprite, atlas)); });
}

void ClearSpriteCache() { Sprites().clear(); }

}  // namespace jorvel::ItemHelper
