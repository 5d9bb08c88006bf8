#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <alsa/asoundlib.h>

#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <utility>

#include "engine/audio/audio_output.h"
#include "engine/audio/sound_decoder.h"
#include "engine/base/log.h"

namespace jorvel {
namespace {

// About half a second is kept queued, and topped up far more often than that.
constexpr int kBufferCount = 6;
constexpr size_t kFramesPerBuffer = 4096;
constexpr std::chrono::milliseconds kRefillInterval{30};

// An OpenAL source that is fed from a decoder.
class Stream {
 public:
  Stream(std::unique_ptr<SoundDecoder> decoder, VoiceState state)
      : mDecoder(std::move(decoder)), mSamples(kFramesPerBuffer * mDecoder->channels()) {
    alGenSources(1, &mSource);
    alGenBuffers(kBufferCount, mBuffers.data());
    mFreeBuffers.assign(mBuffers.begin(), mBuffers.end());
    // Stereo goes straight to the speakers, without the colouring of simulated space.
    alSourcei(mSource, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
    Change(state);
  }
  Stream(const Stream&) = delete;

  ~Stream() {
    alDeleteSources(1, &mSource);
    alDeleteBuffers(kBufferCount, mBuffers.data());
  }

  void Change(VoiceState state) {
    mState = state;
    alSourcef(mSource, AL_GAIN, state.gain);
    alSourcef(mSource, AL_PITCH, state.pitch);
    if (state.paused) alSourcePause(mSource);
  }

  // Returns false once the last sample has been heard.
  bool Refill() {
    // Asked first: a source that runs dry during the refill is restarted next time, and repeats nothing.
    const bool isPlaying = Query(AL_SOURCE_STATE) == AL_PLAYING;
    for (int played = Query(AL_BUFFERS_PROCESSED); played > 0; --played) {
      alSourceUnqueueBuffers(mSource, 1, &mFreeBuffers.emplace_back());
    }
    while (!mFreeBuffers.empty() && QueueBuffer()) mFreeBuffers.pop_back();
    if (Query(AL_BUFFERS_QUEUED) == 0) return false;
    if (!isPlaying && !mState.paused) alSourcePlay(mSource);
    return true;
  }

 private:
  int Query(ALenum property) const {
    ALint value = 0;
    alGetSourcei(mSource, property, &value);
    return value;
  }

  bool QueueBuffer() {
    const size_t count = mDecoder->Read(mSamples, mState.loop);
    if (count == 0) return false;
    alBufferData(mFreeBuffers.back(), mDecoder->channels() == 1 ? AL_FORMAT_MONO_FLOAT32 : AL_FORMAT_STEREO_FLOAT32,
                 mSamples.data(), static_cast<ALsizei>(count * sizeof(float)), mDecoder->sampleRate());
    alSourceQueueBuffers(mSource, 1, &mFreeBuffers.back());
    return true;
  }

  std::unique_ptr<SoundDecoder> mDecoder;
  std::vector<float> mSamples;
  VoiceState mState;
  ALuint mSource = 0;
  std::array<ALuint, kBufferCount> mBuffers{};
  std::vector<ALuint> mFreeBuffers;
};

// ALSA's own messages, such as those of a machine without a sound card, go to the game's log at the debug level.
void LogAlsa(const char* file, int line, const char* function, int error, const char* format, ...) {
  std::array<char, 512> message{};
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(message.data(), message.size(), format, arguments);
  va_end(arguments);
  Log::Debug("ALSA: {} ({}:{} {}{}{})", message.data(), file, line, function, error ? ": " : "",
             error ? snd_strerror(error) : "");
}

class SoundDevice final : public AudioOutput {
 public:
  ~SoundDevice() override {
    Post([this] { mClosing = true; });
    mThread.join();
  }

  void Start(VoiceId voice, std::shared_ptr<const Bytes> file, double fromSeconds, VoiceState state) override {
    Post([=, this] {
      std::unique_ptr<SoundDecoder> decoder = mContext ? SoundDecoder::Open(file) : nullptr;
      if (!decoder) return;
      if (fromSeconds > 0) decoder->Seek(fromSeconds);
      mStreams.try_emplace(voice, std::move(decoder), state);
    });
  }

  void Change(VoiceId voice, VoiceState state) override {
    Post([=, this] {
      if (const auto found = mStreams.find(voice); found != mStreams.end()) found->second.Change(state);
    });
  }

  void Stop(VoiceId voice) override {
    Post([=, this] { mStreams.erase(voice); });
  }

 private:
  using Command = std::function<void()>;

  void Post(Command command) {
    std::scoped_lock lock(mMutex);
    mCommands.push_back(std::move(command));
    mPosted.notify_one();
  }

  std::vector<Command> TakeCommands() {
    std::unique_lock lock(mMutex);
    mPosted.wait_for(lock, kRefillInterval, [this] { return !mCommands.empty(); });
    return std::exchange(mCommands, {});
  }

  void Run() {
    ALCdevice* device = alcOpenDevice(nullptr);
    mContext = device ? alcCreateContext(device, nullptr) : nullptr;
    if (mContext) {
      alcMakeContextCurrent(mContext);
    } else {
      Log::Warning("No sound device was found; playing without sound");
    }
    while (!mClosing) {
      for (const Command& command : TakeCommands()) command();
      for (auto stream = mStreams.begin(); stream != mStreams.end();) {
        stream = stream->second.Refill() ? std::next(stream) : mStreams.erase(stream);
      }
    }
    mStreams.clear();
    if (mContext) {
      alcMakeContextCurrent(nullptr);
      alcDestroyContext(mContext);
    }
    if (device) alcCloseDevice(device);
  }

  std::mutex mMutex;
  std::condition_variable mPosted;
  std::vector<Command> mCommands;

  // The sound thread's own.
  ALCcontext* mContext = nullptr;
  std::map<VoiceId, Stream> mStreams;
  bool mClosing = false;

  std::thread mThread{[this] { Run(); }};
};

}  // namespace

// OpenAL reads its log level at its first call, and keeps quiet unless the player asked for its messages.
void QuietSoundLibraries() { setenv("ALSOFT_LOGLEVEL", "0", 0); }

std::unique_ptr<AudioOutput> OpenSoundDevice() {
  // The sound libraries write to the terminal when there is no device; the game says so itself, once.
  snd_lib_error_set_handler(LogAlsa);
  return std::make_unique<SoundDevice>();
}

}  // namespace jorvel
