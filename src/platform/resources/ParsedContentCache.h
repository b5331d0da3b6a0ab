#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace sf {

using Json = nlohmann::json;

/// Documents parsed from content files, kept for the whole process and shared read-only by
/// every engine in it: tests and simulation runs build world after world from the same files.
/// A document is found again only by the exact bytes it was parsed from, so a file that
/// changed is parsed afresh. At most limit() bytes of file text are kept, the oldest going
/// first. Safe from any thread.
namespace ParsedContentCache {

inline constexpr size_t kDefaultLimit = size_t{8} << 20;

/// The document parsed from exactly these bytes (whose HashBytes is `hash`), or null.
std::shared_ptr<const Json> Find(uint64_t hash, std::string_view bytes);
/// Keeps the document parsed from these bytes.
void Add(uint64_t hash, std::string_view bytes, std::shared_ptr<const Json> document);

/// Bytes of file text kept at most; 0 keeps nothing. Lowering it lets the oldest go at once.
void SetLimit(size_t bytes);
size_t limit();
/// Bytes of file text the kept documents were parsed from.
size_t keptBytes();

}  // namespace ParsedContentCache
}  // namespace sf
