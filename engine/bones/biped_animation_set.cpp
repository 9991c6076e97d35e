/*
 * Keeps animations by name and moves them between three forms: Lua tables, compiled images and a
 * pack of such images. LoadOrBuild tries the pack first; failing that, it gathers compiled files
 * before sources, so a name found in both comes from the compiled one, and then writes the pack. A
 * pack entry holds a compiled image, so LoadPAK hands its entries to AddAnimationBin, which also
 * reads loose files, and SerializePack wraps what Serialize writes. Serialize and the readers must
 * therefore agree on field order and widths.
 */
#include "engine/bones/biped_animation_set.h"

#include <algorithm>
#include <cstring>

#include "engine/bones/anim_build_folder.h"
#include "engine/bones/pack_names.h"
#include "engine/lang/lang_script.h"
#include "engine/script/lua_object.h"
#include "engine/script/lua_state.h"
#include "engine/script/script_helper.h"
#include "engine/ui/sprite_set.h"
#include "engine/ui/ui_manager.h"
#include "engine/util/abstract_file.h"
#include "engine/util/byte_cursor.h"
#include "engine/util/byte_order.h"
#include "engine/util/disk.h"
#include "engine/util/file_io.h"
#include "engine/util/hash.h"
#include "engine/util/logger.h"
#include "engine/util/memory_file.h"
#include "engine/util/memory_reader.h"
#include "engine/util/saturate.h"
#include "engine/vfs/path.h"
#include "engine/vfs/vfs.h"

namespace bones {

namespace sh = script::ScriptHelper;
using LuaPlus::LuaObject;

namespace {

constexpr float kScale = 1000.0f;
constexpr uint32_t kLongestName = BipedAnimation::kNameField - 1;

// Gives the application's loading callback a turn between animations, if one is set.
void PumpLoading() {
  const ui::UIManager& manager = ui::UIManager::Instance();
  if (manager.m_LoadingCallback) manager.m_LoadingCallback(manager.m_LoadingUserData);
}

bool NameFits(const std::string& text, const char* what, const std::string& path) {
  return PackNameFits(text, kLongestName, what, path);
}

std::string FittedName(const LuaObject& table, const char* key, const char* what, const std::string& path) {
  return FittedPackName(table, key, kLongestName, what, path);
}

// Clamping comes before the narrowing: 40000 becomes 32767, where a bare cast would wrap it to
// -25536 and turn the draw order round.
int16_t ToSort(int value) { return static_cast<int16_t>(std::clamp(value, -32768, 32767)); }

// Header values and bone heights are stored as whole thousandths, so 1.5 is kept as 1500 and
// anything finer is lost. Frame values do not pass through here; they keep their float bits.
int32_t ToStored(float value) { return util::SaturateToInt(static_cast<double>(value * kScale)); }

float FromStored(int32_t value) { return static_cast<float>(value) / kScale; }

// Fills one bone and folds it into the animation: the bounds grow with every position, while
// length and frame count rise to those of the longest bone. These totals are final once the last
// bone has been read. Bones from a source may differ in frame count.
void ReadBone(const LuaObject& table, BipedAnimation& anim, const std::string& path, BipedBone& bone) {
  bone.m_Name = FittedName(table, "Name", "bone name", path);
  bone.m_NameHash = util::HashString(bone.m_Name, true);
  bone.m_Image = FittedName(table, "DefaultImg", "bone image", path);
  bone.m_Height = sh::GetTableFloat(table, "Height", 0.0f);
  const int sortL = sh::GetTableInt(table, "DefaultsortL", 0);
  bone.m_SortNormal = ToSort(sortL);
  // Without an order of its own, the mirrored figure takes the normal one.
  bone.m_SortMirrored = ToSort(sh::GetTableInt(table, "DefaultsortR", sortL));
  const LuaObject frames = sh::GetTableObject(table, "Frames");
  const int32_t count = frames.IsTable() ? frames.GetN() : 0;
  bone.m_Frames.resize(static_cast<size_t>(std::max(count, 0)));
  for (int32_t j = 0; j < count; ++j) {
    // Lua arrays start at 1, the vector at 0.
    const LuaObject entry = frames.RawGetByIndex(j + 1);
    BipedFrame& frame = bone.m_Frames[static_cast<size_t>(j)];
    const math::Vec2 pos = sh::GetTableVec2(entry, "Pos", math::Vec2(0.0f, 0.0f));
    float rot = sh::GetTableFloat(entry, "Rot", 0.0f);
    // Once only: -450 stays -90.
    if (rot < 0.0f) rot += 360.0f;
    frame.m_Rotation = rot;
    frame.m_X = pos.x;
    frame.m_Y = pos.y;
    frame.m_Flags = sh::GetTableBool(entry, "Visible", true) ? BipedFrame::kVisible : 0;
    anim.WidenBounds(pos.x, pos.y);
  }
  if (count > 0) {
    // A bone of 45 frames lasts about 1.5 seconds; a shorter bone read later does not cut that
    // down.
    anim.m_Length = std::max(anim.m_Length, static_cast<float>(count) * BipedAnimation::kFrameTime);
    anim.m_FrameCount = std::max(anim.m_FrameCount, count);
  } else {
    KL3_LOG(MSG_WARNING, "Bone ", bone.m_Name, " in animation ", anim.m_Name, " has no animations!");
  }
}

// Takes the fields in the order Serialize writes them: 64 bytes of name, 4 of height, 64 of image
// and 2 for each sort order, which makes the 136 of kBoneRecordSize, then the frames. The chain
// stops at the first field that does not fit, and the bone is then only partly filled.
bool ReadBoneRecord(util::ByteCursor& in, int32_t frameCount, BipedBone& bone) {
  int32_t height = 0;
  const uint8_t* frames = nullptr;
  if (!in.Name(&bone.m_Name, BipedAnimation::kNameField, kLongestName) || !in.I32(&height) ||
      !in.Name(&bone.m_Image, BipedAnimation::kNameField, kLongestName) || !in.I16(&bone.m_SortNormal) ||
      !in.I16(&bone.m_SortMirrored) ||
      !in.Take(static_cast<uint64_t>(frameCount) * BipedAnimationSet::kFrameSize, &frames)) {
    return false;
  }
  // The hash is not in the file, so it is worked out again, ignoring case as ReadBone does; slots
  // are matched to bones by it.
  bone.m_NameHash = util::HashString(bone.m_Name, true);
  bone.m_Height = FromStored(height);
  bone.m_Frames.resize(static_cast<size_t>(frameCount));
  for (BipedFrame& frame : bone.m_Frames) {
    // The bytes may lie at any address, so they are copied rather than read through a float
    // pointer.
    std::memcpy(&frame.m_Rotation, frames, 4);
    std::memcpy(&frame.m_X, frames + 4, 4);
    std::memcpy(&frame.m_Y, frames + 8, 4);
    // The flags are written as a little-endian word, whose low byte comes first; the other three
    // bytes are zero padding.
    frame.m_Flags = frames[12];
    frames += BipedAnimationSet::kFrameSize;
  }
  return true;
}

// Writes the exact bits of the float in little-endian order, so no rounding takes place.
void AppendFloat(std::vector<uint8_t>& out, float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, 4);
  util::AppendU32LE(out, bits);
}

}  // namespace

BipedAnimationSet& BipedAnimationSet::Instance() {
  // The static's initialiser runs the load once, on the first call. Nothing reached from
  // LoadOrBuild may call Instance(), because entering a static's initialisation again from within
  // itself is undefined. The result of the load is not passed on: after a failure callers get the
  // set with whatever was added.
  static BipedAnimationSet* set = [] {
    static BipedAnimationSet instance;
    instance.LoadOrBuild(kMegaPak);
    return &instance;
  }();
  return *set;
}

BipedAnimationSet::BipedAnimationSet() {
  m_Set.m_IgnoreCase = 1;
  // Add is handed raw pointers from new and release(), so the set has to be the one that deletes
  // them.
  m_Set.m_OwnsValues = 1;
  m_Set.m_LogDuplicates = 0;
}

BipedAnimationSet::~BipedAnimationSet() = default;

bool BipedAnimationSet::LoadOrBuild(const std::string& packPath) {
  const std::string& folder = GetAnimationBuildFolder();
  // The path as given goes first, then the copy under the build folder. The FileExists test keeps
  // LoadPAK from searching the archives for the prefixed path when no copy was ever built; an
  // empty folder would only repeat the first attempt.
  if (LoadPAK(packPath) || (!folder.empty() && util::FileExists(folder + packPath) && LoadPAK(folder + packPath))) {
    KL3_LOG(MSG_INIT, "Loaded animations from PAK file");
    return true;
  }
  // A pack missing an animation that failed would be read instead of the
  // sources from then on, so none is written after a failure.
  if (!AddAll()) return false;
  // False here can also mean that the animations are in memory but the pack could not be written,
  // or that there were none to write.
  return SavePAK(PrepareBuildTarget(packPath));
}

bool BipedAnimationSet::AddAnimationLua(const std::string& path) {
  const std::string name = vfs::GetBaseName(path);
  // Compiled files are added before sources, so this is where a compiled animation wins; its
  // source script is not even run.
  if (m_Set.Find(name)) return true;
  lang::ScriptState state = lang::RunDataScript(path);
  if (!state) {
    KL3_LOG(MSG_ERROR, "Unable to load biped data ", path, "!");
    return false;
  }
  const LuaObject data = sh::GetGlobalTable(state.get(), "AnimationData");
  // A script without the table adds nothing yet counts as success, so it does not stop the pack
  // from being written.
  if (!data.IsTable()) return true;
  if (!NameFits(name, "animation name", path)) return false;
  auto* anim = new BipedAnimation();
  anim->m_Name = name;
  anim->m_Source = BipedAnimation::KeepTail(path);
  const int32_t count = data.GetN();
  anim->m_Bones.resize(static_cast<size_t>(std::max(count, 0)));
  for (int32_t i = 0; i < count; ++i) {
    const LuaObject entry = data.RawGetByIndex(i + 1);
    // An entry that is not a table leaves a default bone in its place, with no name and no frames.
    if (entry.IsTable()) ReadBone(entry, *anim, path, anim->m_Bones[static_cast<size_t>(i)]);
  }
  m_Set.Add(name, anim);
  PumpLoading();
  return true;
}

bool BipedAnimationSet::AddAnimationBin(const std::string& path, util::MemoryReader& file) {
  const std::string name = vfs::GetBaseName(path);
  // A duplicate also counts as success, so it does not hold back the pack.
  if (const BipedAnimation* existing = m_Set.Find(name)) {
    KL3_LOG(MSG_ERROR, "+Animation ", path, " already exists as ", existing->m_Name);
    return true;
  }
  // Clamped so that the unsigned subtraction below cannot wrap when the position lies past the
  // end.
  const uint32_t start = std::min(file.m_Position, file.m_Size);
  util::ByteCursor in{file.m_Data + start, static_cast<uint64_t>(file.m_Size - start)};
  // The ten words are the 40-byte header: three identifying words, the length, four bounds, the
  // frame count and the bone count. If it is cut short they are all zeroed, and the magic test
  // below rejects it like any other foreign file.
  uint32_t words[10] = {};
  for (uint32_t& word : words) {
    if (!in.U32(&word)) {
      std::fill(std::begin(words), std::end(words), 0u);
      break;
    }
  }
  if (words[0] != kFileMagic || words[1] != kFileWord || words[2] != kFileVersion) {
    KL3_LOG(MSG_ERROR, "+Animation file has invalid magic or version ID");
    return false;
  }
  if (!NameFits(name, "animation name", path)) return false;
  const int32_t frameCount = static_cast<int32_t>(words[8]);
  const int32_t boneCount = static_cast<int32_t>(words[9]);
  // Every count is held against the bytes there are before anything is allocated.
  const uint64_t perBone = kBoneRecordSize + static_cast<uint64_t>(std::max(frameCount, 0)) * kFrameSize;
  // With 30 frames a bone takes 136 + 30 * 16 = 616 bytes, so 10 bones need 6160 after the header.
  // The sign tests stand first, since a negative count cast to unsigned would turn huge.
  if (frameCount < 0 || boneCount < 0 || static_cast<uint64_t>(boneCount) * perBone > in.left) {
    KL3_LOG(MSG_BADDATA, "+Animation file ", path, " is shorter than its ", boneCount, " bones of ", frameCount,
            " frames");
    return false;
  }
  auto anim = std::make_unique<BipedAnimation>();
  anim->m_Name = name;
  anim->m_Source = BipedAnimation::KeepTail(path);
  anim->m_Length = FromStored(static_cast<int32_t>(words[3]));
  anim->m_MinX = FromStored(static_cast<int32_t>(words[4]));
  anim->m_MinY = FromStored(static_cast<int32_t>(words[5]));
  anim->m_MaxX = FromStored(static_cast<int32_t>(words[6]));
  anim->m_MaxY = FromStored(static_cast<int32_t>(words[7]));
  anim->m_FrameCount = frameCount;
  anim->m_Bones.resize(static_cast<size_t>(boneCount));
  for (BipedBone& bone : anim->m_Bones) {
    if (!ReadBoneRecord(in, frameCount, bone)) return false;  // cannot happen after the check above
  }
  // Counted back from the end, which holds for any starting position: with 1000 bytes in all and
  // 200 left, the next read starts at 800.
  file.m_Position = file.m_Size - static_cast<uint32_t>(in.left);
  m_Set.Add(name, anim.release());
  static uint32_t s_Added = 0;
  // The counter is shared by every set and is never reset, so the callback runs on each tenth
  // image added in the process, and not while image loading is deferred. Sources call it after
  // each one.
  if (++s_Added % 10 == 0 && !ui::IsImageLoadingDeferred()) PumpLoading();
  return true;
}

void BipedAnimationSet::Serialize(const BipedAnimation& anim, std::vector<uint8_t>& out) {
  const int32_t frameCount = std::max(anim.m_FrameCount, 0);
  util::AppendU32LE(out, kFileMagic);
  util::AppendU32LE(out, kFileWord);
  util::AppendU32LE(out, kFileVersion);
  // The order must match header words 3 to 7 in AddAnimationBin.
  for (float value : {anim.m_Length, anim.m_MinX, anim.m_MinY, anim.m_MaxX, anim.m_MaxY}) {
    util::AppendU32LE(out, static_cast<uint32_t>(ToStored(value)));
  }
  util::AppendU32LE(out, static_cast<uint32_t>(frameCount));
  util::AppendU32LE(out, static_cast<uint32_t>(anim.m_Bones.size()));
  for (const BipedBone& bone : anim.m_Bones) {
    util::AppendTextField(out, bone.m_Name, BipedAnimation::kNameField);
    util::AppendU32LE(out, static_cast<uint32_t>(ToStored(bone.m_Height)));
    util::AppendTextField(out, bone.m_Image, BipedAnimation::kNameField);
    util::AppendI16LE(out, bone.m_SortNormal);
    util::AppendI16LE(out, bone.m_SortMirrored);
    // The format gives every bone the animation's frame count: a shorter bone
    // holds its last pose, and one without frames stays hidden.
    for (int32_t j = 0; j < frameCount; ++j) {
      BipedFrame frame;
      if (bone.m_Frames.empty()) {
        frame.m_Flags = 0;
      } else {
        // A bone of 3 frames in an animation of 5 is written as 0, 1, 2, 2, 2. Once read back it
        // has 5 frames, so when looping it wraps at 5 and no longer at its own 3.
        frame = bone.m_Frames[std::min(static_cast<size_t>(j), bone.m_Frames.size() - 1)];
      }
      AppendFloat(out, frame.m_Rotation);
      AppendFloat(out, frame.m_X);
      AppendFloat(out, frame.m_Y);
      // Written as a whole word to fill the frame up to 16 bytes.
      util::AppendU32LE(out, frame.m_Flags);
    }
  }
}

bool BipedAnimationSet::WriteAnimation(const BipedAnimation& anim, util::AbstractFile& out) {
  std::vector<uint8_t> bytes;
  Serialize(anim, bytes);
  return out.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

void BipedAnimationSet::SerializePack(std::vector<uint8_t>& out) const {
  util::AppendU32LE(out, kPackMagic);
  util::AppendU32LE(out, kPackVersion);
  util::AppendU32LE(out, m_Set.Count());
  // An image's size stands in front of it, so each image is built in this buffer first; clearing
  // it between entries keeps images from running together.
  std::vector<uint8_t> image;
  for (uint32_t i = 0; i < m_Set.Count(); ++i) {
    const BipedAnimation* anim = m_Set.ValueAt(i);
    if (!anim) continue;
    image.clear();
    Serialize(*anim, image);
    util::AppendTextField(out, anim->m_Name, BipedAnimation::kNameField);
    util::AppendU32LE(out, static_cast<uint32_t>(image.size()));
    out.insert(out.end(), image.begin(), image.end());
  }
}

bool BipedAnimationSet::SavePAK(const std::string& path) const {
  if (m_Set.Count() == 0) return false;
  std::vector<uint8_t> bytes;
  SerializePack(bytes);
  util::FileIO file;
  if (!file.Open(path, util::eFileFlags::Write | util::eFileFlags::Binary)) {
    KL3_LOG(MSG_ERROR, "unable to save Pak file ", path);
    return false;
  }
  // The flush counts towards the result, because buffered bytes may fail to reach the disk only
  // then.
  const bool written = file.Write(bytes.data(), static_cast<uint32_t>(bytes.size())) && file.Flush();
  file.Close();
  if (!written) KL3_LOG(MSG_ERROR, "unable to save Pak file ", path);
  return written;
}

bool BipedAnimationSet::LoadPAK(const std::string& path) {
  util::MemoryReader record;
  // A file on disk hides one in the archives. If it exists but cannot be read, the load fails
  // without asking the archives.
  if (util::FileExists(path)) {
    if (!vfs::ReadDiskFile(path, record)) {
      KL3_LOG(MSG_ERROR, "Unable to load Pak file ", path);
      return false;
    }
  } else if (!vfs::VFS::Instance().GetFile(path, record)) {
    KL3_LOG(MSG_ERROR, "Unable to load pak file ", path, " from archive!");
    return false;
  }
  util::ByteCursor in{record.m_Data, record.m_Size};
  uint32_t magic = 0, version = 0, count = 0;
  if (!in.U32(&magic) || magic != kPackMagic) {
    KL3_LOG(MSG_ERROR, "Error in PAK File Magic #");
    return false;
  }
  if (!in.U32(&version) || version != kPackVersion) {
    KL3_LOG(MSG_ERROR, "Error in PAK Version #");
    return false;
  }
  // The entry table is walked whole first: a pack that lies about its
  // entries adds nothing.
  bool sound = in.U32(&count);
  // The walk runs on a copy, so the reading cursor stays at the first entry.
  util::ByteCursor walk = in;
  for (uint32_t i = 0; sound && i < count; ++i) {
    const uint8_t* at = nullptr;
    uint32_t size = 0;
    // Each entry is 64 bytes of name, 4 of size, then the image. The loop ends at the first one
    // that does not fit, so a huge count does not keep it running.
    sound = walk.Take(BipedAnimation::kNameField, &at) && walk.U32(&size) && walk.Take(size, &at);
  }
  if (!sound) {
    KL3_LOG(MSG_BADDATA, "Pak file ", path, " is shorter than its ", count, " entries");
    return false;
  }
  for (uint32_t i = 0; i < count; ++i) {
    std::string name;
    uint32_t size = 0;
    const uint8_t* image = nullptr;
    // The results go untested because the walk has already taken the same bytes.
    in.Name(&name, BipedAnimation::kNameField, kLongestName);
    in.U32(&size);
    in.Take(size, &image);
    util::MemoryReader entry;
    // The entry only borrows bytes from record, which must outlive the loop and do the freeing.
    // AddAnimationBin copies what it keeps, so no animation points into the pack afterwards.
    entry.m_OwnsData = false;
    entry.m_Data = const_cast<uint8_t*>(image);
    entry.m_Size = size;
    // A refused image is logged and skipped, and the pack still counts as loaded, so LoadOrBuild
    // does not turn to the sources.
    AddAnimationBin(name, entry);
  }
  return true;
}

bool BipedAnimationSet::AddAll() { return AddFolders({"anim", "bganim"}); }

bool BipedAnimationSet::AddFolders(const std::vector<std::string>& folders) {
  vfs::VFS& files = vfs::VFS::Instance();
  std::vector<std::string> list;
  for (const std::string& folder : folders) files.ListFiles(list, folder, "bpp", true);
  bool ok = true;
  for (const std::string& path : list) {
    util::MemoryReader record;
    if (!files.GetFile(path, record)) {
      KL3_LOG(MSG_ERROR, "+Unable to load Animation ", path, "!");
      ok = false;
      continue;
    }
    // The call stands left of && so that it runs even after an earlier failure; the other way
    // round, one bad file would skip all the rest.
    ok = AddAnimationBin(path, record) && ok;
  }
  // ListFiles adds to the list, as the loop over the folders relies on, so compiled paths left in
  // it would be run as scripts.
  list.clear();
  // The listing takes the disk as well as the archives, so the sources on
  // disk need no search of their own.
  for (const std::string& folder : folders) files.ListFiles(list, folder, "sbp", true);
  for (const std::string& path : list) ok = AddAnimationLua(path) && ok;
  return ok;
}

}  // namespace bones
