#pragma once

#include <iosfwd>

namespace velmora::cli {

// Writes the name of every scene the game knows, one a line, in the order of their names.
void listScenes(std::ostream& out);

}  // namespace velmora::cli
