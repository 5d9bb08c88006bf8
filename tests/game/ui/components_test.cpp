// The small components of the interface, each on a few lines of YAML over the real kit.
#include "engine/input/input.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/assets/bundles/addressable_pseudo.h"
#include "game/core/time/date_time_util.h"
#include "game/save/player/option.h"
#include "game/ui/animation/animation_events.h"
#include "game/ui/animation/pop_text.h"
#include "game/ui/screen/screen_fit.h"
#include "game/ui/screen/screen_util.h"
#include "game/ui/widgets/badge.h"
#include "game/ui/widgets/button.h"
#include "platform/device/local_device.h"
#include "support/screen_test.h"
#include "tools/bake/yaml.h"

namespace jorvel {
namespace {

using testing::ElementsAre;

// Lets a test write a small screen as YAML and get it as live objects; each test has its own
// fixture, so a Root stored by one is gone in the next.
class InterfaceTest : public ScreenTest {
 protected:
  // Builds `children` (the entries of a YAML map, without its braces) under the popups, and runs one frame.
  Ref<SceneObject> Build(const std::string& children) {
    mAssets.AddStored(Prefab::kKind, "Root", ParseYaml("{stretch: both, children: {" + children + "}}", "Root.yaml"));
    const auto root = mAssets.Find<Prefab>("Root")->Instantiate(Find("NormalCanvas")->transform());
    // Later siblings are drawn over earlier ones, so in first place the built objects stay behind
    // whatever else the canvas holds.
    root->transform().SetAsFirstSibling();
    StepFrames();
    return root;
  }

  static Vector2 PlaceOf(std::string_view path) { return Find(path)->transform().position(); }

 private:
  AssetTable mAssets{&AddressablePseudo::Instance()};
};

// Two kit buttons, well apart, each of which adds its name to mClicks when clicked: "AB" means
// that A was clicked, then B.
class GameButtonTest : public InterfaceTest {
 protected:
  GameButtonTest() {
    Build("A: {use: kit/Button, at: [0, 200]}, B: {use: kit/Button, at: [0, -200]}");
    // The name is a string of its own and is captured by value, because the handler lives on after
    // the loop.
    for (const std::string name : {"A", "B"}) {
      Find<JORVEL::Button>(name)->onClick.Add([this, name] { mClicks += name; });
    }
    StepSeconds(1);
  }

  std::string mClicks;
};

TEST_F(GameButtonTest, AllButtonsShareOneCoolTime) {
  Tap(PlaceOf("A"));
  // B is tapped 0.12 s after A and ignored, although B itself has not been used yet. The same tap
  // 0.3 s later counts.
  StepSeconds(0.12);
  Tap(PlaceOf("B"));
  EXPECT_EQ(mClicks, "A");
  StepSeconds(0.3);
  Tap(PlaceOf("B"));
  EXPECT_EQ(mClicks, "AB");
}

TEST_F(GameButtonTest, AHeldButtonLocksTheOthersUntilTheFingerLifts) {
  Input& input = Input::Get();
  input.QueueTouchDown(0, PlaceOf("A"));
  // For this whole second the finger rests on A and B stays locked. A long hold still ends in one
  // click of A, and B is free again within 0.3 s of the lift.
  StepSeconds(1);
  EXPECT_TRUE(Find<JORVEL::Button>("B")->IsLock());
  input.QueueTouchUp(0, PlaceOf("A"));
  StepSeconds(0.3);
  EXPECT_FALSE(Find<JORVEL::Button>("B")->IsLock());
  EXPECT_EQ(mClicks, "A");
}

TEST_F(GameButtonTest, GreysWhileItIsOffAndSurvivesBeingHiddenInAPause) {
  const Ref<JORVEL::Button> button = Find<JORVEL::Button>("A");
  button->SetInteractable(false);
  StepSeconds(0.3);
  Tap(PlaceOf("A"));
  EXPECT_EQ(mClicks, "");
  // By now the cover has faded in to its full strength, and it has to lie exactly over the
  // button's rectangle.
  EXPECT_NEAR(Find<Image>("A/GrayFilter")->alpha(), JORVEL::Button::kOffCover.a, 0.01);
  EXPECT_EQ(Find("A/GrayFilter")->transform().rect(), button->transform().rect());
  // The face's shape in one flat colour, under the label, which stays legible whatever the filter's colour.
  const std::shared_ptr<Material> flat = Find<Image>("A/GrayFilter")->material();
  ASSERT_TRUE(flat);
  EXPECT_EQ(flat->shader, Shader::SolidColor);
  EXPECT_LT(Find("A/GrayFilter")->transform().siblingIndex(), Find("A/Label")->transform().siblingIndex());
  button->SetInteractable(true);

  // The pause of 5 would swallow the tap that follows. Hiding the button and showing it again has
  // to end the pause and clear the grey cover, or a button hidden in the middle of a pause would
  // come back dead.
  button->PauseFunction(5);
  button->sceneObject().SetActive(false);
  button->sceneObject().SetActive(true);
  Tap("A");
  EXPECT_EQ(mClicks, "A");
  EXPECT_EQ(Find<Image>("A/GrayFilter")->alpha(), 0);
}

TEST_F(GameButtonTest, ItsActionOpensAPopupAndItsPunchSettles) {
  const Ref<JORVEL::Button> button = Find<JORVEL::Button>("A");
  button->SetAction(JORVEL::Button::ActionType::ShowPopup, "CommonPopupSS");
  int punches = 0;
  button->OnCompletePunchAction().Subscribe([&] { ++punches; });
  Tap("A");
  // Half a second is enough for the punch to play out: it reports its end once and leaves the
  // scale at exactly 1, so repeated taps cannot make the button drift in size.
  StepSeconds(0.5);
  EXPECT_THAT(OpenPopups(), ElementsAre("CommonPopupSS"));
  EXPECT_EQ(punches, 1);
  EXPECT_EQ(button->transform().localScale(), Vector3(1));
}

TEST_F(InterfaceTest, ABadgeFollowsTheSavedCountEvenWhileHidden) {
  Build("Mail: {use: kit/Badge, Badge: {BadgeType: Mail, mAnimation: true}}");
  EXPECT_FALSE(IsShown("Mail"));
  // The badge is hidden at a count of 0, yet it hears of the new one: its text is right without a
  // frame in between.
  save().mOption->SetBadgeValue(Define::Jorvel::BadgeType::Mail, 12);
  EXPECT_EQ(TextAt("Mail/Count"), "12");
  const float rest = PlaceOf("Mail").y;
  // An eighth of a second into the hop the badge is about 40 above its place, and a second later
  // it is back. The resting height is read before a frame has moved it.
  StepSeconds(0.125);
  EXPECT_NEAR(PlaceOf("Mail").y - rest, 40, 2);
  StepSeconds(1);
  EXPECT_NEAR(PlaceOf("Mail").y, rest, 0.01);
  save().mOption->SetBadgeValue(Define::Jorvel::BadgeType::Mail, 0);
  EXPECT_FALSE(IsShown("Mail"));
}

TEST_F(InterfaceTest, ATimedBadgeStandsInForItsButtonUntilTheLaterEnd) {
  const auto root = Build("Shop: {}, Offer: {BadgeTime: {ShopButtonObject: ../Shop}}");
  const Ref<BadgeTime> badge = root->GetComponentInChildren<BadgeTime>(true);
  const auto now = static_cast<int32_t>(DateTimeUtil::NowSeconds());
  // The later end is given first, so the second call would cut the offer short if the last one
  // won. After 2 s the offer still stands in for the shop button; after 3.5 s it has passed the
  // end at 3 s and the button is back.
  badge->disp(now + 3);
  badge->disp(now + 1);
  StepSeconds(2);
  EXPECT_TRUE(IsShown("Offer") && !IsShown("Shop"));
  StepSeconds(1.5);
  EXPECT_TRUE(!IsShown("Offer") && IsShown("Shop"));
}

TEST_F(InterfaceTest, TextsFollowTheLanguageAndAMissingKeyIsAnError) {
  Build("Word: {size: [200, 50], Text: {wording: COMMON_CLOSE}}");
  EXPECT_EQ(TextAt("Word"), "Close");
  UseLanguage(LANGUAGE::JAPANESE);
  EXPECT_EQ(TextAt("Word"), "とじる");

  EXPECT_FALSE(LocalizeManager::HasWording("COMMON_UNHEARD_OF"));
  // Announced before the lookup that logs it. A missing key gives an empty string and not the key
  // itself.
  ExpectLoggedError("COMMON_UNHEARD_OF");
  EXPECT_EQ(LocalizeManager::GetWording("COMMON_UNHEARD_OF"), "");
}

TEST_F(InterfaceTest, WordingIsNotLoadedWhileAnyTableIsOnItsWay) {
  // Every table but one is cached, and arrives at once.
  ResManager::Instance().RemoveAddressableCache(Key::WordingEN_COMMON);
  // The loading may not be reported as done before the one table that was dropped from the cache
  // has arrived too; otherwise the lookup below would miss its word.
  LocalizeManager::ReloadWordingDict();
  ASSERT_TRUE(StepUntil(LocalizeManager::IsLoaded));
  EXPECT_EQ(LocalizeManager::GetWording("COMMON_CLOSE"), "Close");
}

TEST_F(InterfaceTest, ComponentsLocaliseAScreen) {
  // En starts hidden and Ja shown, the reverse of what English needs, so the switch has to act on
  // both lists to pass.
  Build(R"(Word: {size: [200, 50], Text: {}}, En: {active: false}, Ja: {},
           Setter: {WordingSetting: {mTextList: [{mText: ../Word, mWording: COMMON_HELP}]},
                    WordingSwitchGO: {mGameObjects_EN: [../En], mGameObjects_JP: [../Ja]}})");
  EXPECT_EQ(TextAt("Word"), "Help");
  EXPECT_TRUE(IsShown("En") && !IsShown("Ja"));

  std::vector<bool> found;
  // Only the first pair exists. The second has an unknown file and the third an unknown atlas, and
  // for both the callback still has to come, with a null sprite.
  for (const auto& [atlas, file] : {std::pair("Hud", "CoinLarge"), {"Hud", "Nothing"}, {"Nowhere", "CoinLarge"}}) {
    LocalizeManager::GetSprite(atlas, file, LANGUAGE::ENGLISH,
                               [&](const std::shared_ptr<Sprite>& sprite) { found.push_back(sprite != nullptr); });
    StepSeconds(0.2);
  }
  EXPECT_THAT(found, ElementsAre(true, false, false));
}

// What the browser is not given, the player is told of.
TEST_F(InterfaceTest, OnlyALinkToTheWebReachesTheBrowser) {
  Build(R"(Link: {size: [400, 50], Text: {}, RichTextLinkClickHandler: {}})");
  ExpectLoggedWarning("Refused to open an address that is not http or https");
  // One text gets both links in turn. The popup that follows the refused one is closed with the
  // back key, so that it does not cover the second tap.
  for (const std::string link : {"file:///etc/passwd", "https://example.com/terms"}) {
    Find<Text>("Link")->SetText("<link=\"" + link + "\">Terms</link>");
    Tap("Link");
    if (link.starts_with("file")) {
      UntilPopup(Key::CommonPopup);
      EXPECT_THAT(Texts(), testing::Contains("Page not opened"));
      PressBack();
    }
  }
  EXPECT_THAT(dynamic_cast<LocalDevice&>(Device::Current()).openedUrls, ElementsAre("https://example.com/terms"));
}

TEST_F(InterfaceTest, AnEffectTellsItsEventsAndRemovesItsParent) {
  // The animation lasts 1 s and raises its event at the end, and the removal waits 0.5 s more. At
  // 1.3 s the event has therefore come while Holder still stands, and at 1.6 s Holder is gone
  // together with the effect inside it.
  Build(R"(Holder: {children: {Effect: {AnimationEvents: {}, Animator: {controller: {states: {Play: {
             length: 1, events: {end: OnAnimationFinish},
             behaviours: [{AnimatorFinishDestroy: {finishDelay: 0.5, IsParendDestroy: true}}]}}}}}}})");
  std::string finished;
  Find<AnimationEvents>("Effect")->mOnAnimationFinish = [&](SceneObject& object) { finished = object.name(); };
  StepSeconds(1.3);
  EXPECT_EQ(finished, "Effect");
  EXPECT_TRUE(IsShown("Holder"));
  StepSeconds(0.3);
  EXPECT_FALSE(IsShown("Holder"));
}

TEST_F(InterfaceTest, APopTextRisesAndGoes) {
  const Ref<PopText> text = Place(Key::PopText)->GetComponent<PopText>();
  const float start = text->transform().localPosition().y;
  bool finished = false;
  text->SetData("Full!", [&] { finished = true; });
  // After 1 s the text has risen by 50. After 2.1 s it has called back and removed itself, which
  // is why its reference then tests as empty.
  StepSeconds(1);
  EXPECT_NEAR(text->transform().localPosition().y, start + 50, 1);
  StepSeconds(1.1);
  EXPECT_TRUE(finished && !text);
}

TEST_F(InterfaceTest, AViewportFitsTheSafeAreaButNotItsSides) {
  // The 10 at either side is ignored, so the width stays 691. The height loses both ends, 1383 -
  // 34 - 88 = 1261, and as the top gives up more than the bottom, the centre moves by (34 - 88) /
  // 2 = -27.
  ScreenUtil::SetSafeAreaPadding({10, 10, 34, 88});
  Build("Bar: {stretch: both, CanvasAspectController: {m_Viewport: [Safe]}, children: {Safe: {}}}");
  EXPECT_TRUE(Find<CanvasAspectController>("Bar")->mIsApplyed);
  EXPECT_EQ(Find("Safe")->transform().sizeDelta(), Vector2(691, 1383 - 34 - 88));
  EXPECT_EQ(Find("Safe")->transform().anchoredPosition(), Vector2(0, -27));
}

TEST_F(InterfaceTest, AScreenshotIsShrunkToItsLimit) {
  std::shared_ptr<Texture> picture;
  // The limit holds for the longer side: 600 shrinks to 100, a sixth, and 300 to 50 with it. The
  // picture is handed over through the callback, hence the wait.
  ScreenUtil::GetScreenShotTexture([&](std::shared_ptr<Texture> taken) { picture = taken; }, {0, 0, 300, 600}, 100);
  ASSERT_TRUE(StepUntil([&] { return picture != nullptr; }));
  EXPECT_EQ(picture->size(), Vector2(50, 100));
}

}  // namespace
}  // namespace jorvel
