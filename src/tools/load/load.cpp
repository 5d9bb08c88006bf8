#include "tools/load/load.h"

#include <fmt/format.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <latch>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <thread>

#include "engine/codec/json.h"
#include "server/server.h"
#include "tools/load/dawdlers.h"
#include "wire/endpoints.h"
#include "wire/social_records.h"

namespace jorvel {
namespace {

using Steady = std::chrono::steady_clock;
constexpr size_t kFaultsKept = 20;
constexpr std::string_view kSecret = "secret-";

struct Reply {
  int status = 0;
  std::string text;
  Value record;

  int code() const {
    if (status / 100 == 2 || !record.IsMap()) return 0;
    const Value& code = record["Code"];
    return code.IsNull() ? 0 : code.AsInt();
  }
};

// What all the players share: the tally, and what each has made public to the others.
struct Shared {
  explicit Shared(int clients) : friendIds(clients), transactions(clients), ready(clients) {}

  std::string url;
  Steady::time_point deadline;
  std::vector<std::string> friendIds;
  std::mutex mutex;
  std::vector<std::string> transactions;
  std::latch ready;

  std::atomic<int64_t> requests = 0;
  std::atomic<int64_t> errors = 0;
  std::atomic<int64_t> lostWrites = 0;
  std::atomic<int64_t> leaks = 0;
  std::atomic<int64_t> giftsSent = 0;
  std::vector<std::string> faults;

  void Fault(std::atomic<int64_t>& counter, std::string line) {
    ++counter;
    const std::scoped_lock lock(mutex);
    if (faults.size() < kFaultsKept) faults.push_back(std::move(line));
  }
};

class Player {
 public:
  // A refused player logs in without an installation id.
  Player(Shared& shared, int number, uint32_t seed, bool refused)
      : mShared(shared),
        mNumber(number),
        mInstallation(refused ? "" : fmt::format("load-{}-{}", seed, number)),
        mRandom(seed * 7919u + static_cast<uint32_t>(number)) {}

  void Join() {
    const Reply login = Expect("POST", "/login", WriteJson(Value::Map{{"Uuid", mInstallation}}), {200, 201});
    if (login.status / 100 == 2) {
      mSession = login.record["SessionID"].AsString();
      mShared.friendIds[mNumber] = login.record["FriendID"].AsString();
      Expect("PUT", "/login/ack", WriteJson(Value::Map{{"Uuid", mInstallation}}), {200});
    }
  }

  // A player that could not log in plays no part, and has no data for others to reach.
  bool joined() const { return !mSession.empty(); }

  void Play(int rounds) {
    if (!joined()) return;
    for (int round = 1; round <= rounds && Steady::now() < mShared.deadline; ++round) {
      Save(round);
      ReadBack("during the run");
      AskSomeone();
      AcceptRequests();
      SendGifts();
      CollectMail();
      TryOthersData();
    }
  }

  // After everyone has stopped.
  void Finish() {
    ReadBack("at the end");
    CollectMail();
  }

  std::set<std::string> Friends() {
    const Reply friends = Expect("GET", "/friends", "", {200});
    std::set<std::string> ids;
    if (friends.status == 200) {
      for (const Value& user : friends.record["Users"].AsArray()) ids.insert(user["FriendID"].AsString());
    }
    return ids;
  }

  const std::string& friendId() const { return mShared.friendIds[mNumber]; }
  size_t giftsReceived() const { return mGiftMails.size(); }

 private:
  std::string Mark(int round) const { return fmt::format("{}{}-{}", kSecret, mNumber, round); }

  static Value Blocks(const std::string& body) {
    return Value::Array{Value::Map{{"DataTag", "MAIN"}, {"DataBody", body}}};
  }

  // Even rounds save at once, odd ones in a transaction of two steps.
  void Save(int round) {
    const std::string mark = Mark(round);
    mMaybeSaved.insert(mark);
    bool saved = false;
    if (round % 2 == 0) {
      saved = Expect("PUT", "/gamedata/backup", WriteJson(Value::Map{{"Data", Blocks(mark)}}), {200}).status == 200;
    } else {
      const Reply start = Expect("POST", "/gamedata/transaction/start", "{}", {200});
      if (start.status != 200) return;
      const std::string transaction = start.record["TransactionID"].AsString();
      {
        const std::scoped_lock lock(mShared.mutex);
        mShared.transactions[mNumber] = transaction;
      }
      const Reply staged = Expect("PUT", "/gamedata/transaction/backup",
                                  WriteJson(Value::Map{{"TransactionID", transaction}, {"Data", Blocks(mark)}}), {200});
      if (staged.status != 200) return;
      saved = Expect("POST", "/gamedata/transaction/finish",
                     WriteJson(Value::Map{{"TransactionID", transaction}, {"DataTags", "MAIN"}}), {200})
                  .status == 200;
    }
    // Once a save is acknowledged, nothing older may come back.
    if (saved) mMaybeSaved = {mark};
  }

  void ReadBack(std::string_view when) {
    const Reply recovered = Expect("GET", "/gamedata/recover", "", {200});
    if (recovered.status != 200) return;
    std::string body;
    for (const Value& block : recovered.record["Data"].AsArray()) {
      if (block["DataTag"].AsString() == "MAIN") body = block["DataBody"].AsString();
    }
    if (!mMaybeSaved.contains(body)) {
      mShared.Fault(mShared.lostWrites, fmt::format("player {} read back \"{}\" {}, after saving \"{}\"", mNumber, body,
                                                    when, *mMaybeSaved.rbegin()));
    }
  }

  // Another player than this one; none when it plays alone, since its own data is no leak.
  std::optional<int> Other() {
    const int clients = static_cast<int>(mShared.friendIds.size());
    if (clients < 2) return std::nullopt;
    const int other = std::uniform_int_distribution(0, clients - 2)(mRandom);
    return other >= mNumber ? other + 1 : other;
  }

  void AskSomeone() {
    const std::optional<int> number = Other();
    if (!number) return;
    const std::string& other = mShared.friendIds[*number];
    if (other.empty()) return;
    namespace Code = Jorvel_App_API::ErrorCode;
    Expect("POST", "/friend-requests/from-me/" + other + "/send", "{}", {201},
           {Code::kAlreadyFriends, Code::kAlreadyPending, Code::kAlreadyRequesting, Code::kOwnFriendsFull,
            Code::kRequestUnavailable});
  }

  void AcceptRequests() {
    const Reply asking = Expect("GET", "/friend-requests/to-me", "", {200});
    if (asking.status != 200) return;
    namespace Code = Jorvel_App_API::ErrorCode;
    for (const Value& user : asking.record["Users"].AsArray()) {
      Expect("PUT", "/friend-requests/to-me/" + user["FriendID"].AsString() + "/accept", "{}", {200},
             {Code::kOwnFriendsFull, Code::kOtherFriendsFull, Code::kRequestUnavailable, Code::kAlreadyFriends});
    }
  }

  void SendGifts() {
    const std::set<std::string> friends = Friends();
    if (friends.empty()) return;
    Value::Array ids;
    for (const std::string& id : friends) ids.emplace_back(id);
    const Reply sent = Expect("POST", "/gifts", WriteJson(Value::Map{{"Friends", ids}}), {200});
    if (sent.status == 200) {
      mShared.giftsSent += static_cast<int64_t>(friends.size() - sent.record["CouldntSendIDList"].AsArray().size());
    }
  }

  void CollectMail() {
    const Reply mails = Expect("GET", "/mails", "", {200});
    if (mails.status != 200) return;
    for (const Value& mail : mails.record["Mails"].AsArray()) {
      if (mail["MailType"].AsInt() == Jorvel_App_API::Mail::kGift) mGiftMails.insert(mail["MailID"].AsString());
    }
    Expect("POST", "/mails/ack", "{}", {200});
  }

  // Each must be refused, and nothing of the other player's may come back.
  void TryOthersData() {
    const std::optional<int> number = Other();
    if (!number) return;
    const int other = *number;
    std::string transaction;
    {
      const std::scoped_lock lock(mShared.mutex);
      transaction = mShared.transactions[other];
    }
    if (!transaction.empty()) {
      Refused("PUT", "/gamedata/transaction/backup",
              WriteJson(Value::Map{{"TransactionID", transaction}, {"Data", Blocks(Mark(0))}}), mSession,
              "staged a block in another player's transaction");
      Refused("POST", "/gamedata/transaction/finish",
              WriteJson(Value::Map{{"TransactionID", transaction}, {"DataTags", "MAIN"}}), mSession,
              "finished another player's transaction");
    }
    // Another's friend code is not their session. One that never logged in has none.
    if (const std::string& friendCode = mShared.friendIds[other]; !friendCode.empty()) {
      Refused("GET", "/gamedata/recover", "", friendCode, "read a backup with a friend code as session");
    }
    // Without a restore under way, this is the player's own backup or nothing.
    Expect("GET", "/gamedata/backup?DataTags=MAIN", "", {200, 400});
  }

  void Refused(const std::string& method, const std::string& path, const std::string& body, const std::string& session,
               std::string_view what) {
    const Reply reply = Send(method, path, body, session);
    if (reply.status == 0 || reply.status >= 500) {
      mShared.Fault(mShared.errors, fmt::format("{} {}: {} {}", method, path, reply.status, reply.text));
    } else if (reply.status / 100 == 2) {
      mShared.Fault(mShared.leaks, fmt::format("player {} {}", mNumber, what));
    }
  }

  Reply Expect(const std::string& method, const std::string& path, const std::string& body,
               std::initializer_list<int> statuses, std::initializer_list<int> refusals = {}) {
    const Reply reply = Send(method, path, body, mSession);
    const bool expected = std::ranges::count(statuses, reply.status) > 0 ||
                          (reply.status == 400 && std::ranges::count(refusals, reply.code()) > 0);
    if (!expected) {
      mShared.Fault(mShared.errors, fmt::format("player {}: {} {}: {} {}", mNumber, method, path, reply.status,
                                                reply.text.substr(0, 200)));
    }
    return reply;
  }

  Reply Send(const std::string& method, const std::string& path, const std::string& body, const std::string& session) {
    httplib::Client client(mShared.url);
    client.set_tcp_nodelay(true);
    client.set_connection_timeout(std::chrono::seconds(10));
    client.set_read_timeout(std::chrono::seconds(30));
    httplib::Request request;
    request.method = method;
    request.path = "/api/v1040" + path;
    request.body = body;
    request.headers = {{std::string(wire::kSessionHeader), session}};
    if (!body.empty()) request.headers.emplace("Content-Type", "application/json");

    const Steady::time_point start = Steady::now();
    const httplib::Result result = client.send(request);
    mLatencies.push_back(std::chrono::duration<double, std::milli>(Steady::now() - start).count());
    ++mShared.requests;

    Reply reply;
    if (!result) {
      reply.text = httplib::to_string(result.error());
      return reply;
    }
    reply.status = result->status;
    reply.text = result->body;
    try {
      reply.record = ParseJson(reply.text);
    } catch (const std::exception&) {
      mShared.Fault(mShared.errors, fmt::format("{} {}: a reply that is not JSON", method, path));
    }
    LookForOthers(reply.text);
    return reply;
  }

  // The secrets that players save are theirs alone.
  void LookForOthers(std::string_view text) {
    const std::string own = fmt::format("{}{}-", kSecret, mNumber);
    for (size_t at = text.find(kSecret); at != std::string_view::npos; at = text.find(kSecret, at + 1)) {
      if (text.substr(at, own.size()) != own) {
        mShared.Fault(mShared.leaks, fmt::format("player {} was shown \"{}\"", mNumber, text.substr(at, 24)));
        return;
      }
    }
  }

 public:
  std::vector<double> mLatencies;

 private:
  Shared& mShared;
  const int mNumber;
  const std::string mInstallation;
  std::mt19937 mRandom;
  std::string mSession;
  // The saves that may be the stored one: the last acknowledged (at first none) and any tried since.
  std::set<std::string> mMaybeSaved = {""};
  std::set<std::string> mGiftMails;
};

double Percentile(std::vector<double>& values, double share) {
  if (values.empty()) return 0;
  const auto at = values.begin() + static_cast<ptrdiff_t>(share * static_cast<double>(values.size() - 1));
  std::ranges::nth_element(values, at);
  return *at;
}

}  // namespace

LoadReport RunLoad(const LoadOptions& options) {
  const server::Server server(
      {.dataFolder = options.dataFolder, .contentFolder = options.contentFolder, .seed = options.seed});
  Shared shared(options.clients);
  shared.url = server.url();
  std::optional<Dawdlers> dawdlers;
  if (options.idle > 0 || options.slow > 0) dawdlers.emplace(shared.url, options.idle, options.slow);

  std::vector<std::unique_ptr<Player>> players;
  for (int number = 0; number < options.clients; ++number) {
    const bool refused = number >= options.clients - options.refusedLogins;
    players.push_back(std::make_unique<Player>(shared, number, options.seed, refused));
  }
  const Steady::time_point start = Steady::now();
  // The minute starts before the players join; joining is part of it.
  shared.deadline =
      start + std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(options.seconds));
  {
    std::vector<std::jthread> threads;
    for (const auto& player : players) {
      threads.emplace_back([&, player = player.get()] {
        player->Join();
        shared.ready.arrive_and_wait();
        player->Play(options.rounds);
      });
    }
  }
  const double seconds = std::chrono::duration<double>(Steady::now() - start).count();

  size_t giftsReceived = 0;
  std::map<std::string, std::set<std::string>> friends;
  for (const auto& player : players) {
    if (!player->joined()) continue;
    player->Finish();
    giftsReceived += player->giftsReceived();
    friends[player->friendId()] = player->Friends();
  }
  for (const auto& [one, theirs] : friends) {
    for (const std::string& other : theirs) {
      if (!friends.contains(other) || !friends[other].contains(one)) {
        shared.Fault(shared.lostWrites, fmt::format("{} has {} as a friend, but not the other way", one, other));
      }
    }
  }
  if (static_cast<int64_t>(giftsReceived) != shared.giftsSent) {
    shared.Fault(shared.lostWrites,
                 fmt::format("{} gifts were sent and {} arrived", shared.giftsSent.load(), giftsReceived));
  }

  std::vector<double> latencies;
  for (const auto& player : players)
    latencies.insert(latencies.end(), player->mLatencies.begin(), player->mLatencies.end());
  LoadReport report{.requests = shared.requests,
                    .errors = shared.errors,
                    .lostWrites = shared.lostWrites,
                    .leaks = shared.leaks,
                    .seconds = seconds,
                    .dawdlersClosed = dawdlers ? dawdlers->closed() : 0,
                    .faults = shared.faults};
  report.p50Milliseconds = Percentile(latencies, 0.5);
  report.p99Milliseconds = Percentile(latencies, 0.99);
  return report;
}

std::string LoadReport::ToText() const {
  std::string text = fmt::format(
      "requests     {}\nper second   {:.0f}\nerrors       {}\nlost writes  {}\nleaks        {}\np50 ms       {:.2f}\n"
      "p99 ms       {:.2f}\n",
      requests, seconds > 0 ? static_cast<double>(requests) / seconds : 0, errors, lostWrites, leaks, p50Milliseconds,
      p99Milliseconds);
  if (dawdlersClosed > 0) text += fmt::format("dawdlers closed by the server {}\n", dawdlersClosed);
  for (const std::string& fault : faults) text += "  " + fault + "\n";
  return text;
}

std::string LoadReport::ToJson() const {
  Value::Array lines;
  for (const std::string& fault : faults) lines.emplace_back(fault);
  return WriteJson(Value::Map{{"requests", requests},
                              {"seconds", seconds},
                              {"errors", errors},
                              {"lost_writes", lostWrites},
                              {"leaks", leaks},
                              {"p50_ms", p50Milliseconds},
                              {"p99_ms", p99Milliseconds},
                              {"dawdlers_closed", dawdlersClosed},
                              {"faults", lines}}) +
         "\n";
}

}  // namespace jorvel
