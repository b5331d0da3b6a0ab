#pragma once
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/FreshOnCopy.h"
#include "platform/core/Object.h"
#include "platform/ui/UIPainter.h"
#include "runners/SkillManager.h"
#include "ui/framework/UIBase.h"

namespace sf::ui {
class Image;
class RectTransform;
class Text;
}  // namespace sf::ui
namespace Brindle::UI {
class UIButtonBase;
}
class GameManager;
class Model;
class UIPanelOKBox;

/// The shop's information and purchase panel: a model's title, description and price, its
/// stats from its template (speed against the catalogue's, its skill with the skill's icon and
/// how often it works), and for a model not owned a buy button that asks the confirmation box
/// and then pays the price in gold. A model the player owns is the one equipped (browsing onto
/// it chose it). Where the gold does not reach the price a note says how much is missing and
/// leads to the lobby's gold video. The content leaves it active and out of view so that it is
/// wired before its first opening; opening brings it to the middle, closing puts it back.
class UIPanelModelInfo : public Brindle::UI::UIBaseOf<Model*> {
public:
    SF_COMPONENT(UIPanelModelInfo)

    /// The price when the gold does not reach it, and otherwise.
    static constexpr sf::ui::Color kPriceTooHighColor{1.0f, 0.0f, 0.0f, 1.0f};
    static constexpr sf::ui::Color kPriceColor{1.0f, 1.0f, 1.0f, 1.0f};

    /// How the panel shows a skill.
    struct SkillLook {
        SkillManager::SkillType skill = SkillManager::SkillType::None;
        std::string name;      ///< "SPRINT"
        std::string icon;      ///< a glyph: "\u26A1"
        std::string cooldown;  ///< how often it works: "ONCE A RACE"
        sf::ui::Color color{1.0f, 1.0f, 1.0f, 1.0f};
    };

    /// Raised after a purchase.
    sf::Event<> onBuy;
    sf::Ref<sf::ui::Text> textTitle;
    sf::Ref<sf::ui::Text> textDescription;
    sf::Ref<sf::ui::Text> textPrice;
    sf::Ref<Brindle::UI::UIButtonBase> btnClose;
    sf::Ref<Brindle::UI::UIButtonBase> btnBuy;
    sf::Ref<UIPanelOKBox> panelOKBox;
    sf::Ref<sf::ui::RectTransform> panelRect;
    glm::vec2 originPosition{0.0f};
    // Optional: the stats.
    sf::Ref<sf::ui::Text> textSpeed;
    /// Filled by the speed between the slowest model's (less a tenth) and the fastest's.
    sf::Ref<sf::ui::Image> speedBar;
    sf::Ref<sf::ui::Text> textSkill;
    sf::Ref<sf::ui::Text> textSkillIcon;
    sf::Ref<sf::ui::Text> textCooldown;
    std::vector<SkillLook> skillLooks;
    /// Optional: shown when the gold does not reach the price of a model not owned, with what
    /// is missing ("150 MORE GOLD NEEDED") and a button to the lobby's gold video.
    sf::Ref<sf::Node> notEnoughGold;
    sf::Ref<sf::ui::Text> textNotEnoughGold;
    sf::Ref<Brindle::UI::UIButtonBase> btnGetGold;
    /// Over the buy button while the gold does not reach the price (optional).
    sf::Ref<sf::Node> buyOutOfReach;
    sf::Ref<GameManager> gameManager;
    /// The model shown; none while closed.
    sf::Ref<Model> selected;

    ~UIPanelModelInfo() override;

    /// Wires the buttons and the box's confirmation, and records where the content put it.
    void Awake() override;

    using UIBaseOf::Open;
    /// Shows `model`; the buy button only when the player does not own it, the price red when
    /// the gold does not reach it (decided here, not while the panel stays open).
    void Open(Model* model) override;
    void Close() override;

    /// The buy button: asks for the confirmation when the model can be bought, else nothing.
    void BuyRequest();
    /// The box's OK: pays and registers the model if it still can be bought, then closes the
    /// box and the panel.
    void Confirm();

private:
    /// A model is shown, the player does not own it and the gold reaches its price.
    bool CanBuy() const;
    void ShowStats(const Model& model);
    /// Closes the panel for the lobby's gold panel.
    void GetGold();
    void Unwire();

    struct Wiring {
        sf::ListenerId close = 0;
        sf::ListenerId buy = 0;
        sf::ListenerId ok = 0;
        sf::ListenerId gold = 0;
    };
    sf::FreshOnCopy<Wiring> wiring;
};
