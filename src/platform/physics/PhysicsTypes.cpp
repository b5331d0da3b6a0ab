/*
 * Each content field is bound here to a pair: a function that reads the JSON and calls a
 * component's setter, and a getter for the same property. Set builds that function for fields
 * whose setter takes one value, while the freeze flags need their own lambdas. ColliderFields adds
 * the fields common to the colliders, and each shape then chains its own. Loaded values thus go
 * through the same setters as values set from code.
 */
#include "platform/physics/PhysicsTypes.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/resources/TypeRegistry.h"

namespace sf {
namespace {

// A field read into a value and handed to a setter of T.
template <class V, class T, class Setter>
auto Set(Setter setter) {
    // The setter's type is deduced, so a pointer to a member that T inherits works too. It is
    // captured by copy because the lambda outlives this call.
    return [setter](T& object, const Json& json, ContentReader& reader) {
        // Value-initialized, so the setter gets zero or false, not garbage, if nothing is written
        // to it.
        V value{};
        ReadValue(value, json, reader);
        (object.*setter)(value);
    };
}

// Returns the builder it was given, so a caller can go on chaining the fields of its own shape.
template <class T>
TypeBuilder<T>& ColliderFields(TypeBuilder<T>& type) {
    return type.FieldWith("center", Set<glm::vec3, T>(&T::SetCenter), &T::center)
        .FieldWith("isTrigger", Set<bool, T>(&T::SetIsTrigger), &T::isTrigger)
        .FieldWith("friction", Set<float, T>(&T::SetFriction), &T::friction)
        .FieldWith("bounciness", Set<float, T>(&T::SetBounciness), &T::bounciness);
}

}  // namespace

void RegisterPhysicsTypes(TypeRegistry& registry) {
    // The names are taken once, at this call: a layer table loaded afterwards does not add its
    // names to the registry.
    const LayerTable layers = LayerMask::Table();
    // Unnamed layers are skipped but keep their index: with names only at 0 and 3, the registered
    // indices are 0 and 3, not 0 and 1.
    for (int i = 0; i < LayerTable::kMaxLayers; ++i)
        if (!layers.names[i].empty())
            registry.Layer(layers.names[i], i);

    using R = Rigidbody;
    registry.Component<R>("Rigidbody")
        .FieldWith("mass", Set<float, R>(&R::SetMass), &R::mass)
        .FieldWith("drag", Set<float, R>(&R::SetDrag), &R::drag)
        .FieldWith("angularDrag", Set<float, R>(&R::SetAngularDrag), &R::angularDrag)
        .FieldWith("useGravity", Set<bool, R>(&R::SetUseGravity), &R::useGravity)
        .FieldWith("isKinematic", Set<bool, R>(&R::SetIsKinematic), &R::isKinematic)
        .FieldWith(
            "freezeRotationX",
            [](R& r, const Json& json, ContentReader& reader) {
                bool x = false;
                ReadValue(x, json, reader);
                // The setter takes all three axes at once, so the other two are passed back as
                // they stand. From all false, reading X as true and then Z as true gives (true,
                // false, false), then (true, false, true), and the order of the fields does not
                // matter.
                r.SetFreezeRotation(x, r.freezeRotationY(), r.freezeRotationZ());
            },
            &R::freezeRotationX)
        .FieldWith(
            "freezeRotationY",
            [](R& r, const Json& json, ContentReader& reader) {
                bool y = false;
                ReadValue(y, json, reader);
                r.SetFreezeRotation(r.freezeRotationX(), y, r.freezeRotationZ());
            },
            &R::freezeRotationY)
        .FieldWith(
            "freezeRotationZ",
            [](R& r, const Json& json, ContentReader& reader) {
                bool z = false;
                ReadValue(z, json, reader);
                r.SetFreezeRotation(r.freezeRotationX(), r.freezeRotationY(), z);
            },
            &R::freezeRotationZ);

    {
        // A named builder, since ColliderFields takes a non-const reference, which cannot bind to
        // a temporary.
        auto box = registry.Component<BoxCollider>("BoxCollider");
        ColliderFields(box).FieldWith("size", Set<glm::vec3, BoxCollider>(&BoxCollider::SetSize),
                                      &BoxCollider::size);
    }
    {
        auto sphere = registry.Component<SphereCollider>("SphereCollider");
        ColliderFields(sphere).FieldWith("radius",
                                         Set<float, SphereCollider>(&SphereCollider::SetRadius),
                                         &SphereCollider::radius);
    }
    {
        auto capsule = registry.Component<CapsuleCollider>("CapsuleCollider");
        ColliderFields(capsule)
            .FieldWith("radius", Set<float, CapsuleCollider>(&CapsuleCollider::SetRadius),
                       &CapsuleCollider::radius)
            .FieldWith("height", Set<float, CapsuleCollider>(&CapsuleCollider::SetHeight),
                       &CapsuleCollider::height);
    }
    {
        auto plane = registry.Component<PlaneCollider>("PlaneCollider");
        // An endless plane has no dimensions to read, so the common fields are enough.
        ColliderFields(plane);
    }
}

}  // namespace sf
