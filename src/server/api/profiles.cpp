// What players tell about themselves, and how they find one another.

#include "engine/codec/byte_text.h"
#include "server/accounts.h"
#include "server/identifiers.h"
#include "wire/account_records.h"

namespace jorvel::server {
namespace {

// Stores what players say about themselves, and picks other players to show them: by friend code,
// as recommendations, or as people on the map. Writes go to the caller's own account only. The
// name rules sit in IsAllowedName, which serves both the check made beforehand and the saving of
// the profile, so that a new name gets the same verdict from both.
constexpr size_t kMaxNameSize = 96;
// Counted in hex digits, two to a byte, so 2,097,152 of them hold a photo of 1 MiB.
constexpr size_t kMaxBestShotSize = size_t{2} << 20;
constexpr int kRecommendedPlayers = 10;
constexpr int kStayersPerCity = 10;
constexpr int kMaxStayers = 100;

bool IsAllowedName(const Call& call, std::string_view name) {
  // The byte is taken as unsigned; where char is signed, the bytes of a kana would be below zero
  // and pass for control characters.
  const auto isControl = [](unsigned char c) { return c < ' '; };
  // The limit is in bytes, so a name of kana, three bytes each in UTF-8, ends at 32 characters.
  return !name.empty() && name.size() <= kMaxNameSize && std::ranges::none_of(name, isControl) &&
         !call.content.HasForbiddenWord(name);
}

NgWordCheckResponse GetWordsCheck(Call& call) {
  NgWordCheckResponse response;
  response.IsOk = IsAllowedName(call, call.Query("Word"));
  return response;
}

// Other players' games keep the photo in a file of this name, so it must be plain, and nobody else's.
bool IsOwnBestShotHash(std::string_view hash, std::string_view friendId) {
  return hash.starts_with(friendId) && IsPlainBestShotHash(hash);
}

ResponseBase PutMeProfile(Call& call) {
  const auto request = call.Body<UserInfoUpdateRequest>();
  const UserInfoResponse former = ProfileOf(call, call.account);
  // An unchanged name is not checked again, so a player whose name has since become forbidden can
  // still change the icon or the partner.
  Require(request.Name == former.Name || IsAllowedName(call, request.Name), "this name cannot be used");
  call.db.Run("UPDATE profiles SET Name = ?2, IconID = ?3, PartnerID = ?4 WHERE account = ?1",
              {call.account, request.Name, request.IconID, request.PartnerID});
  if (!request.BestShot) return {};

  Require(request.BestShot->size() <= kMaxBestShotSize && FromHex(*request.BestShot), "BestShot is no snapshot");
  // A missing hash becomes an empty one, which does not start with the friend code, so a photo
  // without a name is refused.
  const std::string hash = request.BestShotHash.value_or("");
  Require(IsOwnBestShotHash(hash, former.FriendID),
          "BestShotHash must be a plain name that starts with the friend code");
  call.db.Run("UPDATE profiles SET BestShotHash = ?2 WHERE account = ?1", {call.account, hash});
  call.db.Run("REPLACE INTO best_shots VALUES(?1, ?2)", {call.account, *request.BestShot});
  return {};
}

// The id itself is of no use here and is not kept. The game sends one only with the player's consent.
ResponseBase PutMeIdfa(Call& call) {
  if (!call.Body<IdfaUpdateRequest>().IDFA.empty()) {
    call.db.Run("UPDATE accounts SET refuses_data = 0 WHERE id = ?1", {call.account});
  }
  return {};
}

ResponseBase PostAgreementCollectDataRefuse(Call& call) {
  call.db.Run("UPDATE accounts SET refuses_data = 1 WHERE id = ?1", {call.account});
  return {};
}

ResponseBase PutMeCountry(Call& call) {
  call.db.Run("UPDATE accounts SET country = ?2 WHERE id = ?1",
              {call.account, call.Body<CountryUpdateRequest>().CountryID});
  return {};
}

UserInfoResponse GetUsersSearch(Call& call) {
  const Value found = call.db.Scalar("SELECT id FROM players WHERE friend_id = ?1", {call.Query("FriendID")});
  // An unknown code gets an empty profile, not a refusal.
  return found.IsNull() ? UserInfoResponse() : ProfileOf(call, found.AsInt64());
}

BestShotDataResponse GetUsersBestShot(Call& call) {
  const Value shot =
      call.db.Scalar("SELECT shot FROM best_shots WHERE account = ?1", {AccountOfFriendId(call.db, call.arguments[0])});
  BestShotDataResponse response;
  if (!shot.IsNull()) response.BestShot = shot.AsString();
  return response;
}

// People who have played within a week come first. Multiplying the ids, modulo a prime, shuffles them by the minute.
UserListResponse GetUsersRecommend(Call& call) {
  constexpr int kPrime = 1'000'003;
  // The factor lies between 1 and 1,000,002; at zero all keys would be equal and nothing would be
  // shuffled. With a factor of 500, id 2 gets the key 1000 and id 2001 gets 1,000,500 % 1,000,003
  // = 497, so 2001 comes first.
  const uint64_t shuffle = 1 + Scramble({call.account, call.now / 60}) % (kPrime - 1);
  UserListResponse response;
  // Friends and players with a request pending in either direction are left out, since a new
  // request to them would be refused. Computer players never count as recent here and so sort with
  // the long absent.
  response.Users = ProfilesOf(
      call, call.db.Column("SELECT id FROM players WHERE id != ?1"
                           " AND id NOT IN (SELECT friend FROM friends WHERE account = ?1)"
                           " AND id NOT IN (SELECT receiver FROM friend_requests WHERE sender = ?1)"
                           " AND id NOT IN (SELECT sender FROM friend_requests WHERE receiver = ?1)"
                           " ORDER BY computer IS NULL AND LastLogin > ?2 DESC, id * ?3 % ?4 LIMIT ?5",
                           {call.account, call.now - 7 * kSecondsPerDay, shuffle, kPrime, kRecommendedPlayers}));
  return response;
}

// The game fills every city's map from one reply, so this has a few players of each, the nearest cities first.
std::vector<UserInfoResponse> Stayers(Call& call, int32_t city, bool night) {
  // The city is the stage id without its last three digits, cut to three digits: 12034567 gives
  // 12034, then 34. Within a city friends come first, then the latest logins. Seen from city 5 the
  // order is 5, 4, 6, 3, 7, as equal distances go by the lower number. With ten players in each
  // city the limit of 100 is reached after ten cities.
  return ProfilesOf(
      call,
      call.db.Column(
          "WITH placed AS (SELECT id, LastLogin, iif(?2, LatestNightModeStageID, LatestClearStageID) / 1000 % 1000"
          "  AS city, id IN (SELECT friend FROM friends WHERE account = ?1) AS known FROM players WHERE id != ?1),"
          " ranked AS (SELECT id, city, row_number() OVER (PARTITION BY city ORDER BY known DESC, LastLogin DESC, id)"
          "  AS place FROM placed WHERE city > 0)"
          " SELECT id FROM ranked WHERE place <= ?4 ORDER BY abs(city - ?3), city, place LIMIT ?5",
          {call.account, int{night}, city, kStayersPerCity, kMaxStayers}));
}

MapStayerListResponse GetMapsStayers(Call& call) {
  const int32_t city = Call::Number(call.arguments[0]);
  MapStayerListResponse response;
  response.DayModeUsers = Stayers(call, city, false);
  response.NightModeUsers = Stayers(call, city, true);
  return response;
}

// This endpoint has no record of its own.
ResponseBase GetMapsLatest(Call&) { return {}; }

}  // namespace

std::vector<Route> ProfileRoutes() {
  using enum wire::API;
  return {{GETWORDSCHECK, GetWordsCheck},
          {PUTMEPROFILE, PutMeProfile},
          {PUTMEIDFA, PutMeIdfa},
          {POSTAGREEMENTCOLLECTDATAREFUSE, PostAgreementCollectDataRefuse},
          {PUTMECOUNTRY, PutMeCountry},
          {GETUSERSSEARCH, GetUsersSearch},
          {GETUSERSBESTSHOT, GetUsersBestShot},
          {GETUSERSRECOMMEND, GetUsersRecommend},
          {GETMAPSSTAYERS, GetMapsStayers},
          {GETMAPSLATEST, GetMapsLatest}};
}

}  // namespace jorvel::server
