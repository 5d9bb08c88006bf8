/*
 * Turns rows of short words into board data, and tile names back into words. Read splits each row
 * at spaces, and DrawCell splits each word at slashes, taking the first part as the cell's base
 * and the rest as its extras. Both kinds go through TileIndex, which translates with kWords and
 * then asks the current exchange table, so that table must be loaded before Read is called.
 */
#include "game/puzzle/board/board_sketch.h"

#include <fmt/format.h>

#include <sstream>

#include "game/master/stages/puzzle_object_exchange_datas.h"
#include "game/puzzle/puzzle_define.h"

namespace jorvel::BoardSketch {

using namespace Define::Puzzle;

namespace {

// From a sketch's short words to tile names.
const std::map<std::string, std::string> kWords = [] {
  std::map<std::string, std::string> words{{"-", "MISSILE_H"},    {"|", "MISSILE_V"}, {"*", "BOMB"},   {"D", "DOLL_A"},
                                           {"DD", "DOLL_A_X2Y2"}, {"f", "FLOWER"},    {".", "keepout"}};
  // Each colour letter yields ten words: for "r" these include "r" for COLOR_R, "Fr" for FENNICK_R
  // and "Wr2" for COLOR_WOODBOX_R_2.
  for (const char letter : std::string_view("rgbyop")) {
    const char capital = static_cast<char>(std::toupper(letter));
    for (const auto& [word, tile] :
         {std::pair("", "COLOR"), {"F", "FENNICK"}, {"+", "MOVEPLUS"}, {"M", "MIRRORBALL"}}) {
      words[fmt::format("{}{}", word, letter)] = fmt::format("{}_{}", tile, capital);
    }
    for (const int strength : {1, 2, 3}) {
      words[fmt::format("W{}{}", letter, strength)] = fmt::format("COLOR_WOODBOX_{}_{}", capital, strength);
      words[fmt::format("J{}{}", letter, strength)] = fmt::format("COLOR_JAMCOOKIE_{}_{}", capital, strength);
    }
  }
  // Without a colour the strength follows directly, with no underscore: "W2" is WOODBOX2.
  for (const auto& [word, tile] :
       {std::pair("W", "WOODBOX"), {"K", "CHOCOCHIPCOOKIE"}, {"B", "BUBBLE"}, {"C", "CAGE"}}) {
    for (const int strength : {1, 2, 3})
      words[fmt::format("{}{}", word, strength)] = fmt::format("{}{}", tile, strength);
  }
  return words;
}();

// A word that kWords lacks is taken as a tile name itself, so "D" and "DOLL_A" give the same
// index.
int16_t TileIndex(std::string_view word) {
  const auto known = kWords.find(std::string(word));
  return PuzzleObjectExchangeDatas::Current()
      .TileExchangeDict.at(known == kWords.end() ? std::string(word) : known->second)
      .Index;
}

void DrawCell(BoardParameterData& record, int x, int y, const std::string& word) {
  static const std::map<std::string, TileNames> kPoints{{"S", SPAWNPOINT}, {"N", SPAWNPOINT_NOFALL}, {"X", FALLPOINT}};
  const std::vector<std::string> parts = Split(word, '/');
  BoardParameterData::TileObject tile;
  GRAVITY_DIR dir = GRAVITY_DIR::D;
  // The extras come before the base, because a spawn or fall point needs the final direction to
  // choose its tile.
  for (const std::string& part : std::span(parts).subspan(1)) {
    if (const size_t arrow = std::string_view("v<>^").find(part); arrow != std::string_view::npos) {
      // The place in "v<>^" is cast to the enum, so the string must keep the enum's order.
      dir = static_cast<GRAVITY_DIR>(arrow);
      tile.mGravityExchangeIndex = TileIndex(GRAVITY_TILENAME[dir]);
    } else if (part.starts_with('w')) {
      tile.mWarpExchangeIndex = TileIndex("piece_" + part);
    } else {
      tile.mOverlayExchangeIndex = TileIndex(part);
    }
  }

  const std::string& base = parts.front();
  if (kPoints.contains(base)) {
    // Replaces the plain gravity tile that an arrow set above: "S/<" ends with the spawn tile for
    // left.
    tile.mGravityExchangeIndex = TileIndex(kPoints.at(base)[dir]);
  } else if (base != "#") {
    record.SetTileBgObject({PuzzleObjectExchangeDatas::Current().BgExchangeDict.at("piece_back").Index}, x, y);
    // "?" and "=" get a background but no object; "#" gets neither, only its extras.
    if (base != "?" && base != "=") tile.mObjectTileExchangeIndex = TileIndex(base);
  }
  record.SetTileObject(tile, x, y);
}

}  // namespace

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::istringstream stream(text);
  for (std::string part; std::getline(stream, part, separator);) {
    // Extra spaces may line up columns, but they do not skip a cell; that takes a "#".
    if (!part.empty()) parts.push_back(part);
  }
  return parts;
}

BoardParameterData Read(const std::vector<std::string>& rows) {
  BoardParameterData record;
  int y = static_cast<int>(rows.size());
  for (const std::string& row : rows) {
    // The top row comes first and y grows upwards: of three rows, the first is y = 2 and the last
    // y = 0.
    --y;
    int x = 0;
    for (const std::string& word : Split(row, ' ')) DrawCell(record, x++, y, word);
  }
  return record;
}

std::string WordOf(const std::string& tileName) {
  const auto word = std::ranges::find_if(kWords, [&](const auto& entry) { return entry.second == tileName; });
  return word == kWords.end() ? tileName : word->first;
}

}  // namespace jorvel::BoardSketch
