// The frame strip of photo mode's frame choice: a row of frame icons, the no-frame entry first. The player swipes it,
// taps an icon or taps the arrows; the cell at which the row comes to rest is selected, shows its mark, and its frame
// id is published. The row is the `ScrollPositionController`'s, counted in cells, and its cells are recycled.
#pragma once

#include <optional>

#include "engine/base/ordered_map.h"
#include "engine/tween/ease.h"
#include "game/core/containers/serializable_dictionary.h"
#include "game/core/define/jorvel_enums.h"
#include "game/ui/scroll/scroll_canvas.h"

namespace jorvel {

class Image;
class ScrollPositionController;
class Sprite;
namespace JORVEL {
class Button;
}

// One entry of the strip.
struct SelectFrameCellItem {
  int FrameID = 0;
  std::shared_ptr<Sprite> FrameImage;
};

using FrameIconMap = OrderedMap<int, std::shared_ptr<Sprite>>;

// One cell: the icon and the select mark.
class PhotogramSelectFrameScrollItem : public ScrollCanvasCell<SelectFrameCellItem> {
 public:
  static constexpr int kNoData = -2;

  int FrameID() const { return m_FrameID; }
  void UpdateContent(const SelectFrameCellItem& data) override;
  void UpdatePosition(float position, float ratio) override;
  void SetVisible(bool visible) override;
  void SetSelect(bool flag);
  void Select() { SetSelect(true); }
  void Deselect() { SetSelect(false); }

  static void Describe(ComponentFields<PhotogramSelectFrameScrollItem>& f);

 protected:
  void Awake() override;

 private:
  Ref<Image> m_FrameImage;
  Ref<Image> m_SelectFrame;
  int m_FrameID = kNoData;
};

// The cells over the frame list; frames that come later are appended, whatever their ids.
class PhotogramSelectFrameCellController : public ScrollCanvas<SelectFrameCellItem> {
 public:
  int CreateCount() const { return static_cast<int>(m_FrameSprite.size()); }
  void AddFrameData(const FrameIconMap& all_data);
  void UpdateCell();

  static void Describe(ComponentFields<PhotogramSelectFrameCellController>& f);

 protected:
  void Start() override;

 private:
  Ref<ScrollPositionController> m_ScrollPositionController;
  OrderedMap<int, std::shared_ptr<Sprite>> m_FrameSprite;
};

class PhotogramSelectFrameScroll : public Types::ComponentEx {
 public:
  using Direction2 = Define::Jorvel::Direction2;
  using DirectionButtonTable = SerializableDictionary<Direction2, Ref<JORVEL::Button>>;

  static constexpr std::string_view GETCELL_CANCELTOKEN_KEY = "GetCellCancelTokenKey";
  // Below this many cells a second, the row counts as at rest.
  static constexpr float kRestSpeed = 0.05f;

  Observable<int> OnSelectFrame() const { return m_OnSelectFrame; }
  // Fills or tops up the strip and jumps to `start_index`.
  void StartScrollSystem(const FrameIconMap& frame_icons, int start_index);
  void Scroll(float index, float duration);
  int SelectPage() const { return m_SelectPage; }
  // The frame id of the selected cell; none before the first selection.
  std::optional<int> SelectedFrameID() const;

  static void Describe(ComponentFields<PhotogramSelectFrameScroll>& f);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void OnPosition(float position);
  void UpdateArrows(std::optional<Direction2> before);
  void SetArrow(Direction2 direction, bool enabled);
  void StartArrow(Direction2 direction, float from);
  Task<> RequestSelection();
  void SelectCell(Ref<PhotogramSelectFrameScrollItem> cell);
  void OnArrow(Direction2 direction);

  DirectionButtonTable m_Arrows;
  Ease m_ArrowEase = Ease::InOutSine;
  float m_ArrowDuration = 1.5f;
  float m_ArrowMoveRange = 10;
  float m_ScrollSelectMoveDuration = 0.25f;
  Ref<PhotogramSelectFrameCellController> m_CellCtrl;
  Ref<ScrollPositionController> m_ScrollPositionCtrl;
  bool m_IsStartedScroll = false;
  Ref<PhotogramSelectFrameScrollItem> m_SelectItem;
  // The frame last published; the cell objects are recycled, so it is the id that tells a new selection.
  std::optional<int> m_SelectedFrameID;
  int m_SelectPage = 0;
  OrderedMap<Direction2, Ref<Image>> m_ArrowsImage;
  Subject<int> m_OnSelectFrame;
  std::optional<Direction2> m_TerminateSelect;
};

}  // namespace jorvel
