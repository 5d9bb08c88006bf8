/*
 * Draws the list of cities and keeps its rows current while they scroll. The controller flattens
 * its ordered map of city records into cell data, and each row draws one record: name, flag,
 * partners, story scenes, tasks and the blocks for each time zone. A row's `Awake` has to come
 * before its first drawing, because it records the colours and poses that later tints and tweens
 * start from. Each row also runs one cancellable task that turns through the partner pictures. A
 * simpler row, filled by a single call, reports its taps through a subject.
 */
#include "game/city/list/city_list_cells.h"

#include "engine/prefab/fields.h"
#include "engine/render/material.h"
#include "engine/tween/value_tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/assets/res_manager.h"
#include "game/core/define/jorvel.h"
#include "game/master/master_tables.h"
#include "game/master/stages/city_datas.h"
#include "game/save/player/player.h"
#include "game/save/progress/story_demo_saves.h"
#include "game/save/user_data.h"
#include "game/ui/scroll/scroll_position_controller.h"
#include "game/ui/widgets/button.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {
namespace {

using Aim = Define::Jorvel::Aim;
using Zone = Define::City::TimeZone;

constexpr float kFadeInSeconds = 0.25f;
constexpr float kSwapSeconds = 0.25f;
constexpr float kPoseSeconds = 0.25f;
// Halves the colour and leaves alpha alone. It serves for partners not owned, zones that cannot be
// entered and scenes not yet read.
constexpr Color kNotOwned{0.5f, 0.5f, 0.5f, 1};
constexpr float kScrollSeconds = 0.25f;

// A missing entry reads as 0, so an empty map prints as "0/0".
int AimOf(const CityAimMap& map, Aim aim) {
  const auto found = map.find(aim);
  return found == map.end() ? 0 : found->second;
}

// Plain numbers: "3/36" reads at a glance, where padding to three places would not.
std::string Progress(const CityAimMap& map) {
  return fmt::format("{}/{}", AimOf(map, Aim::At), AimOf(map, Aim::Target));
}

// Compares for equality, so an empty map, 0 of 0, counts as full. That is why `Draw` also tests
// that the zone's entries exist before it calls a zone complete.
bool IsFull(const CityAimMap& map) { return AimOf(map, Aim::At) == AimOf(map, Aim::Target); }

// The result points into the map and holds only as long as that map lives and keeps the entry.
template <class Map>
const typename Map::mapped_type* ZoneEntry(const Map& map, Zone zone) {
  const auto found = map.find(zone);
  return found == map.end() ? nullptr : &found->second;
}

// The button's handler is added when someone subscribes, not when this is called, and it is tied
// to that subscription. The button is tested again then, as it may be gone in the meantime.
Observable<> ClicksOf(const Ref<JORVEL::Button>& button) {
  if (!button) return {};
  return Observable<>([button](Observer<Unit> out) {
    if (button) button->onClick.Add([out] { out.Next({}); }, out.subscription);
  });
}

// Makes a new material on each call, so greying one icon does not grey the others that use the
// same shader.
std::shared_ptr<Material> GreyscaleMaterial(float level) {
  auto material = std::make_shared<Material>(Shader::Greyscale);
  material->amount = std::clamp(level, 0.0f, 1.0f);
  return material;
}

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

void Show(const Ref<CanvasGroup>& group, bool shown) {
  if (!group) return;
  group->SetAlpha(shown ? 1 : 0);
  group->SetBlocksRaycasts(shown);
}

}  // namespace

REGISTER_COMPONENT(CityListCellController);
REGISTER_COMPONENT(CityListScrollItem);
REGISTER_COMPONENT(CityListItem);

// The list.

void CityListCellController::Describe(ComponentFields<CityListCellController>& f) {
  f.Base<ScrollCanvasBase>();
  f("m_ScrollPositionController", &CityListCellController::m_ScrollPositionController);
}

// The cells are built before the position is listened to, so the first position reported finds the
// data in place.
void CityListCellController::Start() {
  ScrollCanvas::Start();
  UpdateCell();
  m_ScrollPositionController->OnUpdatePosition().Subscribe(this, [this](float position) { UpdatePosition(position); });
}

Observable<int> CityListCellController::OnSelect() const {
  return m_ScrollPositionController ? m_ScrollPositionController->OnItemSelected() : Observable<int>();
}

// The map's ascending keys give the order, but the cells are numbered afresh: cities under keys 3
// and 7 become cells 0 and 1.
void CityListCellController::UpdateCell() {
  m_CellData.clear();
  for (const auto& [index, item] : m_CityData) m_CellData.push_back(item);
  if (!m_ScrollPositionController) return;
  m_ScrollPositionController->SetDataCount(static_cast<int>(m_CellData.size()));
  // With one city or none there is nothing to scroll to, so dragging is switched off.
  m_ScrollPositionController->SetOperate(m_CellData.size() > 1);
  UpdateContents();
}

void CityListCellController::AddCityData(const std::map<int, CityListCellItem>& data) {
  // An index that is already present keeps its old record. To replace records, `ClearCell` has to
  // come first.
  for (const auto& [index, item] : data) m_CityData.try_emplace(index, item);
  // While the component is disabled only the map changes; `Start` builds the cells from whatever
  // has gathered there.
  if (enabled()) UpdateCell();
}

void CityListCellController::ClearCell() {
  m_CityData.clear();
  if (enabled()) UpdateCell();
}

void CityListCellController::JumpTo(float index) {
  if (m_ScrollPositionController) m_ScrollPositionController->JumpTo(index);
}

void CityListCellController::ScrollTo(float index) {
  if (m_ScrollPositionController) m_ScrollPositionController->ScrollTo(index, kScrollSeconds, Ease::InOutCubic);
}

// Redraws the rows in place without moving the list. Rows not created yet or without a city are
// passed over, and the data index is checked because the cell data may have become shorter since
// the row was bound.
void CityListCellController::RefreshCells() {
  for (const AnyCell& cell : m_Cells) {
    const Ref<CityListScrollItem> row = cell ? cell.As<CityListScrollItem>() : nullptr;
    if (!row || !row->IsCreated || row->CityID < 0) continue;
    if (row->DataIndex >= 0 && row->DataIndex < static_cast<int>(m_CellData.size())) {
      row->Refresh(m_CellData[row->DataIndex]);
    }
  }
}

// A zone's block.

void CityListScrollItem::TimeZoneInfo::Describe(ComponentFields<TimeZoneInfo>& f) {
  f("m_ProgressStarText", &TimeZoneInfo::m_ProgressStarText).Optional();
  f("m_ProgressStageText", &TimeZoneInfo::m_ProgressStageText).Optional();
  f("m_CompleteImage", &TimeZoneInfo::m_CompleteImage).Optional();
  f("m_TransitionButton", &TimeZoneInfo::m_TransitionButton).Optional();
  f("m_TransitionLockImage", &TimeZoneInfo::m_TransitionLockImage);
  f("m_TransitionCloseObject", &TimeZoneInfo::m_TransitionCloseObject);
}

// Records the button's original colours once, before any tint. `UpdateContents` multiplies from
// these and not from the colours on screen; otherwise a zone drawn grey twice would go from 0.5 to
// 0.25.
void CityListScrollItem::TimeZoneInfo::Init() {
  if (IsInit) return;
  if (m_TransitionButton) {
    for (const Ref<Graphic>& graphic : m_TransitionButton->GetComponentsInChildren<Graphic>(true)) {
      // The lock pictures are children of the button too, but must keep their own colour when the
      // rest is greyed, so they are left out of the record.
      const bool lock = std::ranges::any_of(m_TransitionLockImage, [&](const Ref<Image>& image) {
        return image && static_cast<const Graphic*>(image.get()) == graphic.get();
      });
      if (lock) continue;
      if (const Ref<Text> text = graphic.As<Text>()) {
        m_DefaultTextColor[text] = {text->color(), text->outlineColor()};
      } else {
        m_DefaultButtonColor[graphic] = graphic->color();
      }
    }
  }
  IsInit = true;
}

void CityListScrollItem::TimeZoneInfo::UpdateContents(const CityAimMap& star, const CityAimMap& stage,
                                                      bool can_transition, bool has_open,
                                                      std::function<void()> on_click) {
  if (!IsInit) return;
  if (m_ProgressStarText) m_ProgressStarText->SetText(Progress(star));
  if (m_ProgressStageText) m_ProgressStageText->SetText(Progress(stage));
  if (m_CompleteImage) m_CompleteImage->SetEnabled(IsFull(star) && IsFull(stage));
  // The button stays on even for a zone that cannot be entered: the tap still reaches the handler,
  // which is told through its last argument whether the move is possible.
  if (m_TransitionButton) m_TransitionButton->SetEnabled(true);

  // Two conditions, two signs: the lock shows when either one fails, the closed object only when
  // the zone itself is not open. An open zone that cannot be entered yet is thus grey and locked,
  // but not marked closed.
  const bool enterable = has_open && can_transition;
  const Color tint = enterable ? Color::White() : kNotOwned;
  for (const auto& [graphic, colour] : m_DefaultButtonColor) {
    if (graphic) graphic->SetColor(Multiply(colour, tint));
  }
  for (const auto& [text, colours] : m_DefaultTextColor) {
    if (!text) continue;
    text->SetColor(Multiply(colours.first, tint));
    text->SetOutlineColor(Multiply(colours.second, tint));
  }
  for (const Ref<Image>& image : m_TransitionLockImage) {
    if (image) image->SetEnabled(!enterable);
  }
  for (const Ref<SceneObject>& object : m_TransitionCloseObject) {
    if (object) object->SetActive(!has_open);
  }

  // Rows are drawn again for other cities, so the old subscription goes first; otherwise one tap
  // would also call the handler of the city shown before.
  m_ButtonClickDisp.Dispose();
  if (m_TransitionButton && on_click) {
    m_ButtonClickDisp = OnClickTransitionButton().Subscribe(m_TransitionButton, [on_click] { on_click(); });
  }
}

Observable<> CityListScrollItem::TimeZoneInfo::OnClickTransitionButton() const { return ClicksOf(m_TransitionButton); }

// A partner slot.

void CityListScrollItem::AcquirePartnerInfo::Describe(ComponentFields<AcquirePartnerInfo>& f) {
  f("m_Button", &AcquirePartnerInfo::m_Button).Optional();
  f("m_Icon", &AcquirePartnerInfo::m_Icon).Optional();
  f("m_TweenRoot", &AcquirePartnerInfo::m_TweenRoot).Optional();
  f("m_Root", &AcquirePartnerInfo::m_Root).Optional();
}

// Takes the slot's present pose as its resting one, so it has to run before any tween has moved
// the slot. The id is the slot's place from 0, which `swap` compares with the chosen index.
bool CityListScrollItem::AcquirePartnerInfo::Init(int id, const Types::Posture& offset) {
  if (!m_TweenRoot) return false;
  Id = id;
  const Vector2 anchored = m_TweenRoot->anchoredPosition();
  m_DefaultPos = {anchored.x, anchored.y, 0};
  m_DefaultAngle = m_TweenRoot->localEulerAngles();
  m_DefaultScale = m_TweenRoot->localScale();
  // The offsets are added, for the scale as well: a resting scale of 1 with an offset of 0.2 gives
  // 1.2 when selected.
  m_SelectPos = m_DefaultPos + offset.Position;
  m_SelectAngle = m_DefaultAngle + offset.EularAngles;
  m_SelectScale = m_DefaultScale + offset.Scale;
  if (m_Button) m_Button->SetEnabled(true);
  if (m_Icon) {
    m_Mat = GreyscaleMaterial(0);
    m_Icon->SetMaterial(m_Mat);
  }
  return true;
}

void CityListScrollItem::AcquirePartnerInfo::TweenTo(Vector3 position, Vector3 angles, Vector3 scale) {
  if (!m_TweenRoot) return;
  // Select and deselect can follow each other within the quarter second, so the running tween is
  // ended first and the new one goes on from the pose reached.
  if (m_TweenId != Define::Jorvel::TWEEN_ID_NONE) Tweens::WithId(m_TweenId).Kill();
  const Tween pose = Types::ComponentEx::SetIntTweenId(
      Sequence(m_TweenRoot.get())
          .Append(m_TweenRoot->TweenAnchoredPosition({position.x, position.y}, kPoseSeconds))
          .Join(m_TweenRoot->TweenLocalRotate(angles, kPoseSeconds))
          .Join(m_TweenRoot->TweenScale(scale, kPoseSeconds)));
  m_TweenId = *pose.id();
  // The slot is a plain record inside its row, which outlives the tween's root.
  pose.OnKill([this, id = m_TweenId] {
    // The callback of an older tween may come after a newer one has stored its id; the comparison
    // keeps it from clearing that one.
    if (m_TweenId == id) m_TweenId = Types::ComponentEx::RemoveTweenId(m_TweenId);
  });
}

void CityListScrollItem::AcquirePartnerInfo::Select() { TweenTo(m_SelectPos, m_SelectAngle, m_SelectScale); }

void CityListScrollItem::AcquirePartnerInfo::Deselect() { TweenTo(m_DefaultPos, m_DefaultAngle, m_DefaultScale); }

void CityListScrollItem::AcquirePartnerInfo::SetIconSprite(std::shared_ptr<Sprite> sprite, Color colour,
                                                           float gray_level01) {
  if (m_Icon) {
    // A partner whose icon is not there shows the empty slot rather than a blank square.
    m_Icon->SetEnabled(sprite != nullptr);
    // The null test above has to come before this move, which leaves the pointer empty.
    m_Icon->SetSprite(std::move(sprite));
    m_Icon->SetColor(colour);
  }
  if (m_Mat) m_Mat->amount = std::clamp(gray_level01, 0.0f, 1.0f);
}

void CityListScrollItem::AcquirePartnerInfo::SetActive(bool flag) {
  if (m_Root) m_Root->SetActive(flag);
}

Observable<int> CityListScrollItem::AcquirePartnerInfo::OnClick() const {
  if (!m_Button) return {};
  // The id is copied into the stream, so a listener does not depend on the slot record later.
  return ClicksOf(m_Button).Select([id = Id] { return id; });
}

// The row.

void CityListScrollItem::OffsetPosture::Describe(ComponentFields<OffsetPosture>& f) {
  f("m_Position", &OffsetPosture::Position);
  f("m_EularAngles", &OffsetPosture::EularAngles);
  f("m_Scale", &OffsetPosture::Scale);
}

void CityListScrollItem::Describe(ComponentFields<CityListScrollItem>& f) {
  f("m_CountryNameText", &CityListScrollItem::m_CountryNameText).Optional();
  f("m_CountryFlagImage", &CityListScrollItem::m_CountryFlagImage);
  f("m_PartnerSampleImage", &CityListScrollItem::m_PartnerSampleImage).Optional();
  f("m_PartnerSampleFadeImage", &CityListScrollItem::m_PartnerSampleFadeImage).Optional();
  f("m_PartnerAcquireInfo", &CityListScrollItem::m_PartnerAcquireInfo);
  f("m_PartnerSelectOffsetPosture", &CityListScrollItem::m_PartnerSelectOffsetPosture);
  f("m_PartnerAutoSwapTime", &CityListScrollItem::m_PartnerAutoSwapTime);
  f("m_StoryDemoIconButton", &CityListScrollItem::m_StoryDemoIconButton);
  f("m_TodoProgressText", &CityListScrollItem::m_TodoProgressText).Optional();
  f("m_TodoCompleteImage", &CityListScrollItem::m_TodoCompleteImage).Optional();
  f("m_TimeZoneInfo", &CityListScrollItem::m_TimeZoneInfo);
  f("m_MissionCompleteImage", &CityListScrollItem::m_MissionCompleteImage).Optional();
  f("m_WindowMask", &CityListScrollItem::m_WindowMask);
  f("m_WindowMaskColor", &CityListScrollItem::m_WindowMaskColor);
}

void CityListScrollItem::Awake() {
  m_CanvasGroup = GetComponent<CanvasGroup>();
  if (!m_CanvasGroup) m_CanvasGroup = sceneObject().AddComponent<CanvasGroup>();
  Show(m_CanvasGroup, false);
  // Marks the row as hidden, so that its first `UpdateContent` fades it in.
  m_IsHide = true;
  for (auto& [zone, block] : m_TimeZoneInfo) block.Init();
  for (size_t i = 0; i < m_PartnerAcquireInfo.size(); ++i) {
    m_PartnerAcquireInfo[i].Init(static_cast<int>(i), m_PartnerSelectOffsetPosture);
  }
  for (const Ref<JORVEL::Button>& button : m_StoryDemoIconButton) {
    const Ref<Graphic> graphic = button ? button->targetGraphic() : nullptr;
    if (!graphic) continue;
    m_StoryDemoIconMaterial.push_back(GreyscaleMaterial(0));
    graphic->SetMaterial(m_StoryDemoIconMaterial.back());
  }
  // The swap task loops without an end, so it has to be cancelled when the row goes.
  destroyed().Add([this] { m_AutoSwapPartnerCTSource.Cancel(); });
}

void CityListScrollItem::UpdateContent(const CityListCellItem& itemData) {
  // A row that still shows the same city is not drawn again, so scrolling does not reset the
  // partner on view. Changed data for that city comes in through `Refresh`.
  if (CityID != itemData.CityId) Draw(itemData);
  // Only a row that was hidden fades in. It takes taps from the start of the fade.
  if (!m_IsHide) return;
  m_CanvasGroup->SetAlpha(0);
  m_CanvasGroup->SetBlocksRaycasts(true);
  m_CanvasGroup->TweenFade(1, kFadeInSeconds);
  m_IsHide = false;
}

void CityListScrollItem::Refresh(const CityListCellItem& itemData) {
  // Read before `Draw`, which goes back to partner 0. With partner 2 on view and three partners in
  // the new data, 2 is chosen again; with only two left, partner 0 stays.
  const int shown = m_SelectingPartnerIndex;
  Draw(itemData);
  // The player may be looking at a partner: keep it when the city still has it.
  if (shown > 0 && shown < static_cast<int>(itemData.Partner.size())) {
    SwapPartner(shown, true, itemData.Partner.size() > 1);
  }
}

void CityListScrollItem::Draw(const CityListCellItem& itemData) {
  CityID = itemData.CityId;
  m_CachedSprite.clear();
  m_PartnerCacheSpriteIndices.clear();
  // Drops the partner and story taps of the last drawing before new ones are added below, so taps
  // do not pile up as the row is reused.
  m_RxDisposable.Clear();

  const auto dayStar = ZoneEntry(itemData.Star, Zone::Day);
  const auto dayStage = ZoneEntry(itemData.Progress, Zone::Day);
  const auto nightStar = ZoneEntry(itemData.Star, Zone::Night);
  const auto nightStage = ZoneEntry(itemData.Progress, Zone::Night);
  const bool dayComplete = dayStar && dayStage && IsFull(*dayStar) && IsFull(*dayStage);
  const bool nightComplete = nightStar && nightStage && IsFull(*nightStar) && IsFull(*nightStage);

  if (m_CountryNameText) {
    const CityData* city = Masters().mCityDatas ? Masters().mCityDatas->datas.Find(CityID) : nullptr;
    // A city without a master record takes its name from the wording table: city 12 looks up
    // "CITYNAME_FULL_12".
    m_CountryNameText->SetText(city ? city->LocalizedFullName()
                                    : LocalizeManager::GetWording(fmt::format("CITYNAME_FULL_{}", CityID)));
  }
  for (const Ref<Image>& flag : m_CountryFlagImage) {
    if (!flag) continue;
    flag->SetSprite(itemData.Flag);
    flag->SetEnabled(itemData.Flag != nullptr);
  }
  DrawPartners(itemData);
  DrawStories(itemData);

  if (m_TodoProgressText) m_TodoProgressText->SetText(Progress(itemData.Todo));
  const bool todoDone = IsFull(itemData.Todo);
  if (m_TodoCompleteImage) m_TodoCompleteImage->SetEnabled(todoDone);

  const int maxNight = Data::UserData::Instance().mPlayer->mMaxCityIDNight;
  for (auto& [zone, block] : m_TimeZoneInfo) {
    const CityAimMap empty;
    const auto* star = ZoneEntry(itemData.Star, zone);
    const auto* stage = ZoneEntry(itemData.Progress, zone);
    const auto* canTransition = ZoneEntry(itemData.CanTransition, zone);
    // Day is open in every city, night only up to the highest night city reached: with that at 5,
    // city 5 has its night open and city 6 does not.
    const bool hasOpen = zone == Zone::Day || maxNight >= CityID;
    const CityTransitionHandler* handler = ZoneEntry(itemData.OnClickTransitionButton, zone);
    const bool can = canTransition && *canTransition;
    std::function<void()> onClick;
    if (handler && *handler) {
      // City, zone and permission are copied, so the tap carries what was drawn and not what the
      // row's fields hold later.
      onClick = [handler = *handler, city = CityID, zone, can] { handler(city, zone, can); };
    }
    block.UpdateContents(star ? *star : empty, stage ? *stage : empty, can, hasOpen, std::move(onClick));
  }
  if (m_MissionCompleteImage) m_MissionCompleteImage->SetEnabled(dayComplete && nightComplete && todoDone);
  // Shown at once and not faded, since a fade would bring in the picture of the city this row
  // showed before.
  SwapPartner(0, true, itemData.Partner.size() > 1);
}

void CityListScrollItem::DrawPartners(const CityListCellItem& itemData) {
  const int partners = static_cast<int>(itemData.Partner.size());
  for (int i = 0; i < static_cast<int>(m_PartnerAcquireInfo.size()); ++i) {
    AcquirePartnerInfo& slot = m_PartnerAcquireInfo[i];
    slot.SetActive(i < partners);
    if (i >= partners) continue;
    const CityListCellItem::PartnerEntry& partner = itemData.Partner[i];
    slot.SetIconSprite(partner.icon, partner.owned ? Color::White() : kNotOwned, partner.owned ? 0.0f : 1.0f);
    // A single partner leaves nothing to switch to, so its slot is not made to answer taps.
    if (partners > 1) {
      m_RxDisposable += slot.OnClick().Subscribe(this, [this](int id) { SwapPartner(id, false, true); });
    }
  }
  // Slots count from 0 but the picture cache from 1, and the index list joins the two: with two
  // partners it holds 1 and 2, so slot 1 finds its picture under key 2.
  for (int k = 1; k <= partners; ++k) {
    m_CachedSprite[k] = itemData.Partner[k - 1].picture;
    m_PartnerCacheSpriteIndices.push_back(k);
  }
}

void CityListScrollItem::DrawStories(const CityListCellItem& itemData) {
  Data::User::StoryDemoSaves& stories = *Data::UserData::Instance().mStoryDemos;
  for (size_t e = 0; e < m_StoryDemoIconButton.size(); ++e) {
    const Ref<JORVEL::Button>& button = m_StoryDemoIconButton[e];
    if (!button) continue;
    // A city has fewer scenes than the row has places: the rest are hidden.
    button->sceneObject().SetActive(e < itemData.StoryDemo.size());
    if (e >= itemData.StoryDemo.size()) continue;
    const CityListCellItem::StoryDemoEntry& scene = itemData.StoryDemo[e];
    button->SetEnabled(true);
    if (scene.onTap) {
      m_RxDisposable += ClicksOf(button).Subscribe(this, [onTap = scene.onTap, id = scene.storyId] { onTap(id); });
    }
    const bool read = stories.IsAlreadyRead(Data::User::StoryDemoSaves::ConvertIdFromStoryID(scene.storyId));
    if (const Ref<Image> image = button->targetGraphic().As<Image>()) {
      // Without its icon the button keeps its own face.
      if (scene.icon) image->SetSprite(scene.icon);
      image->SetColor(read ? Color::White() : kNotOwned);
      if (e < m_StoryDemoIconMaterial.size()) m_StoryDemoIconMaterial[e]->amount = read ? 0.0f : 1.0f;
    }
    // Only a scene that has been read can be tapped; the others stay visible, but grey and
    // disabled.
    button->SetEnabled(read);
  }
}

// Maps the scroll position to a place around the centre: 0.5 gives p = 0, in the middle and
// unmasked. With a ratio of 600, position 0.75 gives p = 0.5, so x is 300 and the mask has half
// its alpha. Past the edges x goes on growing while the mask stops at its full alpha.
void CityListScrollItem::UpdatePosition(float position, float ratio) {
  const float p = 2 * position - 1;
  Vector3 local = transform().localPosition();
  local.x = p * ratio;
  transform().SetLocalPosition(local);
  const float share = std::clamp(std::abs(p), 0.0f, 1.0f);
  for (const Ref<Graphic>& mask : m_WindowMask) {
    if (mask) mask->SetColor(m_WindowMaskColor.WithAlpha(m_WindowMaskColor.a * share));
  }
}

// Going out of view raises the hidden flag, so the row fades in when it is next given content.
// Before the row is created there is nothing to switch.
void CityListScrollItem::SetVisible(bool visible) {
  if (!IsCreated) return;
  sceneObject().SetActive(visible);
  if (visible) return;
  Show(m_CanvasGroup, false);
  m_IsHide = true;
}

// Any choice, by tap or by drawing, ends the running round before a new one starts. The chosen
// partner thus gets its full time, and two rounds never turn the same pictures.
void CityListScrollItem::SwapPartner(int index, bool immediate, bool autoswap) {
  m_AutoSwapPartnerCTSource.Cancel();
  m_AutoSwapPartnerCTSource = CancellationSource();
  StartTask(m_AutoSwapPartnerCTSource.token(), AutoSwap(index, immediate, autoswap));
}

Task<> CityListScrollItem::AutoSwap(int index, bool immediate, bool autoswap) {
  swap(index, immediate);
  if (!autoswap) co_return;
  const int slots = static_cast<int>(m_PartnerAcquireInfo.size());
  // Guards the remainder below against a division by zero.
  if (slots == 0) co_return;
  for (int next = index;;) {
    co_await WaitSeconds(m_PartnerAutoSwapTime);
    // Goes round to the start again: with three slots, 2 is followed by 0.
    next = (next + 1) % slots;
    swap(next, false);
  }
}

void CityListScrollItem::swap(int index, bool immediate) {
  // Choosing the partner already shown does nothing, unless the swap is immediate: after a drawing
  // the index may be the same while the picture belongs to another city. An index without a
  // picture is ignored.
  if ((index == m_SelectingPartnerIndex && !immediate) || index < 0 ||
      index >= static_cast<int>(m_PartnerCacheSpriteIndices.size())) {
    return;
  }
  m_SelectingPartnerIndex = index;
  for (AcquirePartnerInfo& slot : m_PartnerAcquireInfo) slot.Id == index ? slot.Select() : slot.Deselect();
  if (!m_PartnerSampleImage) return;
  if (m_PartnerSampleFadeImage) {
    // The fade image has to take the old picture before the main image gets the new one; it then
    // lies at full alpha and fades out to uncover it.
    m_PartnerSampleFadeImage->SetSprite(m_PartnerSampleImage->sprite());
    m_PartnerSampleFadeImage->SetEnabled(m_PartnerSampleImage->sprite() != nullptr);
  }
  const std::shared_ptr<Sprite>& picture = m_CachedSprite[m_PartnerCacheSpriteIndices[index]];
  m_PartnerSampleImage->SetSprite(picture);
  m_PartnerSampleImage->SetEnabled(picture != nullptr);
  m_PartnerSampleImage->SetAlpha(1);
  if (!m_PartnerSampleFadeImage) return;
  if (immediate) return m_PartnerSampleFadeImage->SetAlpha(0);
  m_PartnerSampleFadeImage->SetAlpha(1);
  m_PartnerSampleImage->SetNativeSize();
  m_PartnerSampleFadeImage->SetNativeSize();
  // A fade left from a quick earlier swap would drive the same alpha, so it is ended before the
  // new one starts.
  Tweens::Of(m_PartnerSampleFadeImage).Kill();
  m_PartnerSampleFadeImage->TweenFade(0, kSwapSeconds).Ease(Ease::Linear);
}

// The plain row.

void CityListItem::Describe(ComponentFields<CityListItem>& f) {
  f("m_SelectTarget", &CityListItem::m_SelectTarget).Optional();
  f("m_FlagImage", &CityListItem::m_FlagImage).Optional();
  f("m_CityName", &CityListItem::m_CityName).Optional();
  f("m_PartnerIconBase", &CityListItem::m_PartnerIconBase).Optional();
  f("m_PartnerCloneParent", &CityListItem::m_PartnerCloneParent).Optional();
  f("m_StageText", &CityListItem::m_StageText);
  f("m_StarText", &CityListItem::m_StarText);
  f("m_JorvelStageText", &CityListItem::m_JorvelStageText).Optional();
}

// Can be called again on the same row: the old tap subscription is dropped first, and the icon
// copies of the last call are destroyed before new ones are made.
void CityListItem::OnUpdateItem(int id, const std::string& city_name, std::shared_ptr<Sprite> flag,
                                const std::vector<std::shared_ptr<Sprite>>& partner_icon,
                                const std::map<Zone, int>& max_stage_num, const std::map<Zone, int>& cleared_stage,
                                const std::map<Zone, int>& possess_star, bool is_jorvel) {
  m_Disposable.Clear();
  m_CityID = id;
  if (const Ref<JORVEL::Button> button = m_SelectTarget.As<JORVEL::Button>()) {
    m_Disposable += ClicksOf(button).Subscribe(this, [this] { m_OnClick.OnNext(m_CityID); });
  }
  if (m_CityName) m_CityName->SetText(city_name);
  if (m_FlagImage && flag) {
    m_FlagImage->SetSprite(std::move(flag));
    m_FlagImage->SetColor(Color::White());
  }
  const auto valueOf = [](const std::map<Zone, int>& map, Zone zone) {
    const auto found = map.find(zone);
    return found == map.end() ? 0 : found->second;
  };
  // This row shows one number only, the cleared count kept under Night, and leaves before the
  // partner icons and the zone texts are touched.
  if (is_jorvel) {
    if (m_JorvelStageText) m_JorvelStageText->SetText(std::to_string(valueOf(cleared_stage, Zone::Night)));
    return;
  }
  for (const Ref<SceneObject>& copy : m_CachePartnerIcon) {
    if (copy) copy->Destroy();
  }
  m_CachePartnerIcon.clear();
  if (m_PartnerIconBase) {
    // The base serves only as a pattern and stays hidden; its copies are therefore switched on one
    // by one after they have their sprite.
    m_PartnerIconBase->sceneObject().SetActive(false);
    const Ref<Transform> parent = m_PartnerCloneParent ? m_PartnerCloneParent : Ref<Transform>(&transform());
    for (const std::shared_ptr<Sprite>& icon : partner_icon) {
      const Ref<SceneObject> copy = ResManager::InstantiateGameObject(m_PartnerIconBase->sceneObject(), parent);
      const Ref<Image> image = copy->GetComponent<Image>();
      image->SetSprite(icon);
      image->SetColor(Color::White());
      copy->SetActive(true);
      m_CachePartnerIcon.push_back(copy);
    }
  }
  for (const auto& [zone, text] : m_StageText) {
    if (text) text->SetText(fmt::format("{}/{}", valueOf(cleared_stage, zone), valueOf(max_stage_num, zone)));
  }
  for (const auto& [zone, text] : m_StarText) {
    // A stage gives up to three stars, so 12 stages make a target of 36, and 20 stars won read
    // "20/36".
    if (text) text->SetText(fmt::format("{}/{}", valueOf(possess_star, zone), 3 * valueOf(max_stage_num, zone)));
  }
}

void CityListItem::OnDestroy() { m_CachePartnerIcon.clear(); }

}  // namespace jorvel
