// The commands that open a stage and play on its board.
#pragma once

#include "tools/drive/driver.h"

namespace jorvel {

// `stage ID [night]`: makes that the player's stage, and opens it. Downloads are read where the baker left them.
void OpenStage(Driver& driver, const std::string& argument, Value& answer);
// `progress ID [night]`: the save of a player who has come to that stage by play, every stage before it cleared with
// one star and the cities before it cleared by day (and by night, for a night stage), their shows seen and the story
// characters met there made friends.
void MarkProgress(Driver& driver, const std::string& argument, Value& answer);
// `sketch 20 COLOR_R:12 WOODBOX:4; S S S; r ? W1`: opens a stage with those moves and goals, on a board whose rows
// are written as in board_sketch.h, with "~" for no cell. It shows no tutorial.
void OpenSketch(Driver& driver, const std::string& argument, Value& answer);
// `cell X Y`: taps that cell, counted from the lower left, once the board takes taps.
void TapCell(Driver& driver, const std::string& argument, Value& answer);
// `moves N`: leaves the open stage N moves, so that a script can come to its end quickly.
void SetMoves(Driver& driver, const std::string& argument, Value& answer);
// `lives N`: the player has N hearts, and no infinite ones, saved at once.
void SetLives(Driver& driver, const std::string& argument, Value& answer);
// `coins N`: the player holds N coins, all of them free ones, saved at once.
void SetCoins(Driver& driver, const std::string& argument, Value& answer);
// `give ITEM N`: grants N of the item with that number (10112, a free all-crush booster, say); no paid coins.
void GiveItem(Driver& driver, const std::string& argument, Value& answer);
// `souvenir BOX`: a souvenir box of that row, as a finished city gives it: locked for twelve hours from now, and saved.
void GiveSouvenirBox(Driver& driver, const std::string& argument, Value& answer);
// `until item ITEM N`: runs until the player holds N of the item with that number; `until item 3+10 N`, until the
// items so joined add up to N. Lives count as the hearts that the header shows.
void UntilItem(Driver& driver, const std::string& argument, Value& answer);
// `until coins N`: runs until the player holds N coins.
void UntilCoins(Driver& driver, const std::string& argument, Value& answer);
void UntilLives(Driver& driver, const std::string& argument, Value& answer);
// `until stock BoosterPointCrush 3`: runs until the player holds that many of the booster, of all three stocks.
void UntilStock(Driver& driver, const std::string& argument, Value& answer);
// `until pieces BOMB 2`: runs until the open board holds exactly that many pieces whose kind or form begins so
// (MISSILE counts both stripes, MIRRORBALL every colour, FENNICK the bird form).
void UntilPieces(Driver& driver, const std::string& argument, Value& answer);
// `solve`: the bot plays the open stage, tutorials included, until it is won or lost. The answer names the scripted
// lessons that it went through.
void Solve(Driver& driver, const std::string& argument, Value& answer);

}  // namespace jorvel
