/*
 * Turns HTML into a flat list of text blocks with rich-text links. `Reader` goes from tag to tag,
 * adding the text between them to one open block; a block tag files that block and begins the
 * next. A link's markup carries only an index into the page's list of addresses. `Parse` finally
 * brings the blocks in the reader's language to the front.
 */
#include "game/flow/web/web_page.h"

namespace jorvel {
namespace {

using Kind = WebPageContent::Kind;

constexpr char kSpaces[] = " \t\r\n";
constexpr char kLinkColor[] = "#2A6FCB";

// One pass from left to right, so a replacement is not read again: "&amp;lt;" becomes "&lt;" and
// stays so. An entity outside the table is copied as it stands.
std::string Unescape(std::string_view text) {
  // The full-width sign is drawn like the plain one, but opens no tag.
  constexpr std::pair<std::string_view, std::string_view> kEntities[] = {
      {"&amp;", "&"}, {"&lt;", "＜"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&nbsp;", "\u00A0"}};
  std::string plain;
  while (!text.empty()) {
    const auto entity = std::ranges::find_if(kEntities, [&](const auto& row) { return text.starts_with(row.first); });
    const bool found = entity != std::end(kEntities);
    plain += found ? entity->second : text.substr(0, 1);
    text.remove_prefix(found ? entity->first.size() : 1);
  }
  return plain;
}

// The value of a quoted attribute, or empty.
std::string AttributeOf(std::string_view tag, std::string_view name) {
  const std::string attribute = fmt::format("{}=\"", name);
  size_t start = tag.find(attribute);
  // Neither the tag's own name nor the end of another, as "xml:lang".
  const auto followsSpace = [&](size_t at) {
    return at > 0 && std::string_view(kSpaces).find(tag[at - 1]) != std::string_view::npos;
  };
  while (start != std::string_view::npos && !followsSpace(start)) start = tag.find(attribute, start + 1);
  if (start == std::string_view::npos) return {};
  tag.remove_prefix(start + attribute.size());
  // Without a closing quote the value runs to the end of the tag.
  return Unescape(tag.substr(0, tag.find('"')));
}

// "en-GB" is English to a reader of "en".
bool IsInLanguage(std::string_view language, std::string_view reader) {
  // Equal sizes are tested first, which keeps the index in range. For a reader of "en", "eng"
  // fails at its third letter.
  return language.starts_with(reader) && (language.size() == reader.size() || language[reader.size()] == '-');
}

class Reader {
 public:
  WebPageContent Read(std::string_view html) && {
    while (!html.empty() && mPage.blocks.size() < WebPageContent::kMaxBlocks) {
      const size_t open = html.find('<');
      AddText(html.substr(0, open));
      const size_t close = html.find('>', open);
      // With no '<' left, `open` is npos and so is `close`: the remaining text has been added, and
      // reading ends. A tag that is never closed ends it too.
      if (close == std::string_view::npos) break;
      AddTag(html.substr(open + 1, close - open - 1));
      html.remove_prefix(close + 1);
    }
    // Files the block still open. When the limit ended the loop, the last tag has just begun an
    // empty one, so the count does not pass kMaxBlocks.
    BeginBlock(Kind::Paragraph);
    return std::move(mPage);
  }

 private:
  void AddText(std::string_view text) {
    if (mHidden) return;
    for (const char c : Unescape(text)) {
      const bool isSpace = std::string_view(kSpaces).find(c) != std::string_view::npos;
      // Runs of spaces shrink to one, and those that open a block or follow a line break go: "a \n
      // b" becomes "a b".
      if (isSpace && (mBlock.text.empty() || mBlock.text.back() == ' ' || mBlock.text.back() == '\n')) continue;
      mBlock.text += isSpace ? ' ' : c;
    }
  }

  void AddTag(std::string_view tag) {
    const bool closes = tag.starts_with('/');
    tag.remove_prefix(closes);
    // The slash ends a name as well, so that "br/" is read as "br".
    std::string name(tag.substr(0, tag.find_first_of(" \t\r\n/")));
    std::ranges::transform(name, name.begin(), [](unsigned char c) { return std::tolower(c); });

    static const std::map<std::string_view, Kind> kBlocks{{"h1", Kind::Title},      {"h2", Kind::Heading},
                                                          {"h3", Kind::Heading},    {"p", Kind::Paragraph},
                                                          {"div", Kind::Paragraph}, {"li", Kind::ListItem}};
    if (const auto block = kBlocks.find(name); block != kBlocks.end()) {
      // A closing tag begins a paragraph in the page's language, which takes up text that stands
      // between blocks.
      BeginBlock(closes ? Kind::Paragraph : block->second, closes ? "" : AttributeOf(tag, "lang"));
    } else if (name == "html" && !closes) {
      mPageLanguage = AttributeOf(tag, "lang");
      // The block already open was begun before the language was known.
      mBlock.language = mPageLanguage;
    } else if (name == "title" || name == "script" || name == "style") {
      mHidden = !closes;
    } else if (name == "br") {
      mBlock.text += '\n';
    } else if (name == "a") {
      EndLink();
      if (!closes) BeginLink(AttributeOf(tag, "href"));
    }
  }

  void BeginLink(std::string address) {
    // The index is the size before the address is added: the first link is 0.
    mBlock.text += fmt::format("<link=\"{}\"><color={}>", mPage.links.size(), kLinkColor);
    mPage.links.push_back(std::move(address));
    mInLink = true;
  }

  void EndLink() {
    // Does nothing when no link is open, so callers need not ask.
    if (std::exchange(mInLink, false)) mBlock.text += "</color></link>";
  }

  void BeginBlock(Kind kind, std::string language = {}) {
    // Comes first, so that the closing markup lands in the block that opened the link.
    EndLink();
    // For a block of spaces alone npos + 1 is 0, which erases it all, and the empty block is not
    // filed.
    mBlock.text.erase(mBlock.text.find_last_not_of(kSpaces) + 1);
    if (!mBlock.text.empty()) mPage.blocks.push_back(std::move(mBlock));
    mBlock = {.kind = kind, .language = language.empty() ? mPageLanguage : std::move(language)};
  }

  WebPageContent mPage;
  std::string mPageLanguage;
  WebPageContent::Block mBlock;
  bool mHidden = false;
  bool mInLink = false;
};

}  // namespace

WebPageContent WebPageContent::Parse(std::string_view html, std::string_view reader) {
  WebPageContent page = Reader().Read(html);
  if (!reader.empty()) {
    // Other languages follow and are not dropped, and both groups keep the page's order: de, en,
    // de, en-GB for "en" gives en, en-GB, de, de.
    std::ranges::stable_partition(page.blocks,
                                  [&](const Block& block) { return IsInLanguage(block.language, reader); });
  }
  return page;
}

}  // namespace jorvel
