/*
 * Draws SVG text into a bitmap with librsvg and Cairo, and takes scale, pivot and border from data
 * attributes on the root element. The renderer gets the text from memory, with no folder in which
 * to look up other files. So a drawing that uses shared shapes has to pass through
 * SharedShapes::Embed before DrawSvg: it pastes the shape files in and makes the references local.
 * Bad input ends in a ValueError at either stage.
 */
#include "tools/bake/convert/svg.h"

#include <fmt/format.h>
#include <librsvg/rsvg.h>

#include <sstream>

namespace jorvel {
namespace {

constexpr std::string_view kShapesFolder = "../shapes/";
constexpr float kUsualPixelsPerUnit = 1.0f;
constexpr size_t kNowhere = std::string_view::npos;

// Searches the text without parsing it, so no attribute of the root may hold a '>'. Without "<svg"
// the second search starts at npos and fails too, hence the single check.
std::string_view RootTag(std::string_view svg) {
  const size_t start = svg.find("<svg");
  const size_t end = svg.find('>', start);
  if (end == kNowhere) throw ValueError("there is no <svg> element");
  return svg.substr(start, end + 1 - start);
}

// Turns "../shapes/kit.svg#button" into "#button".
std::string WithLocalReferences(std::string_view text) {
  std::string local;
  for (size_t at; (at = text.find(kShapesFolder)) != kNowhere;) {
    local += text.substr(0, at);
    // Drops the folder and file name but keeps the '#'. The minimum keeps the cut inside the text
    // when no '#' follows.
    text.remove_prefix(std::min(text.find('#', at), text.size()));
  }
  return local.append(text);
}

template <size_t Count>
std::array<float, Count> ReadNumbers(std::string_view svg, std::string_view name, std::array<float, Count> numbers) {
  const std::optional<std::string_view> attribute = RootAttribute(svg, name);
  if (!attribute) return numbers;
  std::istringstream text{std::string(*attribute)};
  for (float& number : numbers) text >> number;
  // Too few numbers set fail, and one too many is caught by reading on: a pivot of "0.5" or "0 0
  // 1" is refused. Spaces separate the numbers; a comma does not.
  if (std::string rest; text.fail() || text >> rest)
    throw ValueError(fmt::format("{} needs {} number(s)", name, Count));
  return numbers;
}

// Takes over the error and frees it as the exception leaves. g_strchomp trims the message in
// place.
[[noreturn]] void Throw(GError* error) {
  const std::unique_ptr<GError, decltype(&g_error_free)> owned(error, g_error_free);
  throw ValueError(g_strchomp(error->message));
}

// Cairo's pixels are blue, green, red and alpha in memory.
void SwapRedAndBlue(Bitmap& picture) {
  uint8_t* const end = picture.Row(picture.height());
  for (uint8_t* pixel = picture.Row(0); pixel != end; pixel += 4) {
    const uint8_t blue = pixel[0];
    pixel[0] = pixel[2];
    pixel[2] = blue;
  }
}

Bitmap Rasterise(const std::string& svg, float pixelsPerUnit) {
  GError* error = nullptr;
  const std::unique_ptr<RsvgHandle, decltype(&g_object_unref)> document(
      rsvg_handle_new_from_data(AsBytes(svg).data(), svg.size(), &error), g_object_unref);
  if (!document) Throw(error);
  double width = 0;
  double height = 0;
  if (!rsvg_handle_get_intrinsic_size_in_pixels(document.get(), &width, &height)) {
    throw ValueError("the root needs a width and a height");
  }
  width = std::round(width * pixelsPerUnit);
  height = std::round(height * pixelsPerUnit);
  // Comes before the casts, since a double that does not fit an int must not be cast. A zero or
  // negative data-scale also ends here.
  if (!(std::min(width, height) >= 1 && std::max(width, height) <= Bitmap::kMaxSide)) {
    throw ValueError(fmt::format("{} x {} pixels is out of range; change data-scale", width, height));
  }

  Bitmap picture(static_cast<int>(width), static_cast<int>(height));
  {
    // Cairo draws straight into the picture's own memory, so the block ends canvas and surface
    // before the pixels are changed below.
    const std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create_for_data(picture.Row(0), CAIRO_FORMAT_ARGB32, picture.width(), picture.height(),
                                            picture.width() * picture.channels()),
        cairo_surface_destroy);
    const std::unique_ptr<cairo_t, decltype(&cairo_destroy)> canvas(cairo_create(surface.get()), cairo_destroy);
    // Stretched to whole pixels rather than fitted inside them, so that tiles reach their edges.
    RsvgRectangle viewport{};
    rsvg_handle_get_intrinsic_size_in_pixels(document.get(), &viewport.width, &viewport.height);
    // At a scale of 0.5, a width of 33 is rounded to 17 pixels, so the factor is 17/33 and may
    // differ between the axes.
    cairo_scale(canvas.get(), width / viewport.width, height / viewport.height);
    if (!rsvg_handle_render_document(document.get(), canvas.get(), &viewport, &error)) Throw(error);
  }
  SwapRedAndBlue(picture);
  // Cairo keeps colours multiplied by alpha: full red at half opacity has a red byte of about 128,
  // not 255.
  picture.Unpremultiply();
  return picture;
}

}  // namespace

SharedShapes::SharedShapes(const Baking& baking) {
  for (const SourceFile& file : baking.List("art/shapes", ".svg")) {
    const std::string text = file.ReadText();
    // Keeps what lies inside the root element. The root's own attributes are lost, so a shape
    // cannot rely on styles or namespaces set there.
    const size_t start = text.find('>', text.find("<svg")) + 1;
    mFiles[file.name + ".svg"] = {file.path, text.substr(start, text.rfind("</svg>") - start)};
  }
}

std::string SharedShapes::Embed(const SourceFile& file) const {
  std::string text = file.ReadText();
  std::set<const File*> used;
  Collect(text, file.path.native(), used);
  std::string shapes;
  // Walks the files rather than the set, whose order depends on addresses in memory and could
  // change the output between runs.
  for (const auto& [name, candidate] : mFiles) {
    if (used.contains(&candidate)) shapes += candidate.body;
  }
  // At the end, so that the file's own lines keep their numbers in messages.
  const size_t end = text.rfind("</svg>");
  if (!shapes.empty() && end != kNowhere) text.insert(end, "<defs>" + shapes + "</defs>");
  // Runs after the insertion, because the pasted shapes may refer to each other by file as well.
  return WithLocalReferences(text);
}

void SharedShapes::Collect(std::string_view text, std::string_view path, std::set<const File*>& used) const {
  for (size_t at = text.find(kShapesFolder); at != kNowhere; at = text.find(kShapesFolder, at)) {
    at += kShapesFolder.size();
    // A reference ends at a quote or, inside url(...), at the bracket.
    const std::string_view reference = text.substr(at, text.find_first_of("\"')", at) - at);
    const size_t hash = reference.find('#');
    const auto file = mFiles.find(reference.substr(0, hash));
    if (file == mFiles.end() ||
        file->second.body.find(fmt::format("id=\"{}\"", reference.substr(hash + 1))) == kNowhere) {
      const auto line = std::ranges::count(text.substr(0, at), '\n') + 1;
      throw ValueError(fmt::format("{}:{}: unknown shape '{}'", path, line, reference));
    }
    // Noted before its body is searched, so shapes that refer to each other in a ring end the
    // recursion, and each file is searched once.
    if (used.insert(&file->second).second) Collect(file->second.body, file->second.path, used);
  }
}

// The result points into svg, which must outlive it. Give the full name: "scale" would also match
// inside data-scale="2". Either kind of quote works, but no space may stand around the '='.
std::optional<std::string_view> RootAttribute(std::string_view svg, std::string_view name) {
  std::string_view tag = RootTag(svg);
  const size_t at = tag.find(fmt::format("{}=", name));
  if (at == kNowhere) return std::nullopt;
  tag.remove_prefix(at + name.size() + 1);
  const char quote = tag.front();
  return tag.substr(1, tag.find(quote, 1) - 1);
}

SpriteSource DrawSvg(const std::string& svg) {
  // One scale both sizes the picture and is passed on as pixelsPerUnit. Without attributes the
  // pivot is the middle and the border is zero.
  const auto [scale] = ReadNumbers<1>(svg, "data-scale", {kUsualPixelsPerUnit});
  const auto [x, y] = ReadNumbers<2>(svg, "data-pivot", {0.5f, 0.5f});
  const auto [left, bottom, right, top] = ReadNumbers<4>(svg, "data-border", {});
  return {
      .picture = Rasterise(svg, scale), .pivot = {x, y}, .border = {left, bottom, right, top}, .pixelsPerUnit = scale};
}

}  // namespace jorvel
