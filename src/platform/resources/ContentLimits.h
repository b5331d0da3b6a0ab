#pragma once
#include <cstddef>

namespace sf {

/// Limits of the content format that keep a broken or hostile file from exhausting the stack
/// or the memory. Loads beyond them fail naming the file (see docs/content-format.md).
namespace ContentLimits {

/// Arrays and objects inside one another in one JSON file.
inline constexpr int kMaxJsonDepth = 256;
/// Nodes inside one another in a built tree (a root is at depth 1), the nodes of templates
/// copied into it included.
inline constexpr int kMaxNodeDepth = 64;
/// Files loading other files while they load (a template whose node copies another template,
/// an asset field naming another asset, ...).
inline constexpr size_t kMaxNestedLoads = 16;

}  // namespace ContentLimits
}  // namespace sf
