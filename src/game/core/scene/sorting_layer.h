// Gives every renderer on its object one sorting order. The engine sorts by order alone, so the layer's name is only
// kept for code that asks.
#pragma once

#include <string>

#include "engine/scene/scene_object.h"

namespace jorvel {

class SortingLayer : public Component {
 public:
  static void Describe(ComponentFields<SortingLayer>& f);

  const std::string& LayerName() const { return layerName; }
  void SetLayerName(std::string name) { layerName = std::move(name); }
  int order() const { return orderInLayer; }
  void SetOrder(int order);

 private:
  void Awake() override { SetOrder(orderInLayer); }

  std::string layerName = "Default";
  int orderInLayer = 0;
};

}  // namespace jorvel
