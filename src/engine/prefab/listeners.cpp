/*
 * Turns the listener text of a prefab into bindings of a component, a handler name and an optional
 * fixed argument, and calls them. Reading looks up each target at once, so the components must
 * exist by then. After a clone, the copied bindings are pointed at the copy's components; calls go
 * in list order and skip a binding without a target.
 */
#include "engine/prefab/listeners.h"

#include <fmt/format.h>

#include "engine/prefab/component_type.h"

namespace jorvel {
namespace {

Value ParseArgument(std::string_view text) {
  if (text == "true" || text == "false") return text == "true";
  const char* end = text.data() + text.size();
  // The number must use up the whole text: 2 is whole, while 2.5 stops at the dot and is read as
  // real. Without the check, an empty text would pass as 0.
  if (int64_t whole = 0; !text.empty() && std::from_chars(text.data(), end, whole).ptr == end) return whole;
  if (double real = 0; !text.empty() && std::from_chars(text.data(), end, real).ptr == end) return real;
  return text;
}

}  // namespace

BoundListeners::Binding BoundListeners::Parse(const Value& value, FieldContext& context) {
  Binding binding;
  std::string_view text = value.AsString();
  if (const size_t open = text.find('('); open != std::string_view::npos && text.ends_with(')')) {
    binding.argument = ParseArgument(text.substr(open + 1, text.size() - open - 2));
    text = text.substr(0, open);
  }
  // Searched once the argument is cut off, so that a dot in (0.5) does not count. Without a dot,
  // npos + 1 wraps to 0 and the whole text is the handler.
  const size_t dot = text.rfind('.');
  binding.handler = text.substr(dot + 1);

  Value path = dot == std::string_view::npos ? std::string_view(".") : text.substr(0, dot);
  path.TakeSourceOf(value);
  const SceneObject& start = context.FindObject(path);
  const auto candidates =
      dot == std::string_view::npos ? start.GetComponentsInParent<Component>(true) : start.GetComponents<Component>();
  for (const Ref<Component>& candidate : candidates) {
    if (!HasHandler(*candidate, binding.handler)) continue;
    binding.target = candidate;
    return binding;
  }
  value.Fail(fmt::format("unknown handler '{}'", text));
}

void BoundListeners::ReadFrom(const Value& value, FieldContext& context) {
  mBound.clear();
  if (value.IsString()) return mBound.push_back(Parse(value, context));
  for (const Value& item : value.AsArray()) mBound.push_back(Parse(item, context));
}

void BoundListeners::Remap(const CloneMap& clones) {
  for (Binding& binding : mBound) binding.target = clones(binding.target);
}

void BoundListeners::CallBound(const Value& eventValue) const {
  for (const Binding& binding : mBound) {
    if (!binding.target) continue;
    CallHandler(*binding.target, binding.handler, binding.argument.IsNull() ? eventValue : binding.argument);
  }
}

}  // namespace jorvel
