/*
 * Turns what the player brings to a stage into changes on the board. The bonus coroutines await an
 * effect from the presenter, request staggered changes and then sleep for the seconds that the
 * helpers give back. Boosters, boost rush and the movie bonus place their pieces through Scatter,
 * while PlaceBoughtItem calls Give itself, to match each change to a flying particle. GameMain
 * holds the shared state: the chosen boosters and the watched movie are cleared at the end of the
 * routine that uses them, and the double-up check reads both, so it has to come first.
 */
#include "game/puzzle/flow/stage_bonuses.h"

#include "game/flow/game_main.h"
#include "game/puzzle/puzzle_game.h"
#include "game/puzzle/puzzle_util.h"
#include "game/shop/shop_manager.h"

namespace jorvel::StageBonuses {

using namespace Define::Item;

namespace {

enum class Gift { Stripe, Bomb, MirrorBall, Bird };
using Gifts = std::vector<Gift>;

// From one piece's change to the next, and from the last to whatever follows.
constexpr float kChangeInterval = 0.1f;
constexpr float kAfterBoosterChanges = 0.2f;
constexpr float kAfterBonusChanges = 0.3f;
constexpr float kAfterOtherBooster = 1;
constexpr float kAfterAllBoosters = 0.7f;
constexpr float kExtraMoveSeconds = 0.6f;

constexpr Vector3 kBoughtItemOrigin{-212, 240, 0};
constexpr float kBoughtItemFlight = 0.75f;

// What one win count earns in the boost rush.
struct BoostRushLevel {
  int stripes;
  int bombs;
  bool extraMove;
};
// Indexed by win count minus 1, so a count of 3 reads {2, 1, false}: two stripes, one bomb, no
// move. If the maximum grew without a new row here, the added levels would be all zero and give
// nothing.
constexpr std::array<BoostRushLevel, Define::Puzzle::BOOSTRUSH_MAX_WINCOUNT> kBoostRushLevels{
    {{1, 0, false}, {1, 1, false}, {2, 1, false}, {2, 1, true}, {2, 2, true}}};

// In random order. A piece that is still turning into an earlier gift looks plain, but is taken.
PieceList PlainPieces(const PuzzleGame& game) {
  PieceList pieces = PuzzleUtil::Shuffle(game.Board().GetCanBoosterChangeFormPOs());
  std::erase_if(pieces, [](const PuzzleObject* piece) {
    // A piece in the BIRTH state counts as well as a resting one; any other state drops out, as
    // does a destroyed piece.
    return piece->mDestroyed || !(piece->IsStayState() || piece->State() == PuzzleObject::STATE::BIRTH);
  });
  return pieces;
}

// In random order, but the first can be tapped if any can.
PieceList BirdCandidates(const PuzzleGame& game) {
  PieceList pieces;
  for (const PieceList& link : game.Links().POLinks()) {
    std::ranges::copy_if(link, std::back_inserter(pieces), &PuzzleObject::CanFennickMakeTarget);
  }
  pieces = PuzzleUtil::Shuffle(std::move(pieces));
  const auto grouped = std::ranges::find_if(pieces, [&](const PuzzleObject* piece) {
    const PieceList* link = game.Links().GetPOLink(*piece);
    return link && link->size() >= 2;
  });
  // Brings the grouped piece to the front and keeps the order of those it passes: {a, b, G, d}
  // becomes {G, a, b, d}. With no grouped piece the shuffled order stands.
  if (grouped != pieces.end()) std::rotate(pieces.begin(), grouped, grouped + 1);
  return pieces;
}

// Has no case for Gift::Bird, which would fall through to the mirror ball; Give deals with birds
// before it calls this.
PO_KIND DrawKind(const PuzzleGame& game, Gift gift) {
  if (gift == Gift::Bomb) return PO_KIND::BOMB;
  if (gift == Gift::Stripe) return PuzzleUtil::Random(0, 2) == 0 ? PO_KIND::MISSILE_H : PO_KIND::MISSILE_V;
  return Define::Puzzle::MirrorBallOf(game.Spawns().GetRandomPOKind(true));
}

// A bird is a change of form and the other gifts are a change of kind, so `trigger` has no effect
// on a bird. The call returns at once, and `wait` goes along with the request.
void Give(PuzzleObject& piece, Gift gift, CRUSHREASON reason, float wait, int trigger) {
  if (gift == Gift::Bird) return piece.OnChangeFormRequest(PO_FORM::FENNICK, reason, wait);
  const PO_KIND kind = DrawKind(piece.Game(), gift);
  // The crush number is new for each piece, while the trigger number is the caller's: Scatter
  // shares one across its batch, PlaceBoughtItem draws one per piece.
  piece.OnChangeKindRequest({.mTrgID = trigger,
                             .mTrgPos = piece.mBoardPos,
                             .mCrushID = PuzzleUtil::GetCrushUniqueNumber(),
                             .mCrushPos = piece.mBoardPos,
                             .mCrushReason = reason},
                            {.kind = kind, .wait = wait});
}

// One after another, as far as the plain pieces go. Gives the seconds over which the changes are spread.
float Scatter(PuzzleGame& game, const Gifts& gifts, CRUSHREASON reason) {
  const PieceList pieces = PlainPieces(game);
  const int trigger = PuzzleUtil::GetTriggerUniqueNumber();
  // Gifts beyond the number of plain pieces are dropped, from the end of the list.
  const size_t count = std::min(gifts.size(), pieces.size());
  for (size_t i = 0; i < count; ++i) Give(*pieces[i], gifts[i], reason, kChangeInterval * i, trigger);
  // Three gifts start at 0, 0.1 and 0.2 seconds and give 0.3, so the last one has its interval
  // too. With no gift or no piece this is 0.
  return kChangeInterval * count;
}

// `count` pieces for each of `times`, taking turns among `kinds`.
float ScatterBooster(PuzzleGame& game, const Gifts& kinds, int count, int times) {
  Gifts gifts;
  // With two kinds, a count of 3 and 2 times, this makes six gifts that alternate, three of each
  // kind. An odd total gives the first kind one more.
  for (int i = 0; i < count * times; ++i) gifts.push_back(kinds[i % kinds.size()]);
  // Logs just the part that doubling adds: a count of 3 adds 3 when doubled and 0 otherwise. It
  // sums over the boosters, which is why PreBoosterCoroutine sets it to 0 first.
  PuzzleGame::puzzleLog().puzzleitem_doubleup_addnum += count * (times - 1);
  return Scatter(game, gifts, CRUSHREASON::PREBOOSTER) + kAfterBoosterChanges;
}

// Gives the seconds that it takes to settle.
float ApplyPreBooster(PuzzleGame& game, BoosterId booster, int times) {
  using enum BoosterId;
  // Boosters that change pieces return their own time. Those that set a value or add moves break
  // out to the fixed pause, and an unknown one costs no time.
  switch (booster) {
    case BoosterMissileBomb:
      return ScatterBooster(game, {Gift::Stripe, Gift::Bomb}, BOOSTER_MISSILEBOMB_CHANGENUM, times);
    case BoosterFennickDouble: return ScatterBooster(game, {Gift::Bird}, BOOSTER_FENNICKDOUBLE_CHANGENUM, times);
    case BoosterRirivoBall: return ScatterBooster(game, {Gift::MirrorBall}, BOOSTER_RIRIVOBALL_CHANGENUM, times);
    case BoosterScoreUp: game.mScoreUpBoosterValue = BOOSTER_SCOREUP_MUL * times; break;
    case BoosterFennickCharge: game.mPuzzleFennickChargeBoosterValue = BOOSTERNAME_FENNICKCHARGE_MUL * times; break;
    case BoosterMovePlus: game.AddMoveNum(BOOSTER_MOVEPLUS_ADDNUM * times); break;
    default: return 0;
  }
  return kAfterOtherBooster;
}

// Empty for an item that is not a special for the board, which PlaceBoughtItem takes as nothing to
// place.
std::optional<Gift> GiftOf(AnyId item) {
  switch (item.id()) {
    case Id::Immediately_Fennick: return Gift::Bird;
    case Id::Immediately_Missile: return Gift::Stripe;
    case Id::Immediately_Bomb: return Gift::Bomb;
    case Id::Immediately_RirivoBall: return Gift::MirrorBall;
    default: return std::nullopt;
  }
}

}  // namespace

Task<bool> PreBoosterDoubleUpCheckCoroutine(Ref<PuzzleGame> game) {
  const GameMain& main = GameMain::Instance();
  const auto& chosen = main.mUsePuzzlePreBoosters;
  if (main.OfflineMode || GameMain::Statics().StageEditorTestPlay || main.mWatchedPuzzlePreMovie || chosen.empty()) {
    co_return false;
  }
  // The offer depends on just these three boosters, the ones that put specials on the board.
  const auto offer = ShopManager::GetSpecialOfferItem_DoubleChance(chosen.contains(BoosterId::BoosterMissileBomb),
                                                                   chosen.contains(BoosterId::BoosterFennickDouble),
                                                                   chosen.contains(BoosterId::BoosterRirivoBall));
  if (!offer) co_return false;
  Completion<bool> bought;
  game->Presenter().OpenSaleItemPopup(offer, bought);
  // Sleeps until the popup completes `bought`, whose value becomes the answer.
  co_return co_await bought;
}

Task<> PreBoosterCoroutine(Ref<PuzzleGame> game, bool doubleUp) {
  PuzzleLog& log = PuzzleGame::puzzleLog();
  // Written ahead of the early return, so the log is right for a stage without boosters too.
  log.puzzleitem_doubleup = doubleUp;
  log.puzzleitem_doubleup_addnum = 0;
  // A copy, because the loop below suspends between boosters: a change to GameMain's own container
  // during a wait would otherwise upset the iteration.
  const auto chosen = GameMain::Instance().mUsePuzzlePreBoosters;
  if (chosen.empty()) co_return;

  std::vector<Id> items;
  for (const auto& [booster, item] : chosen) items.push_back(item);
  Completion<> shown;
  game->Presenter().PlayPreBoosterAnimeEffect(doubleUp, items, shown);
  co_await shown;

  for (const auto& [booster, item] : chosen) {
    log.AddUseItem(item, 1);
    // Waits before the next booster picks its pieces, so that PlainPieces sees the board as this
    // one's changes left it.
    co_await WaitSeconds(ApplyPreBooster(*game, booster, doubleUp ? 2 : 1));
  }
  co_await WaitSeconds(kAfterAllBoosters);
  // The choice is used up here; until then the double-up check could still read it.
  GameMain::Instance().mUsePuzzlePreBoosters.clear();
}

Task<> BoostRushBonusCoroutine(Ref<PuzzleGame> game) {
  const GameMain& main = GameMain::Instance();
  // Also keeps `level` at 1 or more, which the index `level - 1` below relies on.
  if (!main.mPuzzleBoostRushValidStage || main.mPuzzleBoostRushWinCount < 1) co_return;
  const int level = std::min(main.mPuzzleBoostRushWinCount, Define::Puzzle::BOOSTRUSH_MAX_WINCOUNT);

  Completion<> shown;
  game->Presenter().PlayBoostRushAnimeEffect(shown);
  co_await shown;

  PuzzleGame::puzzleLog().boostrush_level = level;
  const BoostRushLevel& bonus = kBoostRushLevels[level - 1];
  // Bombs stand first, so when plain pieces run short it is the stripes that are lost.
  Gifts gifts(bonus.bombs, Gift::Bomb);
  gifts.insert(gifts.end(), bonus.stripes, Gift::Stripe);
  float seconds = Scatter(*game, gifts, CRUSHREASON::NONE);
  if (bonus.extraMove) {
    // The move starts once the pieces have had their time, and is added when its effect calls
    // back. At level 4 with enough plain pieces, the effect starts at 0.3 seconds and the routine
    // ends after 0.3 + 0.6 + 0.3 = 1.2.
    game->AddPuzzleInvoke(
        seconds, [game] { game->Presenter().PlayMovePlusAnimeEffect(Bind(game, [game] { game->AddMoveNum(1); })); });
    seconds += kExtraMoveSeconds;
  }
  co_await WaitSeconds(seconds + kAfterBonusChanges);
}

Task<> MovieBonusCoroutine(Ref<PuzzleGame> game) {
  using Kind = Define::Ad::PUZZLE_PRE_MOVIE_BONUSKIND;
  if (!GameMain::Instance().mWatchedPuzzlePreMovie) co_return;
  const Kind kind = GameMain::Instance().mPuzzlePreMovieBonusKind;
  PuzzleGame::puzzleLog().moviebonus = true;

  Completion<> shown;
  game->Presenter().PlayMoviewBonusAnimeEffect(kind, shown);
  co_await shown;

  // Stays empty for any other kind of bonus; Scatter then gives 0 and just the closing pause
  // remains.
  Gifts gifts;
  if (kind == Kind::BOMB) gifts = {Gift::Bomb};
  if (kind == Kind::MISSILE) gifts = {Gift::Stripe};
  co_await WaitSeconds(Scatter(*game, gifts, CRUSHREASON::NONE) + kAfterBonusChanges);
  // Cleared last, so that the bonus is given once.
  GameMain::Instance().mWatchedPuzzlePreMovie = false;
}

// Does not suspend: it schedules everything and gives back the time. For three pieces and a `wait`
// of 0, particles leave at 0, 0.1 and 0.2, the changes come at 0.75, 0.85 and 0.95, and the result
// is 1.05. An item that is no special gives 0, whatever `wait` was.
float PlaceBoughtItem(PuzzleGame& game, const ShopItemDatas::Item& item, float wait) {
  const std::optional<Gift> gift = GiftOf(item.itemid);
  if (!gift) return 0;
  const PieceList pieces = *gift == Gift::Bird ? BirdCandidates(game) : PlainPieces(game);
  for (int i = 0; i < item.num && i < std::ssize(pieces); ++i) {
    game.Presenter().MakeFlySPPOPaticle(kBoughtItemOrigin, pieces[i]->mBoardPos, wait, kBoughtItemFlight, {});
    // The flight time is added so that the piece changes as the particle reaches it.
    Give(*pieces[i], *gift, CRUSHREASON::NONE, wait + kBoughtItemFlight, PuzzleUtil::GetTriggerUniqueNumber());
    wait += kChangeInterval;
  }
  return wait + kBoughtItemFlight;
}

}  // namespace jorvel::StageBonuses
