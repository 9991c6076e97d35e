#pragma once
// The rendering device over one GL 3.3 core context. Its calls, results and
// state rules follow what the rendering code expects of its device: scenes,
// presentation into the window, cached render and texture-stage state, draws
// from bound buffers or from caller memory, and a loss state that only a reset
// (or a new device) clears. A desktop GL context is never really lost, so the
// loss is raised from outside (the window layer or a test) or by a context
// operation that fails, and from then on the device answers as a lost one would.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/gpu/device_resources.h"
#include "engine/platform/gpu/fixed_function.h"
#include "engine/platform/gpu/gpu_types.h"

namespace gpu {

class PixelShader;

class Device {
 public:
  ~Device();
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  // Loss and recovery.
  int32_t TestCooperativeLevel();
  int32_t Reset(const PresentParams& params);
  // Lost: nothing can be done yet; with canReset the device waits for a Reset.
  void RaiseLoss(bool canReset);
  const PresentParams& GetPresentParams() const { return m_Params; }

  // The frame.
  int32_t BeginScene();
  int32_t EndScene();
  int32_t Present();
  int32_t Clear(uint32_t flags, uint32_t color, float z, uint32_t stencil);
  int32_t SetViewport(const Viewport& viewport);
  const Viewport& GetViewport() const { return m_Viewport; }

  // State.
  int32_t SetRenderState(int32_t state, uint32_t value);
  int32_t SetTextureStageState(uint32_t stage, int32_t kind, uint32_t value);
  int32_t SetSamplerState(uint32_t stage, int32_t kind, uint32_t value);
  int32_t SetTexture(uint32_t stage, Texture* texture);
  int32_t SetTransform(int32_t kind, const float* matrix);
  int32_t SetFVF(uint32_t fvf);

  // Drawing.
  int32_t SetStreamSource(VertexBuffer* buffer, uint32_t stride);
  int32_t SetIndices(IndexBuffer* buffer);
  int32_t DrawPrimitive(uint32_t type, uint32_t startVertex, uint32_t primitiveCount);
  int32_t DrawIndexedPrimitive(uint32_t type, int32_t baseVertex, uint32_t minIndex, uint32_t vertexCount,
                               uint32_t startIndex, uint32_t primitiveCount);
  int32_t DrawPrimitiveUP(uint32_t type, uint32_t primitiveCount, const void* vertices, uint32_t stride);
  // DrawPrimitiveUP of vertices whose colours are all opaque, sampling stage
  // 0's texture: where that texture's alpha reads as one and the states leave
  // an opaque fragment as it is, it is drawn without blending or alpha test,
  // which give the same pixels for more of the rasteriser's work.
  int32_t DrawOpaquePrimitiveUP(uint32_t type, uint32_t primitiveCount, const void* vertices, uint32_t stride);
  int32_t DrawIndexedPrimitiveUP(uint32_t type, uint32_t minIndex, uint32_t vertexCount, uint32_t primitiveCount,
                                 const void* indices, uint32_t indexFormat, const void* vertices, uint32_t stride);

  // Objects. Default-pool objects must all be released before a Reset succeeds.
  int32_t CreateVertexBuffer(uint32_t bytes, uint32_t usage, uint32_t fvf, uint32_t pool,
                             std::unique_ptr<VertexBuffer>* out);
  int32_t CreateIndexBuffer(uint32_t bytes, uint32_t usage, uint32_t format, uint32_t pool,
                            std::unique_ptr<IndexBuffer>* out);
  int32_t CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, uint32_t format,
                        uint32_t pool, std::unique_ptr<Texture>* out);
  // Six square faces; their texels are written through texture_data.h.
  int32_t CreateCubeTexture(uint32_t edge, uint32_t levels, uint32_t usage, uint32_t format, uint32_t pool,
                            std::unique_ptr<Texture>* out);

  // Targets. The back buffer surface belongs to the device.
  int32_t GetBackBuffer(Surface** out);
  // Also sets the viewport to the whole target.
  int32_t SetRenderTarget(Surface* surface);
  Surface* GetRenderTarget() const { return m_Target; }
  int32_t StretchRect(Surface* source, Surface* destination);
  // True while the back buffer holds the last presented frame untouched, so a
  // copy of that frame can still be taken from it.
  bool BackBufferHoldsPresentedFrame() const { return m_BackBufferPresented; }
  // The target's pixels as 0xAARRGGBB, top row first.
  int32_t ReadRenderTarget(Surface* surface, std::vector<uint32_t>* pixels);
  // What the window receives from the back buffer as it is now, as Present
  // puts it there, without showing it: 0xAARRGGBB at the window's size, top row first.
  int32_t ReadWindow(std::vector<uint32_t>* pixels);

  // Pixel programs: GLSL fragment stages of the content, linked with the
  // screen vertex stage. A failed compile or link gives InvalidData and the
  // driver's text in errors.
  int32_t CreatePixelShader(const std::string& source, std::unique_ptr<PixelShader>* out, std::string* errors);
  // Null goes back to the fixed-function programs. A pixel program shades
  // pre-transformed draws only; transformed ones keep the fixed function.
  int32_t SetPixelShader(PixelShader* shader);
  PixelShader* GetPixelShader() const { return m_PixelShader; }

  void SetGammaRamp(const GammaRamp& ramp, bool calibrate);
  const GammaRamp& GetGammaRamp() const { return m_GammaRamp; }
  // Bytes the driver says are free for textures, 0 when it does not say.
  uint32_t GetAvailableTextureMem() const;

  // Sends the triangles held back for one batched draw (see Batch); every
  // operation that reads, copies or changes what they depend on calls it first.
  void FlushBatch();

  // Whether this frame draws straight into the window, and whether the
  // off-screen back buffer has colour storage yet: made only when a frame
  // first leaves the window (see LeaveWindow), never for reading, copying or
  // presenting a frame that did not.
  bool DrawsFramesIntoWindow() const { return m_Direct; }
  bool HasOffScreenColour() const { return m_ColorBuffer != 0; }
  // Whether the program that draws the off-screen buffer into the window is
  // built: with the first off-screen colour, not before.
  bool HasFlipProgram() const { return m_FlipProgram != 0; }

  // The fixed-function programs and vertex stages compiled so far: none
  // before a draw needs one.
  size_t FixedFunctionPrograms() const { return m_Program.ProgramCount(); }
  uint32_t FixedFunctionVertexStages() const { return m_Program.VertexShaderCount(); }
  // Whether the back buffer's depth and stencil have storage yet: made by the
  // first draw that tests depth or stencil (or a clear of part of them), not
  // by clears of all of them, whose values are kept until then.
  bool HasDepthStencilStorage() const { return m_DepthStencil != 0; }

  // Bytes of the storage that caller-memory vertices (or indices) stream
  // through now; 0 before the first draw that streams any.
  uint32_t StreamCapacity(bool indices) const { return indices ? m_IndexRing.capacity : m_VertexRing.capacity; }

 private:
  friend class Api;
  friend class Resource;
  friend class Buffer;
  friend class Surface;
  friend class Texture;
  friend class VertexBuffer;
  friend class IndexBuffer;
  friend class PixelShader;

  struct eLoss {
    enum Val : int32_t { None, Lost, NotReset };
  };

  Device() = default;
  // With a context already made on the window (see CreateContext), the device takes it over.
  int32_t Create(platform::NativeWindow* window, const PresentParams& params, void* context);
  bool MakeCurrent();
  int32_t ApplyPresentation(const PresentParams& params);
  // The back buffer's framebuffer with its depth and stencil; its colour
  // storage only when asked for (else see MakeColorBuffer).
  bool BuildBackBuffer(uint32_t width, uint32_t height, uint32_t format, bool depthStencil, bool colour);
  void ReleaseBackBuffer();
  // Gives the target's framebuffer its depth and stencil, first making the
  // shared storage (holding the values cleared so far) if need be.
  void ProvideDepthStencil(Surface* target);
  // The shared depth and stencil as the framebuffer's attachment, or a target's own when it is larger.
  void AttachDepthStencil(Surface* surface);
  // Fresh colour storage of the back buffer's size and format, and the
  // program that flips it into the window the first time.
  uint32_t NewColorTexture();
  // The colour storage, if any, as the bound back buffer framebuffer's attachment.
  void AttachColorBuffer();
  // Gives the off-screen back buffer its colour storage, once.
  void MakeColorBuffer();
  void SetDefaultState();
  bool BuildFlip();
  // Draws the back buffer into the window's own buffer; leaves every state as it found it.
  void FlipIntoWindow();
  // Whether a swap leaves the window's buffer holding the frame it showed, so
  // that frame can still be read after its present; tried once, on creation.
  bool ProbeWindowKeepsFrame();
  // Whether the coming frame draws the back buffer straight into the window:
  // only where the window keeps its frames, at the back buffer's own size and
  // in the opaque 32-bit format, which the window holds exactly.
  bool CanDrawIntoWindow();
  bool WindowFits(uint32_t width, uint32_t height, uint32_t format);
  bool DrawsIntoWindow() const { return m_Direct && m_Target && m_Target == m_BackBuffer.get(); }
  // The rest of the frame goes to the off-screen back buffer, which gets what
  // the window holds so far: for draws that test depth or stencil, which only
  // it has. Presenting flips it in as before.
  void LeaveWindow();
  // The viewport's rectangle as GL counts it for the bound target, with the scissor.
  void ApplyViewportRect();
  // The clip origin for the bound target: upper left for the window.
  void ApplyOrigin();
  // Binds the current target again, as this frame draws it (window or off-screen).
  void RebindTarget();
  void BackBufferWritten() { m_BackBufferPresented = m_BackBufferUniform = false; }
  void ApplyRenderState(int32_t state);
  void ApplyStencil();
  void ApplySampler(uint32_t stage);
  void BindTarget(Surface* surface);
  uint32_t FramebufferOf(Surface* surface);
  void Forget(const void* object);
  // Another program than the fixed-function one was made current.
  void ProgramChanged() { m_Program.Forget(); }
  bool PrepareDraw(VertexBuffer* buffer, uint32_t fvf, uint32_t stride);
  void ConfigureLayout(uint32_t fvf, uint32_t stride);
  // Streams caller memory into the transient buffers; gives where it went:
  // the first vertex (the buffer's start rounded up to a whole vertex) and the
  // indices' byte offset.
  struct Ring {
    uint32_t capacity = 0;  // bytes of the current storage, 0 before the first upload
    uint32_t used = 0;
    uint32_t frameBytes = 0;  // streamed since the last present
  };
  uint32_t StreamInto(uint32_t target, Ring* ring, const void* data, uint32_t bytes, uint32_t align);
  void UploadTransient(const void* vertices, uint32_t bytes, uint32_t stride, const void* indices, uint32_t indexBytes,
                       uint32_t* firstVertex, uintptr_t* indexOffset);
  int32_t UsableForDrawing() const;
  // Holds back a caller-memory triangle list for a later single draw, when
  // only the first stage's texture may differ from the draws held before it;
  // false when the draw must go out now (after what was held).
  bool Batch(uint32_t mode, const void* vertices, uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount,
             uint32_t stride);

  std::shared_ptr<DeviceLink> m_Link;
  platform::NativeWindow* m_Window = nullptr;
  void* m_Context = nullptr;
  PresentParams m_Params;
  int32_t m_Loss = eLoss::None;
  bool m_InScene = false;
  int32_t m_LiveDefaultObjects = 0;

  FixedFunction m_Program;
  uint32_t m_FlipProgram = 0;
  uint32_t m_FlipArray = 0;
  uint32_t m_FlipSampler = 0;
  int32_t m_FlipFilter = 0;
  FixedFunction::State m_ProgramState;
  PixelShader* m_PixelShader = nullptr;
  // Whether an opaque fragment sampling stage 0 leaves the current blend and alpha test as it came.
  bool KeepsOpaqueFragments() const;
  uint32_t m_RenderStates[eRenderState::Count] = {};
  uint32_t m_StageStates[2][8] = {};
  uint32_t m_SamplerStates[2][5] = {};
  uint32_t m_SamplerNames[2] = {};
  Texture* m_Textures[2] = {};
  float m_Transforms[eTransform::Count][16] = {};
  bool m_TransformsChanged = true;
  uint32_t m_Fvf = 0;
  Viewport m_Viewport;

  VertexBuffer* m_Stream = nullptr;
  uint32_t m_StreamStride = 0;
  IndexBuffer* m_Indices = nullptr;
  uint32_t m_BoundVertexArray = 0;

  // Caller-memory draws stream through these: each draw writes past the last
  // one into storage the GPU may still read, unsynchronised, and a full ring
  // starts over in fresh storage (the old one lives on for the draws that use
  // it). The rings start small, and fresh storage doubles while it is smaller
  // than what the frame has streamed so far, so a ring comes to hold about
  // one frame's draws. A reset starts both rings afresh, so storage is made
  // anew on the first draw after it.
  uint32_t m_TransientArray = 0;
  uint32_t m_TransientVertices = 0;
  uint32_t m_TransientIndices = 0;
  Ring m_VertexRing;
  Ring m_IndexRing;
  // Draws held back: the software rasteriser pays a large fixed cost for
  // every change of texture or program state however small the draw, so
  // consecutive pre-transformed textured triangle lists go out as one draw,
  // each vertex naming which of up to kBatchSlots textures it samples.
  // Triangles keep their order, so blending sees the same sequence.
  static constexpr uint32_t kBatchSlots = 2;
  struct PendingBatch {
    std::vector<uint8_t> vertices;  // kBatchStride bytes each: the caller's vertex, then its slot
    std::vector<uint16_t> indices;
    Texture* textures[kBatchSlots] = {};
    uint32_t textureCount = 0;
    uint32_t vertexCount = 0;
    uint32_t fvf = 0;
    bool large = false;  // holds a draw too large to pay for sampling more than one texture
    void Clear() {
      vertices.clear();
      indices.clear();
      textureCount = vertexCount = 0;
      large = false;
    }
  };
  PendingBatch m_Batch;
  uint32_t m_TransientFvf = 0;
  uint32_t m_TransientStride = 0;
  bool m_DepthClamp = false;
  int32_t m_MaxTextureSize = 0;

  std::unique_ptr<Surface> m_BackBuffer;
  uint32_t m_ColorBuffer = 0;  // the back buffer's texture, 0 until a frame leaves the window
  // The back buffer has depth and stencil (asked for with the presentation);
  // their storage, shared by every target no larger, is m_DepthStencil once made.
  bool m_HasDepthStencil = false;
  uint32_t m_DepthStencil = 0;
  // What the whole of the depth and stencil holds while they have no storage.
  float m_PendingDepth = 0.0f;
  uint32_t m_PendingStencil = 0;
  Surface* m_Target = nullptr;
  // The window keeps its frames across a swap (probed once).
  bool m_WindowKeepsFrame = false;
  // This frame's back buffer is the window's own buffer: nothing needed the
  // off-screen copy, so presenting is the swap alone.
  bool m_Direct = false;
  bool m_UpperLeft = false;  // the clip origin now set
  bool m_ClipControl = false;  // the driver can count window rows from the top

  GammaRamp m_GammaRamp;
  // Whether the back buffer still holds the frame last presented: nothing has
  // been drawn, cleared or copied into it since.
  bool m_BackBufferPresented = false;
  // While the whole back buffer holds one cleared colour and nothing else has
  // written it, presenting clears the window to that colour instead of drawing
  // the frame in: the same pixels, without the driver's first-draw cost.
  bool m_BackBufferUniform = false;
  float m_BackBufferFill[4] = {};
  // Where the time of the first presented frame is written, for start-up
  // measurements; empty unless KL3_FIRST_PRESENT_FILE names a file.
  std::string m_FirstPresentFile;
};

}  // namespace gpu
