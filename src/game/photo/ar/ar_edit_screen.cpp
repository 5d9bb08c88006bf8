/*
 * Runs the AR edit screen: it builds the palettes from master data, places a decoration when an
 * entry is clicked, and guards its buttons by m_CurrentState. Awake wires the controls and hides
 * the screen, Start loads the pictures, and Activate opens it over a photo. While one decoration
 * is pressed, the others and the palettes are blocked through IsManualBusy. Every placement or
 * change pushes the decoration's id onto m_EditHistory, which UndoEdit walks backwards, while the
 * decoration itself knows how to take the step back.
 */
#include "game/photo/ar/ar_edit_screen.h"

#include "engine/async/timeless_wait.h"
#include "engine/base/log.h"
#include "engine/prefab/fields.h"
#include "engine/render/sprite_atlas.h"
#include "engine/scene/updates.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/events/event_trigger.h"
#include "engine/ui/image.h"
#include "engine/ui/widgets/scroll_rect.h"
#include "engine/ui/widgets/scrollbar.h"
#include "engine/ui/widgets/toggle.h"
#include "game/assets/res_manager.h"
#include "game/core/define/jorvel.h"
#include "game/core/define/jorvel_settings.h"
#include "game/core/time/date_time_util.h"
#include "game/core/values/random.h"
#include "game/flow/game_main.h"
#include "game/flow/web/web_view.h"
#include "game/master/collection/ar_decoration_datas.h"
#include "game/master/master_tables.h"
#include "game/ui/popups/common_popup.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/sound/sound_manager.h"
#include "game/ui/widgets/button.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {
REGISTER_COMPONENT(AREditScreen);

namespace {

using Mode = AREditScreen::DecorateMode;
// These values find both the tabs in m_Contents and, as numbers, the rows of the master table.
constexpr std::array kKinds{Mode::Stamp, Mode::Frame};

void ShowGroup(CanvasGroup& group, bool shown) {
  group.SetAlpha(shown ? 1 : 0);
  group.SetBlocksRaycasts(shown);
}

}  // namespace

void AREditScreen::DecorateContents::Describe(ComponentFields<DecorateContents>& f) {
  f("m_Selector", &DecorateContents::m_Selector);
  f("m_ScrollGroup", &DecorateContents::m_ScrollGroup);
  f("m_ScrollRect", &DecorateContents::m_ScrollRect);
  f("m_ContentsArea", &DecorateContents::m_ContentsArea);
  f("m_DecorateArea", &DecorateContents::m_DecorateArea);
}

void AREditScreen::Describe(ComponentFields<AREditScreen>& f) {
  f("m_HelpButton", &AREditScreen::m_HelpButton);
  f("m_BackButton", &AREditScreen::m_BackButton);
  f("m_DeleteButton", &AREditScreen::m_DeleteButton);
  f("m_UndoButton", &AREditScreen::m_UndoButton);
  f("m_DecideButton", &AREditScreen::m_DecideButton);
  f("m_DecorateIOButton", &AREditScreen::m_DecorateIOButton);
  f("m_PhotographImage", &AREditScreen::m_PhotographImage);
  f("m_DecorateWindow", &AREditScreen::m_DecorateWindow);
  f("m_DecorateWindowHeightInterval", &AREditScreen::m_DecorateWindowHeightInterval);
  f("m_DecorateWindowAnimEase", &AREditScreen::m_DecorateWindowAnimEase);
  f("m_DecorateWindowAnimSecond", &AREditScreen::m_DecorateWindowAnimSecond);
  f("m_Contents", &AREditScreen::m_Contents);
}

// ---- Creation

void AREditScreen::Awake() {
  m_CurrentState = State::Init;
  m_CurrentMode = EditMode::Decorate;
  WireContents();
  // Gathered once, so that SetEditMode can tint the whole button without searching again.
  if (m_DeleteButton) m_DeleteButtonGraphics = m_DeleteButton->GetComponentsInChildren<Graphic>(true);

  // The handler is captured by value, since `wire` has long returned when a click comes.
  const auto wire = [this](const Ref<JORVEL::Button>& button, void (AREditScreen::*handler)()) {
    if (button) button->onClick.Add(this, [this, handler] { (this->*handler)(); });
  };
  wire(m_HelpButton, &AREditScreen::OnClickHelp);
  wire(m_BackButton, &AREditScreen::OnClickBack);
  wire(m_DeleteButton, &AREditScreen::OnClickDelete);
  wire(m_UndoButton, &AREditScreen::OnClickUndo);
  wire(m_DecideButton, &AREditScreen::OnClickDecide);
  wire(m_DecorateIOButton, &AREditScreen::OnClickDecorateIO);

  m_CanvasGroup = GetComponent<CanvasGroup>();
  Show(false);
}

void AREditScreen::WireContents() {
  for (const Mode kind : kKinds) {
    DecorateContents* tab = m_Contents.Find(kind);
    // A kind for which the prefab has no tab is left out, here and in BuildPalettes.
    if (!tab) continue;
    tab->Initialize(kind);
    // The tab that was switched on reports itself, and SelectTab then switches the others off.
    tab->OnSelect().Add(this, [this](Mode selected) { SelectTab(selected); });
  }
}

void AREditScreen::Start() {
  // A popup over the screen, even one that is closing, has the key to itself.
  EveryFrameOfWhere(this, [] {
    return GameMain::Instance().BackKeyTrg() && PopupManager::Instance().GetActivePopupCount() == 0;
  }).Subscribe(this, [this] { OnClickBack(); });
  const std::shared_ptr<ARDecorationDatas>& table = Masters().mARDecorationDatas;
  if (!table) {
    // With no table there is nothing to build, so the setup already counts as done.
    m_IsInit = true;
    return;
  }
  // Without its atlas the palettes stay unbuilt, and the screen takes nothing but the palette arrow.
  ResManager::Instance().AddressableLoadAsset<SpriteAtlas>(AddressableKeyEnum::ARStampAtlas,
                                                           Bind(this, [this](std::shared_ptr<SpriteAtlas> atlas) {
                                                             if (atlas) return BuildPalettes(atlas);
                                                             Log::Warning("The AR stamps could not be loaded");
                                                           }));
}

// Each kind's rows that are offered now, by id and then order.
void AREditScreen::BuildPalettes(const std::shared_ptr<SpriteAtlas>& atlas) {
  const double now = static_cast<double>(DateTimeUtil::NowSeconds());
  const ARDecorationDatas& table = *Masters().mARDecorationDatas;
  for (const Mode kind : kKinds) {
    DecorateContents* tab = m_Contents.Find(kind);
    const auto* rows = table.dict.Find(static_cast<int32_t>(kind));
    if (!tab || !rows) continue;
    struct Offered {
      int32_t id;
      int32_t order;
      std::shared_ptr<Sprite> sprite;
    };
    std::vector<Offered> offered;
    for (const auto& row : rows->datas) {
      // Both ends count: a row from 100 to 200 is offered at 100 and at 200, but not at 201. The
      // time is checked only while the palettes are built, so an entry does not vanish when its
      // period ends.
      if (row.starttime <= now && now <= row.finishtime) {
        offered.push_back({row.id, row.order, DecorateImage(*atlas, row.imagename)});
      }
    }
    // Rows of (id, order) (2,1), (1,5), (1,2) come out as (1,2), (1,5), (2,1). Rows equal in both
    // keep the order of the table.
    std::ranges::stable_sort(
        offered, [](const Offered& a, const Offered& b) { return a.id != b.id ? a.id < b.id : a.order < b.order; });
    for (Offered& row : offered) {
      std::unique_ptr<DecorateBase> entry = tab->GenerateDecorateItem(std::move(row.sprite), kind);
      entry->OnClick().Add(this, [this](DecorateBase& clicked) { Place(clicked); });
      // The map only points at the entry, which mPaletteEntries owns, so the pointer is taken
      // before the move below. If two rows share an id, both stay in the palette and the map keeps
      // the later one.
      m_DecorateBase[row.id] = entry.get();
      mPaletteEntries.push_back(std::move(entry));
    }
  }
  m_IsInit = true;
}

std::shared_ptr<Sprite> AREditScreen::DecorateImage(const SpriteAtlas& atlas, const std::string& name) {
  const auto found = m_LoadedDecorateImage.find(name);
  if (found != m_LoadedDecorateImage.end()) return found->second;
  std::shared_ptr<Sprite> sprite = atlas.GetSprite(name);
  if (!sprite) Log::Warning("The AR stamps have no picture {}", name);
  // A missing picture is stored as null too, so each name is looked up and warned about only once.
  return m_LoadedDecorateImage[name] = std::move(sprite);
}

// ---- Showing

void AREditScreen::Activate(bool flag, std::shared_ptr<Texture> tex) {
  // Opening and closing work only from Init or Back; in any other state the call is ignored.
  if (m_CurrentState != State::Init && m_CurrentState != State::Back) return;
  if (!flag) return Show(false);

  if (m_PhotographImage) m_PhotographImage->SetTexture(std::move(tex));
  Show(true);
  for (auto& [kind, tab] : m_Contents) tab.Activate(true);
  // An animation that is still running would overwrite the height set below on its next frame.
  CancelAsync(std::string(TAB_WINDOW_SCALING_CT_KEY));
  if (m_DecorateWindow) m_DecorateWindow->SetSize({m_DecorateWindow->rect().width, m_DecorateWindowHeightInterval.x});
  if (m_DecorateIOButton) {
    Transform& arrow = m_DecorateIOButton->transform();
    const Vector3 scale = arrow.localScale();
    // A y scale of -1 belongs to the low window, the same value that AnimateArrow ends on for it.
    arrow.SetLocalScale({scale.x, -1, scale.z});
  }
  m_SelectWindowHeightMode = MinMax::Min;
  SelectTab(Mode::Stamp);
  // Drops a change of mode still waiting from before, which LateUpdate would otherwise apply over
  // the line below.
  mPendingMode.reset();
  SetEditMode(EditMode::Decorate);
  m_CurrentState = State::Idle;
}

void AREditScreen::Show(bool shown) {
  if (m_CanvasGroup) ShowGroup(*m_CanvasGroup, shown);
}

void AREditScreen::SelectTab(Mode mode) {
  for (auto& [kind, tab] : m_Contents) tab.Select(kind == mode);
}

void AREditScreen::SetEditMode(EditMode mode) {
  m_CurrentMode = mode;
  // Reaches the decorations that exist now; later ones get the current mode from Place.
  for (auto& [id, decoration] : m_DecorateItem) decoration->ChangeMode(mode);
  const Color tint = mode == EditMode::Delete ? kDeleteModeTint : Color::White();
  for (const Ref<Graphic>& graphic : m_DeleteButtonGraphics) {
    if (graphic) graphic->SetColor(tint);
  }
}

// ---- Controls

// Woken only to change the mode after the frame's taps.
void AREditScreen::LateUpdate() {
  // Goes back to rest first, so one wake gives one run, and a wake during the change of mode is
  // not undone.
  RestUpdates(*this);
  if (mPendingMode) SetEditMode(*std::exchange(mPendingMode, std::nullopt));
}

void AREditScreen::OnClickHelp() {
  if (IsBusy()) return;
  m_CurrentState = State::ShowDialog;
  const auto idle = [this] {
    // This can run twice, once when the page is up and again when the popup goes. By then the
    // state may have moved on, so only ShowDialog is turned back.
    if (m_CurrentState == State::ShowDialog) m_CurrentState = State::Idle;
  };
  // Idle again once the page is up, or has gone without coming up.
  PopupManager::Instance().ShowThen<WebViewDialog>(
      AddressableKeyEnum::FullScreenWebViewPopup, PopupManager::CloseType::Back,
      Bind(this,
           [this, idle](WebViewDialog& web) {
             const bool japanese = LocalizeManager::Language() == LANGUAGE::JAPANESE;
             web.Open(japanese ? Define::Jorvel::OFFICIALSITE_URL_JP() : Define::Jorvel::OFFICIALSITE_URL_EN(), "",
                      Bind(this, idle));
           }),
      Bind(this, [idle](PopupResult) { idle(); }));
}

// Leaving is asked first; a question that goes unanswered, or never shows, leaves the player decorating.
void AREditScreen::OnClickBack() {
  if (IsBusy()) return;
  m_CurrentState = State::ShowDialog;
  // Shared by the three callbacks, which outlive this function; the first to set it decides. After
  // OK, the state is Back and the closing callback finds true, so it does not set Idle again.
  const auto answered = std::make_shared<bool>(false);
  PopupManager::Instance().ShowThen<CommonPopup>(
      AddressableKeyEnum::CommonPopupSS, PopupManager::CloseType::Back,
      Bind(this,
           [this, answered](CommonPopup& popup) {
             popup.InitPopup(CommonPopup::ButtonType::OkAndCancel, "", LocalizeManager::GetWording("COMMON_AR_DELETE"));
             popup.OnOK.Add(this, [this, answered] {
               if (std::exchange(*answered, true)) return;
               // Must come before Activate, which ignores calls made in the ShowDialog state.
               m_CurrentState = State::Back;
               Activate(false, nullptr);
               m_OnBackToMode.OnNext();
             });
             popup.OnCancel.Add(this, [this, answered] {
               if (!std::exchange(*answered, true)) m_CurrentState = State::Idle;
             });
           }),
      Bind(this, [this, answered](PopupResult) {
        if (!std::exchange(*answered, true)) m_CurrentState = State::Idle;
      }));
}

void AREditScreen::OnClickDelete() {
  // A second tap before LateUpdate is dropped, so two taps in one frame switch the mode once, not
  // there and back.
  if (IsBusy() || mPendingMode) return;
  mPendingMode = m_CurrentMode == EditMode::Decorate ? EditMode::Delete : EditMode::Decorate;
  // The change is left to LateUpdate, so that other taps of this frame still meet the old mode.
  WakeUpdates(*this);
}

void AREditScreen::OnClickUndo() {
  if (!IsBusy()) UndoEdit();
}

void AREditScreen::OnClickDecorateIO() {
  // Does not ask IsBusy, so the window can be raised or lowered even while a stamp is held.
  SetWindowHeight(m_SelectWindowHeightMode == MinMax::Max ? MinMax::Min : MinMax::Max);
}

// ---- Decorations

void AREditScreen::Place(DecorateBase& entry) {
  Types::Random random;
  // Draws again until the number is not in use, because the id is the key in m_DecorateItem and in
  // the history.
  const int id = random.RangeUntil(0, std::numeric_limits<int32_t>::max(),
                                   [this](int32_t drawn) { return !m_DecorateItem.contains(drawn); });
  std::unique_ptr<DecorateItem> decoration = entry.Instantiate(id, m_CurrentMode, entry.DecorateType);
  // Nothing has been recorded yet, so a kind that makes no decoration leaves no trace.
  if (!decoration) return;
  decoration->OnBeginPress().Add(this, [this](int pressed) { BeginPress(pressed); });
  decoration->OnEndPress().Add(this, [this](int pressed, bool changed) { EndPress(pressed, changed); });
  m_DecorateItem[id] = std::move(decoration);
  // This first entry stands for the placement itself, so undoing it hides the decoration.
  m_EditHistory.push(id);
  SoundManager::Instance().Play(AddressableKeyEnum::JV_SE_021, {.port = Define::Jorvel::Port::AUTO_SE1});
}

void AREditScreen::BeginPress(int id) {
  m_CurrentState = State::Editing;
  SetManualBusy(true, id);
}

void AREditScreen::EndPress(int id, bool changed) {
  // Matches the one step that the stamp pushed onto its own history, so both stay equally deep. An
  // unchanged press adds to neither.
  if (changed) m_EditHistory.push(id);
  m_CurrentState = State::Idle;
  // Ids are drawn from 0 upwards, so -1 matches no decoration and all of them are freed.
  SetManualBusy(false, -1);
}

// The pressed decoration is spared by `except`, while the palette entries are blocked without
// exception, so nothing new can be placed during a press.
void AREditScreen::SetManualBusy(bool busy, int except) {
  for (auto& [id, decoration] : m_DecorateItem) {
    if (id != except) decoration->IsManualBusy = busy;
  }
  for (const auto& entry : mPaletteEntries) entry->IsManualBusy = busy;
}

// An entry whose decoration has nothing left to take back is dropped, and the one before it is tried.
void AREditScreen::UndoEdit() {
  // If A is placed, then B, then A is moved, the history is A, B, A. The first undo moves A back,
  // the second hides B and the third hides A.
  while (!m_EditHistory.empty()) {
    const int id = m_EditHistory.top();
    // Taken off before Undo is called, so an empty history below means that this was the last
    // step.
    m_EditHistory.pop();
    const auto found = m_DecorateItem.find(id);
    if (found == m_DecorateItem.end()) continue;
    // The kind of the decoration whose turn is next, or Stamp if there is none. Neither stamps nor
    // frames use this argument at present.
    Mode next = Mode::Stamp;
    if (!m_EditHistory.empty()) {
      const auto before = m_DecorateItem.find(m_EditHistory.top());
      if (before != m_DecorateItem.end()) next = before->second->DecorateType();
    }
    if (found->second->Undo(m_EditHistory.empty(), next)) return;
  }
}

// ---- The palette window

void AREditScreen::SetWindowHeight(MinMax select) {
  m_SelectWindowHeightMode = select;
  // Both animations run under this one token, so the CancelAsync in Activate stops them together.
  const CancellationToken token = GetCancellationToken(std::string(TAB_WINDOW_SCALING_CT_KEY), true);
  const bool max = select == MinMax::Max;
  StartTask(token, [this, max, token] {
    // The interval's x is the low height and its y the high one.
    return AnimateWindow(max ? m_DecorateWindowHeightInterval.y : m_DecorateWindowHeightInterval.x, token);
  });
  StartTask(token, [this, max, token] { return AnimateArrow(max ? 1.0f : -1.0f, token); });
}

Task<> AREditScreen::AnimateWindow(float target, CancellationToken /*token*/) {
  if (!m_DecorateWindow) co_return;
  // Starts from the height it has now, so turning round halfway does not make the window jump.
  const float start = m_DecorateWindow->rect().height;
  const float seconds = m_DecorateWindowAnimSecond;
  for (float elapsed = 0; elapsed < seconds; elapsed += Time::deltaTime()) {
    const float height = EaseUtil::Easing(m_DecorateWindowAnimEase, start, target, Clamp01(elapsed / seconds));
    m_DecorateWindow->SetSize({m_DecorateWindow->rect().width, height});
    co_await NextFrame();
  }
  // The loop stops before the full time is eased: with 0.5 seconds and frames of 0.25, it sets the
  // heights for 0 and 0.25 only. This line lands on the exact target, and does all the work when
  // the duration is 0.
  m_DecorateWindow->SetSize({m_DecorateWindow->rect().width, target});
}

Task<> AREditScreen::AnimateArrow(float target, CancellationToken /*token*/) {
  if (!m_DecorateIOButton) co_return;
  Transform& arrow = m_DecorateIOButton->transform();
  // The easing runs on values raised by 1, so -1 to 1 becomes 0 to 2, and the 1 is taken off again
  // below. Halfway it gives 1, which is a y scale of 0, where the arrow is flat before it flips.
  const float start = arrow.localScale().y + 1;
  for (float elapsed = 0; elapsed < kArrowSeconds; elapsed += Time::deltaTime()) {
    // Read anew on each frame, so a change to x or z made elsewhere is kept.
    const Vector3 scale = arrow.localScale();
    const float y = EaseUtil::Easing(EaseUtil::Ease::InOutSine, start, target + 1, Clamp01(elapsed / kArrowSeconds));
    arrow.SetLocalScale({scale.x, y - 1, scale.z});
    co_await NextFrame();
  }
  const Vector3 scale = arrow.localScale();
  arrow.SetLocalScale({scale.x, target, scale.z});
}

}  // namespace jorvel
