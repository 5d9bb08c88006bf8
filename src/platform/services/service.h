// The base of each outside service's interface. A running game has one provider of each: the stand-in that the
// interface's `MakeDefault` gives, until another is installed.
#pragma once

#include <memory>

#include "engine/scene/engine.h"

namespace jorvel {

template <class Interface>
class Service {
 public:
  virtual ~Service() = default;

  static Interface& Current() {
    std::unique_ptr<Interface>& provider = Engine::Get<Slot>().provider;
    if (!provider) provider = Interface::MakeDefault();
    return *provider;
  }

  // Null when the provider is of another class.
  template <std::derived_from<Service> Provider>
  static Provider* CurrentAs() {
    return dynamic_cast<Provider*>(&Current());
  }

  // Call it before the game first uses the service.
  template <std::derived_from<Service> Provider>
  static Provider& Install() {
    Engine::Get<Slot>().provider = std::make_unique<Provider>();
    return static_cast<Provider&>(Current());
  }

 private:
  struct Slot : System {
    std::unique_ptr<Interface> provider;
  };
};

}  // namespace jorvel
