#pragma once
// Decoded vector animations: named objects of textured triangles whose
// vertices move from frame to frame. The cache owns them; instances point at
// them for the rest of the run.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/util/hash.h"
#include "engine/util/name_list.h"

namespace bones {

// Positions in tenths of pixels from the origin, texture coordinates in 1/4096 steps.
struct VAnimVertex {
  int16_t x = 0;
  int16_t y = 0;
  int16_t u = 0;
  int16_t v = 0;
};
static_assert(sizeof(VAnimVertex) == 8, "VAnimVertex is the stored 8-byte vertex");

struct VAnimFrame {
  bool m_Visible = true;
  std::string m_Texture;
  float m_Sort = 0.0f;
  std::vector<VAnimVertex> m_Vertices;
};

struct VAnimObject {
  // The object box over every frame, in screen units from the origin, for the
  // screen metrics of the moment.
  void ComputeBounds();

  util::HashedName m_Name;
  util::HashedName m_Type;
  util::NameList m_Props;
  int32_t m_VertexCount = 0;
  int32_t m_IndexCount = 0;
  std::vector<int16_t> m_Indices;  // 0-based, three per triangle
  int32_t m_FrameCount = 0;
  std::vector<VAnimFrame> m_Frames;
  float m_MinX = 0.0f;
  float m_MinY = 0.0f;
  float m_MaxX = 0.0f;
  float m_MaxY = 0.0f;
};

struct VAnimData {
  static constexpr float kDefaultFrameTime = 1.0f / 30.0f;

  // Frame count from the objects' largest, and every object's box.
  void Finish();

  util::HashedName m_Name;
  int32_t m_FrameCount = 0;
  float m_FrameTime = kDefaultFrameTime;
  int32_t m_ObjectCount = 0;
  std::vector<VAnimObject> m_Objects;
};

// The small-screen factors of the game area (1 unless it had to shrink to fit
// the screen). The application pushes them down when it sizes the game area.
struct VAnimScreen {
  static void SetSmallScreenFactors(float sx, float sy);
  static float FactorX();
  static float FactorY();
};

}  // namespace bones
