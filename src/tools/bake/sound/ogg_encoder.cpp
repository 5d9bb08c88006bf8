/*
 * Encodes interleaved stereo samples into a complete Ogg Vorbis file in memory. Samples are split
 * into blocks, blocks become packets, packets queue in the Ogg stream, and pages cut from that
 * queue are appended to the file. Construction writes the headers, and Finish must come last and
 * only once, since it ends the stream and moves the file out.
 */
#include "tools/bake/sound/ogg_encoder.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <span>
#include <stdexcept>

namespace jorvel {
namespace {

constexpr float kQuality = 0.4f;
constexpr int kStreamNumber = 1;
// A multiple of the channel count, so that each chunk starts on a left sample.
constexpr size_t kChunkSamples = 4096 * kBakedChannels;

class OggEncoder {
 public:
  OggEncoder() {
    vorbis_info_init(&mInfo);
    if (vorbis_encode_init_vbr(&mInfo, kBakedChannels, kBakedSampleRate, kQuality) != 0) {
      throw std::runtime_error("cannot start the Vorbis encoder");
    }
    vorbis_analysis_init(&mAnalysis, &mInfo);
    vorbis_block_init(&mAnalysis, &mBlock);
    ogg_stream_init(&mStream, kStreamNumber);
    WriteHeaders();
  }

  ~OggEncoder() {
    ogg_stream_clear(&mStream);
    vorbis_block_clear(&mBlock);
    vorbis_dsp_clear(&mAnalysis);
    vorbis_info_clear(&mInfo);
  }

  OggEncoder(const OggEncoder&) = delete;
  OggEncoder& operator=(const OggEncoder&) = delete;

  // `samples` must be whole frames and not empty, because a count of zero tells libvorbis that the
  // sound has ended. Sample 5, for example, goes to channel 1, frame 2.
  void Write(std::span<const float> samples) {
    const int frames = static_cast<int>(samples.size() / kBakedChannels);
    float** channels = vorbis_analysis_buffer(&mAnalysis, frames);
    for (size_t i = 0; i < samples.size(); ++i) channels[i % kBakedChannels][i / kBakedChannels] = samples[i];
    vorbis_analysis_wrote(&mAnalysis, frames);
    EncodeBlocks();
  }

  Bytes Finish() {
    vorbis_analysis_wrote(&mAnalysis, 0);
    EncodeBlocks();
    FlushPages();
    return std::move(mFile);
  }

 private:
  void WriteHeaders() {
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    ogg_packet headers[3];
    vorbis_analysis_headerout(&mAnalysis, &comment, &headers[0], &headers[1], &headers[2]);
    for (ogg_packet& header : headers) ogg_stream_packetin(&mStream, &header);
    vorbis_comment_clear(&comment);
    // Vorbis requires audio to start on a new page, so the header pages are closed here.
    FlushPages();
  }

  void EncodeBlocks() {
    while (vorbis_analysis_blockout(&mAnalysis, &mBlock) == 1) {
      ogg_packet packet;
      vorbis_analysis(&mBlock, &packet);
      ogg_stream_packetin(&mStream, &packet);
    }
  }

  void FlushPages() {
    // A page only points into the stream's own memory, so its bytes are copied before the next
    // call.
    for (ogg_page page; ogg_stream_flush(&mStream, &page);) {
      mFile.insert(mFile.end(), page.header, page.header + page.header_len);
      mFile.insert(mFile.end(), page.body, page.body + page.body_len);
    }
  }

  vorbis_info mInfo;
  vorbis_dsp_state mAnalysis;
  vorbis_block mBlock;
  ogg_stream_state mStream;
  Bytes mFile;
};

}  // namespace

Bytes EncodeOgg(const Samples& sound) {
  OggEncoder encoder;
  for (size_t start = 0; start < sound.size(); start += kChunkSamples) {
    encoder.Write(std::span(sound).subspan(start, std::min(kChunkSamples, sound.size() - start)));
  }
  return encoder.Finish();
}

}  // namespace jorvel
