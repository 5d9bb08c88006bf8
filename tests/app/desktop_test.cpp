#include "app/desktop.h"

#include <gtest/gtest.h>

#include "engine/base/files.h"
#include "game/save/files/data_folder_lock.h"
#include "support/logged_errors.h"
#include "support/test_files.h"

namespace jorvel {
namespace {

TEST(WindowIcon, IsTheDesktopEntrysPictureFromTheBakedContent) {
  const std::optional<Bitmap> icon = LoadWindowIcon(BuildDir() / "content");
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->width(), 256);
  EXPECT_EQ(icon->height(), 256);
  EXPECT_EQ(icon->format(), PixelFormat::Rgba);
  // Drawn, not blank: its corners are clear and its middle is not.
  EXPECT_EQ(icon->Pixel(0, 0).a, 0);
  EXPECT_EQ(icon->Pixel(128, 128).a, 255);
}

TEST(WindowIcon, IsNoneWithAWarningWhenMissingOrDamaged) {
  const TempDir missing;
  ExpectLoggedWarning("The window has no icon");
  EXPECT_FALSE(LoadWindowIcon(missing.path()));

  const TempDir damaged;
  std::filesystem::create_directories(damaged / "desktop");
  ASSERT_FALSE(ReplaceFile(damaged / "desktop" / "jorvel.png", ToBytes("\x89PNG not really")));
  EXPECT_FALSE(LoadWindowIcon(damaged.path()));
}

TEST(StartFailure, SaysThatTheFolderIsInUseInTheGamesLanguage) {
  const DataFolderInUse inUse("/home/tolby/.local/share/jorvel");
  const struct {
    const char* language;
    const char* says;
  } cases[] = {{"en", "already running"}, {"ja", "すでに起動しています"}, {"", "already running"}};
  for (const auto& [language, says] : cases) {
    const std::string text = StartFailureText(inUse, language);
    EXPECT_NE(text.find(says), std::string::npos) << language << ": " << text;
    EXPECT_NE(text.find("/home/tolby/.local/share/jorvel"), std::string::npos) << language;
  }
  // Any other failure is told as the terminal tells it.
  EXPECT_EQ(StartFailureText(std::runtime_error("cannot write to /x: Permission denied"), "ja"),
            "cannot write to /x: Permission denied");
}

}  // namespace
}  // namespace jorvel
