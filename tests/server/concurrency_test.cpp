// Requests at once: what only reads goes on beside the writer, and the requests that write meanwhile share a commit,
// each undone alone when it fails.
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <future>
#include <latch>
#include <thread>

#include "engine/codec/json.h"
#include "server/service.h"
#include "support/stand_in_test.h"
#include "tools/bake/yaml.h"

namespace jorvel::server {
namespace {

using testing::ElementsAre;
using testing::UnorderedElementsAre;

// Far longer than a request here takes.
constexpr auto kPatience = std::chrono::seconds(30);

class ServerConcurrencyTest : public StandInTest {
 protected:
  ServerConcurrencyTest() {
    const std::string login = R"({"Uuid":"ann"})";
    const Reply reply = mService.Answer({.method = wire::Method::Post, .path = "/api/v1040/login", .body = login});
    mSession = ParseJson(reply.body)["SessionID"].AsString();
    mService.Read([&](Context& context) { mAccount = context.db.Scalar("SELECT id FROM accounts").AsInt64(); });
  }

  Reply Recover() { return mService.Answer({.path = "/api/v1040/gamedata/recover", .session = mSession}); }

  void Log(Context& context, const std::string& name) {
    context.db.Run("INSERT INTO action_logs(account, time, name, body) VALUES(?1, 0, ?2, '')", {mAccount, name});
  }

  std::vector<std::string> Logged() {
    std::vector<std::string> names;
    mService.Read([&](Context& context) {
      for (const Value& name : context.db.Column("SELECT name FROM action_logs ORDER BY id")) {
        names.push_back(name.AsString());
      }
    });
    return names;
  }

  // Runs `work` on the writer, and the others meanwhile, so that they wait for the next batch together.
  void WhileWriting(const std::function<void(Context&)>& work, const std::vector<std::function<void(Context&)>>& others,
                    std::vector<std::exception_ptr>& thrown) {
    thrown.assign(others.size(), nullptr);
    std::vector<std::jthread> threads;
    mService.Transact([&](Context& context) {
      for (size_t i = 0; i < others.size(); ++i) {
        threads.emplace_back([&, i] {
          try {
            mService.Transact(others[i]);
          } catch (...) {
            thrown[i] = std::current_exception();
          }
        });
      }
      const auto giveUp = std::chrono::steady_clock::now() + kPatience;
      while (mService.WritesWaiting() < others.size() && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::yield();
      }
      work(context);
    });
  }

  Service mService{{.dataFolder = mFolder / "alone", .contentFolder = mOptions.contentFolder}};
  std::string mSession;
  AccountId mAccount = 0;
};

TEST_F(ServerConcurrencyTest, WhatOnlyReadsIsAnsweredWhileAWriteIsUnderWay) {
  std::optional<Reply> read;
  std::future<Reply> answer;
  mService.Transact([&](Context& context) {
    Log(context, "under way");
    answer = std::async(std::launch::async, [&] { return Recover(); });
    // One server at a time would answer it only after this transaction.
    if (answer.wait_for(kPatience) == std::future_status::ready) read = answer.get();
  });
  ASSERT_TRUE(read);
  EXPECT_EQ(read->status, 200);
  EXPECT_THAT(Logged(), ElementsAre("under way"));
}

// A read beyond the most that may hold a reading connection at once waits for one to be given back, so that the files
// which the server leaves aside for them are enough.
TEST_F(ServerConcurrencyTest, AReadBeyondTheMostWaitsForAReadingConnection) {
  std::latch holding(Service::kMostReaders);
  std::latch release(1);
  std::atomic<bool> lateRead = false;
  {
    std::vector<std::jthread> readers;
    for (size_t i = 0; i < Service::kMostReaders; ++i) {
      readers.emplace_back([&] {
        mService.Read([&](Context&) {
          holding.count_down();
          release.wait();
        });
      });
    }
    holding.wait();
    readers.emplace_back([&] { mService.Read([&](Context&) { lateRead = true; }); });
    // Ample for a read that needs no wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(lateRead) << "it took a reading connection beyond the most";
    release.count_down();
  }
  EXPECT_TRUE(lateRead);
}

// A reading connection that could not be opened, as when the process has no file left, is not counted among those
// open: as many such failures as the most leave a later read free to open one.
TEST_F(ServerConcurrencyTest, AReadingConnectionThatCouldNotBeOpenedIsNotCounted) {
  Service service({.dataFolder = mFolder / "limited", .contentFolder = mOptions.contentFolder});
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &before), 0);
  {
    // The lowest free descriptor, so that the next file opened is past the limit.
    const int lowest = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(lowest, 0);
    ::close(lowest);
    rlimit none = before;
    none.rlim_cur = lowest;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &none), 0);
    for (size_t i = 0; i < Service::kMostReaders; ++i) EXPECT_THROW(service.Read([](Context&) {}), DatabaseError) << i;
    setrlimit(RLIMIT_NOFILE, &before);
  }
  auto later = std::async(std::launch::async, [&] { service.Read([](Context&) {}); });
  ASSERT_EQ(later.wait_for(kPatience), std::future_status::ready);
  EXPECT_NO_THROW(later.get());
}

// Each request of a batch that throws is undone alone; the others are committed, once.
TEST_F(ServerConcurrencyTest, ARequestThatFailsInABatchIsUndoneAlone) {
  struct Case {
    std::string_view name;
    std::function<void(Context&)> fail;
  };
  const std::vector<Case> cases = {
      {"refused", [](Context&) { throw Refusal{.message = "no"}; }},
      {"faulty", [](Context&) { throw std::runtime_error("a fault"); }},
      // What it would note of itself fails too.
      {"noted",
       [](Context&) {
         throw Refusal{.message = "no", .note = [](Database&) { throw std::runtime_error("a fault in the note"); }};
       }},
      // The database's failure undoes the whole batch, and each request runs again alone.
      {"database",
       [](Context& context) {
         context.db.Run("INSERT INTO action_logs(account, time, name, body) VALUES(999, 0, '', '')");
       }},
  };
  for (const Case& failure : cases) {
    const std::string before = std::string(failure.name) + " before";
    const std::string after = std::string(failure.name) + " after";
    std::vector<std::exception_ptr> thrown;
    WhileWriting([&](Context& context) { Log(context, std::string(failure.name) + " first"); },
                 {[&](Context& context) { Log(context, before); },
                  [&](Context& context) {
                    Log(context, std::string(failure.name));
                    failure.fail(context);
                  },
                  [&](Context& context) { Log(context, after); }},
                 thrown);
    EXPECT_FALSE(thrown[0]) << failure.name;
    EXPECT_TRUE(thrown[1]) << failure.name;
    EXPECT_FALSE(thrown[2]) << failure.name;
    std::vector<std::string> logged = Logged();
    std::erase_if(logged, [&](const std::string& name) { return !name.starts_with(failure.name); });
    EXPECT_THAT(logged, UnorderedElementsAre(std::string(failure.name) + " first", before, after)) << failure.name;
  }
}

// The attempt and its count are one step, so that guesses sent at once meet the limit one after another.
TEST_F(ServerConcurrencyTest, WrongCodesSentAtOnceAreCountedBeforeTheNext) {
  const std::string victim = R"({"Uuid":"bob"})";
  const std::string supportId =
      ParseJson(
          mService.Answer({.method = wire::Method::Post, .path = "/api/v1040/login", .body = victim}).body)["SupportID"]
          .AsString();
  const std::string guess = fmt::format(R"({{"SupportID":"{}","BackupCode":"GUESS"}})", supportId);
  constexpr size_t kGuesses = 8;
  std::vector<Reply> replies(kGuesses);
  {
    std::vector<std::jthread> guessers;
    mService.Transact([&](Context&) {
      for (Reply& reply : replies) {
        guessers.emplace_back([&] {
          reply = mService.Answer({.method = wire::Method::Post,
                                   .path = "/api/v1040/terminal/restore/start",
                                   .session = mSession,
                                   .body = guess});
        });
      }
      const auto giveUp = std::chrono::steady_clock::now() + kPatience;
      while (mService.WritesWaiting() < kGuesses && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::yield();
      }
    });
  }
  for (const Reply& reply : replies) EXPECT_EQ(ParseJson(reply.body)["Code"].AsInt(), ErrorCode::kWrongTransferCode);
  int64_t counted = 0;
  mService.Read([&](Context& context) {
    counted = context.db.Scalar("SELECT count(*) FROM wrong_codes WHERE account = ?1", {mAccount}).AsInt64();
  });
  // Five wrong codes, and the rest refused without a look at the code.
  EXPECT_EQ(counted, 5);
}

// A login whose batch the database failed runs again alone; the fetch sent again after it still hears of the day that
// the session before it was granted.
TEST_F(ServerConcurrencyTest, ALoginRunAgainCarriesTheSessionsGrantOver) {
  WriteFile(mFolder / "bonus.yaml", "loginBonuses: [{table: {GroupID: 1, Items: [{Idx: 1, ItemID: 2, ItemNum: 5}]}}]");
  Content content;
  content.Add(ReadYamlFile(mFolder / "bonus.yaml"));
  WriteFile(mFolder / "bonus" / Content::kFile, AsText(ToMessagePack(content)));
  Service service(
      {.dataFolder = mFolder / "bonus", .contentFolder = mFolder / "bonus", .clock = [] { return kStart; }});
  const auto login = [&](const std::string& session) {
    return ParseJson(service
                         .Answer({.method = wire::Method::Post,
                                  .path = "/api/v1040/login",
                                  .session = session,
                                  .body = R"({"Uuid":"ann"})"})
                         .body)["SessionID"]
        .AsString();
  };
  const auto granted = [&](const std::string& session) {
    const Value answer = ParseJson(service.Answer({.path = "/api/v1040/login/bonuses", .session = session}).body);
    return answer["LoginBonus"].AsArray().at(0)["NowGranted"].AsBool();
  };
  const std::string first = login("");
  ASSERT_TRUE(granted(first));

  std::string again;
  {
    std::vector<std::jthread> requests;
    service.Transact([&](Context&) {
      const auto waitFor = [&](size_t writes) {
        const auto giveUp = std::chrono::steady_clock::now() + kPatience;
        while (service.WritesWaiting() < writes && std::chrono::steady_clock::now() < giveUp) {
          std::this_thread::yield();
        }
      };
      requests.emplace_back([&] { again = login(first); });
      waitFor(1);
      requests.emplace_back([&] {
        EXPECT_ANY_THROW(service.Transact([](Context& context) {
          context.db.Run("INSERT INTO action_logs(account, time, name, body) VALUES(999, 0, '', '')");
        }));
      });
      waitFor(2);
    });
  }
  ASSERT_FALSE(again.empty());
  EXPECT_TRUE(granted(again));
}

}  // namespace
}  // namespace jorvel::server
