/*
 * Compiles Lua animation sources into a binary pack and reads such packs back. Building goes from
 * AddLua through m_Compiled to Serialize and Save; reading goes from LoadBytes, which indexes the
 * headers by name, to GetAnimation, which inflates and decodes one block for each call. The two
 * ways share no data except through the pack's bytes, so SerializeRaw and DecodeObject must agree
 * field by field. The name set points into m_Headers and each header points into m_Bytes, so
 * neither may be resized while the index is in use.
 */
#include "engine/bones/vanim_file.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/bones/pack_names.h"
#include "engine/lang/lang_script.h"
#include "engine/math/vector.h"
#include "engine/script/lua_object.h"
#include "engine/script/lua_state.h"
#include "engine/script/script_helper.h"
#include "engine/util/byte_cursor.h"
#include "engine/util/byte_order.h"
#include "engine/util/file_io.h"
#include "engine/util/file_list.h"
#include "engine/util/logger.h"
#include "engine/util/memory_file.h"
#include "engine/util/memory_reader.h"
#include "engine/vfs/path.h"
#include "engine/vfs/vfs.h"

namespace bones {

namespace sh = script::ScriptHelper;
using LuaPlus::LuaObject;

namespace {

constexpr float kPositionStep = 0.1f;
constexpr float kUvSteps = 4096.0f;
// At this limit a coordinate is stored as 4 * 4096 = 16384, which still fits 16 bits.
constexpr float kUvLimit = 4.0f;
constexpr float kSortSteps = 1000.0f;
// Deflate packs at most about 1032 to 1; a block claiming more than that
// cannot be honest, and its size is not worth allocating.
constexpr uint64_t kMaxInflateRatio = 1040;
// Indices are 16-bit, so no object can address more vertices.
constexpr int32_t kMaxVertices = 32768;

// Truncation toward zero, saturating at the ends of the stored type.
int16_t ToStored16(double value) {
  // NaN is the one value unequal to itself; it would pass both range tests below, and casting it
  // to an integer is undefined.
  if (!(value == value)) return 0;
  if (value >= 32767.0) return 32767;
  if (value <= -32768.0) return -32768;
  return static_cast<int16_t>(value);
}

int32_t ToSortKey(float sort) {
  const float scaled = sort * kSortSteps;
  if (!(scaled == scaled)) return 0;
  // This is the largest float below 2 to the 31st, so a value is saturated before the cast could
  // go out of range.
  if (scaled >= 2147483520.0f) return INT32_MAX;
  if (scaled <= -2147483648.0f) return INT32_MIN;
  return static_cast<int32_t>(scaled);
}

// One byte less than the field: names of up to 127 characters fit.
constexpr size_t kLongestName = VAnimFile::kNameSize - 1;

bool NameFits(const std::string& text, const char* what, const std::string& path) {
  return PackNameFits(text, kLongestName, what, path);
}

std::string FittedName(const LuaObject& table, const char* key, const char* what, const std::string& path) {
  return FittedPackName(table, key, kLongestName, what, path);
}

void CompileFrame(const LuaObject& table, int32_t vertexCount, const std::string& path, VAnimFrame& frame) {
  // Vertices that the source does not give stay at the origin.
  frame.m_Vertices.assign(static_cast<size_t>(vertexCount), VAnimVertex{});
  // A frame that is not a table still counts: it stays visible, has no texture and has its
  // vertices at the origin.
  if (!table.IsTable()) return;
  frame.m_Visible = sh::GetTableBool(table, "Visible", true);
  // The sort key is rounded through its stored form: 1.2345 becomes 1234 and comes back as 1.234.
  frame.m_Texture = FittedName(table, "Tex", "texture name", path);
  // Kept as stored, so a compiled record and a decoded one agree.
  frame.m_Sort = static_cast<float>(ToSortKey(sh::GetTableFloat(table, "Sort", 0.0f))) / kSortSteps;
  const LuaObject vertices = sh::GetTableObject(table, "Vertices");
  // The list must have exactly the object's vertex count. Otherwise the frame keeps its texture
  // and sort key but leaves the vertices at the origin.
  if (!vertices.IsTable() || vertices.GetN() != vertexCount) return;
  for (int32_t k = 0; k < vertexCount; ++k) {
    const LuaObject entry = vertices.RawGetByIndex(k + 1);
    const math::Vec2 pos = sh::GetTableVec2(entry, "Pos", math::Vec2(0.0f, 0.0f));
    const math::Vec2 uv = sh::GetTableVec2(entry, "UV", math::Vec2(0.0f, 0.0f));
    VAnimVertex& v = frame.m_Vertices[static_cast<size_t>(k)];
    // The single-precision step divided in double: 0.7 px gives 6.9999998 and is stored as 6.
    v.x = ToStored16(static_cast<double>(pos.x) / static_cast<double>(kPositionStep));
    v.y = ToStored16(static_cast<double>(pos.y) / static_cast<double>(kPositionStep));
    // Clamped before scaling: 1.5 is stored as 6144, while 5.0 is cut to 4.0 and stored as 16384.
    v.u = ToStored16(std::clamp(uv.x, -kUvLimit, kUvLimit) * kUvSteps);
    v.v = ToStored16(std::clamp(uv.y, -kUvLimit, kUvLimit) * kUvSteps);
  }
}

// Zeroes the counts together with the lists, since the writer stores the counts and the reader
// takes them as the lengths of what follows.
void MakeEmpty(VAnimObject& object) {
  object.m_IndexCount = object.m_VertexCount = object.m_FrameCount = 0;
  object.m_Indices.clear();
  object.m_Frames.clear();
}

// Fills the name, type and properties first and the geometry after. An object whose geometry is
// refused therefore stays in the animation under its name with zero counts, and the animation's
// object count remains right.
void CompileObject(const LuaObject& table, const std::string& path, VAnimObject& object) {
  object.m_Name.Set(FittedName(table, "Name", "object name", path));
  object.m_Type.Set(FittedName(table, "Type", "object type", path));
  object.m_Props.Parse(sh::GetTableString(table, "Prop", ""));
  // A property list too long for its field is dropped whole, not cut in the middle of a name.
  if (!NameFits(object.m_Props.Join(), "property list", path)) object.m_Props = util::NameList();
  const int32_t indexCount = sh::GetTableInt(table, "IndexC", 0);
  const int32_t vertexCount = sh::GetTableInt(table, "VertC", 0);
  const LuaObject frames = sh::GetTableObject(table, "Frames");
  const LuaObject indices = sh::GetTableObject(table, "Indices");
  if (!frames.IsTable() || indexCount < 1 || vertexCount < 1 || frames.GetN() == 0) return;
  if (!indices.IsTable() || indices.GetN() != indexCount) return;
  // Tested before the lists are sized. The highest index is one less than the vertex count, so
  // 32768 vertices end at index 32767, the top of int16_t.
  if (vertexCount > kMaxVertices) {
    KL3_LOG(MSG_BADDATA, "Object ", object.m_Name.m_Name, " in ", path, " has more vertices than indices can reach");
    return;
  }
  object.m_IndexCount = indexCount;
  object.m_VertexCount = vertexCount;
  object.m_Indices.resize(static_cast<size_t>(indexCount));
  for (int32_t k = 0; k < indexCount; ++k) {
    const LuaObject entry = indices.RawGetByIndex(k + 1);
    // Sources count vertices from 1 and the pack from 0, so 1 becomes 0. An entry that is not a
    // number points at the first vertex, while a 0 in the source becomes -1 and is refused below.
    const int32_t index = entry.IsNumber() ? sh::ToInt(entry, 0) - 1 : 0;
    // A pack with an index past the vertices is refused when read, so it is
    // not written.
    if (index < 0 || index >= vertexCount) {
      KL3_LOG(MSG_BADDATA, "Object ", object.m_Name.m_Name, " in ", path, " has index ", index + 1,
              " outside its ", vertexCount, " vertices");
      MakeEmpty(object);
      return;
    }
    object.m_Indices[static_cast<size_t>(k)] = static_cast<int16_t>(index);
  }
  // Objects of one animation may differ in frame count; Finish takes the largest for the
  // animation.
  object.m_FrameCount = frames.GetN();
  object.m_Frames.resize(static_cast<size_t>(object.m_FrameCount));
  for (int32_t j = 0; j < object.m_FrameCount; ++j) {
    CompileFrame(frames.RawGetByIndex(j + 1), vertexCount, path, object.m_Frames[static_cast<size_t>(j)]);
  }
}

using util::AppendI16LE;
using util::AppendU32LE;

void PutName(std::vector<uint8_t>& out, const std::string& name) {
  util::AppendTextField(out, name, VAnimFile::kNameSize);
}

// Writes the objects one after another without a table of offsets, so the counts in front of each
// are what lets the reader find the next. A change to this layout needs the same change in
// DecodeObject and in the record sizes, and a new kVersion so that older packs are refused.
void SerializeRaw(const VAnimData& anim, std::vector<uint8_t>& out) {
  for (const VAnimObject& object : anim.m_Objects) {
    PutName(out, object.m_Name.m_Name);
    PutName(out, object.m_Type.m_Name);
    PutName(out, object.m_Props.Join());
    AppendU32LE(out, static_cast<uint32_t>(object.m_IndexCount));
    AppendU32LE(out, static_cast<uint32_t>(object.m_VertexCount));
    AppendU32LE(out, static_cast<uint32_t>(object.m_FrameCount));
    // The buffer already holds this object's names and counts and any objects before it, so the
    // start of the index list is remembered for the padding. Three indices take 6 bytes and get 2
    // more.
    const size_t listAt = out.size();
    for (int16_t index : object.m_Indices) AppendI16LE(out, index);
    // The next item starts on a multiple of four: an odd list repeats its first two bytes.
    if (object.m_IndexCount % 2 != 0) {
      out.push_back(out[listAt]);
      out.push_back(out[listAt + 1]);
    }
    for (const VAnimFrame& frame : object.m_Frames) {
      PutName(out, frame.m_Texture);
      AppendU32LE(out, frame.m_Visible ? 1u : 0u);
      // Rounded, not truncated: 1.234 times 1000 in single precision may fall just under 1234, and
      // truncation would then lose a step.
      AppendU32LE(out, static_cast<uint32_t>(static_cast<int32_t>(std::lround(frame.m_Sort * kSortSteps))));
      for (const VAnimVertex& v : frame.m_Vertices) {
        AppendI16LE(out, v.x);
        AppendI16LE(out, v.y);
        AppendI16LE(out, v.u);
        AppendI16LE(out, v.v);
      }
    }
  }
}

// Names of the pack are kNameSize-byte fields.
struct Cursor : util::ByteCursor {
  bool Name(std::string* out) { return ByteCursor::Name(out, VAnimFile::kNameSize, VAnimFile::kNameSize); }
};

// Reads one object in the order SerializeRaw writes it and leaves the cursor at the next. On false
// the object may be half filled, and the caller throws the whole animation away.
bool DecodeObject(Cursor& in, VAnimObject& object) {
  std::string name, type, props;
  if (!in.Name(&name) || !in.Name(&type) || !in.Name(&props)) return false;
  object.m_Name.Set(name);
  object.m_Type.Set(type);
  object.m_Props.Parse(props);
  if (!in.I32(&object.m_IndexCount) || !in.I32(&object.m_VertexCount) || !in.I32(&object.m_FrameCount)) return false;
  // Negative counts are refused first, because the casts to unsigned below would turn them into
  // huge sizes.
  if (object.m_IndexCount < 0 || object.m_VertexCount < 0 || object.m_FrameCount < 0) return false;
  // Two bytes an index, rounded up to a multiple of four: 3 indices give 6 + 3 = 9, masked to 8,
  // and 4 indices give 11, masked to 8.
  const uint64_t indexBytes = (static_cast<uint64_t>(object.m_IndexCount) * 2 + 3) & ~uint64_t{3};
  const uint64_t frameBytes = VAnimFile::kFrameRecordSize + static_cast<uint64_t>(object.m_VertexCount) * 8;
  if (indexBytes > in.left || frameBytes * static_cast<uint64_t>(object.m_FrameCount) > in.left - indexBytes) {
    return false;
  }
  object.m_Indices.resize(static_cast<size_t>(object.m_IndexCount));
  for (int16_t& index : object.m_Indices) {
    // Drawing copies the indices to the graphics layer without a further test, so one outside the
    // vertices fails the object here.
    if (!in.I16(&index) || index < 0 || index >= object.m_VertexCount) return false;
  }
  const uint8_t* pad = nullptr;
  // Steps over the two filler bytes of an odd list; their content is not looked at.
  if (object.m_IndexCount % 2 != 0 && !in.Take(2, &pad)) return false;
  object.m_Frames.resize(static_cast<size_t>(object.m_FrameCount));
  for (VAnimFrame& frame : object.m_Frames) {
    uint32_t flags = 0;
    int32_t sort = 0;
    if (!in.Name(&frame.m_Texture) || !in.U32(&flags) || !in.I32(&sort)) return false;
    // Only the lowest bit counts as visibility; the other bits are ignored.
    frame.m_Visible = (flags & 1u) != 0;
    frame.m_Sort = static_cast<float>(sort) / kSortSteps;
    frame.m_Vertices.resize(static_cast<size_t>(object.m_VertexCount));
    for (VAnimVertex& v : frame.m_Vertices) {
      if (!in.I16(&v.x) || !in.I16(&v.y) || !in.I16(&v.u) || !in.I16(&v.v)) return false;
    }
  }
  return true;
}

}  // namespace

// The set refers to headers that m_Headers owns, so it must not free them.
VAnimFile::VAnimFile() { m_ByName.m_OwnsValues = 0, m_ByName.m_LogDuplicates = 1; }

VAnimFile::~VAnimFile() = default;

bool VAnimFile::AddLua(const std::string& path) {
  lang::ScriptState state = lang::RunDataScript(path);
  if (!state) {
    KL3_LOG(MSG_ERROR, "Unable to load vertex animatino data ", path, "!");
    return false;
  }
  const LuaObject objects = sh::GetGlobalTable(state.get(), "VA1Objects");
  // A source without objects is no error: it adds nothing and the build goes on.
  if (!objects.IsTable() || objects.GetN() == 0) return true;
  // The animation is named after its file, not by anything inside the script.
  const std::string name = vfs::GetBaseName(path);
  if (!NameFits(name, "animation name", path)) return false;

  auto anim = std::make_unique<VAnimData>();
  anim->m_Name.Set(name);
  anim->m_ObjectCount = objects.GetN();
  anim->m_Objects.resize(static_cast<size_t>(anim->m_ObjectCount));
  for (int32_t i = 0; i < anim->m_ObjectCount; ++i) {
    const LuaObject entry = objects.RawGetByIndex(i + 1);
    // An entry that is not a table leaves an empty object in its place, so the object count
    // written to the header matches the blocks.
    if (entry.IsTable()) CompileObject(entry, path, anim->m_Objects[static_cast<size_t>(i)]);
  }
  // Sets the animation's frame count, which Serialize writes to the header.
  anim->Finish();
  m_Compiled.push_back(std::move(anim));
  return true;
}

// Headers go straight to the output while the compressed blocks gather in a second buffer that is
// appended at the end. Each header can therefore name its block's place before the block is
// written.
bool VAnimFile::Serialize(std::vector<uint8_t>& out) const {
  out.clear();
  AppendU32LE(out, kMagic);
  AppendU32LE(out, kVersion);
  AppendU32LE(out, static_cast<uint32_t>(m_Compiled.size()));
  std::vector<uint8_t> blocks;
  // Blocks start after the headers: with two animations the first lies at 12 + 2 * 156 = 324, and
  // if it packs to 100 bytes the second lies at 424.
  uint32_t offset = kFileHeaderSize + kHeaderSize * static_cast<uint32_t>(m_Compiled.size());
  for (const std::unique_ptr<VAnimData>& anim : m_Compiled) {
    std::vector<uint8_t> raw;
    SerializeRaw(*anim, raw);
    util::MemoryFile file;
    file.Open("", 0);
    if (!raw.empty() && !file.Write(raw.data(), static_cast<uint32_t>(raw.size()))) return false;
    uint32_t packedSize = 0, hash = 0;
    std::unique_ptr<uint8_t[]> packed;
    if (!file.Compress(packedSize, packed, hash)) return false;
    PutName(out, anim->m_Name.m_Name);
    AppendU32LE(out, static_cast<uint32_t>(anim->m_ObjectCount));
    AppendU32LE(out, static_cast<uint32_t>(anim->m_FrameCount));
    // Stored as whole frames per second. Rounding keeps the default frame time of 1/30 at 30 even
    // if the division comes out slightly below it.
    AppendU32LE(out, static_cast<uint32_t>(std::lround(1.0f / anim->m_FrameTime)));
    AppendU32LE(out, offset);
    AppendU32LE(out, packedSize);
    AppendU32LE(out, static_cast<uint32_t>(raw.size()));
    // A filler word that the reader skips; it brings the header to 128 + 7 * 4 = 156 bytes.
    AppendU32LE(out, 0);
    blocks.insert(blocks.end(), packed.get(), packed.get() + packedSize);
    offset += packedSize;
  }
  out.insert(out.end(), blocks.begin(), blocks.end());
  return true;
}

bool VAnimFile::Save(const std::string& path) {
  std::vector<uint8_t> bytes;
  util::FileIO file;
  // The bytes are made before the file is opened, so a failure to serialize does not touch a pack
  // already on disk.
  if (!Serialize(bytes) || !file.Open(path, util::eFileFlags::Write | util::eFileFlags::Binary)) {
    KL3_LOG(MSG_ERROR, "Unable to open file ", path, " for exporting vertex animations");
    return false;
  }
  // The flush is part of success, because buffered data may fail to reach the disk only then.
  const bool written = file.Write(bytes.data(), static_cast<uint32_t>(bytes.size())) && file.Flush();
  file.Close();
  if (!written) KL3_LOG(MSG_ERROR, "Unable to open file ", path, " for exporting vertex animations");
  return written;
}

bool VAnimFile::BuildFromFolder(const std::string& packPath, const std::string& folder) {
  util::FileList list;
  list.Find(folder + "/*.va1");
  bool compiled = true;
  for (int32_t i = 0; i < list.GetCount(); ++i) {
    const util::FileList::Record* record = list.GetRecord(i);
    if (record->m_Attributes & util::eFileAttributes::Directory) continue;
    // AddLua stands first in the condition so that the sources after a failed one are still
    // compiled.
    compiled = AddLua(record->m_Path) && compiled;
  }
  // The pack is saved even when a source failed, with the animations that did compile.
  return Save(packPath) && compiled;
}

bool VAnimFile::Load(const std::string& path) {
  util::MemoryReader record;
  if (!vfs::VFS::Instance().GetFile(path, record)) {
    KL3_LOG(MSG_ERROR, "Unable to open file ", path, " for importing vertex animations");
    return false;
  }
  return LoadBytes(record.m_Data, record.m_Size, path);
}

bool VAnimFile::LoadBytes(const uint8_t* bytes, uint32_t size, const std::string& path) {
  m_Headers.clear();
  m_ByName.Clear();
  // The headers will point into this copy, so the caller may let go of its bytes after the call.
  m_Bytes.assign(bytes, bytes + size);
  // Data too short for a file header count as an empty pack, not as a failure.
  if (size < kFileHeaderSize) return true;
  const uint8_t* data = m_Bytes.data();
  if (util::LoadU32LE(data) != kMagic) {
    KL3_LOG(MSG_ERROR, "Wrong Magic# in ", path);
    return false;
  }
  if (util::LoadU32LE(data + 4) != kVersion) {
    KL3_LOG(MSG_ERROR, "Wrong Version# in ", path);
    return false;
  }
  const uint32_t count = util::LoadU32LE(data + 8);
  // Dividing the space there is avoids multiplying a count from the file, which could overflow.
  // With 1000 bytes, (1000 - 12) / 156 allows 6 headers.
  if (count > (size - kFileHeaderSize) / kHeaderSize) {
    KL3_LOG(MSG_ERROR, "Unable to open file ", path, " for importing vertex animations");
    m_Bytes.clear();
    return false;
  }
  // Sized once before the loop, since the name set keeps the addresses of the elements.
  m_Headers.resize(count);
  Cursor in{data + kFileHeaderSize, static_cast<uint64_t>(count) * kHeaderSize};
  for (AnimationHeader& header : m_Headers) {
    uint32_t ignored = 0;
    in.Name(&header.m_Name);
    in.I32(&header.m_ObjectCount);
    in.I32(&header.m_FrameCount);
    in.U32(&header.m_FramesPerSecond);
    in.U32(&header.m_DataOffset);
    in.U32(&header.m_PackedSize);
    in.U32(&header.m_RawSize);
    in.U32(&ignored);
    // Capping the offset keeps the subtraction below from wrapping. In a pack of 1000 bytes, a
    // block of 200 at offset 900 has only 100 left and stays without data.
    const uint32_t offset = std::min(header.m_DataOffset, size);
    if (header.m_PackedSize <= size - offset) header.m_Packed = data + offset;
    m_ByName.Add(header.m_Name, &header);
  }
  // A pack cut short keeps the animations that lie wholly in it; one line says how many do not.
  const auto cut = std::count_if(m_Headers.begin(), m_Headers.end(),
                                 [](const AnimationHeader& header) { return header.m_Packed == nullptr; });
  if (cut > 0) KL3_LOG(MSG_BADDATA, path, ": ", cut, " of ", count, " animations lie past the end of the pack");
  return true;
}

// Decodes afresh on each call and keeps nothing; sharing is the cache's work. The boxes are not
// computed here, so the caller must run Finish before using them.
std::unique_ptr<VAnimData> VAnimFile::GetAnimation(const std::string& name) const {
  const AnimationHeader* header = m_ByName.Find(name);
  if (!header) return nullptr;
  auto fail = [&header]() -> std::unique_ptr<VAnimData> {
    KL3_LOG(MSG_ERROR, "Unable to decompress file ", header->m_Name);
    return nullptr;
  };
  // Every count is held against the bytes there are before anything is allocated.
  const uint64_t rawSize = header->m_RawSize;
  // A block of 100 packed bytes may claim at most 104000 raw bytes, and each object needs at least
  // 396 of them. Zero frames per second is refused because the frame time divides by it.
  if (!header->m_Packed || header->m_FramesPerSecond == 0 || header->m_ObjectCount < 0 ||
      header->m_FrameCount < 0 || rawSize > static_cast<uint64_t>(header->m_PackedSize) * kMaxInflateRatio ||
      static_cast<uint64_t>(header->m_ObjectCount) * kObjectRecordSize > rawSize) {
    return fail();
  }
  std::vector<uint8_t> raw(static_cast<size_t>(rawSize));
  uLongf rawLength = static_cast<uLongf>(rawSize);
  // An empty vector may give a null pointer, so an animation without objects inflates into this
  // byte with a length of zero.
  static const Bytef kNothing = 0;
  if (uncompress(raw.empty() ? const_cast<Bytef*>(&kNothing) : raw.data(), &rawLength, header->m_Packed,
                 header->m_PackedSize) != Z_OK ||
      rawLength != rawSize) {
    return fail();
  }
  auto anim = std::make_unique<VAnimData>();
  anim->m_Name.Set(header->m_Name);
  anim->m_FrameCount = header->m_FrameCount;
  anim->m_FrameTime = 1.0f / static_cast<float>(header->m_FramesPerSecond);
  anim->m_ObjectCount = header->m_ObjectCount;
  anim->m_Objects.resize(static_cast<size_t>(anim->m_ObjectCount));
  Cursor in{raw.data(), rawSize};
  for (VAnimObject& object : anim->m_Objects) {
    if (!DecodeObject(in, object)) return fail();
  }
  return anim;
}

void VAnimFile::Clear() {
  m_Bytes.clear();
  m_Headers.clear();
  m_ByName.Clear();
  m_Compiled.clear();
}

void VAnimFile::ListNames(std::vector<std::string>& out) const {
  for (uint32_t i = 0; i < m_ByName.Count(); ++i) {
    if (const AnimationHeader* header = m_ByName.ValueAt(i)) out.push_back(header->m_Name);
  }
}

}  // namespace bones
