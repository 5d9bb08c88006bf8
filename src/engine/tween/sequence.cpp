/*
 * Plays other timelines at set times within one timeline of its own. Sequence is the handle that
 * adds tweens; SequenceTimeline owns them as entries, and its length grows as they come in. The
 * base class turns elapsed time into progress, which Show turns into a Seek or Rewind of each
 * child. A child marked `nested` is no longer advanced by the tween system, so its clock moves
 * through the sequence alone.
 */
#include <ranges>

#include "engine/tween/timeline.h"

namespace jorvel {
namespace {

class SequenceTimeline : public Timeline {
 public:
  explicit SequenceTimeline(Object* target) : Timeline(target, 0, Ease::Linear) {}

  void Insert(float time, std::shared_ptr<Timeline> child) {
    // A timeline that is already nested is refused, so no two sequences drive the same child.
    if (!child || !child->isActive() || child->nested || child.get() == this) return;
    child->nested = true;
    // A sequence needs an end; it is the one to loop for ever.
    if (child->loops < 0) child->loops = 1;
    // Must follow the change of `loops`, or an endless child would make the length infinite. The
    // length is taken now: a longer delay set on the child later does not extend the sequence.
    mDuration = std::max(mDuration, time + static_cast<float>(child->totalDuration()));
    // Entries with equal times keep the order in which they were added.
    mEntries.insert(std::ranges::upper_bound(mEntries, time, {}, &Entry::time), {time, std::move(child)});
  }

  void Append(std::shared_ptr<Timeline> child) {
    // Noted before the length grows, so a later Join starts with this child. Append 1 s, then Join
    // 2 s: both start at 0, and the next Append starts at 2.
    mLastAppendTime = mDuration;
    Join(std::move(child));
  }

  void Join(std::shared_ptr<Timeline> child) { Insert(mLastAppendTime, std::move(child)); }

  void AppendInterval(float seconds) {
    // A Join after the interval starts where the interval starts; an Append starts where it ends.
    mLastAppendTime = mDuration;
    mDuration += std::max(seconds, 0.0f);
  }

  void Discard() override {
    for (size_t i = 0; i < mEntries.size(); ++i) mEntries[i].child->Discard();
    Timeline::Discard();
  }

  bool hasLostTarget() const override {
    // A target of its own decides alone. Otherwise the sequence is lost once a child has lost its
    // target and no child still has a live one; a plain callback counts neither way, so a sequence
    // of callbacks alone is not lost.
    if (hasTarget()) return Timeline::hasLostTarget();
    bool anyLost = false;
    for (const Entry& entry : mEntries) {
      if (entry.child->hasLostTarget()) {
        anyLost = true;
      } else if (entry.child->hasTarget()) {
        return false;
      }
    }
    return anyLost;
  }

 private:
  struct Entry {
    float time = 0;
    std::shared_ptr<Timeline> child;
  };

  void Show(float progress, int) override {
    const float time = Clamp01(progress) * mDuration;
    const bool backwards = time < mShownTime;
    mShownTime = time;
    const unsigned runBefore = run();
    // By index, since a callback may add to the sequence.
    for (size_t i = 0; i < mEntries.size() && !IsInterrupted(runBefore); ++i) {
      // Backwards, as in a yoyo loop, the later children go first, so the earlier ones have the
      // last word on a shared property.
      const Entry& entry = mEntries[backwards ? mEntries.size() - 1 - i : i];
      Timeline& child = *entry.child;
      if (!child.isActive()) continue;
      // Going back from 3 to 1, a child at 2 is rewound and one at 0.5 is sought to 0.5.
      if (backwards && time <= entry.time) {
        child.Rewind();
      } else if (time >= entry.time) {
        // At the end the child's own full length is used, so rounding cannot leave it just short.
        // Children that finished earlier are sought again on later steps, which Seek ignores while
        // they are complete.
        child.Seek(progress >= 1 ? child.totalDuration() : time - entry.time);
      }
    }
  }

  // Last to first, so that of several tweens of one property the earliest leaves its start value.
  void Reset() override {
    mShownTime = 0;
    for (const Entry& entry : mEntries | std::views::reverse) {
      if (entry.child->isActive()) entry.child->Rewind();
    }
  }

  // Show(0, 0) could seek children placed at time 0 and so run their callbacks; Reset only
  // rewinds.
  void ShowStart() override { Reset(); }

  std::vector<Entry> mEntries;  // In order of time.
  float mLastAppendTime = 0;
  float mShownTime = 0;
};

// The cast is unchecked, so the timeline must be a SequenceTimeline. Callers test isActive first,
// which also rules out an empty handle.
SequenceTimeline& AsSequence(const std::shared_ptr<Timeline>& timeline) {
  return static_cast<SequenceTimeline&>(*timeline);
}

}  // namespace

Sequence::Sequence(Object* target) : Tween(StartTimeline(std::make_shared<SequenceTimeline>(target))) {}

Sequence Sequence::Append(const Tween& tween) const {
  if (isActive()) AsSequence(mTimeline).Append(tween.mTimeline);
  return *this;
}

Sequence Sequence::Join(const Tween& tween) const {
  if (isActive()) AsSequence(mTimeline).Join(tween.mTimeline);
  return *this;
}

Sequence Sequence::Insert(float time, const Tween& tween) const {
  if (isActive()) AsSequence(mTimeline).Insert(std::max(time, 0.0f), tween.mTimeline);
  return *this;
}

Sequence Sequence::AppendInterval(float seconds) const {
  if (isActive()) AsSequence(mTimeline).AppendInterval(seconds);
  return *this;
}

Sequence Sequence::AppendCallback(Callback<> callback) const {
  // A call of zero length does not extend the sequence, and without a target it has no say in
  // hasLostTarget.
  return Append(DelayedCall(nullptr, 0, std::move(callback)));
}

Sequence Sequence::InsertCallback(float time, Callback<> callback) const {
  return Insert(time, DelayedCall(nullptr, 0, std::move(callback)));
}

}  // namespace jorvel
