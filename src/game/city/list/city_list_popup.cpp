// Building the list from the tables and the save, the popup's sprites, the special-mode button and its countdown, and
// the popup's life.
#include "game/city/list/city_list_popup.h"

#include "engine/animation/animator.h"
#include "engine/prefab/fields.h"
#include "engine/render/sprite_atlas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/assets/res_manager.h"
#include "game/assets/sprite_container.h"
#include "game/city/city_constants.h"
#include "game/core/time/date_time_util.h"
#include "game/core/variables/variables.h"
#include "game/events/missions/mission_manager.h"
#include "game/master/collection/collection_datas.h"
#include "game/master/master_tables.h"
#include "game/master/mission_datas.h"
#include "game/master/stages/city_datas.h"
#include "game/master/stages/stage_datas.h"
#include "game/master/story_datas.h"
#include "game/save/events/jorvel_mode_saves.h"
#include "game/save/items/item.h"
#include "game/save/player/option.h"
#include "game/save/player/player.h"
#include "game/save/progress/city_saves.h"
#include "game/save/progress/mission_saves.h"
#include "game/save/progress/stage_saves.h"
#include "game/save/progress/story_demo_saves.h"
#include "game/save/the_save.h"
#include "game/save/user_data.h"
#include "game/ui/sound/sound_manager.h"
#include "game/ui/widgets/button.h"

namespace jorvel {
namespace {

using Zone = Define::City::TimeZone;
using Aim = Define::Jorvel::Aim;
using Clip = AnimatorStateNameEnum;

// A partner's id is this base plus ten times the city id plus the slot k counted from 1, so slot 2
// of city 3 is 20000 + 30 + 2 = 20032. The slot number must stay below the stride, or a city's ids
// would run into those of the next.
constexpr int kPartnerIdBase = 20000;
constexpr int kPartnersPerCityStride = 10;
// Partners of this area belong to no city's row.
constexpr int kAreaWithoutCity = 9;
// Serves twice: as the ceiling for the stars counted from one stage's save, and as the factor that
// turns a stage count into the star target. Both must agree, or a row could show more stars than
// its target.
constexpr int kStarsPerStage = 3;

// Pads to at least three digits, as the sprite names need: 7 becomes "007", while 1234 stays as it
// is.
std::string Padded3(int number) { return fmt::format("{:03}", number); }

// The time 0 restarts the state even when it is already playing. A null animator is ignored, which
// lets callers pass optional prefab fields untested.
void PlayFromStart(const Ref<Animator>& animator, Clip state) {
  if (!animator) return;
  animator->Play(AnimatorStateNameHelper::GetStateHash(state), AnimatorStateNameHelper::GetStateLayer(state), 0);
  animator->SetSpeed(1);
}

// Stage and star counts of one zone of a city.
struct ZoneCounts {
  int stages = 0;
  int cleared = 0;
  int stars = 0;
};

// The total comes from the stage table, while clears and stars come from the player's saves. A
// null table therefore gives zero stages but still counts the saves.
ZoneCounts CountZone(int cityId, Zone zone, const std::shared_ptr<StageDatas>& table) {
  ZoneCounts counts;
  if (table) {
    for (const auto& [id, stage] : table->stages) {
      if (stage && stage->GetPuzzleStage(zone)) ++counts.stages;
    }
  }
  for (const auto& save : TheSave().mStages->GetExistCityStageSaves(cityId)) {
    const auto& entry = save->mPuzzleStages.at(Define::City::IndexOf(zone));
    // A stage save can lack an entry for this zone; it then adds neither a clear nor stars.
    if (!entry) continue;
    if (entry->IsClear()) ++counts.cleared;
    // Clamping keeps an odd saved value from spoiling the sum: 5 counts as 3 and -1 as 0.
    counts.stars += std::clamp(entry->Star(), 0, kStarsPerStage);
  }
  return counts;
}

// Walks the city's mission set and asks the save about each id, so the result can't exceed the
// size of the set, which the row shows as its target.
int ClosedMissions(const MissionDatas& missions) {
  int closed = 0;
  for (const auto& [id, mission] : missions.datas) {
    if (TheSave().mMissions->IsMissionClosed(id)) ++closed;
  }
  return closed;
}

}  // namespace

REGISTER_COMPONENT(CityListPopup);

// What a city new to this popup asks to be loaded, and where each sprite lands.
struct CityListPopup::NewCitySprites {
  struct Partner {
    int id = 0;
    // A request is a shared box that starts out holding a null sprite. Fetch holds the same box
    // and fills it later, so the record can be read once the fetch has been awaited; a box still
    // null means no sprite came.
    SpriteRequest icon = std::make_shared<std::shared_ptr<Sprite>>();
    SpriteRequest picture = std::make_shared<std::shared_ptr<Sprite>>();
  };
  std::vector<Partner> partners;
  // Keyed by character, so a character who appears in two scenes is fetched once. storyIconIds
  // keeps the repeat, because the row needs one icon for each scene.
  std::map<int, SpriteRequest> storyIcons;
  SpriteRequest flag = std::make_shared<std::shared_ptr<Sprite>>();
  int countryId = -1;
  std::vector<int> storyIconIds;
};

void CityListPopup::AnimatorInfo::Describe(ComponentFields<AnimatorInfo>& f) {
  f("m_Data", &AnimatorInfo::m_Data).Optional();
  f("m_Speed", &AnimatorInfo::m_Speed);
}

// The names are the keys under which the prefab holds its values, so renaming one means changing
// the prefab too. Optional fields used in this code are tested for null first; m_ScrollCtrl is not
// optional and is used without a test.
void CityListPopup::Describe(ComponentFields<CityListPopup>& f) {
  f.Base<PopupBase>();
  f("m_ButtonClose", &CityListPopup::m_ButtonClose).Optional();
  f("m_ScrollCtrl", &CityListPopup::m_ScrollCtrl);
  f("m_FlagAtlas", &CityListPopup::m_FlagAtlas);
  f("m_PartnerIconAtlas", &CityListPopup::m_PartnerIconAtlas);
  f("m_JorvelButton", &CityListPopup::m_JorvelButton).Optional();
  f("m_JorvelRemainCanvasGroup", &CityListPopup::m_JorvelRemainCanvasGroup).Optional();
  f("m_JorvelRemainText", &CityListPopup::m_JorvelRemainText).Optional();
  f("m_AnimJorvel", &CityListPopup::m_AnimJorvel).Optional();
  f("m_JorvelPosition", &CityListPopup::m_JorvelPosition);
  f("m_DemoCanvasGroup", &CityListPopup::m_DemoCanvasGroup).Optional();
  f("m_DemoCityImage", &CityListPopup::m_DemoCityImage).Optional();
  f("m_AnimatorInfo", &CityListPopup::m_AnimatorInfo);
  f("m_AnimTolby", &CityListPopup::m_AnimTolby).Optional();
  f("m_GotoCityAnimPlaySoundFrame", &CityListPopup::m_GotoCityAnimPlaySoundFrame);
  f("m_GotoJorvelAnimPlaySoundFrame", &CityListPopup::m_GotoJorvelAnimPlaySoundFrame);
  f("m_GotoCityAnimPlaySoundName", &CityListPopup::m_GotoCityAnimPlaySoundName);
  f("m_GotoJorvelAnimPlaySoundName", &CityListPopup::m_GotoJorvelAnimPlaySoundName);
  f("m_ListArrow", &CityListPopup::m_ListArrow);
  f("m_ListArrowRoot", &CityListPopup::m_ListArrowRoot).Optional();
  f("m_ListArrowEase", &CityListPopup::m_ListArrowEase);
  f("m_ListArrowMoveX", &CityListPopup::m_ListArrowMoveX);
  f("m_ListArrowDuration", &CityListPopup::m_ListArrowDuration);
  f("m_ListArrowAspWidth", &CityListPopup::m_ListArrowAspWidth);
}

void CityListPopup::Awake() {
  // Without scene variables the container stays null, and Fetch then loads the atlases itself.
  if (const Ref<SceneVariables> scene = SceneVariables::Instance()) {
    m_SpriteContainer = scene->Get<SpriteContainer>(Define::City::SPRITE_CONTAINER_NAME);
  }
  // The list stays off until InitPopup has given it rows.
  m_ScrollCtrl->SetEnabled(false);
  for (const AnimatorInfo& info : m_AnimatorInfo) {
    if (info.m_Data) info.m_Data->SetSpeed(info.m_Speed);
  }
  PlayFromStart(m_AnimTolby, Clip::CityListPopupTolby_BaseLayer_CityListPopupTolby_Zephlin1_Idle1);
  if (const Ref<CanvasGroup> group = GetComponent<CanvasGroup>()) group->SetAlpha(0);
  SubscribeChoices();
}

void CityListPopup::OnDestroy() {
  if (m_SpriteContainer) {
    // Fetch notes a name for each request to the container, repeats included, so the releases here
    // match the requests one for one. This must come before the name cache is cleared and the
    // container reference dropped.
    for (const auto& [atlas, names] : m_CacheLoadedSpriteName) {
      for (const std::string& name : names) m_SpriteContainer->ReleaseIfNeed(atlas, name);
    }
  }
  m_CacheLoadedSpriteName.clear();
  m_CachedSprite.clear();
  m_CachedAtlas.clear();
  if (m_DemoCityImage) m_DemoCityImage->SetSprite(nullptr);
  // Completing the streams tells subscribers that no further closing or choice will come.
  m_OnClosing.OnCompleted();
  m_OnSelectCity.OnCompleted();
  m_StoryDemoButtonDisposable.Dispose();
  m_SpriteContainer = nullptr;
}

// Builds the rows in stages: pick the open cities, start their loads together, await them, fill
// the sprite caches, then hand the records to the list. It ends in Idle or OpenNest, the states
// that Open waits for.
Task<> CityListPopup::InitPopup(int begin_city_id, NextCityAnnouncer on_show_next_city_popup, CancellationToken ct) {
  // Runs only on a popup still in its initial state or one that has been closed, so a second call
  // during loading or while the popup is in use does nothing.
  if (m_CurrentState != State{} && m_CurrentState != State::Back) co_return;
  m_CurrentState = State::Init;
  // AddCityData keeps a record whose key is present, so the list is emptied first; otherwise the
  // rows of the last opening would hide the new numbers.
  m_ScrollCtrl->ClearCell();

  Data::UserData& save = TheSave();
  const bool nightOpen = save.mPlayer->OtherFlag.IsOn(Define::OtherFlag::Id::OpenNightMode);
  std::map<int, NewCitySprites> fresh;
  std::vector<Routine> sprites;
  std::vector<Routine> information;
  // The row number, raised only for cities that get a row, so skipped cities leave no gaps. The
  // same number keys m_CityListIndices, m_CachedCityInfo and the rows given to the list.
  int index = 0;
  for (const auto& [cityId, city] : Masters().mCityDatas->datas) {
    const auto citySave = save.mCitys->GetCitySaveDataIfExists(cityId);
    if (!citySave) continue;
    // The special-mode city has its own button, set up by SetUpJorvelButton, and gets no row.
    // Another city needs at least one of its two zones open.
    if (cityId == Define::City::CITY_ID_JORVEL || !(citySave->IsOpened(Zone::Day) || citySave->IsOpened(Zone::Night))) {
      continue;
    }
    // Night needs both this city's day cleared and the player's general night flag; either alone
    // is not enough.
    const bool canNight = citySave->IsCleared(Zone::Day) && nightOpen;

    const auto listed = std::ranges::find_if(m_CityListIndices, [&](const auto& row) { return row.second == cityId; });
    if (listed != m_CityListIndices.end()) {
      const auto cached = m_CachedCityInfo.find(index);
      if (cached == m_CachedCityInfo.end() || !m_CityListIndices.contains(index)) continue;
      // The sprites and the partners stay; whether each partner is owned is read again.
      std::vector<std::pair<int, bool>> partners = cached->second.PartnerIconValue;
      for (auto& [partnerId, owned] : partners) owned = save.mItem->HasPartner(partnerId);
      information.push_back(
          StartTask(ct, LoadCityInformation(m_CityListIndices.at(index), index, canNight, cached->second.CountryId,
                                            std::move(partners), cached->second.StoryIconId, ct)));
      ++index;
      continue;
    }

    // A std::map keeps its elements in place as it grows, so this reference stays good while later
    // cities are added.
    NewCitySprites& wanted = fresh[cityId];
    wanted.countryId = city.countryid;
    RequestCitySprites(cityId, city.countryid, wanted, ct);
    std::vector<std::pair<int, bool>> partners;
    for (const auto& partner : wanted.partners) partners.emplace_back(partner.id, save.mItem->HasPartner(partner.id));
    information.push_back(StartTask(ct, LoadCityInformation(cityId, index, canNight, city.countryid,
                                                            std::move(partners), wanted.storyIconIds, ct)));
    // A new city may take over a row number in use. With rows 0 and 1 holding cities 2 and 5, a
    // city 3 that comes between them in the table takes row 1; city 5 is then no longer found in
    // the index, is handled as new and gets row 2.
    m_CityListIndices[index] = cityId;
    ++index;
  }
  for (auto& [cityId, wanted] : fresh) {
    // Starts the fetch at once and only notes the routine, so the sprites load side by side. The
    // box is passed by shared pointer and stays valid for as long as the fetch holds it.
    const auto fetch = [&](AddressableKeyEnum atlas, std::string name, const SpriteRequest& into) {
      sprites.push_back(StartTask(ct, Fetch(atlas, std::move(name), into, ct)));
    };
    const AddressableKeyEnum partnerIcons = AddressableKeyHelper::ConvertFromAddress(m_PartnerIconAtlas);
    for (const auto& partner : wanted.partners) {
      fetch(AddressableKeyEnum::CityListAtlas, "CityBG" + std::to_string(partner.id), partner.picture);
      fetch(partnerIcons, "IconPartner" + std::to_string(partner.id), partner.icon);
    }
    for (const auto& [chara, request] : wanted.storyIcons) {
      fetch(AddressableKeyEnum::CityListAtlas, "IconStory" + Padded3(chara), request);
    }
    // The flag goes by country, not by city: country 7 asks for "NationalFlagBig007".
    fetch(AddressableKeyHelper::ConvertFromAddress(m_FlagAtlas), "NationalFlagBig" + Padded3(wanted.countryId),
          wanted.flag);
  }

  SetUpJorvelButton(ct);
  save.mOption->SetBadgeValue(Define::Jorvel::BadgeType::Map, 0);

  // The order of these two loops doesn't matter for the result, since the work has already
  // started; both must finish before the caches are read below.
  for (const Routine& routine : sprites) co_await routine;
  for (const Routine& routine : information) co_await routine;
  ct.ThrowIfCancelled();

  // The caches must be filled before MakeRows looks the sprites up. try_emplace keeps the first
  // sprite stored under an id, so two cities of one country share a flag.
  for (const auto& [cityId, wanted] : fresh) {
    for (const auto& partner : wanted.partners) {
      m_CachedSpritePartnerIcon.try_emplace(partner.id, *partner.icon);
      m_CachedSpritePartnerImage.try_emplace(partner.id, *partner.picture);
    }
    for (const auto& [chara, request] : wanted.storyIcons) m_CachedSpriteStoryIcon.try_emplace(chara, *request);
    m_CachedSpriteFlag.try_emplace(wanted.countryId, *wanted.flag);
  }

  m_ScrollCtrl->AddCityData(MakeRows());
  m_ScrollCtrl->SetEnabled(true);
  m_ScrollCtrl->UpdateCell();
  // A row that shows the same city as at the last opening draws its numbers again.
  m_ScrollCtrl->RefreshCells();
  m_SelectCityId = begin_city_id;
  // Not awaited: the jump waits a frame of its own while this method goes on to settle the state.
  StartTask(ct, JumpToSelectedCity());

  if (on_show_next_city_popup) {
    // A positive id is announced as a choice of that city's day zone. Zero or a negative id
    // announces nothing, but the popup closes in both cases, without the closing sound.
    const auto select = Bind(this, [this](int cityId) {
      m_SelectCityId = cityId;
      if (cityId > 0) m_OnSelectCity.OnNext({cityId, Zone::Day});
      ExecClosing(false);
    });
    const auto backToIdle = Bind(this, [this] { m_CurrentState = State::Idle; });
    // True means that the announcer has taken over, so the state stays OpenNest until it calls
    // backToIdle or picks a city. False falls through to Idle.
    if (on_show_next_city_popup(Zone::Day, select, backToIdle)) {
      m_CurrentState = State::OpenNest;
      co_return;
    }
  }
  m_CurrentState = State::Idle;
}

// Loads nothing itself: it lists what the city needs, and InitPopup starts the fetches. A missing
// partner or story table just leaves its part of the list empty.
void CityListPopup::RequestCitySprites(int cityId, int /*countryId*/, NewCitySprites& wanted, CancellationToken) {
  const auto& partners = Masters().mPartnerDatas;
  for (int k = 1; k <= MAX_PARTNER_IN_CITY; ++k) {
    const int id = kPartnerIdBase + kPartnersPerCityStride * cityId + k;
    const auto* partner = partners ? partners->datas.Find(id) : nullptr;
    // Gaps in the numbering are allowed, so the loop goes on to the next slot instead of stopping
    // at the first id that the table lacks.
    if (!partner || partner->areaid == kAreaWithoutCity) continue;
    wanted.partners.push_back({.id = id});
  }
  if (const auto& stories = Masters().mStoryDemoDatas) {
    for (const auto& [id, scene] : stories->datas) {
      if (scene.cityid != cityId) continue;
      // A repeated character keeps its first box, while the id below is added each time, so the
      // icon list stays in step with the city's scenes.
      wanted.storyIcons.try_emplace(scene.playiconcharaid, std::make_shared<std::shared_ptr<Sprite>>());
      wanted.storyIconIds.push_back(scene.playiconcharaid);
    }
  }
}

Task<> CityListPopup::Fetch(AddressableKeyEnum atlasKey, std::string spriteName, SpriteRequest into,
                            CancellationToken ct) {
  if (!m_SpriteContainer) {
    *into = co_await LoadFromManagerAsync(atlasKey, std::move(spriteName), ct);
    co_return;
  }
  // Noted before the wait, so that OnDestroy also releases a sprite whose load was still running
  // when the popup went away.
  m_CacheLoadedSpriteName[atlasKey].push_back(spriteName);
  try {
    *into = co_await m_SpriteContainer->Get(atlasKey, spriteName);
  } catch (const Cancelled&) {
    // Cancellation must reach the awaiting InitPopup and stop it. Other failures end here, so one
    // missing sprite doesn't keep the whole list from opening.
    throw;
  } catch (const std::exception& error) {
    // The row shows nothing in that sprite's place.
    Log::Warning("The city list has no sprite {}: {}", spriteName, error.what());
  }
}

// The sprite cache is keyed by name alone, so a name must not stand for different sprites in two
// atlases.
Task<std::shared_ptr<Sprite>> CityListPopup::LoadFromManagerAsync(AddressableKeyEnum atlas_key, std::string sprite_name,
                                                                  CancellationToken ct) {
  if (const auto cached = m_CachedSprite.find(sprite_name); cached != m_CachedSprite.end()) co_return cached->second;
  if (!m_CachedAtlas.contains(atlas_key)) {
    bool arrived = false;
    ResManager::Instance().AddressableLoadAsset<SpriteAtlas>(
        atlas_key,
        Bind(this,
             [this, atlas_key, &arrived](std::shared_ptr<SpriteAtlas> atlas) {
               // Fetches that start together can each ask for the same atlas before it arrives;
               // the first to arrive is kept and the later ones change nothing.
               m_CachedAtlas.try_emplace(atlas_key, std::move(atlas));
               arrived = true;
             }),
        CachePriority::Scene);
    co_await WithCancellation(ct, [&arrived]() -> Task<> { co_await WaitUntil([&arrived] { return arrived; }); });
  }
  const std::shared_ptr<SpriteAtlas>& atlas = m_CachedAtlas[atlas_key];
  const std::shared_ptr<Sprite> sprite = atlas ? atlas->GetSprite(sprite_name) : nullptr;
  // A null result is cached as well, so a name that the atlas lacks is not looked up again.
  co_return m_CachedSprite.try_emplace(sprite_name, sprite).first->second;
}

// Gathers one city's numbers and stores them under its row number. Nothing is written until both
// the mission set and the stage table are there, so a failed load leaves an earlier record of that
// row untouched, and a row with no earlier record is not made.
Task<> CityListPopup::LoadCityInformation(int city_id, int index, bool can_transition_night_mode, int country_id,
                                          std::vector<std::pair<int, bool>> partner_icon_value,
                                          std::vector<int> story_icon_id, CancellationToken ct) {
  MissionManager& missions = MissionManager::Instance();
  co_await WithCancellation(ct, [&missions]() -> Task<> { co_await WaitWhile([&] { return missions.IsLoading(); }); });

  bool ended = false;
  MissionManager::SetPtr missionSet;
  std::shared_ptr<StageDatas> stageTable;
  const auto fail = [&ended] { ended = true; };
  // The stage table is asked for only once the missions have arrived. Either step can fail, and
  // both failures and the final success set the same flag, so the wait below ends in each case.
  missions.LoadCityMission(
      city_id,
      [&](const MissionManager::SetPtr& set) {
        missionSet = set;
        StageDatas::Load(
            city_id,
            [&](std::shared_ptr<StageDatas> table) {
              stageTable = std::move(table);
              ended = true;
            },
            fail);
      },
      fail);
  co_await WithCancellation(ct, [&ended]() -> Task<> { co_await WaitUntil([&ended] { return ended; }); });
  // The flag says only that loading is over; success shows in both pointers being set.
  if (!missionSet || !stageTable) co_return;

  CityInfo info;
  info.CityId = city_id;
  info.StoryId = Data::User::StoryDemoSaves::GetStoryArrayID(city_id);
  info.Todo = {{Aim::At, ClosedMissions(*missionSet)}, {Aim::Target, static_cast<int>(missionSet->datas.size())}};
  for (const Zone zone : {Zone::Day, Zone::Night}) {
    const ZoneCounts counts = CountZone(city_id, zone, stageTable);
    // The target follows from the stage count: 12 stages give 36 stars, so a player with 20 sees
    // 20 of 36.
    info.Star[zone] = {{Aim::At, counts.stars}, {Aim::Target, kStarsPerStage * counts.stages}};
    info.Progress[zone] = {{Aim::At, counts.cleared}, {Aim::Target, counts.stages}};
    info.OnClickTransition[zone] = Bind(this, [this](int city, Zone tapped, bool canTransition) {
      m_OnClickTransition.OnNext({city, tapped, canTransition});
    });
  }
  // Day is always open for a listed city; night follows what InitPopup worked out from the save.
  info.CanTransition = {{Zone::Day, true}, {Zone::Night, can_transition_night_mode}};
  info.CountryId = country_id;
  info.PartnerIconValue = std::move(partner_icon_value);
  info.StoryIconId = std::move(story_icon_id);
  // Replaces the record of the last opening, so that reopening the popup shows current numbers.
  m_CachedCityInfo.insert_or_assign(index, std::move(info));
}

// Joins the cached numbers with the cached sprites, keeping the row numbers as keys. A sprite that
// isn't cached becomes null rather than an error.
std::map<int, CityListCellItem> CityListPopup::MakeRows() {
  std::map<int, CityListCellItem> rows;
  const auto spriteOf = [](const std::map<int, std::shared_ptr<Sprite>>& cache, int id) {
    const auto found = cache.find(id);
    return found == cache.end() ? nullptr : found->second;
  };
  for (const auto& [index, info] : m_CachedCityInfo) {
    CityListCellItem& row = rows[index];
    row.CityId = info.CityId;
    row.Flag = spriteOf(m_CachedSpriteFlag, info.CountryId);
    for (const auto& [partnerId, owned] : info.PartnerIconValue) {
      row.Partner.push_back(
          {spriteOf(m_CachedSpritePartnerIcon, partnerId), spriteOf(m_CachedSpritePartnerImage, partnerId), owned});
    }
    for (size_t j = 0; j < info.StoryIconId.size(); ++j) {
      // Icons and story ids are paired by position, so both lists must follow the same order. With
      // three icons but two ids, the third icon gets story id 0.
      const int storyId = j < info.StoryId.size() ? info.StoryId[j] : 0;
      row.StoryDemo.push_back({spriteOf(m_CachedSpriteStoryIcon, info.StoryIconId[j]), storyId,
                               Bind(this, [this](int id) { OnStoryTap(id); })});
    }
    row.Todo = info.Todo;
    row.Star = info.Star;
    row.Progress = info.Progress;
    row.CanTransition = info.CanTransition;
    for (const auto& [zone, handler] : info.OnClickTransition) row.OnClickTransitionButton[zone] = handler;
  }
  return rows;
}

Task<> CityListPopup::JumpToSelectedCity() {
  co_await NextFrame();
  // Looked up after the frame has passed, so a selection changed in the meantime is the one used.
  // A city without a row sends the list to row 0.
  const int row = RowOf(m_SelectCityId);
  m_ScrollCtrl->JumpTo(static_cast<float>(row < 0 ? 0 : row));
}

int CityListPopup::RowOf(int cityId) const {
  for (const auto& [index, city] : m_CityListIndices) {
    if (city == cityId) return index;
  }
  return -1;
}

// Ends in one of three ways: open without a countdown when the mode can be entered, open with a
// countdown while the closing time lies ahead, or locked. The open look is applied first, and
// LockJorvelButton overrides it in the last case.
void CityListPopup::SetUpJorvelButton(CancellationToken ct) {
  Data::UserData& save = TheSave();
  const bool special = Masters().mCityDatas->datas.contains(Define::City::CITY_ID_JORVEL);
  if (!special || !save.mJorvelModeSaves->IsOpen) return LockJorvelButton();

  m_CanTransitionJorvelMode = true;
  PlayFromStart(m_AnimJorvel, Clip::CityListItemJorvel_BaseLayer_CityListItemJorvelOpen);
  if (const Vector2* open = m_JorvelPosition.Find(OpenState::Open); open && m_JorvelButton) {
    m_JorvelButton->transform().SetAnchoredPosition(*open);
  }
  const DateTime closes = save.mJorvelModeSaves->CloseTime();
  if (save.mCitys->CanGotoJorvelMode()) {
    if (m_JorvelRemainCanvasGroup) m_JorvelRemainCanvasGroup->SetAlpha(0);
  } else if (closes != DateTime() && closes > DateTimeUtil::Now()) {
    if (m_JorvelRemainCanvasGroup) m_JorvelRemainCanvasGroup->SetAlpha(1);
    if (m_JorvelRemainText) {
      // Reopening the popup would otherwise leave two loops writing the same text.
      m_JorvelCountdown.Stop();
      m_JorvelCountdown = StartTask(ct, countOfRemainJorvelMode(ct));
    }
  } else {
    LockJorvelButton();
  }
}

// Sets the flag, the countdown, the animation and the position together, so they can't disagree.
// Called both during set-up and by the countdown when it runs out.
void CityListPopup::LockJorvelButton() {
  m_CanTransitionJorvelMode = false;
  if (m_JorvelRemainCanvasGroup) m_JorvelRemainCanvasGroup->SetAlpha(0);
  PlayFromStart(m_AnimJorvel, Clip::CityListItemJorvel_BaseLayer_CityListItemJorvelLock);
  if (const Vector2* closed = m_JorvelPosition.Find(OpenState::Closed); closed && m_JorvelButton) {
    m_JorvelButton->transform().SetAnchoredPosition(*closed);
  }
}

Task<> CityListPopup::countOfRemainJorvelMode(CancellationToken /*ct*/) {
  for (;;) {
    // Worked out afresh from the clock each round, so delays between rounds don't add up. With 90
    // seconds left, the added minute makes 150 and the text reads 0:02; with 30 left it makes 90
    // and reads 0:01.
    TimeSpan remaining = TheSave().mJorvelModeSaves->CloseTime() - DateTimeUtil::Now();
    // A started minute counts as a whole one.
    if (remaining > TimeSpan()) remaining = remaining + TimeSpan::FromMinutes(1);
    if (!m_JorvelRemainText) co_return LockJorvelButton();
    const auto [hours, minutes] = DateTimeUtil::SecondToHM(static_cast<int64_t>(remaining.totalSeconds()));
    m_JorvelRemainText->SetText(fmt::format("{}:{:02}", hours, minutes));
    // Time still left has had a minute added and so lies above this limit. The test passes only
    // once the closing time is reached, after the text has been written one last time.
    if (remaining < TimeSpan::FromMinutes(1)) co_return LockJorvelButton();
    co_await WaitRealSeconds(1);
  }
}

// Returns at once and shows the popup later, when InitPopup has settled the state. The wait hangs
// on the destroy token, so it ends with the popup.
void CityListPopup::Open(bool autoLock) {
  StartTask(destroyToken(), [this, autoLock]() -> Task<> {
    co_await WaitUntil([this] {
      return m_CurrentState == State::Idle || m_CurrentState == State::Animation || m_CurrentState == State::OpenNest;
    });
    PopupBase::Open(autoLock);
  });
}

void CityListPopup::ExecClosing(bool can_play_se) {
  // Listeners hear of the closing first, while the popup still has its old state; Back is set
  // afterwards and lets InitPopup run again.
  m_OnClosing.OnNext(this);
  if (can_play_se) {
    SoundManager::Instance().Play(AddressableKeyEnum::JV_SE_004, {.port = Define::Jorvel::Port::SE3, .priority = 10});
  }
  m_CurrentState = State::Back;
  Close();
}

// Refuses only a change to the current state, so of two equal requests in a row the second returns
// false. It doesn't check whether the step from one state to another makes sense.
bool CityListPopup::TryChangeState(State state) {
  if (m_CurrentState == state) return false;
  m_CurrentState = state;
  return true;
}

}  // namespace jorvel
