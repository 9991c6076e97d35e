#pragma once
// Objects drawn inside a text ("!:kind(parameters)!"): the registry of object
// kinds by name, which sizes an object for the layout and draws it over the
// six vertices the glyph renderer reserved for it. The kinds themselves are
// registered by the modules that can draw them (the sprite kinds by the UI).

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/math/vector.h"
#include "engine/num/named_set.h"

class Font;
struct Vertex2D;

class FontCustomDrawObj {
 public:
  virtual ~FontCustomDrawObj() = default;
  virtual std::string GetName() const = 0;
  // Pixel size of the object in a text of that font.
  virtual math::Vec2 GetSize(Font* font, const std::string& params) = 0;
  virtual void Draw(Font* font, const std::string& params, Vertex2D* vertices) = 0;
  virtual void ReloadImages() {}
};

class FontCustomDrawManager {
 public:
  struct CustomDrawEntry {
    std::string m_Name;
    FontCustomDrawObj* m_Object = nullptr;
    ~CustomDrawEntry() { delete m_Object; }
  };

  static FontCustomDrawManager& Instance();
  ~FontCustomDrawManager();

  // Takes the object. A taken name is replaced only when asked; a refused
  // object is deleted.
  bool Register(FontCustomDrawObj* object, bool replace);
  // The kind of "kind(parameters)" and its parameter text; null when the kind
  // is not registered.
  FontCustomDrawObj* Find(std::string_view name, std::string* params) const;
  math::Vec2 GetSize(Font* font, std::string_view name) const;
  void Draw(Font* font, std::string_view name, Vertex2D* vertices) const;
  void ReloadImages();
  void Clear();
  uint32_t Count() const { return m_Kinds.Count(); }

 private:
  FontCustomDrawManager() = default;
  num::NamedSet<CustomDrawEntry*> m_Kinds;
};
