/*
 * Plays running spells, flying sparks and fading rings over the board. The Add calls put each
 * effect into one of three owning lists; Tick steps the lists, drops what reports itself finished
 * and hands on to the framework's holder, and Render draws the lists on layer 2 alone. A spark
 * bound for a bottleneck also leaves a record in m_Landings. Its stream calls back with that
 * record after arriving, and the bottleneck counts one if it still stands at its cell.
 */
#include "demos/bms/board/well_sfx.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "demos/bms/base/coord.h"
#include "demos/bms/board/block.h"
#include "demos/bms/board/block_obstacle.h"
#include "demos/bms/board/running_spell.h"
#include "demos/bms/board/well.h"
#include "engine/num/random.h"
#include "engine/render/graphics.h"
#include "engine/util/logger.h"

namespace {

constexpr float kSparkDuration = 2.0f;
constexpr int32_t kTriangleList = 3;  // the device's primitive kind, as the sprites draw
constexpr float kSwing = 120.0f / KL3Coord::kReferenceWidth;

// Spreads the packed bytes to 0..1 in the order red, green, blue, alpha: 0xFF804000 becomes about
// (0.5, 0.25, 0, 1).
math::Vec4 ArgbToColour(uint32_t argb) {
  auto byte = [argb](int shift) { return static_cast<float>((argb >> shift) & 0xFFu) / 255.0f; };
  return math::Vec4(byte(16), byte(8), byte(0), byte(24));
}

math::Vec2 BlockCentre(const KL3Block& block) { return block.m_Position + block.m_Size * 0.5f; }

// The sparks' and rings' own generator: how effects look must not move the
// board's seeded draws (refills, shuffles), which replays rely on.
num::Random& EffectRandom() {
  static num::Random random = [] {
    num::Random r;
    r.Seed(static_cast<uint32_t>(std::time(nullptr)));
    return r;
  }();
  return random;
}

uint32_t BlockArgb(const KL3Block& block) { return static_cast<uint32_t>(KL3Block::ColorToArgb(block.m_Color)); }

// Walks an owning list from the back, dropping what its step reports finished.
template <typename T, typename Step>
void TickList(std::vector<std::unique_ptr<T>>& list, Step step) {
  // Going backwards, an erase shifts only elements already stepped. Anything a step appends to the
  // same list lies behind the index and waits for the next tick.
  for (size_t i = list.size(); i-- > 0;)
    if (step(*list[i])) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
}

}  // namespace

// ---- spark streams ----

KL3SparkStream::KL3SparkStream(const math::Vec2& start, const math::Vec2& end, int32_t count, float duration,
                               uint32_t argb)
    : m_Count(std::max(count, 0)),
      m_Direction(end - start),
      m_Start(start),
      m_End(end),
      m_Normal(m_Direction.y, -m_Direction.x),
      m_Duration(duration),
      m_Color(ArgbToColour(argb)) {
  num::Random& random = EffectRandom();
  m_Particles.resize(static_cast<size_t>(m_Count));
  for (Particle& p : m_Particles) {
    p.m_Amplitude = random.RangeFloat(-1.0f, 1.0f);
    p.m_Speed = random.RangeFloat(1.0f, 2.0f);
  }
  m_Ribbon.SetImage("spark_ribbon");
}

// A particle flies at its own speed and then rests at the end point: speed 2 at fraction 0.25 is
// halfway, where the sine and so the sideways swing peak. m_Normal is as long as the whole flight,
// so longer flights swing wider.
math::Vec2 KL3SparkStream::PositionAt(int32_t particle, float fraction) const {
  const Particle& p = m_Particles[static_cast<size_t>(particle)];
  const float a = std::clamp(p.m_Speed * fraction, 0.0f, 1.0f);
  return m_Start + m_Direction * a + m_Normal * (p.m_Amplitude * std::sin(3.14f * a) * kSwing);
}

// All or nothing: the full count stays until the tail of the slowest possible particle has passed
// the end. With 15 points and a step of 0.02 that is t above 1.3, or 2.6 on the clock for a
// duration of 2.
int32_t KL3SparkStream::CountTrailPoints() const {
  const float t = m_Duration > 0.0f ? m_Elapsed / m_Duration : 1.0f;
  if (t - static_cast<float>(kTrailPoints) * m_TrailStep > 1.0f) return 0;
  return kTrailPoints * m_Count;
}

bool KL3SparkStream::Tick(float dt) {
  m_Elapsed += dt;
  if (m_OnArrive != nullptr && m_Arrived) {
    const ArriveFunc call = m_OnArrive;
    // Emptied before the call, so the callback cannot run a second time.
    m_OnArrive = nullptr;
    call(m_UserData);
  }
  // The arrival is found here rather than while drawing, so a board that is
  // never drawn still sees its sparks land.
  if (!m_Arrived)
    for (const Particle& p : m_Particles)
      if (p.m_Speed * m_Elapsed >= m_Duration) m_Arrived = true;
  // Tests the count stored by the previous tick, so a stream outlives its trail by one tick. The
  // clock test keeps a new stream, whose count is still 0, from being dropped at once.
  const bool spent = m_Elapsed >= m_Duration && m_PointsDrawn == 0;
  m_PointsDrawn = CountTrailPoints();
  return spent;
}

void KL3SparkStream::Render(const math::Vec2& camera, float zoom) {
  const float t = m_Duration > 0.0f ? m_Elapsed / m_Duration : 1.0f;
  if (CountTrailPoints() == 0) return;
  if (m_Ribbon.GetImage() == nullptr) m_Ribbon.Tick(0.0f);  // a set sprite not loaded yet
  Image* ribbon = m_Ribbon.GetImage();
  if (ribbon == nullptr) return;
  // The ribbon's middle column runs along the trail, its left edge along both
  // sides; its top is at the particle, its bottom at the tail's end.
  math::Vec2 topLeft, bottomRight;
  m_Ribbon.GetTexRect(&topLeft, &bottomRight);
  const math::Vec2 centreUStartV((topLeft.x + bottomRight.x) * 0.5f, topLeft.y), edgeUEndV(topLeft.x, bottomRight.y);
  Vertex2D* vertices = Graphics::GetVertexBuffer2D();
  uint32_t used = 0;
  const float width = m_Width / KL3Coord::kReferenceWidth;
  math::Vec2 points[kTrailPoints];
  for (int32_t i = 0; i < m_Count; ++i) {
    for (int32_t k = 0; k < kTrailPoints; ++k)
      points[k] = PositionAt(i, std::clamp(t - static_cast<float>(k) * m_TrailStep, 0.0f, 1.0f));
    // Trails are packed one after another into the shared scratch buffer, each given only the room
    // left, and then drawn in one call.
    used += Graphics::BuildTrail(camera, zoom, points, kTrailPoints, centreUStartV, edgeUEndV, m_Color, m_Color, width,
                                 width, vertices + used, Graphics::kScratchVertices - used);
  }
  ui::DrawScratchVertices(ribbon, true, false, used);
}

// ---- block rings ----

KL3BlockRing::KL3BlockRing(const math::Vec2& centre, uint32_t colour)
    : m_Centre(centre), m_Angle(EffectRandom().RangeFloat(180.0f, 250.0f)) {
  m_Sprite.SetImage("circle");
  m_Sprite.SetColor(colour);
}

bool KL3BlockRing::Tick(float dt) {
  m_Life.Step(dt);
  return m_Life.m_Remaining < 0.0f;
}

uint8_t KL3BlockRing::GetAlpha() const {
  return static_cast<uint8_t>(std::lround((1.0f - m_Life.GetProgress()) * 255.0f));
}

void KL3BlockRing::Render(const math::Vec2& camera, float zoom, const math::Vec2& cellSize) {
  if (!m_Sprite.HoldsImage()) return;
  const float p = m_Life.GetProgress();
  // Only the colour bits are kept and the alpha is written anew each time, from the ring's
  // progress.
  const uint32_t tint = m_Sprite.m_Colour & 0x00FFFFFFu;
  m_Sprite.m_Position = (m_Centre - camera) * zoom;
  m_Sprite.m_Size = cellSize * (zoom * m_EndScale * p);
  m_Sprite.m_Rotation = p * m_Angle;
  m_Sprite.m_Colour = tint | (static_cast<uint32_t>(GetAlpha()) << 24);
  m_Sprite.RenderRotated();
}

// ---- the holder ----

KL3WellSFX::~KL3WellSFX() { Clear(); }

// Sparks still in flight are dropped without their callback. Streams go before m_Landings because
// they hold raw pointers into it. When the destructor calls this, it is this class's version that
// runs, even for a derived holder.
void KL3WellSFX::Clear() {
  m_Spells.clear();
  m_Rings.clear();
  m_Streams.clear();
  m_Landings.clear();
}

void KL3WellSFX::AddSpell(KL3RunningSpell* spell) {
  if (spell != nullptr) m_Spells.emplace_back(spell);
}

// Position and colour are read now and the block is not kept, so it may be deleted while the spark
// flies.
void KL3WellSFX::AddSparkToPoint(KL3Block* block, const math::Vec2& point) {
  if (block == nullptr) return;
  m_Streams.push_back(
      std::make_unique<KL3SparkStream>(BlockCentre(*block), point, 1, kSparkDuration, BlockArgb(*block)));
}

void KL3WellSFX::AddSparkToBlock(KL3Block* block, KL3Block* bottleneck) {
  if (block == nullptr || bottleneck == nullptr) return;
  auto stream = std::make_unique<KL3SparkStream>(BlockCentre(*block), BlockCentre(*bottleneck), 1, kSparkDuration,
                                                 BlockArgb(*block));
  stream->m_Width = 8.0f;
  stream->m_TrailStep = 0.01f;
  stream->m_OnArrive = &OnSparkAtBottleneck;
  // The stream keeps the address of this record. A std::list leaves it in place while other
  // landings come and go, which a vector would not.
  stream->m_UserData =
      &m_Landings.emplace_back(Landing{this, bottleneck, bottleneck->m_TargetCell[0], bottleneck->m_TargetCell[1]});
  m_Streams.push_back(std::move(stream));
}

void KL3WellSFX::OnSparkAtBottleneck(void* userData) {
  auto* landing = static_cast<Landing*>(userData);
  KL3WellSFX* holder = landing->m_Holder;
  const wx::WXWell* board = holder->m_Well;
  const int32_t x = landing->m_X, y = landing->m_Y;
  const KL3Block* expected = landing->m_Bottleneck;
  // Frees the record, so from here on only the values copied above may be used.
  holder->m_Landings.remove_if([landing](const Landing& l) { return &l == landing; });
  // Compared before it is used: a bottleneck cleared while the spark flew is gone.
  wx::WXBlock* found = board != nullptr && x >= 0 && y >= 0 && x < board->GetWidth() && y < board->GetHeight()
                           ? board->GetBlock(x, y)
                           : nullptr;
  if (found == nullptr || found != expected) {
    KL3_LOG(MSG_WARNING, "a spark's bottleneck left the board before it arrived");
    return;
  }
  // The cast rests on the address match alone, so AddSparkToBlock must be given a real bottleneck.
  // One that has moved to another cell fails the match and does not count.
  auto* bottleneck = static_cast<KL3BlockBottleneck*>(found);
  if (bottleneck->m_State != wx::eBlockState::Dying) bottleneck->CountOne();
}

void KL3WellSFX::AddBlockRing(KL3Block* block) {
  if (block == nullptr || m_Well == nullptr) return;
  const math::Vec2 centre =
      m_Well->GetCellPosition(block->m_TargetCell[0], block->m_TargetCell[1]) + m_Well->m_CellSize * 0.5f;
  m_Rings.push_back(std::make_unique<KL3BlockRing>(centre, BlockArgb(*block)));
}

void KL3WellSFX::Tick(float dt) {
  // Spells go first, so a spark or ring added during a spell's tick is already stepped in this
  // pass.
  TickList(m_Spells, [dt](KL3RunningSpell& spell) {
    spell.Tick(dt);
    return spell.IsFinished();
  });
  TickList(m_Streams, [dt](KL3SparkStream& stream) { return stream.Tick(dt); });
  TickList(m_Rings, [dt](KL3BlockRing& ring) { return ring.Tick(dt); });
  WXVFX::Tick(dt);
}

void KL3WellSFX::Render(const math::Vec2& camera, float zoom, int32_t layer) {
  if (layer == 2) {
    const math::Vec2 cellSize = m_Well != nullptr ? m_Well->m_CellSize : math::Vec2(0.0f, 0.0f);
    // Drawn in this order, sparks lie over spells and spells over rings.
    for (auto& ring : m_Rings) ring->Render(camera, zoom, cellSize);
    for (auto& spell : m_Spells) spell->Render(camera, zoom);
    for (auto& stream : m_Streams) stream->Render(camera, zoom);
  }
  WXVFX::Render(camera, zoom, layer);
}
