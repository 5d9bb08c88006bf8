// Plays the story scenes (see docs/stories.md): it owns the story screen, and runs a script's commands one at a time.
//
//   StoryDemoManager::Instance().Play(1, Bind(this, [this](bool skipped) { ... }), Bind(this, [this] { ... }));
#pragma once

#include <map>

#include "engine/async/observable.h"
#include "game/core/lifetime/singleton_component.h"
#include "game/master/story_datas.h"

namespace jorvel {

class CanvasGroup;
class Image;
class SpriteAtlas;
class TalkArea;
class Text;
class Texture;

class StoryDemoManager : public SingletonComponent<StoryDemoManager> {
 public:
  static constexpr float CHARAFADE_TIME = 0.3f;
  static constexpr std::string_view EMOTIONICON_FORMAT = "Emotion{0:D3}";

  // Calls one of the two: `finished` at the end, with whether the player skipped, or `failed` when the script cannot be
  // loaded. A play that is under way is dropped, and calls neither.
  void Play(int id, Callback<bool> finished = {}, Callback<> failed = {});
  void Play(const std::string& address, Callback<bool> finished = {}, Callback<> failed = {});
  // Drops the play that is under way, and clears its stage.
  void Stop();
  bool IsPlaying() const { return mPlayCoroutine.IsRunning(); }

  // Tells whether the story takes a photograph, and the index of its first. Otherwise, also for a script that cannot be
  // loaded, it gives false and -1.
  void HavePhotoCommand(int id, Callback<bool, int> finished);

  // The name of each command, as it starts.
  const Observable<std::string>& OnCommand() const { return m_OnCommand; }

  void OnSkipPushed() { mSkipPushed = true; }
  void OnNextPushed() { mNextPushed = true; }

  // Puts a script that was made in memory in the place of that story's asset.
  void SetScript(int id, TalkDatas script);

  static void Describe(ComponentFields<StoryDemoManager>& f);

  // Null from the start of a play until its script has been read, and for good when it cannot be.
  std::shared_ptr<const TalkDatas> mCurrentTalkData;

 private:
  using TalkData = TalkDatas::TalkData;
  using StageObjects = std::map<std::string, Ref<SceneObject>>;

  static constexpr std::string_view kCharacterFormat = "TalkChar{0:D3}";
  static constexpr std::string_view kCharacterAtlasFormat = "TalkCharacter{0:D3}Atlas";

  // A character on stage. "Pause" is its pose.
  struct TalkChatacter {
    // The pose or face of that name, or else the stand-in for both. Empty when there is neither.
    Ref<SceneObject> FindPart(const std::string& part) const;
    void Face(std::string_view facing) const;
    void FadeIn() const;
    void Leave() const;
    void Hop() const;

    std::string name;
    Ref<SceneObject> rootGo;
    Ref<SceneObject> chararootGo;
    Ref<SceneObject> pauseGo;
    Ref<SceneObject> faceGo;
    std::shared_ptr<SpriteAtlas> atlas;
  };

  Task<std::shared_ptr<const TalkDatas>> LoadScript(std::string address);
  Task<> PlayCotoutine(std::string address, Callback<bool> finished, Callback<> failed);
  // Whether the player skipped.
  Task<bool> RunCommands();
  void ExecuteCommand();
  bool IsCommandBusy() const { return mNowCoroutine.IsRunning(); }
  void SkipAhead();
  void PreLoadingStart();
  void SetWindow();
  void EraseWindow();
  void ClearFrame();
  void RestoreMusic();

  // A command that waits is a task, and the play goes on when it has ended. One whose asset is missing does without.

  Task<> CmdFadeIn(TalkData data);
  Task<> CmdFadeOut(TalkData data);
  Task<> Fade(TalkData data, float from, float to);
  void CmdUIIn(const TalkData&) { ShowBars(true); }
  void CmdUIOut(const TalkData&);
  void ShowBars(bool shown);
  void ShowSkipButton();
  void CmdCityIn(const TalkData& data);
  void CmdCityOut(const TalkData& data);
  void CmdCityPlace(const TalkData& data);
  Task<> CmdBgIn(TalkData data);
  Task<> CmdBgOut(TalkData data);
  Task<> CmdShake(TalkData data);
  void CmdPlaySe(const TalkData& data);
  void CmdPlayBgm(const TalkData& data);
  void CmdStopBgm(const TalkData& data);
  Task<> CmdTapWait(TalkData data);
  Task<> CmdWait(TalkData data);

  Task<> CmdCharacterSet(TalkData data);
  Task<> CmdCharacterMove(TalkData data);
  void CmdCharacterSetFace(const TalkData& data);
  void CmdCharacterSetPause(const TalkData& data);
  void CmdCharacterOut(const TalkData& data);
  Task<> CmdText(TalkData data);
  void CmdTextFlush(const TalkData& data);
  void CmdWindowOff(const TalkData& data);
  Task<> CmdEmotionIn(TalkData data);
  void CmdEmotionOut(const TalkData& data);
  Task<> CmdPrefabIn(TalkData data);
  void CmdPrefabOut(const TalkData& data);
  Task<> CmdPhotoIn(TalkData data);
  void CmdPhotoOut(const TalkData& data);
  void CmdClean(const TalkData& data);

  // The one that the command names; null when it is not on stage.
  TalkChatacter* CharacterOf(const TalkData& data);
  // Puts an instance into the talk area, in the place of the one with that key. Empty when it cannot be loaded.
  Task<Ref<SceneObject>> PutOnStage(StageObjects* objects, std::string key, std::string address);
  Task<> WaitForNext();

  Ref<SceneObject> Filter;
  Ref<SceneObject> AreaParent;
  Ref<TalkArea> mArea;
  Ref<SceneObject> NextButton;
  Ref<SceneObject> SkipButton;
  Ref<Text> SkipButtonText;
  Ref<Image> FadeFilter;
  Ref<SceneObject> mHeader;
  Ref<SceneObject> mFooter;

  size_t mCurrentIndex = 0;
  bool mSkipPushed = false;
  bool mNextPushed = false;
  // The key of whoever spoke last.
  std::string mLastTakerID;
  std::string mBeforeBGM;
  // What is on stage, by the script's keys. Only commands take it off again; the end of a play does not.
  std::map<std::string, TalkChatacter> mCharacterDict;
  StageObjects mEmotionDict;
  StageObjects mPrefabDict;
  StageObjects mPhotoDict;
  Routine mPlayCoroutine;
  Routine mNowCoroutine;
  Subject<std::string> m_OnCommand;
  std::map<std::string, std::shared_ptr<const TalkDatas>> mScriptsInMemory;
};

}  // namespace jorvel
