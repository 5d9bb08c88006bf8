// The rows of the city list: one record a city, the list that feeds them to a horizontal, recycling scroll view, and
// the row that draws one. A row is handed its record each time the view places it, so it redraws only when the city
// changes; `Refresh` makes it draw the record again when the numbers have changed under the same city.
#pragma once

#include <functional>

#include "engine/async/observable.h"
#include "game/city/time_zone.h"
#include "game/core/containers/serializable_dictionary.h"
#include "game/core/define/jorvel_enums.h"
#include "game/core/scene/posture.h"
#include "game/ui/scroll/scroll_canvas.h"

namespace jorvel {

class CanvasGroup;
class Graphic;
class Image;
class Material;
class ScrollPositionController;
class Selectable;
class Sprite;
class Text;

namespace JORVEL {
class Button;
}

using CityAimMap = std::map<Define::Jorvel::Aim, int>;
// The handler of a zone button: the city, the zone, and whether that zone may be entered.
using CityTransitionHandler = std::function<void(int, Define::City::TimeZone, bool)>;

// What one row shows.
struct CityListCellItem {
  using Zone = Define::City::TimeZone;

  struct PartnerEntry {
    std::shared_ptr<Sprite> icon;
    std::shared_ptr<Sprite> picture;
    bool owned = false;
  };
  struct StoryDemoEntry {
    std::shared_ptr<Sprite> icon;
    int storyId = 0;
    std::function<void(int)> onTap;
  };

  int CityId = -1;
  std::shared_ptr<Sprite> Flag;
  // In partner-id order, at most nine.
  std::vector<PartnerEntry> Partner;
  // In the story table's order.
  std::vector<StoryDemoEntry> StoryDemo;
  // The city's missions: closed, and in all.
  CityAimMap Todo;
  // By zone: stars held, and three a stage.
  std::map<Zone, CityAimMap> Star;
  // By zone: stages cleared, and in all.
  std::map<Zone, CityAimMap> Progress;
  std::map<Zone, bool> CanTransition;
  std::map<Zone, CityTransitionHandler> OnClickTransitionButton;
};

// The list: records by row index, handed to the scroll view in key order.
class CityListCellController : public ScrollCanvas<CityListCellItem> {
 public:
  int CreateCount() const { return static_cast<int>(m_CityData.size()); }
  // The data index of the row that has come to the centre.
  Observable<int> OnSelect() const;

  void UpdateCell();
  // A key that is present keeps its record.
  void AddCityData(const std::map<int, CityListCellItem>& data);
  void ClearCell();
  void JumpTo(float index);
  void ScrollTo(float index);
  // Has every row that shows a city draw its record again.
  void RefreshCells();

  const std::map<int, CityListCellItem>& CityData() const { return m_CityData; }

  static void Describe(ComponentFields<CityListCellController>& f);

 private:
  void Start() override;

  Ref<ScrollPositionController> m_ScrollPositionController;
  std::map<int, CityListCellItem> m_CityData;
};

// One row: the city's name and flag, its partners, its story scenes, its missions, and a block for each zone.
class CityListScrollItem : public ScrollCanvasCell<CityListCellItem> {
 public:
  using Zone = Define::City::TimeZone;

  // The day or the night block of a row.
  struct TimeZoneInfo {
    void Init();
    void UpdateContents(const CityAimMap& star, const CityAimMap& stage, bool can_transition, bool has_open,
                        std::function<void()> on_click);
    Observable<> OnClickTransitionButton() const;
    bool IsInit = false;

    static void Describe(ComponentFields<TimeZoneInfo>& f);

    Ref<Text> m_ProgressStarText;
    Ref<Text> m_ProgressStageText;
    Ref<Image> m_CompleteImage;
    Ref<JORVEL::Button> m_TransitionButton;
    std::vector<Ref<Image>> m_TransitionLockImage;
    std::vector<Ref<SceneObject>> m_TransitionCloseObject;
    // The colours that the button's graphics had at the start; a text keeps its face and outline.
    std::map<Ref<Graphic>, Color> m_DefaultButtonColor;
    std::map<Ref<Text>, std::pair<Color, Color>> m_DefaultTextColor;
    Subscription m_ButtonClickDisp;
  };

  // One partner slot.
  struct AcquirePartnerInfo {
    bool Init(int id, const Types::Posture& offset);
    void Select();
    void Deselect();
    void SetIconSprite(std::shared_ptr<Sprite> sprite, Color colour, float gray_level01);
    void SetActive(bool flag);
    Observable<int> OnClick() const;
    int Id = -1;

    static void Describe(ComponentFields<AcquirePartnerInfo>& f);

    Ref<JORVEL::Button> m_Button;
    Ref<Image> m_Icon;
    Ref<Transform> m_TweenRoot;
    Ref<SceneObject> m_Root;
    Vector3 m_DefaultPos{0};
    Vector3 m_DefaultAngle{0};
    Vector3 m_DefaultScale{1};
    Vector3 m_SelectPos{0};
    Vector3 m_SelectAngle{0};
    Vector3 m_SelectScale{0};
    std::shared_ptr<Material> m_Mat;
    int m_TweenId = -999;

   private:
    void TweenTo(Vector3 position, Vector3 angles, Vector3 scale);
  };

  // A posture that the prefab writes as a map of its three parts.
  struct OffsetPosture : Types::Posture {
    static void Describe(ComponentFields<OffsetPosture>& f);
  };

  using TimeZoneDict = SerializableDictionary<Zone, TimeZoneInfo>;

  int CityID = -1;

  void UpdateContent(const CityListCellItem& itemData) override;
  void UpdatePosition(float position, float ratio) override;
  void SetVisible(bool visible) override;
  // Draws the record even when it is of the city that the row shows already.
  void Refresh(const CityListCellItem& itemData);
  void SwapPartner(int index, bool immediate, bool autoswap);

  int SelectingPartnerIndex() const { return m_SelectingPartnerIndex; }

  static void Describe(ComponentFields<CityListScrollItem>& f);

 private:
  void Awake() override;
  void Draw(const CityListCellItem& itemData);
  void DrawPartners(const CityListCellItem& itemData);
  void DrawStories(const CityListCellItem& itemData);
  void swap(int index, bool immediate);
  Task<> AutoSwap(int index, bool immediate, bool autoswap);

  Ref<Text> m_CountryNameText;
  std::vector<Ref<Image>> m_CountryFlagImage;
  Ref<Image> m_PartnerSampleImage;
  Ref<Image> m_PartnerSampleFadeImage;
  std::vector<AcquirePartnerInfo> m_PartnerAcquireInfo;
  OffsetPosture m_PartnerSelectOffsetPosture;
  float m_PartnerAutoSwapTime = 10;
  std::vector<Ref<JORVEL::Button>> m_StoryDemoIconButton;
  Ref<Text> m_TodoProgressText;
  Ref<Image> m_TodoCompleteImage;
  TimeZoneDict m_TimeZoneInfo;
  Ref<Image> m_MissionCompleteImage;
  std::vector<Ref<Graphic>> m_WindowMask;
  Color m_WindowMaskColor{1, 1, 1, 0.75f};

  CancellationSource m_AutoSwapPartnerCTSource;
  Subscriptions m_RxDisposable;
  std::map<int, std::shared_ptr<Sprite>> m_CachedSprite;
  std::vector<int> m_PartnerCacheSpriteIndices;
  int m_SelectingPartnerIndex = -1;
  Ref<CanvasGroup> m_CanvasGroup;
  bool m_IsHide = true;
  std::vector<std::shared_ptr<Material>> m_StoryDemoIconMaterial;
};

// A plain row with a click stream, for lists other than the city list popup's.
class CityListItem : public Types::ComponentEx {
 public:
  using Zone = Define::City::TimeZone;
  using TimeZoneText = SerializableDictionary<Zone, Ref<Text>>;

  Observable<int> OnClick() const { return m_OnClick; }
  void OnUpdateItem(int id, const std::string& city_name, std::shared_ptr<Sprite> flag,
                    const std::vector<std::shared_ptr<Sprite>>& partner_icon, const std::map<Zone, int>& max_stage_num,
                    const std::map<Zone, int>& cleared_stage, const std::map<Zone, int>& possess_star, bool is_jorvel);

  static void Describe(ComponentFields<CityListItem>& f);

 private:
  void OnDestroy() override;

  Ref<Selectable> m_SelectTarget;
  Ref<Image> m_FlagImage;
  Ref<Text> m_CityName;
  Ref<Image> m_PartnerIconBase;
  Ref<Transform> m_PartnerCloneParent;
  TimeZoneText m_StageText;
  TimeZoneText m_StarText;
  Ref<Text> m_JorvelStageText;
  Subject<int> m_OnClick;
  std::vector<Ref<SceneObject>> m_CachePartnerIcon;
  int m_CityID = 0;
  Subscriptions m_Disposable;
};

}  // namespace jorvel
