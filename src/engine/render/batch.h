// The last form of a draw list before the GPU: projected quads, gathered into batches of one draw call each.
#pragma once

#include <span>
#include <vector>

#include "engine/render/material.h"

namespace jorvel {

enum class MaskInteraction : uint8_t { None, VisibleInsideMask, VisibleOutsideMask };

// Rectangles here are in view coordinates, which run from -1 to 1 each way.
inline constexpr Rect kWholeView{-1, -1, 2, 2};

struct ProjectedVertex {
  Vector4 position;
  Vector2 uv;
  // Premultiplied; with alpha 0 it adds.
  Color32 color;
  // `Vertex::edge`, as shares of 65535.
  uint16_t edge[2];
};

// All that the quads of one draw call must share.
struct DrawState {
  enum class Purpose : uint8_t { Paint, OpenMask, CloseMask, SpriteMask };

  const Texture* texture = nullptr;
  // Set only where the shader reads its values.
  const Material* material = nullptr;
  Rect clip = kWholeView;
  Shader shader = Shader::Default;
  Purpose purpose = Purpose::Paint;
  MaskInteraction maskInteraction = MaskInteraction::None;
  // How many masks are open around it.
  uint8_t maskDepth = 0;

  const Texture* sampled() const { return shader == Shader::MaskFade ? material->mask.get() : texture; }
  bool operator==(const DrawState&) const = default;
};

struct QuadRun {
  DrawState state;
  uint32_t firstVertex = 0;
  uint32_t vertexCount = 0;
  Vector2 min;
  Vector2 max;
  // Some vertex is not opaque white.
  bool tinted = false;
};

class BatchList {
 public:
  struct Box {
    Vector2 min;
    Vector2 max;
  };

  struct Batch {
    DrawState state;
    uint32_t vertexCount = 0;
    Vector2 min;
    Vector2 max;
    bool tinted = false;
    uint32_t firstLink = 0;
    uint32_t lastLink = 0;
  };

  void Clear();
  // Room for `count` more vertices, valid until the next call; `DropVertices` gives back the last ones.
  ProjectedVertex* AddVertices(size_t count);
  void DropVertices(size_t count) { mVertexCount -= count; }
  uint32_t vertexCount() const { return static_cast<uint32_t>(mVertexCount); }

  // Takes runs in painting order. A run joins an earlier batch of its state when nothing in between overlaps it, so
  // that a row of buttons with labels is two batches, not two for each button.
  void Append(const QuadRun& run);

  std::span<const Batch> batches() const { return mBatches; }
  // The boxes of the batch of that number. They are worked out when first asked for, as only a batch that another run
  // or a limit may overlap is asked about: a list painted whole needs none.
  std::span<const Box> BoxesOf(size_t batch) const;
  bool usesStencil() const { return mUsesStencil; }
  // The boxes around the runs, summed, as a multiple of the view.
  float coverage() const { return mCoverage; }
  // The vertices of every batch, one batch after another.
  size_t batchedVertexCount() const { return mBatchedVertexCount; }
  void CopyBatchedVertices(ProjectedVertex* out) const;
  // The same, where they already lie in that order in the list, as when each batch's runs follow the last batch's;
  // empty otherwise.
  std::span<const ProjectedVertex> batchedInPlace() const;

 private:
  // Neighbouring vertices of one batch.
  struct Link {
    uint32_t firstVertex;
    uint32_t vertexCount;
    uint32_t next;
  };

  // What a batch's runs cover, as a few boxes, so that a batch with runs at both ends of the view does not seem to
  // cover all that lies between them.
  struct Boxes {
    static constexpr size_t kMost = 8;

    std::array<Box, kMost> boxes;
    uint8_t count = 0;

    std::span<const Box> shown() const { return std::span(boxes).first(count); }
    void Cover(const Box& added);
  };
  // A run's box that its batch's boxes do not cover yet.
  struct Uncovered {
    uint32_t batch;
    Box box;
  };

  Batch* FindBatch(const QuadRun& run);
  // Brings every batch's boxes up to date with its runs.
  void CoverRuns() const;

  std::vector<ProjectedVertex> mVertices;
  size_t mVertexCount = 0;
  size_t mBatchedVertexCount = 0;
  std::vector<Link> mLinks;
  std::vector<Batch> mBatches;
  // One for each batch, and the runs' boxes that they have yet to take, in the order the runs came.
  mutable std::vector<Boxes> mBoxes;
  mutable std::vector<Uncovered> mUncovered;
  float mCoverage = 0;
  bool mUsesStencil = false;
};

}  // namespace jorvel
