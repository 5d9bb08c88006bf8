// The items on the pages of the notice board. Their builder and the board's queue share them.
#pragma once

#include "engine/async/observable.h"
#include "game/events/notice_kinds.h"

namespace jorvel {

class NoticeBoard;

// A base of `NoticeBoard`, so that these are `NoticeBoard::ScheduleImage` and so on.
struct NoticeItems {
  using ColorType = NoticeColorType;

  static constexpr int ID_NONE = -1;

  struct ScheduleHeader {
    ColorType Color = ColorType::Edge_Red;
    std::string Text;
  };

  struct ScheduleFooter {
    std::string Text;
  };

  struct ScheduleClicker {
    // Sends the board on which the item was tapped.
    Subject<NoticeBoard*> OnClick;
  };

  struct ScheduleBase {
    virtual ~ScheduleBase() = default;

    // The queue sets these two.
    int32_t ID = ID_NONE;
    int32_t Priority = 65535;
    // Its source's. The queue takes one item for each id that is not negative.
    int32_t ScheduleID = -1;
    // In Unix seconds. Among equal priorities, newer items come first.
    int64_t TimeStamp = 0;
    std::optional<ScheduleHeader> Header;
    std::optional<ScheduleClicker> Clicker;
    std::optional<ScheduleFooter> Footer;

   protected:
    ScheduleBase() = default;
  };

  struct ScheduleText : ScheduleBase {
    std::string TopRightText;
    std::string Body;
  };

  struct ScheduleImage : ScheduleBase {
    std::string ImageURL;
    float ImagePosY = 0;
  };
};

}  // namespace jorvel
