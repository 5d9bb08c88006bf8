/*
 * Turns YAML values into curves of numbers or colours. FromValue hands a value to ReadCurve, which
 * makes keys from a map, a list or a lone value; for a map, ForEachKey splits and checks the key
 * texts through Read, ReadTime and EaseNamed. Bad input ends in a Fail on the value it came from,
 * and the code after such a call relies on it not returning.
 */
#include "engine/tween/curve.h"

#include <fmt/format.h>

#include <charconv>

#include "engine/base/enum_names.h"

namespace jorvel {
namespace {

Ease EaseNamed(std::string_view name, const Value& where) {
  const std::optional<Ease> ease = EnumFromName<Ease>(name);
  if (!ease) where.Fail(fmt::format("unknown ease '{}'", name));
  return *ease;
}

// With 60 frames a second and a length of 2, "15f" gives 0.25 and "50%" gives 1. from_chars also
// accepts "inf", hence the check for a finite number.
float ReadTime(std::string_view text, const KeySyntax& syntax, const Value& where) {
  if (text == "end") text = "100%";
  float number = 0;
  const auto [rest, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  const std::string_view unit(rest, text.data() + text.size());
  if (error == std::errc() && number >= 0 && std::isfinite(number)) {
    if (unit.empty()) return number;
    if (unit == "f") return number / syntax.frameRate;
    if (unit == "%" && syntax.length < 0) where.Fail("a time in percent, or 'end', needs a 'length'");
    if (unit == "%") return number / 100 * syntax.length;
  }
  where.Fail(fmt::format("'{}' is no time: write seconds (0.25), a frame (15f), a share (50%) or 'end'", text));
}

template <class T, class Reader>
Curve<T> ReadCurve(const Value& source, Reader read) {
  std::vector<typename Curve<T>::Key> keys;
  if (source.IsMap()) {
    KeySyntax().ForEachKey(
        source, [&](KeyTiming key, const Value& value) { keys.push_back({key.time, read(value), key.ease}); });
  } else if (source.IsArray() || source.IsNull()) {
    // Three values leave two intervals, so they land at 0, 0.5 and 1. The lower limit of 1 keeps a
    // single value from dividing by zero.
    const float intervals = std::max(static_cast<float>(source.AsArray().size()) - 1, 1.0f);
    for (const Value& value : source.AsArray())
      keys.push_back({static_cast<float>(keys.size()) / intervals, read(value)});
  } else {
    keys.push_back({0, read(source)});
  }
  return Curve<T>(std::move(keys));
}

}  // namespace

Ease ReadEase(const Value& name) { return EaseNamed(name.AsString(), name); }

KeyTiming KeySyntax::Read(std::string_view text, const Value& where) const {
  const size_t space = text.find(' ');
  return {ReadTime(text.substr(0, space), *this, where),
          space == std::string_view::npos ? defaultEase : EaseNamed(text.substr(space + 1), where)};
}

void KeySyntax::ForEachKey(const Value& keys, const std::function<void(KeyTiming, const Value&)>& visit) const {
  // A copy takes the map's own default, found before the loop so that it holds for keys written
  // ahead of `ease` too.
  KeySyntax syntax = *this;
  if (const Value* ease = keys.Find("ease")) syntax.defaultEase = ReadEase(*ease);
  float latest = 0;
  for (const auto& [text, value] : keys.AsMap()) {
    if (text == "ease") continue;
    const KeyTiming key = syntax.Read(text, value);
    // Equal times pass and make a jump: Curve::Evaluate then starts from the last key at that
    // time.
    if (key.time < latest) value.Fail(fmt::format("the key at '{}' is earlier than the one before it", text));
    latest = key.time;
    visit(key, value);
  }
}

template <>
AnimationCurve AnimationCurve::FromValue(const Value& value) {
  // The ease sits on the second key, since a key's ease shapes the way up to it.
  if (value.IsString()) return {{0, 0}, {1, 1, ReadEase(value)}};
  return ReadCurve<float>(value, [](const Value& number) { return number.AsFloat(); });
}

template <>
Gradient Gradient::FromValue(const Value& value) {
  return ReadCurve<Color>(value, [](const Value& text) {
    const std::optional<Color> color = Color::Parse(text.AsString());
    if (!color) text.Fail("expected a colour such as \"#FFC93C\"");
    return *color;
  });
}

}  // namespace jorvel
