/*
 * Reads the collision layers from a JSON file and answers questions about their names and which
 * pairs collide. LayerTable is the plain data with its parser; LayerMask's functions share one
 * current table behind a mutex. That table is loaded on first use unless LoadTable or SetTable has
 * already put one there.
 */
#include "platform/physics/LayerMask.h"

#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/resources/ContentReadLog.h"
#include "platform/resources/DataFolder.h"

namespace sf {
namespace {

std::mutex tableMutex;
std::optional<LayerTable> current;

void Warn(const std::string& message) {
    Log::Warning("[Physics] " + message);
}

// Caller holds tableMutex.
const LayerTable& CurrentLocked() {
    // Even a failed load yields a table, which is kept, so the file is not tried again on every
    // call.
    if (!current)
        current = LayerTable::Load(DataFolder::Default().root());
    return *current;
}

}  // namespace

LayerTable::LayerTable() {
    names[0] = "Default";
    // Every bit set: all layers collide until a pair is switched off.
    collides.fill(0xFFFFFFFFu);
}

int LayerTable::IndexOf(std::string_view name) const {
    // Unused slots hold empty names, so an empty search would otherwise match the first of them.
    if (name.empty())
        return -1;
    for (int i = 0; i < kMaxLayers; ++i)
        if (names[i] == name)
            return i;
    return -1;
}

bool LayerTable::Collide(int a, int b) const {
    if (a < 0 || a >= kMaxLayers || b < 0 || b >= kMaxLayers)
        return false;
    return (collides[a] >> b) & 1u;
}

// Writes both rows to keep the table symmetric: switching off 3 and 5 clears bit 5 of row 3 and
// bit 3 of row 5.
void LayerTable::SetCollide(int a, int b, bool collide) {
    if (a < 0 || a >= kMaxLayers || b < 0 || b >= kMaxLayers)
        return;
    if (collide) {
        collides[a] |= 1u << b;
        collides[b] |= 1u << a;
    } else {
        collides[a] &= ~(1u << b);
        collides[b] &= ~(1u << a);
    }
}

// Returns a usable table in every handled failure: an unreadable or malformed file gives the
// defaults with ok false. Bad single entries are only warned about and skipped, and ok is still
// true.
LayerTable LayerTable::Load(const std::filesystem::path& dataFolder, bool* ok) {
    LayerTable table;
    if (ok)
        *ok = false;
    const std::filesystem::path file = dataFolder / "Physics" / "Layers.json";
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error("[Physics] cannot read the layer table " + file.string());
        return table;
    }
    std::ostringstream text;
    text << in.rdbuf();
    const std::string bytes = std::move(text).str();
    NoteContentRead(dataFolder, "Physics/Layers.json", bytes);
    nlohmann::json doc = nlohmann::json::parse(bytes, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("layers") ||
        !doc["layers"].is_object()) {
        Log::Error("[Physics] " + file.string() +
                   " is not a layer table (needs a \"layers\" object)");
        return table;
    }
    // The preset "Default" would otherwise make any layer the file puts at index 0 look like a
    // duplicate.
    table.names[0].clear();
    for (const auto& [name, value] : doc["layers"].items()) {
        if (name.empty() || !value.is_number_integer()) {
            Warn("layer '" + name + "' needs an integer index; skipped");
            continue;
        }
        const int index = value.get<int>();
        if (index < 0 || index >= kMaxLayers) {
            Warn("layer '" + name + "' has index " + std::to_string(index) +
                 " outside 0..31; skipped");
            continue;
        }
        // The library walks object keys in sorted order, so of "Enemy" and "Player" at one index,
        // "Enemy" stays.
        if (!table.names[index].empty()) {
            Warn("layers '" + table.names[index] + "' and '" + name + "' share index " +
                 std::to_string(index) + "; '" + name + "' skipped");
            continue;
        }
        table.names[index] = name;
    }
    // A file that puts "Default" at index 4 and names nothing at 0 leaves 0 nameless, so the name
    // stays unique.
    if (table.names[0].empty() && table.IndexOf("Default") < 0)
        table.names[0] = "Default";

    if (doc.contains("ignoreCollisions")) {
        const auto& pairs = doc["ignoreCollisions"];
        if (!pairs.is_array()) {
            Warn("\"ignoreCollisions\" must be a list of name pairs; ignored");
        } else {
            for (const auto& pair : pairs) {
                const bool shaped = pair.is_array() && pair.size() == 2 && pair[0].is_string() &&
                                    pair[1].is_string();
                // The names are read only from a well-formed pair, since get would throw on a
                // wrong type; -1 leads to the warning below.
                const int a = shaped ? table.IndexOf(pair[0].get<std::string>()) : -1;
                const int b = shaped ? table.IndexOf(pair[1].get<std::string>()) : -1;
                if (a < 0 || b < 0) {
                    Warn("ignored collision pair " + pair.dump() + " names no two layers");
                    continue;
                }
                table.SetCollide(a, b, false);
            }
        }
    }
    if (ok)
        *ok = true;
    return table;
}

int LayerMask::NameToLayer(std::string_view name) {
    std::lock_guard lock(tableMutex);
    return CurrentLocked().IndexOf(name);
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= LayerTable::kMaxLayers)
        return {};
    std::lock_guard lock(tableMutex);
    return CurrentLocked().names[layer];
}

// Layers at indices 0 and 3 give 1 | 8 = 9. Unknown names add no bit.
uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    std::lock_guard lock(tableMutex);
    const LayerTable& table = CurrentLocked();
    uint32_t mask = 0;
    for (std::string_view name : names) {
        const int index = table.IndexOf(name);
        if (index < 0)
            Warn("no layer named '" + std::string(name) + "'");
        else
            mask |= 1u << index;
    }
    return mask;
}

bool LayerMask::LoadTable(const std::filesystem::path& dataFolder) {
    bool ok = false;
    // The file is read before locking, so other threads are not held up. The result replaces the
    // current table even when loading failed.
    LayerTable table = LayerTable::Load(dataFolder, &ok);
    std::lock_guard lock(tableMutex);
    current = std::move(table);
    return ok;
}

void LayerMask::SetTable(const LayerTable& table) {
    std::lock_guard lock(tableMutex);
    current = table;
}

// Returns a copy, which the caller can read without the lock and which later changes do not touch.
LayerTable LayerMask::Table() {
    std::lock_guard lock(tableMutex);
    return CurrentLocked();
}

}  // namespace sf
