/*
 * Fills one record owned by the caller from a loaded content file: finds the registered type,
 * reads the fields, then runs the checks.
 */
#include "platform/resources/ContentRecord.h"

#include "platform/resources/ContentError.h"
#include "platform/resources/ContentReader.h"

namespace sf {

bool ReadContentRecord(const ContentFile& file, void* out, std::type_index type, std::string& error,
                       std::initializer_list<std::string_view> reserved,
                       const TypeRegistry& registry) {
    if (!file.ok()) {
        error = file.error;
        return false;
    }
    const TypeInfo* info = registry.Find(type);
    if (!info) {
        error = file.label + ": its record type is not registered";
        return false;
    }
    ContentReader reader(registry, nullptr, file.label);
    try {
        reader.ReadFields(*file.document, out, *info, reserved);
        // The checks run on values already written, so `out` keeps them when a check fails.
        // Exceptions other than ContentError pass through to the caller.
        reader.RunChecks();
    } catch (const ContentError& e) {
        error = e.what();
        return false;
    }
    return true;
}

}  // namespace sf
