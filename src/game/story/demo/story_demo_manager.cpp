/*
 * Runs a story script as a chain of coroutines. Play starts PlayCotoutine, which loads the script,
 * opens the story window and lets RunCommands step through the lines; ExecuteCommand looks each
 * one up by name and either calls it at once or starts it as a routine to wait for. The buttons
 * only set flags, which the running coroutines pick up. When the lines run out, the frame is
 * cleared, the music restored and the player's data saved before the callback is called.
 */
#include "game/story/demo/story_demo_manager.h"

#include <variant>

#include "engine/prefab/fields.h"
#include "engine/prefab/resources.h"
#include "engine/render/sprite_atlas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/actionlog/action_log_manager.h"
#include "game/core/define/flags.h"
#include "game/flow/game_main.h"
#include "game/flow/game_state_manager.h"
#include "game/flow/states/screen_states.h"
#include "game/master/master_tables.h"
#include "game/master/stages/city_datas.h"
#include "game/save/player/player.h"
#include "game/save/user_data.h"
#include "game/story/demo/talk_area.h"
#include "game/story/demo/talk_parameters.h"
#include "game/ui/sound/sound_helper.h"
#include "game/ui/sound/sound_manager.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {
namespace {

using RenounceFlag = Define::RenounceFlag::Id;

constexpr float kCityMusicFadeSeconds = 0.5f;

// A step of the sequence that follows stage 15. Each is reported once for a player.
struct Checkpoint {
  RenounceFlag flag;
  int step15;
  int stepNew;
  bool sendRequest;
};
// A play with a skip passes both checkpoints: step 2 (1150) at the skip, then step 3 (1160) at the
// end. Without a skip, only the second is passed.
constexpr Checkpoint kSkipped{RenounceFlag::Stage_15_SkipStoryDemo, 2, 1150, false};
constexpr Checkpoint kFinished{RenounceFlag::Stage_15_StoryDemoFinish, 3, 1160, true};

void Pass(const Checkpoint& checkpoint) {
  Data::User::Player& player = *Data::UserData::Instance().mPlayer;
  // Before stage 15 is cleared nothing is reported and the flag stays off, so a later play can
  // still report the step.
  if (!player.RenounceFlag.IsOn(RenounceFlag::Stage_15_Cleared) || player.RenounceFlag.IsOn(checkpoint.flag)) return;
  ActionLogManager::Send_step_15({.step = checkpoint.step15}, false);
  ActionLogManager::Send_step_new({.step = checkpoint.stepNew,
                                   .place = ActionLog::FunnelPlace::City,
                                   .stage = {.stage_type = ActionLogManager::GetNowStageTypeForToDo(),
                                             .stage_id = std::to_string(player.mCurrentStageID)}},
                                  checkpoint.sendRequest);
  player.RenounceFlag.On(checkpoint.flag);
}

std::string AddressOf(int storyId) { return Format(Define::Story::STORY_ADDRESS_FORMAT, storyId); }

std::optional<AddressableKeyEnum> CityMusic() {
  const Data::User::Player& player = *Data::UserData::Instance().mPlayer;
  const CityData* city = Masters().mCityDatas ? Masters().mCityDatas->datas.Find(player.mCurrentCityID) : nullptr;
  // Time zones count from 1 and modes from 0, so zone 1 reads modes[0]. Zone 0 wraps round to the
  // largest size_t, and the range check below turns it away.
  const size_t mode = static_cast<size_t>(player.mCurrentTimeZone) - 1;
  if (!city || mode >= city->modes.size()) return std::nullopt;
  return SoundHelper::BGM_IdToAddressKey(city->modes[mode].bgmid);
}

}  // namespace

REGISTER_COMPONENT(StoryDemoManager);

void StoryDemoManager::Describe(ComponentFields<StoryDemoManager>& f) {
  f("Filter", &StoryDemoManager::Filter);
  f("AreaParent", &StoryDemoManager::AreaParent);
  f("mArea", &StoryDemoManager::mArea);
  f("NextButton", &StoryDemoManager::NextButton);
  f("SkipButton", &StoryDemoManager::SkipButton);
  f("SkipButtonText", &StoryDemoManager::SkipButtonText);
  f("FadeFilter", &StoryDemoManager::FadeFilter);
  f("mHeader", &StoryDemoManager::mHeader);
  f("mFooter", &StoryDemoManager::mFooter);
  f.Handler("OnSkipPushed", &StoryDemoManager::OnSkipPushed);
  f.Handler("OnNextPushed", &StoryDemoManager::OnNextPushed);
}

void StoryDemoManager::Play(int id, Callback<bool> finished, Callback<> failed) {
  Play(AddressOf(id), std::move(finished), std::move(failed));
}

void StoryDemoManager::Play(const std::string& address, Callback<bool> finished, Callback<> failed) {
  // The old play goes first, so that it cannot move on when its command is stopped.
  mPlayCoroutine.Stop();
  mNowCoroutine.Stop();
  // A play can end, and its callback begin the next one, before this call returns.
  const Routine play = StartRoutine(PlayCotoutine(address, std::move(finished), std::move(failed)));
  // Storing a play that has already ended would overwrite the one begun by its callback; IsPlaying
  // would then be false, and Stop could not reach the newer play.
  if (play.IsRunning()) mPlayCoroutine = play;
}

void StoryDemoManager::Stop() {
  // Without a play this must do nothing, or it would silence music that belongs to the screen.
  if (!IsPlaying()) return;
  mPlayCoroutine.Stop();
  mNowCoroutine.Stop();
  // No script line stands behind this call, so the command gets empty data.
  CmdClean({});
  ClearFrame();
  SoundManager::Instance().StopBGM();
}

// Reads the script in a routine of its own and leaves mCurrentTalkData alone, so it can be asked
// during a play.
void StoryDemoManager::HavePhotoCommand(int id, Callback<bool, int> finished) {
  StartRoutine([this, id, finished]() -> Task<> {
    if (const auto script = co_await LoadScript(AddressOf(id))) {
      const auto photo = std::ranges::find(script->datas, "PHOTO_IN", &TalkData::command);
      if (photo != script->datas.end()) co_return finished(true, IntOf(*photo, 1));
    }
    finished(false, -1);
  });
}

void StoryDemoManager::SetScript(int id, TalkDatas script) {
  // Keyed by address, so a Play by address finds it too. A play under way holds its own pointer
  // and goes on with the old script.
  mScriptsInMemory[AddressOf(id)] = std::make_shared<const TalkDatas>(std::move(script));
}

// The address is taken by value because the coroutine can outlive the caller's string. Scripts in
// memory win over assets, and an asset that does not load gives null.
Task<std::shared_ptr<const TalkDatas>> StoryDemoManager::LoadScript(std::string address) {
  if (mScriptsInMemory.contains(address)) co_return mScriptsInMemory.at(address);
  const auto asset = co_await ResManager::Instance().Load<TextAsset>(address);
  co_return asset ? DecodeMasterTable<TalkDatas>(address, asset->bytes()) : nullptr;
}

Task<> StoryDemoManager::PlayCotoutine(std::string address, Callback<bool> finished, Callback<> failed) {
  // Noted before any command can change the music; RestoreMusic goes back to it.
  mBeforeBGM = SoundManager::Instance().GetPlayBGM();
  mCurrentIndex = 0;
  // A button pushed during an earlier play must not act on this one.
  mSkipPushed = mNextPushed = false;
  ClearFrame();
  mCurrentTalkData = nullptr;
  mCurrentTalkData = co_await LoadScript(address);
  // The window is not open yet, and no music has been changed, so there is nothing to restore.
  if (!mCurrentTalkData) co_return failed();

  PreLoadingStart();
  SetWindow();
  const bool isSkipped = co_await RunCommands();

  ClearFrame();
  RestoreMusic();
  // Passed before the save, so that the checkpoint's flag is stored with the player's data.
  Pass(kFinished);
  Data::UserData::Instance().SavePlayerData();
  // Comes last, since the callback may call Play, which stops this routine and uses its members
  // again.
  finished(isSkipped);
}

// Runs one command at a time and looks at the flags once a frame while it is busy. An instant
// command is never busy, so several can run in the same frame. Only running out of lines ends the
// loop; END does not.
Task<bool> StoryDemoManager::RunCommands() {
  bool isSkipped = false;
  bool usedBackKey = false;
  while (mCurrentIndex < mCurrentTalkData->datas.size()) {
    ExecuteCommand();
    while (IsCommandBusy()) {
      // The back key counts as a skip only once in a play, and is not asked again after that. The
      // skip button has no such limit.
      if (!usedBackKey && GameMain::Instance().BackKeyTrgStoryDemo()) usedBackKey = mSkipPushed = true;
      if (mSkipPushed) break;
      co_await NextFrame();
    }
    if (mSkipPushed) {
      isSkipped = true;
      // This sets the index itself, so the skip does not also add one.
      SkipAhead();
    } else {
      ++mCurrentIndex;
    }
  }
  co_return isSkipped;
}

void StoryDemoManager::ExecuteCommand() {
  using Self = StoryDemoManager;
  using Instant = void (Self::*)(const TalkData&);
  using Waiting = Task<> (Self::*)(TalkData);
  // SKIPPOINT and END only mark where a skip lands.
  static const std::map<std::string_view, std::variant<Instant, Waiting>> kCommands{
      {"FADE_IN", &Self::CmdFadeIn},
      {"FADE_OUT", &Self::CmdFadeOut},
      {"UI_IN", &Self::CmdUIIn},
      {"UI_OUT", &Self::CmdUIOut},
      {"CITY_IN", &Self::CmdCityIn},
      {"CITY_OUT", &Self::CmdCityOut},
      {"CITY_PLACE", &Self::CmdCityPlace},
      {"BG_IN", &Self::CmdBgIn},
      {"BG_OUT", &Self::CmdBgOut},
      {"SHAKE", &Self::CmdShake},
      {"PLAY_SE", &Self::CmdPlaySe},
      {"PLAY_BGM", &Self::CmdPlayBgm},
      {"STOP_BGM", &Self::CmdStopBgm},
      {"TAP_WAIT", &Self::CmdTapWait},
      {"WAIT", &Self::CmdWait},
      {"CHARACTER_SET", &Self::CmdCharacterSet},
      {"CHARACTER_MOVE", &Self::CmdCharacterMove},
      {"CHARACTER_F", &Self::CmdCharacterSetFace},
      {"CHARACTER_P", &Self::CmdCharacterSetPause},
      {"CHARACTER_OUT", &Self::CmdCharacterOut},
      {"TEXT", &Self::CmdText},
      {"TEXT_FLUSH", &Self::CmdTextFlush},
      {"WINDOW_OFF", &Self::CmdWindowOff},
      {"EMOTION_IN", &Self::CmdEmotionIn},
      {"EMOTION_OUT", &Self::CmdEmotionOut},
      {"PREFAB_IN", &Self::CmdPrefabIn},
      {"PREFAB_OUT", &Self::CmdPrefabOut},
      {"PHOTO_IN", &Self::CmdPhotoIn},
      {"PHOTO_OUT", &Self::CmdPhotoOut},
      {"CLEAN", &Self::CmdClean},
  };

  // A copy, because a command or a listener may start another play, which lets go of the current
  // script.
  const TalkData data = mCurrentTalkData->datas[mCurrentIndex];
  // A name that is not in the table does nothing and takes no time, but is still announced below.
  if (const auto found = kCommands.find(data.command); found != kCommands.end()) {
    if (const Instant* instant = std::get_if<Instant>(&found->second)) {
      Guarded(this, [&] { std::invoke(*instant, this, data); });
    } else {
      // Kept in the member so that RunCommands can wait for it, and a skip or Stop can end it.
      mNowCoroutine = StartRoutine(std::invoke(std::get<Waiting>(found->second), this, data));
    }
  }
  m_OnCommand.OnNext(data.command);
}

// Nothing that the command began is undone: what follows a skip point sets the stage anew.
void StoryDemoManager::SkipAhead() {
  // A second skip in the same play reports nothing more, since the flag is already on.
  Pass(kSkipped);
  // Otherwise the command that was cut short would run on beside those after the landing.
  mNowCoroutine.Stop();
  // Left on, the flag would skip the next stretch as well.
  mSkipPushed = false;
  const std::vector<TalkData>& commands = mCurrentTalkData->datas;
  // The index stops on the mark itself. With TEXT at 1, SHAKE at 2 and SKIPPOINT at 3, a skip
  // during 1 goes to 3, and the play continues from there. With no mark ahead, the index reaches
  // the end and the play is over.
  const auto isLanding = [](const TalkData& data) { return data.command == "SKIPPOINT" || data.command == "END"; };
  while (mCurrentIndex < commands.size() && !isLanding(commands[mCurrentIndex])) ++mCurrentIndex;
}

// Requests the assets of the whole script up front and waits for none of them, so the play starts
// at once.
void StoryDemoManager::PreLoadingStart() {
  ResManager& res = ResManager::Instance();
  for (const TalkData& data : mCurrentTalkData->datas) {
    if (data.command == "CHARACTER_SET") {
      // Character 7 gives "TalkCharacter007Atlas" here and "TalkChar007" for the prefab below.
      res.AddressableLoadAsset<SpriteAtlas>(Format(kCharacterAtlasFormat, IntOf(data, 2)));
      res.AddressableLoadAsset<Prefab>(Format(kCharacterFormat, IntOf(data, 2)));
    } else if (data.command == "EMOTION_IN") {
      res.AddressableLoadAsset<Prefab>(Format(EMOTIONICON_FORMAT, IntOf(data, 1)));
    } else if (data.command == "PREFAB_IN") {
      res.AddressableLoadAsset<Prefab>(TextOf(data, 1));
    } else if (data.command == "PHOTO_IN") {
      res.AddressableLoadAsset<Prefab>(AddressableKeyEnum::TalkRawPolaroid);
    }
  }
}

// NextButton is not switched on here, unlike the skip button.
void StoryDemoManager::SetWindow() {
  for (const auto& part : {Filter, AreaParent}) part->SetActive(true);
  ShowSkipButton();
  SkipButtonText->SetText(LocalizeManager::GetWording("COMMON_SKIP"));
}

void StoryDemoManager::EraseWindow() {
  for (const auto& part : {Filter, AreaParent, NextButton, SkipButton}) part->SetActive(false);
  mArea->FukidasiDeactive();
  mLastTakerID.clear();
}

// Hides the whole story screen: used before a play, after it and by Stop. It only switches parts
// off, and leaves the dictionaries of what is on stage as they are.
void StoryDemoManager::ClearFrame() {
  EraseWindow();
  mArea->BgEnable(false);
  ShowBars(false);
  FadeFilter->sceneObject().SetActive(false);
}

// Stops the story's music, then picks the first that applies: the tune noted at the start, the
// city's own if the game is in the city, or silence.
void StoryDemoManager::RestoreMusic() {
  SoundManager& sound = SoundManager::Instance();
  sound.StopBGM();
  sound.StopAutoPort();
  if (!mBeforeBGM.empty()) return sound.PlayBGM(mBeforeBGM);
  if (!GameStateManager::Instance().GameState.As<GameStateCity>()) return;
  // No music is found when the city's data or the mode for the time of day is missing; it then
  // stays silent.
  if (const auto music = CityMusic()) sound.PlayBGM(*music, 100, kCityMusicFadeSeconds);
}

}  // namespace jorvel
