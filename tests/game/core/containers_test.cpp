/*
 * Pins down what the game's containers do where a reader used to the standard ones could guess
 * wrong: positions out of range, storage kept beyond the size, empty input, present keys and use
 * from two threads. The tests share no state; two small helpers carry items into and out of a
 * BetterList.
 */
#include <gmock/gmock.h>

#include <array>
#include <map>
#include <memory>
#include <set>
#include <thread>
#include <unordered_map>

#include "game/core/containers/better_list.h"
#include "game/core/containers/collection_extensions.h"
#include "game/core/containers/thread_safe.h"
#include "game/core/define/flags.h"
#include "game/core/define/jorvel_enums.h"

namespace jorvel {
namespace {

using testing::ElementsAre;
using testing::Pair;

template <class T>
std::vector<T> Items(const BetterList<T>& list) {
  std::vector<T> items;
  for (const T& item : list) items.push_back(item);
  return items;
}

BetterList<int> ListOf(std::initializer_list<int> items) {
  BetterList<int> list;
  for (const int item : items) list.Add(item);
  return list;
}

// Indexing is checked against the capacity and not the size: after ReadyBuffer(363, 7) the list is
// empty with 512 places, so list[362] reads the filler while list[512] throws. Contains looks only
// at items within the size.
TEST(BetterList, KeepsItsStorageAndWhatClearLeftInIt) {
  BetterList<int> list;
  EXPECT_THROW(list[0], std::out_of_range);
  list.ReadyBuffer(363, 7);
  EXPECT_EQ(list.size(), 0);
  EXPECT_EQ(list.capacity(), 512);
  EXPECT_EQ(list[362], 7);
  EXPECT_FALSE(list.Contains(7));
  EXPECT_THROW(list[512], std::out_of_range);
  EXPECT_THROW(list[-1], std::out_of_range);

  list.Add(1);
  EXPECT_THAT(list.ToArray(), ElementsAre(1));
  list.Add(2);
  // The 512 places are gone once ToArray has run and another item is added, so don't count on the
  // capacity to survive ToArray.
  EXPECT_EQ(list.capacity(), 32);
}

// An insert outside the list appends and a removal outside it does nothing: 1 2 becomes 1 2 3,
// then 1 2 3 4, then 1 9 2 3 4, and removing the value 2 leaves 1 9 3 4.
TEST(BetterList, ForgivesPositionsOutsideIt) {
  BetterList<int> list = ListOf({1, 2});
  list.Insert(5, 3);
  list.Insert(-1, 4);
  list.Insert(1, 9);
  list.RemoveAt(-1);
  list.RemoveAt(5);
  EXPECT_FALSE(list.Remove(8));
  EXPECT_TRUE(list.Remove(2));
  EXPECT_THAT(Items(list), ElementsAre(1, 9, 3, 4));
  EXPECT_EQ(BetterList<int>().Pop(), 0);
}

// Storage outlives its items, so a removal must also empty the freed place; otherwise the list
// would still own the piece and the count would stay above 1.
TEST(BetterList, LetsGoOfWhatIsTakenOut) {
  const auto piece = std::make_shared<int>();
  BetterList<std::shared_ptr<int>> list;
  list.Add(piece);
  list.Add(piece);
  list.RemoveAt(0);
  EXPECT_EQ(list.Pop(), piece);
  EXPECT_EQ(piece.use_count(), 1);
}

TEST(BetterList, MayGrowDuringALoopAndSortsStably) {
  BetterList<int> list = ListOf({0});
  // Each item below 99 adds its successor, giving 0 to 99. The item is copied, since Add may move
  // the storage.
  for (const int item : list) {
    if (item < 99) list.Add(item + 1);
  }
  EXPECT_EQ(list.size(), 100);

  list = ListOf({11, 2, 10, 1});
  // Compares tens only, so 2 and 1 tie, as do 11 and 10, and each pair keeps its order.
  list.Sort([](int left, int right) { return left / 10 - right / 10; });
  EXPECT_THAT(Items(list), ElementsAre(2, 1, 11, 10));
}

TEST(ThreadSafeDictionary, BehavesAsADictionary) {
  ThreadSafeDictionary<int, bool> flags;
  EXPECT_EQ(flags.TryGetValue(1), std::nullopt);
  EXPECT_THROW(flags.Get(1), std::out_of_range);
  flags.Set(1, true);
  EXPECT_THROW(flags.Add(1, false), std::invalid_argument);
  EXPECT_TRUE(flags.Contains({1, true}));
  EXPECT_FALSE(flags.Contains({1, false}));
  EXPECT_FALSE(flags.Contains({2, false}));
  EXPECT_THAT(flags.Keys(), ElementsAre(1));

  std::array<std::pair<int, bool>, 2> pairs{};
  // Writes from position 1 on and leaves position 0 alone; from position 2 the one pair has no
  // room.
  flags.CopyTo<std::pair<int, bool>>(pairs, 1);
  EXPECT_THAT(pairs, ElementsAre(Pair(0, false), Pair(1, true)));
  EXPECT_THROW((flags.CopyTo<std::pair<int, bool>>(pairs, 2)), std::out_of_range);

  // Removal by pair goes by the key alone: the stored value is true, yet the pair with false
  // removes it.
  EXPECT_TRUE(flags.Remove(std::pair(1, false)));
  EXPECT_EQ(flags.Count(), 0);
}

TEST(ThreadSafeList, LosesNothingBetweenThreads) {
  ThreadSafeList<int> list;
  const auto work = [&] {
    for (int i = 0; i < 2000; ++i) {
      list.AddRange(std::array{1, 2});
      list.Remove(1);
    }
  };
  {
    // Both threads are joined at the end of this block, before the list is read. Each round adds a
    // 1 and a 2 and takes one 1 away, so 2 times 2000 rounds leave 4000 twos.
    const std::jthread first(work), second(work);
  }
  EXPECT_EQ(list.Clone(), std::vector(4000, 2));
  EXPECT_THROW(list.Insert(4001, 0), std::out_of_range);
  EXPECT_THROW(list.RemoveAt(4000), std::out_of_range);
}

TEST(CollectionExtensions, AddOnlyWhatIsNeeded) {
  std::map<std::string, int> map{{"kept", 1}, {"replaced", 1}};
  AddIfNeed(map, "kept", 2);
  AddNewIfNeed(map, "kept");
  AddNewIfNeed(map, "new");
  AddOrReplace(map, "replaced", 2);
  EXPECT_THAT(map, ElementsAre(Pair("kept", 1), Pair("new", 0), Pair("replaced", 2)));

  std::vector<int> list{3};
  std::set<int> set{3};
  for (const int value : {3, 1, 1}) {
    AddIfNeed(list, value);
    AddIfNeed(set, value);
  }
  EXPECT_THAT(list, ElementsAre(3, 1));
  EXPECT_THAT(set, ElementsAre(1, 3));
}

TEST(CollectionExtensions, TestBits) {
  std::vector<bool> bits;
  // With no bits at all, both All and None hold.
  EXPECT_TRUE(All(bits) && None(bits));
  bits.resize(2);
  Flip(bits, 1);
  EXPECT_TRUE(Any(bits) && !All(bits));

  using Id = Define::LocalSettingFlag::Id;
  // HasFlag asks whether the first value holds all bits of the second, so swapping the arguments
  // changes the answer.
  EXPECT_TRUE(HasFlag(Id{24}, Id::UseSE));
  EXPECT_FALSE(HasFlag(Id::UseSE, Id{24}));
}

TEST(EnumComparer, ServesAsHashAndEquality) {
  using Define::Jorvel::Direction2;
  const std::unordered_map<Direction2, int, Types::Direction2Comparer, Types::Direction2Comparer> map{
      {Direction2::Next, 5}};
  EXPECT_EQ(map.at(Direction2::Next), 5);
  EXPECT_FALSE(map.contains(Direction2::Prev));
}

}  // namespace
}  // namespace jorvel
