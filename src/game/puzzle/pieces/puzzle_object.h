// One piece on the board: a colour, a special, an obstacle or a gimmick. Nobody changes its state directly. They send a
// request, and the piece carries it out once its wait has run down, reporting counts, scores and further hits to the
// game. A second, independent state machine makes it fall.
//
// The game owns every piece and reuses it: a pointer stays safe for the game's life, but once `mDestroyed` is set it
// may come back as another piece in the same step.
#pragma once

#include <functional>
#include <memory>

#include "game/master/stages/puzzle_object_datas.h"
#include "game/puzzle/board/puzzle_board.h"
#include "game/puzzle/pieces/puzzle_object_view.h"

namespace jorvel {

class PuzzleGame;
struct Blast;

class PuzzleObject {
 public:
  using PuzzleObjectData = PuzzleObjectDatas::PuzzleObjectData;
  using PO_ANIMIDX = Define::Anime::PO_ANIMIDX;
  using MBCRUSH_BONUS_KIND = Define::Puzzle::MBCRUSH_BONUS_KIND;

  enum class STATE {
    BIRTH,
    STAY,
    CHANGEWAIT,
    CHANGE,
    CHANGEAFTERWAIT,
    MATERIALWAIT,
    MATERIAL,
    CRUSHWAIT,
    CRUSH,
    CAPTUREDCRUSHWAIT,
    CAPTUREDCRUSH,
    SPMIXWAIT,
    SPMIX,
    SPMIXAFTERWAIT,
    COLLECTWAIT,
    COLLECT,
    SHUFFLEWAIT,
    SHUFFLE,
    WAIT,
    DESTROYWAIT,
  };
  enum class MOVE_STATE { STAY, MOVE, MOVEEND };

  // What every request says about its cause.
  struct CrushInfo {
    // The tap or special that started it all, and its cell. Scores of one trigger are shown as one number.
    int mTrgID = 0;
    Vector2Int mTrgPos{};
    // The blast, and the cell of the piece that it hits.
    int mCrushID = 0;
    Vector2Int mCrushPos{};
    CRUSHREASON mCrushReason{};
    // On top of the kind's own score.
    int mCrushScore = 0;
    // The kind whose crush beside the piece is the cause.
    PO_KIND mSideCrushKind{};
    // The pieces whose scores are shown together with this one's.
    std::shared_ptr<const PieceList> mScoreTimmingPOs;
    bool mIsNeedTextEffect = false;
  };

  struct KindChange {
    PO_KIND kind{};
    float wait = 0;
    // Drops a bird or moves form, which then takes effect.
    bool formReset = true;
    bool anime = true;
    int score = 0;
    float afterWait = 0;
  };

  static constexpr float MATERIAL_MOVE_TIME = 0.35f;
  static constexpr float STRIPE_BONUS_EFFECT_DELAYTIME = 0.25f;
  static constexpr float BOMBSTRIPE_BONUS_EFFECT_DELAYTIME = 0.5f;
  static constexpr float SPRING_MAX_MAGNITUDE = 50;
  static constexpr std::array RirivoBallxStripeTbl{PO_KIND::MISSILE_H, PO_KIND::MISSILE_V};
  static constexpr std::array RirivoBallxBombTbl{PO_KIND::BOMB};

  explicit PuzzleObject(PuzzleGame& game) : mPG(&game) {}

  // Nothing of an earlier life remains.
  void Init(PO_KIND kind, PO_FORM form, Vector2Int pos, PO_LAYER layer, float birthDelay);
  // One model step.
  void Update(float deltaTime);

  PuzzleGame& Game() const { return *mPG; }
  PO_KIND Kind() const { return mKind; }
  // As another kind, the piece can be counted again.
  void SetKind(PO_KIND kind);
  PO_FORM Form() const { return mForm; }
  const PuzzleObjectData& Data() const { return *mData; }
  STATE State() const { return mState; }

  bool IsColor() const { return IsKind(PO_KIND::COLOR_R, PO_KIND::COLOR_P); }
  bool IsSPKind() const { return IsKind(PO_KIND::MISSILE_H, PO_KIND::MIRRORBALL_P); }
  bool IsSPForm() const { return mForm != PO_FORM::NORMAL; }
  bool IsSP() const { return IsSPKind() || IsSPForm(); }
  bool IsClickSpecialPO() const { return IsSPKind(); }
  bool IsCapture() const { return IsKind(PO_KIND::CAGE1, PO_KIND::CAGE2); }
  bool IsCrayon() const { return IsKind(PO_KIND::CRAYON_3_SAME, PO_KIND::CRAYON_6_DIFF); }
  bool IsBanana() const { return mKind == PO_KIND::BANANA_X2Y2; }
  bool IsBubbleMaker() const { return IsKind(PO_KIND::BUBBLE_MAKER1, PO_KIND::BUBBLE_MAKER2); }
  bool IsColorWoodBox() const { return IsKind(PO_KIND::COLOR_WOODBOX_R_1, PO_KIND::COLOR_WOODBOX_P_3); }
  bool IsColorJamCookie() const { return IsKind(PO_KIND::COLOR_JAMCOOKIE_R_1, PO_KIND::COLOR_JAMCOOKIE_P_3); }
  bool IsPresentCarnivalBox() const { return IsKind(PO_KIND::PCBOX1, PO_KIND::PCBOX3); }
  bool ExistCrayonColor(PO_KIND color) const;

  // Not falling.
  bool IsStop() const { return mMoveState == MOVE_STATE::STAY; }
  // Not busy with a request.
  bool IsStayState() const { return mState == STATE::STAY; }
  bool IsStay() const { return IsStayState() && IsStop(); }
  bool IsSPMixState() const { return mState >= STATE::SPMIXWAIT && mState <= STATE::SPMIXAFTERWAIT; }
  bool IsAddtiveDamageable() const { return IsStop() && (mState == STATE::CRUSHWAIT || mState == STATE::CRUSH); }
  bool IsNoClickTimerExist() const { return mNoClickTimer > 0; }
  bool CanLink() const { return mData->isLinkable && IsStop(); }
  // The bird power may give it the bird form.
  bool CanFennickMakeTarget() const { return IsStay() && IsColor() && !IsSP(); }
  // A bird may fly at it.
  bool CanFennickTarget() const;

  // The requests. The two crushes are taken only by a piece at rest whose kind minds that reason, once for each blast
  // and cell; an `additive` hit on a piece that is already being hit waits its turn. The others override any state.
  // The cell stays taken for `afterWait` once the piece has gone.
  bool OnCrushRequest(const CrushInfo& hit, float wait, float afterWait, bool additive = true);
  // Only the cage over the piece takes the hit.
  bool OnCapturedCrushRequest(const CrushInfo& hit, float wait);
  void OnChangeKindRequest(const CrushInfo& cause, const KindChange& change);
  void OnChangeFormRequest(PO_FORM form, CRUSHREASON reason, float wait, bool anime = true);
  // Becomes a special, with a stripe on top unless `bonus` is NORMAL, and fires `crushWait` later.
  bool OnChangeKindAndCrushRequest(const CrushInfo& cause, PO_KIND kind, MBCRUSH_BONUS_KIND bonus, float wait,
                                   float crushWait);
  // Flies to `target` and is used up. Its cell stays taken while `bind` is combining.
  void OnMaterialRequest(const CrushInfo& cause, Vector3 target, float wait, float afterWait,
                         const PuzzleObject* bind = nullptr);
  void OnSPMixRequest(const CrushInfo& cause, PO_SPMIXKIND kind, PO_KIND mirrorBallColor);
  void OnCollectRequest(int trigger, Vector2Int triggerPos, int score, float wait);
  // Flies to the middle of the board and back.
  void OnShuffleRequest(float wait, std::function<void()> finished);

  // Starts a new piece on its way in from a spawn point.
  void SetFirstMoveInfo(const Define::Puzzle::MoveInfo& step);
  // Pushes the picture aside; it springs back.
  void SetSpring(Vector3 velocity);
  Vector3 DisplayPosition() const { return localPosition + mSpringPosition + mBoundPosition; }

  // The view, which may be null. Without one, all of these do nothing.
  PuzzleObjectView* GO() const { return mGO; }
  void SetGO(PuzzleObjectView* view);
  void DetachGO();
  bool Display() const { return mGO && mGO->IsShown(); }
  void SetDisplay(bool shown);
  void DefaultDisplay();
  void ResetDisplay();
  void ChangePic(PO_PICFORM form);
  void PreSPMixEffect(bool enable);
  PO_ANIMIDX GetNowAnime() const { return mGO ? mGO->GetNowAnime() : PO_ANIMIDX::NONE; }
  bool IsWaitAnime() const;
  // When nothing is shown, `finished` is called at once.
  void ChangeAnime(PO_ANIMIDX index, Callback<> finished = {}, bool force = false);
  // Goes back to the wait animation afterwards.
  void PlayAnimeOnce(PO_ANIMIDX index, bool force = false);
  void ChangeWaitAnime(bool force = false);
  void ChangeAppealAnime() { PlayAnimeOnce(PO_ANIMIDX::APPEAL); }

  Vector2Int mBoardPos{};
  PO_LAYER mLayer{};
  // In board units.
  Vector3 localPosition{};
  // The crayons that still stand, and the bananas.
  Define::Puzzle::KindList mCrayonColors;
  int mHp = 0;
  // A bubble maker is working.
  bool mFunctionEnable = true;
  // It has been counted as crushed.
  bool mCrushed = false;
  bool mDestroyed = false;

 private:
  // A glide of the shuffle.
  struct Glide {
    Vector3 from{};
    Vector3 to{};
    float elapsed = 0;
    void (PuzzleObject::*arrived)() = nullptr;
  };

  bool IsKind(PO_KIND first, PO_KIND last) const { return Define::Puzzle::IsBetween(mKind, first, last); }
  void InitCrayons();

  // puzzle_object_states.cpp
  bool Minds(CRUSHREASON reason) const;
  bool TakeDamageID(const CrushInfo& hit);
  void Begin(STATE state, float wait);
  void ChangeState(STATE state);
  void ChangeStateNextProccess(STATE state) { mState = state; }
  void RunState(float deltaTime);
  void StateBirth(float deltaTime);
  void StateStay(float deltaTime);
  void StateChangeWait();
  void StateChange();
  bool ShowChange();
  void StateMaterialWait();
  void StateMaterial();
  void StateCapturedCrush();
  void StateCollectWait();
  void StateShuffleWait();
  void StateShuffle();
  void ArriveInMiddle();
  void ArriveHome();
  void MovePiece(Vector3 target, void (PuzzleObject::*arrived)());
  void UpdateGlide(float deltaTime);
  void ApplyFormBonus();

  void AddCrushNum();
  void AddCrushScore();
  void AddScore(int score, int trigger, Vector2Int cell);
  void FlyToGoal();

  // puzzle_object_crush.cpp
  void StateCrush();
  void CrushMissile();
  void CrushBomb();
  void CrushMirrorBall();
  void CrushObstacle();
  void CrushColoredObstacle();
  void CrushFlower();
  void CrushDandelion();
  void CrushCrayon();
  void CrushBubbleMaker();
  void CrushBanana();
  void CrushPresentBox();
  void CrushPlainPiece();
  void CountOnePart();
  void FinishPart(bool partsLeft);
  void Degrade();
  void Vanish(float after);
  Blast NewBlast(float delay, float fallWait) const;
  Blast SameBlast(float fallWait) const;

  // puzzle_object_mix.cpp
  void StateSPMix();
  float FireSPMix(Blast blast);
  void FireMirrorBallMix(std::span<const PO_KIND> kinds, bool bonus, AddressableKeyEnum sound);
  void CrushSPMix_StripexStripeBonus(const Blast& blast);
  void CrushSPMix_BombxStripeBonus(const Blast& blast);
  void CrushSPMix_BombxBombBonus(const Blast& blast);
  void FireBonusStripe(const Blast& blast, int distance, bool needsPlayableLine);

  // puzzle_object_fall.cpp
  void MoveStateStay();
  void MoveStateMove(float frames);
  bool GetMoveTargetCheck();
  void StartMove();
  void TakeLandingCell();
  void MakeMoveInfoDetailList();
  void BeginSegment();
  void EndMove();
  void UpdateBound(float frames);
  void UpdateSpring(float frames);

  // puzzle_object_effects.cpp. None does anything without a view, or while the bonus is skipped.
  bool ShowsEffects() const;
  void PlayEffect(AddressableKeyEnum effect, Vector3 position, AddressableKeyEnum sound, float degrees = 0) const;
  Vector3 CellPosition() const { return PuzzleBoard::GetDefaultCoords(mBoardPos); }
  void MakeCrushEffect() const;
  void MakeChangeEffect(bool sound) const;
  void MakeChangeSPPieceEffect() const;
  void MakeStripeEffect(bool horizontal, bool sound) const;
  void MakeStripeBonusEffect(bool horizontal, Vector2Int cell, float delay) const;
  void MakeBombAndStripeEffect(bool horizontal) const;
  void MakeBombEffect() const;
  void MakeMirrorBallEffect(PO_KIND kind, bool sound) const;
  void MakeSPMixEffect() const;
  void MakeMaterialEffect() const;
  void MakeCollectEffectS() const;
  void MakeCollectEffect() const;
  void MakeBarrierMakerEffect(Vector2Int target) const;
  void MakePotPointEffect() const;
  void MakeGetPCBoxEffect() const;
  // When each point reaches the counter.
  std::vector<float> MakeEventPointEffect(int points) const;

  PuzzleGame* mPG;
  PuzzleObjectView* mGO = nullptr;
  const PuzzleObjectData* mData = nullptr;
  PO_KIND mKind{};
  PO_FORM mForm{};

  STATE mState = STATE::BIRTH;
  bool mStateChange = false;
  float mBirthDelayTimer = 0;
  float mWaitTimer = 0;
  float mNoClickTimer = 0;
  float mCrushAfterWaitTimer = 0;
  CrushInfo mCrushInfo;
  std::vector<CrushInfo> mAddtiveCrushInfos;
  std::vector<int> mDamageIDs;

  // The change under way.
  PO_KIND mFeatureKind{};
  PO_FORM mFeatureForm{};
  int mChangeScore = 0;
  bool mChangeAnime = true;
  bool mChangeAndCrush = false;
  float mChangeAndCrushTimer = 0;
  float mChangeAfterTimer = 0;
  MBCRUSH_BONUS_KIND mCrushBonusKind{};

  Vector3 mMatEffectTargetPos{};
  PO_SPMIXKIND mSPMixKind{};
  PO_KIND mSPMixMirrorBallColor{};
  const PuzzleObject* mSPMixBind = nullptr;
  Glide mGlide;
  std::function<void()> mShuffleFinishCallback;
  // Back to the waiting animation after one played once, and to rest after that; kept, as they come again and again.
  Callback<> mBackToWait;
  Callback<> mToRest;

  // The fall.
  MOVE_STATE mMoveState = MOVE_STATE::STAY;
  // False once a request has taken the piece.
  bool mIsMovable = true;
  uint64_t mBlockedAtRevision = 0;
  float mVelocity = 0;
  bool mVelocityAdjustedFrame = false;
  std::vector<Define::Puzzle::MoveInfo> mMoveInfoList;
  std::vector<Define::Puzzle::MoveInfoDetail> mMoveInfoDetailList;
  size_t mNextSegment = 0;
  Define::Puzzle::MoveInfoDetail mPlayingMoveInfoDetail;
  Vector2 mMoveVector{};
  float mMoveTgDist = 0;
  float mMoveDist = 0;

  bool mBoundFlag = false;
  GRAVITY_DIR mBoundGrv{};
  Vector3 mBoundPosition{};
  Vector3 mBoundVelocity{};
  bool mSpringFlag = false;
  Vector3 mSpringPosition{};
  Vector3 mSpringVelocity{};
};

}  // namespace jorvel
