#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

namespace sf {

/// The named collision layers of the game and which layer pairs collide. A node's layer
/// (Node::layer()) is an index into this table; every collider takes its node's layer.
struct LayerTable {
    static constexpr int kMaxLayers = 32;

    /// Name of each layer index; empty = unnamed.
    std::array<std::string, kMaxLayers> names;
    /// Bit j of collides[i]: layers i and j collide (kept symmetric). All collide by default.
    std::array<uint32_t, kMaxLayers> collides;

    /// Only "Default" at index 0, everything colliding.
    LayerTable();

    /// The layer file, as a resource path of the data folder.
    static constexpr const char* kResourcePath = "Physics/Layers";

    /// Reads <dataFolder>/Physics/Layers.json through the content registry:
    ///   {"layers": {"Default": 0, "Obstacle": 3, ...},
    ///    "ignoreCollisions": [["Trigger", "Ground"], ...]}   (optional)
    /// A missing or broken file (an index outside 0 to 31, two layers on one index, a pair that
    /// does not name two layers) is logged with the field at fault and gives the default table.
    /// `ok` (if given) tells whether the file was read.
    static LayerTable Load(const std::filesystem::path& dataFolder, bool* ok = nullptr);

    int IndexOf(std::string_view name) const;
    bool Collide(int a, int b) const;
    void SetCollide(int a, int b, bool collide);
};

/// Layer lookups by name against the game's layer table, one for the process. It is read from
/// the data folder by the first lookup (sf::DataFolder::Default()) or by a PhysicsWorld given a
/// folder.
class LayerMask {
public:
    static constexpr uint32_t kEverything = 0xFFFFFFFFu;

    /// Index of the named layer, or -1 when there is none.
    static int NameToLayer(std::string_view name);
    /// Name of a layer index; empty when unnamed or out of range.
    static std::string LayerToName(int layer);
    /// The bits of the named layers; unknown names add nothing (and are logged).
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
    /// The bit of one layer index (0 for an index out of range).
    static uint32_t Bit(int layer) {
        return layer >= 0 && layer < LayerTable::kMaxLayers ? 1u << layer : 0u;
    }

    /// Replaces the game's table with the one in `dataFolder`. False when the file could not be
    /// read (the table is then the default one).
    static bool LoadTable(const std::filesystem::path& dataFolder);
    /// Installs a table directly (tools and tests).
    static void SetTable(const LayerTable& table);
    /// A copy of the current table (read from the default data folder if none was loaded).
    static LayerTable Table();
};

}  // namespace sf
