// The handle of one load, of a built-in resource or of a popup that is being opened. It is held by `std::shared_ptr`.
#pragma once

#include <string>

#include "engine/async/callback.h"
#include "engine/prefab/asset.h"

namespace jorvel {

template <class T>
class LoadHandle {
 public:
  using Pointer = std::conditional_t<std::derived_from<T, jorvel::Asset>, std::shared_ptr<T>, Ref<T>>;

  // Free for the caller.
  std::string option;

  bool IsDone() const { return static_cast<bool>(asset); }
  const Pointer& Asset() const { return asset; }

  // Tells the callback, also of a load that gave nothing.
  void SetAsset(Pointer loaded) {
    asset = std::move(loaded);
    onLoadFinish(asset);
  }

  // Called at once when the asset is there already.
  void SetOnLoadFinish(Callback<Pointer> finished) {
    onLoadFinish = std::move(finished);
    if (IsDone()) onLoadFinish(asset);
  }

 private:
  Pointer asset;
  Callback<Pointer> onLoadFinish;
};

}  // namespace jorvel
