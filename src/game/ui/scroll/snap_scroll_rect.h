// Scroll views for a pager and the lists inside it. Give each list a `MultiScroller`, so that both get the drag, and
// register each view with the other: whichever the finger first follows far enough then moves alone.
#pragma once

#include "engine/ui/widgets/scroll_rect.h"

namespace jorvel {

// Moves only once a drag has gone some way along its own axis, and then locks out the views registered with it.
class ExclusionScrollRect : public ScrollRect {
 public:
  void AddExclusionScrollRect(Ref<ExclusionScrollRect> scrollRect);

  void OnDrag(const PointerEventData& event) override;
  void OnEndDrag(const PointerEventData& event) override;

  static void Describe(ComponentFields<ExclusionScrollRect>& f);

 protected:
  void OnDisable() override;

  // This view has taken the drag.
  bool isDragging = false;

 private:
  void SetDragTaken(bool taken);

  std::vector<Ref<ExclusionScrollRect>> exclusionScrollRects;
  // In pixels.
  float deltaThrX = 30;
  float deltaThrY = 60;
  // Another view has taken it.
  bool exclusion = false;
  Vector2 sumdelta{0};
};

// Settles on whole pages, on scaled time. A drag turns one page at most.
class SnapScrollRect : public ExclusionScrollRect {
 public:
  // Both carry the horizontal and the vertical page.
  using ChangeIndexEvent = Listeners<int, int>;
  using ScrollFinishEvent = Listeners<int, int>;

  // These glide or jump to a page, and ignore one that does not exist.
  void SetHIndex(int index) { SetIndex(Axis::Horizontal, index, false); }
  void SetVIndex(int index) { SetIndex(Axis::Vertical, index, false); }
  void SetHIndexImmediate(int index) { SetIndex(Axis::Horizontal, index, true); }
  void SetVIndexImmediate(int index) { SetIndex(Axis::Vertical, index, true); }
  // Unchecked; the glide begins in the next frame.
  void ScrollTo(int x, int y);
  void SetPageNum(int hPage, int vPage);
  // A pager that ignores drags turns only when asked to.
  void SetIgnoreDrag(bool ignore) { ignoreDrag = ignore; }

  // Only a drag raises this one. To remove a listener, hand back what adding it gave.
  Subscription SetOnChangeIndexCB(Callback<int, int> listener) { return mOnChangeIndex.Add(std::move(listener)); }
  Subscription SetOnScrollFinishCB(Callback<int, int> listener) { return mOnScrollFinish.Add(std::move(listener)); }
  static void RemoveOnChangeIndexCB(const Subscription& listener) { listener.Dispose(); }
  static void RemoveOnScrollFinishCB(const Subscription& listener) { listener.Dispose(); }

  void OnBeginDrag(const PointerEventData& event) override;
  void OnDrag(const PointerEventData& event) override;
  void OnEndDrag(const PointerEventData& event) override;
  // The wheel is left to the lists on the pages.
  void OnScroll(const PointerEventData&) override {}

  static void Describe(ComponentFields<SnapScrollRect>& f);

  int hIndex = 0;
  int vIndex = 0;
  int hPageNum = 3;
  int vPageNum = 0;

 private:
  void Start() override { targetPosition = GetSnapPosition(); }
  void OnDisable() override;
  void Update() override;
  bool IsMoving() override;

  void SetIndex(Axis axis, int index, bool immediate);
  Vector2 GetSnapPosition();
  void Settle();
  void UpdateIndex();
  int PageAfterDrag(float position, int page, int pageCount) const;

  float smoothness = 10;
  // The share of a page that a drag must cover to turn it.
  float scrollWeight = 0.1f;
  bool ignoreDrag = false;
  ChangeIndexEvent mOnChangeIndex;
  ScrollFinishEvent mOnScrollFinish;

  Vector2 targetPosition{0};
  bool mIsDragging = false;
  bool forcePositionUpdate = false;
};

// Passes the drags on its object to every receiver above it, nearest first.
class MultiScroller : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  void OnBeginDrag(const PointerEventData& event) override { Forward(&IBeginDragHandler::OnBeginDrag, event); }
  void OnDrag(const PointerEventData& event) override { Forward(&IDragHandler::OnDrag, event); }
  void OnEndDrag(const PointerEventData& event) override { Forward(&IEndDragHandler::OnEndDrag, event); }

 private:
  void Start() override;

  template <class Handler>
  void Forward(void (Handler::*handle)(const PointerEventData&), const PointerEventData& event) const {
    for (const Ref<Component>& receiver : mReceivers) {
      auto* handler = dynamic_cast<Handler*>(receiver.get());
      if (handler && receiver->isActiveAndEnabled()) (handler->*handle)(event);
    }
  }

  std::vector<Ref<Component>> mReceivers;
};

}  // namespace jorvel
