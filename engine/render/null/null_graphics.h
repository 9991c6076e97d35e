#pragma once
// The device with nothing behind it, for tests without a display: it keeps
// every state set through it and answers it back, writes each draw down as a
// plain record, counts scenes, clears and presents, and makes images whose
// texels live in memory. Tests of drawing code count and read its records
// instead of pixels.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/matrix.h"
#include "engine/render/graphics.h"

// Which of the five draw calls made a record.
struct eNullDraw {
  enum Val : int32_t { Vertex2D, IndexVertex2D, FatIndexVertex2D, Vertex3D, IndexVertex3D };
};

// One draw as the device saw it, with the states it would have drawn with.
struct NullDrawCall {
  static constexpr int32_t kRenderStates = 12;

  int32_t m_Call = eNullDraw::Vertex2D;
  // The kind passed: 0 points, 1 lines, 2 a line strip, 4 a triangle strip,
  // 5 a fan, anything else a list of triangles.
  int32_t m_Kind = 3;
  uint32_t m_VertexCount = 0;
  uint32_t m_IndexCount = 0;  // 0 for the draws without indices
  uint32_t m_PrimitiveCount = 0;
  Image* m_Textures[2] = {};
  // Render states by the engine's kinds: 0 blending on, 1 alpha test on,
  // 2 alpha reference, 6 and 7 source and destination factor, 8 culling,
  // 9 alpha compare, 10 colour write mask, 11 texture factor.
  int32_t m_RenderStates[kRenderStates] = {};
  bool m_LinearFiltering = false;
  bool m_Stencil = false;
  // The clip: everything is drawn into this rectangle of the back buffer.
  Viewport m_Viewport;
  // The vertices of a 2-D draw, indexed or not, as they were sent (the scratch array is
  // written over by the next drawer).
  std::vector<Vertex2D> m_Vertices2D;
};

class NullGraphics : public Graphics {
 public:
  static constexpr uint32_t kDefaultWidth = 1366;
  static constexpr uint32_t kDefaultHeight = 768;
  static constexpr int32_t kStages = 2;
  static constexpr int32_t kStageKinds = 7;
  static constexpr int32_t kTransforms = 11;
  // A texture-stage setting nothing has made yet.
  static constexpr int32_t kUnsetStage = 13;

  NullGraphics();

  bool Init() override { return true; }
  // The back buffer and the game area take the size asked for.
  bool InitWindow(int32_t width, int32_t height, bool fullscreen) override;
  void RegisterFormats() override;
  // The back buffer's size.
  int32_t GetBestWideScreenRes(int32_t* width, int32_t* height, bool forBackBuffer) override;
  int32_t GetBest43ScreenRes(int32_t* width, int32_t* height, bool forBackBuffer) override;
  bool ReleaseDevice() override { return true; }
  bool DestroyDevice() override { return true; }
  bool ResetWindow(int32_t width, int32_t height, bool fullscreen) override;
  bool BeginScene() override;
  // Draws the border bars, drops a queued screenshot (there are no pixels to
  // take) and counts the frame.
  void EndScene() override;
  void Clear(uint32_t colour, float z, uint32_t stencil, bool clearTarget, bool clearDepth,
             bool clearStencil) override;
  bool Present() override;
  void SetDefaultRenderStates() override;
  void SetDefaultTextureStages() override;
  void SetTexStage(uint32_t stage, int32_t kind, int32_t value) override;
  void SetRenderState(int32_t kind, int32_t value) override;
  void SetTexture(uint32_t stage, Image* image) override;
  void SetTextureWrap(uint32_t stage, bool wrapU, bool wrapV) override;
  void SetTransform(int32_t kind, const math::Mat4& matrix) override;
  void SetViewport(const Viewport& viewport) override { m_Viewport = viewport; }
  void DrawVertex2D(Vertex2D* vertices, uint32_t count, int32_t kind) override;
  void DrawIndexVertex2D(Vertex2D* vertices, uint32_t count, const uint16_t* indices, uint32_t indexCount,
                         int32_t kind) override;
  void DrawFatIndexVertex2D(FatVertex2D* vertices, uint32_t count, const uint16_t* indices, uint32_t indexCount,
                            int32_t kind) override;
  void DrawVertex3D(Vertex3D* vertices, uint32_t count, int32_t kind) override;
  void DrawIndexVertex3D(Vertex3D* vertices, uint32_t count, const uint16_t* indices, uint32_t indexCount,
                         int32_t kind) override;
  void BeginStencil(int32_t function, uint32_t reference, uint32_t writeMask, int32_t failOperation,
                    int32_t passOperation, int32_t depthFailOperation) override;
  void EndStencil() override { m_Stencil = false; }
  std::string GetGraphicsInfo() override { return "Null graphics device"; }
  bool GetAvailableTextureMem(uint32_t* out, bool inMegabytes) override;
  bool IsInScene() override { return m_InScene; }
  bool IsFullscreen() override { return !m_Windowed; }
  Image* LoadImageFromFile(const std::string& name) override { return LoadImageByName(name); }
  Image* CreateImage(const uint8_t* bytes, uint32_t count) override;
  DynamicImage* CreateDynamicImage(uint16_t width, uint16_t height, uint16_t bitsPerPixel) override;
  TheoraStream* CreateTheoraStream(const std::string& name) override;
  bool IsDeviceUsable() override { return m_Usable; }

  // What tests set: a device that cannot be used (as while it is lost), the
  // back-buffer depth and memory flags the capability probe would set, and the
  // texture memory it answers.
  void SetUsable(bool usable) { m_Usable = usable; }
  void SetTextureFlags(bool sixteenBit, bool lowTextureMemory) {
    m_SixteenBitBackBuffer = sixteenBit;
    m_LowTextureMemory = lowTextureMemory;
  }
  uint32_t m_TextureMemory;

  // What was set, answered back; out-of-range kinds and stages answer 0 or null.
  int32_t GetRenderState(int32_t kind) const;
  int32_t GetTexStage(uint32_t stage, int32_t kind) const;
  Image* GetTexture(uint32_t stage) const { return stage < kStages ? m_Textures[stage] : nullptr; }
  bool GetTextureWrapU(uint32_t stage) const { return stage < kStages && m_WrapU[stage]; }
  bool GetTextureWrapV(uint32_t stage) const { return stage < kStages && m_WrapV[stage]; }
  const math::Mat4& GetTransform(int32_t kind) const;
  const Viewport& GetViewport() const { return m_Viewport; }
  bool IsStencilOn() const { return m_Stencil; }
  bool IsLinearFiltering() const { return m_LinearFiltering; }
  uint32_t GetBackBufferWidth() const { return m_BackBufferWidth; }
  uint32_t GetBackBufferHeight() const { return m_BackBufferHeight; }

  // Every draw since construction (or since a test cleared the list).
  std::vector<NullDrawCall> m_Calls;
  int32_t m_ScenesBegun = 0;
  int32_t m_ScenesEnded = 0;
  int32_t m_Clears = 0;  // those that cleared anything
  int32_t m_Presents = 0;

 private:
  void UseWindow(int32_t width, int32_t height, bool fullscreen);
  void Record(int32_t call, int32_t kind, uint32_t vertexCount, uint32_t indexCount, bool indexed, bool hasData);

  uint32_t m_BackBufferWidth = kDefaultWidth;
  uint32_t m_BackBufferHeight = kDefaultHeight;
  int32_t m_RenderStates[NullDrawCall::kRenderStates] = {};
  int32_t m_TexStages[kStages][kStageKinds] = {};
  Image* m_Textures[kStages] = {};
  bool m_WrapU[kStages] = {};
  bool m_WrapV[kStages] = {};
  math::Mat4 m_Transforms[kTransforms];
  Viewport m_Viewport;
  bool m_Stencil = false;
  bool m_InScene = false;
  bool m_Usable = true;
};
