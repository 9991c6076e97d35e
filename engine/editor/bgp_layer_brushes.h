#pragma once
// Each parallax layer kind's own brush (key 2 of the parallax editor): images
// choose a picture or sprite and are clipped, vector animations choose an
// animation and override single meshes, figures choose an animation and a
// post category, video layers choose a clip. Image and animation brushes
// stay open after a choice so that sources can be tried in turn.

#include <string>

#include "engine/editor/bgp_editor.h"

namespace ui {
class UICheckBox;
class UIDropDown;
}  // namespace ui

namespace background {

class BGPLayerVAnim;

class BGPLayerImageBrush : public BGPEditorBrush {
 public:
  static constexpr const char* kHelp =
      " IMAGE LAYER BRUSH\nJ : Select a JPG image for this layer\nS : Select a sprite for this layer\n";

  explicit BGPLayerImageBrush(editor::EditorMain* owner);

  void Render(const math::Vec2& /*origin*/, float /*scale*/) override {}
  bool OnKey(int32_t key) override;
  void OnSelect(const std::string& entry) override;
  void OnFrameChanged(int32_t /*frame*/) override { Refresh(); }
  void Refresh();

 private:
  void OnFileEntered(int32_t event, ui::UIWidget* widget);
  void OnClipEntered(int32_t event, ui::UIWidget* widget);

  ui::UIWidget* m_SpriteFile = nullptr;
  ui::UIWidget* m_ClipX = nullptr;
  ui::UIWidget* m_ClipY = nullptr;
};

class BGPLayerVAnimBrush : public BGPEditorBrush {
 public:
  explicit BGPLayerVAnimBrush(editor::EditorMain* owner);

  void Render(const math::Vec2& /*origin*/, float /*scale*/) override {}
  bool OnKey(int32_t key) override;
  void OnSelect(const std::string& name) override;
  void FillMeshList();
  void Refresh();
  // Every animation of the cache, in its order.
  void OpenAnimationList();

  const std::string& GetMeshName() const { return m_MeshName; }

 private:
  BGPLayerVAnim* VAnim() const;
  void OnMeshChosen(int32_t event, ui::UIWidget* widget);
  void OnPostCatEntered(int32_t event, ui::UIWidget* widget);
  void OnVisibleChanged(int32_t event, ui::UIWidget* widget);
  void OnForceTexEntered(int32_t event, ui::UIWidget* widget);
  void OnSetAnim(int32_t event, ui::UIWidget* widget);

  ui::UIWidget* m_PostCat = nullptr;
  ui::UIDropDown* m_Drop = nullptr;
  ui::UICheckBox* m_IsVisible = nullptr;
  ui::UIWidget* m_ForceTex = nullptr;
  std::string m_MeshName;
};

class BGPLayerBipedBrush : public BGPEditorBrush {
 public:
  explicit BGPLayerBipedBrush(editor::EditorMain* owner);

  void Render(const math::Vec2& /*origin*/, float /*scale*/) override {}
  bool OnKey(int32_t key) override;
  void OnSelect(const std::string& name) override;
  // Every animation of the figure set, in its order.
  void OpenAnimationList();

 private:
  void OnPostCatEntered(int32_t event, ui::UIWidget* widget);
  void OnSetAnim(int32_t event, ui::UIWidget* widget);

  ui::UIWidget* m_PostCat = nullptr;
};

class BGPLayerStreamBrush : public BGPEditorBrush {
 public:
  static constexpr const char* kTitle = "Videos";

  explicit BGPLayerStreamBrush(editor::EditorMain* owner);

  void Render(const math::Vec2& /*origin*/, float /*scale*/) override {}
  void OnSelect(const std::string& name) override;
};

// The brush of the layer's kind, for the editor of its scene.
editor::EditorBrush* MakeLayerBrush(BGPLayer* layer);

}  // namespace background
