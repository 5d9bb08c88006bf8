// What an item is and does and, for free boosters that expire, when each unit does: one line a minute with the number
// that expire then. Also the rows of the item screen's record of time-limited boosters used or expired.
#pragma once

#include "game/save/items/item_entries.h"
#include "game/ui/popups/popup_base.h"

namespace jorvel {

class Image;
class Text;

// One line of deadlines: a minute, and how many expire in it.
class DeadlineItemDetailItem : public Component {
 public:
  // `time` in Unix seconds, a whole minute.
  void SetData(int64_t time, int num);

  static void Describe(ComponentFields<DeadlineItemDetailItem>& f);

 private:
  Ref<Text> mDate;
  Ref<Text> mNum;
};

class DeadlineItemDetailPopup : public PopupBase {
 public:
  // The popup's height grows by these for two or three lines, and for four or more.
  static constexpr float kTwoOrThreeLines = 104;
  static constexpr float kFourLinesOrMore = 208;

  // With `detail`, the deadlines are listed. `closeCb` runs once the popup has gone, however it went.
  static void Show(int id, Callback<> closeCb, bool detail);
  void InitPopup(int id, Callback<> closeCb, bool detail);

  // The deadlines of a list, counted minute by minute in the order of the sorted list.
  static std::vector<std::pair<int64_t, int>> CountByMinute(std::vector<int64_t> deadlines);
  // The height of the list window for so many lines; 0 hides it. The window is as high as what it holds.
  float ListHeight(size_t lines);

  static void Describe(ComponentFields<DeadlineItemDetailPopup>& f);

 private:
  void OnClick_Close();
  Task<> CreateList();
  void AdjustHeight(size_t lines);

  Ref<Text> mTitle;
  Ref<Image> mIcon;
  Ref<Text> mDesc;
  Ref<Transform> mScrollWindow;
  Ref<Transform> mContent;
  Callback<> mCloseCallBack;
  // The list window's height in the template, taken at the first adjustment.
  float mScrollWindowHeight = 0;
  Subscription mCloseCleanUp;
  int mId = 0;
  bool mDetail = false;
  Routine mListRoutine;
};

// A group of records on the item screen: how long ago, and whether used or expired. Its rows are its children.
class DeadlineItemRecItemFrame : public Component {
 public:
  static constexpr int kExpired = Data::User::DeadlineItemRecord::kExpired;

  // `time` in Unix seconds.
  void SetData(int64_t time, int type);
  Ref<Transform> Rows() const { return mRows ? mRows : Ref<Transform>(&transform()); }

  static void Describe(ComponentFields<DeadlineItemRecItemFrame>& f);

 private:
  Ref<Text> mDate;
  Ref<Text> mType;
  Ref<Transform> mRows;
};

class DeadlineItemRecItem : public Component {
 public:
  void SetData(const Data::User::DeadlineItemRecord& record, int num);

  static void Describe(ComponentFields<DeadlineItemRecItem>& f);

 private:
  Ref<Image> mIcon;
  Ref<Text> mName;
  Ref<Text> mNum;
};

namespace DeadlineItemRecords {

// Sorts the save's records in place, and fills `content` with a group for each run of records of one minute and kind
// (and, for expired ones, one deadline), each group complete before it is shown. `emptyMessage` is shown when there
// is nothing to list.
Task<> CreateRecordList(Ref<Transform> content, Ref<SceneObject> emptyMessage);

}  // namespace DeadlineItemRecords

}  // namespace jorvel
