/*
 * Runs the AR menu from its start to the state change that leaves it. The start requests the
 * decoration table and the atlas, draws the functions and listens for the back key. `mState` gates
 * both clicks that do something: they are taken in IDLE alone, and each moves the state on before
 * it acts, so a second press finds the menu busy. The snapshot passes through the permission
 * check, whose answer either leaves for the camera or frees the menu again. Both ways out share
 * `LeaveFor`.
 */
#include "game/photo/ar/ar_menu_screen.h"

#include "engine/async/timeless_wait.h"
#include "engine/base/log.h"
#include "engine/prefab/fields.h"
#include "engine/render/sprite_atlas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/assets/res_manager.h"
#include "game/core/define/jorvel.h"
#include "game/core/lifetime/game_static.h"
#include "game/flow/game_main.h"
#include "game/master/collection/ar_decoration_datas.h"
#include "game/master/master_tables.h"
#include "game/native/qtx_native.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/sound/sound_manager.h"
#include "game/ui/widgets/button.h"

namespace jorvel {
REGISTER_COMPONENT(ARMenuScreen);

namespace {

// Kept apart from the screen, since the state that opens the menu writes it before the screen
// exists.
struct ReturnState {
  GameStateManager::GameStateType state = GameStateManager::GameStateType::Title;
};

void PlaySe(AddressableKeyEnum key) {
  SoundManager::Instance().Play(key, {.port = Define::Jorvel::Port::AUTO_SE1, .priority = 127, .volume = 100});
}

// The pictures of the functions, in the order of `Function`.
constexpr std::array<std::string_view, ARMenuScreen::kFunctions> kFunctionSprites{"MenuSnapShot", "MenuFunc2",
                                                                                  "MenuFunc3"};

}  // namespace

void ARMenuScreen::Describe(ComponentFields<ARMenuScreen>& f) {
  f("mFunctBtnList", &ARMenuScreen::mFunctBtnList);
  f("mFunctBtnImageList", &ARMenuScreen::mFunctBtnImageList);
  f("mFunctComingList", &ARMenuScreen::mFunctComingList);
  f("mBanner", &ARMenuScreen::mBanner);
  f.Handler("OnClick_Back", &ARMenuScreen::OnClick_Back);
  f.Handler("OnClick_SanpShot", &ARMenuScreen::OnClick_SanpShot);
  f.Handler("OnClick_Func2", &ARMenuScreen::OnClick_Func2);
  f.Handler("OnClick_Func3", &ARMenuScreen::OnClick_Func3);
  f.Handler("OnClick_HowTo", &ARMenuScreen::OnClick_HowTo);
}

ARMenuScreen::GameStateType& ARMenuScreen::mReturnState() { return GameStatic<ReturnState>().state; }

// Between the player's moves nothing on the menu has work: the back key is heard in the frames in which it is pressed.
void ARMenuScreen::Start() {
  LoadDecorationTable();
  ShowFunctions();
  if (mBanner) mBanner->sceneObject().SetActive(false);
  // Must follow `LoadDecorationTable`, which leaves the flag up only while a load is under way.
  // With the table already held, or delivered within the call, the menu stays IDLE and can be used
  // at once.
  if (mTableLoading) mState = State::WAIT;
  EveryFrameOfWhere(this, [] {
    return GameMain::Instance().BackKeyTrg() && PopupManager::Instance().GetActivePopupCount() == 0;
  }).Subscribe(this, [this] { OnClick_Back(); });
}

// The edit screen offers what this table holds. A table that cannot be read leaves the screens without decorations,
// and the menu usable.
void ARMenuScreen::LoadDecorationTable() {
  if (Masters().mARDecorationDatas) return;
  // Raised before the request, so that a callback that runs within the call finds it set and
  // lowers it before `Start` looks.
  mTableLoading = true;
  LoadMasterTable<ARDecorationDatas>(
      std::string(AddressableKeyHelper::GetAddress(AddressableKeyEnum::ARDecorationData)),
      Bind(this, [this](std::shared_ptr<ARDecorationDatas> table) {
        if (table) {
          Masters().mARDecorationDatas = std::move(table);
        } else {
          // The table stays unset, so the next menu to start asks for it again.
          Log::Warning("The AR decorations could not be loaded");
        }
        // The menu waits for the table only when it came after the menu's start.
        if (std::exchange(mTableLoading, false) && mState == State::WAIT) mState = State::IDLE;
      }));
}

void ARMenuScreen::ShowFunctions() {
  // The lists are filled from outside and may be shorter than `kFunctions` or hold empty entries,
  // so each is checked by itself. With two buttons and three labels, the third function still gets
  // its label.
  for (size_t i = 0; i < kFunctions; ++i) {
    const bool enabled = IsEnableFunction(static_cast<int>(i));
    // Greyed by its tint alone: the button's grey cover would darken the picture twice.
    if (i < mFunctBtnList.size() && mFunctBtnList[i]) mFunctBtnList[i]->jorvel::Button::SetInteractable(enabled);
    if (i < mFunctBtnImageList.size() && mFunctBtnImageList[i]) {
      mFunctBtnImageList[i]->SetColor(enabled ? Color::White() : kComingColor);
    }
    if (i < mFunctComingList.size() && mFunctComingList[i]) mFunctComingList[i]->sceneObject().SetActive(!enabled);
  }
  // The state has this atlas on its way, or in the cache already.
  ResManager::Instance().AddressableLoadAsset<SpriteAtlas>(
      AddressableKeyEnum::ARHudAtlas,
      Bind(this,
           [this](std::shared_ptr<SpriteAtlas> atlas) {
             if (!atlas) return Log::Warning("The AR menu's pictures could not be loaded");
             // Bounded by both sizes: `i` indexes the image list and `kFunctionSprites`, which has
             // `kFunctions` entries.
             for (size_t i = 0; i < std::min(kFunctions, mFunctBtnImageList.size()); ++i) {
               if (mFunctBtnImageList[i]) mFunctBtnImageList[i]->SetSprite(atlas->GetSprite(kFunctionSprites[i]));
             }
           }),
      CachePriority::Manual);
}

// Sets the fade before it asks for the next state, so that the change finds its parameters in
// place.
void ARMenuScreen::LeaveFor(GameStateType state) {
  GameStateManager& states = GameStateManager::Instance();
  states.SetFadeParam(Define::Jorvel::FADE_COLOR_TIPS00, GameStateManager::kFadeSeconds, GameStateManager::Mask::NONE,
                      GameStateManager::FadeType::TIPS, GameStateManager::TipsDisplay::PuzzleOther);
  states.SetNextGameState(state, false, true);
}

void ARMenuScreen::OnClick_Back() {
  if (IsBusy()) return;
  PlaySe(AddressableKeyEnum::JV_SE_004);
  mState = State::BACK;
  LeaveFor(mReturnState());
  // `LeaveFor` took the state by value, so the reset does not touch the change under way. If the
  // city had set itself, this back leads there, and a later menu that nobody prepared leads to the
  // title.
  mReturnState() = GameStateType::Title;
}

void ARMenuScreen::OnClick_SanpShot() {
  if (IsBusy()) return;
  PlaySe(AddressableKeyEnum::JV_SE_003);
  // Holds the menu busy until the answer comes, so neither back nor a second tap can start
  // something else meanwhile.
  mState = State::WAIT;
  GameStateManager::Instance().CheckARPermissions(
      Bind(this, [this](GameStateManager::PERMISSION_RESULT result) { OnPermissions(result); }));
}

void ARMenuScreen::OnPermissions(GameStateManager::PERMISSION_RESULT result) {
  using Result = GameStateManager::PERMISSION_RESULT;
  switch (result) {
    // The state stays WAIT, which keeps the menu's clicks shut during the fade out.
    case Result::OK: return LeaveFor(GameStateType::ARSnapShot);
    case Result::NG: mState = State::IDLE; return;
    case Result::OPEN_SETTING:
      mState = State::IDLE;
      QTXNative::OpenApplicationDetailsSettings();
      return;
  }
}

}  // namespace jorvel
