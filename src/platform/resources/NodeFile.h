#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace sf {

using Json = nlohmann::json;
class Node;
class Resources;

/// Builds the node trees of template and scene files. Nodes are built in the engine's holding
/// scene, where they never run, and references by id are resolved once the whole file exists;
/// on a failure the error is logged with the file and field, and nothing is left behind.

/// The root of a template file. `defaultName` names the root when the file gives no name.
Node* BuildTemplateNodes(Resources& resources, const Json& document, const std::string& file,
                         std::string_view defaultName);
/// The root nodes of a scene file ({"nodes": [...]}) in file order; false on failure.
bool BuildSceneNodes(Resources& resources, const Json& document, const std::string& file,
                     std::vector<Node*>& roots);
/// The template paths that the nodes of a template or scene file instantiate (not recursive).
void CollectTemplatePaths(const Json& document, std::vector<std::string>& out);

}  // namespace sf
