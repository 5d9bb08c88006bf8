#include "engine/scene/preferences.h"

#include <future>

#include "engine/async/workers.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/codec/json.h"

namespace jorvel {

struct Preferences::Writing {
  std::future<std::error_code> outcome;
  Completion<bool> written;
};

Preferences::Preferences() {
  mWritten.Set(true);
  std::error_code error;
  if (mFile.empty() || !std::filesystem::exists(mFile, error)) return;
  try {
    mValues = ParseJson(AsText(ReadFile(mFile).value_or(Bytes()))).AsMap();
  } catch (const ValueError& damage) {
    Log::Warning("The preferences cannot be read and are set aside: {}", damage.what());
    std::filesystem::rename(mFile, mFile.string() + ".damaged", error);
  }
}

Preferences::~Preferences() {
  // A write that is still under way would otherwise land after this one.
  if (mWriting && !mWriting->written.Ready() && mWriting->outcome.get()) mChanged = true;
  if (!mChanged || mFile.empty()) return;
  if (const std::error_code error = ReplaceFile(mFile, AsBytes(WriteJson(mValues)))) {
    Log::Warning("The preferences cannot be written: {}", error.message());
  }
}

bool Preferences::HasKey(std::string_view key) { return Self().mValues.Find(key) != nullptr; }

int Preferences::GetInt(std::string_view key, int fallback) {
  const Value& value = Self().mValues[key];
  return value.IsInt() ? static_cast<int>(value.AsInt64()) : fallback;
}

float Preferences::GetFloat(std::string_view key, float fallback) {
  const Value& value = Self().mValues[key];
  return value.IsNumber() ? value.AsFloat() : fallback;
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) {
  const Value& value = Self().mValues[key];
  return value.IsString() ? value.AsString() : std::string(fallback);
}

void Preferences::Set(std::string_view key, Value value) {
  if (Self().mValues[key] == value) return;
  Self().mValues.Set(key, std::move(value));
  Self().mChanged = true;
}

void Preferences::DeleteKey(std::string_view key) { Self().mChanged |= Self().mValues.Remove(key); }

void Preferences::DeleteAll() {
  Self().mValues = Value::Map();
  Self().mChanged = true;
}

Completion<bool> Preferences::BeginWrite() {
  if (!mChanged || mFile.empty()) return mWritten;
  // Once the engine is going, no later frame would settle a write begun now: its end writes what is left.
  if (Engine::Current().shuttingDown()) return mWritten;
  mChanged = false;
  // In the serial lane, so that the writes land in the order they began, behind the saves begun before them.
  auto job = std::make_shared<std::packaged_task<std::error_code()>>(
      [file = mFile, text = WriteJson(mValues)] { return ReplaceFile(file, AsBytes(text)); });
  mWriting = std::make_shared<Writing>(Writing{job->get_future(), {}});
  mWritten = mWriting->written;
  Detach(Settle(RunOnWorker([job] { (*job)(); }, Lane::Serial), mWriting));
  return mWritten;
}

Task<> Preferences::Settle(Completion<> job, std::shared_ptr<Writing> writing) {
  co_await job;
  const std::error_code error = writing->outcome.get();
  if (Preferences* self = Engine::Find<Preferences>()) {
    if (error && !self->mFailing) Log::Warning("The preferences cannot be written: {}", error.message());
    self->mFailing = static_cast<bool>(error);
    // The next flush tries again, with whatever has changed since.
    self->mChanged |= self->mFailing;
  }
  writing->written.Set(!error);
}

}  // namespace jorvel
