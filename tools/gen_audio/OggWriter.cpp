/*
 * Encodes a whole buffer in one pass: samples go to the Vorbis analysis in chunks, its packets
 * into an Ogg stream, and finished pages to the file. A failed write is remembered in ok and stops
 * further writes, but the loop still runs out so that everything is released in one place.
 */
#include "tools/gen_audio/OggWriter.hpp"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>

#include "tools/gen_audio/SoundBuffer.hpp"

namespace mf {

namespace {

// A short write of either part counts as failure.
bool WritePage(std::FILE* f, const ogg_page& page) {
  return std::fwrite(page.header, 1, static_cast<size_t>(page.header_len), f) == static_cast<size_t>(page.header_len) &&
         std::fwrite(page.body, 1, static_cast<size_t>(page.body_len), f) == static_cast<size_t>(page.body_len);
}

}  // namespace

bool WriteOgg(const SoundBuffer& sound, const std::string& path, float quality) {
  vorbis_info info;
  vorbis_info_init(&info);
  // Set up before the file is opened, so settings the encoder refuses leave an existing file
  // untouched.
  if (vorbis_encode_init_vbr(&info, 1, SoundBuffer::Rate, quality) != 0) {
    vorbis_info_clear(&info);
    return false;
  }
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    vorbis_info_clear(&info);
    return false;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_comment_add_tag(&comment, "ENCODER", "mintfall gen_audio");
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  // A fixed serial number keeps the output byte for byte the same between runs.
  ogg_stream_init(&stream, 0x4d494e54);

  bool ok = true;
  ogg_packet header, headerComment, headerCode;
  // Vorbis needs these three header packets first and in this order.
  vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &headerComment);
  ogg_stream_packetin(&stream, &headerCode);
  // Flushing here closes the header pages, so the audio begins on a page of its own.
  ogg_page page;
  while (ogg_stream_flush(&stream, &page) != 0) ok = ok && WritePage(f, page);

  const size_t chunk = 4096;
  size_t at = 0;
  bool ended = false;
  while (!ended) {
    // Reaches 0 once everything is handed over: 10000 samples go in as 4096, 4096, 1808 and then
    // 0.
    const size_t n = std::min(chunk, sound.Size() - at);
    if (n == 0) {
      vorbis_analysis_wrote(&dsp, 0);  // end of stream
    } else {
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
      for (size_t i = 0; i < n; ++i) buffer[0][i] = std::clamp(sound[at + i], -1.f, 1.f);
      vorbis_analysis_wrote(&dsp, static_cast<int>(n));
      at += n;
    }
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
        ogg_stream_packetin(&stream, &packet);
        // Gives out pages only as they fill up; the remainder waits for later packets or the end
        // of the stream.
        while (ogg_stream_pageout(&stream, &page) != 0) {
          ok = ok && WritePage(f, page);
          if (ogg_page_eos(&page)) ended = true;
        }
      }
    }
    // If the closing round brought no end page, what is left is flushed and the loop stopped, as
    // no more input will come.
    if (n == 0 && !ended) {
      while (ogg_stream_flush(&stream, &page) != 0) ok = ok && WritePage(f, page);
      ended = true;
    }
  }

  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  // fclose comes first so the file is closed even after a failed write, and an error in flushing
  // its last bytes is reported too.
  return std::fclose(f) == 0 && ok;
}

}  // namespace mf
