// The notice board without its looks: the queue of items and the banners of running events, which last the whole run,
// and the following of a deep link. `NoticePopup` derives from it.
#pragma once

#include "game/events/notice_manifest.h"
#include "game/events/notices/deep_links.h"
#include "game/events/notices/notice_items.h"
#include "game/events/schedule_kinds.h"

namespace jorvel {

class NoticeBoard : public NoticeItems, public DeepLinks {
 public:
  using EVENTTYPE = Define::Schedule::EVENTTYPE;
  using LinkType = NoticeLinkType;
  using ScheduleManifest = NoticeScheduleManifest;
  using ItemPtr = std::shared_ptr<ScheduleBase>;

  // Lower comes first. Any number will do; these are the ones that the game uses.
  enum class Priority : int32_t {
    Important = -1,
    Notice_NewBigEvent = 11000,
    Notice_RevivalEvent = 13000,
    Notice_NormalEvent = 14000,
    Open_NewBigEvent = 31000,
    Open_NewCity = 32000,
    Open_RevivalEvent = 33000,
    Open_NormalEvent = 34000,
    Open_MiniEvent = 35000,
    Open_Sale = 36000,
    Open_LoginBonus = 37000,
    Other = 65536,
  };

  struct EventInfo {
    std::string URL;
    // "Japanese|English".
    std::string Title;
    ColorType Color = ColorType::Edge_Red;
    float BannerPosY = 0;
  };

  virtual ~NoticeBoard() = default;

  // Gives the item's new id, or ID_NONE when its schedule has an item already.
  static int Add(int priority, ItemPtr item);
  static int Add(Priority priority, ItemPtr item) { return Add(priority, 0, std::move(item)); }
  static int Add(Priority priority, int offset, ItemPtr item) {
    return Add(static_cast<int>(priority) + offset, std::move(item));
  }
  // Each gives the number removed.
  static int RemoveAtID(int id);
  static int RemoveAtObject(const ItemPtr& item);
  static int RemoveAtIndex(int index);
  static void Clear();
  static int Count() { return static_cast<int>(ReserveContents().size()); }
  // In the order of display.
  static const std::vector<ItemPtr>& ReserveContents();
  // The schedule of the notice that the player tapped last.
  static int32_t& SelectScheduleID();

  // The schedule's id counts only for event missions, of which several can run at once.
  static void RegisterEventInfo(EVENTTYPE type, std::string url, std::string title, int colorType, float bannerY,
                                const std::string& scheduleId = "");
  static std::string GetEventBannerURL(EVENTTYPE type, const std::string& scheduleId = "");
  // In the current language.
  static std::string GetEventTitle(EVENTTYPE type, const std::string& scheduleId = "");
  static ColorType GetEventTitleColor(EVENTTYPE type, const std::string& scheduleId = "");
  static float GetEventBannerPosY(EVENTTYPE type, const std::string& scheduleId = "");

  // For a deep link that the game knows: notes it in `DeepLinkArgs`, closes the board and gives true.
  bool OpenDeepLinkIfNeeds(std::string_view url);
  const DeepLinkTarget& DeepLinkArgs() const { return mDeepLinkArgs; }
  // Holds the board still while a page opened from it is on the screen.
  virtual void SetManualBusy(bool flag) = 0;

 protected:
  // Announces the closing, at which the city reads `DeepLinkArgs`, and closes.
  virtual void CloseBoard() = 0;
  // For the start of each showing.
  void ResetDeepLinkArgs() { mDeepLinkArgs = {}; }

 private:
  DeepLinkTarget mDeepLinkArgs;
};

}  // namespace jorvel
