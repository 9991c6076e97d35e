/*
 * Simulates a picture as a grid of masses joined by springs. Load reads the settings from a Lua
 * table, Create builds masses and springs at their rest positions, and SetClamping pins some of
 * them. Tick then runs Step, which turns springs and forces into velocities before Integrate moves
 * the masses, and Render draws the result as a mesh, or as a ribbon when the grid is one mass wide
 * or high. Grid and springs hold plain pointers into m_Masses, so they are rebuilt and cleared
 * together. Much of the code does nothing until Create has set m_Built.
 */
#include "engine/vfx/sfx_softbody.h"

#include <algorithm>
#include <cmath>

#include "engine/dd/manager.h"
#include "engine/math/color.h"
#include "engine/math/geometry.h"
#include "engine/math/screen_metrics.h"
#include "engine/num/random.h"
#include "engine/render/graphics.h"
#include "engine/script/script_helper.h"
#include "engine/script/state_cache.h"
#include "engine/util/logger.h"
#include "engine/util/string_utils.h"
#include "engine/vfx/sfx_softbody_force.h"
#include "engine/vfx/vfx_vertgrid.h"

namespace vfx {

namespace sh = script::ScriptHelper;
using math::Vec2;

namespace {

constexpr int32_t kTriangleList = 3;
constexpr float kDegToRad = 0.01745f;
constexpr float kRampStart = 0.01f;
constexpr double kStepSlack = 1e-6;
// Applied once per step. From kRampStart the ramp needs about 4600 steps to get back to 1, as
// 1.001 to that power is about 100.
constexpr float kRampGrowth = 1.001f;
// The bounds search starts from inverted extremes, which holds as long as positions stay within
// this distance of zero.
constexpr float kBoundsStart = 9999.9f;
constexpr uint32_t kMassColour = 0xFFFF0000u;
constexpr uint32_t kSpringColour = 0xFF00FF00u;
constexpr uint32_t kBoundsColour = 0x800000FFu;

struct ClampName {
  const char* name;
  int32_t flags;
};
// Each number is a mask of eSoftbodyPin bits, as tested in SetClamping. The names must be lower
// case here, because the script's name is lowered before it is compared.
constexpr ClampName kClampNames[] = {{"flag_left", 5}, {"flag_right", 10}, {"flag_top", 3}, {"left", 21},
                                     {"right", 42},    {"top", 67},        {"bottom", 140}, {"banner", 15}};

// -1 for a name that pins nothing.
int32_t ClampFlagsFor(const std::string& name) {
  const std::string lower = util::ToLower(name);
  for (const ClampName& c : kClampNames) {
    if (lower == c.name) return c.flags;
  }
  return -1;
}

// An unknown type is taken as rigid without a log line.
int32_t KindFlagsFor(const std::string& type) {
  const std::string lower = util::ToLower(type);
  if (lower == "cloth") return eSoftbodyKind::Cloth;
  if (lower == "paper") return eSoftbodyKind::Paper;
  return eSoftbodyKind::Rigid;
}

// The grid's mesh: a triangle list whose folded triangles are turned back
// round unless the body keeps its masses from crossing anyway.
class SoftbodyMesh : public VFXVertGrid {
 public:
  SoftbodyMesh() : VFXVertGrid(nullptr) {}
  // RenderMesh sets m_Fix before each draw from the body's m_NoOverlap.
  bool FixWinding() const override { return m_Fix; }
  bool UseStrip() const override { return false; }
  bool m_Fix = true;
};

// What a grid of that many masses needs of the shared vertex array: a chain
// is drawn as a ribbon of two vertices per mass.
int64_t VerticesFor(int64_t columns, int64_t rows) {
  // Worked out in 64 bits so that large script sizes cannot wrap round and slip under the limit. A
  // 1 x 10 chain needs 20 vertices, a 10 x 10 grid 100.
  return columns == 1 || rows == 1 ? 2 * columns * rows : columns * rows;
}

}  // namespace

// A negative remaining time means that no click is running; zero would already count as running in
// Step.
SFXSoftbody::SFXSoftbody(bool localMode) : m_LocalMode(localMode) { m_ClickTimer.m_Remaining = -1.0f; }

SFXSoftbody::~SFXSoftbody() { Clear(); }

// Removes the body and its forces but keeps the settings, such as picture name, tilt and pin
// flags, which SetTilt needs to build the body again.
void SFXSoftbody::Clear() {
  m_Masses.clear();
  m_Springs.clear();
  m_Grid.clear();
  m_Forces.clear();
  m_ClickForces.clear();
  m_RestPositions.clear();
  m_Mesh.reset();
  m_ClickTimer.m_Remaining = -1.0f;
  m_Built = false;
  m_Ramp = 1.0f;
}

// False means that the script did not load, has no Softbody table or holds refused values. True
// means that the settings were accepted; whether there is a body to move and draw is told by
// m_Built.
bool SFXSoftbody::Load(const std::string& fileName, bool useCache) {
  script::StateCache& states = script::StateCache::Instance();
  sh::LuaState* state = states.Load(fileName);
  if (!state) return false;
  bool loaded = false;
  float preRoll = 0.0f;
  {
    // Scoped: no handle may outlive the state.
    const LuaPlus::LuaObject table = sh::GetGlobalTable(state, "Softbody");
    if (table.IsBound() && table.IsTable()) {
      const std::string image = sh::GetTableString(table, "Image", "");
      const std::string type = sh::GetTableString(table, "Type", "rigid");
      const std::string clamping = sh::GetTableString(table, "Clamping", "");
      const Vec2 tension = sh::GetTableVec2(table, "SpringTension", Vec2(0.0f, 0.0f));
      const int32_t columns = sh::GetTableInt(table, "Width", 0);
      const int32_t rows = sh::GetTableInt(table, "Height", 0);
      const float tilt = sh::GetTableFloat(table, "Tilt", 0.0f);
      const float mass = sh::GetTableFloat(table, "Mass", 1.0f);
      const float strength = sh::GetTableFloat(table, "SpringStrength", 3.0f);
      const float gravity = sh::GetTableFloat(table, "Gravity", 1.0f);
      const float friction = sh::GetTableFloat(table, "Friction", 0.2f);
      const bool canOverlap = sh::GetTableBool(table, "CanOverlap", true);
      const bool hasFloor = sh::GetTableBool(table, "HasFloor", false);
      m_StartTime = sh::GetTableVec2(table, "StartTime", Vec2(0.0f, 0.0f));
      // The comparisons are written as negations so that a NaN is refused as well.
      if (image.empty() || type.empty() || columns <= 0 || rows <= 0 || !(mass > 0.0f) || !(strength > 0.0f) ||
          !(friction > 0.0f)) {
        KL3_LOG(MSG_BADDATA, "Soft body ", fileName,
                " needs an Image, a Type, and Width, Height, Mass, SpringStrength and Friction above 0");
      } else if (VerticesFor(columns, rows) > Graphics::kScratchVertices) {
        KL3_LOG(MSG_BADDATA, "Soft body ", fileName, " of ", columns, " x ", rows, " masses is refused: it needs more than ",
                Graphics::kScratchVertices, " vertices");
      } else {
        m_KindFlags = KindFlagsFor(type);
        // The lower limit is kept above zero because Step divides by it. The default pair of (0,
        // 0) becomes 0.0001 and 1, so with it a stretched spring pulls with more than three times
        // its plain force.
        m_MinTension = std::clamp(tension.x, 0.0001f, 1.0f);
        m_MaxTension = std::clamp(tension.y, 1.0f, 2.0f);
        m_Gravity = gravity;
        m_Friction = friction;
        m_HasFloor = hasFloor;
        m_NoOverlap = !canOverlap;
        // Has to come before Create, which uses the sine and cosine for the rest positions. No
        // rebuild is asked for, since Create follows anyway.
        SetTilt(tilt, false);
        Create(image, columns, rows, m_KindFlags, mass, strength);
        const int32_t pins = ClampFlagsFor(clamping);
        if (pins >= 0) SetClamping(pins, false);

        // Read after Create, because Create starts with Clear, which empties both force lists. A
        // Forces table wins over a single Force entry.
        const LuaPlus::LuaObject forces = sh::GetTableObject(table, "Forces");
        if (forces.IsBound() && forces.IsTable()) {
          sh::ForEachEntryTable(forces, [&](const LuaPlus::LuaObject& entry) { ReadForce(entry, &m_Forces); });
        } else {
          const LuaPlus::LuaObject single = sh::GetTableObject(table, "Force");
          if (single.IsBound() && single.IsTable()) ReadForce(single, &m_Forces);
        }
        sh::ForEachEntryTable(sh::GetTableObject(table, "ClickForces"),
                              [&](const LuaPlus::LuaObject& entry) { ReadForce(entry, &m_ClickForces); });
        preRoll = num::Random::Instance().RangeFloat(m_StartTime.x, m_StartTime.y);
        loaded = true;
      }
    }
  }
  states.Release(state);
  if (!loaded) return false;

  SFXSoftbodyCache& cache = SFXSoftbodyCache::Instance();
  // A cache hit skips the pre-roll. The body is stored only after a pre-roll has run, so one that
  // needs none is not stored here.
  if (!useCache || !cache.Lookup(fileName, *this)) {
    preRoll = CapPreRoll(preRoll);
    if (preRoll > 0.001f) {
      Tick(preRoll);
      if (useCache) cache.Store(fileName, *this);
    }
  }
  return true;
}

void SFXSoftbody::ComputeRest(int32_t j, int32_t i, Vec2* rest) const {
  const float W = m_ImageSize.x, H = m_ImageSize.y;
  if (!m_LocalMode) {
    *rest = Vec2(static_cast<float>(j) * W / static_cast<float>(m_Columns) - 0.5f * W,
                 static_cast<float>(i) * H / static_cast<float>(m_Rows) - 0.7f * H);
    return;
  }
  // A single column or row has no span to divide by, so it stays at 0.
  Vec2 p(m_Columns > 1 ? static_cast<float>(j) * W / static_cast<float>(m_Columns - 1) : 0.0f,
         m_Rows > 1 ? static_cast<float>(i) * H / static_cast<float>(m_Rows - 1) : 0.0f);
  if (std::fabs(m_Tilt) > 0.005f) {
    const Vec2 centre(W * 0.5f, H * 0.5f);
    const Vec2 d = p - centre;
    const float s = m_TiltSin, c = m_TiltCos;
    // The sine was taken from the absolute angle, so the sign of the tilt picks the direction
    // here.
    Vec2 turned = m_Tilt > 0.0f ? Vec2(c * d.x - s * d.y, s * d.x + c * d.y) : Vec2(c * d.x + s * d.y, -s * d.x + c * d.y);
    // The turn happens in screen units; x is narrower than y by the aspect.
    turned.x *= math::GetScreenMetrics().m_HeightOverWidth;
    p = turned + centre;
  }
  *rest = p;
}

// Outside local mode the result does not include the anchor, so a caller that wants a position
// adds it, as Integrate does for the floor.
Vec2 SFXSoftbody::RestPosition(int32_t column, int32_t row) const {
  if (m_RestPositions.empty() || column < 0 || row < 0 || column >= m_Columns || row >= m_Rows) return Vec2();
  return m_RestPositions[static_cast<size_t>(column + row * m_Columns)];
}

// A missing end is ignored, which lets Create ask for neighbours beyond the edge of the grid. The
// rest length is the present distance, so a spring starts without tension. Ends in the same place
// get an invRest of 1 instead of a division by zero.
void SFXSoftbody::AddSpring(Mass* a, Mass* b, float strength) {
  if (!a || !b) return;
  auto spring = std::make_unique<Spring>();
  spring->a = a;
  spring->b = b;
  spring->restLength = (a->position - b->position).Length();
  spring->invRest = spring->restLength > 0.0f ? 1.0f / spring->restLength : 1.0f;
  spring->strength = strength;
  m_Springs.push_back(std::move(spring));
}

void SFXSoftbody::Create(const std::string& imageName, int32_t columns, int32_t rows, int32_t kindFlags, float mass,
                         float springStrength) {
  // SetTilt passes m_ImageName itself by reference, so Clear must not empty that name.
  Clear();
  m_ImageName = imageName;
  // The whole picture: negative corners keep the rectangle the image gives,
  // which leaves out the padding of a picture stored at a larger size.
  m_Sprite.Set(imageName, Vec2(-1.0f, -1.0f), Vec2(-1.0f, -1.0f), false);
  if (!m_Sprite.GetImage()) return;
  // Tested here too because SetTilt calls Create without passing through the checks in Load. After
  // a refusal the body stays empty and m_Built false.
  if (columns <= 0 || rows <= 0 || VerticesFor(columns, rows) > Graphics::kScratchVertices) {
    KL3_LOG(MSG_BADDATA, "A soft body of ", columns, " x ", rows, " masses is refused");
    return;
  }
  m_ImageSize = Vec2(0.0f, 0.0f);
  m_Sprite.GetSize(&m_ImageSize, 1.0f);
  m_Columns = columns;
  m_Rows = rows;
  m_KindFlags = kindFlags;
  m_MassValue = mass;
  m_SpringStrength = springStrength;
  m_BoundsMin = m_BoundsMax = Vec2(0.0f, 0.0f);

  const size_t count = static_cast<size_t>(columns) * static_cast<size_t>(rows);
  m_Grid.assign(count, nullptr);
  m_RestPositions.assign(count, Vec2());
  m_Masses.reserve(count);
  for (int32_t i = 0; i < rows; ++i) {
    for (int32_t j = 0; j < columns; ++j) {
      Vec2& rest = m_RestPositions[static_cast<size_t>(j + i * columns)];
      ComputeRest(j, i, &rest);
      // Each mass has its own allocation, so the pointers kept by grid and springs stay valid when
      // m_Masses changes size.
      auto m = std::make_unique<Mass>();
      m->column = j;
      m->row = i;
      m->position = m_LocalMode ? rest : m_Anchor + rest;
      m->home = m->position;
      m->mass = mass;
      m->invMass = mass > 0.0f ? 1.0f / mass : 1.0f;
      m_Grid[static_cast<size_t>(j + i * columns)] = m.get();
      m_Masses.push_back(std::move(m));
    }
  }

  // GetMass would give null here, since m_Built is set only at the end, and no spring would be
  // made.
  auto at = [&](int32_t c, int32_t r) { return GetMassUnbuilt(c, r); };
  const float s = springStrength;
  for (int32_t i = 0; i < columns; ++i) {
    for (int32_t n = 0; n < rows; ++n) {
      Mass* h = at(i, n);
      // Each mass links only to its left and upper neighbours. Its right and lower ones make the
      // link from their side, so no pair is joined twice.
      if (kindFlags & eSoftbodyKind::Structural) {
        AddSpring(at(i - 1, n), h, s);
        AddSpring(at(i, n - 1), h, s);
      }
      if (kindFlags & eSoftbodyKind::Shear) {
        AddSpring(at(i - 1, n - 1), h, s);
        AddSpring(at(i + 1, n - 1), h, s);
      }
      // These springs skip one mass and are twice as strong, so they resist folding across the
      // mass between.
      if (kindFlags & eSoftbodyKind::Bending) {
        AddSpring(at(i - 2, n), h, 2.0f * s);
        AddSpring(at(i, n - 2), h, 2.0f * s);
        AddSpring(at(i - 2, n - 2), h, 2.0f * s);
      }
      m_BoundsMin = Vec2(std::min(m_BoundsMin.x, h->position.x), std::min(m_BoundsMin.y, h->position.y));
      m_BoundsMax = Vec2(std::max(m_BoundsMax.x, h->position.x), std::max(m_BoundsMax.y, h->position.y));
    }
  }
  // Joins the four corners along the edges and both diagonals. In a one-column or one-row grid
  // some corners are the same mass; the spring then has no length and Step passes over it.
  if (kindFlags & eSoftbodyKind::WholeBody) {
    Mass* tl = at(0, 0);
    Mass* tr = at(columns - 1, 0);
    Mass* bl = at(0, rows - 1);
    Mass* br = at(columns - 1, rows - 1);
    AddSpring(bl, tl, 2.0f * s);
    AddSpring(br, tl, 2.0f * s);
    AddSpring(br, bl, 2.0f * s);
    AddSpring(br, tr, 2.0f * s);
    AddSpring(tl, tr, 6.0f * s);
    AddSpring(bl, tr, 6.0f * s);
  }
  // SetSize is given cells, not masses: 4 x 3 masses make 3 x 2 cells. A single row or column has
  // no cells and goes through RenderStrip.
  if (columns > 1 && rows > 1) {
    m_Mesh = std::make_unique<SoftbodyMesh>();
    m_Mesh->SetSize(columns - 1, rows - 1);
  }
  m_Built = true;
}

SFXSoftbody::Mass* SFXSoftbody::GetMassUnbuilt(int32_t column, int32_t row) const {
  // Null for a place outside the grid is part of normal use: AddSpring and the overlap test in
  // Integrate rely on it at the edges.
  if (column < 0 || row < 0 || column >= m_Columns || row >= m_Rows || m_Grid.empty()) return nullptr;
  return m_Grid[static_cast<size_t>(column + row * m_Columns)];
}

SFXSoftbody::Mass* SFXSoftbody::GetMass(int32_t column, int32_t row) const {
  return m_Built ? GetMassUnbuilt(column, row) : nullptr;
}

// Unchanged flags are skipped unless forced. SetTilt forces them after a rebuild, because the new
// masses have not been pinned yet while m_ClampFlags still holds the old value.
void SFXSoftbody::SetClamping(int32_t flags, bool force) {
  if (!m_Built || (!force && flags == m_ClampFlags)) return;
  m_ClampFlags = flags;
  for (auto& m : m_Masses) m->pinned = false;
  auto pin = [&](int32_t c, int32_t r) {
    if (Mass* m = GetMass(c, r)) m->pinned = true;
  };
  const int32_t lastC = m_Columns - 1, lastR = m_Rows - 1;
  if (flags & eSoftbodyPin::TopLeft) pin(0, 0);
  if (flags & eSoftbodyPin::TopRight) pin(lastC, 0);
  if (flags & eSoftbodyPin::BottomLeft) pin(0, lastR);
  if (flags & eSoftbodyPin::BottomRight) pin(lastC, lastR);
  // The edge loops leave out the corners, which have bits of their own, so an edge can be pinned
  // without its ends.
  for (int32_t r = 1; r < lastR; ++r) {
    if (flags & eSoftbodyPin::LeftEdge) pin(0, r);
    if (flags & eSoftbodyPin::RightEdge) pin(lastC, r);
  }
  for (int32_t c = 1; c < lastC; ++c) {
    if (flags & eSoftbodyPin::TopEdge) pin(c, 0);
    if (flags & eSoftbodyPin::BottomEdge) pin(c, lastR);
  }
}

// With rebuild, the body is made anew, pinned again and given a fresh random pre-roll. Without it
// only the rest positions are recomputed; the masses and the spring lengths stay as they are.
void SFXSoftbody::SetTilt(float degrees, bool rebuild) {
  m_Tilt = degrees;
  m_TiltSin = std::sin(std::fabs(degrees) * kDegToRad);
  m_TiltCos = std::cos(std::fabs(degrees) * kDegToRad);
  if (rebuild) {
    Create(m_ImageName, m_Columns, m_Rows, m_KindFlags, m_MassValue, m_SpringStrength);
    SetClamping(m_ClampFlags, true);
    if (m_StartTime.x * m_StartTime.x + m_StartTime.y * m_StartTime.y > 1e-7f) {
      const float t = CapPreRoll(num::Random::Instance().RangeFloat(m_StartTime.x, m_StartTime.y));
      if (t > 0.0f) Tick(t);
    }
    return;
  }
  // Outside local mode the rest positions do not depend on the tilt.
  if (!m_Built || !m_LocalMode || m_RestPositions.empty()) return;
  for (int32_t i = 0; i < m_Rows; ++i) {
    for (int32_t j = 0; j < m_Columns; ++j) ComputeRest(j, i, &m_RestPositions[static_cast<size_t>(j + i * m_Columns)]);
  }
}

// Only the upper end is limited; callers test for a time above zero themselves. The cap bounds the
// work done in one call, since in fixed-step mode a second costs about 250 steps.
float SFXSoftbody::CapPreRoll(float seconds) {
  if (seconds > kMaxPreRoll) {
    KL3_LOG(MSG_WARNING, "A soft-body pre-roll of ", seconds, " s is cut to ", kMaxPreRoll, " s");
    return kMaxPreRoll;
  }
  return seconds;
}

// An unknown type costs only that one force; the rest of the body still loads.
bool SFXSoftbody::ReadForce(const LuaPlus::LuaObject& table, ForceList* out) {
  const std::string type = sh::GetTableString(table, "Type", "");
  SFXSoftbodyForce* force = SFXSoftbodyForce::Create(type, this);
  if (!force) {
    KL3_LOG(MSG_BADDATA, "A soft-body force of type \"", type, "\" is skipped");
    return false;
  }
  force->Load(table);
  out->emplace_back(force);
  return true;
}

void SFXSoftbody::Tick(float dt) {
  if (!m_Built) return;
  // Time that does not fill a step is kept for the next tick: with a step of 0.004, a tick of
  // 0.010 runs two steps and carries 0.002. A Tick made while a step is running goes past this
  // store and steps directly.
  if (m_FixedStep && !m_InStep) {
    m_StepRemainder += dt;
    // The slack lets a tick of a whole number of steps run all of them,
    // the step being a float a little above 0.004.
    while (m_StepRemainder >= kFixedStep - kStepSlack) {
      m_StepRemainder -= kFixedStep;
      Step(kFixedStep);
    }
    return;
  }
  Step(dt);
}

// The order matters: forces first act on the springs, the springs then change velocities, forces
// act on the masses, and only then does Integrate turn the velocities into movement.
void SFXSoftbody::Step(float dt) {
  m_InStep = true;
  const bool clicked = m_ClickTimer.m_Remaining >= 0.0f;
  if (m_ForcesEnabled) {
    for (auto& f : m_Forces) {
      f->Update(dt);
      f->ApplyToSprings(dt, m_Springs);
    }
    if (clicked) {
      for (auto& f : m_ClickForces) {
        f->Update(dt);
        f->ApplyToSprings(dt, m_Springs);
      }
    }
  }

  const bool limits = m_MinTension * m_MinTension + m_MaxTension * m_MaxTension > 1e-7f;
  for (auto& sp : m_Springs) {
    Mass& a = *sp->a;
    Mass& b = *sp->b;
    // Two pinned ends cannot move, so the work is skipped. Below, a spring of almost no length is
    // skipped as well, as it has no usable direction and would divide by nearly zero.
    if (a.pinned && b.pinned) continue;
    const Vec2 d = a.position - b.position;
    const float len = d.Length();
    if (len <= 0.0001f) continue;
    // Positive when the spring is stretched, negative when it is squeezed, so the same two
    // velocity lines pull or push.
    float f = (len - sp->restLength) * sp->strength * 0.5f;
    if (limits && sp->restLength > 0.0f) {
      const float ratio = len * sp->invRest;
      // Too short a spring is weakened and too long a one strengthened. With limits of 0.5 and
      // 1.5, a ratio of 0.25 scales the force by 0.5 * 0.33 = 0.165, and a ratio of 1.8 by 1.2 * 3
      // = 3.6.
      if (ratio < m_MinTension) {
        f *= (ratio / m_MinTension) * 0.33f;
      } else if (ratio > m_MaxTension) {
        f *= (ratio / m_MaxTension) * 3.0f;
      }
    }
    // Dividing by the length makes d a unit direction. The time step does not enter, so a spring
    // gives its full push once per step, and a change of step length changes how stiff the body
    // acts.
    const float k = f * m_Ramp / len;
    if (!a.pinned) a.velocity -= d * (k * a.invMass);
    if (!b.pinned) b.velocity += d * (k * b.invMass);
  }

  if (m_ForcesEnabled) {
    for (auto& f : m_Forces) f->Apply(dt, m_Masses);
    // The click forces still act in the step in which their time runs out, and are then reset once
    // for the next click.
    if (m_ClickTimer.m_Remaining >= 0.0f) {
      m_ClickTimer.m_Remaining -= dt;
      for (auto& f : m_ClickForces) f->Apply(dt, m_Masses);
      if (m_ClickTimer.m_Remaining < 0.0f) {
        for (auto& f : m_ClickForces) f->Reset();
      }
    }
  }

  Integrate(dt);
  if (m_Ramp < 1.0f) m_Ramp = std::min(1.0f, m_Ramp * kRampGrowth);
  m_InStep = false;
}

// Velocity takes up gravity before it moves the mass, and is damped afterwards. The bounds are
// gathered anew in each call and include the pinned masses.
void SFXSoftbody::Integrate(float dt) {
  if (m_Masses.empty()) return;
  m_BoundsMin = Vec2(kBoundsStart, kBoundsStart);
  m_BoundsMax = Vec2(-kBoundsStart, -kBoundsStart);
  // A larger m_Friction slows the masses less: with dt = 0.004 a value of 0.2 keeps exp(-0.02),
  // about 98 % of the speed. Zero over zero gives NaN, which is turned into a full stop.
  float damping = std::exp(-dt / m_Friction);
  damping = std::isnan(damping) ? 0.0f : std::clamp(damping, 0.0f, 1.0f);
  float floorY = 0.0f;
  if (m_HasFloor) {
    // The floor lies at the rest height of the first mass in the bottom row.
    floorY = RestPosition(0, m_Rows - 1).y;
    if (!m_LocalMode) floorY += m_Anchor.y;
  }
  const float g = dt * m_Ramp * m_Gravity;
  // The smallest distance between neighbours, as a fraction of the screen: a width of 1000 gives
  // 0.002.
  const float gap = 2.0f / static_cast<float>(math::GetScreenMetrics().m_Width);
  for (auto& owned : m_Masses) {
    Mass& m = *owned;
    if (!m.pinned) {
      m.velocity.y += g;
      m.position += m.velocity * dt;
      if (m_HasFloor && m.position.y > floorY) m.position.y = floorY;
      m.velocity *= damping;
      // Masses are visited row by row, so the upper and left neighbours have already moved in this
      // step while the lower and right ones have not. When two limits conflict on an axis, the
      // later one, from below or from the right, wins.
      if (m_NoOverlap) {
        if (const Mass* up = GetMass(m.column, m.row - 1)) m.position.y = std::max(m.position.y, up->position.y + gap);
        if (const Mass* down = GetMass(m.column, m.row + 1)) {
          m.position.y = std::min(m.position.y, down->position.y - gap);
        }
        if (const Mass* left = GetMass(m.column - 1, m.row)) {
          m.position.x = std::max(m.position.x, left->position.x + gap);
        }
        if (const Mass* right = GetMass(m.column + 1, m.row)) {
          m.position.x = std::min(m.position.x, right->position.x - gap);
        }
      }
    }
    m_BoundsMin = Vec2(std::min(m_BoundsMin.x, m.position.x), std::min(m_BoundsMin.y, m.position.y));
    m_BoundsMax = Vec2(std::max(m_BoundsMax.x, m.position.x), std::max(m_BoundsMax.y, m.position.y));
  }
}

// Stops all motion, resets the forces and lays the masses out again from the pinned ones. Each
// spring keeps its present direction and gets its rest length. The low ramp then lets springs and
// gravity come back gradually.
void SFXSoftbody::Reset() {
  m_Ramp = kRampStart;
  for (auto& m : m_Masses) m->velocity = Vec2(0.0f, 0.0f);
  for (auto& f : m_Forces) f->Reset();
  for (auto& f : m_ClickForces) f->Reset();

  std::vector<uint8_t> placed(m_Masses.size(), 0);
  auto index = [&](const Mass* m) { return static_cast<size_t>(m->column + m->row * m_Columns); };
  auto direction = [](const Mass& a, const Mass& b, Vec2* dir) {
    const Vec2 d = b.position - a.position;
    const float len = d.Length();
    if (len <= 0.0f) return false;
    *dir = d / len;
    return true;
  };
  bool any = false;
  for (auto& sp : m_Springs) {
    Mass& a = *sp->a;
    Mass& b = *sp->b;
    // This first pass uses only springs with exactly one pinned end, whose other end can be placed
    // from a fixed point.
    if (a.pinned == b.pinned) continue;
    Vec2 dir;
    if (!direction(a, b, &dir)) continue;
    if (a.pinned) {
      b.position = a.position + dir * sp->restLength;
      placed[index(&b)] = 1;
    } else {
      a.position = b.position - dir * sp->restLength;
      placed[index(&a)] = 1;
    }
    any = true;
  }
  // No mass could be placed from a pin, so all positions stay as they are.
  if (!any) return;
  bool placedInPass = true, settledInPass = true;
  // Repeats while a pass still places something. A placed flag is never cleared, so there can be
  // no more placing passes than masses and the loop ends.
  while (placedInPass && settledInPass) {
    placedInPass = settledInPass = false;
    for (auto& sp : m_Springs) {
      Mass& a = *sp->a;
      Mass& b = *sp->b;
      if (a.pinned && b.pinned) continue;
      const bool aOpen = !a.pinned && !placed[index(&a)];
      const bool bOpen = !b.pinned && !placed[index(&b)];
      if (!aOpen && !bOpen) {
        settledInPass = true;
        continue;
      }
      Vec2 dir;
      if (!direction(a, b, &dir)) continue;
      if (aOpen) {
        a.position = b.position - dir * sp->restLength;
        placed[index(&a)] = 1;
      } else {
        b.position = a.position + dir * sp->restLength;
        placed[index(&b)] = 1;
      }
      placedInPass = true;
    }
  }
}

void SFXSoftbody::Click() {
  // A click during a running one starts the full time again. Without click forces the timer stays
  // negative.
  if (!m_ClickForces.empty()) m_ClickTimer.m_Remaining = m_ClickTimer.m_Duration;
}

Vec2 SFXSoftbody::DrawScale() const { return Vec2(m_SizeScale * m_ScaleX, m_SizeScale * m_ScaleY); }

// Takes point as an offset from the anchor. With anchor (0.5, 0.5), origin (0.1, 0.1), a scale of
// 2 and a draw scale of 1, the point (0.1, 0) lands at (1.0, 0.8).
Vec2 SFXSoftbody::ToScreen(const Vec2& point, const Vec2& origin, float scale) const {
  const Vec2 s = DrawScale();
  return (m_Anchor - origin) * scale + Vec2(point.x * s.x, point.y * s.y) * scale;
}

// The stored bounds are unscaled, so a new draw scale shows here without waiting for a step.
void SFXSoftbody::GetBounds(Vec2* min, Vec2* max) const {
  const Vec2 s = DrawScale();
  *min = Vec2(m_BoundsMin.x * s.x, m_BoundsMin.y * s.y) + m_Anchor;
  *max = Vec2(m_BoundsMax.x * s.x, m_BoundsMax.y * s.y) + m_Anchor;
}

Vec2 SFXSoftbody::GetOrigin() const {
  // The factors 0.5 and 0.7 are those of ComputeRest and have to change with them.
  return m_LocalMode ? m_Anchor : m_Anchor + Vec2(-0.5f * m_ImageSize.x, -0.7f * m_ImageSize.y);
}

// The bounds give a quick refusal; the real test is the four-sided shape through the corner
// masses. A part that bulges out between the corners is therefore not hit, and neither is a chain.
bool SFXSoftbody::HitTest(const Vec2& point) const {
  if (!m_Built || m_Columns <= 1 || m_Rows <= 1) return false;
  Vec2 min, max;
  GetBounds(&min, &max);
  if (point.x < min.x || point.y < min.y || point.x > max.x || point.y > max.y) return false;
  const Vec2 s = DrawScale();
  auto mapped = [&](int32_t c, int32_t r) {
    const Vec2& p = GetMass(c, r)->position;
    return Vec2(p.x * s.x, p.y * s.y) + m_Anchor;
  };
  // Listed in order round the outline, as a polygon test needs; row by row the sides would cross.
  const Vec2 corners[4] = {mapped(0, 0), mapped(m_Columns - 1, 0), mapped(m_Columns - 1, m_Rows - 1),
                           mapped(0, m_Rows - 1)};
  return math::PointInPolygon(point, corners, 4);
}

void SFXSoftbody::Render(const Vec2& origin, float scale) {
  if (!m_Built) return;
  Graphics* graphics = Graphics::Instance();
  if (!graphics) return;
  if (m_Additive) graphics->SetAdditive(true);
  if (m_Columns > 1 && m_Rows > 1) {
    RenderMesh(origin, scale);
  } else {
    RenderStrip(origin, scale);
  }
  if (m_Additive) graphics->SetAdditive(false);
}

void SFXSoftbody::RenderMesh(const Vec2& origin, float scale) {
  auto* mesh = static_cast<SoftbodyMesh*>(m_Mesh.get());
  // The cast relies on Create storing nothing but a SoftbodyMesh in m_Mesh.
  if (!mesh || mesh->VertexCount() != m_Masses.size()) return;
  mesh->m_Fix = !m_NoOverlap;
  mesh->m_Origin = m_Anchor;
  mesh->m_Size = DrawScale();
  // The colour is packed with alpha in the top byte, then red, green and blue: 0x80FF0000 gives an
  // alpha of about 0.5 and full red.
  const float a = static_cast<float>((m_Colour >> 24) & 0xFF) / 255.0f;
  const float r = static_cast<float>((m_Colour >> 16) & 0xFF) / 255.0f;
  const float g = static_cast<float>((m_Colour >> 8) & 0xFF) / 255.0f;
  const float b = static_cast<float>(m_Colour & 0xFF) / 255.0f;
  mesh->m_Colour = math::Vec4(r, g, b, a);
  for (const auto& m : m_Masses) mesh->At(m->column, m->row).position = m->position;
  Vec2 uv0, uv1;
  m_Sprite.GetTexRect(&uv0, &uv1);
  if (m_FlipX) std::swap(uv0.x, uv1.x);
  mesh->SetSpriteTexture(&m_Sprite, uv0, uv1);
  mesh->Render(origin, scale);
}

void SFXSoftbody::RenderStrip(const Vec2& origin, float scale) {
  const size_t n = m_Masses.size();
  if (n < 2) return;
  const GraphicsScreen& screen = Graphics::Screen();
  const Vec2 render(static_cast<float>(screen.m_Width), static_cast<float>(screen.m_Height));
  const Vec2 offset(static_cast<float>(screen.m_PixelOffsetX), static_cast<float>(screen.m_PixelOffsetY));
  const bool column = m_Columns == 1;
  // Half the picture's size across the chain, since the ribbon reaches this far to each side of a
  // mass.
  const float w = column ? m_ImageSize.x * 0.5f : m_ImageSize.y * 0.5f;
  Vec2 uv0, uv1;
  m_Sprite.GetTexRect(&uv0, &uv1);
  if (m_FlipX) std::swap(uv0.x, uv1.x);
  const Vec2 base = (m_Anchor - origin) * scale;
  auto toPixels = [&](const Vec2& p) {
    // m_ScaleX and m_ScaleY are applied to the masses before the normal is taken, and only
    // m_SizeScale here, so stretching one axis does not change the ribbon's width.
    const Vec2 s = (base + p * (scale * m_SizeScale));
    return Vec2(s.x * render.x + offset.x, s.y * render.y + offset.y);
  };
  Vertex2D* vertices = Graphics::GetVertexBuffer2D();
  uint16_t* indices = Graphics::GetIndexBuffer2D();
  for (size_t k = 0; k < n; ++k) {
    const Vec2& pk = m_Masses[k]->position;
    const Vec2& qk = m_Masses[(k + 1) % n]->position;
    const Vec2 p(pk.x * m_ScaleX, pk.y * m_ScaleY), q(qk.x * m_ScaleX, qk.y * m_ScaleY);
    // At right angles to the segment: one running straight down, (0, 1), gives (1, 0), so p -
    // normal is the left side.
    Vec2 normal(q.y - p.y, -(q.x - p.x));
    normal.Normalize();
    normal *= w;
    const float t = static_cast<float>(k) / static_cast<float>(n);
    const Vec2 side[2] = {toPixels(p - normal), toPixels(p + normal)};
    for (int32_t e = 0; e < 2; ++e) {
      Vertex2D& v = vertices[2 * k + static_cast<size_t>(e)];
      v.x = side[e].x;
      v.y = side[e].y;
      v.z = 0.0f;
      v.rhw = 1.0f;
      v.colour = m_Colour;
      if (column) {
        v.u = e == 0 ? uv0.x : uv1.x;
        v.v = uv0.y + t * (uv1.y - uv0.y);
      } else {
        v.u = uv0.x + t * (uv1.x - uv0.x);
        v.v = e == 0 ? uv0.y : uv1.y;
      }
    }
  }
  uint32_t count = 0;
  for (size_t s = 0; s + 1 < n; ++s) {
    // Each pair of neighbouring masses makes one quad of two triangles over vertices 2s to 2s + 3.
    // Four masses give 8 vertices, 3 quads and 18 indices.
    const uint16_t i = static_cast<uint16_t>(2 * s);
    for (uint16_t x : {i, static_cast<uint16_t>(i + 1), static_cast<uint16_t>(i + 3), i, static_cast<uint16_t>(i + 3),
                       static_cast<uint16_t>(i + 2)}) {
      indices[count++] = x;
    }
  }
  m_Sprite.BindTexture(0);
  Graphics::Instance()->DrawIndexVertex2D(vertices, static_cast<uint32_t>(2 * n), indices, count, kTriangleList);
}

void SFXSoftbody::DebugDraw(const Vec2& origin, float scale) {
  if (!m_Built) return;
  dd::Manager& debug = dd::Manager::Instance();
  const GraphicsScreen& screen = Graphics::Screen();
  const Vec2 tick(5.0f * screen.m_InvWidth * m_SizeScale, 5.0f * screen.m_InvHeight * m_SizeScale);
  for (const auto& m : m_Masses) {
    const Vec2 p = ToScreen(m->position, origin, scale);
    debug.AddLine2D(p - tick, p + tick, kMassColour, false);
  }
  for (const auto& s : m_Springs) {
    debug.AddLine2D(ToScreen(s->a->position, origin, scale), ToScreen(s->b->position, origin, scale), kSpringColour,
                    false);
  }
  Vec2 min, max;
  GetBounds(&min, &max);
  // GetBounds has already applied the anchor and the draw scale, so the box is only shifted and
  // zoomed; ToScreen would add the anchor a second time.
  debug.AddBox2D((min - origin) * scale, (max - origin) * scale, kBoundsColour, false);
}

}  // namespace vfx
