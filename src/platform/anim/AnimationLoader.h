#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/anim/AnimatorController.h"

namespace sf {

class TypeRegistry;

/// The JSON format of animator controllers (data/Animations/*.json), one file per controller
/// with its clips inline:
///
///   { "type": "AnimatorController", "defaultState": "idle", "layers": 1,
///     "clips":  [ { "name": "fall", "length": 1.2, "frameRate": 30, "loop": false,
///                   "pose": "fall",
///                   "events": [ { "id": "fallVFX", "frame": 12 } ],
///                   "rootMotion": [ { "t": 0, "forward": 0 }, { "t": 0.5, "forward": 1.6 } ] } ],
///     "states": [ { "name": "fall", "clip": "fall", "speed": 1, "next": "", "fade": 0 } ] }
///
/// Clip lengths are seconds; events sit on frames counted from 0. Root-motion keys give the
/// displacement since the clip's start at normalized time `t`, in units along "side" (+x),
/// "up" (+y) and "forward" (+z) of the animated node; omitted axes are 0. A state's "clip"
/// defaults to its name; "next" names the state entered when a non-looping clip ends.

/// Registers "AnimatorController" (a data asset, its clips and states registered structs) and
/// the "Animator" component with the content type registry, so templates can say
/// {"type": "Animator", "controller": "Animations/Runner", "applyRootMotion": false}. The
/// functions below read controller files with the same registry, outside the asset cache.
void RegisterAnimationTypes(TypeRegistry& registry);

/// Builds a controller from its JSON text (standing for the file `name`). On bad data returns
/// null and says why in `error`, naming the file and the field.
std::shared_ptr<AnimatorController> ParseAnimatorController(std::string_view json, std::string name,
                                                            std::string& error);

/// The folder LoadAnimatorController reads by default: STILLFIRE_DATA, else "data".
std::filesystem::path DefaultAnimationDataFolder();

/// Reads "<dataFolder>/<resourcePath>.json" (e.g. resource path "Animations/Runner") without
/// the content cache. Logs an error and returns null when the path leaves the folder, the file
/// is missing or its data is bad.
std::shared_ptr<const AnimatorController> LoadAnimatorController(
    const std::filesystem::path& dataFolder, std::string_view resourcePath);

}  // namespace sf
