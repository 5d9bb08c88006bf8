// The cipher of bundle files, laid over another stream: AES-128 in counter mode, so that any byte can be read without
// those before it. The key comes from a password and the bundle's salt.
#pragma once

#include <memory>

#include "engine/base/stream.h"

struct evp_cipher_ctx_st;

namespace jorvel::Types {

class SeekableAesStream : public Stream {
 public:
  SeekableAesStream(std::shared_ptr<Stream> baseStream, std::string_view password, ByteSpan salt);

  bool autoDisposeBaseStream = true;

  bool CanRead() const override { return mBaseStream->CanRead(); }
  bool CanSeek() const override { return mBaseStream->CanSeek(); }
  bool CanWrite() const override { return mBaseStream->CanWrite(); }
  int64_t Length() const override { return mBaseStream->Length(); }
  int64_t Position() const override { return mBaseStream->Position(); }
  void SetPosition(int64_t position) override { mBaseStream->SetPosition(position); }
  void SetLength(int64_t length) override { mBaseStream->SetLength(length); }
  size_t Read(std::span<uint8_t> buffer) override;
  // The buffer holds the enciphered bytes afterwards.
  void Write(std::span<uint8_t> buffer) override;
  void Flush() override { mBaseStream->Flush(); }
  void Dispose() override;

 private:
  void ApplyKeystream(std::span<uint8_t> bytes, int64_t position);

  std::shared_ptr<Stream> mBaseStream;
  std::shared_ptr<evp_cipher_ctx_st> mEncryptor;
};

}  // namespace jorvel::Types
