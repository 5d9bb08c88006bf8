// The rich text of wording, notices, mails and names that other players chose.
#include "engine/text/rich_text.h"

#include "fuzz/fuzz_target.h"

FUZZ_TARGET(rich_text) {
  using namespace jorvel;
  for (const RichText& text : {RichText::Parse(AsText(bytes)), RichText::Plain(AsText(bytes))}) {
    fuzz::Check(text.attributes.size() == text.characters.size(), "each character has its attributes");
    for (const TextAttributes& attributes : text.attributes) {
      fuzz::Check(attributes.link >= -1 && attributes.link < std::ssize(text.links), "a link is one of the text's");
    }
  }
}
