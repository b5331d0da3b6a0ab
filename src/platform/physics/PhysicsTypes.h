#pragma once

namespace sf {

class TypeRegistry;

/// Registers the physics components for content files, with the setters behind their fields,
/// and the layer names of the layer table (so node files can say "layer": "Obstacle"):
///
///   {"type": "Rigidbody", "mass": 1, "drag": 0, "angularDrag": 0.05, "useGravity": true,
///    "isKinematic": false, "freezeRotationX": false, "freezeRotationY": false,
///    "freezeRotationZ": false}
///   {"type": "BoxCollider", "center": [0, 0, 0], "size": [1, 1, 1], "isTrigger": false,
///    "friction": 0.6, "bounciness": 0}
///   {"type": "SphereCollider", "radius": 0.5, ...}    {"type": "PlaneCollider", ...}
///   {"type": "CapsuleCollider", "radius": 0.5, "height": 2, ...}
void RegisterPhysicsTypes(TypeRegistry& registry);

}  // namespace sf
