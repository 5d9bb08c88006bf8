// The commands that know the game.

#include <fmt/format.h>

#include "game/ui/popups/popup_base.h"
#include "game/ui/widgets/button.h"
#include "tools/drive/driver.h"
#include "tools/drive/server_commands.h"
#include "tools/drive/show.h"

namespace jorvel {
namespace {

void UntilPopup(Driver& driver, const std::string& id, Value&) {
  const auto takesInput = [&] {
    const Ref<PopupBase> current = PopupManager::HasInstance() ? PopupManager::Instance().CurrentPopup() : nullptr;
    return current && current->Id() == id && current->IsPlayable();
  };
  driver.Until(takesInput, fmt::format("the popup '{}'", id));
}

constexpr DriveCommand kCommands[] = {
    {"until popup", "ID", UntilPopup},
    {"show", "KEY [HALF_HEIGHT]", Show},
    {"server", kServerCommandUsage, SwitchServer},
};

}  // namespace

std::span<const DriveCommand> GameCommands() { return kCommands; }

void DescribeGame(Value& answer) {
  answer.Set("state", "");
  Value::Array popups;
  if (PopupManager::HasInstance()) {
    for (const Ref<PopupBase>& popup : PopupManager::Instance().ActivePopup()) {
      if (popup) popups.emplace_back(popup->Id());
    }
  }
  answer.Set("popups", std::move(popups));
}

bool GameTakesTap(const SceneObject& object) {
  const Ref<PopupBase> popup = object.GetComponentInParent<PopupBase>();
  const Ref<JORVEL::Button> button = object.GetComponentInParent<JORVEL::Button>();
  return !(popup && popup->IsTweenig()) && (!button || button->IsReadyForPress());
}

}  // namespace jorvel
