/*
 * Collects the page addresses written in the settings header, the game's definitions and the web
 * pages themselves, then requests each from a server running on the built content, so that a link
 * to a page that is not served fails.
 */
#include <regex>

#include "engine/base/files.h"
#include "support/stand_in_test.h"

namespace jorvel::server {
namespace {

TEST(ServerWebPagesTest, EveryPageThatTheGameOrAnotherPageNamesIsServed) {
  std::vector<std::filesystem::path> sources = {SourceDir() / "src/platform/settings.h"};
  for (const char* folder : {"src/game/core/define", "content/web"}) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(SourceDir() / folder)) {
      if (entry.is_regular_file()) sources.push_back(entry.path());
    }
  }
  const std::regex address(R"(/Web/[\w/]+\.html)");
  std::set<std::string> pages;
  for (const std::filesystem::path& source : sources) {
    const std::string text(AsText(*ReadFile(source)));
    // The iterators point into `text`, which therefore has to be a named string that outlives
    // them.
    pages.insert(std::sregex_token_iterator(text.begin(), text.end(), address), std::sregex_token_iterator());
  }

  const TempDir folder;
  const Server server({.dataFolder = folder.path(), .contentFolder = BuildDir() / "content"});
  // If the pattern or the folders stopped matching, an empty set would pass the loop below.
  EXPECT_THAT(pages, testing::Contains("/Web/SCTL/jp.html"));
  for (const std::string& page : pages) EXPECT_EQ(Exchange(server.url(), "GET", page).status, 200) << page;
}

}  // namespace
}  // namespace jorvel::server
