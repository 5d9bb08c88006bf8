// The pages that the web view shows, as the server serves them, and the rich text that they become.
#include <charconv>

#include "engine/text/rich_text.h"
#include "game/flow/web/web_page.h"

#include "fuzz/fuzz_target.h"

FUZZ_TARGET(web_page) {
  using namespace jorvel;
  const WebPageContent page = WebPageContent::Parse(AsText(bytes), "en");
  fuzz::Check(page.blocks.size() <= WebPageContent::kMaxBlocks, "a page is bounded");
  fuzz::Check(page.blocks.size() == WebPageContent::Parse(AsText(bytes)).blocks.size(),
              "putting the reader's language first loses no block");
  for (const WebPageContent::Block& block : page.blocks) {
    // A page's text cannot make a link of its own: each one in the rich text is the index of one of the page's.
    for (const std::string& link : RichText::Parse(block.text).links) {
      size_t index = 0;
      const auto [end, error] = std::from_chars(link.data(), link.data() + link.size(), index);
      fuzz::Check(error == std::errc() && end == link.data() + link.size() && index < page.links.size(),
                  "each link is one of the page's");
    }
  }
}
