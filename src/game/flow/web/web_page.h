// Reads the simple pages that the server serves: headings, paragraphs, lists and links. Other tags are passed over, and
// nothing in a page can become a rich-text tag of its own. A page written in two languages marks each block's with
// `lang`, the page's own on `<html>`; the reader's language comes first.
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
    // As `lang` gave it, or empty.
    std::string language;

    bool operator==(const Block&) const = default;
  };

  static constexpr size_t kMaxBlocks = 400;

  // `reader` is a language code such as "en"; the blocks in it come first, each language keeping its order.
  static WebPageContent Parse(std::string_view html, std::string_view reader = {});

  std::vector<Block> blocks;
  // As the page wrote them.
  std::vector<std::string> links;
};

}  // namespace jorvel
