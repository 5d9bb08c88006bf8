// The stand-in server's random failures, which the driver switches on to play through a bad network.
#include "engine/http/http.h"
#include "support/stand_in_test.h"

namespace jorvel::server {
namespace {

using testing::Each;
using testing::Eq;
using testing::IsSupersetOf;

using RandomFailuresTest = StandInTest;

// How the fault would end a request whose answer was `{"Users":[]}`.
std::string Describe(const HttpFault& fault) {
  if (fault.outcome) {
    return fmt::format("{}{}", fault.outcome == HttpOutcome::TimedOut ? "time-out" : "reset",
                       fault.reachesServer ? " after" : " before");
  }
  if (!fault.spoil) return "none";
  HttpResponse response{.outcome = HttpOutcome::Finished, .status = 200, .body = ToBytes(R"({"Users":[]})")};
  fault.spoil(response);
  if (response.status != 200) return fmt::format("{}", response.status);
  if (std::string_view(R"({"Users":[]})").starts_with(response.text())) return "cut";
  return "garbled";
}

std::vector<std::string> Faults(const Server& server, int count) {
  const HttpRequest request{.url = server.url() + "/api/v1040/friends"};
  std::vector<std::string> faults;
  for (int i = 0; i < count; ++i) faults.push_back(Describe(server.FaultFor(request)));
  return faults;
}

TEST_F(RandomFailuresTest, FailInEveryWayAndAgainInTheSameWaysWithTheSameSeed) {
  EXPECT_THAT(Faults(*mServer, 20), Each(Eq("none")));

  mServer->SetSwitches({.randomFailures = 1, .failureSeed = 7});
  const std::vector<std::string> first = Faults(*mServer, 200);
  EXPECT_THAT(first, IsSupersetOf({"time-out before", "time-out after", "reset before", "reset after", "500", "503",
                                   "401", "garbled", "cut"}));
  EXPECT_THAT(Describe(mServer->FaultFor({.url = "http://elsewhere.test/api/v1040/friends"})), Eq("none"));

  mServer->SetSwitches({});
  mServer->SetSwitches({.randomFailures = 1, .failureSeed = 7});
  EXPECT_EQ(Faults(*mServer, 200), first);
  mServer->SetSwitches({.randomFailures = 1, .failureSeed = 8});
  EXPECT_NE(Faults(*mServer, 200), first);

  mServer->SetSwitches({.randomFailures = 0.25, .failureSeed = 7});
  const std::vector<std::string> some = Faults(*mServer, 400);
  EXPECT_NEAR(std::ranges::count(some, "none"), 300, 40);
}

// The maintenance answer sends the player to the title, which a script cannot always follow: the other kinds can come
// without it, as every way can come alone.
TEST_F(RandomFailuresTest, FailOnlyInTheWaysAllowed) {
  constexpr auto kAllBut503 = Switches::kEveryFailure & ~(1u << static_cast<int>(Failure::Maintenance));
  mServer->SetSwitches({.randomFailures = 1, .failureSeed = 7, .failureKinds = kAllBut503});
  const std::vector<std::string> faults = Faults(*mServer, 200);
  EXPECT_THAT(faults, testing::Not(testing::Contains("503")));
  EXPECT_THAT(faults, IsSupersetOf({"time-out before", "reset after", "500", "401", "garbled", "cut"}));

  mServer->SetSwitches({.randomFailures = 1, .failureSeed = 7, .failureKinds = 1u << static_cast<int>(Failure::Cut)});
  EXPECT_THAT(Faults(*mServer, 20), Each(Eq("cut")));
}

}  // namespace
}  // namespace jorvel::server
