/*
 * Lists the partners by area and shows the chosen one moving in a frame. Activate filters the
 * areas, starts the frame and opens a tab, whose cells CreateList makes on the first opening; the
 * cells report taps to SelectPartner or SelectLockedPartner. The frame runs on its own:
 * ShowInFrame slides it out, changes the partner and then starts RandomLoop. One handle holds the
 * slide and another the action sequence, and each is stopped before a new one starts. mReCreate is
 * set from outside, read by Activate and cleared by CreateList.
 */
#include "game/collection/partner/collection_window_partner.h"

#include "engine/async/timeless_wait.h"
#include "engine/prefab/fields.h"
#include "engine/render/render_texture.h"
#include "engine/scene/random.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/assets/res_manager.h"
#include "game/collection/collection_screen.h"
#include "game/collection/partner/partner_cells.h"
#include "game/collection/partner/partner_place_popup.h"
#include "game/master/master_tables.h"
#include "game/master/stages/city_datas.h"
#include "game/save/items/item.h"
#include "game/save/player/player.h"
#include "game/save/progress/city_saves.h"
#include "game/save/the_save.h"
#include "game/save/user_data.h"
#include "game/story/partner/partner.h"
#include "game/story/partner/partner_select_cursor.h"
#include "game/story/partner/partner_viewer.h"
#include "game/ui/sound/sound_manager.h"

namespace jorvel {
namespace {

using TimeZone = Define::City::TimeZone;

constexpr Color kTabOff{0.5f, 0.5f, 0.5f, 1};
// The frame slides this far down, out of its window, while it changes partner.
constexpr float kFrameHiddenY = -300;
constexpr float kFrameSlideSeconds = 0.3f;
// No action of a partner plays longer.
constexpr float kLongestAction = 8;
constexpr Color kTabOn = Color::White();

bool Owns(int id) { return Data::UserData::Instance().mItem->HasPartner(id); }

const PartnerDatas::PartnerData* FindPartner(int id) {
  const auto& partners = Masters().mPartnerDatas;
  return partners ? partners->datas.Find(id) : nullptr;
}

// The forward loop reaches each child because a destroyed child is still counted until the frame
// ends, so the indexes do not shift.
void DestroyChildren(SceneObject& parent) {
  for (int i = 0; i < parent.transform().childCount(); ++i) parent.transform().GetChild(i)->sceneObject().Destroy();
}

// A child that is destroyed in this frame still counts until its end.
bool HasLiveChildren(const SceneObject& parent) {
  for (int i = 0; i < parent.transform().childCount(); ++i) {
    if (!parent.transform().GetChild(i)->sceneObject().isDestroyed()) return true;
  }
  return false;
}

}  // namespace

REGISTER_COMPONENT(CollectionWindowPartner);

void CollectionWindowPartner::Describe(ComponentFields<CollectionWindowPartner>& f) {
  f("mCollectionScreen", &CollectionWindowPartner::mCollectionScreen);
  f("mTabParent", &CollectionWindowPartner::mTabParent);
  f("mTabList", &CollectionWindowPartner::mTabList);
  f("mViewList", &CollectionWindowPartner::mViewList);
  f("mContentList", &CollectionWindowPartner::mContentList);
  f("mPartnerFrame", &CollectionWindowPartner::mPartnerFrame);
  f("mPartnerScreen", &CollectionWindowPartner::mPartnerScreen);
  f("mPartnerViewer", &CollectionWindowPartner::mPartnerViewer);
  f("mNameText", &CollectionWindowPartner::mNameText);
  f.Handler("OnClick_BtnMotion", &CollectionWindowPartner::OnClick_BtnMotion);
  f.Handler("OnClick_TabArea", &CollectionWindowPartner::OnClick_TabArea);
  f.Handler("OnClick_TabSpecial", &CollectionWindowPartner::OnClick_TabSpecial);
}

// Starts with every area marked as empty and strikes out those that have a partner. With areas 0,
// 1, 2, 3, 4, 9, partners in 0, 1 and 9 and none of 9 owned, the empty ones are 2, 3, 4, then 9 is
// added, and 0, 1 remain. The order of the areas is kept.
std::vector<int> CollectionWindowPartner::FilterAreas(std::vector<int> areas, const PartnerDatas& partners,
                                                      const std::function<bool(int)>& owned) {
  std::vector<int> empty = areas;
  for (const auto& [id, partner] : partners.datas) std::erase(empty, partner.areaid);
  const bool ownsSpecial = std::ranges::any_of(
      partners.datas, [&](const auto& entry) { return entry.second.areaid == kSpecialArea && owned(entry.first); });
  if (!ownsSpecial) empty.push_back(kSpecialArea);
  std::erase_if(areas, [&](int area) { return std::ranges::find(empty, area) != empty.end(); });
  return areas;
}

int CollectionWindowPartner::NextActionIndex(int randomIndex, int lastIndex) {
  const int count = static_cast<int>(animsAction.size());
  // With six actions, drawing 2 after 2 gives 3, and drawing 5 after 5 wraps to 0, so no action
  // follows itself. The starting value -1 matches no draw, so the first one stands.
  return randomIndex == lastIndex ? (randomIndex + 1) % count : randomIndex;
}

void CollectionWindowPartner::Activate(bool /*aWithMask*/) {
  if (mReCreate) {
    // FilterAreas only removes areas, so a rebuild starts again from the full set; otherwise the
    // special area, once dropped, could not come back after one of its partners is won.
    mAreaList.assign(kAreas.begin(), kAreas.end());
    mAreaChecked = false;
    // ActivateTab ignores the mode that is already open, so the mode is reset to let the same tab
    // be built again. mReCreate stays set here, as CreateList needs it to remove the old cells.
    mMode = Mode::NONE;
  } else if (mMode != Mode::NONE) {
    return;
  }
  if (!mAreaChecked && Masters().mPartnerDatas) {
    mAreaList = FilterAreas(mAreaList, *Masters().mPartnerDatas, Owns);
    mAreaChecked = true;
  }
  mSelectedId = mCursorId = ThePlayer().mUsePartnerID;
  if (const PartnerData* partner = FindPartner(mSelectedId)) SetPartnerPlayFrame(*partner);
  mTabParent->SetActive(false);
  ActivateTab(Mode::AREA);
}

void CollectionWindowPartner::OnDisable() { mAreaChecked = false; }

void CollectionWindowPartner::Deactivate() {
  if (!IsPartnerChanged()) return;
  // From here on the saved partner counts as sent, so leaving again without a new choice sends
  // nothing.
  mSelectedId = ThePlayer().mUsePartnerID;
  mCollectionScreen->NetworkPutMeProfile(CollectionScreen::kChangeGeneral);
}

bool CollectionWindowPartner::IsPartnerChanged() const { return mSelectedId != ThePlayer().mUsePartnerID; }

void CollectionWindowPartner::ReCreatePartnerList(bool isActive) {
  mReCreate = true;
  // When the page is not active, the flag alone is enough: the next Activate sees it and rebuilds.
  if (isActive) Activate(true);
}

void CollectionWindowPartner::ActivateTab(Mode mode) {
  if (mode == mMode) return;
  // NONE is -1 and must not be used as an index. The other modes index the tabs, views and
  // contents alike, so the three lists must have the same order.
  if (mMode != Mode::NONE) {
    mViewList[static_cast<size_t>(mMode)]->SetActive(false);
    mTabList[static_cast<size_t>(mMode)]->SetColor(kTabOff);
  }
  mMode = mode;
  // The new view is not switched on here; CreateList does that when its cells are there.
  StartRoutine(CreateList(mode));
  mTabList[static_cast<size_t>(mode)]->SetColor(kTabOn);
}

Task<> CollectionWindowPartner::CreateList(Mode mode) {
  const size_t index = static_cast<size_t>(mode);
  if (std::exchange(mReCreate, false)) {
    StopAnimation();
    // The cursor may hang under one of the cells about to be destroyed and would go with it, so
    // the reference is dropped and a new cursor is made below.
    mCursorIcon = nullptr;
    for (const Ref<SceneObject>& content : mContentList) DestroyChildren(*content);
    co_await NextFrame();
  }
  SceneObject& content = *mContentList[index];
  // A tab that was built before is only shown again, which keeps its cells and avoids doubling
  // them.
  if (HasLiveChildren(content)) {
    mViewList[index]->SetActive(true);
    co_return;
  }
  // Both loads are requested before the first wait, and their results are collected after the
  // cursor is there.
  const auto areaLoad = ResManager::Instance().Load<Prefab>(AddressableKeyEnum::PartnerAreaView);
  const auto cellLoad = ResManager::Instance().Load<Prefab>(AddressableKeyEnum::PartnerIconItem);
  if (!mCursorIcon) {
    const auto cursor = co_await ResManager::Instance().Load<Prefab>(AddressableKeyEnum::PartnerSelectCursor);
    // Each area view takes the cursor by reference, so no list is built without it.
    if (!cursor) co_return;
    mCursorIcon = ResManager::InstantiateGameObject(cursor, &transform())->GetComponent<PartnerSelectCursor>();
    mCursorIcon->PartnerCursorActive(true);
    mCursorIcon->PlayerCursorActive(false);
    mCursorIcon->sceneObject().SetActive(false);
  }
  const std::shared_ptr<const Prefab> area = co_await areaLoad;
  const std::shared_ptr<const Prefab> cell = co_await cellLoad;
  if (!area || !cell) co_return;

  for (const int areaId : mAreaList) {
    if (areaId == kSkippedArea) continue;
    const auto view = ResManager::InstantiateGameObject(area, &content.transform())->GetComponent<PartnerAreaView>();
    view->CreateContent(this, areaId, mSelectedId, cell, *mCursorIcon);
  }
  co_await NextFrame();
  mViewList[index]->SetActive(true);
}

void CollectionWindowPartner::SelectPartner(int id, PartnerIconItem& icon) {
  // A tap on the partner under the cursor does nothing, so the frame does not slide and the sound
  // does not play again. mSelectedId is left alone below, which is how Deactivate notices the
  // change.
  if (id == mCursorId) return;
  mCursorId = id;
  if (const PartnerData* partner = FindPartner(id)) SetPartnerPlayFrame(*partner);
  PartnerAreaView::PlaceCursor(*mCursorIcon, icon);
  // Saved as it is chosen, and sent when the page or the room is left, or at the next login should the game close
  // first.
  ThePlayer().SetUsePartnerID(id);
  CollectionScreen::KeepProfileChange(CollectionScreen::kChangeGeneral);
  SoundManager::Instance().Play(AddressableKeyEnum::JV_SE_001, {.port = Define::Jorvel::Port::AUTO_SE1});
}

void CollectionWindowPartner::SelectLockedPartner(const PartnerData& data) {
  const int zone = PartnerPlacePopup::ZoneDigitOf(data.id);
  // Only digits 1 and 2 go on to the popup. GoTo takes 2 as night and everything else as day, so
  // other values must be stopped here.
  if (zone != 1 && zone != 2) return;
  // The id names the city where the partner is found; a city that the table lacks has nowhere to send the player.
  const int city = PartnerPlacePopup::CityOf(data.id);
  if (const auto& cities = Masters().mCityDatas; !cities || !cities->datas.Find(city)) {
    Log::Warning("partner {} is found in city {}, which the city table lacks", data.id, city);
    return;
  }
  // The popup answers after this function has returned, so the callback holds its own copy of the
  // data.
  PartnerPlacePopup::Show(data, Bind(this, [this, data](PartnerPlacePopup::SelectedItem item) {
                            if (item == PartnerPlacePopup::SelectedItem::GO) GoTo(data);
                          }));
}

void CollectionWindowPartner::GoTo(const PartnerData& data) {
  const int city = PartnerPlacePopup::CityOf(data.id);
  const TimeZone zone = PartnerPlacePopup::ZoneDigitOf(data.id) == 2 ? TimeZone::Night : TimeZone::Day;
  Data::User::Player& player = ThePlayer();
  // When the player is already in that city at that time, the current stage is kept and only the
  // room is left.
  if (city != player.mCurrentCityID || zone != player.mCurrentTimeZone) {
    player.SetCurrentCityID(city);
    player.SetCurrentTimeZone(zone);
    const auto save = Data::UserData::Instance().mCitys->GetCitySaveData(city);
    // Index 0 holds the day's last stage and 1 the night's. Orders start at 1 here, so a stored 0
    // becomes 1 while a stored 7 stays 7.
    const int order = std::max(1, save->LastStayOrderStage.at(zone == TimeZone::Night ? 1 : 0));
    player.SetCurrentStageOrderID(order);
    player.LastSelectStageOrderID = order;
  }
  mCollectionScreen->OnClick_Back();
}

void CollectionWindowPartner::SetPartnerPlayFrameID(int partnerId) {
  if (const PartnerData* partner = FindPartner(partnerId)) SetPartnerPlayFrame(*partner);
}

void CollectionWindowPartner::SetPartnerPlayFrame(const PartnerData& data) {
  // The viewer is set up once, at the size of the screen image it draws into. The frame starts at
  // the hidden height, so the first partner slides in without an empty frame being seen.
  if (!std::exchange(mPartnerViewInit, true)) {
    const Vector2 size = mPartnerScreen->transform().rect().size();
    mPartnerViewer->Init(static_cast<int>(size.x), static_cast<int>(size.y));
    mPartnerScreen->SetTexture(mPartnerViewer->GetRenderTexture());
    mPartnerFrame->transform().SetLocalPosition({0, kFrameHiddenY, 0});
  }
  // On quick taps the earlier slide is stopped, so only the last chosen partner goes on to enter
  // the frame.
  mFrameMove.Stop();
  mFrameMove = StartRoutine(ShowInFrame(data.id));
}

Task<> CollectionWindowPartner::ShowInFrame(int partnerId) {
  // The name and the partner change only after the frame has slid out of sight. Passing an id and
  // looking it up afterwards avoids holding a reference to the data across the wait.
  co_await mPartnerFrame->transform().TweenLocalMoveY(kFrameHiddenY, kFrameSlideSeconds);
  if (const PartnerData* partner = FindPartner(partnerId)) mNameText->SetText(partner->LocalizedName());
  StopAnimation();
  const auto firstRestEnded = std::make_shared<bool>(false);
  mPartnerViewer->SetPartner(partnerId, Anime::IDLE1,
                             Bind(this, [this] { mPartnerFrame->transform().TweenLocalMoveY(0, kFrameSlideSeconds); }),
                             Bind(this, [this, firstRestEnded](const std::string&) {
                               // The viewer may report more than one end through this callback;
                               // only the first starts the loop, or several loops would change the
                               // animation against each other.
                               if (std::exchange(*firstRestEnded, true)) return;
                               mPartnerAnimCoroutine = StartRoutine(RandomLoop());
                             }));
}

void CollectionWindowPartner::StopAnimation() { mPartnerAnimCoroutine.Stop(); }

Task<> CollectionWindowPartner::PlayAndWait(Anime anime) {
  // Each call has a flag of its own, so a late end from an earlier clip cannot finish this wait.
  const auto ended = std::make_shared<bool>(false);
  mPartnerViewer->ChangePartnerAnim(anime, [ended](const std::string&) { *ended = true; });
  // A clip that never reports its end does not hold the partner for ever. Its end and the partner's going come from
  // the game's own work, so the wait asks for no frame between the clip's poses.
  co_await WaitUntilTimeless([this, ended] { return *ended || !mPartnerViewer->GetPartner(); }, kLongestAction);
}

Task<> CollectionWindowPartner::PlayAction() {
  // The draw becomes an index into the actions, so it must lie between 0 and 5. The last index is
  // kept in a member, so the button and the loop do not repeat each other's action.
  const int drawn = EngineRandom::Range(0, static_cast<int>(animsAction.size()));
  mLastAnimIndex = NextActionIndex(drawn, mLastAnimIndex);
  co_await PlayAndWait(animsAction.at(static_cast<size_t>(mLastAnimIndex)));
}

Task<> CollectionWindowPartner::RandomLoop() {
  // The partner is checked before each pair of action and rest, so the loop ends by itself when
  // the viewer no longer has one.
  while (mPartnerViewer->GetPartner()) {
    co_await PlayAction();
    co_await PlayAndWait(Anime::IDLE1);
  }
}

void CollectionWindowPartner::OnClick_BtnMotion() {
  if (!mPartnerViewer->GetPartner()) return;
  StopAnimation();
  // An action plays at once instead of after the current clip, then the usual loop goes on. The
  // handle covers the whole sequence, so another tap can stop it at any point.
  mPartnerAnimCoroutine = StartRoutine([this]() -> Task<> {
    co_await PlayAction();
    co_await PlayAndWait(Anime::IDLE1);
    co_await RandomLoop();
  });
}

}  // namespace jorvel
