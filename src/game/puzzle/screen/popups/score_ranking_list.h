// The strip that ranks the player and their friends on one stage. Its prefab, ScoreRankingList, is 660 x 220 and
// inactive; the popup that holds it activates it and calls `Init`.
#pragma once

#include "engine/scene/scene_object.h"
#include "game/city/time_zone.h"

namespace jorvel {

class Image;
class ScrollRect;
class Text;
namespace Jorvel_App_API {
struct RankingResponse;
}

class ScoreRankingList : public Component {
 public:
  // Without a response the player stands alone. With `crownAnime` their crown drops in.
  void Init(int stageId, Define::City::TimeZone timeZone, const Jorvel_App_API::RankingResponse* response,
            bool crownAnime);
  // Slides away, and is then emptied and hidden.
  void Close();

  static void Describe(ComponentFields<ScoreRankingList>& f);

 private:
  struct FirendRankingItemData {
    std::string name;
    int score = 0;
    int iconid = 0;
    bool me = false;
  };

  Task<> MakeListItems(bool crownAnime);
  void ShowCursors(Vector2 position);

  Ref<Transform> mContent;
  Ref<ScrollRect> mScrollRect;
  Ref<Text> mMyScoreNum;
  Ref<Image> mCursorL;
  Ref<Image> mCursorR;

  std::vector<FirendRankingItemData> mDatas;
  bool mNeedCursor = false;
  std::optional<Vector2> mBasePos;
  Routine mMakeListItems;
};

class ScoreRankingListItem : public Component {
 public:
  void SetData(const std::string& userName, int score, int iconId, int rank, bool me, bool anime);

  static void Describe(ComponentFields<ScoreRankingListItem>& f);

 private:
  Ref<Image> mIcon;
  Ref<Text> mUserName;
  Ref<Text> mScore;
  std::array<Ref<Image>, 3> mRankImages;
  Ref<Text> mRankNum;
};

}  // namespace jorvel
