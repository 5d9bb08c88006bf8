// The commands that put characters, lines, marks, free objects and photographs on the stage, and take them off.
#include "engine/render/sprite_atlas.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "game/assets/res_manager.h"
#include "game/core/extensions.h"
#include "game/core/variables/variables.h"
#include "game/photo/photograph_manager.h"
#include "game/save/progress/story_demo_saves.h"
#include "game/save/user_data.h"
#include "game/story/demo/story_demo_manager.h"
#include "game/story/demo/talk_area.h"
#include "game/story/demo/talk_parameters.h"
#include "game/ui/popups/screen_cover.h"
#include "game/ui/text/type_text.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {
namespace {

// Shown in place of a pose or face that a command leaves out or that the character lacks.
constexpr std::string_view kStandInPart = "P00";
// The modes of `CmdCharacterMove`, compared as text. A missing or different value matches neither,
// and the command then does nothing.
constexpr std::string_view kJump = "0";
constexpr std::string_view kWalk = "1";
constexpr float kHopStretch = 0.05f;
constexpr float kHopSeconds = 0.25f;
constexpr float kLowerScreenEdge = -691.5f;

Ref<CanvasGroup> GroupOf(SceneObject& object) {
  const Ref<CanvasGroup> group = object.GetComponent<CanvasGroup>();
  return group ? group : object.AddComponent<CanvasGroup>();
}

// The faded group need not sit on the object that goes: a character fades by its picture and is
// destroyed by its root. A fade still running on the group is killed first, or the two would pull
// the alpha both ways.
void FadeAndDestroy(Ref<SceneObject> object, CanvasGroup& group, float seconds) {
  Tweens::Of(group).Kill();
  group.TweenFade(0, seconds).OnComplete(Bind(object, [object] { object->Destroy(); }));
}

// The entry leaves the map at once, even when the object takes `seconds` to fade, so its key is
// free for a successor straight away. An unknown key does nothing.
void TakeOffStage(std::map<std::string, Ref<SceneObject>>& objects, const std::string& key, float seconds = 0) {
  const auto entry = objects.extract(key);
  if (!entry || !entry.mapped()) return;
  const Ref<SceneObject> object = entry.mapped();
  Tweens::Of(object).Kill(true);
  // What it covered shows again as it fades.
  if (const Ref<ScreenCover> cover = object->GetComponent<ScreenCover>()) cover->Uncover();
  seconds > 0 ? FadeAndDestroy(object, *GroupOf(*object), seconds) : object->Destroy();
}

// The frame peeps over the screen's edge and glides to its place. Then the picture develops, like an instant photo.
Sequence ShowPhotograph(SceneObject& frame, std::shared_ptr<Texture> picture, Vector2 place, float developSeconds) {
  const Ref<Variables> parts = frame.GetComponent<Variables>();
  const Sequence show(&frame);
  if (const Ref<Transform> root = parts->Get<Transform>("Root")) {
    const float abovePivot = root->rect().size().y * (1 - root->pivot().y);
    // Places the frame's top on the screen's edge, then lifts it by half of what lies above the
    // pivot. With a height of 400 and a pivot of 0.5 that part is 200: y starts at -891.5, and
    // -791.5 leaves 100 showing.
    root->SetAnchoredPosition({place.x, kLowerScreenEdge - abovePivot});
    show.Append(root->TweenAnchoredPositionY(kLowerScreenEdge - abovePivot / 2, 0.25f))
        .AppendInterval(0.25f)
        .Append(root->TweenAnchoredPositionY(place.y, 1));
  }
  Ref<RawImage> image = parts->Get<RawImage>("Data");
  if (!image) image = frame.GetComponentInChildren<RawImage>();
  if (image) {
    // The colour tints the texture, so black hides the picture while the frame travels, and the
    // tween to white brings it out.
    image->SetColor({0, 0, 0, 1});
    image->SetTexture(std::move(picture));
    show.AppendInterval(1).Append(image->TweenColor({1, 1, 1, 1}, developSeconds));
  }
  return show;
}

}  // namespace

Ref<SceneObject> StoryDemoManager::TalkChatacter::FindPart(const std::string& part) const {
  Ref<Transform> found = part.empty() ? nullptr : chararootGo->transform().Find(part);
  if (!found) found = chararootGo->transform().Find(kStandInPart);
  return found ? &found->sceneObject() : nullptr;
}

// Mirrors the picture's root alone. The character's size is on `rootGo` and isn't disturbed. Any
// text but "L" or "R" keeps the present facing.
void StoryDemoManager::TalkChatacter::Face(std::string_view facing) const {
  if (facing == "L" || facing == "R") chararootGo->transform().SetLocalScale({facing == "L" ? -1 : 1, 1, 1});
}

void StoryDemoManager::TalkChatacter::FadeIn() const {
  const Ref<CanvasGroup> group = GroupOf(*chararootGo);
  group->SetAlpha(0);
  Tweens::Of(group).Kill(true);
  group->TweenFade(1, CHARAFADE_TIME);
}

// Doesn't touch `mCharacterDict`; the caller has to take the entry out, or commands would still
// find a character that is about to be destroyed.
void StoryDemoManager::TalkChatacter::Leave() const { FadeAndDestroy(rootGo, *GroupOf(*chararootGo), CHARAFADE_TIME); }

// The resting height is read from the x scale, which a hop never changes, since y may still be
// stretched by an earlier one. At scale 1, y goes to 1.05 and back in half a second, and the last
// step settles it on exactly 1.
void StoryDemoManager::TalkChatacter::Hop() const {
  Transform& root = rootGo->transform();
  const float scale = root.localScale().x;
  Sequence(&root)
      .Append(root.TweenScaleY(scale + kHopStretch, kHopSeconds).Loops(2, LoopType::Yoyo))
      .Append(root.TweenScaleY(scale, kHopSeconds));
}

// Points into `mCharacterDict`, so it is good only until the entry is removed. Don't hold it over
// a `co_await`, during which another command may do that.
StoryDemoManager::TalkChatacter* StoryDemoManager::CharacterOf(const TalkData& data) {
  const auto found = mCharacterDict.find(KeyOf(data));
  return found == mCharacterDict.end() ? nullptr : &found->second;
}

// Both loads come before anything on stage changes, so a character without a prefab leaves the one
// under the same key standing.
Task<> StoryDemoManager::CmdCharacterSet(TalkData data) {
  const int number = IntOf(data, 2);
  const auto atlas = co_await ResManager::Instance().Load<SpriteAtlas>(Format(kCharacterAtlasFormat, number));
  const auto prefab = co_await ResManager::Instance().Load<Prefab>(Format(kCharacterFormat, number));
  if (!prefab) co_return;

  TalkChatacter character{.name = LocalizeManager::GetWording(TextOf(data, 1)),
                          .rootGo = ResManager::InstantiateGameObject(prefab, mArea->mCharaParent),
                          .atlas = atlas};
  Transform& root = character.rootGo->transform();
  root.SetLocalPosition(VectorOf(data, 6));
  // A missing size reads as 0, which would leave the figure invisible, so the script has to give
  // one.
  root.SetLocalScale({FloatOf(data, 7), FloatOf(data, 7), 1});
  character.chararootGo = root.Find("CharaRoot")->sceneObject();
  character.Face(TextOf(data, 5));
  for (const auto& part : character.chararootGo->transform().CopyChildren()) part->sceneObject().SetActive(false);
  character.pauseGo = character.FindPart(TextOf(data, 3));
  character.faceGo = character.FindPart(TextOf(data, 4));
  SafeSetActive(character.pauseGo, true);
  SafeSetActive(character.faceGo, true);

  // The old holder of the key must leave before the assignment below, which would overwrite the
  // only handle to it and strand it on stage. Its fade out overlaps the newcomer's fade in.
  CmdCharacterOut(data);
  character.FadeIn();
  mCharacterDict[KeyOf(data)] = std::move(character);
}

Task<> StoryDemoManager::CmdCharacterMove(TalkData data) {
  const std::string mode = TextOf(data, 3);
  if (!CharacterOf(data) || (mode != kJump && mode != kWalk)) co_return;
  // A copy, because the entry may be removed or replaced during the waits below.
  const TalkChatacter character = *CharacterOf(data);
  const Vector3 goal = VectorOf(data, 1);
  const float seconds = FloatOf(data, 4);
  if (mode == kWalk) {
    co_await character.rootGo->transform().TweenLocalMove(goal, seconds);
  } else if (seconds > 0) {
    // A jump stays put for the whole time and then appears at the goal: mode "0" with 2 seconds
    // moves nothing until the two seconds are over.
    co_await WaitSeconds(seconds);
  }
  character.rootGo->transform().SetLocalPosition(goal);
  // The turn comes last, so a walker keeps its old facing on the way.
  character.Face(TextOf(data, 2));
}

void StoryDemoManager::CmdCharacterSetFace(const TalkData& data) {
  TalkChatacter* character = CharacterOf(data);
  const Ref<SceneObject> face = character ? character->FindPart(TextOf(data, 1)) : nullptr;
  if (!face) return;
  // The stand-in may be serving as the pose too.
  if (character->faceGo != character->pauseGo) SafeSetActive(character->faceGo, false);
  // Shown after the old face is hidden, so asking for the face already worn leaves it visible.
  face->SetActive(true);
  character->faceGo = face;
}

void StoryDemoManager::CmdCharacterSetPause(const TalkData& data) {
  TalkChatacter* character = CharacterOf(data);
  const Ref<SceneObject> pose = character ? character->FindPart(TextOf(data, 1)) : nullptr;
  if (!pose) return;
  // Cross-fades the poses: a copy of the picture as it looks now fades out while the real one
  // fades in with the new pose. The copy has to be made before the parts are switched. It hangs
  // under `rootGo`, so it moves with the character and goes when that is destroyed.
  const auto oldPose = ResManager::InstantiateGameObject(*character->chararootGo, character->rootGo->transform());
  FadeAndDestroy(oldPose, *GroupOf(*oldPose), CHARAFADE_TIME);
  character->FadeIn();
  SafeSetActive(character->pauseGo, false);
  pose->SetActive(true);
  character->pauseGo = pose;
}

void StoryDemoManager::CmdCharacterOut(const TalkData& data) {
  if (const auto entry = mCharacterDict.extract(KeyOf(data))) entry.mapped().Leave();
}

// Says one line and returns when the player has moved on from it. The first push only completes
// the typing; another one dismisses the line.
Task<> StoryDemoManager::CmdText(TalkData data) {
  // A change of speaker closes the balloon, so that it pops up anew for the next one. Further
  // lines by the same speaker only resize it.
  if (std::exchange(mLastTakerID, KeyOf(data)) != KeyOf(data)) mArea->FukidasiDeactive();
  const std::string line = LocalizeManager::GetWording(TextOf(data, 2));
  const Vector2 size = co_await mArea->Measure(line);
  mArea->FukidasiActive(static_cast<Define::Story::FUKIDASHI_KIND>(IntOf(data, 1)), size);
  // Looked up after the wait for the measurement, and used without another wait, so the pointer
  // holds. The tail can be placed only now, as `FukidasiActive` has just set which kind of balloon
  // it belongs to.
  if (const TalkChatacter* speaker = CharacterOf(data)) {
    mArea->NameChange(speaker->name);
    mArea->FukidashiSetPos(speaker->rootGo->transform().localPosition().x);
    speaker->Hop();
  }

  const Ref<TypeText> typewriter = mArea->typeText;
  typewriter->text().SetText(line);
  typewriter->Play();
  // Forgets a push from before this line, which would otherwise cut the typing short at once.
  mNextPushed = false;
  NextButton->SetActive(true);
  while (typewriter->isPlaying() && !mNextPushed) co_await NextFrame();
  typewriter->Stop();
  // Whether the typing ended or was cut short, the whole line shows from here on.
  typewriter->SetProgress(1);

  // Without this, the push that completed the typing would also dismiss the line. One that comes
  // while the balloon is still opening does count.
  mNextPushed = false;
  while (mArea->IsBalloonAnimePlaying()) co_await NextFrame();
  mArea->TextArrowStart();
  co_await WaitForNext();
  mArea->TextArrowFinish();
}

void StoryDemoManager::CmdTextFlush(const TalkData&) {
  mArea->NameChange("");
  mArea->typeText->text().SetText("");
}

// Forgetting the speaker makes the next line with a key count as a change of speaker.
void StoryDemoManager::CmdWindowOff(const TalkData&) {
  mArea->FukidasiDeactive();
  mLastTakerID.clear();
}

// The key and address are taken by value because they must last through the load. The old object
// under the key goes only once the prefab is there, so a failed load returns null and changes
// nothing.
Task<Ref<SceneObject>> StoryDemoManager::PutOnStage(StageObjects* objects, std::string key, std::string address) {
  const auto prefab = co_await ResManager::Instance().Load<Prefab>(address);
  if (!prefab) co_return nullptr;
  TakeOffStage(*objects, key);
  co_return (*objects)[key] = ResManager::InstantiateGameObject(prefab, mArea->transform());
}

Task<> StoryDemoManager::CmdEmotionIn(TalkData data) {
  const auto mark = co_await PutOnStage(&mEmotionDict, KeyOf(data), Format(EMOTIONICON_FORMAT, IntOf(data, 1)));
  if (!mark) co_return;
  mark->transform().SetLocalPosition(VectorOf(data, 2));
  mark->transform().SetLocalScale(VectorOf(data, 3));
  mark->transform().SetLocalEulerAngles({0, 0, FloatOf(data, 4)});
}

void StoryDemoManager::CmdEmotionOut(const TalkData& data) { TakeOffStage(mEmotionDict, KeyOf(data)); }

// Returns as soon as the fade has started, so the story runs on while the object appears.
Task<> StoryDemoManager::CmdPrefabIn(TalkData data) {
  const auto object = co_await PutOnStage(&mPrefabDict, KeyOf(data), TextOf(data, 1));
  if (!object) co_return;
  object->transform().SetLocalPosition(VectorOf(data, 2));
  // A backdrop that covers the whole screen stills what it hides once nothing of that shows through.
  const Ref<ScreenCover> cover = object->GetComponent<ScreenCover>();
  if (const float seconds = FloatOf(data, 3); seconds > 0) {
    GroupOf(*object)->SetAlpha(0);
    const Tween fade = GroupOf(*object)->TweenFade(1, seconds);
    if (cover) fade.OnComplete(Bind(cover, [cover] { cover->Cover(); }));
  } else if (cover) {
    cover->Cover();
  }
}

void StoryDemoManager::CmdPrefabOut(const TalkData& data) { TakeOffStage(mPrefabDict, KeyOf(data), FloatOf(data, 1)); }

// The picture is loaded first, so that no empty frame comes up without one. The command lasts
// until the picture has developed: with both parts in the frame, 2.5 seconds of travel and pauses
// plus the index, so 5.5 for index 3.
Task<> StoryDemoManager::CmdPhotoIn(TalkData data) {
  const int storyId = Data::UserData::Instance().mStoryDemos->PlayingStoryID;
  const auto picture = co_await PhotographManager::Instance().LoadStoryPicture(storyId, IntOf(data, 1));
  if (!picture) co_return;
  const auto frame =
      co_await PutOnStage(&mPhotoDict, KeyOf(data), AssetAddress(AddressableKeyEnum::TalkRawPolaroid).text);
  // The photograph's index is also the time that it takes to develop.
  if (frame) co_await ShowPhotograph(*frame, picture, VectorOf(data, 2), FloatOf(data, 1));
}

void StoryDemoManager::CmdPhotoOut(const TalkData& data) { TakeOffStage(mPhotoDict, KeyOf(data), FloatOf(data, 1)); }

// Clears the stage at once, without fades. Characters already leaving are no longer in the
// dictionary and finish their own fade.
void StoryDemoManager::CmdClean(const TalkData& data) {
  for (const auto& [key, character] : std::exchange(mCharacterDict, {})) character.rootGo->Destroy();
  // Goes through `TakeOffStage` instead of clearing the maps, as the objects must be destroyed and
  // their covers lifted. Each call removes the first entry, even a null one, so the loop ends.
  for (StageObjects* objects : {&mEmotionDict, &mPrefabDict, &mPhotoDict}) {
    while (!objects->empty()) TakeOffStage(*objects, objects->begin()->first);
  }
  CmdWindowOff(data);
  mArea->BgEnable(false);
}

}  // namespace jorvel
