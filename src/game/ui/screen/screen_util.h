// The measures of the screen, and pictures of parts of it. Rectangles are in pixels from the lower left; logical ones
// are on a screen that is 1383 units high.
#pragma once

#include "engine/async/callback.h"
#include "engine/async/task.h"
#include "engine/base/math.h"
#include "game/core/values/point.h"

namespace jorvel {

class Texture;

namespace ScreenUtil {

// The part that no notch covers. In a window that is all of it, unless one was set.
Rect SafeArea();
void SetSafeArea(Rect area);
// Left, right, bottom and top: in pixels, and as shares of the screen.
Vector4 SafeAreaPadding();
void SetSafeAreaPadding(Vector4 insets);
Vector4 SafeAreaPaddingRatio();

Types::Size GetScreenSize();
Vector2 GetLogicScreenSize();

// Pictures the area once this frame has been drawn, shrunk so that neither side exceeds `maxLong` pixels.
void GetScreenShotTexture(Callback<std::shared_ptr<Texture>> finished, Rect logicalArea, int maxLong);
// The same, of the screen as it is now.
Task<> LoadScreenshot(Callback<std::shared_ptr<Texture>> finished, Rect logicalArea, int maxLong);

}  // namespace ScreenUtil
}  // namespace jorvel
