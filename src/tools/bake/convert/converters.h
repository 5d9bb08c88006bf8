// Each converter turns one folder of the sources into assets. converters.cpp has the table of them.
#pragma once

#include "tools/bake/baking.h"

namespace jorvel {

inline constexpr std::string_view kStoryFolder = "stories";

void ConvertSources(Baking& baking);

// An atlas for each subfolder, and a sprite for each SVG file in it.
void ConvertAtlases(Baking& baking, std::string_view folder);
// A sprite for each SVG file, alone in an atlas that is named as the file is and then "Atlas".
void ConvertPictures(Baking& baking, std::string_view folder);
void ConvertTextures(Baking& baking, std::string_view folder);
// Master tables and stages: a file's base name says which record it holds.
void ConvertTables(Baking& baking, std::string_view folder);
// Encodes one record as the key of that address holds it; also for converters with a source format of their own.
void AddTable(Baking& baking, const std::string& address, const Value& record, const SourceFile& file);
// The rules and the board of each .stage file.
void ConvertStages(Baking& baking, std::string_view folder);

// A sound for each ABC file, named as the file is.
void ConvertSounds(Baking& baking, std::string_view folder);
void ConvertStories(Baking& baking, std::string_view folder);
// Also takes the lines out of the stories.
void ConvertWording(Baking& baking, std::string_view folder);

}  // namespace jorvel
