#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace Brindle::UI {
class UIBase;
}
class UIPanelGoldADS;
class UIPanelOption;
class UIPanelStageInfo;

/// Shows at most one of the lobby's panels at a time: options ("option"), gold for an
/// advertisement ("gold-ads") and the stage choice ("stage"). Pressing a panel's button again
/// while it is shown hides it.
class UIPanelController : public sf::Component {
public:
    SF_COMPONENT(UIPanelController)

    sf::Ref<UIPanelOption> panelOption;
    sf::Ref<UIPanelGoldADS> panelGoldADS;
    sf::Ref<UIPanelStageInfo> panelStageInfo;
    /// The panel opened last through Open (it may have closed itself since).
    sf::Ref<Brindle::UI::UIBase> current;
    std::string currentID;

    /// Hides the options panel once the first frame has been drawn.
    void Start() override;

    /// Opens the panel with that id, closing the one shown; the panel shown is closed instead
    /// when it is the one named. An unknown or empty id does nothing.
    void Open(const std::string& name);
    /// Closes the panel opened last.
    void Close();

    /// The panel of an id, or null.
    Brindle::UI::UIBase* Find(const std::string& name) const;

private:
    sf::Routine CloseOptionAfterFirstFrame();
};
