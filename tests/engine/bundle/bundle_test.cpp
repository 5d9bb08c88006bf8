/*
 * Builds bundles in memory with BundleWriter, opens them from a stream with a matching CRC, and
 * loads their assets through a BundleSet. A load by address starts from one given bundle, while
 * the names that its asset uses are sought across the set. The set does not keep its bundles
 * alive, so a test holds their shared pointers for as long as it expects answers. Bad content
 * shows up as a ValueError from the load.
 */
#include "engine/bundle/bundle.h"

#include "engine/codec/compression.h"
#include "engine/prefab/prefab.h"
#include "engine/prefab/resources.h"
#include "support/engine_test.h"

namespace jorvel {
namespace {

using BundleTest = EngineTest;

std::shared_ptr<Bundle> Open(const Bytes& file) {
  return Bundle::Open(std::make_shared<MemoryStream>(file), Crc32(file));
}

// The address differs from the name, so a load by address cannot succeed by matching the name.
Bytes OnePrefab(const std::string& name, const Value& stored) {
  BundleWriter writer;
  writer.Add("prefab", name, name + "Key", stored);
  return writer.Finish();
}

TEST_F(BundleTest, AssetsFindEachOtherAcrossBundlesAndOutliveThem) {
  const auto base = Open(OnePrefab("Base", Value::Map{{"children", Value::Map{{"Arm", Value()}}}}));
  const auto user = Open(OnePrefab("User", Value::Map{{"use", "Base"}}));
  BundleSet bundles;
  bundles.Add(user);
  // "User" builds on "Base", which no bundle of the set holds yet; the same load succeeds after
  // the next Add.
  EXPECT_THROW(bundles.LoadAddress(*user, "UserKey"), ValueError);

  bundles.Add(base);
  const auto prefab = std::dynamic_pointer_cast<Prefab>(bundles.LoadAddress(*user, "UserKey"));
  ASSERT_TRUE(prefab);
  EXPECT_EQ(bundles.Find<Prefab>("User"), prefab);
  // An address belongs to its own bundle: the set holds "BaseKey", but `user` does not.
  EXPECT_FALSE(bundles.LoadAddress(*user, "BaseKey"));

  user->Unload();
  base->Unload();
  EXPECT_FALSE(bundles.Find<Prefab>("User"));
  // The one child is "Arm", taken from "Base", so the loaded prefab needs neither bundle any more.
  EXPECT_EQ(prefab->Instantiate()->transform().children().size(), 1u);
}

// A lookup asks only the bundles that hold the name, whatever the set holds; the first added of those answers, and
// then the next when it goes.
TEST_F(BundleTest, ALookupAsksOnlyTheBundlesThatHoldTheName) {
  constexpr int kBundles = 60;
  std::vector<std::shared_ptr<Bundle>> held;
  BundleSet bundles;
  for (int i = 0; i < kBundles; ++i) {
    BundleWriter writer;
    writer.Add("bytes", "Note" + std::to_string(i), "", "note");
    writer.Add("bytes", "Shared", "", "from " + std::to_string(i));
    bundles.Add(held.emplace_back(Open(writer.Finish())));
  }
  for (int i = 0; i < kBundles; ++i) EXPECT_TRUE(bundles.Find<TextAsset>("Note" + std::to_string(i)));
  EXPECT_FALSE(bundles.Find<TextAsset>("Missing"));
  // Asking in order of adding would cost 1 + 2 + ... + 60 = 1,830 for the notes and 60 more for
  // "Missing". Here a note costs one and "Missing" none.
  EXPECT_EQ(bundles.bundlesAsked(), kBundles) << "a walk of every bundle would ask 1,890";

  EXPECT_EQ(bundles.Find<TextAsset>("Shared")->text(), "from 0");
  held[0]->Unload();
  EXPECT_EQ(bundles.Find<TextAsset>("Shared")->text(), "from 1");
  // Bundle 1 leaves by losing its last owner, without an Unload, so both ways of going are
  // covered.
  held.erase(held.begin(), held.begin() + 2);
  BundleWriter late;
  late.Add("bytes", "Shared", "", "late");
  bundles.Add(held.emplace_back(Open(late.Finish())));
  EXPECT_EQ(bundles.Find<TextAsset>("Shared")->text(), "from 2");
  EXPECT_FALSE(bundles.Find<TextAsset>("Note1"));
  EXPECT_TRUE(bundles.Find<TextAsset>("Note59"));
}

TEST_F(BundleTest, RefusesCyclesAndEndlessChains) {
  BundleWriter writer;
  writer.Add("prefab", "Loop", "", Value::Map{{"use", "Loop"}});
  // "0" starts a chain 5,000 uses deep, which must end in a ValueError and not in an exhausted
  // stack.
  for (int i = 0; i < 5000; ++i)
    writer.Add("prefab", std::to_string(i), "", Value::Map{{"use", std::to_string(i + 1)}});
  const auto bundle = Open(writer.Finish());
  BundleSet bundles;
  bundles.Add(bundle);
  EXPECT_THROW(bundles.Find<Prefab>("Loop"), ValueError);
  EXPECT_THROW(bundles.Find<Prefab>("0"), ValueError);
}

// What is read ahead needs the stream no more, and loads as it would have; what is not still reads it.
TEST_F(BundleTest, WhatIsReadAheadLoadsWithoutTheStreamAsItWouldHave) {
  BundleWriter writer;
  writer.Add("bytes", "Note", "NoteKey", "hello");
  writer.Add("bytes", "Other", "OtherKey", "world");
  const Bytes file = writer.Finish();
  const auto stream = std::make_shared<MemoryStream>(file);
  const auto bundle = Bundle::Open(stream, Crc32(file));
  ASSERT_TRUE(bundle);
  // An unknown address among those asked for is passed over without an error.
  bundle->ReadAhead(std::vector<std::string>{"NoteKey", "NoSuchKey"});
  stream->Dispose();

  BundleSet bundles;
  bundles.Add(bundle);
  const auto note = std::dynamic_pointer_cast<TextAsset>(bundles.LoadAddress(*bundle, "NoteKey"));
  ASSERT_TRUE(note);
  EXPECT_EQ(note->text(), "hello");
  // A second load gives the same object, not a second copy.
  EXPECT_EQ(bundles.LoadAddress(*bundle, "NoteKey"), note);
  EXPECT_THROW(bundles.LoadAddress(*bundle, "OtherKey"), ValueError);
}

TEST_F(BundleTest, DamageIsRefusedOrContained) {
  BundleWriter writer;
  writer.Add("bytes", "Note", "Note", "hello");
  const Bytes file = writer.Finish();
  EXPECT_FALSE(Bundle::Open(std::make_shared<MemoryStream>(file), Crc32(file) + 1));

  // With a CRC that fits, as a hostile server would send.
  for (size_t i = 0; i < file.size(); ++i) {
    // The CRC is taken from the cut bytes, so it fits and the refusal must come from parsing; `i`
    // = 0 covers an empty file.
    EXPECT_FALSE(Open(Bytes(file.begin(), file.begin() + i))) << "cut at " << i;
    for (const uint8_t byte : {0x00, 0x7F, 0xC6, 0xD3, 0xDD, 0xFF}) {
      Bytes damaged = file;
      damaged[i] = byte;
      const auto bundle = Open(damaged);
      BundleSet none;
      // Reading ahead leaves any failure to the load.
      if (bundle) bundle->ReadAhead(std::vector<std::string>{"Note"});
      try {
        if (bundle) none.LoadAddress(*bundle, "Note");
      } catch (const ValueError&) {
        // The one way in which it may fail.
      }
    }
  }
}

}  // namespace
}  // namespace jorvel
