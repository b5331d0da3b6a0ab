/*
 * Builds the catalogue of character models by turning each template's node name into a kind and
 * storing the pair in a list. Both constructors go through Add, which also stamps the kind on the
 * template. Lookups scan the list from the front, and Add keeps the kinds unique, so the scan has
 * one possible answer. The list holds plain pointers and deletes nothing, so the templates must
 * outlive the catalogue.
 */
#include "runners/ModelDatabase.h"

#include <array>

#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/resources/Resources.h"
#include "runners/Model.h"

namespace {
struct NamedType {
    std::string_view name;
    ModelDatabase::ModelType type;
};
using MT = ModelDatabase::ModelType;
// ToEnum and ToString both read this table, so a new kind needs a row here as well as its enum
// member; without one its template would key to None. The names are literals, which keeps the
// views ToString returns valid for the whole run.
constexpr std::array<NamedType, 17> kNames{{
    {"None", MT::None},
    {"Common1", MT::Common1},
    {"Common2", MT::Common2},
    {"Common3", MT::Common3},
    {"Thrower1", MT::Thrower1},
    {"Thrower2", MT::Thrower2},
    {"Thrower3", MT::Thrower3},
    {"Tank1", MT::Tank1},
    {"Tank2", MT::Tank2},
    {"Tank3", MT::Tank3},
    {"Runner1", MT::Runner1},
    {"Runner2", MT::Runner2},
    {"Runner3", MT::Runner3},
    {"Swordman1", MT::Swordman1},
    {"Swordman2", MT::Swordman2},
    {"Swordman3", MT::Swordman3},
    {"Max", MT::Max},
}};
}  // namespace

ModelDatabase::ModelDatabase() {
    Add(sf::Resources::Current().LoadAllTemplates<Model>("Model"));
    // Nobody could run: the match cannot be played.
    if (typeModelPairs.empty()) {
        sf::Resources& resources = sf::Resources::Current();
        resources.ReportError(resources.dataFolder().root().string() +
                              "/Model: no character model templates");
    }
}

ModelDatabase::ModelDatabase(const std::vector<Model*>& templates) {
    Add(templates);
}

void ModelDatabase::Add(const std::vector<Model*>& templates) {
    for (Model* origin : templates) {
        if (!origin)
            continue;
        // A node named "Tank1" keys to 64, while "tank1" matches no row and keys to None. Such a
        // template is still stored, under None, if that key is free.
        const ModelType key = ToEnum(origin->node()->name());
        // Set before the duplicate test, so a template that is then ignored carries its kind too.
        origin->modelType = key;
        // One template per kind: a second one for a key (two names that are not kinds, say)
        // would make lookups depend on file order, so the first one stays.
        if (Get(key)) {
            sf::Log::Warning("[ModelDatabase] '" + origin->node()->name() +
                             "' keys to a kind that already has a template; ignored");
            continue;
        }
        typeModelPairs.emplace_back(key, origin);
    }
}

Model* ModelDatabase::Get(ModelType type) const {
    for (const auto& [key, model] : typeModelPairs)
        if (key == type)
            return model;
    return nullptr;
}

ModelDatabase::ModelType ModelDatabase::ToEnum(std::string_view value) {
    for (const NamedType& n : kNames)
        if (n.name == value)
            return n.type;
    // An unknown name and the name "None" give the same result, so callers cannot tell them apart.
    return ModelType::None;
}

std::string_view ModelDatabase::ToString(ModelType type) {
    for (const NamedType& n : kNames)
        if (n.type == type)
            return n.name;
    // A value without a row, such as 3 for Common1 and Common2 combined, gives an empty view.
    return {};
}
