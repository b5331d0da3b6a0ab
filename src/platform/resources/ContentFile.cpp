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

namespace {

/// Walks a document without building it, only to see how deep its arrays and objects nest;
/// stops at the first that nests too deep.
class NestingCheck final : public nlohmann::json_sax<Json> {
public:
    bool tooDeep = false;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return Open(); }
    bool key(string_t&) override { return true; }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;  // the parse proper says what is wrong
    }

private:
    bool Open() {
        tooDeep = ++depth_ > ContentLimits::kMaxJsonDepth;
        return !tooDeep;
    }
    bool Close() {
        --depth_;
        return true;
    }
    int depth_ = 0;
};

}  // namespace

ContentFile ParseContent(std::string_view text, std::string label) {
    ContentFile out;
    out.label = std::move(label);
    // The parser itself does not recurse, but everything that walks the document later does:
    // a file nested too deep is refused before it is built. (A parse that filters values as
    // they come would do it in one pass, but takes time in the square of an array's length.)
    NestingCheck nesting;
    Json::sax_parse(text.begin(), text.end(), &nesting, nlohmann::json::input_format_t::json,
                    /*strict=*/true, /*ignore_comments=*/true);
    if (nesting.tooDeep) {
        out.error = out.label + ": arrays and objects are nested deeper than " +
                    std::to_string(ContentLimits::kMaxJsonDepth) + " levels";
        return out;
    }
    try {
        out.document = std::make_shared<Json>(Json::parse(text.begin(), text.end(), nullptr,
                                                          /*allow_exceptions=*/true,
                                                          /*ignore_comments=*/true));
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
