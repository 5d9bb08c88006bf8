// The small enumerations that many parts of the game share. Their numbers are stored in saves and content.
#pragma once

#include "game/core/containers/enum_comparer.h"

namespace jorvel::Define::Jorvel {

// The ids of local notifications.
enum class Notification {
  // Zero, which is also what a value-initialised Notification holds. The rest count up from it to
  // TASK_FINISH at 10, so a new id goes at the end to leave stored numbers as they are.
  NONEID,
  STAMINA_FULL,
  LONGTIME_OUT,
  ROULETTE_1,
  ROULETTE_2,
  GREET_1,
  GREET_2,
  GREET_3,
  GREET_4,
  GREET_5,
  TASK_FINISH,
};

enum class Direction2 { Prev, Next };
// Next is 2 here but 1 in Direction2, so a cast from Direction2::Next would give Now.
enum class Direction3 { Prev, Now, Next };
enum class Sibling { First, Last, Next, Prev };
enum class FSM { Transition, Back, Cancel, Deselect, Error, Loop, Retry, Select, Submit };
enum class LoadState { Init, Loading, Finished, Unloaded };
enum class MinMax { Min, Max };
// Init takes 0 and moves Min and Max to 1 and 2, one above their numbers in MinMax. Convert
// between the two by name, not by cast.
enum class MinMaxInit { Init, Min, Max };
enum class Axis { X, Y, Z, W };
// Counts from 0, so a three-way result of -1, 0 or 1 needs 1 added before a cast.
enum class EqualType { Less, Equal, Greater };
enum class PivotCross { Top, Bottom, Left, Right };
enum class PivotSlant { TopLeft, TopRight, BottomLeft, BottomRight };
enum class EventType { Enter, Update, Exit };
// Yes is 0, so a value-initialised answer reads as Yes.
enum class YesNo { Yes, No };
enum class YesNoCancel { Yes, No, Cancel };
// Starts at 1, so a zeroed value is neither Succeed nor Failed.
enum class ResultType { Succeed = 1, Failed };
enum class Aim { At, Target };
enum class OpenState { Open, Closed };
enum class EnableState { Enable, Disable };
enum class Order { Ascending, Descending };

// How much the player chose to download.
enum class DownloadResourceMode { Yet, Compact, Full };

// Each sound port plays one sound at a time.
enum class Port { BGM1, BGM2, SE1, SE2, SE3, SE4, AUTO_SE1, AUTO_SE2, AUTO_SE3, AUTO_SE4, Length };
enum class MixerGroups { MASTER, BGM, SE };

// The places that can show a "new" badge.
enum class BadgeType {
  Mission,
  Mission_AllCity,
  Mission_Endress,
  Mission_Daily,
  Mission_Event,
  StarTrank,
  Mail,
  Map,
  Friend,
  Shop,
  Theater,
  Menu,
  SouvenirBox,
  // The three kinds of mail are 13 to 15, apart from Mail at 6, so no single range covers the
  // four.
  Mail_Receive,
  Mail_Send,
  Mail_Pending,
  Manual,
  Shop_Partner,
  // The count of the badges above, 18, and not a badge itself. A new one goes just before it,
  // after Shop_Partner, so that the stored numbers keep their meaning.
  Length,
};

enum class EventDataID {
  Task,
  CharaPair,
  Tutorial,
  Collection,
  CharaGreet,
  CharaTaskFinish,
  CharaTap,
  CharaDress,
  Debug,
};

using BadgeTypeComparer = EnumComparer<BadgeType>;

}  // namespace jorvel::Define::Jorvel

namespace jorvel::Types {

using AimComparer = EnumComparer<Define::Jorvel::Aim>;
using Direction2Comparer = EnumComparer<Define::Jorvel::Direction2>;
using Direction3Comparer = EnumComparer<Define::Jorvel::Direction3>;
using EnableStateComparer = EnumComparer<Define::Jorvel::EnableState>;
using FSMComparer = EnumComparer<Define::Jorvel::FSM>;
using LoadStateComparer = EnumComparer<Define::Jorvel::LoadState>;
using MinMaxComparer = EnumComparer<Define::Jorvel::MinMax>;
using MinMaxInitComparer = EnumComparer<Define::Jorvel::MinMaxInit>;
using OpenStateComparer = EnumComparer<Define::Jorvel::OpenState>;
using ResultTypeComparer = EnumComparer<Define::Jorvel::ResultType>;
using SiblingComparer = EnumComparer<Define::Jorvel::Sibling>;
using YesNoComparer = EnumComparer<Define::Jorvel::YesNo>;
using YesNoCancelComparer = EnumComparer<Define::Jorvel::YesNoCancel>;

}  // namespace jorvel::Types
