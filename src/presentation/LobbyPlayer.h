#pragma once
#include <map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FreshOnCopy.h"
#include "platform/core/Object.h"
#include "platform/render/Color.h"
#include "runners/ModelDatabase.h"

namespace sf {
class MeshRenderer;
}
class Model;

/// The lobby's display stand: holds a copy of every character model, shows the one the player
/// browses, darkens it to a silhouette while the player does not own it, and plays the purchase
/// effect. The model shop drives it.
class LobbyPlayer : public sf::Component {
public:
    SF_COMPONENT(LobbyPlayer)

    using ModelType = ModelDatabase::ModelType;

    /// What a model not yet bought is painted in: 8-bit (70, 70, 70, 255).
    static constexpr sf::Color kNotOwnedColor = sf::Rgba8(70, 70, 70, 255);

    /// One display copy.
    struct Data {
        /// One part of the body and its colour as the copy was made.
        struct Part {
            sf::Ref<sf::MeshRenderer> renderer;
            sf::Color originColor{1.0f};
        };
        sf::Ref<Model> model;
        /// Every mesh of the copy, hidden ones too.
        std::vector<Part> parts;

        void Paint(const sf::Color& color) const;
        void RestoreColors() const;
    };

    /// The purchase effect (scene data).
    sf::Ref<sf::Node> buyParticle;

    /// Copies every model of the catalogue under the stand, hidden, and hides the effect.
    void Awake() override;

    /// Shows that model on the stand, dark when it is not owned; a kind the catalogue does
    /// not hold leaves the stand empty.
    void Select(ModelType modelType);
    /// The model on display, or null.
    Model* GetSelected() const;
    void OpenBuyEffect();

    /// The display copy of a kind, or null.
    const Data* Find(ModelType modelType) const;

private:
    struct Stand {
        std::map<ModelType, Data> typeModelPairs;
        const Data* current = nullptr;
    };
    sf::FreshOnCopy<Stand> stand;
};
