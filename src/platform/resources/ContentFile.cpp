/*
 * Turns a resource path into a parsed JSON document, or into an error text. ReadContentFile
 * resolves the path, reads the bytes, notes their hash in the read log and asks the cache for a
 * document before it hands the text to ParseContent. Failures come back in `error` with a null
 * document, so callers test ok() first.
 */
#include "platform/resources/ContentFile.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/core/Hash.h"
#include "platform/resources/ContentLimits.h"
#include "platform/resources/ContentReadLog.h"
#include "platform/resources/ParsedContentCache.h"

namespace sf {

ContentFile ParseContent(std::string_view text, std::string label) {
    ContentFile out;
    out.label = std::move(label);
    // The parser itself does not recurse, but everything that walks the document later does:
    // values nested too deep are dropped as they are met, and the file is refused.
    bool tooDeep = false;
    const Json::parser_callback_t limitDepth = [&tooDeep](int depth, Json::parse_event_t event,
                                                          Json&) {
        const bool opens =
            event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start;
        // The outermost value opens at depth 0, so with a limit of 256 the 256th level, at depth
        // 255, still passes and the next one is refused.
        if (opens && depth >= ContentLimits::kMaxJsonDepth) {
            tooDeep = true;
            return false;
        }
        return true;
    };
    try {
        auto doc = std::make_shared<Json>(Json::parse(text.begin(), text.end(), limitDepth,
                                                      /*allow_exceptions=*/true,
                                                      /*ignore_comments=*/true));
        // By now the document lacks the dropped values, so it must not be handed out as if it were
        // whole.
        if (tooDeep)
            out.error = out.label + ": arrays and objects are nested deeper than " +
                        std::to_string(ContentLimits::kMaxJsonDepth) + " levels";
        else
            out.document = std::move(doc);
    } catch (const Json::exception& e) {
        out.error = out.label + ": invalid JSON: " + e.what();
    }
    return out;
}

ContentFile ReadContentFile(const DataFolder& folder, std::string_view resourcePath) {
    ContentFile out;
    const auto file = folder.FileOf(resourcePath);
    if (!file) {
        out.label = std::string(resourcePath);
        out.error = "refused resource path '" + out.label +
                    "': it must be a relative path inside the data folder";
        return out;
    }
    out.label = file->string();
    // With an error code, a failing query counts as "not found" here instead of throwing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(*file, ec)) {
        out.error = out.label + ": file not found";
        return out;
    }
    std::ifstream in(*file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file sets the fail bit on `text`, not on `in`, so it passes here and the parser
    // refuses it as invalid JSON.
    if (!in.good() && !in.eof()) {
        out.error = out.label + ": cannot be read";
        return out;
    }
    const std::string bytes = std::move(text).str();
    const uint64_t hash = HashBytes(bytes);
    // Noted before the cache and the parser, so cached files and files with broken JSON are logged
    // too.
    NoteContentRead(folder.root(), std::string(resourcePath) + ".json", hash);
    if ((out.document = ParsedContentCache::Find(hash, bytes)))
        return out;
    out = ParseContent(bytes, std::move(out.label));
    ParsedContentCache::Add(hash, bytes, out.document);
    return out;
}

}  // namespace sf
