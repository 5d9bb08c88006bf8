/*
 * Connects the binary reader and writer to encrypted files. A reader decrypts the whole file and
 * hands the plain bytes to `OpenMemory`. A writer collects its output in a string stream, which
 * `Close` encrypts and puts in place of the file.
 */
#include "game/save/files/encrypted_files.h"

#include <sstream>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "game/native/qtx_native.h"
#include "game/save/files/crypt_utils.h"

namespace jorvel {

std::filesystem::path InDataFolder(std::string_view name) {
  return std::filesystem::path(QTXNative::getDataPath()) / name;
}

QTXAssetEncryptDataReader::QTXAssetEncryptDataReader(const std::filesystem::path& file, MODE mode) {
  mPath = file;
  std::error_code error;
  const std::optional<Bytes> cipher = ReadFile(file, kDefaultMaxFileSize, &error);
  if (!cipher) throw std::system_error(error, mPath);
  OpenMemory(Decrypt(*cipher, mode));
}

Bytes QTXAssetEncryptDataReader::Decrypt(ByteSpan bytes, MODE mode) {
  return mode == MODE::RJ128 ? CryptUtils::DecryptRJ128(bytes) : CryptionManager().Decrypt_ByteArray(AsText(bytes));
}

QTXAssetEncryptDataWriter::QTXAssetEncryptDataWriter(const std::filesystem::path& file)
    : QTXBinaryWriter(std::make_unique<std::ostringstream>()) {
  mPath = file;
}

QTXAssetEncryptDataWriter::~QTXAssetEncryptDataWriter() {
  // Compared with the count at construction, so a writer made and destroyed while another
  // exception is being handled by unwinding still saves its file.
  if (std::uncaught_exceptions() > mExceptionsAtStart) return;
  try {
    QTXAssetEncryptDataWriter::Close();
  } catch (const std::system_error& error) {
    Log::Warning("A file cannot be written: {}", error.what());
  }
}

void QTXAssetEncryptDataWriter::Close() {
  // Without a collecting stream the cast gives null, and nothing is written.
  if (const auto* collected = dynamic_cast<const std::ostringstream*>(Writer())) {
    const std::error_code error = ReplaceFile(mPath, CryptUtils::EncryptRJ128(AsBytes(collected->view())));
    // Thrown before the base is closed, so the collected bytes remain for another try.
    if (error) throw std::system_error(error, mPath);
  }
  QTXBinaryWriter::Close();
}

QTXEncryptDataWriter::QTXEncryptDataWriter(std::string_view name, bool mkdir)
    : QTXAssetEncryptDataWriter(InDataFolder(name)) {
  // The base constructor has not touched the disk yet, so it is early enough to make the folder
  // here.
  if (mkdir) std::filesystem::create_directories(InDataFolder(name).parent_path());
}

}  // namespace jorvel
