/*
 * Derives the screen's measures from one stored safe area and cuts pictures out of the drawn
 * screen. The insets are computed from that rectangle on each call, and setting them stores a
 * rectangle again.
 */
#include "game/ui/screen/screen_util.h"

#include "engine/render/render_system.h"
#include "engine/render/texture.h"
#include "game/core/define/jorvel.h"
#include "game/core/util/util.h"
#include "game/flow/game_main.h"

namespace jorvel::ScreenUtil {
namespace {

constexpr float kLogicalHeight = Define::Jorvel::ScreenHeight;

struct State {
  std::optional<Rect> mSafeArea;
};

// Keeps the proportions: 1000 by 500 within 256 becomes 256 by 128. The short side stays at least
// 1, so a very thin picture does not vanish.
Vector2Int FitWithin(Vector2 size, int maxLong) {
  if (size.x > size.y) return {maxLong, std::max(1.0f, size.y / size.x * maxLong)};
  return {std::max(1.0f, size.x / size.y * maxLong), maxLong};
}

}  // namespace

Rect SafeArea() { return GameStatic<State>().mSafeArea.value_or(Screen::rect()); }

void SetSafeArea(Rect area) { GameStatic<State>().mSafeArea = area; }

Vector4 SafeAreaPadding() {
  const Rect area = SafeArea();
  return {area.x, Screen::width() - area.max().x, area.y, Screen::height() - area.max().y};
}

// On a 1000 by 2000 screen, insets of 0, 0, 50 and 100 store the corners (0, 50) and (1000, 1900).
void SetSafeAreaPadding(Vector4 insets) {
  SetSafeArea(Rect::FromCorners({insets.x, insets.z}, Vector2(Screen::size()) - Vector2(insets.y, insets.w)));
}

Vector4 SafeAreaPaddingRatio() {
  return SafeAreaPadding() / Vector4(Screen::width(), Screen::width(), Screen::height(), Screen::height());
}

Types::Size GetScreenSize() { return {Screen::width(), Screen::height()}; }

Vector2 GetLogicScreenSize() { return {kLogicalHeight * Screen::width() / Screen::height(), kLogicalHeight}; }

void GetScreenShotTexture(Callback<std::shared_ptr<Texture>> finished, Rect logicalArea, int maxLong) {
  GameMain::Instance().StartTask([=]() -> Task<> {
    // Reading earlier would miss what this frame has yet to draw.
    co_await EndOfFrame();
    co_await LoadScreenshot(finished, logicalArea, maxLong);
  });
}

Task<> LoadScreenshot(Callback<std::shared_ptr<Texture>> finished, Rect logicalArea, int maxLong) {
  // A screen 2766 pixels high gives 2, so 100 logical units cover 200 pixels.
  const float scale = Screen::height() / kLogicalHeight;
  const Vector2 corner = logicalArea.min() * scale;
  const Vector2 size = glm::floor(logicalArea.size() * scale);
  auto picture = std::make_shared<Texture>(RenderSystem::Get().ReadScreen(Rect::FromCorners(corner, corner + size)));
  // Only shrinks: a picture already within the limit is passed on at its own size.
  if (std::max(picture->width(), picture->height()) > maxLong) {
    const Vector2Int fitted = FitWithin(picture->size(), maxLong);
    picture = co_await Util::ResizeTexture2D(std::move(picture), fitted);
  }
  finished(std::move(picture));
}

}  // namespace jorvel::ScreenUtil
