/*
 * Measures an OGG Vorbis song and checks it for damage. Length asks the decoder for the duration;
 * Check walks the raw pages of the file, then decodes it to the end and compares the count with
 * the stated length. Both report failure as false with an error text that begins with the path,
 * and both close the song on every way out.
 */
#include "engine/audio/MusicFile.hpp"

#include <array>
#include <cerrno>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>
#include <cstdio>
#include <cstring>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace mf {

namespace {

stb_vorbis* OpenSong(const std::string& path, std::string& error) {
  // A plain fopen runs first because it leaves the system's reason in errno, which the message
  // below quotes.
  if (std::FILE* probe = std::fopen(path.c_str(), "rb"))
    std::fclose(probe);
  else {
    error = path + ": cannot open the song (" + std::strerror(errno) + ")";
    return nullptr;
  }
  int code = 0;
  stb_vorbis* song = stb_vorbis_open_filename(path.c_str(), &code, nullptr);
  if (!song) error = path + ": not a readable OGG Vorbis song (decoder error " + std::to_string(code) + ")";
  return song;
}

// The Ogg pages' own checksum: CRC-32, polynomial 0x04c11db7, not reflected, over the page
// with its checksum field zeroed.
uint32_t PageCrc(const unsigned char* data, size_t size) {
  // Built once: entry i is the remainder of byte i after eight shifts, so the loop below takes a
  // whole byte at a time.
  static const auto table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t r = i << 24;
      for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
      t[i] = r;
    }
    return t;
  }();
  uint32_t crc = 0;
  for (size_t i = 0; i < size; ++i) {
    // Bytes 22 to 25 hold the stored checksum and count as zero.
    const unsigned char byte = (i >= 22 && i < 26) ? 0 : data[i];
    crc = (crc << 8) ^ table[((crc >> 24) ^ byte) & 0xFF];
  }
  return crc;
}

// Walks the file page by page: each must follow the last, carry a good checksum, and the
// last must close the stream. "" when it does, else what is wrong.
std::string CheckPages(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t at = 0;
  bool ended = false;
  while (at < bytes.size()) {
    if (ended) return "data after the end of the stream";
    // `at` is below the size here, so the subtraction cannot wrap. 27 bytes is the fixed header,
    // whose last byte is the number of entries in the segment table.
    if (bytes.size() - at < 27 || std::memcmp(&bytes[at], "OggS", 4) != 0)
      return "no page at byte " + std::to_string(at);
    const size_t segments = bytes[at + 26];
    if (bytes.size() - at < 27 + segments) return "a page cut short at byte " + std::to_string(at);
    size_t body = 0;
    // The entries add up to the body length: two entries of 255 and 10 give 265, so a page of 27 +
    // 2 + 265 = 294 bytes.
    for (size_t i = 0; i < segments; ++i) body += bytes[at + 27 + i];
    const size_t size = 27 + segments + body;
    if (bytes.size() - at < size) return "a page cut short at byte " + std::to_string(at);
    // Stored low byte first: 78 56 34 12 reads as 0x12345678.
    const uint32_t stored = static_cast<uint32_t>(bytes[at + 22]) | static_cast<uint32_t>(bytes[at + 23]) << 8 |
                            static_cast<uint32_t>(bytes[at + 24]) << 16 | static_cast<uint32_t>(bytes[at + 25]) << 24;
    if (PageCrc(&bytes[at], size) != stored) return "a bad checksum in the page at byte " + std::to_string(at);
    // Bit 0x04 of the flags marks the stream's last page; any byte after that page fails on the
    // next round.
    ended = (bytes[at + 5] & 0x04) != 0;
    at += size;
  }
  // An empty file never enters the loop and is reported here as lacking its last page.
  return ended ? "" : "the stream ends without its last page";
}

}  // namespace

bool MusicFile::Length(const std::string& path, float& seconds, std::string& error) {
  error.clear();
  stb_vorbis* song = OpenSong(path, error);
  if (!song) return false;
  seconds = stb_vorbis_stream_length_in_seconds(song);
  stb_vorbis_close(song);
  // Written this way round so that NaN fails as well as 0.
  if (!(seconds > 0)) {
    error = path + ": the song has no length";
    return false;
  }
  return true;
}

bool MusicFile::Check(const std::string& path, std::string& error) {
  error.clear();
  stb_vorbis* song = OpenSong(path, error);
  if (!song) return false;
  if (std::string fault = CheckPages(path); !fault.empty()) {
    stb_vorbis_close(song);
    error = path + ": the song is damaged (" + fault + ")";
    return false;
  }
  const stb_vorbis_info info = stb_vorbis_get_info(song);
  const unsigned expected = stb_vorbis_stream_length_in_samples(song);
  short block[4096];
  unsigned frames = 0;
  for (;;) {
    // 4096 is the room in shorts over all channels, while the return value counts samples per
    // channel, the unit of `expected`. Stereo gives at most 2048 a call.
    int got = stb_vorbis_get_samples_short_interleaved(song, info.channels, block, 4096);
    if (got <= 0) break;
    frames += static_cast<unsigned>(got);
  }
  // Read before the song closes. The test below lets the count fall short by up to 4096: with
  // 100000 expected, 95904 passes and 95903 does not.
  const int fault = stb_vorbis_get_error(song);
  stb_vorbis_close(song);
  // A damaged page ends the decode early or leaves an error behind.
  if (frames == 0 || (fault != VORBIS__no_error && fault != VORBIS_seek_failed) || frames + 4096 < expected) {
    error = path + ": the song is damaged (decoded " + std::to_string(frames) + " of " + std::to_string(expected) +
            " samples)";
    return false;
  }
  return true;
}

}  // namespace mf
