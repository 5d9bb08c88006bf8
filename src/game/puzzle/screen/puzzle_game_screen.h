// What lies behind the board: the stage's backdrop, and the player's partner, who reacts to the play.
#pragma once

#include "engine/scene/scene_object.h"
#include "game/core/define/anime.h"

namespace jorvel {

class Partner;
class PuzzleGame;

class PuzzleGameScreen : public Component {
 public:
  using Anime = Define::Anime::PATNER_ANIMIDX;

  static constexpr int PARTNER_MIN_ORDER = 70;

  // That of the stage being played.
  static int StageBgId();

  bool IsLoading() const { return mLoading || mLoadingBg; }
  // Starts the partner's idling, for a new stage.
  void Init();
  // Both call back also when the picture cannot be loaded; the old one then stays.
  void ChangeBg(int bgId, Callback<> finished = {});
  void ChangePartner(int partnerId, Callback<> finished = {});
  void OnSafeAreaChange(Rect safeArea);
  void Unload();

  // The two idles in turn, or fretting when few moves are left.
  void PartnerWaitAnime(bool force, bool forceNormal);
  void ChangePartnerAnime(Anime anime, Callback<const std::string&> onClipEnd = {}, bool force = false);
  void PartnerCrushAnime();
  void PartnerItemUseAnime() { ChangePartnerAnime(Anime::ITEM, BackToIdle()); }
  void PartnerWinAnime() { ChangePartnerAnime(Anime::WIN); }
  void PartnerLoseAnime() { ChangePartnerAnime(Anime::LOSE); }
  void PausePartnerAnime(bool pause);

  static void Describe(ComponentFields<PuzzleGameScreen>& f);

  // The progress road borrows the backdrop and the partner, and gives them back to these.
  Ref<SceneObject> mPartnerBgParent;
  Ref<SceneObject> mPartnerParent;
  Ref<SceneObject> mPartnerBg;
  Ref<Partner> mPartner;

 private:
  void Awake() override;
  void Start() override { StartRoutine(LoadFirst()); }
  Task<> LoadFirst();
  Task<> LoadBg(int bgId, Callback<> finished);
  Task<> LoadPartner(int partnerId, Callback<> finished);
  const Callback<const std::string&>& BackToIdle();

  Ref<PuzzleGame> mPG;
  Vector3 mFirstPartnerBgParentPos{};
  Vector3 mFirstPartnerParentPos{};
  Vector3 mSafeAreaAfterPartnerBgPos{};
  bool mLoading = true;
  bool mLoadingBg = true;
  int mNowBgid = -1;
  std::string mBgAtlasAddress;
  int mIdleAnimeCounter = 0;
  Callback<const std::string&> mBackToIdle;
};

}  // namespace jorvel
