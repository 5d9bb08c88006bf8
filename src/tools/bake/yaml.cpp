/*
 * Parses YAML into a tree of Values, each marked with the file and line that it came from.
 * yaml-cpp builds the nodes, and Convert walks them recursively, leaving the type of scalars to
 * ConvertScalar. Syntax errors become a ValueError that starts with "file:line: ".
 */
#include "tools/bake/yaml.h"

#include <fmt/format.h>
#include <yaml-cpp/yaml.h>

#include <charconv>
#include <fstream>
#include <sstream>

namespace jorvel {
namespace {

template <class Number>
bool ParseWhole(const std::string& text, Number& number) {
  // The number must take up the whole text, so "12px" stays text.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  return error == std::errc() && end == text.data() + text.size();
}

Value ConvertScalar(const YAML::Node& node) {
  const std::string& text = node.Scalar();
  // yaml-cpp gives quoted scalars the tag "!", so a 12 in quotes stays text.
  const bool quoted = node.Tag() == "!";
  if (quoted) return text;
  if (text == "true" || text == "false") return text == "true";
  // A whole number too large for int64_t fails here and becomes a real below.
  if (int64_t whole = 0; ParseWhole(text, whole)) return whole;
  // Without the test for a digit, the words "inf" and "nan" would be numbers.
  if (double real = 0; text.find_first_of("0123456789") != std::string::npos && ParseWhole(text, real)) return real;
  return text;
}

Value Convert(const YAML::Node& node, const std::shared_ptr<const std::string>& file) {
  // A null node matches no branch and leaves this as constructed.
  Value value;
  if (node.IsScalar()) {
    value = ConvertScalar(node);
  } else if (node.IsSequence()) {
    Value::Array& items = value.EditArray();
    for (const YAML::Node& item : node) items.push_back(Convert(item, file));
  } else if (node.IsMap()) {
    Value::Map& entries = value.EditMap();
    for (const auto& entry : node) {
      const std::string& key = entry.first.Scalar();
      Value child = Convert(entry.second, file);
      // Replaces the line set by the recursive call with that of the key, which differs when the
      // value starts further down. yaml-cpp counts lines from 0.
      child.SetSource(file, entry.first.Mark().line + 1);
      if (value.Find(key)) child.Fail(fmt::format("'{}' is given twice", key));
      entries.push_back({key, std::move(child)});
    }
  }
  value.SetSource(file, node.Mark().line + 1);
  return value;
}

}  // namespace

Value ParseYaml(const std::string& text, const std::string& fileName) {
  try {
    return Convert(YAML::Load(text), std::make_shared<const std::string>(fileName));
  } catch (const YAML::Exception& error) {
    throw ValueError(fmt::format("{}:{}: {}", fileName, error.mark.line + 1, error.msg));
  }
}

Value ReadYamlFile(const std::filesystem::path& path) {
  std::ifstream file(path);
  if (!file) throw ValueError(fmt::format("{}: cannot be read", path.string()));
  std::ostringstream text;
  text << file.rdbuf();
  return ParseYaml(text.str(), path.string());
}

}  // namespace jorvel
