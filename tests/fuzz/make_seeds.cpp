// Writes the seed corpus of every fuzz target with our own writers, so the
// seeds are always files the program itself could have made:
//   fuzz_seeds OUTDIR   ->   OUTDIR/<target>/<seed>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "engine/app/game_rms.h"
#include "engine/bones/biped_animation_set.h"
#include "engine/bones/vanim_file.h"
#include "engine/lang/str_table_writer.h"
#include "engine/num/param_set.h"
#include "engine/platform/gpu/image_codec.h"
#include "engine/script/write_lua.h"
#include "engine/util/base64.h"
#include "engine/util/chunk_stream.h"
#include "engine/util/memory_file.h"
#include "engine/util/memory_reader.h"
#include "engine/util/name_list.h"
#include "engine/util/utf8.h"
#include "engine/vfs/archive_writer.h"
#include "tests/fuzz/fuzz_support.h"
#include "tools/soundwrite/sound_writer.h"
#include "tools/videowrite/video_writer.h"

namespace fs = std::filesystem;

namespace {

// Root of the corpus, set in main before any writer runs.
fs::path g_Out;
// Goes from true to false and never back. A failure does not stop the run, so one run reports
// every seed that went wrong, and main turns the flag into the exit code.
bool g_Ok = true;

void Put(const std::string& target, const std::string& name, const void* data, size_t size) {
  fs::create_directories(g_Out / target);
  std::ofstream out(g_Out / target / name, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
  // Also catches a file that could not be opened, since writing to such a stream puts it in a
  // failed state.
  if (!out) {
    std::fprintf(stderr, "cannot write seed %s/%s\n", target.c_str(), name.c_str());
    g_Ok = false;
  }
}
void Put(const std::string& target, const std::string& name, const std::vector<uint8_t>& bytes) {
  Put(target, name, bytes.data(), bytes.size());
}
void Put(const std::string& target, const std::string& name, const std::string& text) {
  Put(target, name, text.data(), text.size());
}
void Require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "seed writer failed: %s\n", what);
  g_Ok = false;
}

// UTF-16LE bytes of a text.
std::string Units(const std::u16string& text) {
  // Low byte first: U+0416 becomes 16 04. A character beyond U+FFFF is already two units in the
  // text and gives four bytes.
  std::string out;
  for (char16_t c : text) {
    out.push_back(static_cast<char>(c & 0xFF));
    out.push_back(static_cast<char>(c >> 8));
  }
  return out;
}

// Returns a copy, so the file can be altered afterwards without touching a seed already taken from
// it.
std::vector<uint8_t> Bytes(util::MemoryFile& file) {
  return std::vector<uint8_t>(file.Data(), file.Data() + file.Size());
}

void Archives() {
  {
    vfs::ArchiveWriter w;
    std::string big;
    // The letters a to w over and over, which gives the packed entry something that compresses
    // well.
    for (int i = 0; i < 3000; ++i) big.push_back(static_cast<char>('a' + i % 23));
    using S = vfs::ArchiveWriter::eStorage;
    Require(w.AddEntry("ui/menu.ui", "menu text", 9, S::Plain), "archive entry");
    Require(w.AddEntry("scripts/big.lua", big.data(), big.size(), S::Packed), "archive entry");
    Require(w.AddEntry("empty.txt", "", 0, S::Packed), "archive entry");
    // The size is passed explicitly because the content has a zero byte in the middle; measured as
    // a C string it would be one byte long.
    Require(w.AddEntry("gfx/deep/raw.bin", "a\0b", 3, S::Smallest), "archive entry");
    std::vector<uint8_t> out;
    Require(w.Build(out), "archive");
    Put("archive", "four_entries.arc", out);
  }
  vfs::ArchiveWriter empty;
  std::vector<uint8_t> out;
  Require(empty.Build(out), "empty archive");
  Put("archive", "empty.arc", out);
}

// Answers the format question from a constructor argument, so one loop can write both layouts.
class SeedStore : public GameRMS {
 public:
  explicit SeedStore(bool newFormat) : m_NewFormat(newFormat) {}
  bool IsNewFormat() override { return m_NewFormat; }
  bool m_NewFormat;
};

// Two formats times two profile counts give four images. Each image is changed in place, first
// written, then given its checksum, then compressed, so its bytes must be copied out after each
// step and the steps cannot change places.
void Saves() {
  for (const bool newFormat : {false, true}) {
    for (const int32_t profiles : {0, 2}) {
      SeedStore store(newFormat);
      store.Reset();
      for (int32_t i = 0; i < profiles; ++i) {
        Require(store.AddProfile("player " + std::to_string(i), "english", "home"), "profile");
        store.m_Profiles[i].m_Entries[0] = {i + 1, 7, 10000};
      }
      store.SetLanguage("english");
      util::MemoryFile image;
      image.Open(std::string(), 0);
      Require(store.WriteImage(image), "save image");
      const std::string name = std::string(newFormat ? "new" : "legacy") + "_" + std::to_string(profiles);
      // A leading byte tells the target which format follows; the image itself starts at the
      // second byte.
      std::vector<uint8_t> seed{static_cast<uint8_t>(newFormat ? 1 : 0)};
      const std::vector<uint8_t> bytes = Bytes(image);
      seed.insert(seed.end(), bytes.begin(), bytes.end());
      Put("save_image", name, seed);

      Require(store.UpdateChecksum(image), "checksum");
      std::vector<uint8_t> plain{static_cast<uint8_t>(newFormat ? 1 : 0)};
      const std::vector<uint8_t> summed = Bytes(image);
      plain.insert(plain.end(), summed.begin(), summed.end());
      Put("save_file", name, plain);
      Require(store.CompressFile(image), "wrapper");
      // Bit 0 is the format and bit 1 marks the compressed wrapper: 2 for a packed legacy file, 3
      // for a packed new one.
      std::vector<uint8_t> packed{static_cast<uint8_t>((newFormat ? 1 : 0) | 2)};
      const std::vector<uint8_t> wrapped = Bytes(image);
      packed.insert(packed.end(), wrapped.begin(), wrapped.end());
      Put("save_file", name + "_packed", packed);
    }
  }
}

void Chunks() {
  util::MemoryFile file;
  file.Open(std::string(), 0);
  // Stays open while the inner chunks go into the same file, which is what nests them. A chunk
  // must end before the one around it does.
  util::ChunkWriter outer(file);
  Require(outer.BeginChunkWithIdVersion(GameRMS::kBlockId, 0), "chunk");
  for (uint32_t id = 1; id <= 3; ++id) {
    util::ChunkWriter inner(file);
    Require(inner.BeginChunkWithIdVersion(id, id - 1), "chunk");
    Require(file.WriteString("payload " + std::to_string(id)), "chunk payload");
    if (id == 2) {
      // The second chunk also holds one with neither id nor version and no content, written after
      // the payload and closed before its parent.
      util::ChunkWriter bare(file);
      Require(bare.BeginChunk() && bare.EndChunk(), "bare chunk");
    }
    Require(inner.EndChunk(), "chunk end");
  }
  Require(outer.EndChunk(), "chunk end");
  Put("chunk_stream", "nested", Bytes(file));
}

void StringTables() {
  // Covers an empty text, a character that takes two UTF-16 units, and two keys that differ only
  // in case.
  const std::vector<lang::StringTableEntry> entries = {
      {u"TITLE", u"The title"},
      {u"GREETING", u"Hello, %PARAM%!"},
      {u"EMPTY", u""},
      {u"WIDE", u"\u65e5\u672c\u8a9e \U0001F600 \u0416"},
      {u"title", u"a second key that differs only in case"},
  };
  Put("string_table", "five", lang::BuildStringTable(entries));
  Put("string_table", "none", lang::BuildStringTable({}));
}

void Texts() {
  // The raw string leaves the backslashes alone, so the parser sees real escapes. The id is 2^53 +
  // 1, the first whole number a double cannot hold.
  Put("json", "object", R"({"id": 9007199254740993, "name": "x\u00e9\"", "list": [1, -2.5e3, true, false, null],
  "nested": {"A": {"b": []}}, "empty": {}})");
  Put("json", "array", "[[[[\"deep\"]]], 0.1, -0, 1E+2]");
  Put("json", "string", "\"\\ud83d\\ude00 \\n\\t\\\\\"");

  // The length is given because the first byte is zero and would end the string at once: four raw
  // bytes and six of text.
  const std::string binary("\x00\x01\xFE\xFF hello", 10);
  // Base64 works in groups of three bytes. These sizes leave remainders of 0, 1, 2 and 1, so both
  // kinds of incomplete last group occur, and so does no input at all.
  for (size_t n : {size_t{0}, size_t{1}, size_t{2}, size_t{10}}) {
    size_t length = 0;
    const auto text = util::Base64Encode(binary.data(), n, &length);
    Put("base64", "encoded_" + std::to_string(n), std::string(text.get(), length));
  }

  // Holds characters of one, two, three and four UTF-8 bytes. The same text goes out a second time
  // as UTF-16 units for the opposite conversion.
  const std::u16string wide = u"plain \u00e9\u00df \u0416\u0446 \u65e5\u672c \U0001F600 end";
  Put("utf8", "mixed", util::WideToUtf8(wide));
  Put("utf8", "units", Units(wide));

  num::ParamSet set;
  set.SetFloat("speed", 1.5f, false);
  set.SetInt("count", -7, false);
  set.SetString("label", "hello world", false);
  set.SetPair("pos", 0.5f, 0.25f, false);
  set.SetFlag("loop");
  // Infinity here and the NaN below bring the written form of non-finite numbers into the seed.
  set.SetFloat("far", std::numeric_limits<float>::infinity(), false);
  set.SetPair("odd", std::numeric_limits<float>::quiet_NaN(), -1.0f, false);
  std::string line;
  Require(set.ToString(line), "parameter set");
  Put("param_set", "every_kind", line);

  util::NameValueList values;
  // Parsed and joined again, so the seed has the form the list itself writes and not the mixed
  // separators of this literal.
  values.Parse("Fire[3]|Ice[2],Wind[a|b],plain");
  Put("name_list", "values", values.Join());
  util::NameList names;
  names.Parse("KeywordA, KeywordB|KeywordC");
  Put("name_list", "names", names.Join());
  Put("name_list", "floats", std::string("start[10, 20] end[30;40], x[1.5|2]"));

  script::WriteLua w;
  // The output must be in memory: the casts of GetFile() to MemoryFile below depend on it.
  w.OpenMemory();
  w.BeginTable("Save");
  w.WriteInt("x", -3);
  // Too large for a signed 32-bit integer; the next value is the largest an unsigned 64-bit one
  // can hold.
  w.WriteUInt("big", 4000000000u);
  w.WriteUInt64("huge", 18446744073709551615ull);
  w.WriteFloat("f", 0.1f);
  w.WriteString("name", "quote \" and \\ and \n");
  w.WriteStringW("wide", u"\u65e5\u672c");
  w.WriteVec2("v", math::Vec2(1.5f, -2));
  w.BeginTable("Keywords");
  // A null name starts a table without a key, so Keywords becomes a list of two entries.
  w.BeginTable(nullptr);
  w.WriteInt("Val", 1);
  w.EndTable(true);
  w.BeginTable(nullptr);
  w.WriteInt("Val", 2);
  w.EndTable(true);
  w.EndTable(true);
  w.EndTable(false);
  Put("read_lua", "save", Bytes(*static_cast<util::MemoryFile*>(w.GetFile())));
  Put("checked_fields", "save", Bytes(*static_cast<util::MemoryFile*>(w.GetFile())));
  Put("checked_fields", "layout.ui",
      std::string("Widget = { Name = \"ok\", Type = \"button\", Pos = { 0.25, 0.5 }, Size = { 0.1, 0.2 },\n"
                  "  Layer = 3, Alpha = 0.5, Children = { { Pos = { 1, 2 } } } }\n"));

  // These two bytes stand ahead of the UTF-16 text in all three line_rules seeds; the word_filter
  // seed has no such prefix.
  const std::string from("\x02\x30", 2);
  Put("line_rules", "latin", from + Units(u"A line of text, with-hyphens and 3.14 numbers... to break."));
  Put("line_rules", "russian", from + Units(u"\u0421\u0442\u0440\u043e\u043a\u0430 \u0442\u0435\u043a\u0441\u0442\u0430, \u0434\u0430."));
  Put("line_rules", "japanese", from + Units(u"\u65e5\u672c\u8a9e\u306e\u6587\u7ae0\u3002\u300c\u5f15\u7528\u300d\u3067\u3059\u3002"));
  Put("word_filter", "words", Units(u"a bad word, a bid, worse and xxl grr typed"));
}

void Images() {
  constexpr uint32_t kSide = 8;
  std::vector<uint32_t> texels(kSide * kSide);
  for (uint32_t y = 0; y < kSide; ++y) {
    for (uint32_t x = 0; x < kSide; ++x) {
      // Each channel must fit its byte or it would spill into the next one. With a side of 8 the
      // largest values are 232, 224, 224 and 224; a side of 16 would already give 480 for x * 32.
      texels[y * kSide + x] = (0x40u + y * 24) << 24 | (x * 32) << 16 | (y * 32) << 8 | ((x + y) * 16);
    }
  }
  // The same texels are encoded with and without alpha, so each image format gets two seeds.
  for (const bool alpha : {true, false}) {
    const gpu::TexelView view = gpu::TexelView::Packed(texels.data(), kSide, kSide, alpha);
    const std::string suffix = alpha ? "alpha" : "opaque";
    std::vector<uint8_t> out;
    Require(gpu::EncodePng(view, &out), "png");
    Put("image_png", suffix, out);
    Require(gpu::EncodeJpeg(view, gpu::kJpegSaveQuality, &out), "jpeg");
    Put("image_jpeg", suffix, out);
    Require(gpu::EncodeTga(view, &out), "tga");
    Put("image_tga", suffix, out);
    Require(gpu::EncodeBmp(view, &out), "bmp");
    Put("image_bmp", suffix, out);
    Require(gpu::EncodeDds(view, &out), "dds");
    Put("image_dds", suffix, out);
  }
}

}  // namespace

// A compiled biped animation of two bones and a pack of it; the first byte
// picks the reader.
void Bipeds() {
  bones::BipedAnimation anim;
  anim.m_FrameCount = 3;
  // Derived from the frame count, so the two stay in step if the count changes.
  anim.m_Length = 3 * bones::BipedAnimation::kFrameTime;
  for (const char* name : {"torso", "arm"}) {
    bones::BipedBone bone;
    bone.m_Name = name;
    bone.m_Image = std::string("bipeds/") + name + ".png";
    bone.m_Height = 12.5f;
    bone.m_SortMirrored = -1;
    for (int i = 0; i < anim.m_FrameCount; ++i) {
      bones::BipedFrame frame;
      frame.m_X = 2.0f * i;
      frame.m_Y = -30.0f;
      frame.m_Rotation = 90.0f * i;
      // The bounds belong to the whole animation, so they are widened for each frame of both bones
      // before the animation is serialized.
      anim.WidenBounds(frame.m_X, frame.m_Y);
      bone.m_Frames.push_back(frame);
    }
    anim.m_Bones.push_back(bone);
  }
  // The serializer appends after this selector byte, which is why the reader below starts at
  // offset 1 with a size one smaller.
  std::vector<uint8_t> image{0};
  bones::BipedAnimationSet::Serialize(anim, image);
  Put("biped_file", "two_bones.bpp", image);
  util::MemoryReader reader;
  // The reader borrows the bytes of image and must not free them; image has to stay unchanged
  // while it reads.
  reader.m_OwnsData = false;
  reader.m_Data = image.data() + 1;
  reader.m_Size = static_cast<uint32_t>(image.size() - 1);
  bones::BipedAnimationSet set;
  Require(set.AddAnimationBin("walker.bpp", reader), "biped image");
  std::vector<uint8_t> pack{1};
  set.SerializePack(pack);
  Put("biped_file", "one_entry.pak", pack);
}

// Three small clips: one with a tone, one with an alpha half, one with a
// short key-frame interval.
void Videos() {
  videowrite::ClipSpec keyed = videowrite::StripeClip(48, 32, 0.5f, 15, false);
  // The clip otherwise comes from the same stripe generator as the first one, called with another
  // size and without the tone.
  keyed.m_KeyFrameInterval = 3;
  const std::pair<const char*, videowrite::ClipSpec> clips[] = {
      {"stripes_tone.ogv", videowrite::StripeClip(32, 18, 0.5f, 15, true)},
      {"alpha.oga", videowrite::AlphaClip(16, 16, 0.3f, 10)},
      {"keyed.ogv", keyed},
  };
  for (const auto& [name, spec] : clips) {
    const std::vector<uint8_t> bytes = videowrite::EncodeClip(spec);
    // An empty result counts as a failed encode.
    Require(!bytes.empty(), "video clip");
    Put("video_clip", name, bytes);
  }
}

void Sounds() {
  soundwrite::Wave stereo = soundwrite::Noise(0.1f, 0.3f, 7);
  // Only the channel count changes; the samples stay as generated.
  stereo.m_Chans = 2;
  const std::pair<const char*, std::vector<uint8_t>> sounds[] = {
      {"tone.ogg", soundwrite::EncodeOgg(soundwrite::Tone(441.0f, 0.2f, 0.5f))},
      {"noise_stereo.ogg", soundwrite::EncodeOgg(stereo, 0.1f)},
      {"tone.wav", soundwrite::EncodeWav(soundwrite::Tone(441.0f, 0.05f, 0.5f))},
  };
  for (const auto& [name, bytes] : sounds) {
    Require(!bytes.empty(), "sound");
    Put("sound_decoder", name, bytes);
    // The two Ogg files are Vorbis streams and serve a second target as well; the WAV file does
    // not.
    if (std::string(name).ends_with(".ogg")) Put("vorbis_setup", name, bytes);
  }
  const std::pair<const char*, std::vector<uint8_t>> mp3s[] = {
      {"tone.mp3", soundwrite::EncodeMp3(soundwrite::Tone(441.0f, 0.1f, 0.5f))},
      {"noise_stereo.mp3", soundwrite::EncodeMp3(stereo, 64)},
      {"tone_22k.mp3", soundwrite::EncodeMp3(soundwrite::Tone(441.0f, 0.1f, 0.5f, 22050), 64)},
  };
  for (const auto& [name, bytes] : mp3s) {
    Require(!bytes.empty(), "mp3");
    Put("mp3", name, bytes);
  }
  Put("module_reader", "song.mod", soundwrite::EncodeMod(64, 4));
  Put("module_reader", "song.xm", soundwrite::EncodeXm(64, 4));
  Put("module_reader", "song.s3m", soundwrite::EncodeS3m(64, 4));
  Put("module_reader", "song.it", soundwrite::EncodeIt(64, 4));
}

// A square of 40 by 40 made of two triangles, (1, 2, 3) and (2, 4, 3), with vertices counted from
// 1. IndexC and VertC have to match the six indices and four vertices. Both the source seeds and
// the vector packs use this text.
const char kQuadSource[] =
    "VA1Objects = {\n"
    "{ Name = \"arm\", Type = \"glow\", IndexC = 6, VertC = 4, Indices = {1, 2, 3, 2, 4, 3}, Frames = {\n"
    "{ Tex = \"a.png\", Sort = 0, Vertices = { { Pos = {0,0}, UV = {0,0} }, { Pos = {40,0}, UV = {1,0} },\n"
    "  { Pos = {0,40}, UV = {0,1} }, { Pos = {40,40}, UV = {1,1} } } },\n"
    "} },\n"
    "}\n";

// The zero selector is built as std::string(1, '\0') because a literal "\0" would count as an
// empty string and add nothing.
void AnimSources() {
  // The first byte picks the compiler: even the vector animations, odd the bipeds.
  Put("anim_source", "quad.va1", std::string(1, '\0') + kQuadSource);
  Put("anim_source", "walk.sbp", std::string(1, '\1') +
      "AnimationData = {\n"
      "{ Name = \"hip\", Height = 10, DefaultImg = \"leg.png\", DefaultsortL = 0,\n"
      "  Frames = { { Pos = {0,0}, Rot = 0 }, { Pos = {1,2}, Rot = 45 } } },\n"
      "}\n");
}

namespace {

// Writes the high byte first, the order font files use: 0x00010000 becomes 00 01 00 00. The four
// bytes must already exist, since nothing is resized here.
void PutU32(std::vector<uint8_t>& out, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

// Adds up big-endian 32-bit words and lets the sum wrap, as sfnt checksums do. A short last word
// is filled with zero bytes: a length of 54 is 13 full words and one of two bytes. With a length
// of 4 it simply reads one number.
uint32_t WordSum(const std::vector<uint8_t>& bytes, size_t from, size_t length) {
  uint32_t sum = 0;
  for (size_t at = 0; at < length; at += 4) {
    uint32_t word = 0;
    for (size_t i = 0; i < 4; ++i) word = word << 8 | (at + i < length ? bytes[from + at + i] : 0u);
    sum += word;
  }
  return sum;
}

// A small sfnt font file of two tables ('head', whose checksum adjustment
// makes the file's sum come out right, and 'name'), each with its checksum;
// then a collection holding it twice.
void Fonts() {
  const std::pair<const char*, size_t> tables[] = {{"head", 54}, {"name", 18}};
  // A 12-byte header and two table records of 16 bytes each, so the first table starts at 44.
  std::vector<uint8_t> font(12 + 16 * 2, 0);
  PutU32(font, 0, 0x00010000u);
  // Low byte of the 16-bit table count at offset 4.
  font[5] = 2;
  for (size_t i = 0; i < 2; ++i) {
    const size_t start = font.size();
    // Tables are padded to a multiple of four: 54 becomes 56 and 18 becomes 20. The second table
    // thus starts at 100 and the file ends at 120. The record below still gets the unpadded
    // length.
    font.resize(start + ((tables[i].second + 3) & ~size_t{3}), 0);
    for (size_t b = 0; b < tables[i].second; ++b) font[start + b] = static_cast<uint8_t>(b * 7 + i);
    if (i == 0) PutU32(font, start + 12, 0x5F0F3CF5u);  // the head table's magic number
    const size_t record = 12 + 16 * i;
    std::memcpy(&font[record], tables[i].first, 4);
    PutU32(font, record + 8, static_cast<uint32_t>(start));
    PutU32(font, record + 12, static_cast<uint32_t>(tables[i].second));
  }
  const size_t head = 12 + 16 * 2;
  // The adjustment field still holds filler bytes. It must be zero while the sums are taken,
  // because the head table's checksum is defined that way.
  PutU32(font, head + 8, 0);
  PutU32(font, 12 + 4, WordSum(font, head, 54));
  PutU32(font, 12 + 16 + 4, WordSum(font, head + 56, 18));
  // Has to come last: the file's sum includes the two checksums just stored in the records. Adding
  // the difference brings the sum of the whole file to 0xB1B0AFBA.
  PutU32(font, head + 8, 0xB1B0AFBAu - WordSum(font, 0, font.size()));
  Put("font_tables", "two_tables.ttf", font);
  // The collection header takes 20 bytes: tag, version, font count and two font offsets. Both
  // offsets are 20, so the two fonts share one copy of the data.
  std::vector<uint8_t> collection(20, 0);
  std::memcpy(collection.data(), "ttcf", 4);
  PutU32(collection, 4, 0x00010000u);
  PutU32(collection, 8, 2);
  PutU32(collection, 12, 20);
  PutU32(collection, 16, 20);
  // The font's table offsets count from the start of the collection.
  std::vector<uint8_t> moved = font;
  // Reads each table offset back as a single word and moves it by the header's length: 44 becomes
  // 64 and 100 becomes 120.
  for (size_t i = 0; i < 2; ++i) PutU32(moved, 12 + 16 * i + 8, WordSum(font, 12 + 16 * i + 8, 4) + 20);
  collection.insert(collection.end(), moved.begin(), moved.end());
  Put("font_tables", "collection.ttc", collection);
}

}  // namespace

// A pack of two animations compiled from the same source under two names.
void VectorPacks() {
  bones::VAnimFile pack;
  for (const char* name : {"quad", "quad_too"}) {
    // AddLua takes a path, so the source goes to disk for a moment in the output root. That folder
    // must already exist, which the earlier Put calls see to.
    const fs::path source = g_Out / (std::string(name) + ".va1");
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // AddLua opens it.
    std::ofstream(source) << kQuadSource;
    Require(pack.AddLua(source.string()), "vector animation source");
    // Removed again so that only seeds stay in the corpus.
    fs::remove(source);
  }
  std::vector<uint8_t> bytes;
  Require(pack.Serialize(bytes), "vector animation pack");
  Put("vanim_pack", "two_animations.p2k", bytes);
}

int main(int argc, char** argv) {
  // A wrong call returns 2, which sets it apart from the 1 returned when a seed failed.
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_seeds OUTDIR\n");
    return 2;
  }
  fuzz::QuietLog();
  g_Out = argv[1];
  std::error_code ec;
  // Deletes everything in OUTDIR, not just old seeds, so nothing from an earlier run is left among
  // the new files.
  fs::remove_all(g_Out, ec);
  Archives();
  Saves();
  Chunks();
  StringTables();
  Texts();
  Images();
  Bipeds();
  Videos();
  Sounds();
  AnimSources();
  Fonts();
  // Must follow at least one writer that uses Put, because the output folder was removed above and
  // this one writes its source into it directly.
  VectorPacks();
  return g_Ok ? 0 : 1;
}
