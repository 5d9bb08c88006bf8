// A picture for the player to share, drawn for the purpose rather than cut from the screen: a square card whose own
// camera draws its canvas once into a texture, the whole card and nothing else. Nothing of it is ever on the screen.
// Its prefab uses `kit/ShareCard`, which stands it far below everything else, on a layer that only its camera sees,
// with the game's name at its foot; the card's component derives from this one and sets what it shows.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/async/task.h"
#include "engine/base/math.h"
#include "engine/scene/scene_object.h"
#include "game/assets/asset_address.h"

namespace jorvel {

class Camera;
class Canvas;
class Texture;

class ShareCard : public Component {
 public:
  // The picture's side, in pixels.
  static constexpr int kPixels = 512;

  // Loads the card `key`, has `show` set what it shows, draws it and destroys it, whichever way that ends. No picture
  // when the card cannot be loaded or its picture read back; the warning then names the picture as `what`.
  template <class Card>
  static Task<std::shared_ptr<Texture>> DrawOnce(const AssetAddress& key, std::string what,
                                                 std::function<void(Card&)> show) {
    return DrawOnce(key, std::move(what),
                    [show = std::move(show)](ShareCard& card) { show(dynamic_cast<Card&>(card)); });
  }
  static Task<std::shared_ptr<Texture>> DrawOnce(AssetAddress key, std::string what,
                                                 std::function<void(ShareCard&)> show);

  // The card as it now stands. Throws `GraphicsError` when the picture cannot be read back.
  Task<std::shared_ptr<Texture>> Render();

  static void Describe(ComponentFields<ShareCard>& f);

 protected:
  void Awake() override;
  // What shows where nothing of the card is.
  void SetSky(const Color& sky);

 private:
  Ref<Camera> mCamera;
  Ref<Canvas> mCanvas;
};

}  // namespace jorvel
