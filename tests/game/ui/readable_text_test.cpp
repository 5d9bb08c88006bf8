// What a player is given to read is never drawn smaller than the least readable size, in either language, once it is
// laid out: no font size set too small, no best fit that shrinks a label below it, no box too narrow for its words. And
// a button is sized for its label in both languages, rather than its label shrunk to fit the button.
#include <fmt/format.h>

#include <fstream>
#include <regex>

#include "engine/base/enum_names.h"
#include "engine/prefab/prefab.h"
#include "engine/ui/layout/fitters.h"
#include "engine/ui/layout/layout_group.h"
#include "engine/ui/text.h"
#include "game/assets/res_manager.h"
#include "game/ui/popups/common_popup.h"
#include "game/ui/popups/popup_base.h"
#include "game/ui/wording/localize_manager.h"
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
      for (const Ref<Text>& lone : ScreenReader::LoneLetters()) {
        ADD_FAILURE() << fmt::format("{} in {}: \"{}\" leaves a letter alone on a line", lone->sceneObject().Path(),
                                     shown, lone->plainText());
      }
    }
  }
  Settings::Current().language = language;
}

// The wording keys of titles, from content/wording: those a popup's ribbon shows. A notification's title is the
// desktop's to show, and the Travel Club card's heading is on a panel of its own.
std::vector<std::string> TitleKeys() {
  const std::regex title(R"(^([A-Z][A-Za-z0-9_]*_TITLE[0-9]*):)");
  std::vector<std::string> keys;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(SourceDir() / "content/wording")) {
    if (entry.path().extension() != ".yaml") continue;
    std::ifstream lines(entry.path());
    std::smatch found;
    for (std::string line; std::getline(lines, line);) {
      if (std::regex_search(line, found, title) && !found[1].str().starts_with("COMMON_NOTIFICATION_") &&
          found[1] != "PURCHASE_VIP_AGAIN_TITLE") {
        keys.push_back(found[1]);
      }
    }
  }
  std::ranges::sort(keys);
  return keys;
}

// Every title, in either language, on the ribbon of the common popup that most of them are told on, is drawn at the
// size it was made at; and the same ribbon held at the width it was made at is seen to shrink the longest of them.
TEST_F(ReadableTextTest, EveryTitleFitsItsRibbonAtItsFullSize) {
  const std::string language = Settings::Current().language;
  const std::vector<std::string> keys = TitleKeys();
  ASSERT_GT(keys.size(), 50u);
  const auto shrunk = [] {
    std::vector<std::string> paths;
    for (const ScreenReader::SmallText& label : ScreenReader::ShrunkLabels()) {
      paths.push_back(label.text->sceneObject().Path());
    }
    return paths;
  };
  for (const std::string& shown : {"en", "ja"}) {
    Settings::Current().language = shown;
    Launch();
    Play("show CommonPopup\nwait 1");
    const Ref<CommonPopup> popup = SceneObject::FindOfType<CommonPopup>();
    for (const std::string& key : keys) {
      if (!LocalizeManager::HasWording(key)) continue;
      popup->InitPopup(CommonPopup::ButtonType::Ok, LocalizeManager::GetWording(key));
      Play("wait 0.1");
      for (const std::string& path : shrunk()) ADD_FAILURE() << key << " in " << shown << ": " << path;
    }
    // The ribbon as it was once made, as wide as its picture whatever its title.
    const Ref<SceneObject> ribbon = SceneObject::Find("CommonPopup/Window/Ribbon");
    ribbon->GetComponent<ContentSizeFitter>()->SetEnabled(false);
    ribbon->GetComponent<HorizontalLayoutGroup>()->SetEnabled(false);
    ribbon->transform().SetSizeDelta({668, 100});
    SceneObject::Find("CommonPopup/Window/Ribbon/Title")->transform().SetSizeDelta({460, 70});
    popup->InitPopup(CommonPopup::ButtonType::Ok, LocalizeManager::GetWording("SYSTEM_SERVER_DATA_NEWER_TITLE"));
    Play("wait 0.1");
    EXPECT_THAT(shrunk(), testing::ElementsAre(testing::EndsWith("Window/Ribbon/Title"))) << shown;
  }
  Settings::Current().language = language;
}

}  // namespace
}  // namespace jorvel
