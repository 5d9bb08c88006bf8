/*
 * Fills a share card from one finished stage. Show sets the title, sky, star sheets, stars, score
 * and best mark anew on every call, so a card can be shown again without traces of the last
 * result.
 */
#include "game/puzzle/screen/results/score_card.h"

#include "engine/prefab/fields.h"
#include "engine/text/format.h"
#include "engine/ui/text.h"
#include "game/core/text/text_extensions.h"
#include "game/puzzle/screen/time_zone_mark.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {

REGISTER_COMPONENT(ScoreCard);

void ScoreCard::Describe(ComponentFields<ScoreCard>& f) {
  f.Base<ShareCard>();
  f("mTitle", &ScoreCard::mTitle);
  f("mDay", &ScoreCard::mDay);
  f("mNight", &ScoreCard::mNight);
  f("mSpecial", &ScoreCard::mSpecial);
  f("mStarSheet", &ScoreCard::mStarSheet);
  f("mSpecialStarSheet", &ScoreCard::mSpecialStarSheet);
  f("mStars", &ScoreCard::mStars);
  f("mSpecialStars", &ScoreCard::mSpecialStars);
  f("mScore", &ScoreCard::mScore);
  f("mBest", &ScoreCard::mBest);
  f("mDaySky", &ScoreCard::mDaySky);
  f("mNightSky", &ScoreCard::mNightSky);
}

void ScoreCard::Show(const Result& result) {
  mTitle->SetText(Format(LocalizeManager::GetWording("COMMON_WIN_TITLE"), result.stageNumber));
  ShowTimeZoneMark(mDay, mNight, mSpecial, result.zone, result.specialMode);
  // Special mode outranks the zone: a special stage won at Night still gets mDaySky.
  const bool night = result.zone == Define::City::TimeZone::Night && !result.specialMode;
  SetSky(night ? mNightSky : mDaySky);
  mStarSheet->SetActive(!result.specialMode);
  mSpecialStarSheet->SetActive(result.specialMode);
  for (int place = 0; place < 3; ++place) {
    // With stars = 2, places 0 and 1 light up and place 2 goes dark. Both rows get the same count
    // in either mode.
    mStars[place]->SetActive(place < result.stars);
    mSpecialStars[place]->SetActive(place < result.stars);
  }
  mScore->SetText(ToDigitSeparator(result.score));
  mBest->SetActive(result.newBest);
}

}  // namespace jorvel
