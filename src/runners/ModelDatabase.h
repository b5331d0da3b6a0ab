#pragma once
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

class Model;

/// The character model catalogue: every model template keyed by its kind.
class ModelDatabase {
public:
    /// One bit per model, so a set of models fits in one int.
    enum class ModelType : int32_t {
        None = 0,
        Common1 = 1,
        Common2 = 2,
        Common3 = 4,
        Thrower1 = 8,
        Thrower2 = 16,
        Thrower3 = 32,
        Tank1 = 64,
        Tank2 = 128,
        Tank3 = 256,
        Runner1 = 512,
        Runner2 = 1024,
        Runner3 = 2048,
        Swordman1 = 4096,
        Swordman2 = 8192,
        Swordman3 = 16384,
        Max = 2147483647,
    };
    /// Kind and template pairs in the order the templates were added.
    using ModelMap = std::vector<std::pair<ModelType, Model*>>;

    /// Loads every model template under "Model/".
    ModelDatabase();
    /// Keys the given templates by their object names.
    explicit ModelDatabase(const std::vector<Model*>& templates);

    /// The template of that kind, or null.
    Model* Get(ModelType type) const;
    const ModelMap& GetAll() const { return typeModelPairs; }

    /// The member whose name is exactly `value` (case included), else None.
    static ModelType ToEnum(std::string_view value);
    static std::string_view ToString(ModelType type);

private:
    void Add(const std::vector<Model*>& templates);

    ModelMap typeModelPairs;
};
