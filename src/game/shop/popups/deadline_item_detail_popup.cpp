/*
 * Builds two lists out of the save's time-limited boosters. The detail popup turns an item's
 * deadlines into one line per minute and sizes its window to their number. The record page walks
 * the sorted records once, opening a group or a row whenever a record differs from the one before
 * it. Both round times down to the minute, so records seconds apart fall together. Both lists are
 * coroutines that wait for prefabs, so what they hold is checked or copied around those waits.
 */
#include "game/shop/popups/deadline_item_detail_popup.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/prefab/fields.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/assets/res_manager.h"
#include "game/core/scene/scene_extensions.h"
#include "game/core/text/text_extensions.h"
#include "game/core/time/date_time_util.h"
#include "game/save/items/item.h"
#include "game/save/player/player.h"
#include "game/save/user_data.h"
#include "game/shop/item_helper.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {
namespace {

using Key = AddressableKeyEnum;
using Data::User::DeadlineItemRecord;
using LocalizeManager::GetWording;

constexpr int64_t kMinute = 60;
constexpr int64_t kHour = 3600;
constexpr int64_t kDay = 86400;
// A free booster's paid twin, whose name it shares.
constexpr int kFreeToPaid = 100;

// Rounds down to a multiple of 60, below zero too, where % alone would give a negative remainder:
// 125 becomes 120, and -5 becomes -60.
int64_t WholeMinute(int64_t seconds) { return seconds - ((seconds % kMinute) + kMinute) % kMinute; }

bool IsFreeBooster(int itemId) {
  // The upper end is excluded. The test needs the ids of the free boosters to lie next to each
  // other in the enum.
  return itemId >= static_cast<int>(Define::Item::Id::FreeBoosterMissileBomb) &&
         itemId < static_cast<int>(Define::Item::Id::FreeBooster_Max);
}

void DestroyChildren(Transform& parent) {
  // Walks a copy of the list of children, because destroying a child may change the parent's own
  // list.
  for (const Ref<Transform>& child : parent.CopyChildren()) child->sceneObject().Destroy();
}

void ShowIcon(const Ref<Image>& image, int itemId) {
  // The image stays off until its sprite is there, and remains off if none is found, so no blank
  // or outdated picture shows.
  image->SetEnabled(false);
  ItemHelper::GetIconSprite(itemId, Bind(image, [image](std::shared_ptr<Sprite> sprite) {
                              image->SetEnabled(sprite != nullptr);
                              image->SetSprite(std::move(sprite));
                            }));
}

// How long ago something happened, in the coarse steps that the record page uses.
std::string TimeAgo(int64_t seconds) {
  // The steps are tried from the largest down. 90000 seconds give 1 day, 7200 give 2 hours, 2400
  // (40 minutes) "within 1 hour", 900 "within 30 minutes", 400 "within 10 minutes". Anything under
  // 300, including a time slightly in the future, counts as just now.
  if (seconds >= kDay) return Format(GetWording("COMMON_BEFORE_DAYS_FORMAT"), seconds / kDay);
  if (seconds >= kHour) return Format(GetWording("COMMON_BEFORE_HOURS_FORMAT"), seconds / kHour);
  if (seconds >= 30 * kMinute) return Format(GetWording("COMMON_WITHIN_HOURS_FORMAT"), 1);
  if (seconds >= 10 * kMinute) return Format(GetWording("COMMON_WITHIN_MINUTES_FORMAT"), 30);
  if (seconds >= 5 * kMinute) return Format(GetWording("COMMON_WITHIN_MINUTES_FORMAT"), 10);
  return GetWording("COMMON_JUST_BEFORE");
}

// A group is shown only once all its rows are in it.
Task<> ShowAfterAFrame(Ref<DeadlineItemRecItemFrame> header) {
  co_await NextFrame();
  // The page may have been closed during the frame's wait, so the header is tested after it.
  if (header) header->sceneObject().SetActive(true);
}

}  // namespace

REGISTER_COMPONENT(DeadlineItemDetailItem);
REGISTER_COMPONENT(DeadlineItemDetailPopup);
REGISTER_COMPONENT(DeadlineItemRecItemFrame);
REGISTER_COMPONENT(DeadlineItemRecItem);

// ---- One line of deadlines

void DeadlineItemDetailItem::Describe(ComponentFields<DeadlineItemDetailItem>& f) {
  f("mDate", &DeadlineItemDetailItem::mDate);
  f("mNum", &DeadlineItemDetailItem::mNum);
}

void DeadlineItemDetailItem::SetData(int64_t time, int num) {
  const bool inJapan = Data::UserData::Instance().mPlayer->CountryIsJapanese();
  // The country decides both the clock and the wording, and the two must agree: the other format
  // labels the time as UTC.
  const DateTime shown = DateTimeUtil::ShownTime(time, inJapan);
  const std::string format = GetWording(inJapan ? "COMMON_ITEMDETAIL_FORMAT" : "COMMON_ITEMDETAIL_FORMAT_UTC");
  // English names the month, other languages number it; both go into the format as text, so the
  // order of its arguments stays the same.
  const std::string month = LocalizeManager::Language() == LANGUAGE::ENGLISH
                                ? std::string(DateTimeUtil::AbbreviatedMonthName(shown.month()))
                                : std::to_string(shown.month());
  mDate->SetText(Format(format, shown.year(), month, shown.day(), shown.hour(), shown.minute()));
  mNum->SetText(std::to_string(num));
}

// ---- The popup

void DeadlineItemDetailPopup::Describe(ComponentFields<DeadlineItemDetailPopup>& f) {
  f.Base<PopupBase>();
  f("mTitle", &DeadlineItemDetailPopup::mTitle);
  f("mIcon", &DeadlineItemDetailPopup::mIcon);
  f("mDesc", &DeadlineItemDetailPopup::mDesc);
  f("mScrollWindow", &DeadlineItemDetailPopup::mScrollWindow);
  f("mContent", &DeadlineItemDetailPopup::mContent);
  f.Handler("OnClick_Close", &DeadlineItemDetailPopup::OnClick_Close);
}

void DeadlineItemDetailPopup::Show(int id, Callback<> closeCb, bool detail) {
  PopupManager::Instance().ShowThen<DeadlineItemDetailPopup>(
      Key::DeadlineItemDetailPopup, PopupManager::CloseType::Back,
      [id, detail](DeadlineItemDetailPopup& popup) { popup.InitPopup(id, {}, detail); },
      [closeCb](PopupResult) { closeCb(); });
}

void DeadlineItemDetailPopup::InitPopup(int id, Callback<> closeCb, bool detail) {
  mId = id;
  mCloseCallBack = std::move(closeCb);
  mDetail = detail;
  mTitle->SetText(ItemHelper::GetName(id, false));
  ShowIcon(mIcon, id);
  mDesc->SetText(ItemHelper::GetItemUseDescription(id, false));
  // Every opening builds its lines anew.
  mCloseCleanUp.Dispose();
  // The earlier handler was dropped just above, so however often the popup opens, one handler
  // clears the lines.
  mCloseCleanUp = OnClose.Add(this, [this] { DestroyChildren(*mContent); });
  // An earlier list may still be waiting for its prefab and would otherwise add its lines to the
  // new item's.
  mListRoutine.Stop();
  mListRoutine = StartRoutine(CreateList());
}

std::vector<std::pair<int64_t, int>> DeadlineItemDetailPopup::CountByMinute(std::vector<int64_t> deadlines) {
  // Sorting puts equal minutes side by side, so comparing with the last line is enough. Deadlines
  // 130, 61 and 119 become 61, 119, 130 and give two lines: minute 60 with 2, minute 120 with 1.
  std::ranges::sort(deadlines);
  std::vector<std::pair<int64_t, int>> lines;
  for (const int64_t deadline : deadlines) {
    const int64_t minute = WholeMinute(deadline);
    if (!lines.empty() && lines.back().first == minute) {
      ++lines.back().second;
    } else {
      lines.emplace_back(minute, 1);
    }
  }
  return lines;
}

Task<> DeadlineItemDetailPopup::CreateList() {
  // Lines that are already there are kept and not doubled; clearing them is the job of the close
  // handler.
  if (mContent->childCount() > 0) co_return;
  const std::vector<int64_t> deadlines = Data::UserData::Instance().mItem->GetDeadlineList(mId);
  if (!mDetail || deadlines.empty()) {
    // Hides the list window, so an item without deadlines shows just its name, icon and
    // description.
    AdjustHeight(0);
    co_return;
  }
  const auto line = ResManager::Instance().Load<Prefab>(Key::DeadlineItemDetailItem, CachePriority::Scene);
  const std::vector<std::pair<int64_t, int>> lines = CountByMinute(deadlines);
  // Set before the wait for the prefab, so the popup has its final height while the lines are
  // still loading.
  AdjustHeight(lines.size());
  const std::shared_ptr<Prefab> prefab = co_await line;
  if (!prefab) {
    Log::Warning("the line of a booster's deadlines did not load");
    co_return;
  }
  for (const auto& [minute, count] : lines) {
    prefab->Instantiate<DeadlineItemDetailItem>(mContent)->SetData(minute, count);
  }
}

float DeadlineItemDetailPopup::ListHeight(size_t lines) {
  // Measured before the first SetSize, and once only: a later reading would take the enlarged
  // window for the template and the popup would grow with each opening. 0 stands for not yet
  // measured.
  if (mScrollWindowHeight == 0) mScrollWindowHeight = mScrollWindow->rect().height;
  if (lines == 0) return 0;
  if (lines == 1) return mScrollWindowHeight;
  // If the template is 60 high, one line gives 60, two or three give 164, and four or more give
  // 268. From there on the height no longer grows with the number of lines.
  return mScrollWindowHeight + (lines <= 3 ? kTwoOrThreeLines : kFourLinesOrMore);
}

// The window is as high as what it holds, so the list's own height sets the popup's.
void DeadlineItemDetailPopup::AdjustHeight(size_t lines) {
  const float height = ListHeight(lines);
  mScrollWindow->sceneObject().SetActive(height > 0);
  if (height > 0) mScrollWindow->SetSize({mScrollWindow->rect().width, height});
}

void DeadlineItemDetailPopup::OnClick_Close() {
  if (mCloseCallBack) mCloseCallBack();
  Close();
}

// ---- The record page

void DeadlineItemRecItemFrame::Describe(ComponentFields<DeadlineItemRecItemFrame>& f) {
  f("mDate", &DeadlineItemRecItemFrame::mDate);
  f("mType", &DeadlineItemRecItemFrame::mType);
  f("mRows", &DeadlineItemRecItemFrame::mRows).Optional();
}

void DeadlineItemRecItemFrame::SetData(int64_t time, int type) {
  mDate->SetText(TimeAgo(DateTimeUtil::NowSeconds() - time));
  // The wording's key is built from the type, so type 1 reads COMMON_ITEMREC_PROC1; a new type
  // needs a wording of that name.
  mType->SetText(GetWording(fmt::format("COMMON_ITEMREC_PROC{}", type)));
}

void DeadlineItemRecItem::Describe(ComponentFields<DeadlineItemRecItem>& f) {
  f("mIcon", &DeadlineItemRecItem::mIcon);
  f("mName", &DeadlineItemRecItem::mName);
  f("mNum", &DeadlineItemRecItem::mNum);
}

void DeadlineItemRecItem::SetData(const DeadlineItemRecord& record, int num) {
  // The name comes from the paid item, 100 below, while the icon further down keeps the record's
  // own id.
  mName->SetText(ItemHelper::GetName(IsFreeBooster(record.mId) ? record.mId - kFreeToPaid : record.mId, false));
  mNum->SetText(std::to_string(num));
  ShowIcon(mIcon, record.mId);
}

Task<> DeadlineItemRecords::CreateRecordList(Ref<Transform> content, Ref<SceneObject> emptyMessage) {
  SafeSetActive(emptyMessage, false);
  if (content->childCount() > 0) {
    DestroyChildren(*content);
    // The destroyed groups need a frame to go; until then they may still count as children and
    // stand among the new ones.
    co_await NextFrame();
  }
  std::vector<DeadlineItemRecord>& saved = Data::UserData::Instance().mItem->GetDeadlineItemRecrd();
  if (saved.empty()) {
    // Looked at again because other code can run during the wait above and may have filled the
    // page.
    if (content->childCount() == 0) SafeSetActive(emptyMessage, true);
    co_return;
  }
  // Grouping compares neighbours only, so records that belong together have to stand side by side
  // after this sort.
  std::ranges::sort(saved, [](const auto& a, const auto& b) { return a.CompareTo(b) < 0; });
  // A copy: the save's list may change while the groups are made.
  const std::vector<DeadlineItemRecord> records = saved;

  // Both prefabs are requested before either is awaited, so the second need not wait for the
  // first.
  const auto frameLoad = ResManager::Instance().Load<Prefab>(Key::DeadlineItemRecItemFrame, CachePriority::Scene);
  const auto rowLoad = ResManager::Instance().Load<Prefab>(Key::DeadlineItemRecItem, CachePriority::Scene);
  const std::shared_ptr<Prefab> framePrefab = co_await frameLoad;
  const std::shared_ptr<Prefab> rowPrefab = co_await rowLoad;
  if (!framePrefab || !rowPrefab) {
    Log::Warning("the record page of time-limited boosters did not load");
    co_return;
  }

  Ref<DeadlineItemRecItemFrame> header;
  int64_t headerMinute = 0;
  // Points into the local copy, which doesn't change during the loop, so it stays valid across the
  // waits inside it.
  const DeadlineItemRecord* previous = nullptr;
  Ref<DeadlineItemRecItem> row;
  int count = 0;
  for (const DeadlineItemRecord& record : records) {
    const int64_t minute = WholeMinute(record.mDate);
    // Records made at 12:00:05 and 12:00:50 with the same type share a group. Expired ones must
    // also share a deadline, since their header shows the age of that deadline: two that were
    // recorded in the same minute but ran out on different days get a group each.
    const bool sameGroup =
        header && minute == headerMinute &&
        (!previous || (previous->mType == record.mType &&
                       (record.mType != DeadlineItemRecord::kExpired || previous->mDeadline == record.mDeadline)));
    if (!sameGroup) {
      if (header) {
        co_await ShowAfterAFrame(header);
        // Makes the next record start a row of its own in the new group, even when it is the same
        // item as the last one.
        row = nullptr;
      }
      header = framePrefab->Instantiate<DeadlineItemRecItemFrame>(content);
      header->sceneObject().SetActive(false);
      if (record.mType != DeadlineItemRecord::kExpired) {
        header->SetData(minute, record.mType);
      } else {
        // For an expired booster the header counts from when it ran out, not from when the record
        // was made.
        header->SetData(record.mDeadline, DeadlineItemRecord::kExpired);
      }
      headerMinute = minute;
    }
    // Like records in a row share one line: three uses of the same booster with the same deadline
    // make a single row that counts up to 3.
    const bool sameRow = row && previous && previous->mId == record.mId && previous->mType == record.mType &&
                         previous->mDeadline == record.mDeadline;
    if (!sameRow) {
      row = rowPrefab->Instantiate<DeadlineItemRecItem>(header->Rows());
      count = 0;
    }
    row->SetData(record, ++count);
    previous = &record;
  }
  // Inside the loop a group is shown when the next one begins; the last has no successor, so it is
  // shown here.
  co_await ShowAfterAFrame(header);
}

}  // namespace jorvel
