/*
 * Turns response details and post data into one-line text for logs. Strings go in without quotes
 * or escapes, so the text is not meant to be parsed back: an array with the single string "x,y"
 * reads the same as one with "x" and "y".
 */
#include "game/social/services/qtx_sns_data.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace jorvel {

namespace QTXSNSDataExtensions {

// Calls itself for the items of arrays and maps, so nesting shows: a map with `b` as an empty
// array and `c` as null gives "{b=[],c=null}".
std::string ToDump(const Value& value) {
  std::vector<std::string> items;
  switch (value.type()) {
    case Value::Type::Null: break;
    case Value::Type::Bool: return fmt::to_string(value.AsBool());
    case Value::Type::Int: return fmt::to_string(value.AsInt64());
    case Value::Type::Real: return fmt::to_string(value.AsDouble());
    case Value::Type::String: return value.AsString();
    case Value::Type::Binary: return fmt::format("[{}]", fmt::join(value.AsBinary(), ","));
    case Value::Type::Array:
      for (const Value& item : value.AsArray()) items.push_back(ToDump(item));
      return fmt::format("[{}]", fmt::join(items, ","));
    case Value::Type::Map:
      for (const auto& [key, item] : value.AsMap()) items.push_back(key + '=' + ToDump(item));
      // In the format string a doubled brace stands for a literal one, and the inner pair is the
      // placeholder.
      return fmt::format("{{{}}}", fmt::join(items, ","));
  }
  return "null";
}

std::string ToDump(const QTXSNSUser& user) {
  return fmt::format("[QTXSNSUser: ID={},Name={},Gender={}]", user.ID, user.Name, user.Gender);
}

std::string ToDump(const QTXSNSLogout& logout) { return fmt::format("[QTXSNSLogout: Logout={}]", logout.Logout); }

std::string ToDump(const QTXSNSPostData& post) {
  return fmt::format(
      "[QTXSNSPostData: ToIDs=[{}],PostIDs=[{}],Title={},Message={},ImageURL={},LinkURL={},MimeType={},FileName={},"
      "ExcludeIds=[{}]]",
      fmt::join(post.ToIDs, ","), fmt::join(post.PostIDs, ","), post.Title, post.Message, post.ImageURL, post.LinkURL,
      post.MimeType, post.FileName, fmt::join(post.ExcludeIds, ","));
}

}  // namespace QTXSNSDataExtensions
}  // namespace jorvel
