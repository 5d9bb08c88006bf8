// Reads the simple pages that the server serves: headings, paragraphs, lists and links. Other tags are passed over, and
// nothing in a page can become a rich-text tag of its own.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace jorvel {

struct WebPageContent {
  enum class Kind { Title, Heading, Paragraph, ListItem };

  struct Block {
    Kind kind = Kind::Paragraph;
    // Rich text, in which a link's id is its index in `links`.
    std::string text;

    bool operator==(const Block&) const = default;
  };

  static constexpr size_t kMaxBlocks = 400;

  static WebPageContent Parse(std::string_view html);

  std::vector<Block> blocks;
  // As the page wrote them.
  std::vector<std::string> links;
};

}  // namespace jorvel
