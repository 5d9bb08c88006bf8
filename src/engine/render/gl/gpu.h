// The process's one GL context, and every call into it. Only the render folder, the tools (the driver's check of
// repaints, the benchmarks) and the tests use this folder: the game draws through the render folder's own calls, and
// catches what GL refuses as `GraphicsError` (graphics_error.h). Each call that draws is given its pass, and asks
// nothing of the calls before it; what is known of a texture's pixels is the
// texture's own (`PixelFacts`), and nothing here answers questions about them. What a draw leaves out, and how it
// draws the rest, is its `DrawPlan`'s: the calls here only carry it out. gpu.cpp draws, clears, copies and reads, and
// calls on gpu_uploads.cpp, which sends textures and readies them ahead, and both on gl_calls.h; gpu_opening.cpp opens
// and closes the context.
// Unlike a bitmap's, the pixel rectangles here count from the lower left, as GL does.
#pragma once

#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/async/completion.h"
#include "engine/render/batch.h"
#include "engine/render/draw_pass.h"
#include "engine/render/draw_plan.h"
#include "engine/render/gl/gl_surface.h"
#include "engine/render/gl/shaders.h"

namespace jorvel {

class RenderTexture;

// A texture's objects in one context. They die with it, and the next context makes its own.
struct GpuTexture {
  ~GpuTexture();

  // Whether its objects belong to the current context: those of a context that has gone are made again.
  bool InThisContext() const { return !context.expired(); }

  // Held by the context that they belong to, which is current for as long as it lives.
  std::weak_ptr<const void> context;
  unsigned texture = 0;
  unsigned framebuffer = 0;
  unsigned stencil = 0;
  // Sampled without its mipmaps, for quads that shrink it little.
  bool wholeOnly = false;
};

class Gpu final : PixelAsking {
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
  // What was being readied for it is ready as far as it goes: its draw sends it to the next context.
  static void Close();
  ~Gpu();

  const GlSurface& surface() const { return mSurface; }

  // Each of these draws as its pass says. However it ends, it leaves GL as it found it: blending on, and no scissor,
  // stencil, colour mask or sampler of its own.
  void ClearAll(const DrawPass& pass, Color color);
  void Clear(const DrawPass& pass, const PixelRect& area, Color color);
  // Draws those of the list's quads whose numbers, counted through all its batches, lie in `range`: all by default.
  // The others are left out as if hidden, and hide nothing. With `clear`, the viewport is cleared to it first, as
  // `Clear` does, but under a limit that the quads drawn paint opaquely to its last pixel, where the clear would only
  // be painted over.
  void Draw(const DrawPass& pass, const BatchList& list, const PixelRect& viewport, QuadRange range = {},
            std::optional<Color> clear = {});
  // Draws the list as the plan made for it, and for that viewport and pass, says: clearing to `clear` where it clears.
  void DrawAsPlanned(const DrawPass& pass, const BatchList& list, const PixelRect& viewport, const DrawPlan& plan,
                     Color clear = Color::Clear());
  // Copies a part of the target over all of `copy`; under a limit, only what lies in it.
  void CopyTarget(const DrawPass& pass, const PixelRect& area, const Texture& copy);
  // Copies `part` of `picture`, all of it by default, to the same place in the target, whatever the limit.
  void CopyToTarget(const DrawPass& pass, const Texture& picture, std::optional<PixelRect> part = {});
  // The same from a render texture, whose pixels and the target's count from the same lower left, and which both hold
  // `part`: by a blit of the same size, unscissored, which Mesa's software renderer copies as memory on the calling
  // thread rather than painting it on its own. It waits until all that was asked to be drawn into either has been
  // drawn, and so is best done before anything is drawn into the target.
  void CopyPixels(const DrawPass& pass, const RenderTexture& picture, const PixelRect& part);

  // Sends the GPU what it lacks of the texture, as a draw of it would. Throws GraphicsError where GL refuses it.
  void Send(const Texture& texture) { Bind(texture); }
  // Whether the texture's objects are in this context, so that what was drawn into it is still there.
  bool Holds(const Texture& texture) const;

  // What the last `Draw` gave the GPU, as its plan counted it.
  using DrawCounts = jorvel::DrawCounts;
  const DrawCounts& lastDraw() const { return mLastDraw; }
  // How many times `CopyPixels` found something drawn into the target since it was aimed at, read or sent: under Mesa's
  // software renderer each of those has its threads draw once more in the frame.
  int copiesAfterDrawing() const { return mCopiesAfterDrawing; }

  // Makes the mipmaps of a picture drawn into on the GPU again, where its pixels alone are; a picture from the CPU is
  // sent with its mipmaps, made with its pixels.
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
  // One call of a pass, as long as it runs.
  class Call;

  // What a worker makes of a baked texture for the GPU.
  struct Prepared {
    // Premultiplied and turned over, one bitmap a level; none once the worker has sent them.
    std::vector<Bitmap> levels;
    // As `PixelFacts::OpaqueSquares` finds them.
    std::vector<bool> opaque;
    // The texture made and sent by the worker, in the context that it names. Let go on the main thread, with the
    // rest of a worker's result, which deletes it if nobody took it.
    GpuTextureHandle sent;
  };

  // A texture on its way from `Ready` to the GPU.
  struct Readying {
    std::shared_ptr<const Texture> texture;
    // The baked pixels that the texture had when it was asked for: a worker unpacks these, and never reads the
    // texture, whose pixels the main thread may replace meanwhile. What is made of them goes to the texture only while
    // they are still its own.
    std::shared_ptr<const Bytes> packed;
    // Asked of a worker once the textures before it are sent, so that the pixels of only one are held on their way at
    // a time.
    std::optional<Completion<std::shared_ptr<Prepared>>> levels;
    // Made when the first part is sent, and handed to the texture with the last.
    GpuTextureHandle gpu;
    size_t level = 0;
    int row = 0;
    // The texture is on the GPU, or will be sent whole by its first draw.
    bool done = false;
    Completion<> ready;
  };

  // The context that is open; null when none is.
  static Gpu* Current();
  // Makes the context that `BeginOpening` made current on this thread.
  static void TakeOpening();
  // Makes the workers' context, the first time only.
  void OpenSender();
  // Waits for a sending under way, and ends the workers' context for good.
  void CloseSender();
  // Leaves the texture bound, with its pixels up to date.
  GpuTexture& Bind(const Texture& texture);
  void CreateTexture(const Texture& texture);
  // Sends rows of the readied levels until they are all sent or `budget` bytes are spent, and gives the texture its
  // objects once they are all there.
  void SendPart(Readying& readying, size_t& budget);
  // For a texture that is drawn before it is ready: sends what is prepared, or leaves the texture to be made as usual.
  void FinishReadying(const Texture& texture);
  // Makes the texture's framebuffer the first time, leaving the framebuffers bound as they were. Throws GraphicsError
  // where GL refuses it, and keeps nothing of it, so that the next call asks again.
  unsigned FramebufferOf(const Texture& texture);
  // Binds the target's framebuffer, for drawing and reading.
  void Aim(const Texture* target);
  // Of `Draw`, within a call.
  void CarryOut(Call& call, const BatchList& list, const PixelRect& viewport, const DrawPlan& plan, Color clear);
  // Of `Clear`, within a call.
  void ClearPart(Call& call, const PixelRect& area, Color color);
  // Paints the quad sent at `quad` over `area` with the picture, unblended and unmasked, within the limit.
  void PaintQuad(Call& call, size_t quad, const Texture& picture, const PixelRect& area);
  // Sends the GPU the vertices of the quads to draw, and those `after` them.
  void SendVertices(std::span<const ProjectedVertex> vertices, std::span<const ProjectedVertex> after = {});
  // Sends the texture before a plan asks about its pixels, as its draw would: what is found of them is then what the
  // GPU samples.
  void BeforeAsking(const Texture& texture) override;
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
  // The target of the framebuffer bound, which stays bound between calls, so that a read or a copy back to it finds it
  // there; and the limit of the call under way, which `~Call` resets: none between calls.
  const Texture* mTarget = nullptr;
  std::optional<PixelRect> mLimit;
  // Reads the texel nearest, from the picture itself.
  unsigned mNearest = 0;
  unsigned mVertexArray = 0;
  unsigned mVertexBuffer = 0;
  size_t mQuadCapacity = 0;
  // The fence after what `Flush` sent last, a GLsync.
  void* mSent = nullptr;
  // Of the last `Draw` that made its own.
  DrawPlan mPlan;
  DrawCounts mLastDraw;
  // Something was drawn into the target since it was aimed at, read or sent.
  bool mDrawnIntoTarget = false;
  int mCopiesAfterDrawing = 0;
  // A picture of one pixel, for each of the colours that parts were last cleared to, the oldest first.
  struct Swatch {
    Color color;
    std::unique_ptr<RenderTexture> picture;
  };
  static constexpr size_t kKeptSwatches = 4;
  std::vector<Swatch> mSwatches;
  std::vector<Readying> mReadying;
  // Made by `WarmUp`, or by the first `Ready`; null where there is no context to share.
  std::shared_ptr<Sender> mSender;
  bool mTriedSender = false;
  // Whether the workers' context may be awake, since a worker sent from it after its last rest.
  bool mSenderAwake = false;
  bool mSendFromWorkers = true;
  // Said once: a driver that recorded such an error in every frame would otherwise fill the log.
  bool mToldEarlierErrors = false;
  // What the objects of this context hold on to, last, so that they let go of their objects only while it is whole.
  std::shared_ptr<const void> mContext = std::make_shared<int>();
};

}  // namespace jorvel
