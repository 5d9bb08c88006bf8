#include "engine/render/gl/renderer_threads.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "engine/render/gl/gpu.h"
#include "support/logged_errors.h"

namespace jorvel {
namespace {

constexpr const char* kSoftware = "llvmpipe (LLVM 15.0.6, 256 bits)";
constexpr const char* kGpu = "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-18-amd64)";

// The renderer's setting in the environment, as the test finds it, and back again at its end.
class RendererThreadsTest : public testing::Test {
 protected:
  RendererThreadsTest() {
    if (const char* value = std::getenv(RendererThreads::kVariable)) mSaved = value;
  }
  ~RendererThreadsTest() override {
    mSaved ? setenv(RendererThreads::kVariable, mSaved->c_str(), 1) : unsetenv(RendererThreads::kVariable);
  }

  static void Set(const char* value) {
    value ? setenv(RendererThreads::kVariable, value, 1) : unsetenv(RendererThreads::kVariable);
  }

  static std::optional<std::string> Held() {
    const char* value = std::getenv(RendererThreads::kVariable);
    return value ? std::optional<std::string>(value) : std::nullopt;
  }

 private:
  std::optional<std::string> mSaved;
};

TEST_F(RendererThreadsTest, ChoosesAFewThreadsWhereThePlayerSetNoneAndKeepsThePlayersOwn) {
  const struct {
    const char* asked;
    int cores;
    std::string held;
    bool players;
  } cases[] = {
      {nullptr, 15, "4", false},
      {nullptr, 64, "4", false},
      {nullptr, 4, "4", false},
      {nullptr, 2, "2", false},
      // On one core the renderer draws on the thread that asks, as it would by itself.
      {nullptr, 1, "0", false},
      {"", 15, "4", false},
      {"15", 15, "15", true},
      {"1", 64, "1", true},
      // What the renderer makes of it is its own affair.
      {"many", 15, "many", true},
  };
  for (const auto& each : cases) {
    Set(each.asked);
    const RendererThreads chosen(each.cores);
    EXPECT_EQ(chosen.value(), each.held) << (each.asked ? each.asked : "unset") << ", " << each.cores << " cores";
    EXPECT_EQ(chosen.isPlayers(), each.players) << each.held;
    EXPECT_EQ(Held(), each.held);
  }
}

// The choice stays for the software renderer, which reads it again for each context, and says so; a GPU's driver reads
// none, and the programs that the game starts find the environment as the player left it.
TEST_F(RendererThreadsTest, StaysOnlyUnderTheSoftwareRendererAndSaysWhoChoseIt) {
  const struct {
    const char* asked;
    const char* renderer;
    std::optional<std::string> held;
    const char* said;
  } cases[] = {
      {nullptr, kSoftware, "4", "on 4 threads, the game's choice on 15 cores"},
      {"8", kSoftware, "8", "on the threads that LP_NUM_THREADS=8 asks for"},
      {nullptr, kGpu, std::nullopt, nullptr},
      {"8", kGpu, "8", nullptr},
  };
  for (const auto& each : cases) {
    Set(each.asked);
    const int before = CountLogged(Log::Level::Info, "GL draws on the processor");
    RendererThreads(15).Settle(each.renderer);
    EXPECT_EQ(Held(), each.held) << each.renderer;
    EXPECT_EQ(CountLogged(Log::Level::Info, "GL draws on the processor") - before, each.said ? 1 : 0);
    if (each.said) EXPECT_EQ(CountLogged(Log::Level::Info, each.said), 1) << each.said;
  }
}

int RendererThreadsRunning() {
  int running = 0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::string name;
    std::getline(std::ifstream(task.path() / "comm"), name);
    running += name.starts_with("llvmpipe-");
  }
  return running;
}

// The choice is made before the first context, whose renderer starts that many threads.
TEST(RendererThreads, TheSoftwareRendererStartsTheThreadsChosen) {
  const Gpu& gpu = Gpu::Get();
  if (!GlSurface::IsSoftwareRenderer(gpu.surface().renderer())) GTEST_SKIP() << "needs Mesa's software renderer";
  const RendererThreads& chosen = GlSurface::rendererThreads();
  if (chosen.isPlayers()) GTEST_SKIP() << "the environment sets " << RendererThreads::kVariable;
  // Each thread names itself once it runs, which on a busy machine may come a little after the context is made.
  const int wanted = std::stoi(chosen.value());
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (RendererThreadsRunning() < wanted && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(RendererThreadsRunning(), wanted);
  EXPECT_EQ(CountLogged(Log::Level::Info, "the game's choice"), 1);
}

}  // namespace
}  // namespace jorvel
