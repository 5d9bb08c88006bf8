/*
 * Runs the steps of a bake one after another on a single Baking, which carries the assets and the
 * problems from step to step.
 */
#include "tools/bake/bake.h"

#include "tools/bake/check.h"
#include "tools/bake/convert/converters.h"
#include "tools/bake/excuses.h"
#include "tools/bake/placement.h"

namespace jorvel {

BakeResult Bake(const BakeOptions& options) {
  Baking baking(options.sources, options.cache);
  ConvertSources(baking);
  MatchKeys(baking);
  CheckAssets(baking);
  AssignBundles(baking);
  KeysWithoutContentCheck empty = CheckKeysWithoutContent(baking, options.keysWithoutContent);

  BakeResult result{.problems = {baking.problems().begin(), baking.problems().end()},
                    .assets = baking.assets().size(),
                    .keysWithoutContent = std::move(empty.empty),
                    .keysBeingDrawn = std::move(empty.beingDrawn)};
  // The keys without content are returned even when a problem leaves `output` at its default
  // figures.
  if (result.problems.empty()) result.output = WriteTree(baking, options.tree);
  return result;
}

}  // namespace jorvel
