/*
 * Compiles short tunes in ABC notation, masters them as music or effects, and checks length,
 * loudness, repeatability and the messages for faulty tunes. `Tune` puts one fixed header before
 * each body, so that times and line numbers can be worked out by hand.
 */
#include <gmock/gmock.h>

#include <future>

#include "engine/audio/sound_decoder.h"
#include "engine/base/value.h"
#include "tools/bake/sound/mastering.h"
#include "tools/bake/sound/ogg_encoder.h"

namespace jorvel {
namespace {

// The body starts on line 7, and a bar lasts two seconds.
Score Tune(std::string_view body) {
  return CompileAbc(fmt::format("X:1\nT:Test\nM:4/4\nL:1/4\nQ:1/4=120\nK:C\n{}\n", body), "tune.abc");
}

// The projection picks the sample farthest from zero but returns it with its sign, so the outer
// `abs` is needed as well.
float Peak(std::span<const float> sound) {
  return std::abs(std::ranges::max(sound, {}, [](float sample) { return std::abs(sample); }));
}

TEST(BakedSoundTest, MusicLastsItsBarsAndRingsOnOverItsStart) {
  const Samples music = MasterMusic(Tune("%%MIDI program 73\nz4 | [Q:1/4=240] z2 c2 |"));
  // The tune opens with a rest, so sound this early can only be the last note ringing on.
  EXPECT_GT(Peak(std::span(music).first(SampleCount(0.01))), Peak(music) / 4);
  EXPECT_LT(Peak(music), 0.7f);

  const auto decoder = SoundDecoder::Open(std::make_shared<const Bytes>(EncodeOgg(music)));
  ASSERT_TRUE(decoder);
  // One bar at 120 beats a minute lasts 2 s and one at 240 lasts 1 s.
  EXPECT_NEAR(decoder->length(), 3, 0.001);
}

TEST(BakedSoundTest, EffectsAreTrimmedAndLevelled) {
  const Samples loud = MasterEffect(Tune("%%MIDI program 12\nz !fff!c z2 | z4 |"));
  EXPECT_GT(Peak(std::span(loud).first(SampleCount(0.01))), 0.05f);
  EXPECT_LT(loud.size(), SampleCount(3));
  EXPECT_LT(Peak(std::span(loud).last(SampleCount(0.01))), 0.005f);
  EXPECT_NEAR(Peak(MasterEffect(Tune("%%MIDI program 12\n!p!c"))), Peak(loud), 0.1);
  // Six decibels down is a factor of about 0.501, hence half the peak.
  EXPECT_NEAR(Peak(MasterEffect(Tune("%%level -6\n%%MIDI program 12\n!fff!c"))), Peak(loud) / 2, 0.02);
}

TEST(BakedSoundTest, ATuneGivesTheSameBytesOnAnyThread) {
  const auto render = [] { return EncodeOgg(MasterEffect(Tune("%%MIDI program 12\nc e g"))); };
  auto first = std::async(std::launch::async, render);
  auto second = std::async(std::launch::async, render);
  const Bytes expected = first.get();
  EXPECT_EQ(second.get(), expected);
  EXPECT_EQ(render(), expected);
}

TEST(BakedSoundTest, FaultsAreReportedWithTheirLine) {
  const std::pair<std::string_view, std::string_view> kCases[] = {
      {"c4 |\nc ? c3 |", "tune.abc:8: Unrecognized character"},
      {"c4 |\nc4 |\nc3 | c4 |", "tune.abc:9: "},
      {"%%level soft\nc4 |", "tune.abc:7: %%level needs"},
      {"z4 |", "silent"},
  };
  for (const auto& [body, message] : kCases) {
    EXPECT_THAT([&] { MasterEffect(Tune(body)); }, testing::ThrowsMessage<ValueError>(testing::HasSubstr(message)));
  }
  EXPECT_THROW(CompileAbc("", "empty.abc"), ValueError);
}

}  // namespace
}  // namespace jorvel
