#include "game/flow/web/web_page.h"

namespace jorvel {
namespace {

using Kind = WebPageContent::Kind;

constexpr char kSpaces[] = " \t\r\n";
constexpr char kLinkColor[] = "#2A6FCB";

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

std::string AddressOf(std::string_view tag) {
  constexpr std::string_view kAttribute = "href=\"";
  const size_t start = tag.find(kAttribute);
  if (start == std::string_view::npos) return {};
  tag.remove_prefix(start + kAttribute.size());
  return Unescape(tag.substr(0, tag.find('"')));
}

class Reader {
 public:
  WebPageContent Read(std::string_view html) && {
    while (!html.empty() && mPage.blocks.size() < WebPageContent::kMaxBlocks) {
      const size_t open = html.find('<');
      AddText(html.substr(0, open));
      const size_t close = html.find('>', open);
      if (close == std::string_view::npos) break;
      AddTag(html.substr(open + 1, close - open - 1));
      html.remove_prefix(close + 1);
    }
    BeginBlock(Kind::Paragraph);
    return std::move(mPage);
  }

 private:
  void AddText(std::string_view text) {
    if (mHidden) return;
    for (const char c : Unescape(text)) {
      const bool isSpace = std::string_view(kSpaces).find(c) != std::string_view::npos;
      if (isSpace && (mBlock.text.empty() || mBlock.text.back() == ' ' || mBlock.text.back() == '\n')) continue;
      mBlock.text += isSpace ? ' ' : c;
    }
  }

  void AddTag(std::string_view tag) {
    const bool closes = tag.starts_with('/');
    tag.remove_prefix(closes);
    std::string name(tag.substr(0, tag.find_first_of(" \t\r\n/")));
    std::ranges::transform(name, name.begin(), [](unsigned char c) { return std::tolower(c); });

    static const std::map<std::string_view, Kind> kBlocks{{"h1", Kind::Title},      {"h2", Kind::Heading},
                                                          {"h3", Kind::Heading},    {"p", Kind::Paragraph},
                                                          {"div", Kind::Paragraph}, {"li", Kind::ListItem}};
    if (const auto block = kBlocks.find(name); block != kBlocks.end()) {
      BeginBlock(closes ? Kind::Paragraph : block->second);
    } else if (name == "title" || name == "script" || name == "style") {
      mHidden = !closes;
    } else if (name == "br") {
      mBlock.text += '\n';
    } else if (name == "a") {
      EndLink();
      if (!closes) BeginLink(AddressOf(tag));
    }
  }

  void BeginLink(std::string address) {
    mBlock.text += fmt::format("<link=\"{}\"><color={}>", mPage.links.size(), kLinkColor);
    mPage.links.push_back(std::move(address));
    mInLink = true;
  }

  void EndLink() {
    if (std::exchange(mInLink, false)) mBlock.text += "</color></link>";
  }

  void BeginBlock(Kind kind) {
    EndLink();
    mBlock.text.erase(mBlock.text.find_last_not_of(kSpaces) + 1);
    if (!mBlock.text.empty()) mPage.blocks.push_back(std::move(mBlock));
    mBlock = {.kind = kind};
  }

  WebPageContent mPage;
  WebPageContent::Block mBlock;
  bool mHidden = false;
  bool mInLink = false;
};

}  // namespace

WebPageContent WebPageContent::Parse(std::string_view html) { return Reader().Read(html); }

}  // namespace jorvel
