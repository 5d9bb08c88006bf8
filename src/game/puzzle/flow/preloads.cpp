/*
 * Holds the lists that the scene's start-up walks through, and loads nothing itself. The sounds
 * are fetched one after another, the effects all together, and the pooled entries are made in
 * slices over several frames. In the pooled list a repeated key is intended, as each repeat stands
 * for one more instance.
 */
#include "game/puzzle/flow/preloads.h"

namespace jorvel::PuzzlePreloads {

using enum AddressableKeyEnum;

// Written out one by one because the numbers have gaps: 094 and 095 are left out, and 127 and 128
// follow 097.
Keys PreloadSeTable() {
  return {JV_SE_046, JV_SE_047, JV_SE_048, JV_SE_049, JV_SE_050, JV_SE_051, JV_SE_052, JV_SE_053, JV_SE_054,
          JV_SE_055, JV_SE_056, JV_SE_057, JV_SE_058, JV_SE_059, JV_SE_060, JV_SE_061, JV_SE_062, JV_SE_063,
          JV_SE_064, JV_SE_065, JV_SE_066, JV_SE_067, JV_SE_068, JV_SE_069, JV_SE_070, JV_SE_071, JV_SE_072,
          JV_SE_073, JV_SE_074, JV_SE_075, JV_SE_076, JV_SE_077, JV_SE_078, JV_SE_079, JV_SE_080, JV_SE_081,
          JV_SE_082, JV_SE_083, JV_SE_084, JV_SE_085, JV_SE_086, JV_SE_087, JV_SE_088, JV_SE_089, JV_SE_090,
          JV_SE_091, JV_SE_092, JV_SE_093, JV_SE_096, JV_SE_097, JV_SE_127, JV_SE_128};
}

Keys Effects() { return {Ef_ChangePiece, Ef_Missile, Ef_MissileBonus, Ef_Bomb, Ef_MissileBomb, Ef_BombxBomb}; }

// The groups come to 480 + 40 + 10 + 39 + 7 = 576 entries, and a chance stage adds 2. Changing a
// count changes how many frames the start-up spends on the pools.
Keys PooledEffects(bool chanceStage) {
  Keys all;
  // Appends the whole group again and again, so its kinds alternate and a slice of the list holds
  // a mix of them.
  const auto add = [&](int times, const Keys& group) {
    for (int i = 0; i < times; ++i) all.insert(all.end(), group.begin(), group.end());
  };
  add(30, {Ef_Explosion_PieceCrashColorRed, Ef_Explosion_PieceCrashColorGreen, Ef_Explosion_PieceCrashColorBlue,
           Ef_Explosion_PieceCrashColorYellow, Ef_Explosion_PieceCrashColorOrange, Ef_Explosion_PieceCrashColorPurple,
           Ef_Explosion_Cage, Ef_Explosion_WoodenBox, Ef_Explosion_JamCookie, Ef_Explosion_SoapBubble, Ef_ChangePiece,
           PuzzleObjectGOEffect, Fennick, Ef_SpecialPieceUnion, PuzzleScoreNums, PuzzleLinkScoreNums});
  add(10, {Ef_Missile, Ef_Bomb, EF_BombandMissileSide, EF_BombandMissileVertical});
  add(5, {Ef_WillOtheWisp2, Ef_ChangePiece2});
  add(3,
      {EF_MirrorBallSingleMasterColorRed, EF_MirrorBallSingleMasterColorGreen, EF_MirrorBallSingleMasterColorBlue,
       EF_MirrorBallSingleMasterColorYellow, EF_MirrorBallSingleMasterColorOrange, EF_MirrorBallSingleMasterColorPurple,
       EF_MissileFK, Ef_MissileBonus, Ef_MakeFKPO, Ef_TextEffect00, Ef_TextEffect01, Ef_TextEffect02, Ef_TextEffect03});
  if (chanceStage) add(2, {Ef_ChanceStageBottlePiece});
  add(1, {EF_BombxMissile, Ef_BombxBomb, Ef_BombxBombPlus, EF_MirrorBallDouble, Ef_PuzzleItem01_PointCrash,
          Ef_PuzzleItem02_SideCrash, Ef_PuzzleItem03_FallCrash});
  return all;
}

}  // namespace jorvel::PuzzlePreloads
