#pragma once

namespace sf {

class TypeRegistry;

/// Registers the camera rig for content files: VirtualCamera, CameraNoise and CameraBrain,
/// with field names as in the classes.
void RegisterRigTypes(TypeRegistry& registry);

}  // namespace sf
