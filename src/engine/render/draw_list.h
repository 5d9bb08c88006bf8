// What one camera, or the screen overlay, is about to draw. Every `Drawable` adds its quads here as items; items are
// sorted by sorting order, then from far to near, then by arrival, and are drawn in as few batches as that allows.
#pragma once

#include <span>
#include <vector>

#include "engine/render/batch.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace jorvel {

class Camera;
class DrawList;

// Anything that shows on screen. It is asked while it is in `RenderSystem` (`Add` when enabled, `Remove` when
// disabled).
class Drawable {
 public:
  // Called for each camera and then for the overlay, but only when pixels are wanted: any number of times in a frame,
  // often never. It may rebuild its own meshes, and must change nothing else.
  virtual void Draw(DrawList& list) = 0;

 protected:
  ~Drawable() = default;

 private:
  friend class RenderSystem;
  int mRenderSlot = -1;
};

// The texture and the material must live until the list has been drawn.
struct DrawStyle {
  // None is plain white.
  const Texture* texture = nullptr;
  const Material* material = nullptr;
  // Multiplies the vertex colours.
  Color tint = Color::White();
  // With the scene's `SpriteMask`s.
  MaskInteraction maskInteraction = MaskInteraction::None;
};

struct DrawView {
  // Null for the overlay, whose world is the screen: X and Y in its units from the lower left, any Z.
  const Camera* camera = nullptr;
  Matrix4 worldToView{1};
  Matrix4 projection{1};
  uint32_t layerMask = ~0u;
};

class DrawList {
 public:
  // Empties the list, keeping its memory.
  void Reset(const DrawView& view);

  const DrawView& view() const { return mView; }
  const Camera* camera() const { return mView.camera; }
  bool isOverlay() const { return mView.camera == nullptr; }
  bool Sees(int layer) const { return (mView.layerMask >> (layer & 31)) & 1; }

  // Starts an item, with no clip or mask. What is added until the next one is drawn together, in the order given.
  void BeginItem(int sortingOrder, Vector3 worldPosition);
  // A mesh that is out of view costs nothing further.
  void Add(const Mesh& mesh, const Matrix4& toWorld, const DrawStyle& style);

  // Until the matching pop, only what is inside the rectangle shows (its bounding box on screen, if it is turned).
  void PushClip(const Rect& rect, const Matrix4& toWorld);
  void PopClip();
  // Until the matching pop, only what is behind the shape's opaque pixels shows. The shape itself is not drawn.
  // Masks nest up to 127 deep.
  void PushMask(const Mesh& shape, const Matrix4& toWorld, const Texture* texture);
  void PopMask();

  // Adds the shape to the area that `MaskInteraction` refers to, for the whole list. Needs no item.
  void AddSpriteMask(const Mesh& shape, const Matrix4& toWorld, const Texture* texture);

  // Sorts and batches what was added.
  const BatchList& Finish();
  // What the last `Finish` made, wherever the list has been moved since.
  const BatchList& batches() const { return mBatches; }

 private:
  struct Item {
    int sortingOrder;
    float depth;
    uint32_t firstRun;
    uint32_t endRun;
  };

  // Appends the mesh's vertices. The run is empty when they fall outside `clip`.
  QuadRun Project(const Mesh& mesh, const Matrix4& toWorld, Color tint, bool additive, const Rect& clip);
  void AddToItem(const QuadRun& run);
  void EndItem();

  DrawView mView;
  Matrix4 mWorldToClip{1};
  std::vector<Item> mItems;
  std::vector<QuadRun> mRuns;
  std::vector<QuadRun> mSpriteMasks;
  std::vector<QuadRun> mOpenMasks;
  std::vector<Rect> mClips{kWholeView};
  BatchList mBatches;
};

}  // namespace jorvel
