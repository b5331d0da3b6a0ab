/*
 * Keeps one process-wide table of layer names and collision bits, and reads such tables from the
 * layer file. Lookups lock a mutex and load the default folder's table if none is installed yet;
 * LoadTable and SetTable put another in its place. Reading goes through a registered record type,
 * so indices and name pairs are checked before they reach the table.
 */
#include "platform/physics/LayerMask.h"

#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/resources/ContentRecord.h"
#include "platform/resources/DataFolder.h"
#include "platform/resources/TypeRegistry.h"

namespace sf {
namespace {

std::mutex tableMutex;
std::optional<LayerTable> current;

void Warn(const std::string& message) {
    Log::Warning("[Physics] " + message);
}

// Caller holds tableMutex.
const LayerTable& CurrentLocked() {
    // Loading under the lock keeps two first lookups from both reading the file. A failed load is
    // stored as the default table, so it is not tried again. The mutex is not recursive, so Load
    // must not call the lookups of LayerMask.
    if (!current)
        current = LayerTable::Load(DataFolder::Default().root());
    return *current;
}

}  // namespace

LayerTable::LayerTable() {
    names[0] = "Default";
    // A std::array of integers starts with undefined values, so the rows need filling here.
    collides.fill(0xFFFFFFFFu);
}

int LayerTable::IndexOf(std::string_view name) const {
    // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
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

// Writes both rows to keep the table symmetric. SetCollide(0, 3, false) on a default table leaves
// collides[0] at 0xFFFFFFF7 and collides[3] at 0xFFFFFFFE. An index out of range changes nothing.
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

namespace {

/// The layer file's record: names with their indices, and pairs of names that pass through
/// each other.
struct LayerFile {
    std::vector<std::pair<std::string, int>> layers;
    std::vector<std::vector<std::string>> ignoreCollisions;
};

void ReadLayers(LayerFile& file, const Json& value, ContentReader& reader) {
    if (!value.is_object())
        reader.Fail("expected an object of layer names and their indices");
    for (auto it = value.begin(); it != value.end(); ++it) {
        ContentReader::Scope scope(reader, it.key());
        const int index =
            static_cast<int>(reader.ReadInteger(it.value(), 0, LayerTable::kMaxLayers - 1));
        // Two names on one index would leave only the later one in the table.
        for (const auto& [name, taken] : file.layers)
            if (taken == index)
                reader.Fail("index " + std::to_string(index) + " is " + name + "'s already");
        file.layers.emplace_back(it.key(), index);
    }
}

// Returns an empty string when all pairs are good, otherwise a message for the first bad one.
// "Default" is accepted even if the file does not list it, because a new table already has it at
// index 0.
std::string CheckPairs(const LayerFile& file) {
    const auto known = [&](const std::string& name) {
        for (const auto& [layer, index] : file.layers)
            if (layer == name)
                return true;
        return name == "Default";
    };
    for (size_t i = 0; i < file.ignoreCollisions.size(); ++i) {
        const auto& pair = file.ignoreCollisions[i];
        if (pair.size() != 2 || !known(pair[0]) || !known(pair[1]))
            return "ignoreCollisions[" + std::to_string(i) + "]: expected the names of two layers";
    }
    return {};
}

void RegisterLayerFileTypes(TypeRegistry& registry) {
    registry.Struct<LayerFile>("LayerTable")
        .FieldWith("layers", ReadLayers)
        .Field("ignoreCollisions", &LayerFile::ignoreCollisions)
        .CheckObject(CheckPairs);
}

}  // namespace

LayerTable LayerTable::Load(const std::filesystem::path& dataFolder, bool* ok) {
    // A static initialiser runs once even with several threads, so the types are registered by the
    // first Load only.
    static const bool registered = (RegisterLayerFileTypes(TypeRegistry::Global()), true);
    (void)registered;
    LayerTable table;
    if (ok)
        *ok = false;
    LayerFile file;
    std::string error;
    // The table has not been touched yet, so a failure returns the plain default one.
    if (!ReadContentRecord(ReadContentFile(DataFolder(dataFolder), kResourcePath), file, error)) {
        Log::Error("[Physics] the layer table: " + error);
        return table;
    }
    // The names go over the default table: index 0 stays "Default" unless the file names it.
    for (const auto& [name, index] : file.layers)
        table.names[index] = name;
    if (table.IndexOf("Default") < 0 && table.names[0].empty())
        table.names[0] = "Default";
    // Needs the names in place, since pairs are resolved through IndexOf. A pair may name one
    // layer twice, which stops that layer colliding with itself.
    for (const auto& pair : file.ignoreCollisions)
        table.SetCollide(table.IndexOf(pair[0]), table.IndexOf(pair[1]), false);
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

// One lock covers the whole list, so the names are resolved against the same table. Layers at 0
// and 3 give 1 + 8 = 9; an empty list gives 0.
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
    // The file is read before locking, so lookups on other threads are not held up and see the old
    // table until the swap.
    LayerTable table = LayerTable::Load(dataFolder, &ok);
    std::lock_guard lock(tableMutex);
    current = std::move(table);
    return ok;
}

void LayerMask::SetTable(const LayerTable& table) {
    std::lock_guard lock(tableMutex);
    current = table;
}

LayerTable LayerMask::Table() {
    std::lock_guard lock(tableMutex);
    return CurrentLocked();
}

}  // namespace sf
