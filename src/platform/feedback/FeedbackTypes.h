#pragma once

namespace sf {

class TypeRegistry;

/// Registers the shake feedbacks for content files (FieldOfViewShaker, ColorAdjustmentShaker,
/// ChromaticAberrationShaker, LensDistortionShaker), with "Play" and "Stop" for event bindings.
void RegisterFeedbackTypes(TypeRegistry& registry);

}  // namespace sf
