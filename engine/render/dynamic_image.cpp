/*
 * Registers each image in one shared list on construction and takes it out on destruction, so code
 * walking that list must not delete images as it goes.
 */
#include "engine/render/dynamic_image.h"

#include <algorithm>

// Never destroyed, so that images deleted during exit still find it.
std::vector<DynamicImage*>& DynamicImage::List() {
  static std::vector<DynamicImage*>* list = [] {
    auto* v = new std::vector<DynamicImage*>();
    v->reserve(100);
    return v;
  }();
  return *list;
}

DynamicImage::DynamicImage(uint16_t width, uint16_t height, uint16_t bitsPerPixel) : m_BitsPerPixel(bitsPerPixel) {
  m_Width = width;
  m_Height = height;
  List().push_back(this);
}

DynamicImage::~DynamicImage() {
  std::vector<DynamicImage*>& list = List();
  const auto it = std::find(list.begin(), list.end(), this);
  // erase closes the gap, so the remaining images stay in construction order.
  if (it != list.end()) list.erase(it);
}

bool DynamicImage::Load(const std::string&) {
  CreateTexture();
  m_Name = "dynamic";
  m_Surface = nullptr;
  return false;
}
