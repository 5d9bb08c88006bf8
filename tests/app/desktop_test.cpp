/*
 * Checks the window icon, loaded from a content folder or absent with a logged warning, and the
 * text for a failed start. The icon cases run on the built content and on temporary folders; the
 * failure cases compare whole strings, line breaks included.
 */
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
  // The bytes open as a PNG's signature does but are no picture, so here the file exists and its
  // content is what fails. ReplaceFile's result is false on success.
  ASSERT_FALSE(ReplaceFile(damaged / "desktop" / "jorvel.png", ToBytes("\x89PNG not really")));
  EXPECT_FALSE(LoadWindowIcon(damaged.path()));
}

TEST(StartFailure, SaysWhatToDoWhenTheFolderIsInUse) {
  EXPECT_EQ(StartFailureText(DataFolderInUse("/home/tolby/.local/share/jorvel")),
            "Jorvel is already running with this data folder:\n/home/tolby/.local/share/jorvel\n\n"
            "Use that window, or close it first.");
  // Any other failure is told as the terminal tells it.
  EXPECT_EQ(StartFailureText(std::runtime_error("cannot write to /x: Permission denied")),
            "cannot write to /x: Permission denied");
}

}  // namespace
}  // namespace jorvel
