/*
 * Keeps the queue of notices in display order and the banner details of events, and starts the
 * following of deep links. The queue and the details live in one game-wide `Notices` object, not
 * in a board, so the static calls work with no board open. Add places each item by priority, and
 * readers take the queue as it stands, without sorting it again.
 */
#include "game/events/notices/notice_board.h"

#include "game/core/containers/collection_extensions.h"
#include "game/core/lifetime/game_static.h"
#include "game/core/text/text_extensions.h"
#include "game/core/values/random.h"

namespace jorvel {
namespace {

using Define::Schedule::EVENTTYPE;

struct Notices {
  std::vector<NoticeBoard::ItemPtr> m_ReserveContents;
  std::map<EVENTTYPE, NoticeBoard::EventInfo> m_EventInfo;
  // By schedule id.
  std::map<std::string, NoticeBoard::EventInfo> m_MissionEventInfo;
  int32_t SelectScheduleID = 0;
};

std::vector<NoticeBoard::ItemPtr>& Queue() { return GameStatic<Notices>().m_ReserveContents; }

bool IsQueued(int32_t NoticeBoard::ScheduleBase::* field, int32_t value) {
  return std::ranges::find(Queue(), value, field) != Queue().end();
}

// Lower priority first, then the newer time stamp, then the lower schedule id. The time stamps are
// swapped between the two sides to reverse their order: at equal priority, 200 comes before 100.
bool ComesBefore(const NoticeBoard::ScheduleBase& a, const NoticeBoard::ScheduleBase& b) {
  return std::tie(a.Priority, b.TimeStamp, a.ScheduleID) < std::tie(b.Priority, a.TimeStamp, b.ScheduleID);
}

// Event missions are looked up by schedule id; for other types the id is ignored.
NoticeBoard::EventInfo InfoOf(EVENTTYPE type, const std::string& scheduleId) {
  const Notices& notices = GameStatic<Notices>();
  if (type == EVENTTYPE::EVENTMISSION) return ValueOrDefault(notices.m_MissionEventInfo, scheduleId);
  return ValueOrDefault(notices.m_EventInfo, type);
}

}  // namespace

int NoticeBoard::Add(int priority, ItemPtr item) {
  // A negative schedule id skips this test, so several items without a schedule can wait together.
  // A refused item is left unchanged.
  if (item->ScheduleID >= 0 && IsQueued(&ScheduleBase::ScheduleID, item->ScheduleID)) return ID_NONE;
  // Ids already in the queue are turned down, so that RemoveAtID does not take out another item
  // along with the one meant.
  item->ID = Types::Random().RangeUntil(0, INT32_MAX, [](int32_t id) { return !IsQueued(&ScheduleBase::ID, id); });
  item->Priority = priority;
  // Goes before the first item it precedes, so equals keep the order in which they were added.
  // This relies on the queue being sorted: do not change the priority, time stamp or schedule id
  // of a queued item.
  const auto next = std::ranges::find_if(Queue(), [&](const ItemPtr& queued) { return ComesBefore(*item, *queued); });
  Queue().insert(next, item);
  return item->ID;
}

int NoticeBoard::RemoveAtID(int id) {
  return static_cast<int>(std::erase_if(Queue(), [id](const ItemPtr& item) { return item->ID == id; }));
}

// Compares against a copy, because `item` may refer to an element of the queue itself, which
// erasing would overwrite midway.
int NoticeBoard::RemoveAtObject(const ItemPtr& item) { return static_cast<int>(std::erase(Queue(), ItemPtr(item))); }

int NoticeBoard::RemoveAtIndex(int index) {
  if (index < 0 || index >= Count()) return 0;
  Queue().erase(Queue().begin() + index);
  return 1;
}

void NoticeBoard::Clear() { Queue().clear(); }

const std::vector<NoticeBoard::ItemPtr>& NoticeBoard::ReserveContents() { return Queue(); }

int32_t& NoticeBoard::SelectScheduleID() { return GameStatic<Notices>().SelectScheduleID; }

void NoticeBoard::RegisterEventInfo(EVENTTYPE type, std::string url, std::string title, int colorType, float bannerY,
                                    const std::string& scheduleId) {
  Notices& notices = GameStatic<Notices>();
  EventInfo& info =
      type == EVENTTYPE::EVENTMISSION ? notices.m_MissionEventInfo[scheduleId] : notices.m_EventInfo[type];
  // Registering again replaces all four values.
  info = {std::move(url), std::move(title), static_cast<ColorType>(colorType), bannerY};
}

std::string NoticeBoard::GetEventBannerURL(EVENTTYPE type, const std::string& scheduleId) {
  return InfoOf(type, scheduleId).URL;
}

std::string NoticeBoard::GetEventTitle(EVENTTYPE type, const std::string& scheduleId) {
  const std::string title = InfoOf(type, scheduleId).Title;
  // The title is stored with both languages and split on reading, so a change of language needs no
  // new registration.
  return IsNullOrWhitespace(title) ? "" : NoticeTextIn(CurrentLanguage(), title);
}

NoticeColorType NoticeBoard::GetEventTitleColor(EVENTTYPE type, const std::string& scheduleId) {
  return InfoOf(type, scheduleId).Color;
}

float NoticeBoard::GetEventBannerPosY(EVENTTYPE type, const std::string& scheduleId) {
  return InfoOf(type, scheduleId).BannerPosY;
}

bool NoticeBoard::OpenDeepLinkIfNeeds(std::string_view url) {
  // Must come before CloseBoard, since the arguments are read while the board closes. An unknown
  // URL also clears the arguments of an earlier link.
  mDeepLinkArgs = ParseDeepLink(url);
  if (mDeepLinkArgs.route == DeepLink::None) return false;
  CloseBoard();
  return true;
}

}  // namespace jorvel
