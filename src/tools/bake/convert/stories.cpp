/*
 * Compiles a story, a list of steps in YAML, into commands whose parameters are texts by position.
 * ReadStory looks each step up in the table of commands, has MoveLineToWording put a spoken line's
 * texts aside under a key, and then lets ReadParameters order, check and pad the rest. That order
 * matters, since the key is itself a required parameter. The result has two halves, script and
 * wording, of which ConvertStories stores the script.
 */
#include "tools/bake/convert/stories.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "game/assets/keys/addressable_keys.h"
#include "tools/bake/convert/converters.h"
#include "tools/bake/yaml.h"

namespace jorvel {
namespace {

// It plays before anything has been downloaded.
constexpr std::string_view kOpening = "StoryData001";
// CHARACTER_SET fills all eight; a ninth parameter would be cut off by the resize in
// ReadParameters.
constexpr size_t kParameterSlots = 8;

// A fallback goes into the script as it is, with no check or lookup: the "1" of balloon already is
// the index of "voice".
struct Parameter {
  std::string_view name;
  // Null for one that must be given.
  const char* fallback = nullptr;
  // Words that stand for their index here.
  std::vector<std::string_view> choices{};
  // Makes the address of the asset that it names.
  std::string_view asset{};
};

// Each command's parameters, in the order in which the game reads them.
const std::map<std::string_view, std::vector<Parameter>>& Commands() {
  // Shared by several commands. The nameless one holds a place in the order, so that FADE_IN's
  // time lands in the second slot.
  const Parameter key{"key"};
  const Parameter at{"at", "0,0"};
  const Parameter time{"time", "0"};
  const Parameter unused{"", ""};
  const Parameter volume{"volume", "100"};
  const Parameter facing{"facing", ""};
  static const std::map<std::string_view, std::vector<Parameter>> kCommands{
      {"FADE_IN", {unused, time, {"color", ""}}},
      {"FADE_OUT", {unused, time, {"color", ""}}},
      {"UI_IN", {}},
      {"UI_OUT", {}},
      {"CITY_IN", {}},
      {"CITY_OUT", {}},
      {"CITY_PLACE", {{"stage"}}},
      {"BG_IN", {{"picture"}, time}},
      {"BG_OUT", {time}},
      {"SHAKE", {time}},
      {"PLAY_SE", {{.name = "sound", .asset = "JV_SE_{:0>3}"}, volume}},
      {"PLAY_BGM", {{.name = "music", .asset = "JV_BGM_{:0>3}"}, volume}},
      {"STOP_BGM", {}},
      {"SKIPPOINT", {}},
      {"TAP_WAIT", {}},
      {"WAIT", {time}},
      {"END", {}},
      {"CHARACTER_SET",
       {key,
        {"name"},
        {.name = "character", .asset = "TalkChar{:0>3}"},
        {"pose", "P00"},
        {"face", "Smile"},
        facing,
        at,
        {"scale", "1"}}},
      {"CHARACTER_MOVE", {key, at, facing, {"mode", "1", {"jump", "walk"}}, time}},
      {"CHARACTER_F", {key, {"face"}}},
      {"CHARACTER_P", {key, {"pose"}}},
      {"CHARACTER_OUT", {key}},
      {"TEXT", {key, {"balloon", "1", {"plain", "voice", "thought"}}, {"wording"}}},
      {"TEXT_FLUSH", {}},
      {"WINDOW_OFF", {}},
      {"EMOTION_IN", {key, {.name = "mark", .asset = "Emotion{:0>3}"}, at, {"scale", "1,1,1"}, {"angle", "0"}}},
      {"EMOTION_OUT", {key}},
      {"PREFAB_IN", {key, {.name = "prefab", .asset = "{}"}, at, time}},
      {"PREFAB_OUT", {key, time}},
      {"PHOTO_IN", {key, {"index"}, at}},
      {"PHOTO_OUT", {key, time}},
      {"CLEAN", {}},
  };
  return kCommands;
}

std::string AsText(const Value& value) {
  // 5.0 gives "5", and the list [0.5, 2] gives "0.5,2", the same form as fallbacks like "0,0".
  if (value.IsNumber()) return fmt::format("{}", value.AsDouble());
  if (!value.IsArray()) return value.AsString();
  std::vector<double> components;
  for (const Value& component : value.AsArray()) components.push_back(component.AsDouble());
  return fmt::format("{}", fmt::join(components, ","));
}

std::string ReadParameter(const Parameter& parameter, const Value& given) {
  std::string text = AsText(given);
  if (!parameter.asset.empty()) {
    // The address serves for the check alone: sound 5 is looked up as JV_SE_005, while the script
    // keeps "5".
    const std::string address = fmt::format(fmt::runtime(parameter.asset), text);
    if (AddressableKeyHelper::ConvertFromAddress(address) == kNoKey) given.Fail("there is no key " + address);
  }
  if (parameter.choices.empty()) return text;
  // For a balloon, "thought" gives "2". The index itself is refused as input, as it is not among
  // the words.
  const auto choice = std::ranges::find(parameter.choices, text);
  if (choice == parameter.choices.end()) given.Fail(fmt::format("expected {}", fmt::join(parameter.choices, " or ")));
  return std::to_string(choice - parameter.choices.begin());
}

// A value that is no map is the first parameter.
Value::Array ReadParameters(std::span<const Parameter> parameters, Value given, const Value& step) {
  if (!given.IsMap() && !parameters.empty()) given = Value::Map{{std::string(parameters.front().name), given}};
  Value::Array texts;
  for (const Parameter& parameter : parameters) {
    const Value* value = given.Find(parameter.name);
    if (!value && !parameter.fallback) step.Fail(fmt::format("'{}' is missing", parameter.name));
    texts.emplace_back(value ? ReadParameter(parameter, *value) : parameter.fallback);
    // What has been read is taken out, so that a name still left after the loop is misspelt or
    // foreign to the command, and is refused.
    given.Remove(parameter.name);
  }
  given.AllowOnly({});
  texts.resize(kParameterSlots, "");
  return texts;
}

// Leaves the line's wording key in the place of its texts.
void MoveLineToWording(Value& text, const std::string& keyPrefix, Value& wording) {
  // The third line of StoryData012 gets STORY_012_03. A line put in before others shifts their
  // keys; steps that bring their own wording key take no number.
  const std::string key = fmt::format("{}_{:02}", keyPrefix, wording.AsMap().size() + 1);
  Value line = Value::Map{{"en", text.At("en")}, {"ja", text.At("ja")}};
  line.TakeSourceOf(text);
  wording.Set(key, line);
  // ReadParameters would refuse these two as unknown names.
  text.Remove("en");
  text.Remove("ja");
  text.Set("wording", key);
}

}  // namespace

std::string StoryWordingGroup(std::string_view address) { return address == kOpening ? "BUILTINSTORY" : "STORY"; }

StorySource ReadStory(const std::string& address, const Value& steps) {
  // Takes the digits at the end of the address: StoryData012 gives STORY_012, and StoryData001
  // gives BUILTINSTORY_001.
  const std::string keyPrefix =
      StoryWordingGroup(address) + "_" + address.substr(address.find_last_not_of("0123456789") + 1);
  Value wording = Value::Map();
  Value::Array commands;
  bool hasLanding = false;
  bool endsClean = false;
  for (const Value& step : steps.AsArray()) {
    if (step.IsMap() && step.AsMap().size() != 1) step.Fail("expected one command");
    const std::string name = step.IsMap() ? step.AsMap().front().key : step.AsString();
    if (!Commands().contains(name)) step.Fail(fmt::format("unknown command '{}'", name));
    // A bare name, such as TAP_WAIT, is a command with nothing given, so fallbacks fill its slots
    // or a required parameter is reported.
    Value given = step.IsMap() ? step.AsMap().front().value : Value::Map();
    if (name == "TEXT" && !given.Find("wording")) MoveLineToWording(given, keyPrefix, wording);
    commands.emplace_back(
        Value::Map{{"command", name}, {"parameters", ReadParameters(Commands().at(name), given, step)}});

    const bool isLanding = name == "SKIPPOINT" || name == "END";
    hasLanding |= isLanding;
    // CLEAN counts once a landing has passed, and a later landing cancels it: SKIPPOINT, CLEAN,
    // END fails, while SKIPPOINT, END, CLEAN passes. Other commands after CLEAN do not cancel it.
    endsClean = hasLanding && !isLanding && (endsClean || name == "CLEAN");
  }
  // Or a skip would leave the characters on stage for the next story.
  if (!endsClean) steps.Fail("a story needs SKIPPOINT or END, and CLEAN after the last of them");
  return {Value::Map{{"version", 1}, {"datas", std::move(commands)}}, std::move(wording)};
}

void ConvertStories(Baking& baking, std::string_view folder) {
  baking.ForEachFile(folder, ".yaml", [&](const SourceFile& file) {
    AddTable(baking, file.baseName(), ReadStory(file.baseName(), ReadYamlFile(file.path)).script, file);
  });
}

}  // namespace jorvel
