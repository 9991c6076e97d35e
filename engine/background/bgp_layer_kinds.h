#pragma once
// The image, biped-animation and video-stream kinds of parallax layers.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/background/bgp_layer.h"
#include "engine/bones/biped_instance.h"
#include "engine/ui/ui_sprite.h"

class TheoraStream;

namespace background {

// A picture or sprite-set entry stretched over the projected rectangle; its
// clip margins cut pixels off the right and bottom of a plain picture.
class BGPLayerImage : public BGPLayer {
 public:
  explicit BGPLayerImage(BGPScene* scene) : BGPLayer(scene) {}

  void Render(const math::Vec2& camera, float zoom) override;
  void Tick(float dt) override;
  void ReloadImages() override { m_Sprite.ReloadImage(); }
  void RestoreImages() override { m_Sprite.Tick(0.0f); }
  bool Save(script::WriteLua& writer) override;
  bool Load(const LuaPlus::LuaObject& table) override;
  void InitDefault() override;
  bool HasContent() const override { return m_Sprite.GetImage() != nullptr; }
  void SetFile(const std::string& name) override;

  // With a picture of w by h pixels: the texture extent keeps (w - x) by
  // (h - y) of it, and Size shows that at one pixel per screen pixel.
  void SetClip(int32_t x, int32_t y);

  ui::UISprite m_Sprite;
  int32_t m_ClipX = 0;
  int32_t m_ClipY = 0;
  int32_t m_ImageWidth = 0;  // written by Save, never read
  int32_t m_ImageHeight = 0;
  math::Vec2 m_TexExtent{1.0f, 1.0f};
};

// A biped animation whose anchor follows the projected position and whose
// screen rectangle is the box of the figure as last drawn.
class BGPLayerBiped : public BGPLayer {
 public:
  explicit BGPLayerBiped(BGPScene* scene);

  void Render(const math::Vec2& camera, float zoom) override;
  void Tick(float dt) override;
  void ReloadImages() override { m_Instance.ReloadBoneImages(); }
  void RestoreImages() override { SetFile(m_File); }
  // PostCat comes first, so that SetFile sees it.
  bool Save(script::WriteLua& writer) override;
  bool Load(const LuaPlus::LuaObject& table) override;
  void InitDefault() override;
  bool HitTest(const math::Vec2& point) const override { return m_Instance.HitTestBones(point) != nullptr; }
  bool HasContent() const override { return m_Instance.GetAnimation() != nullptr; }
  void SetFile(const std::string& name) override;

  bones::BipedInstance m_Instance;
  std::string m_PostCat = "_01";  // the bones' sprite-name suffix
};

// A Theora clip on a quad; it advances only while the layer is on screen.
class BGPLayerStream : public BGPLayer {
 public:
  static constexpr int32_t kWaitMilliseconds = 10;
  static constexpr int32_t kWaitTries = 25;

  explicit BGPLayerStream(BGPScene* scene);
  ~BGPLayerStream() override;

  void Render(const math::Vec2& camera, float zoom) override;
  void Tick(float dt) override;
  // Drops the stream; RestoreImages makes it again.
  void ReloadImages() override;
  void RestoreImages() override { SetFile(m_File); }
  void InitDefault() override;
  bool HasContent() const override { return m_Stream != nullptr; }
  void SetFile(const std::string& name) override;

  // Takes the stream (null drops the current one): waits for its first
  // frame, advances it once and sizes the layer to its picture.
  void TakeStream(TheoraStream* stream);
  TheoraStream* GetStream() const { return m_Stream.get(); }

 private:
  std::unique_ptr<TheoraStream> m_Stream;
};

}  // namespace background
