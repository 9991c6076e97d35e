#include "engine/platform/sound/vorbis_setup.h"

#include <ogg/ogg.h>
#include <vorbis/codec.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>

namespace sound {

namespace {

constexpr uint32_t kCodebookSync = 0x564342u;

// Bits needed for the value (the format's ilog).
int BitsFor(uint32_t value) {
  int bits = 0;
  while (value != 0) {
    ++bits;
    value >>= 1;
  }
  return bits;
}

// The greatest r with r to the power dims no larger than entries.
uint64_t Lookup1Values(uint64_t entries, uint32_t dims) {
  const auto fits = [&](uint64_t r) {
    uint64_t power = 1;
    for (uint32_t i = 0; i < dims; ++i) {
      if (power > entries / r) return false;
      power *= r;
    }
    return true;
  };
  auto r = static_cast<uint64_t>(std::floor(std::pow(static_cast<double>(entries), 1.0 / dims)));
  while (r > 0 && !fits(r)) --r;
  while (fits(r + 1)) ++r;
  return r;
}

// Walks the codebooks at the start of a setup packet; the rest of the header
// (floors, residues, mappings, modes) the library checks itself.
bool CheckCodebooks(ogg_packet& packet, std::string& error) {
  if (packet.bytes < 7 || packet.packet[0] != 5 || std::memcmp(packet.packet + 1, "vorbis", 6) != 0) {
    error = "Ogg Vorbis stream without its setup header";
    return false;
  }
  // The bit reader counts in int; no real setup header comes near that.
  if (packet.bytes - 7 > INT_MAX / 8) {
    error = "Ogg Vorbis setup header too large";
    return false;
  }
  oggpack_buffer bits;
  oggpack_readinit(&bits, packet.packet + 7, static_cast<int>(packet.bytes - 7));
  const auto read = [&](int count) { return oggpack_read(&bits, count); };
  const long count = read(8);
  if (count < 0) {
    error = "Ogg Vorbis setup header cut short";
    return false;
  }
  for (long book = 0; book <= count; ++book) {
    const long sync = read(24), dims = read(16), entries = read(24), ordered = read(1);
    if (sync != static_cast<long>(kCodebookSync) || dims < 0 || entries < 0 || ordered < 0) {
      error = "Ogg Vorbis setup header with a damaged codebook " + std::to_string(book);
      return false;
    }
    if (dims == 0) {
      error = "Ogg Vorbis codebook " + std::to_string(book) + " has dimension 0";
      return false;
    }
    if (ordered == 0) {
      const long sparse = read(1);
      for (long i = 0; i < entries && sparse >= 0; ++i) {
        if (sparse == 1) {
          const long used = read(1);
          if (used < 0) break;
          if (used == 0) continue;
        }
        if (read(5) < 0) break;
      }
    } else {
      read(5);
      long current = 0;
      while (current < entries) {
        const long number = read(BitsFor(static_cast<uint32_t>(entries - current)));
        if (number < 0) break;
        current += number;
      }
      if (current > entries) {
        error = "Ogg Vorbis codebook " + std::to_string(book) + " with more lengths than entries";
        return false;
      }
    }
    const long lookup = read(4);
    if (lookup == 1 || lookup == 2) {
      read(32);
      read(32);
      const long valueBits = read(4) + 1;
      read(1);
      const uint64_t values = lookup == 1 ? Lookup1Values(static_cast<uint64_t>(entries), static_cast<uint32_t>(dims))
                                          : static_cast<uint64_t>(entries) * static_cast<uint64_t>(dims);
      // Up to 2^44 bits are stated; the reader skips by an int, so what the
      // packet cannot hold is refused before the skip.
      const uint64_t skip = values * static_cast<uint64_t>(valueBits);
      const uint64_t left = static_cast<uint64_t>(packet.bytes - 7) * 8 - static_cast<uint64_t>(oggpack_bits(&bits));
      if (oggpack_bits(&bits) > (packet.bytes - 7) * 8 || skip > left) {
        error = "Ogg Vorbis setup header cut short";
        return false;
      }
      oggpack_adv(&bits, static_cast<int>(skip));
    } else if (lookup != 0) {
      error = "Ogg Vorbis codebook " + std::to_string(book) + " with an unknown lookup type";
      return false;
    }
    if (oggpack_bytes(&bits) > packet.bytes - 7) {
      error = "Ogg Vorbis setup header cut short";
      return false;
    }
  }
  return true;
}

// libvorbis builds its decoding tables from the setup header only when the
// decoder is first set up, on the first read; a set-up that fails there (code
// lengths no Huffman tree can have) leaves half-built tables that the next
// read's set-up takes as good, and that read divides by zero. So the set-up is
// tried here, on headers of our own, and a stream it fails for is refused.
bool DecoderSetsUp(vorbis_info& info, std::string& error) {
  vorbis_dsp_state dsp{};
  if (vorbis_synthesis_init(&dsp, &info) != 0) {
    error = "Ogg Vorbis stream whose decoder cannot be set up";
    return false;
  }
  vorbis_dsp_clear(&dsp);
  return true;
}

struct Stream {
  Stream() {
    ogg_stream_init(&state, 0);
    vorbis_info_init(&info);
    vorbis_comment_init(&comment);
  }
  ~Stream() {
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    ogg_stream_clear(&state);
  }
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;
  ogg_stream_state state{};
  vorbis_info info{};
  vorbis_comment comment{};
  int packets = 0;
  bool vorbis = false;
  bool checked = false;
};

}  // namespace

bool VorbisSetupIsSafe(const uint8_t* data, uint32_t size, std::string& error) {
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  char* buffer = ogg_sync_buffer(&sync, static_cast<long>(size));
  if (buffer == nullptr) {
    ogg_sync_clear(&sync);
    error = "Ogg stream too large";
    return false;
  }
  if (size > 0) std::memcpy(buffer, data, size);
  ogg_sync_wrote(&sync, static_cast<long>(size));
  std::map<int, std::unique_ptr<Stream>> streams;
  bool safe = true;
  ogg_page page;
  for (int got = 0; safe && (got = ogg_sync_pageout(&sync, &page)) != 0;) {
    if (got < 0) continue;  // bytes skipped to the next page
    const int serial = ogg_page_serialno(&page);
    std::unique_ptr<Stream>& stream = streams[serial];
    if (!stream) {
      stream = std::make_unique<Stream>();
      ogg_stream_reset_serialno(&stream->state, serial);
    }
    if (stream->checked || ogg_stream_pagein(&stream->state, &page) != 0) continue;
    ogg_packet packet;
    while (safe && !stream->checked && ogg_stream_packetout(&stream->state, &packet) == 1) {
      const int index = stream->packets++;
      if (index == 0) {
        stream->vorbis = packet.bytes >= 7 && packet.packet[0] == 1 && std::memcmp(packet.packet + 1, "vorbis", 6) == 0;
        if (!stream->vorbis) {
          stream->checked = true;
          continue;
        }
      }
      if (index == 2) safe = CheckCodebooks(packet, error);
      // Headers the library itself refuses are left to the decoder, which says so.
      if (!safe || vorbis_synthesis_headerin(&stream->info, &stream->comment, &packet) != 0) {
        stream->checked = true;
        continue;
      }
      if (index == 2) {
        safe = DecoderSetsUp(stream->info, error);
        stream->checked = true;
      }
    }
  }
  ogg_sync_clear(&sync);
  for (const auto& [serial, stream] : streams) {
    if (safe && stream->vorbis && !stream->checked) {
      error = "Ogg Vorbis stream without its setup header";
      safe = false;
    }
  }
  return safe;
}

}  // namespace sound
