#pragma once
// The collector's edition's catalogues under infos/: the soundtrack, the
// desktop wallpapers and the concept art. Each set is read once, on its
// first use, and keeps its records by name and in file order.

#include <cstdint>
#include <string>
#include <vector>

#include "demos/bms/base/data_set.h"
#include "engine/num/param_set.h"
#include "engine/util/logger.h"

// The fields every catalogue entry starts with.
struct CEContentInfo {
  std::string m_Name;
  std::string m_Unlock;
  std::string m_Purchase;
  std::string m_Cost;
  std::string m_IconPurchase;
  num::ParamSet m_CustomInfo;

  void ReadCommon(const LuaPlus::LuaObject& entry);
};

struct SoundtrackInfo : CEContentInfo {
  std::string m_ImageOff;
  std::string m_ImageOn;
  std::string m_ImageLocked;
  std::string m_Title;

  void Read(const LuaPlus::LuaObject& entry);
};

struct WallpaperInfo : CEContentInfo {
  // Indexed by screen shape.
  struct eVariant {
    enum Val : int32_t { Standard = 0, Wide = 1, Count = 2 };
  };
  // "4x3", "16x9", else "unknown": the suffix of the variant's keys.
  static const char* VariantWord(int32_t variant);

  std::string m_Icon;
  std::string m_Preview;
  std::string m_IconLocked[eVariant::Count];
  std::string m_Image[eVariant::Count];

  void Read(const LuaPlus::LuaObject& entry);
};

struct ConceptArtInfo : CEContentInfo {
  std::string m_Icon;
  std::string m_Preview;
  std::string m_IconLocked;
  std::string m_ImageOff;
  std::string m_ImageOn;

  void Read(const LuaPlus::LuaObject& entry);
};

// A catalogue: the owning name set of the data set and, beside it, the same
// records in file order. A record with an empty or repeated name is dropped
// from both (a repeat is logged), so the two always hold the same records.
template <typename Set, typename T>
class KL3CEDataSet : public KL3DataSet<Set, T> {
 public:
  using KL3DataSet<Set, T>::KL3DataSet;

  // Made and loaded on the first call.
  static Set& Instance() {
    static Set& set = LoadedInstance();
    return set;
  }

  void LoadData() override {
    m_List.clear();
    KL3DataSet<Set, T>::LoadData();
  }

  void LoadObject(const LuaPlus::LuaObject& entry) override {
    auto* record = new T;
    record->ReadCommon(entry);
    record->Read(entry);
    if (record->m_Name.empty() || !this->m_Records.Add(record->m_Name, record)) {
      if (!record->m_Name.empty()) {
        KL3_LOG(MSG_BADDATA, this->GetFile(), ": entry ", record->m_Name, " is named twice, the later one is dropped");
      }
      delete record;
      return;
    }
    m_List.push_back(record);
  }

  // Null for a position outside the list.
  T* GetInfo(int32_t index) const {
    return index >= 0 && index < GetCount() ? m_List[static_cast<size_t>(index)] : nullptr;
  }
  int32_t GetCount() const { return static_cast<int32_t>(m_List.size()); }
  const std::vector<T*>& GetList() const { return m_List; }

 private:
  static Set& LoadedInstance() {
    Set& set = KL3DataSet<Set, T>::Instance();
    set.LoadData();
    return set;
  }

  // Not owned: the name set owns the records.
  std::vector<T*> m_List;
};

class SoundtrackData : public KL3CEDataSet<SoundtrackData, SoundtrackInfo> {
 public:
  SoundtrackData() : KL3CEDataSet("infos/soundtrack.lua", "Soundtrack") {}
};

class WallpaperData : public KL3CEDataSet<WallpaperData, WallpaperInfo> {
 public:
  WallpaperData() : KL3CEDataSet("infos/wallpapers.lua", "Wallpapers") {}
};

class ConceptArtData : public KL3CEDataSet<ConceptArtData, ConceptArtInfo> {
 public:
  ConceptArtData() : KL3CEDataSet("infos/conceptart.lua", "ConceptArt") {}
};
