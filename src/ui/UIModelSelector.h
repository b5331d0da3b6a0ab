#pragma once
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/FreshOnCopy.h"
#include "platform/core/Object.h"
#include "runners/ModelDatabase.h"

namespace sf::ui {
class Text;
}
namespace Brindle::UI {
class CanvasGroupController;
class UIButtonBase;
}  // namespace Brindle::UI
class GameManager;
class LobbyPlayer;
class UIPanelModelInfo;

/// The lobby's model browser: arrows through the models on the stand in shop order, the title
/// of the one shown and the button to its information panel. An owned model becomes the
/// current model as soon as it is shown; one not owned shows darkened with the not-owned
/// marker, and the lobby's play button is hidden meanwhile, so a match always starts with an
/// owned model. A purchase re-shows the same place, now owned.
class UIModelSelector : public sf::Component {
public:
    SF_COMPONENT(UIModelSelector)

    using ModelType = ModelDatabase::ModelType;

    sf::Ref<Brindle::UI::UIButtonBase> btnLeft;
    sf::Ref<Brindle::UI::UIButtonBase> btnRight;
    sf::Ref<Brindle::UI::CanvasGroupController> leftCanvasGroup;
    sf::Ref<Brindle::UI::CanvasGroupController> rightCanvasGroup;
    sf::Ref<Brindle::UI::UIButtonBase> btnModelInfo;
    sf::Ref<sf::ui::Text> textTitle;
    sf::Ref<sf::Node> notPossessedModel;
    /// Shown while an owned model is shown, which is then the one chosen (optional).
    sf::Ref<sf::Node> equippedModel;
    sf::Ref<UIPanelModelInfo> panelModelInfo;
    /// The lobby's play button, shown only while an owned model is shown.
    sf::Ref<sf::Node> gameStartButtonObject;
    /// Every model; on creation the application object's own map (the model database's).
    const ModelDatabase::ModelMap* typeModelPairs = nullptr;
    /// The stand; the scene's when content leaves it empty.
    sf::Ref<LobbyPlayer> lobbyPlayer;
    sf::Ref<GameManager> gameManager;
    /// Shop place of the model shown.
    int selected = 0;

    ~UIModelSelector() override;

    /// Wires the buttons, the panel's purchase and the profile's new models, and shows the
    /// profile's current model.
    void Awake() override;
    void OnDestroy() override;

private:
    void Select(ModelType type);
    void Select(int index);
    void Next();
    void Prev();
    void UpdateUI(ModelType type);
    /// The shop place of a kind (the model's index); 0 for a kind without a model.
    int GetIndex(ModelType type) const;
    /// The kind of the first model at a shop place; None when none is there.
    ModelType Find(int index) const;
    int ModelCount() const;
    void Unwire();

    struct Wiring {
        sf::ListenerId left = 0;
        sf::ListenerId right = 0;
        sf::ListenerId info = 0;
        sf::ListenerId buy = 0;
        sf::ListenerId character = 0;
    };
    sf::FreshOnCopy<Wiring> wiring;
};
