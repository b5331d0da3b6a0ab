#pragma once
#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Node.h"
#include "platform/resources/Resources.h"

/// Every template file directly under the resource folder `folder`, in file name order, whose
/// root carries a component of type T; templates without one are skipped.
template <class T>
std::vector<T*> LoadTemplatesIn(std::string_view folder) {
    std::vector<T*> out;
    sf::Resources& resources = sf::Resources::Current();
    const auto dir = resources.dataFolder().FolderOf(folder);
    std::error_code ec;
    if (!dir || !std::filesystem::is_directory(*dir, ec))
        return out;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(*dir, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        sf::Node* root = resources.LoadTemplate(std::string(folder) + "/" + name);
        if (T* t = root ? root->GetComponent<T>() : nullptr)
            out.push_back(t);
    }
    return out;
}
