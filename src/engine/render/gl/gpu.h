// The process's one GL context, and every call into it. Only the render folder and the benchmarks use this.
// Unlike a bitmap's, the pixel rectangles here count from the lower left, as GL does.
#pragma once

#include <deque>
#include <limits>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/async/completion.h"
#include "engine/render/batch.h"
#include "engine/render/gl/gl_surface.h"
#include "engine/render/gl/projected_quads.h"
#include "engine/render/gl/shaders.h"

namespace jorvel {

class RenderTexture;

// A texture's objects in one context. They die with it, and the next context makes its own.
struct GpuTexture {
  ~GpuTexture();

  int context = 0;
  unsigned texture = 0;
  unsigned framebuffer = 0;
  unsigned stencil = 0;
  // Sampled without its mipmaps, for quads that shrink it little.
  bool wholeOnly = false;
  // See `Gpu::RevisionOf`.
  uint64_t revision = 0;
  // The last few changes of its pixels, the latest last: the revision that each followed, and where it drew, in the
  // texture's pixels from its lower left.
  struct Change {
    uint64_t from = 0;
    PixelRect area;
  };
  std::deque<Change> changes;
  // For each square of `kOpaqueBlock` pixels, from the top left and row by row, whether all of them are opaque. Empty
  // for a picture that lives only on the GPU. As fine as the cells that an atlas places its sprites on, so that a
  // square holds no pixels of a neighbour, and so that the edge of a sliced window, whose rounded corner is clear a few
  // pixels from what the edge shows, is told opaque. A bit for 16 pixels: 12 KB for a page of 1416 x 1060.
  static constexpr int kOpaqueBlock = 4;
  std::vector<bool> opaque;
  // What `Gpu::IsOpaque` found of the larger parts that it was asked about, by their squares, while `opaque` stays as
  // it is: each frame asks about the same quads, and a background's part is tens of thousands of squares.
  mutable std::unordered_map<uint64_t, bool> opaqueParts;
};

// The quads of a list from `first` up to `end`, counted through all its batches.
struct QuadRange {
  size_t first = 0;
  size_t end = std::numeric_limits<size_t>::max();
};

class Gpu {
 public:
  // Opens an offscreen context when none is open. Throws GraphicsError.
  static Gpu& Get();
  static bool IsOpen();
  // Replaces the context. Textures are uploaded again; what was drawn into render textures is lost.
  static Gpu& Open(const std::string& title, Vector2Int size, bool onDisplay);
  // Begins to open a context as `Open` does, on a thread of its own, so that the caller may go on meanwhile: a window
  // and its context take 75 to 150 ms, mostly in loading the driver's libraries. The next `Get` makes it current,
  // waiting if it is not ready and throwing what stopped it.
  static void BeginOpening(const std::string& title, Vector2Int size, bool onDisplay);
  static bool IsOpening();
  // The context that `BeginOpening` began, for the window that it was begun for, once; null when none was begun since,
  // or it was closed. `DropOpened` closes it if nobody took it.
  static Gpu* TakeOpened();
  static void DropOpened();
  static void Close();
  ~Gpu();

  const GlSurface& surface() const { return mSurface; }

  // Where the calls below draw: a texture, or the window when null.
  void SetTarget(const Texture* target);
  // Until it is called again, the calls below change only the target's pixels inside `area`; none is everywhere.
  void LimitTo(std::optional<PixelRect> area) { mLimit = area; }
  void ClearAll(Color color);
  void Clear(const PixelRect& area, Color color);
  // Draws those of the list's quads whose numbers, counted through all its batches, lie in `range`: all by default.
  // The others are left out as if hidden, and hide nothing.
  void Draw(const BatchList& list, const PixelRect& viewport, QuadRange range = {});
  // Copies a part of the target over all of `copy`; under a limit, only what lies in it.
  void CopyTarget(const PixelRect& area, const Texture& copy);
  // Copies `part` of `picture`, all of it by default, to the same place in the target, whatever the limit.
  void CopyToTarget(const Texture& picture, std::optional<PixelRect> part = {});
  // The same from a render texture, whose pixels and the target's count from the same lower left, and which both hold
  // `part`: by a blit of the same size, unscissored, which Mesa's software renderer copies as memory on the calling
  // thread rather than painting it on its own. It waits until all that was asked to be drawn into either has been
  // drawn, and so is best done before anything is drawn into the target.
  void CopyPixels(const RenderTexture& picture, const PixelRect& part);

  // Changes whenever the texture's pixels do, on the CPU or by drawing into it, and is never the same for two textures:
  // what is drawn with the same revision looks the same. Sends the GPU what it lacks of the texture.
  uint64_t RevisionOf(const Texture& texture);
  // Where a quad that samples the texture may show otherwise than it did when the texture had that revision, in texture
  // coordinates; nothing when that is not known, as for a revision that it never had.
  std::optional<Rect> ChangedSince(const Texture& texture, uint64_t revision);
  // Whether whatever samples the texture within `uv` reads only opaque pixels. False where that is not known.
  bool IsOpaque(const Texture& texture, const Rect& uv);
  // The box, in view coordinates and within its clip, of a quad of a batch in that state that paints every pixel of it
  // opaquely, hiding all that was drawn there before; none for any other quad.
  std::optional<Rect> OpaqueBox(const DrawState& state, std::span<const ProjectedVertex> corners);
  // Whether a quad of a batch in that state paints every pixel of `box`, in view coordinates, opaquely, a pixel away
  // from its edges. `toPixels` takes view coordinates to pixels.
  bool Hides(const DrawState& state, std::span<const ProjectedVertex> corners, const Rect& box, Vector2 toPixels);

  // What the last `Draw` gave the GPU: the quads of its list that it drew, those it left out because a quad drawn
  // later hides them, the batches that it drew without blending, since every quad of them is opaque, the quads whose
  // picture it sampled from its mipmaps, and whether it cleared the stencil for masks.
  struct DrawCounts {
    size_t drawnQuads = 0;
    size_t hiddenQuads = 0;
    size_t unblendedBatches = 0;
    size_t mipmappedQuads = 0;
    bool clearedStencil = false;
    // The calls that drew quads.
    size_t draws = 0;
  };
  const DrawCounts& lastDraw() const { return mLastDraw; }
  // How many times `CopyPixels` found something drawn into the target since it was set, read or sent: under Mesa's
  // software renderer each of those has its threads draw once more in the frame.
  int copiesAfterDrawing() const { return mCopiesAfterDrawing; }

  void UpdateMipmaps(const Texture& texture);
  Bitmap ReadPixels(const Texture& texture);
  // Reads `part` of the texture's pixels as they are, premultiplied, into `into`, which holds as many: each a red,
  // green, blue and alpha byte, the rows from the lowest. Both throw GraphicsError when GL does not read them, as for a
  // lost context or want of memory, and std::invalid_argument for a part beyond the texture.
  void ReadPixels(const Texture& texture, const PixelRect& part, std::span<uint32_t> into);
  // Sends all that was asked for on its way, and waits until what the call before sent has been drawn, so that no more
  // than two sendings are under way. Mesa's software renderer holds what was asked for until it is sent, and keeps as
  // many sendings under way as the main thread gives it, each holding what it draws.
  void Flush();
  // Returns once all that was asked for has been drawn.
  void Finish();

  // Readies a baked texture's first upload, so that no frame pays for a large picture at once: its pixels are unpacked
  // and prepared on a worker, one texture after another, and the worker also makes the texture and sends it from a
  // second context that shares the first's textures. Where the driver gives no such context, `SendReadied` sends the
  // prepared pixels a part a frame instead: the renderer's clearing of the new texture's storage then still falls in
  // one frame. The completion is set once the texture is on the GPU, at once when it is there already or has no baked
  // pixels. A draw that needs it sooner sends what is prepared then, or makes it as usual.
  Completion<> Ready(std::shared_ptr<const Texture> texture);
  // Hands over the textures that a worker sent, or sends at most `kReadiedBytesAFrame` of what `Ready` prepared, in
  // the order asked for, and sets the completions of the textures that are now on the GPU. The render system calls it
  // each frame; with no context open it does nothing.
  static void SendReadied();
  // Whether `SendReadied` has work left for the frames to come.
  static bool IsReadying();
  static constexpr size_t kReadiedBytesAFrame = size_t{2} << 20;
  // Whether the workers send readied textures from a context of their own, where the driver gives one; they do unless
  // told otherwise. Readying that has begun goes on as it began.
  void SendFromWorkers(bool send) { mSendFromWorkers = send; }

  // Compiles the common programs and makes each kind of call once, drawing into a small texture of its own, so that
  // the first frames that need them do not pay for it: Mesa's software renderer compiles a program in several
  // milliseconds, and the GL loader looks each function up among the system's libraries the first time it is called.
  // The rarer programs are left to their first use, since each holds its compiled code for good.
  void WarmUp();

 private:
  Gpu(const std::string& title, Vector2Int size, bool onDisplay);

  // The second context, which the workers make current to send readied textures.
  class Sender;

  // What a worker makes of a baked texture for the GPU.
  struct Prepared {
    // Premultiplied and turned over, one bitmap a level; none once the worker has sent them.
    std::vector<Bitmap> levels;
    // As `GpuTexture::opaque`.
    std::vector<bool> opaque;
    // The texture made and sent by the worker, in the context numbered as it says. Let go on the main thread, with the
    // rest of a worker's result, which deletes it if nobody took it.
    std::unique_ptr<GpuTexture> sent;
  };

  // A texture on its way from `Ready` to the GPU.
  struct Readying {
    std::shared_ptr<const Texture> texture;
    // Asked of a worker once the textures before it are sent, so that the pixels of only one are held on their way at
    // a time.
    std::optional<Completion<std::shared_ptr<Prepared>>> levels;
    // Made when the first part is sent, and handed to the texture with the last.
    std::unique_ptr<GpuTexture> gpu;
    size_t level = 0;
    int row = 0;
    // The texture is on the GPU, or will be sent whole by its first draw.
    bool done = false;
    Completion<> ready;
  };

  // Makes the context that `BeginOpening` made current on this thread.
  static void TakeOpening();
  // Makes the workers' context, the first time only.
  void OpenSender();
  // Leaves the texture bound, with its pixels up to date.
  GpuTexture& Bind(const Texture& texture);
  void CreateTexture(const Texture& texture);
  // Sends rows of the readied levels until they are all sent or `budget` bytes are spent, and gives the texture its
  // objects once they are all there.
  void SendPart(Readying& readying, size_t& budget);
  // For a texture that is drawn before it is ready: sends what is prepared, or leaves the texture to be made as usual.
  void FinishReadying(const Texture& texture);
  unsigned FramebufferOf(const Texture& texture);
  // Sends the GPU the vertices of the list's quads but those that quads drawn after them hide, and notes in `mDrawn`
  // which are left of each batch. Batches that do not reach the limit, a box in view coordinates, hide nothing.
  void UploadVertices(const BatchList& list, const PixelRect& viewport, const std::optional<BatchList::Box>& limit,
                      QuadRange range);
  // Of `vertices`, the list's in batch order; true when some are left out, and those left are then in `mVertices`.
  bool LeaveOutHidden(const BatchList& list, std::span<const ProjectedVertex> vertices, const PixelRect& viewport,
                      const std::optional<BatchList::Box>& limit, QuadRange range);
  // Of a batch whose picture has mipmaps, drawn from `batchFirst` to `end`: the quads from `first` on that are drawn at
  // once, and whether they are sampled from the picture itself. A quad that needs no mipmap is sampled from the
  // picture, which spares the software renderer choosing a level for each pixel, but in a run of its own only where the
  // run paints enough pixels to be worth a draw; fewer are sampled from the mipmaps with the quads beside them, which
  // give the same pixels for a quad that shrinks its picture less than half.
  struct SampledRun {
    uint32_t end;
    bool wholeOnly;
  };
  SampledRun RunFrom(uint32_t batchFirst, uint32_t first, uint32_t end) const;
  // `magnified` where no mipmap is sampled.
  bool IsOpaque(const GpuTexture& gpu, const Texture& texture, const Rect& uv, bool magnified) const;
  // Whether the quad paints every pixel between its corners opaquely. `gpu` holds the objects of the batch's texture,
  // up to date; `toPixels` takes view coordinates to pixels, or is zero where the viewport is not known.
  // `pictureAlone` where the quad is known to sample no mipmap, in a run drawn with or without them: one that stands
  // square to the view and shrinks its picture less than half (`ShrinksLessThanHalf`), whose edges measure how far a
  // step of a pixel goes through its picture.
  bool PaintsOpaquely(const DrawState& state, std::span<const ProjectedVertex> corners, const GpuTexture* gpu,
                      Vector2 toPixels = Vector2(0), bool pictureAlone = false) const;
  // Takes the errors that GL recorded for calls that nobody asked about, so that the calls that are asked about next
  // are not blamed for them, and logs the first.
  void TakeEarlierErrors();
  void SetScissor(const PixelRect& area);
  void SetClip(const Rect& clip, const PixelRect& viewport);
  void ClearColor(Color color, std::optional<PixelRect> area);
  const Texture& SwatchOf(Color color);
  // Gives the target a new revision, which changed its pixels only in `area`, or in the limit, or all of them.
  void Changed(const Texture* target, std::optional<PixelRect> area = {});

  GlSurface mSurface;
  Shaders mShaders;
  const Texture* mTarget = nullptr;
  std::optional<PixelRect> mLimit;
  // Reads the texel nearest, from the picture itself.
  unsigned mNearest = 0;
  unsigned mVertexArray = 0;
  unsigned mVertexBuffer = 0;
  size_t mQuadCapacity = 0;
  // The fence after what `Flush` sent last, a GLsync.
  void* mSent = nullptr;
  // The vertices last sent to the GPU: the list's own, or those in `mVertices` where they had to be put in order or
  // some were left out. Only while the list is drawn.
  std::span<const ProjectedVertex> mSentVertices;
  std::vector<ProjectedVertex> mVertices;
  // Of each batch of the list last drawn, where its quads begin among those sent, how many there are, and whether they
  // are all opaque.
  struct DrawnBatch {
    uint32_t firstQuad = 0;
    uint32_t quads = 0;
    bool opaque = false;
  };
  std::vector<DrawnBatch> mDrawn;
  std::vector<bool> mHidden;
  // What the opaque quads that are too small to be covers hide together, kept so that a draw asks for no memory.
  CoverMask mCoverMask;
  // Of each quad sent, whether a picture with mipmaps may be sampled from itself rather than from them, and the pixels
  // that the quad's box covers.
  std::vector<bool> mWholeOnly;
  std::vector<float> mQuadPixels;
  DrawCounts mLastDraw;
  // Something was drawn into the target since it was set, read or sent.
  bool mDrawnIntoTarget = false;
  int mCopiesAfterDrawing = 0;
  // A picture of one pixel, for each of the colours that parts were last cleared to, the oldest first; and the quad
  // with which `Clear` paints a part, kept so that clearing asks for no memory.
  struct Swatch {
    Color color;
    std::unique_ptr<RenderTexture> picture;
  };
  static constexpr size_t kKeptSwatches = 4;
  std::vector<Swatch> mSwatches;
  BatchList mClearing;
  std::vector<Readying> mReadying;
  // Made by `WarmUp`, or by the first `Ready`; null where there is no context to share.
  std::shared_ptr<Sender> mSender;
  bool mTriedSender = false;
  // Whether the workers' context may be awake, since a worker sent from it after its last rest.
  bool mSenderAwake = false;
  bool mSendFromWorkers = true;
  // Said once: a driver that recorded such an error in every frame would otherwise fill the log.
  bool mToldEarlierErrors = false;
};

}  // namespace jorvel
