// A list that shows any number of items through the few cells that fit in its view, which it reuses as it scrolls.
// It reads no input: a derived class fills `m_CellData`, and calls `UpdatePosition` with each position that its
// `ScrollPositionController` reports. `CellController` is the smallest example.
//
// A scroll position counts items. A slot position runs from 0 to 1 across the view.
#pragma once

#include "engine/async/observable.h"
#include "game/core/scene/component_ex.h"

namespace jorvel {

struct ScrollCanvasNullContext {};

// What a cell is, whatever its items are.
class ScrollCanvasCellBase : public Types::ComponentEx {
 public:
  // `position` is the cell's slot position, and `ratio` the view's `ScrollIntervalRatio`.
  virtual void UpdatePosition(float /*position*/, float /*ratio*/) {}
  virtual void SetVisible(bool visible);
  void OnCreated() { IsCreated = true; }

  bool IsCreated = false;
  // The item that it showed last.
  int DataIndex = 0;
};

template <class TData, class TContext = ScrollCanvasNullContext>
class ScrollCanvasCell : public ScrollCanvasCellBase {
 public:
  virtual void SetContext(const TContext& /*context*/) {}
  virtual void UpdateContent(const TData& /*itemData*/) {}
};

// The pool and its placement, whatever the items are.
class ScrollCanvasBase : public Types::ComponentEx {
 public:
  // The pool's size, after it has grown.
  Observable<int> OnCreateCell() const { return m_OnCreateCell; }
  // A cell's index in the pool, and its new slot position.
  Observable<std::pair<int, float>> OnUpdateCellPos() const { return m_OnUpdateCellPos; }

  Ref<Transform> CellContainer() const { return m_CellContainer; }
  float ScrollIntervalRatio() const { return m_ScrollIntervalRatio; }
  void SetScrollIntervalRatio(float ratio) { m_ScrollIntervalRatio = ratio; }

  // How many items a distance in the cells' local units spans.
  float GetOffsetPage(float value) const { return value / (m_ScrollIntervalRatio * m_CellInterval * 2); }
  bool EqualBaseItem(Ref<SceneObject> object) const { return object == m_CellBase; }

  void UpdatePosition(float position);
  // For after the items have changed.
  void UpdateContents() { UpdatePosition(m_CurrentPosition); }

  static void Describe(ComponentFields<ScrollCanvasBase>& f);

 protected:
  using AnyCell = Ref<ScrollCanvasCellBase>;

  // A derived view calls these first.
  void Start() override;
  void LateUpdate() override;
  Task<AnyCell> WaitForCell(int dataIndex);

  // An entry is empty when the template has no cell component.
  std::vector<AnyCell> m_Cells;
  float m_CellInterval = 0.15f;
  // The slot position of the item whose index is the scroll position.
  float m_CellOffset = 0.5f;
  bool m_Loop = false;
  float m_CurrentPosition = 0;
  Subject<AnyCell> m_OnCreateFirstCell;
  Subject<AnyCell> m_OnClickCell;

 private:
  virtual int ItemCount() const = 0;
  virtual void GiveContext(ScrollCanvasCellBase& cell) = 0;
  virtual void GiveItem(ScrollCanvasCellBase& cell, int dataIndex) = 0;

  static int GetLoopIndex(int index, int length) { return (index % length + length) % length; }
  void RefreshIfSettingsChanged();
  void GrowPool(int size);
  AnyCell CreateCell();
  bool HasItemAt(int dataIndex) const;
  void UpdateCellForIndex(ScrollCanvasCellBase& cell, int dataIndex);

  Ref<SceneObject> m_CellBase;
  bool m_DeactiveCellBaseAfterCreate = false;
  Ref<Transform> m_CellContainer;
  float m_ScrollIntervalRatio = 0;
  float m_PrevCellInterval = 0;
  float m_PrevCellOffset = 0;
  bool m_PrevLoop = false;
  int64_t mStartFrame = -1;
  Subject<int> m_OnCreateCell;
  Subject<std::pair<int, float>> m_OnUpdateCellPos;
};

template <class TData, class TContext = ScrollCanvasNullContext>
class ScrollCanvas : public ScrollCanvasBase {
 public:
  using Cell = ScrollCanvasCell<TData, TContext>;

  Observable<Ref<Cell>> OnCreateFirstCell() const { return m_OnCreateFirstCell.Select(&Typed); }
  // For cells that have a control on their own object.
  Observable<Ref<Cell>> OnClickCell() const { return m_OnClickCell.Select(&Typed); }

  // Every cell gets it, also those made later.
  void SetContext(TContext context) {
    m_Context = std::move(context);
    for (const AnyCell& cell : m_Cells) {
      if (cell) GiveContext(*cell);
    }
  }

  // Ends once a cell shows that item, or has shown it last.
  Task<Ref<Cell>> GetCellAsync(int dataIndex, CancellationToken token = {}) {
    co_return Typed(co_await WithCancellation(token, WaitForCell(dataIndex)));
  }

 protected:
  TContext m_Context{};
  std::vector<TData> m_CellData;

 private:
  static Ref<Cell> Typed(const AnyCell& cell) { return cell.As<Cell>(); }

  int ItemCount() const final { return static_cast<int>(m_CellData.size()); }
  void GiveContext(ScrollCanvasCellBase& cell) final { dynamic_cast<Cell&>(cell).SetContext(m_Context); }
  void GiveItem(ScrollCanvasCellBase& cell, int dataIndex) final {
    dynamic_cast<Cell&>(cell).UpdateContent(m_CellData[dataIndex]);
  }
};

}  // namespace jorvel
