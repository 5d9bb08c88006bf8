// What a player is given to read is never drawn smaller than the least readable size, in either language, once it is
// laid out: no font size set too small, no best fit that shrinks a label below it, no box too narrow for its words. And
// a button is sized for its label in both languages, rather than its label shrunk to fit the button.
#include <fmt/format.h>

#include <fstream>

#include "engine/base/enum_names.h"
#include "engine/prefab/prefab.h"
#include "game/assets/res_manager.h"
#include "game/ui/popups/popup_base.h"
#include "platform/settings.h"
#include "support/launch_test.h"
#include "support/test_files.h"
#include "tools/drive/screen_reader.h"

namespace jorvel {
namespace {

using ReadableTextTest = LaunchTest;

// What `show` takes for each prefab of content/prefabs that may be built, by its key or else its path.
std::vector<std::string> PrefabNames() {
  const std::filesystem::path prefabs = SourceDir() / "content/prefabs";
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(prefabs)) {
    if (entry.path().extension() != ".yaml") continue;
    const std::string yaml = (std::ostringstream() << std::ifstream(entry.path()).rdbuf()).str();
    if (("\n" + yaml).find("\nabstract: true\n") != std::string::npos) continue;
    const std::string stem = entry.path().stem().string();
    const bool isKey = EnumFromName<AddressableKeyEnum>(stem).has_value();
    names.push_back(isKey ? stem : entry.path().lexically_relative(prefabs).replace_extension().generic_string());
  }
  std::ranges::sort(names);
  return names;
}

// Every prefab whose root is a popup, shown alone in English and in Japanese as the popup manager opens it, once its
// entrance has played, with the wording that the prefab itself gives.
TEST_F(ReadableTextTest, NoPopupShowsATextSmallerThanAPlayerReadsOrALabelShrunkToItsButton) {
  const std::string language = Settings::Current().language;
  std::vector<std::string> popups;
  for (const std::string& shown : {"en", "ja"}) {
    Settings::Current().language = shown;
    Launch();
    Play("show CommonPopup");
    if (popups.empty()) {
      for (const std::string& name : PrefabNames()) {
        const auto key = EnumFromName<AddressableKeyEnum>(name);
        const auto prefab = Finish(ResManager::Instance().Load<Prefab>(key ? AssetAddress(*key) : name));
        if (!prefab) continue;
        const Ref<SceneObject> instance = prefab->InstantiateInactive();
        if (instance->GetComponent<PopupBase>()) popups.push_back(name);
        instance->DiscardDormant();
      }
      ASSERT_GT(popups.size(), 100u);
    }
    for (const std::string& popup : popups) {
      Play("show " + popup + "\nwait 1");
      for (const ScreenReader::SmallText& small : ScreenReader::SmallTexts()) {
        ADD_FAILURE() << fmt::format("{} in {}: \"{}\" is {:.1f} units high", small.text->sceneObject().Path(), shown,
                                     small.text->plainText(), small.size);
      }
      for (const ScreenReader::SmallText& shrunk : ScreenReader::ShrunkLabels()) {
        ADD_FAILURE() << fmt::format("{} in {}: \"{}\" is shrunk from {} to {:.1f} units",
                                     shrunk.text->sceneObject().Path(), shown, shrunk.text->plainText(),
                                     shrunk.text->fontSize(), shrunk.size);
      }
    }
  }
  Settings::Current().language = language;
}

}  // namespace
}  // namespace jorvel
