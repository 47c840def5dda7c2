#pragma once
// Where tests find the built programs and where they leave images worth looking at.
#include <string>

namespace Torv::Test {

// Directory of the build (OSTRAVEL_BIN_DIR), holding ostravel and the tools.
std::string binDir();
// Directory for artefacts: screenshots, diffs (created on demand).
std::string outputDir();

} // namespace Torv::Test
