#pragma once
// An image that behaves like cloth, paper, a flag or a banner: a grid of
// point masses joined by springs, some of them pinned, pushed by gravity and
// the forces of its file, and drawn through the deformed grid. It simulates
// in fixed steps of 0.004 s whatever the frame rate.
//
// In local mode (background elements) the masses live in the body's own
// coordinates with the image's top-left at (0, 0); in world mode (cutscenes)
// they live around the anchor.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/counter.h"
#include "engine/math/vector.h"
#include "engine/script/lua_object.h"
#include "engine/ui/ui_sprite.h"

namespace vfx {

class SFXSoftbodyForce;
class VFXVertGrid;

// Spring sets by the file's "Type".
struct eSoftbodyKind {
  enum Val : int32_t { Structural = 1, Shear = 2, Bending = 4, WholeBody = 8, Cloth = 3, Paper = 7, Rigid = 15 };
};

// Which masses the file's "Clamping" pins.
struct eSoftbodyPin {
  enum Val : int32_t {
    TopLeft = 1,
    TopRight = 2,
    BottomLeft = 4,
    BottomRight = 8,
    LeftEdge = 16,  // edges without their corners
    RightEdge = 32,
    TopEdge = 64,
    BottomEdge = 128,
  };
};

class SFXSoftbody {
 public:
  static constexpr float kFixedStep = 0.004f;
  // A pre-roll longer than this would stall whoever loads the body.
  static constexpr float kMaxPreRoll = 60.0f;

  struct Mass {
    int32_t column = 0;
    int32_t row = 0;
    math::Vec2 home;  // where it was created
    math::Vec2 position;
    math::Vec2 velocity;
    float mass = 1.0f;
    float invMass = 1.0f;
    bool pinned = false;
  };
  struct Spring {
    Mass* a = nullptr;
    Mass* b = nullptr;
    float restLength = 0.0f;
    float invRest = 1.0f;
    float strength = 0.0f;
  };
  using MassList = std::vector<std::unique_ptr<Mass>>;
  using SpringList = std::vector<std::unique_ptr<Spring>>;
  using ForceList = std::vector<std::unique_ptr<SFXSoftbodyForce>>;

  explicit SFXSoftbody(bool localMode);
  virtual ~SFXSoftbody();
  SFXSoftbody(const SFXSoftbody&) = delete;
  SFXSoftbody& operator=(const SFXSoftbody&) = delete;

  // Builds the grid over the image; without the image the body stays unbuilt.
  virtual void Create(const std::string& imageName, int32_t columns, int32_t rows, int32_t kindFlags, float mass,
                      float springStrength);
  virtual void Tick(float dt);
  // Stops every mass, reshapes the free ones around the pinned ones and
  // starts the springs, gravity and wind again from 1 % strength.
  virtual void Reset();
  virtual void Render(const math::Vec2& origin, float scale);
  virtual void DebugDraw(const math::Vec2& origin, float scale);
  // The click forces act for a second.
  virtual void Click();

  // False when the file or its "Softbody" table is missing or a required key
  // is missing or not positive; the body is then left unbuilt.
  bool Load(const std::string& fileName, bool useCache);
  void SetClamping(int32_t flags, bool force);
  void SetTilt(float degrees, bool rebuild);
  void GetBounds(math::Vec2* min, math::Vec2* max) const;
  Mass* GetMass(int32_t column, int32_t row) const;
  math::Vec2 GetOrigin() const;
  bool HitTest(const math::Vec2& point) const;
  // The rest point of a grid point in the body's coordinates; (0, 0) without rest positions.
  math::Vec2 RestPosition(int32_t column, int32_t row) const;
  // Where Render's screen mapping puts a body point, in screen units.
  math::Vec2 ToScreen(const math::Vec2& point, const math::Vec2& origin, float scale) const;

  bool IsBuilt() const { return m_Built; }
  bool IsLocalMode() const { return m_LocalMode; }
  const MassList& GetMasses() const { return m_Masses; }
  const SpringList& GetSprings() const { return m_Springs; }
  const ForceList& GetForces() const { return m_Forces; }
  const ForceList& GetClickForces() const { return m_ClickForces; }
  // For the pose cache, which moves masses and restores force states.
  MassList& Masses() { return m_Masses; }
  ForceList& Forces() { return m_Forces; }
  int32_t GetColumns() const { return m_Columns; }
  int32_t GetRows() const { return m_Rows; }
  float GetRamp() const { return m_Ramp; }
  float GetStepRemainder() const { return static_cast<float>(m_StepRemainder); }
  const std::string& GetImageName() const { return m_ImageName; }
  const math::Vec2& GetImageSize() const { return m_ImageSize; }

  float m_SpringStrength = 3.0f;
  float m_MassValue = 1.0f;
  float m_Gravity = 1.0f;
  float m_Friction = 0.2f;
  float m_Tilt = 0.0f;
  int32_t m_KindFlags = eSoftbodyKind::Rigid;
  int32_t m_ClampFlags = 0;
  ui::UISprite m_Sprite;
  float m_SizeScale = 1.0f;
  math::Vec2 m_Anchor{0.0f, 0.0f};
  float m_ScaleX = 1.0f;
  float m_ScaleY = 1.0f;
  math::Vec2 m_BoundsMin{0.0f, 0.0f};
  math::Vec2 m_BoundsMax{0.0f, 0.0f};
  float m_MinTension = 0.0f;
  float m_MaxTension = 0.0f;
  math::Vec2 m_StartTime{0.0f, 0.0f};
  uint32_t m_Colour = 0xFFFFFFFFu;
  bool m_Additive = false;
  bool m_FlipX = false;
  bool m_HasFloor = true;
  bool m_NoOverlap = false;
  bool m_ForcesEnabled = true;
  bool m_FixedStep = true;
  math::Counter m_ClickTimer{1.0f};

 private:
  // Deletes the grid, springs and forces.
  void Clear();
  void Step(float dt);
  void Integrate(float dt);
  void AddSpring(Mass* a, Mass* b, float strength);
  void ComputeRest(int32_t column, int32_t row, math::Vec2* rest) const;
  // The image's size in screen units after the owner's scales.
  math::Vec2 DrawScale() const;
  void RenderMesh(const math::Vec2& origin, float scale);
  void RenderStrip(const math::Vec2& origin, float scale);
  // The pre-roll's length, cut to kMaxPreRoll with a warning.
  static float CapPreRoll(float seconds);
  // Also while the body is being built.
  Mass* GetMassUnbuilt(int32_t column, int32_t row) const;
  // Reads one force table into the list; false for an unknown type.
  bool ReadForce(const LuaPlus::LuaObject& table, ForceList* out);

  MassList m_Masses;
  SpringList m_Springs;
  std::vector<Mass*> m_Grid;  // column + row x columns
  ForceList m_Forces;
  ForceList m_ClickForces;
  std::vector<math::Vec2> m_RestPositions;
  std::unique_ptr<VFXVertGrid> m_Mesh;
  std::string m_ImageName;
  math::Vec2 m_ImageSize{0.0f, 0.0f};
  int32_t m_Columns = 1;
  int32_t m_Rows = 1;
  float m_Ramp = 1.0f;
  float m_TiltSin = 0.0f;
  float m_TiltCos = 0.0f;
  // Summed in double: a long run of float sums would drop whole steps.
  double m_StepRemainder = 0.0;
  bool m_InStep = false;
  bool m_Built = false;
  bool m_LocalMode;
};

}  // namespace vfx
