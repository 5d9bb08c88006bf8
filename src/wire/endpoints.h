// The game server's endpoints: where each lies and which statuses it answers with. The client builds its requests from
// these rows and the server its routes.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace jorvel::wire {

inline constexpr std::string_view kSessionHeader = "JORVEL-SESSION-ID";
// A login answered with the value "review" comes from a server that is set up for a store's review.
inline constexpr std::string_view kEnvironmentHeader = "x-qel-environment";

enum class API : int32_t {
  POSTLOGIN = 0,
  PUTLOGINACK = 1,
  GETLOGINBONUSES = 2,
  POSTLOGINBONUSESACK = 3,
  PUTMEPROFILE = 4,
  PUTMEIDFA = 5,
  PUTMECOUNTRY = 6,
  GETWORDSCHECK = 7,
  POSTAGREEMENTCOLLECTDATAREFUSE = 9,
  GETGAMEDATAVERIFY = 10,
  GETGAMEDATABACKUP = 11,
  PUTGAMEDATABACKUP = 12,
  POSTGAMEDATATRANSACTIONSTART = 13,
  POSTGAMEDATATRANSACTIONFINISH = 14,
  PUTGAMEDATATRANSACTIONBACKUP = 15,
  GETGAMEDATARECOVER = 16,
  POSTTERMINALBACKUPCODE = 17,
  POSTTERMINALRESTORESTART = 18,
  POSTTERMINALRESTOREFINISH = 19,
  GETSCHEDULES = 20,
  GETFRIENDS = 21,
  PUTFRIENDSCANCEL = 22,
  GETUSERSRECOMMEND = 23,
  GETUSERSSEARCH = 24,
  GETUSERSBESTSHOT = 25,
  GETFRIENDREQUESTSFROMME = 26,
  GETFRIENDREQUESTSTOME = 27,
  POSTFRIENDREQUESTSFROMMESEND = 28,
  PUTFRIENDREQUESTSFROMMECANCEL = 29,
  PUTFRIENDREQUESTSTOMEACCEPT = 30,
  PUTFRIENDREQUESTSTOMEREFUSE = 31,
  GETMAPSLATEST = 32,
  GETMAPSSTAYERS = 33,
  PUTSTAGESSCORES = 34,
  GETSTAGESRANKING = 35,
  GETMAILS = 36,
  POSTMAILSACK = 37,
  POSTGIFTS = 38,
  GETEVENTSPRESENTCARNIVALPOINTS = 39,
  POSTEVENTSPRESENTCARNIVALPOINTS = 40,
  POSTJORVELRANKINGMATCHING = 41,
  GETJORVELRANKINGPOINTS = 42,
  POSTJORVELRANKINGPOINTS = 43,
  GETVERSIONCHECK = 48,
  POSTACTIONLOG = 49,
  GETDEBUGSGAMEDATABACKUP = 50,
  PUTDEBUGSGAMEDATABACKUP = 51,
};

enum class Method { Get, Post, Put };

// What comes before an endpoint's path: "/api/v1040" or "/api".
enum class Base { Versioned, Unversioned };

struct Endpoint {
  API api;
  std::string_view name;
  Method method;
  // {0} and {1} stand for arguments, each a whole segment.
  std::string_view path;
  // The statuses whose body is the endpoint's own record, and those whose body is an ErrorResponse.
  std::vector<int> recordStatuses = {200};
  std::vector<int> errorStatuses = {400, 401, 500, 503};
  Base base = Base::Versioned;
};

std::span<const Endpoint> Endpoints();
const Endpoint& EndpointOf(API api);

}  // namespace jorvel::wire
