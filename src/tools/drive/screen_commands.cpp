// The commands that work on any screen.

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <cstdlib>
#include <random>
#include <sstream>

#include "engine/base/date_time.h"
#include "engine/base/files.h"
#include "engine/input/input.h"
#include "engine/render/render_system.h"
#include "engine/scene/time.h"
#include "engine/ui/canvas_system.h"
#include "engine/ui/events/event_system.h"
#include "engine/ui/text.h"
#include "platform/settings.h"
#include "tools/drive/driver.h"
#include "tools/drive/repaint_check.h"
#include "tools/drive/screen_reader.h"

namespace jorvel {
namespace {

// Scripts count from the top left, as a picture does.
Vector2 FromTopLeft(double x, double y) { return {x, Screen::height() - y}; }

void RunFrames(Driver& driver, const std::string& seconds, Value&) { driver.Wait(Driver::Numbers(seconds, 1)[0]); }

void SkipTime(Driver& driver, const std::string& seconds, Value&) { driver.Skip(Driver::Numbers(seconds, 1)[0]); }

// As a player who sets the device's clock back; the built-in server shares the clock, so it goes back too. Frames and
// timers run on, as the real-time counter never goes back.
void SetClockBack(Driver& driver, const std::string& seconds, Value& answer) {
  Time::SetWallClock(Time::wallClock() - Driver::Numbers(seconds, 1)[0]);
  driver.Step();
  answer.Set("now", DateTime::FromUnixSeconds(static_cast<int64_t>(Time::wallClock())).ToIso());
}

void UntilText(Driver& driver, const std::string& wanted, Value&) {
  const auto holdsIt = [&](const std::string& text) { return text.find(wanted) != std::string::npos; };
  driver.Until([&] { return std::ranges::any_of(ScreenReader::Texts(), holdsIt); },
               fmt::format("the text '{}'", wanted));
}

// `see PATH TEXT`: a text at the end of PATH reads TEXT on the screen as it is now; nothing is waited for.
void See(Driver&, const std::string& arguments, Value&) {
  const size_t space = arguments.find(' ');
  if (space == std::string::npos) throw DriveError("expected a path and a text");
  const std::string path = arguments.substr(0, space);
  const std::string wanted = arguments.substr(space + 1);
  std::vector<std::string> seen;
  for (const Ref<SceneObject>& object : ScreenReader::FindByEnding(path)) {
    const Ref<Text> text = object->GetComponent<Text>();
    if (!text || !CanvasSystem::IsVisible(*text)) continue;
    if (text->plainText() == wanted) return;
    seen.push_back(text->plainText());
  }
  throw DriveError(seen.empty() ? fmt::format("no text at '{}' is seen", path)
                                : fmt::format("'{}' reads '{}', not '{}'", path, fmt::join(seen, "', '"), wanted));
}

void UntilNode(Driver& driver, const std::string& path, Value&) {
  driver.Until([&] { return !ScreenReader::FindByEnding(path).empty(); }, fmt::format("the object '{}'", path));
}

void UntilGone(Driver& driver, const std::string& path, Value&) {
  driver.Until([&] { return ScreenReader::FindByEnding(path).empty(); }, fmt::format("'{}' to go", path));
}

void Tap(Driver& driver, const std::string& target, Value& answer) {
  const bool isPoint =
      target.find(' ') != std::string::npos && target.find_first_not_of("0123456789. ") == std::string::npos;
  if (!isPoint) {
    if (const int taps = driver.Tap(target); taps > 1) answer.Set("taps", taps);
    return;
  }
  const std::vector<double> at = Driver::Numbers(target, 2);
  driver.Tap(FromTopLeft(at[0], at[1]));
}

void Drag(Driver& driver, const std::string& points, Value&) {
  const std::vector<double> at = Driver::Numbers(points, 4);
  Input::Get().QueueDrag(FromTopLeft(at[0], at[1]), FromTopLeft(at[2], at[3]));
  driver.PlayInput();
}

// The notches are signed, as the window gives them: y away from the player, x to the right.
void Wheel(Driver& driver, const std::string& arguments, Value&) {
  std::istringstream words(arguments);
  double x = 0;
  double y = 0;
  Vector2 notches{0};
  if (!(words >> x >> y >> notches.x >> notches.y) || !(words >> std::ws).eof() || x < 0 || y < 0) {
    throw DriveError("expected a point and the notches across and up");
  }
  Input::Get().QueueWheel(FromTopLeft(x, y), notches);
  driver.PlayInput();
}

void Back(Driver& driver, const std::string&, Value&) {
  Input::Get().QueueBackKeyPress();
  driver.PlayInput();
}

void Type(Driver& driver, const std::string& text, Value&) {
  if (!Input::Get().textInputActive()) throw DriveError("no input field has the focus");
  Input::Get().QueueText(text);
  driver.PlayInput();
}

void Look(Driver&, const std::string&, Value& answer) {
  DescribeGame(answer);
  const std::vector<std::string> texts = ScreenReader::Texts();
  answer.Set("texts", Value::Array(texts.begin(), texts.end()));
  Value::Array buttons;
  for (const ScreenReader::TapTarget& button : ScreenReader::Buttons()) buttons.emplace_back(button.object->Path());
  answer.Set("buttons", std::move(buttons));
}

Value::Array DescribeTexts(std::span<const ScreenReader::SmallText> texts) {
  Value::Array described;
  for (const ScreenReader::SmallText& small : texts) {
    Value text;
    text.Set("path", small.text->sceneObject().Path());
    text.Set("text", small.text->plainText());
    text.Set("size", std::round(small.size * 10) / 10);
    text.Set("made", small.text->fontSize());
    described.push_back(std::move(text));
  }
  return described;
}

// Each visible text whose letters are drawn smaller than UNITS, by default the least that a player is given to read;
// the labels that best fit has shrunk, as a button too small for its words does; and the texts that leave a letter
// alone on a line.
void ListSmallTexts(Driver&, const std::string& units, Value& answer) {
  const float least =
      units.empty() ? ScreenReader::kLeastReadableSize : static_cast<float>(Driver::Numbers(units, 1)[0]);
  answer.Set("texts", DescribeTexts(ScreenReader::SmallTexts(least)));
  answer.Set("shrunk_labels", DescribeTexts(ScreenReader::ShrunkLabels()));
  Value::Array lone;
  for (const Ref<Text>& text : ScreenReader::LoneLetters()) {
    Value described;
    described.Set("path", text->sceneObject().Path());
    described.Set("text", text->plainText());
    lone.push_back(std::move(described));
  }
  answer.Set("lone_letters", std::move(lone));
}

Vector2Int ShotSize() {
  const Vector2Int size(Settings::Current().windowWidth, Settings::Current().windowHeight);
  return size.x > 0 ? size : Screen::size();
}

void Shot(Driver& driver, const std::string& file, Value& answer) {
  // With repaints checked and tinted, the shot shows what the last frame repainted.
  const RepaintCheck* repaints = Settings::Current().tintRepaints ? driver.repaintCheck() : nullptr;
  const Bitmap picture = repaints ? repaints->TintedPicture() : RenderSystem::Get().CaptureScreen(ShotSize());
  // The picture is the script's, not the game's: a disk filled for the game still takes it.
  const std::error_code failing = SimulatedDiskFailure();
  SimulateFullDisk(false);
  const std::error_code error = ReplaceFile(std::filesystem::absolute(file), picture.EncodePng());
  SimulateDiskFailure(failing);
  if (error) {
    throw DriveError(fmt::format("cannot write {}: {}", file, error.message()));
  }
  answer.Set("draw_calls", RenderSystem::Get().stats().drawCalls);
}

// Has a generator of its own, so that it takes no numbers away from the game.
class Monkey {
 public:
  explicit Monkey(Driver& driver) : mDriver(driver) {}

  void Act() {
    // A lesson's words take a tap anywhere, and are then all that takes one.
    std::vector<ScreenReader::TapTarget> buttons;
    const auto findTargets = [&] {
      buttons = ScreenReader::Buttons();
      if (const std::optional<Vector2> anywhere = GameTapAnywherePoint(); buttons.empty() && anywhere) {
        buttons.push_back({nullptr, *anywhere});
      }
      return !buttons.empty();
    };
    mDriver.Until(findTargets, "anything that takes a tap");
    ++mInputs;
    const int roll = Below(100);
    if (roll < 75) {
      const ScreenReader::TapTarget& button = buttons[Below(static_cast<int>(buttons.size()))];
      Trace("tap", button.point, button.object ? button.object->Path() : "the lesson's words");
      Input::Get().QueueTap(button.point);
    } else if (roll < 85) {
      const Vector2 point = AnyPoint();
      Trace("tap", point, "");
      Input::Get().QueueTap(point);
    } else if (roll < 95) {
      const Vector2 from = AnyPoint();
      const Vector2 to = AnyPoint();
      Trace("drag", from, fmt::format("{:.0f} {:.0f}", to.x, Screen::height() - to.y));
      Input::Get().QueueDrag(from, to);
    } else {
      if (mTrace) fmt::print(stderr, "monkey {}: back\n", mInputs);
      Input::Get().QueueBackKeyPress();
    }
    Input::Get().QueuePause(Below(kLongestPauseFrames));
    mDriver.PlayInput();
  }

 private:
  static constexpr int kLongestPauseFrames = 30;

  int Below(int limit) { return static_cast<int>(mRandom() % limit); }
  Vector2 AnyPoint() { return {Below(Screen::width()), Below(Screen::height())}; }
  // Each input as a script's command would give it, counted from the top left, and what a tap was aimed at.
  void Trace(std::string_view command, Vector2 point, std::string_view about) const {
    if (!mTrace) return;
    fmt::print(stderr, "monkey {}: {} {:.0f} {:.0f} {}\n", mInputs, command, point.x, Screen::height() - point.y,
               about);
  }

  Driver& mDriver;
  std::mt19937 mRandom{Engine::Current().options().seed + static_cast<uint32_t>(Time::frameCount())};
  // JORVEL_MONKEY_TRACE prints every input, so that the one before a finding can be found and played by hand.
  bool mTrace = std::getenv("JORVEL_MONKEY_TRACE") != nullptr;
  int mInputs = 0;
};

void RunMonkey(Driver& driver, const std::string& count, Value&) {
  Monkey monkey(driver);
  for (auto left = static_cast<int64_t>(Driver::Numbers(count, 1)[0]); left > 0; --left) monkey.Act();
}

// Every write to the disk fails as a full disk fails, or one that may not be written or is mounted read-only, or one
// where a file stands in the place of a folder; or works again.
void SwitchDisk(Driver&, const std::string& argument, Value&) {
  static const std::map<std::string, std::errc, std::less<>> kFailures = {
      {"full", std::errc::no_space_on_device},
      {"denied", std::errc::permission_denied},
      {"readonly", std::errc::read_only_file_system},
      {"notfolder", std::errc::not_a_directory},
  };
  const auto failure = kFailures.find(argument);
  if (failure == kFailures.end() && argument != "free")
    throw DriveError("say full, denied, readonly, notfolder or free");
  SimulateDiskFailure(failure == kFailures.end() ? std::error_code() : std::make_error_code(failure->second));
}

void SetPatience(Driver& driver, const std::string& seconds, Value&) {
  driver.SetPatience(Driver::Numbers(seconds, 1)[0]);
}

// "on" takes the size of the shots unless a size is given; "on" again changes the size, as a resized window does.
void CheckRepaints(Driver& driver, const std::string& argument, Value& answer) {
  Vector2Int size = ShotSize();
  char extra = 0;
  if (argument == "off") {
    if (const RepaintCheck* check = driver.repaintCheck()) {
      answer.Set("frames", check->checkedFrames());
      answer.Set("repainted_frames", check->repaintedFrames());
      answer.Set("repainted_share", check->repaintedShare());
      answer.Set("underlaid_rects", check->underlaidRects());
      answer.Set("underlays_made", check->underlaysMade());
    }
    return driver.CheckRepaints(std::nullopt);
  }
  if (argument != "on" &&
      (std::sscanf(argument.c_str(), "on %5dx%5d%c", &size.x, &size.y, &extra) != 2 || size.x < 1 || size.y < 1)) {
    throw DriveError("say on, on WIDTHxHEIGHT or off");
  }
  driver.CheckRepaints(size);
}

void Include(Driver& driver, const std::string& file, Value&) { driver.Include(file); }

void ExpectError(Driver& driver, const std::string& text, Value&) { driver.ExpectError(text); }

constexpr DriveCommand kCommands[] = {
    {"wait", "SECONDS", RunFrames},
    {"skip", "SECONDS", SkipTime},
    {"clock back", "SECONDS", SetClockBack},
    {"until text", "TEXT", UntilText},
    {"until node", "PATH", UntilNode},
    {"until gone", "PATH", UntilGone},
    {"see", "PATH TEXT", See},
    {"tap", "PATH | X Y", Tap},
    {"drag", "X Y X Y", Drag},
    {"wheel", "X Y NOTCHES_X NOTCHES_Y", Wheel},
    {"back", "", Back},
    {"type", "TEXT", Type},
    {"look", "", Look},
    {"small texts", "[UNITS]", ListSmallTexts},
    {"shot", "FILE", Shot},
    {"repaints", "on [WxH] | off", CheckRepaints},
    {"monkey", "N", RunMonkey},
    {"disk", "full|denied|readonly|notfolder|free", SwitchDisk},
    {"patience", "SECONDS", SetPatience},
    {"include", "FILE", Include},
    {"expect-error", "TEXT", ExpectError},
};

}  // namespace

std::span<const DriveCommand> ScreenCommands() { return kCommands; }

}  // namespace jorvel
