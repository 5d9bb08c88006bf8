// Fades a picture from the web into the image on its own object, at the picture's size. When none comes, the object
// is deactivated.
#pragma once

#include "engine/scene/scene_object.h"

namespace jorvel {

class Image;
struct HttpResponse;

class ImageLoader : public Component {
 public:
  // Replaces a load that is under way. An address that cannot be requested is ignored.
  void SetImageSource(std::string url);

 private:
  void Awake() override;
  Task<> LoadImage(std::string url);
  void OnRequestFinished(const HttpResponse& response);

  Ref<Image> loadImage;
  Routine mLoading;
};

}  // namespace jorvel
