// Reading a 64 MB archive of zlib-packed entries through the virtual file
// system against zlib's uncompress of the same packed entries already in
// memory; and looking names up with 20,000 entries mounted, both names that
// are there and names in no archive and not on disk, as the sibling probes of
// image and script loads ask for.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/util/memory_reader.h"
#include "engine/vfs/archive_writer.h"
#include "engine/vfs/vfs.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t kArchiveBytes = 64u << 20;
constexpr size_t kEntryBytes = 256u << 10;
constexpr int kLookupEntries = 20000;

std::string TempPath(const std::string& name) {
  return (fs::temp_directory_path() / ("kl3_vfs_bench_" + std::to_string(::getpid()) + "_" + name)).string();
}

// Text-like bytes from a small vocabulary: packs about 3:1, like scripts and layouts.
std::string EntryText(std::mt19937& rng) {
  static const char* kWords[] = {"local ", "function ", "end\n", "return ", "self.", "m_Value", " = ", "{ ",
                                 "}, ", "nil", "true", "false", "\"walker\"", "\"block_red\"", "[1] ", "if ",
                                 "then ", "else ", "for i = 1, n do ", "table.insert(", ") ", "0.25", "1366",
                                 "768", "-- a comment about the board\n", "gfx/ui/", ".png", "sounds/", ".ogg"};
  std::string s;
  s.reserve(kEntryBytes + 64);
  while (s.size() < kEntryBytes) {
    s += kWords[rng() % (sizeof(kWords) / sizeof(kWords[0]))];
    if (rng() % 5 == 0) s += std::to_string(rng() % 100000);
  }
  s.resize(kEntryBytes);
  return s;
}

// The packed archive on disk, and the same packed entries in memory.
struct PackedArchive {
  std::string path;
  std::vector<std::string> names;
  std::vector<std::vector<uint8_t>> packed;
  size_t unpackedTotal = 0;

  PackedArchive() {
    path = TempPath("packed.arc");
    vfs::ArchiveWriter writer;
    writer.m_Level = 6;
    std::mt19937 rng(99);
    size_t packedTotal = 0;
    for (int i = 0; packedTotal < kArchiveBytes; ++i) {
      const std::string text = EntryText(rng);
      std::vector<uint8_t> p(compressBound(text.size()));
      uLongf n = p.size();
      compress2(p.data(), &n, reinterpret_cast<const Bytef*>(text.data()), text.size(), 6);
      p.resize(n);
      names.push_back("scripts/entry" + std::to_string(i) + ".lua");
      writer.AddEntry(names.back(), text.data(), text.size(), vfs::ArchiveWriter::eStorage::Packed);
      packed.push_back(std::move(p));
      packedTotal += n;
      unpackedTotal += text.size();
    }
    if (!writer.WriteFile(path)) std::fprintf(stderr, "cannot write %s\n", path.c_str());
  }
  ~PackedArchive() { std::remove(path.c_str()); }
};

PackedArchive& ThePackedArchive() {
  static PackedArchive archive;
  return archive;
}

void ReadThroughVfs(benchmark::State& state, int32_t keepCache) {
  PackedArchive& a = ThePackedArchive();
  vfs::VFS& v = vfs::VFS::Instance();
  v.UnmountAll();
  if (!v.AddArchive(a.path)) {
    state.SkipWithError("archive did not mount");
    return;
  }
  vfs::Archive::KeepCache = keepCache;
  for (auto _ : state) {
    for (const std::string& name : a.names) {
      util::MemoryReader r;
      if (!v.GetFile(name, r)) state.SkipWithError("entry missing");
      benchmark::DoNotOptimize(r.m_Data);
    }
  }
  vfs::Archive::KeepCache = 1;
  v.UnmountAll();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * a.unpackedTotal));
}

// The game's policy: entries are handed over, nothing is kept.
void BM_VfsReadAllPackedEntries_Handover(benchmark::State& state) { ReadThroughVfs(state, 0); }
BENCHMARK(BM_VfsReadAllPackedEntries_Handover)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The start-up policy: entries above the cache limit are copied out, then dropped.
void BM_VfsReadAllPackedEntries_CopyOut(benchmark::State& state) { ReadThroughVfs(state, 1); }
BENCHMARK(BM_VfsReadAllPackedEntries_CopyOut)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The floor: uncompress of the same packed bytes, already in memory, into one reused buffer.
void BM_ZlibUncompressInMemory(benchmark::State& state) {
  PackedArchive& a = ThePackedArchive();
  std::vector<uint8_t> out(kEntryBytes);
  for (auto _ : state) {
    for (const std::vector<uint8_t>& p : a.packed) {
      uLongf n = out.size();
      if (uncompress(out.data(), &n, p.data(), p.size()) != Z_OK) state.SkipWithError("uncompress failed");
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * a.unpackedTotal));
}
BENCHMARK(BM_ZlibUncompressInMemory)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// 20,000 small entries under paths with a leading folder, looked up in shuffled order.
struct LookupArchive {
  std::string path;
  std::vector<std::string> queries;
  LookupArchive() {
    path = TempPath("lookup.arc");
    vfs::ArchiveWriter writer;
    std::vector<std::string> paths;
    for (int i = 0; i < kLookupEntries; ++i) {
      const std::string dir = (i % 3 == 0) ? "sprites" : (i % 3 == 1) ? "ui" : "levels";
      const std::string name = dir + "/item_" + std::to_string(i) + ".dat";
      writer.AddEntry(name, name.data(), name.size(), vfs::ArchiveWriter::eStorage::Plain);
      paths.push_back("gfx/" + name);
    }
    writer.WriteFile(path);
    std::mt19937 rng(7);
    std::shuffle(paths.begin(), paths.end(), rng);
    queries = std::move(paths);
  }
  ~LookupArchive() { std::remove(path.c_str()); }
};

LookupArchive& TheLookupArchive() {
  static LookupArchive archive;
  return archive;
}

bool MountLookupArchive(benchmark::State& state) {
  vfs::VFS& v = vfs::VFS::Instance();
  v.UnmountAll();
  if (v.AddArchive(TheLookupArchive().path)) return true;
  state.SkipWithError("archive did not mount");
  return false;
}

void BM_VfsFileExistsMounted(benchmark::State& state) {
  if (!MountLookupArchive(state)) return;
  const std::vector<std::string>& q = TheLookupArchive().queries;
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(vfs::VFS::Instance().FileExists(q[i]));
    if (++i == q.size()) i = 0;
  }
  vfs::VFS::Instance().UnmountAll();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_VfsFileExistsMounted);

// A whole GetFile of a small cached entry: lower-casing, key, hash, probe and the copy out.
void BM_VfsGetFileSmallMounted(benchmark::State& state) {
  if (!MountLookupArchive(state)) return;
  const std::vector<std::string>& q = TheLookupArchive().queries;
  for (const std::string& p : q) {  // warm the cache, as after start-up
    util::MemoryReader r;
    vfs::VFS::Instance().GetFile(p, r);
  }
  size_t i = 0;
  for (auto _ : state) {
    util::MemoryReader r;
    benchmark::DoNotOptimize(vfs::VFS::Instance().GetFile(q[i], r));
    if (++i == q.size()) i = 0;
  }
  vfs::VFS::Instance().UnmountAll();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_VfsGetFileSmallMounted);

// A whole GetFile of a name in no archive, relative to the working folder,
// whose folder is on disk without it: the archives, then the disk.
void BM_VfsGetFileMissMounted(benchmark::State& state) {
  if (!MountLookupArchive(state)) return;
  const fs::path previous = fs::current_path();
  const fs::path folder = TempPath("disk");
  for (const char* dir : {"sprites", "ui", "levels"}) {
    fs::create_directories(folder / "gfx" / dir);
    for (int i = 0; i < 100; ++i) std::ofstream(folder / "gfx" / dir / ("other_" + std::to_string(i) + ".png")) << "x";
  }
  fs::current_path(folder);
  std::vector<std::string> misses;
  for (const std::string& q : TheLookupArchive().queries) misses.push_back(q.substr(0, q.size() - 4) + ".dds");
  size_t i = 0;
  for (auto _ : state) {
    util::MemoryReader r;
    if (vfs::VFS::Instance().GetFile(misses[i], r)) state.SkipWithError("a miss was found");
    if (++i == misses.size()) i = 0;
  }
  fs::current_path(previous);
  vfs::VFS::Instance().UnmountAll();
  fs::remove_all(folder);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_VfsGetFileMissMounted);

}  // namespace

BENCHMARK_MAIN();
