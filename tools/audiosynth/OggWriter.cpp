/*
 * Encodes a whole clip to Ogg Vorbis in memory and writes the file at the end, so a clip the
 * encoder refuses leaves the target untouched. Samples pass through libvorbis in blocks and come
 * back as packets, which libogg gathers into pages appended to one string. The library state for
 * all of this sits in one Encoder, whose flags record how far set-up got, so that its destructor
 * releases the right parts even after a throw.
 */
#include "OggWriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <string>

#include "Instrument.h"
#include "Random.h"

namespace audiosynth {

namespace {

// Vorbis's variable bit rate quality, -0.1 to 1: 0.4 is about 128 kbit/s for
// stereo music, well past where a listener hears a difference from the source.
constexpr float kQuality = 0.4f;
constexpr size_t kBlockFrames = 4096;  // frames handed to the encoder at a time

// libvorbis's state, released in the reverse order of its set-up.
struct Encoder {
  vorbis_info info;
  vorbis_comment comment;
  vorbis_dsp_state dsp;
  vorbis_block block;
  ogg_stream_state stream;
  bool dspReady = false, blockReady = false, streamReady = false;

  Encoder() {
    vorbis_info_init(&info);
    vorbis_comment_init(&comment);
  }
  ~Encoder() {
    if (streamReady) ogg_stream_clear(&stream);
    if (blockReady) vorbis_block_clear(&block);
    if (dspReady) vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
  }
  // A copy would share libvorbis's heap pointers, and both destructors would free them.
  Encoder(const Encoder&) = delete;
  Encoder& operator=(const Encoder&) = delete;
};

// A page points into memory owned by the stream state, which the next call on that stream may
// reuse, so its bytes are copied out at once.
void Append(std::string& out, const ogg_page& page) {
  out.append(reinterpret_cast<const char*>(page.header), size_t(page.header_len));
  out.append(reinterpret_cast<const char*>(page.body), size_t(page.body_len));
}

}  // namespace

void OggWriter::Write(const std::filesystem::path& file, const AudioBuffer& clip, const std::string& name) {
  const auto fail = [&](const std::string& what) { throw std::runtime_error(file.string() + ": " + what); };
  const int channels = clip.Channels();
  Encoder e;
  if (vorbis_encode_init_vbr(&e.info, channels, long(Instrument::sampleRate), kQuality) != 0)
    fail("the encoder refuses the clip's format");
  // Must come before vorbis_analysis_headerout, which packs the tags into the comment header.
  vorbis_comment_add_tag(&e.comment, "TITLE", name.c_str());
  if (vorbis_analysis_init(&e.dsp, &e.info) != 0) fail("cannot start the encoder");
  e.dspReady = true;
  vorbis_block_init(&e.dsp, &e.block);
  e.blockReady = true;
  // The mask clears the top bit, so the serial number is never negative as an int.
  ogg_stream_init(&e.stream, int(Random::SeedFromName(name) & 0x7FFFFFFF));
  e.streamReady = true;

  std::string out;
  ogg_packet identification, comments, codebooks;
  vorbis_analysis_headerout(&e.dsp, &e.comment, &identification, &comments, &codebooks);
  ogg_stream_packetin(&e.stream, &identification);
  ogg_stream_packetin(&e.stream, &comments);
  ogg_stream_packetin(&e.stream, &codebooks);
  ogg_page page;
  // The headers end a page of their own, so that audio starts on a fresh one.
  while (ogg_stream_flush(&e.stream, &page) != 0) Append(out, page);

  const std::vector<float>& samples = clip.Samples();
  const size_t frames = clip.Frames();
  bool ended = false;
  // A clip of 10000 frames goes in as 4096, 4096 and 1808, then a pass with n = 0 ends the loop;
  // an empty clip takes just that last pass.
  for (size_t at = 0; !ended;) {
    const size_t n = std::min(kBlockFrames, frames - at);
    if (n == 0) {
      // Without this call libvorbis would keep waiting for more input, and the clip's tail and the
      // end-of-stream mark would never come out.
      vorbis_analysis_wrote(&e.dsp, 0);  // the end of the clip
      ended = true;
    } else {
      float** buffer = vorbis_analysis_buffer(&e.dsp, int(n));
      // The clip is interleaved but libvorbis wants one array per channel: in stereo, with at = 0,
      // frame 3 of channel 1 is samples[7].
      for (size_t f = 0; f < n; ++f)
        for (int c = 0; c < channels; ++c) buffer[c][f] = samples[(at + f) * size_t(channels) + size_t(c)];
      vorbis_analysis_wrote(&e.dsp, int(n));
      at += n;
    }
    while (vorbis_analysis_blockout(&e.dsp, &e.block) == 1) {
      vorbis_analysis(&e.block, nullptr);
      vorbis_bitrate_addblock(&e.block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&e.dsp, &packet) == 1) {
        ogg_stream_packetin(&e.stream, &packet);
        while (ogg_stream_pageout(&e.stream, &page) != 0) Append(out, page);
      }
    }
  }
  while (ogg_stream_flush(&e.stream, &page) != 0) Append(out, page);

  std::ofstream stream(file, std::ios::binary | std::ios::trunc);
  stream.write(out.data(), static_cast<std::streamsize>(out.size()));
  // This covers a failed open too, since writing to an unopened stream leaves it in a failed
  // state.
  if (!stream) fail("cannot write the clip");
}

}  // namespace audiosynth
