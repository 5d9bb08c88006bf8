// Every record of the save, for the few files that handle them all. Others include only those that they use.
#pragma once

#include "game/save/commerce/act_record.h"
#include "game/save/commerce/ad.h"
#include "game/save/commerce/shop.h"
#include "game/save/events/event_saves.h"
#include "game/save/events/jorvel_mode_saves.h"
#include "game/save/items/item.h"
#include "game/save/player/action_log_saves.h"
#include "game/save/player/connection_saves.h"
#include "game/save/player/option.h"
#include "game/save/player/orvo_engine_saves.h"
#include "game/save/player/player.h"
#include "game/save/progress/city_saves.h"
#include "game/save/progress/mission_saves.h"
#include "game/save/progress/photograph_save.h"
#include "game/save/progress/stage_saves.h"
#include "game/save/progress/story_demo_saves.h"
