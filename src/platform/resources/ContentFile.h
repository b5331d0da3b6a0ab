#pragma once
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/resources/DataFolder.h"

namespace sf {

using Json = nlohmann::json;

/// One content file read and parsed. Reading touches no engine state and logs nothing, so it
/// may run on a worker thread; the caller logs `error`.
struct ContentFile {
    /// The file as named in messages ("<data>/Model/Tank1.json").
    std::string label;
    std::shared_ptr<const Json> document;
    /// "<label>: <what went wrong>" when the file could not be read or parsed.
    std::string error;

    bool ok() const { return document != nullptr; }
};

/// Reads `<data>/<resourcePath>.json`. Refuses paths that could leave the data folder.
ContentFile ReadContentFile(const DataFolder& folder, std::string_view resourcePath);
/// Parses JSON text (comments allowed) standing for the file `label`.
ContentFile ParseContent(std::string_view text, std::string label);

}  // namespace sf
