// How long the server takes to refuse a transfer code aimed at a support ID that an account has, and at one that no
// account has, once twenty wrong codes have been aimed at each. A difference would tell a guesser which IDs exist. The
// requests go straight to the server's service: what HTTP adds is the same for both.

#include <fmt/format.h>

#include "engine/base/files.h"
#include "server/content.h"
#include "server/service.h"
#include "tools/bench/benchmark.h"

namespace jorvel {
namespace {

using server::Service;

constexpr int kAimedBefore = 20;
constexpr int kWrongCodesPerCaller = 5;
constexpr int kRounds = 400;
// As many as MedianMilliseconds runs before it counts.
constexpr int kWarmUpRounds = 1 + kRounds / 10;
// 2030-03-04 00:00:00 UTC.
constexpr int64_t kNow = 1898812800;

struct Player {
  std::string session;
  std::string supportId;
};

Value Answer(Service& service, wire::Method method, const std::string& path, const std::string& session,
             const std::string& body) {
  return ParseJson(
      service.Answer({.method = method, .path = "/api/v1040" + path, .session = session, .body = body}).body);
}

Player Join(Service& service, const std::string& installation) {
  const std::string device = WriteJson(Value::Map{{"Uuid", installation}});
  const Value login = Answer(service, wire::Method::Post, "/login", "", device);
  Player player{login["SessionID"].AsString(), login["SupportID"].AsString()};
  Answer(service, wire::Method::Put, "/login/ack", player.session, device);
  return player;
}

void Guess(Service& service, const Player& guesser, const std::string& supportId) {
  const Value refusal =
      Answer(service, wire::Method::Post, "/terminal/restore/start", guesser.session,
             WriteJson(Value::Map{{"TransactionID", ""}, {"SupportID", supportId}, {"BackupCode", "GUESSWORKXYZ"}}));
  if (refusal["Code"].AsInt() != Jorvel_App_API::ErrorCode::kWrongTransferCode) {
    throw std::runtime_error("a guess was not refused as a wrong code");
  }
}

void MeasureCodeRefusals(BenchReport& report) {
  const std::filesystem::path folder = FreshBenchFolder("code_refusals");
  std::filesystem::create_directories((folder / server::Content::kFile).parent_path());
  if (ReplaceFile(folder / server::Content::kFile, ToMessagePack(server::Content()))) {
    throw std::runtime_error("cannot write the server's content");
  }
  {
    Service service({.dataFolder = folder / "data", .contentFolder = folder, .clock = [] { return kNow; }});
    const std::string known = Join(service, "owner").supportId;
    std::string unknown = known;
    unknown.back() = unknown.back() == '1' ? '2' : '1';
    int guessers = 0;
    for (const std::string& target : {known, unknown}) {
      for (int from = 0; from < kAimedBefore / kWrongCodesPerCaller; ++from) {
        const Player guesser = Join(service, fmt::format("guesser{}", guessers++));
        for (int guess = 0; guess < kWrongCodesPerCaller; ++guess) Guess(service, guesser, target);
      }
    }
    // Accounts cost nothing: each round is a guesser of its own, whose own count of wrong codes never stops it.
    std::vector<Player> timed;
    for (int round = 0; round < kRounds + kWarmUpRounds; ++round) {
      timed.push_back(Join(service, fmt::format("timed{}", round)));
    }
    size_t round = 0;
    const std::vector<double> medians = MedianMilliseconds(
        kRounds,
        {[&] { Guess(service, timed.at(round), known); }, [&] { Guess(service, timed.at(round++), unknown); }});
    report.Add("code_refusal_known_id_ms", medians[0]);
    report.Add("code_refusal_unknown_id_ms", medians[1]);
  }
  std::filesystem::remove_all(folder);
}

const Benchmark kCodeRefusals("code_refusals",
                              "refusing a transfer code aimed at a support ID that exists and at one that does not",
                              MeasureCodeRefusals);

}  // namespace
}  // namespace jorvel
