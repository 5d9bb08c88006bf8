/*
 * Plays sounds, music and jingles through the one SoundManager, then looks at the AudioSource
 * behind a port to see which clip is playing and how loudly. Clips that have to sound at once are
 * preloaded; the tests of late and failing loads play keys that are not. The manager is a shared
 * instance, so the fixture reloads it before each test to drop what the last one left.
 */
#include "game/ui/sound/sound_manager.h"

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "game/ui/sound/sound_helper.h"
#include "support/content_test.h"

namespace jorvel {
namespace {

using Define::Jorvel::MixerGroups;
using Define::Jorvel::Port;
using Key = AddressableKeyEnum;

class SoundManagerTest : public ContentTest {
 protected:
  SoundManagerTest() { sound().ReLoad(); }

  static SoundManager& sound() { return SoundManager::Instance(); }
  // A port's number is its source's place among the components, so the enum and the order of the
  // sources must agree; `at` throws for a port without a source.
  static AudioSource& source(Port port) {
    return *sound().sceneObject().GetComponents<AudioSource>().at(static_cast<size_t>(port));
  }
  // An empty name means silence. A source that is fading out still counts as playing.
  static std::string PlayingOn(Port port) { return source(port).isPlaying() ? source(port).clip()->name() : ""; }

  void Preload(std::initializer_list<Key> keys) {
    for (const Key key : keys) Load<AudioClip>(key);
  }
};

TEST_F(SoundManagerTest, PortsGoByPriorityAndASoundRestartsOnItsOwn) {
  Preload({Key::JV_SE_001, Key::JV_SE_002, Key::JV_SE_003, Key::JV_SE_004, Key::JV_SE_005});
  // The second 003 restarts on the port that it already has, so 001 keeps AUTO_SE1. A fifth
  // different sound then finds no free port and takes that of the oldest.
  for (const Key key : {Key::JV_SE_001, Key::JV_SE_002, Key::JV_SE_003, Key::JV_SE_004, Key::JV_SE_003}) {
    sound().Play(key);
  }
  EXPECT_EQ(PlayingOn(Port::AUTO_SE1), "JV_SE_001");
  sound().Play(Key::JV_SE_005);
  EXPECT_EQ(PlayingOn(Port::AUTO_SE1), "JV_SE_005");

  // Neither priority 10 against 50 nor a call with overwrite off displaces 001, but priority 0
  // does: 0 is not simply the lowest rank.
  sound().Play(Key::JV_SE_001, {.port = Port::SE3, .priority = 50});
  sound().Play(Key::JV_SE_002, {.port = Port::SE3, .priority = 10});
  sound().Play(Key::JV_SE_002, {.port = Port::SE3, .overwrite = false});
  EXPECT_EQ(PlayingOn(Port::SE3), "JV_SE_001");
  sound().Play(Key::JV_SE_003, {.port = Port::SE3, .priority = 0});
  EXPECT_EQ(PlayingOn(Port::SE3), "JV_SE_003");
}

TEST_F(SoundManagerTest, MusicCrossFadesAndLeavesTheCache) {
  Preload({Key::JV_SE_001, Key::JV_SE_002});
  sound().PlayBGM(Key::JV_SE_001);
  // Asking for the music that is already on changes nothing, not even its volume.
  sound().PlayBGM(Key::JV_SE_001, 10);
  EXPECT_EQ(source(Port::BGM2).volume(), 1);

  sound().PlayBGM(Key::JV_SE_002, 100, 0.5f);
  // Halfway through the fade of 0.5 seconds both ports sound; at 0.55 the old one has stopped and
  // its clip has left the cache.
  StepSeconds(0.25);
  EXPECT_EQ(PlayingOn(Port::BGM2), "JV_SE_001");
  EXPECT_EQ(PlayingOn(Port::BGM1), "JV_SE_002");
  StepSeconds(0.3);
  EXPECT_EQ(PlayingOn(Port::BGM2), "");
  EXPECT_FALSE(ResManager::Instance().GetAddressableCacheAsset<AudioClip>(Key::JV_SE_001));

  // Asked for again while it fades out, it must not end in silence.
  sound().StopBGM(0.5f);
  sound().PlayBGM(Key::JV_SE_002);
  // Longer than the cancelled fade, so a stop still pending would have taken effect by now.
  StepSeconds(1);
  EXPECT_EQ(sound().GetPlayBGM(), "JV_SE_002");
}

TEST_F(SoundManagerTest, MusicThatWasCancelledWhileLoadingNeverPlays) {
  // Nothing is preloaded and no time passes between the calls, so the first two are overtaken
  // while they load.
  for (const Key key : {Key::JV_SE_001, Key::JV_SE_002, Key::JV_SE_003}) sound().PlayBGM(key);
  StepSeconds(1);
  EXPECT_THAT(AudioSystem::Get().history(), testing::ElementsAre(testing::Field(&PlayedSound::clip, "JV_SE_003")));
}

TEST_F(SoundManagerTest, TheMusicComesBackAfterAJingleEvenOneThatFails) {
  Preload({Key::JV_SE_001});
  sound().PlayBGM(Key::JV_SE_001);
  // CommonPopup stands for the jingle that fails. It too lowers the music to 0.3, and the music
  // must be back at 1 before the next round.
  for (const Key jingle : {Key::JV_SE_002, Key::CommonPopup}) {
    sound().PlayJingle(jingle, Port::SE2);
    StepSeconds(0.5);
    EXPECT_NEAR(source(Port::BGM2).volume(), 0.3, 1e-4);
    EXPECT_TRUE(StepUntil([] { return source(Port::BGM2).volume() == 1; }));
  }
}

TEST_F(SoundManagerTest, OneUnmuteRestoresThePlayersSetting) {
  // The second setting is silence chosen by the player, which unmuting must not turn into sound.
  for (const float setting : {0.0f, AudioSystem::kSilentDecibels}) {
    sound().SetMixerGroupVolume(MixerGroups::BGM, setting);
    sound().MuteBGM();
    // A second mute must not record the muted level as the player's setting.
    sound().MuteBGM();
    EXPECT_EQ(AudioSystem::Get().GroupGain("Master/BGM"), 0);
    sound().UnMuteBGM();
    sound().UnMuteBGM();
    EXPECT_EQ(sound().GetMixerGroupVolume(MixerGroups::BGM), setting);
  }
}

TEST(SoundHelper, NumbersBecomeKeys) {
  EXPECT_EQ(SoundHelper::SE_IdToAddressKey(7), Key::JV_SE_007);
  EXPECT_EQ(SoundHelper::BGM_IdToAddressKey(15), Key::JV_BGM_015);
  EXPECT_EQ(SoundHelper::SE_IdToAddressKey(0), std::nullopt);
}

}  // namespace
}  // namespace jorvel
