// The GLSL programs behind `Shader`, each compiled when it is first needed, or the common ones by `CompileCommon`.
#pragma once

#include <map>

#include "engine/render/batch.h"

namespace jorvel {

// Throws GraphicsError. The sources come without a version line.
unsigned CompileProgram(std::string_view vertexSource, std::string_view fragmentSource);

class Shaders {
 public:
  // Makes the batch's program current and hands it the material's values.
  void Use(const BatchList::Batch& batch);
  // Compiles the programs that nearly every screen draws with, with a texture and without: the default's, plain and
  // tinted, and the masks'.
  void CompileCommon();

 private:
  struct Program {
    unsigned id = 0;
    int color = -1;
    int amount = -1;
  };

  const Program& ProgramFor(const char* body, bool textured);

  std::map<std::pair<const char*, bool>, Program> mPrograms;
};

}  // namespace jorvel
