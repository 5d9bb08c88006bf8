/*
 * Reads a clip from its YAML into tracks of keyed numbers or sprites, and a list of events sorted
 * by time. `Load` first settles the frame rate, the default ease and the stated length, because
 * the `KeySyntax` that carries them is used to read the tracks and events. Each track resolves its
 * name to a real property and axis, then stores its keys as four-number vectors with one mask of
 * driven channels. Bad input is reported through `Fail` on the value at fault.
 */
#include "engine/animation/animation_clip.h"

#include <fmt/format.h>

#include "engine/animation/animated_property.h"
#include "engine/animation/syntax.h"
#include "engine/render/sprite.h"
#include "engine/tween/channels.h"

namespace jorvel {
namespace {

using Mode = AnimationTrack::Mode;
using Key = Curve<Vector4>::Key;

struct Shorthand {
  std::string_view name;
  std::string_view property;
  Mode mode = Mode::Replace;
  std::string_view axis = {};
};

// `width: 50` is read as a key for `size.x`, and `move: [0, 5]` adds 5 to the y that `position`
// has at rest.
constexpr Shorthand kShorthands[] = {
    {"x", "position", Mode::Replace, "x"}, {"y", "position", Mode::Replace, "y"},
    {"width", "size", Mode::Replace, "x"}, {"height", "size", Mode::Replace, "y"},
    {"move", "position", Mode::Add},       {"turn", "rotation", Mode::Add},
    {"grow", "scale", Mode::Multiply},
};

// The numbers of one key, and the channels that they go to.
struct Channels {
  Vector4 values{0};
  glm::bvec4 used{false};
};

// The number fills all four values, and only `used` tells which count. `axes` may hold no letter
// but x, y, z and w, since the result of `find` serves as an index; for an axis from a track's
// name, `ReadTrack` has checked that.
Channels OneNumber(float number, std::string_view axes) {
  Channels result;
  for (const char axis : axes) result.used[static_cast<int>(std::string_view("xyzw").find(axis))] = true;
  result.values = Vector4(number);
  return result;
}

// A named axis is looked at first, so `position.x` accepts the single number that plain `position`
// refuses. Without an axis, a lone number goes where it makes sense for the property: `rotation:
// 90` drives z, and `scale: 2` drives x and y but leaves z alone.
Channels ReadChannels(const Value& value, std::string_view property, std::string_view axis) {
  if (!axis.empty()) return OneNumber(value.AsFloat(), axis);
  if (property == kActiveProperty) return OneNumber(value.AsBool() ? 1 : 0, "x");
  if (value.IsNumber() && (property == "position" || property == "color")) {
    value.Fail(fmt::format("one number is not enough for a {}", property));
  }
  if (value.IsNumber()) {
    return OneNumber(value.AsFloat(), property == "rotation"                      ? "z"
                                      : property == "scale" || property == "size" ? "xy"
                                                                                  : "x");
  }
  // Text is read as a gradient, whose colour at 0 drives all four channels.
  if (value.IsString()) return {ToChannels(Gradient::FromValue(value).Evaluate(0)), glm::bvec4(true)};

  const Value::Array& numbers = value.AsArray();
  if (numbers.size() < 2 || numbers.size() > 4) value.Fail("expected two to four numbers");
  Channels result;
  for (int i = 0; i < std::ssize(numbers); ++i) {
    result.values[i] = numbers[i].AsFloat();
    result.used[i] = true;
  }
  return result;
}

// Calls `visit` for each key of a map, or once for a constant.
void ForEachKey(const Value& keys, const KeySyntax& syntax, const std::function<void(KeyTiming, const Value&)>& visit) {
  if (keys.IsMap()) {
    syntax.ForEachKey(keys, visit);
  } else {
    visit({}, keys);
  }
}

// The first key decides which channels the track drives. As the track has a single mask, a later
// key must match it: [0, 0] followed by [1, 1, 1] is refused. Keys of `active` are stepped
// whatever ease they state.
void ReadNumberKeys(AnimationTrack& track, std::string_view axis, const Value& source, const KeySyntax& syntax) {
  std::vector<Key> keys;
  ForEachKey(source, syntax, [&](KeyTiming timing, const Value& value) {
    const Channels channels = ReadChannels(value, track.property, axis);
    if (!keys.empty() && channels.used != track.channels) value.Fail("every key of a track must set the same axes");
    track.channels = channels.used;
    keys.push_back({timing.time, channels.values, track.property == kActiveProperty ? Ease::Step : timing.ease});
  });
  track.keys = Curve<Vector4>(std::move(keys));
}

// Each key's value is its index in `sprites`, so the two lists must grow together. A null name
// takes a place too, as a key that shows no sprite.
void ReadSpriteKeys(AnimationTrack& track, const Value& source, const KeySyntax& syntax, AssetSource& assets) {
  std::vector<Key> keys;
  const auto add = [&](KeyTiming timing, const Value& name) {
    keys.push_back({timing.time, Vector4(static_cast<float>(keys.size())), Ease::Step});
    track.sprites.push_back(name.IsNull() ? nullptr : assets.Require<Sprite>(name));
  };
  if (source.IsArray()) {
    if (syntax.length < 0) source.Fail("a list of sprites needs a 'length'");
    // Spread evenly from 0: four sprites over 1 s start at 0, 0.25, 0.5 and 0.75, which leaves the
    // last one its full share before the end. `keys.size()` is the index of the sprite about to be
    // added.
    const float interval = syntax.length / static_cast<float>(source.AsArray().size());
    for (const Value& name : source.AsArray()) add({interval * static_cast<float>(keys.size())}, name);
  } else {
    ForEachKey(source, syntax, add);
  }
  track.channels.x = true;
  track.keys = Curve<Vector4>(std::move(keys));
}

// `name` is "PROPERTY" or "PROPERTY.AXIS".
AnimationTrack ReadTrack(std::string_view name, const Value& keys, const KeySyntax& syntax, AssetSource& assets) {
  auto [property, axis] = SplitAtFirst(name, '.');
  AnimationTrack track;
  track.source = keys.Source();
  if (const auto* shorthand = std::ranges::find(kShorthands, property, &Shorthand::name);
      shorthand != std::end(kShorthands)) {
    property = shorthand->property;
    track.mode = shorthand->mode;
    // An axis written out wins over the shorthand's own, so `move.y` adds to y alone.
    if (axis.empty()) axis = shorthand->axis;
  }
  // Checked after the shorthand is resolved, because the table of properties is asked for the real
  // name, such as `position` for `move`.
  if (!IsAnimatedProperty(property) || axis.find_first_not_of("xyzw") != std::string_view::npos) {
    keys.Fail(fmt::format("'{}' is not a property that can be animated", name));
  }
  track.property = property;
  if (property == kSpriteProperty) {
    ReadSpriteKeys(track, keys, syntax, assets);
  } else {
    ReadNumberKeys(track, axis, keys, syntax);
  }
  if (track.keys.empty()) keys.Fail("a track needs a key");
  return track;
}

std::vector<AnimationTrack> ReadTracks(const Value& objects, const KeySyntax& syntax, AssetSource& assets) {
  std::vector<AnimationTrack> tracks;
  for (const auto& [paths, properties] : objects.AsMap()) {
    // Several paths may share one set of properties, and each gets tracks of its own. The question
    // mark comes off before the path is compared with ".", so ".?" still means the animator's own
    // object.
    for (std::string_view path : SplitList(paths)) {
      const bool optional = path.ends_with('?');
      if (optional) path.remove_suffix(1);
      for (const auto& [name, keys] : properties.AsMap()) {
        AnimationTrack& track = tracks.emplace_back(ReadTrack(name, keys, syntax, assets));
        track.path = path == "." ? "" : path;
        track.optional = optional;
      }
    }
  }
  return tracks;
}

// "HANDLER" or "HANDLER ARGUMENT".
AnimationEvent ReadEvent(float time, const Value& call) {
  const auto [handler, argument] = SplitAtFirst(call.AsString(), ' ');
  return {time, std::string(handler), ReadLiteral(argument)};
}

float ReadTime(const Value& time, const KeySyntax& syntax) {
  return time.IsNumber() ? time.AsFloat() : syntax.Read(time.AsString(), time).time;
}

}  // namespace

REGISTER_ASSET(AnimationClip);

std::shared_ptr<AnimationClip> AnimationClip::Load(const Value& source, AssetSource& assets) {
  source.AllowOnly({"length", "frameRate", "loop", "ease", "tracks", "events"});
  auto clip = std::make_shared<AnimationClip>();
  if (const Value* loop = source.Find("loop")) clip->mLooping = loop->AsBool();
  if (const Value* frameRate = source.Find("frameRate")) clip->mFrameRate = frameRate->AsFloat();
  // Written as a negation so that NaN is refused too. The rate is divided by further down.
  if (!(clip->mFrameRate > 0)) source.Fail("'frameRate' must be above 0");

  // A length below 0 stands for one that is not stated. It stays so while the tracks are read,
  // which is how a list of sprites knows that it has nothing to be spread over.
  KeySyntax syntax{.frameRate = clip->mFrameRate, .length = -1};
  if (const Value* ease = source.Find("ease")) syntax.defaultEase = ReadEase(*ease);
  if (const Value* length = source.Find("length")) syntax.length = ReadTime(*length, syntax);
  clip->mTracks = ReadTracks(source["tracks"], syntax, assets);

  // Without a stated length, the clip ends with its last key.
  if (syntax.length < 0) {
    for (const AnimationTrack& track : clip->mTracks) syntax.length = std::max(syntax.length, track.keys.duration());
  }
  // At least one frame, 1/60 s at 60 a second, even when the only key lies at 0. `syntax` gets the
  // final length as well, before the events are read with it.
  clip->mLength = syntax.length = std::max(syntax.length, 1 / clip->mFrameRate);

  syntax.ForEachKey(source["events"], [&](KeyTiming timing, const Value& calls) {
    // Half a frame of grace allows for rounding: at 60 a second, a clip of 1 s takes an event at
    // 1.005, which `AddEvent` then moves to 1.
    if (timing.time > clip->mLength + 0.5f / clip->mFrameRate) calls.Fail("the event lies after the clip's end");
    for (const Value& call : OneOrMany(calls)) clip->AddEvent(ReadEvent(timing.time, call));
  });
  return clip;
}

bool AnimationClip::HasEvent(std::string_view handler) const {
  return std::ranges::find(mEvents, handler, &AnimationEvent::handler) != mEvents.end();
}

// Clamping comes before the search for a duplicate, so that two equal events beyond the end are
// seen as one. `upper_bound` places an event behind those of the same time, which keeps them in
// the order they were added. An insertion may move the storage, so a span taken from `events()`
// earlier must not be used afterwards.
void AnimationClip::AddEvent(AnimationEvent event) {
  event.time = std::clamp(event.time, 0.0f, mLength);
  if (std::ranges::find(mEvents, event) != mEvents.end()) return;
  const auto place = std::ranges::upper_bound(mEvents, event.time, {}, &AnimationEvent::time);
  mEvents.insert(place, std::move(event));
}

}  // namespace jorvel
