#include <sstream>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/sound_decoder.h"
#include "support/prefab_test.h"
#include "support/test_sounds.h"

namespace jorvel {
namespace {

// Keeps the voices that were started and not stopped.
struct RecordingOutput : AudioOutput {
  std::map<VoiceId, VoiceState> voices;

  void Start(VoiceId voice, std::shared_ptr<const Bytes>, double, VoiceState state) override { voices[voice] = state; }
  void Change(VoiceId voice, VoiceState state) override { voices.at(voice) = state; }
  void Stop(VoiceId voice) override { voices.erase(voice); }
};

class AudioTest : public PrefabTest {
 protected:
  AudioTest() {
    mAssets.Add("chime", MakeTestClip("chime", 1));
    mSource = Build("AudioSource: {clip: chime, group: Master/SE}")->GetComponent<AudioSource>();
  }

  RecordingOutput& Listen() {
    auto output = std::make_unique<RecordingOutput>();
    RecordingOutput& kept = *output;
    AudioSystem::Get().SetOutput(std::move(output));
    return kept;
  }

  Ref<AudioSource> mSource;
};

TEST_F(AudioTest, PlaysOnSteppedTimeWithoutADevice) {
  Time::SetTimeScale(0);
  mSource->SetPitch(2);
  mSource->Play();
  StepSeconds(0.4);
  EXPECT_NEAR(mSource->time(), 0.8, 0.001);
  mSource->Pause();
  StepSeconds(1);
  EXPECT_FALSE(mSource->isPlaying());
  mSource->UnPause();
  StepSeconds(0.05);
  EXPECT_TRUE(mSource->isPlaying());
  StepSeconds(0.1);
  EXPECT_FALSE(mSource->isPlaying());

  mSource->SetLoop(true);
  mSource->Play();
  StepSeconds(1.25);
  EXPECT_NEAR(mSource->time(), 0.5, 0.001);
  ASSERT_EQ(AudioSystem::Get().history().size(), 2u);
  EXPECT_EQ(AudioSystem::Get().history().back().clip, "chime");
}

TEST_F(AudioTest, TheOutputFollowsTheSourceAndItsGroups) {
  const auto& voices = Listen().voices;
  const auto heard = [&] {
    StepFrames();
    EXPECT_EQ(voices.size(), 1u);
    return voices.empty() ? VoiceState{} : voices.begin()->second;
  };
  mSource->Play();
  mSource->SetVolume(0.5f);
  EXPECT_EQ(heard().gain, 0.5f);
  AudioSystem::Get().SetGroupVolume("Master", -10);
  AudioSystem::Get().SetGroupVolume("Master/SE", -10);
  AudioSystem::Get().SetGroupVolume("Master/BGM", -80);
  mSource->Play();
  EXPECT_FLOAT_EQ(heard().gain, 0.05f);
  AudioSystem::Get().SetGroupVolume("Master/SE", -80);
  EXPECT_EQ(heard().gain, 0);

  mSource->Pause();
  EXPECT_TRUE(voices.begin()->second.paused);
  mSource->sceneObject().Destroy();
  StepFrames();
  EXPECT_TRUE(voices.empty());
}

TEST_F(AudioTest, ADamagedClipIsSilent) {
  mSource->Play();
  mSource->SetClip(std::make_shared<AudioClip>(ToBytes("OggS and nothing more")));
  EXPECT_FALSE(mSource->isPlaying());
  mSource->Play();
  EXPECT_FALSE(mSource->isPlaying());
}

TEST(SoundDecoderTest, LoopsWithoutAGap) {
  const auto decoder = SoundDecoder::Open(MakeTestClip("", 3.0 / kTestSampleRate)->file());
  std::array<float, 7> samples{};
  ASSERT_EQ(decoder->Read(samples, true), samples.size());
  for (size_t i = 0; i < samples.size(); ++i) EXPECT_EQ(samples[i] * 32768, i % 3);
  EXPECT_EQ(decoder->Read(samples, false), 2u);
}

// Where the device cannot be opened, as on a machine without a sound card, the terminal has the game's one line and
// none of the sound libraries' own. The device is asked of ALSA, which fails loudly when it knows of no device, as
// it does here with a configuration that names none, whatever cards the machine has; each test runs in a process of
// its own, so the libraries meet the device for the first time here.
TEST(SoundDeviceTest, NoLibraryWritesToTheTerminal) {
  setenv("ALSOFT_DRIVERS", "alsa", 1);
  setenv("ALSA_CONFIG_PATH", "/dev/null", 1);
  QuietSoundLibraries();
  testing::internal::CaptureStderr();
  // Closing it waits for its thread, which tried the device first.
  OpenSoundDevice().reset();
  const std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_THAT(printed, testing::HasSubstr("No sound device was found; playing without sound"));
  std::istringstream lines(printed);
  for (std::string line; std::getline(lines, line);) {
    EXPECT_THAT(line, testing::ContainsRegex("^[0-9:.]+ [a-z]+: ")) << "in all that was printed:\n" << printed;
  }
}

}  // namespace
}  // namespace jorvel
