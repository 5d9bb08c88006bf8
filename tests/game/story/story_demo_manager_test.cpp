#include "game/story/demo/story_demo_manager.h"

#include <gmock/gmock.h>

#include <set>

#include "engine/prefab/prefab.h"
#include "engine/prefab/resources.h"
#include "engine/render/sprite_atlas.h"
#include "engine/text/format.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_utility.h"
#include "game/core/define/flags.h"
#include "game/master/master_tables.h"
#include "game/master/story_datas.h"
#include "game/save/progress/story_demo_saves.h"
#include "game/story/demo/talk_area.h"
#include "game/ui/sound/sound_manager.h"
#include "game/ui/text/type_text.h"
#include "support/screen_test.h"
#include "tools/bake/convert/stories.h"
#include "tools/bake/yaml.h"

namespace jorvel {
namespace {

using Data::User::StoryDemoSaves;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using Script = std::vector<TalkDatas::TalkData>;

constexpr int kMadeUp = 900;
constexpr int kMissing = 901;
constexpr int kOpening = 1;
// The cities that can be reached; every story of theirs is written.
constexpr int kCitiesWithStories = 9;
// The cities after them whose stories are written ahead of their stages: they play as well, though no city reserves
// them yet.
constexpr int kCitiesWrittenAhead = 0;
// Tolby's camper, which has poses and no faces.
constexpr int kCamper = 18;
constexpr int kTalkCharacters = 19;
// The name of each city's story backdrops: StoryBg{name}Day and StoryBg{name}Night.
const std::map<int, std::string> kBackdropCities = {
    {1, "SanFrancisco"}, {2, "London"}, {3, "Beijing"},    {4, "Sydney"}, {5, "Barcelona"},
    {6, "Cairo"},        {7, "Berlin"}, {8, "MexicoCity"}, {9, "Athens"},
};

// A line of English has no Japanese in it, and a Japanese line has some: a line copied into the other language's
// place, or left out of it, shows.
bool LooksJapanese(const std::string& line) {
  return std::ranges::any_of(line, [](char c) { return static_cast<unsigned char>(c) >= 0xE3; });
}

class StoryTest : public ScreenTest {
 protected:
  StoryTest() {
    stories().OnCommand().Subscribe(&stories(), [this](const std::string& name) { mCommands.push_back(name); });
  }

  static StoryDemoManager& stories() { return StoryDemoManager::Instance(); }
  static int CharactersOnStage() { return SceneObject::FindOfType<TalkArea>(true)->mCharaParent->childCount(); }
  static TalkDatas::TalkData Tolby(std::string key, std::string pose = "P00") {
    return {"CHARACTER_SET", {key, "CHARACTER_NAME_TOLBY", "13", pose, "Smile", "R", "120,-400", "1.5"}};
  }

  void Play(int id) {
    mCommands.clear();
    mOutcome.clear();
    stories().Play(
        id, [this](bool skipped) { mOutcome += skipped ? "skipped" : "played"; }, [this] { mOutcome += "failed"; });
  }
  void Play(Script script) {
    stories().SetScript(kMadeUp, {.datas = std::move(script)});
    Play(kMadeUp);
  }
  std::string Outcome() {
    EXPECT_TRUE(StepUntil([&] { return !mOutcome.empty(); }));
    return mOutcome;
  }
  bool UntilLineOrEnd() {
    return StepUntil([&] { return IsShown("Balloon/Marker") || !mOutcome.empty(); }) && mOutcome.empty();
  }

  // The poses and faces that the script asks of its characters and they lack, which would show their plain pose.
  std::vector<std::string> MissingParts(const TalkDatas& script) {
    std::map<std::string, int> characters;
    std::vector<std::string> missing;
    const auto need = [&](int character, const std::string& part) {
      const Ref<SceneObject> talker = Load<Prefab>(Format("TalkChar{0:D3}", character))->InstantiateInactive();
      if (!talker->transform().Find("CharaRoot/" + part)) missing.push_back(Format("{0} {1}", character, part));
      talker->Destroy();
    };
    for (const TalkDatas::TalkData& command : script.datas) {
      const std::vector<std::string>& p = command.parameters;
      if (command.command == "CHARACTER_SET") {
        characters[p[0]] = std::stoi(p[2]);
        need(characters[p[0]], p[3]);
        if (characters[p[0]] != kCamper) need(characters[p[0]], p[4]);
      } else if (command.command == "CHARACTER_P" || command.command == "CHARACTER_F") {
        const auto on = characters.find(p[0]);
        if (on == characters.end()) {
          missing.push_back(p[0] + " is not on stage");
        } else if (command.command == "CHARACTER_P" || on->second != kCamper) {
          need(on->second, p[1]);
        }
      }
    }
    return missing;
  }

  // The line on the screen is said by someone, in the language of the game, and fits its balloon; and nobody on the
  // stage, the speaker whom its tail points at least of all, stands cut off by a side of the screen.
  static void ExpectASaidLine(LANGUAGE language, int id) {
    // Of a figure's width, with what it holds; what its pictures leave clear at their edges is a little of that.
    constexpr float kMostOffTheScreen = 0.1f;
    const std::string line = TextAt("Balloon/Line");
    EXPECT_NE(TextAt("Plate/Speaker"), "") << id;
    EXPECT_NE(line, "") << id;
    EXPECT_EQ(LooksJapanese(line), language == LANGUAGE::JAPANESE) << id << ": " << line;
    EXPECT_LE(Find<Text>("Balloon/Line")->preferredHeight(), TalkArea::MAX_TEXT_HEIGHT) << line;
    for (const auto& [who, off] : OffTheScreen()) EXPECT_LE(off, kMostOffTheScreen) << id << " " << who << ": " << line;
  }

  // The share of each character's width that stands beyond the sides of the screen, by the names of their prefabs; one
  // that is all beyond them, off the stage, is not there.
  static std::vector<std::pair<std::string, float>> OffTheScreen() {
    std::vector<std::pair<std::string, float>> shares;
    const Rect screen = Screen::rect();
    for (Transform* character : SceneObject::FindOfType<TalkArea>(true)->mCharaParent->children()) {
      float left = INFINITY;
      float right = -INFINITY;
      for (const Ref<Image>& part : character->sceneObject().GetComponentsInChildren<Image>()) {
        if (!part->enabled() || !part->sceneObject().activeInHierarchy()) continue;
        const Rect box = RectUtility::ScreenRect(part->transform());
        left = std::min(left, box.x);
        right = std::max(right, box.max().x);
      }
      if (right <= left || right <= screen.x || left >= screen.max().x) continue;
      const float off = std::max(screen.x - left, 0.0f) + std::max(right - screen.max().x, 0.0f);
      shares.emplace_back(character->sceneObject().name(), off / (right - left));
    }
    return shares;
  }

  // The backdrops that the script puts up.
  static std::vector<std::string> Backdrops(const TalkDatas& script) {
    std::vector<std::string> backdrops;
    for (const TalkDatas::TalkData& command : script.datas) {
      if (command.command == "PREFAB_IN" && command.parameters[1].starts_with("StoryBg")) {
        backdrops.push_back(command.parameters[1]);
      }
    }
    return backdrops;
  }

  // Whether the backdrop shows the picture that the city's stages have behind them at that time of day.
  bool ShowsThePuzzlePicture(const std::string& backdrop, int city, int timezone) {
    const auto picture = Load<SpriteAtlas>(Format("PuzzleBg{0:D3}Atlas", city * 2 - (timezone == 1 ? 1 : 0)))
                             ->GetSprite("walking_on_the_map_1");
    const Ref<SceneObject> shown = Load<Prefab>(backdrop)->InstantiateInactive();
    const Ref<Transform> image = shown->transform().Find("Picture");
    const bool shows = picture && image && image->sceneObject().GetComponent<Image>()->sprite() == picture;
    shown->Destroy();
    return shows;
  }

  std::vector<std::string> mCommands;
  std::string mOutcome;
};

TEST_F(StoryTest, TheOpeningPlaysThroughByTapsInBothLanguages) {
  for (const LANGUAGE language : {LANGUAGE::ENGLISH, LANGUAGE::JAPANESE}) {
    UseLanguage(language);
    Play(1);
    int lines = 0;
    while (UntilLineOrEnd()) {
      ExpectASaidLine(language, kOpening);
      Shot(Format("opening-{0}-{1}", static_cast<int>(language), ++lines));
      Tap("StoryNext");
    }
    EXPECT_GT(lines, 1);
    EXPECT_EQ(Outcome(), "played");
    EXPECT_EQ(CharactersOnStage(), 0);
    EXPECT_FALSE(IsShown("Filter"));
  }
}

// Each story of the cities that can be reached, and of those written ahead, is there, tells the city when it begins and
// ends, names only poses and faces that its characters have, stands on its own city's backdrop for its time of day,
// and plays through by taps in both languages with every line said by someone, in its language and in its balloon.
// The city list finds the icon of every story of the trip, and every talk character has a part in them.
TEST_F(StoryTest, TheTripsStoriesPlayThroughByTapsInBothLanguages) {
  const auto table = DecodeMasterTable<StoryDemoDatas>("StoryDemoData", Load<TextAsset>("StoryDemoData")->bytes());
  const auto icons = Load<SpriteAtlas>("CityListAtlas");
  std::vector<StoryDemoDatas::StoryDemoData> written;
  std::set<int> cast;
  for (const auto& [unique, scene] : table->datas) {
    EXPECT_TRUE(icons->GetSprite(Format("IconStory{0:D3}", scene.playiconcharaid))) << scene.storyid;
    if (scene.storyid == kOpening) {
      const auto opening = DecodeMasterTable<TalkDatas>("story", Load<TextAsset>("StoryData001")->bytes());
      for (const TalkDatas::TalkData& command : opening->datas) {
        if (command.command == "CHARACTER_SET") cast.insert(std::stoi(command.parameters[2]));
      }
    } else if (scene.cityid <= kCitiesWithStories + kCitiesWrittenAhead) {
      written.push_back(scene);
    }
  }
  EXPECT_EQ(table->datas.size(), 45u);
  ASSERT_EQ(written.size(), 44u);

  for (const auto& scene : written) {
    const int id = scene.storyid;
    const auto script = DecodeMasterTable<TalkDatas>("story", Load<TextAsset>(Format("StoryData{0:D3}", id))->bytes());
    EXPECT_THAT(MissingParts(*script), IsEmpty()) << id;
    for (const TalkDatas::TalkData& command : script->datas) {
      if (command.command == "CHARACTER_SET") cast.insert(std::stoi(command.parameters[2]));
    }
    const std::string own = "StoryBg" + kBackdropCities.at(scene.cityid) + (scene.timezone == 1 ? "Day" : "Night");
    EXPECT_THAT(Backdrops(*script), ElementsAre(own)) << id;
    EXPECT_TRUE(ShowsThePuzzlePicture(own, scene.cityid, scene.timezone)) << id;
    for (const LANGUAGE language : {LANGUAGE::ENGLISH, LANGUAGE::JAPANESE}) {
      UseLanguage(language);
      Play(id);
      int lines = 0;
      while (UntilLineOrEnd()) {
        ExpectASaidLine(language, id);
        Shot(Format("story{0:D3}-{1}-{2}", id, static_cast<int>(language), ++lines));
        Tap("StoryNext");
      }
      EXPECT_GT(lines, 3) << id;
      EXPECT_EQ(Outcome(), "played") << id;
      EXPECT_THAT(mCommands, testing::IsSupersetOf({"UI_IN", "UI_OUT"})) << id;
      EXPECT_EQ(CharactersOnStage(), 0) << id;
    }
  }
  EXPECT_EQ(cast.size(), kTalkCharacters);
  EXPECT_EQ(*cast.begin(), 0);
  EXPECT_EQ(*cast.rbegin(), kTalkCharacters - 1);
}

TEST_F(StoryTest, ATapCompletesTheLineAndTheNextOneGoesOn) {
  Play({Tolby("a"), {"TEXT", {"a", "1", "BUILTINSTORY_001_01"}}});
  ASSERT_TRUE(StepUntil([] { return IsShown("StoryNext"); }));
  EXPECT_EQ(Find("Balloon/Voice")->transform().localPosition().x, 120);
  EXPECT_EQ(Find("Balloon/Voice")->transform().localScale().x, -1);
  Tap("StoryNext");
  EXPECT_EQ(Find<TypeText>("Balloon/Line")->progress(), 1);
  ASSERT_TRUE(UntilLineOrEnd());
  Tap("StoryNext");
  EXPECT_EQ(Outcome(), "played");
}

TEST_F(StoryTest, ASkipLandsOnTheNextPointAndTheBackKeySkipsOnlyOnce) {
  using enum Define::RenounceFlag::Id;
  player().RenounceFlag.On(Stage_15_Cleared);
  Play({{"TAP_WAIT"}, {"UI_IN"}, {"SKIPPOINT"}, {"WAIT", {"60"}}, {"UI_OUT"}});
  PressBack();
  PressBack();
  EXPECT_THAT(mCommands, ElementsAre("TAP_WAIT", "SKIPPOINT", "WAIT"));
  EXPECT_TRUE(player().RenounceFlag.IsOn(Stage_15_SkipStoryDemo));
  EXPECT_FALSE(player().RenounceFlag.IsOn(Stage_15_StoryDemoFinish));

  Tap("StorySkip");
  EXPECT_EQ(Outcome(), "skipped");
  EXPECT_EQ(mCommands.back(), "WAIT");
  EXPECT_TRUE(player().RenounceFlag.IsOn(Stage_15_StoryDemoFinish));

  // The command that was cut off does not hold up the next story.
  Play({{"UI_IN"}, {"NO_SUCH_COMMAND"}, {"WAIT", {"-1"}}, {"END"}});
  EXPECT_EQ(mOutcome, "played");
}

// A story closes as its scripts do, after the point where a skip lands: its UI goes, a fade covers the screen and lifts
// from the game. Whether the close is reached by Skip or by playing on, the Skip button goes under the covering fade
// and never stands over the game as the fade lifts.
TEST_F(StoryTest, TheSkipButtonGoesWithTheStorysUIUnderTheClosingFade) {
  for (const char* reached : {"StorySkip", "StoryNext"}) {
    SCOPED_TRACE(reached);
    Play({{"UI_IN"},
          {"TAP_WAIT"},
          {"SKIPPOINT"},
          {"UI_OUT"},
          {"FADE_OUT", {"", "0.4", "FFF6E5"}},
          {"CLEAN"},
          {"FADE_IN", {"", "0.4"}},
          {"END"}});
    Tap(reached);
    const auto alpha = [](std::string_view path) {
      const Ref<SceneObject> shown = SceneObject::Find(path);
      return shown ? shown->GetComponent<CanvasGroup>()->alpha() : 0.0f;
    };
    float cover = 0;
    int lifting = 0;
    for (int frame = 0; frame < 600 && mOutcome.empty(); ++frame) {
      // Unseen, but in the story's screen until the story ends: what waits for it to go waits for that.
      EXPECT_TRUE(SceneObject::Find("Front/StorySkip")) << "at frame " << frame;
      StepFrames(1);
      const float now = alpha("Front/FadeFilter");
      if (now < std::exchange(cover, now)) {
        ++lifting;
        EXPECT_EQ(alpha("Front/StorySkip"), 0) << "as the cover lifts to " << now;
      }
    }
    EXPECT_GT(lifting, 10);
    EXPECT_EQ(mOutcome, std::string(reached) == "StorySkip" ? "skipped" : "played");
  }
}

TEST_F(StoryTest, SkippingTheOpeningAtAnyMomentClearsTheStageAndBringsTheMusicBack) {
  SoundManager& sound = SoundManager::Instance();
  sound.PlayBGM(Key::JV_BGM_018);
  for (const int frames : {1, 3, 30, 240}) {
    ASSERT_TRUE(StepUntil([&] { return sound.GetPlayBGM() == "JV_BGM_018"; }));
    Play(1);
    StepFrames(frames);
    stories().OnSkipPushed();
    EXPECT_EQ(Outcome(), "skipped");
    StepFrames(2);
    EXPECT_EQ(CharactersOnStage(), 0) << frames;
  }
}

TEST_F(StoryTest, NothingThatIsMissingHoldsThePlayUp) {
  Play(kMissing);
  EXPECT_EQ(Outcome(), "failed");
  EXPECT_FALSE(IsShown("StorySkip"));

  Play({{"CHARACTER_SET", {"a", "", "99"}},
        {"CHARACTER_MOVE", {"a", "0,0", "L", "1", "99"}},
        {"EMOTION_IN", {"b", "99"}},
        {"BG_IN", {"99"}},
        {"PHOTO_IN", {"c", "1"}},
        {"PLAY_SE", {}}});
  EXPECT_EQ(Outcome(), "played");
}

TEST_F(StoryTest, ACharacterGivesWayToItsReplacementAndWalksToItsPlace) {
  Play({{"BG_IN", {"1", "0.1"}},
        Tolby("a", "Album"),
        Tolby("a", "NoSuchPose"),
        {"CHARACTER_F", {"a", "Sad"}},
        {"CHARACTER_MOVE", {"a", "(-50, 10)", "L", "1", "1"}},
        {"TAP_WAIT"}});
  ASSERT_TRUE(StepUntil([] { return IsShown("StoryNext"); }));
  EXPECT_EQ(CharactersOnStage(), 1);
  EXPECT_TRUE(IsShown("TalkArea/Bg") && IsShown("CharaRoot/P00") && IsShown("CharaRoot/Sad"));
  EXPECT_FALSE(IsShown("CharaRoot/Smile"));
  EXPECT_EQ(Find<CanvasGroup>("CharaRoot")->alpha(), 1);
  EXPECT_EQ(Find("CharaRoot")->transform().localScale().x, -1);
  EXPECT_EQ(Find("CharaRoot")->transform().parent()->localPosition(), Vector3(-50, 10, 0));
}

TEST_F(StoryTest, TellsTheFirstPhotographOfAStory) {
  stories().SetScript(kMadeUp, {.datas = {{"WAIT"}, {"PHOTO_IN", {"a", "2"}}, {"PHOTO_IN", {"a", "3"}}}});
  for (const auto& [id, index] : {std::pair{kMadeUp, 2}, {1, -1}, {kMissing, -1}}) {
    std::optional<std::pair<bool, int>> answer;
    stories().HavePhotoCommand(id, [&](bool has, int first) { answer = {has, first}; });
    ASSERT_TRUE(StepUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(answer, std::pair(index >= 0, index));
  }
}

TEST_F(StoryTest, ReservationsKeepTheirOrderAcrossARestartAndOnlyResumableOnesBecomeRead) {
  Masters().mStoryDemoDatas = std::make_shared<StoryDemoDatas>();
  for (const int id : {1, 3, 7}) {
    Masters().mStoryDemoDatas->datas[id] = {id, id * 100, 1, 1, id};
    stories().SetScript(id * 100, {.datas = {{"UI_IN"}, {"WAIT", {"0.1"}}, {"UI_OUT"}}});
  }
  StoryDemoSaves before;
  EXPECT_EQ(before.GetUnreadMinID(1, 10, Define::City::TimeZone::Day), 3);
  before.ReserveStory(700);
  before.ReserveStory(100, {.interrupt = true});
  before.ReserveStory(300, {.interrupt = true, .canResumeRetry = false});

  const auto saves = std::make_shared<StoryDemoSaves>(StoryDemoSaves::Deserialize(StoryDemoSaves::Serialize(before)));
  std::vector<int> played;
  while (saves->HasReserve()) Finish(saves->Play([&](int id) { played.push_back(id); }));
  EXPECT_THAT(played, ElementsAre(-1, 1, 7));
  EXPECT_FALSE(saves->IsAlreadyRead(3));
  EXPECT_TRUE(saves->IsAlreadyRead(7));
  EXPECT_EQ(saves->PlayingStoryID, -1);

  // A reservation hears of its own scene, and of no later one.
  std::string heard;
  saves->ReserveStory(700, {.onStart = [&] { heard += "in "; }, .onFinish = [&] { heard += "out"; }});
  saves->ReserveStory(300);
  while (saves->HasReserve()) Finish(saves->Play());
  EXPECT_EQ(heard, "in out");
}

TEST(StorySourceTest, PutsParametersInTheirPlacesAndLinesInTheWording) {
  const StorySource story = ReadStory("StoryData007", ParseYaml(R"(
- CHARACTER_MOVE: {time: 0.5, key: a, at: [1, -2.5], mode: jump}
- TEXT: {key: a, balloon: thought, en: Hello, ja: やあ}
- END
- CLEAN)"));
  const auto script = FromValue<TalkDatas>(story.script);
  EXPECT_THAT(script.datas[0].parameters, ElementsAre("a", "1,-2.5", "", "0", "0.5", "", "", ""));
  EXPECT_THAT(script.datas[1].parameters, ElementsAre("a", "2", "STORY_007_01", "", "", "", "", ""));
  EXPECT_EQ(story.wording["STORY_007_01"]["ja"].AsString(), "やあ");
}

TEST(StorySourceTest, RefusesWhatWouldGoWrongOnStage) {
  const std::pair<std::string, std::string> cases[] = {
      {"[DANCE]", "unknown command"},    {"[CHARACTER_OUT]", "'key' is missing"},
      {"[{WAIT: {tmie: 1}}]", "tmie"},   {"[{TEXT: {key: a, en: Hello}}]", "ja"},
      {"[{PLAY_SE: 999}]", "JV_SE_999"}, {"[SKIPPOINT, CLEAN, END]", "CLEAN after the last"},
  };
  for (const auto& [source, message] : cases) {
    EXPECT_THAT([&] { ReadStory("StoryData007", ParseYaml(source)); },
                testing::ThrowsMessage<ValueError>(HasSubstr(message)));
  }
}

}  // namespace
}  // namespace jorvel
