/*
 * Keeps a group's list of addressable entries and finds, replaces, prunes and sorts them. Lookup
 * goes by address, while adding and removing go by the identity of the entry object. Null entries
 * in the list are tolerated: they count as having an empty address and not as missing references.
 */
#include "game/assets/groups/addressable_pseudo_group.h"

#include <cctype>

#include "game/core/text/text_extensions.h"

namespace jorvel {
namespace {

using Entry = AddressablePseudoGroup::Entry;

bool IsMissing(const Entry& entry) { return entry && entry->IsMissingReference(); }

std::string_view AddressOf(const Entry& entry) { return entry ? std::string_view(entry->m_Address) : ""; }

}  // namespace

bool ComesBeforeInDictionary(std::string_view a, std::string_view b) {
  // The letter is taken as unsigned because `tolower` is undefined for negative values other than
  // EOF.
  const auto lower = [](unsigned char letter) { return std::tolower(letter); };
  // Words that differ only in case put the lower case first, as its codes are greater: "apple"
  // comes before "Apple". Identical words give false, which sorting requires.
  if (std::ranges::equal(a, b, {}, lower, lower)) return a > b;
  return std::ranges::lexicographical_compare(a, b, {}, lower, lower);
}

bool AddressablePseudoGroup::AddressableAssetEntry::IsMissingReference() const { return IsNullOrWhitespace(m_Guid); }

std::vector<std::string> AddressablePseudoGroup::AddressableAssetEntry::Labels() const {
  // Starts with one empty label, so empty text yields one empty label and "a;;b" yields "a", ""
  // and "b".
  std::vector<std::string> labels(1);
  for (const char letter : m_Labels) {
    if (letter == ';') {
      labels.emplace_back();
    } else {
      labels.back() += letter;
    }
  }
  return labels;
}

Entry AddressablePseudoGroup::GetAssetEntry(std::string_view address) const {
  // Turning blank addresses away also keeps null entries, whose address reads as empty, from being
  // matched.
  if (IsNullOrWhitespace(address)) return nullptr;
  const auto found = std::ranges::find(m_Entries, address, AddressOf);
  return found == m_Entries.end() ? nullptr : *found;
}

std::vector<std::string> AddressablePseudoGroup::GetAssetEntryAddresses() const {
  std::vector<std::string> addresses;
  for (const Entry& entry : m_Entries) {
    if (entry) addresses.push_back(entry->m_Address);
  }
  return addresses;
}

Entry AddressablePseudoGroup::CreateAssetEntry(const std::string& address, const Asset* reference, bool canOverwrite) {
  Entry entry = GetAssetEntry(address);
  // An existing entry is returned unchanged, and `reference` ignored, unless overwriting is
  // allowed. Then a new object takes its place, at the end of the list.
  if (!entry || canOverwrite) {
    RemoveAssetEntry(entry);
    entry = std::make_shared<AddressableAssetEntry>(address, reference);
  }
  AddAssetEntry(entry);
  return entry;
}

void AddressablePseudoGroup::AddAssetEntry(const Entry& entry) {
  // The entry must not be null. Adding one that is already listed only renews its group name.
  entry->m_ParentGroup = name();
  if (std::ranges::find(m_Entries, entry) == m_Entries.end()) m_Entries.push_back(entry);
}

void AddressablePseudoGroup::RemoveAssetEntry(const Entry& entry) {
  const auto found = std::ranges::find(m_Entries, entry);
  // The null test matters because the list may hold a null entry, which the search would find.
  if (entry && found != m_Entries.end()) m_Entries.erase(found);
}

bool AddressablePseudoGroup::ContainsMissingReference() const { return std::ranges::any_of(m_Entries, IsMissing); }

void AddressablePseudoGroup::DetachMissingEntries() { std::erase_if(m_Entries, IsMissing); }

void AddressablePseudoGroup::OrderBy(Define::Jorvel::Order order) {
  // Null entries sort as empty text, so they come first, or last when descending.
  std::ranges::sort(m_Entries, ComesBeforeInDictionary, AddressOf);
  if (order == Define::Jorvel::Order::Descending) std::ranges::reverse(m_Entries);
}

}  // namespace jorvel
