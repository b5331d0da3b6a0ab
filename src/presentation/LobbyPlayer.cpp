/*
 * Keeps one hidden copy of each available model template on a stand and shows one at a time. Awake
 * builds the copies and records their mesh colours; Select swaps the shown copy and paints it when
 * the manager says its type is not available. The recorded colours let that paint be undone, so
 * Awake must run before Select can find anything.
 */
#include "presentation/LobbyPlayer.h"

#include "app/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "runners/Model.h"

void LobbyPlayer::Data::Paint(const sf::Color& color) const {
    for (const Part& part : parts)
        if (sf::MeshRenderer* renderer = part.renderer.get())
            renderer->SetColor(color);
}

void LobbyPlayer::Data::RestoreColors() const {
    // Uses the colours recorded in Awake, so it is harmless on a copy that was not painted.
    for (const Part& part : parts)
        if (sf::MeshRenderer* renderer = part.renderer.get())
            renderer->SetColor(part.originColor);
}

void LobbyPlayer::Awake() {
    if (const GameManager* manager = GameManager::Instance()) {
        for (const auto& [type, model] : manager->GetAllModels()) {
            if (!model)
                continue;
            // Copied outside the running scenes and hidden before it joins the stand, so the
            // copy wakes only when it is first shown.
            sf::Node* copy = engine().CloneInto(*model->node(), engine().holdingScene());
            copy->SetActive(false);
            copy->SetParent(node(), false);
            // The stand holds it up: no falling under gravity.
            if (sf::Rigidbody* body = copy->GetComponent<sf::Rigidbody>())
                body->SetIsKinematic(true);
            Data data;
            data.model = copy->GetComponent<Model>();
            std::vector<sf::MeshRenderer*> renderers;
            copy->GetComponentsInChildren(renderers, true);
            for (sf::MeshRenderer* renderer : renderers)
                data.parts.push_back({renderer, renderer->GetColor()});
            // Stored once the parts are collected. stand.current later points at such an entry, so
            // it must stay in place while shown.
            stand.typeModelPairs[type] = std::move(data);
        }
    }
    if (sf::Node* effect = buyParticle.get())
        effect->SetActive(false);
}

void LobbyPlayer::Select(ModelType modelType) {
    // Runs even when the same type is selected again: the copy is hidden, restored and shown anew,
    // so a model that has since become available loses its paint.
    if (const Data* shown = stand.current) {
        if (Model* model = shown->model.get())
            model->node()->SetActive(false);
        shown->RestoreColors();
        stand.current = nullptr;
    }
    const auto it = stand.typeModelPairs.find(modelType);
    // An unknown type leaves the stand empty, since the previous model is already hidden.
    if (it == stand.typeModelPairs.end())
        return;
    stand.current = &it->second;
    if (Model* model = it->second.model.get())
        model->node()->SetActive(true);
    const GameManager* manager = GameManager::Instance();
    // Without a manager, the model keeps its own colours.
    if (manager && !manager->IsAvailableModel(modelType))
        it->second.Paint(kNotOwnedColor);
}

Model* LobbyPlayer::GetSelected() const {
    return stand.current ? stand.current->model.get() : nullptr;
}

void LobbyPlayer::OpenBuyEffect() {
    if (sf::Node* effect = buyParticle.get())
        effect->SetActive(true);
}

const LobbyPlayer::Data* LobbyPlayer::Find(ModelType modelType) const {
    const auto it = stand.typeModelPairs.find(modelType);
    return it == stand.typeModelPairs.end() ? nullptr : &it->second;
}
