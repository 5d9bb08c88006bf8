/*
 * Turns PNG and JPEG bytes into RGBA bitmaps, and writes bitmaps back as PNG. Decoding picks a
 * reader by the file's first bytes; either reader learns the size from the header and refuses one
 * out of range before the pixels are decoded. Input that cannot be decoded gives nullopt, while a
 * failed encoding throws.
 */
#include <png.h>
#include <stb_image.h>

#include <climits>
#include <memory>
#include <stdexcept>

#include "engine/render/bitmap.h"

namespace jorvel {
namespace {

// Takes 64 bits so that libpng's unsigned sizes and stb's int ones both arrive unchanged.
bool IsSensibleSize(int64_t width, int64_t height) {
  return width > 0 && height > 0 && width <= Bitmap::kMaxSide && height <= Bitmap::kMaxSide;
}

std::optional<Bitmap> DecodePng(ByteSpan file) {
  png_image image{.version = PNG_IMAGE_VERSION};
  // Frees libpng's reading state on the early returns too, such as that for a refused size, where
  // no finishing read has done it.
  const std::unique_ptr<png_image, decltype(&png_image_free)> release(&image, png_image_free);
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return std::nullopt;
  if (!IsSensibleSize(image.width, image.height)) return std::nullopt;
  image.format = PNG_FORMAT_RGBA;
  Bitmap bitmap(static_cast<int>(image.width), static_cast<int>(image.height));
  if (!png_image_finish_read(&image, nullptr, bitmap.Row(0), 0, nullptr)) return std::nullopt;
  return bitmap;
}

std::optional<Bitmap> DecodeJpeg(ByteSpan file) {
  if (file.size() > INT_MAX) return std::nullopt;
  const int size = static_cast<int>(file.size());
  int width = 0;
  int height = 0;
  int channels = 0;
  if (!stbi_info_from_memory(file.data(), size, &width, &height, &channels)) return std::nullopt;
  if (!IsSensibleSize(width, height)) return std::nullopt;
  // Four channels are asked for whatever the file holds, so a 2 x 3 picture gives 24 bytes.
  const std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> pixels(
      stbi_load_from_memory(file.data(), size, &width, &height, &channels, STBI_rgb_alpha), stbi_image_free);
  if (!pixels) return std::nullopt;
  return Bitmap(width, height, PixelFormat::Rgba, Bytes(pixels.get(), pixels.get() + width * height * STBI_rgb_alpha));
}

}  // namespace

std::optional<Bitmap> Bitmap::Decode(ByteSpan file) {
  // The signature is checked here so that stb's readers of other formats never see outside bytes.
  if (AsText(file).starts_with("\x89PNG")) return DecodePng(file);
  if (AsText(file).starts_with("\xFF\xD8\xFF")) return DecodeJpeg(file);
  return std::nullopt;
}

Bytes Bitmap::EncodePng() const {
  png_image image{.version = PNG_IMAGE_VERSION,
                  .width = static_cast<png_uint_32>(mWidth),
                  .height = static_cast<png_uint_32>(mHeight),
                  .format = mFormat == PixelFormat::Rgba ? PNG_FORMAT_RGBA : PNG_FORMAT_GRAY,
                  .flags = PNG_IMAGE_FLAG_FAST};
  // An upper bound to allocate by; the write replaces it with the true length, to which the file
  // is then cut.
  png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
  Bytes file(size);
  if (empty() || !png_image_write_to_memory(&image, file.data(), &size, 0, Row(0), 0, nullptr)) {
    throw std::runtime_error("the bitmap cannot be written as PNG");
  }
  file.resize(size);
  file.shrink_to_fit();
  return file;
}

}  // namespace jorvel
