/*
 * Describes three components and one struct to the type registry under string names, so that
 * content files can fill their fields and call their methods by those names. A component's
 * description is one chained call: its name, then its fields bound by member pointer, then its
 * methods, with Required() qualifying the field just before it. The strings are what content
 * refers to, so renaming a C++ member leaves content intact only while its string stays as it is.
 */
#include "ui/ShopTypes.h"

#include "platform/resources/TypeRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "presentation/LobbyPlayer.h"
#include "ui/UIModelSelector.h"
#include "ui/UIPanelModelInfo.h"
#include "ui/UIPanelOKBox.h"
#include "ui/framework/CanvasGroupController.h"
#include "ui/framework/UIButtonBase.h"

// Fields without Required() are accepted when content leaves them empty, so the code that uses
// them has to cope with an empty reference.
void RegisterShopTypes(sf::TypeRegistry& registry) {
    // The screens cannot work without the widgets they name. The lobby's play button comes
    // from the scene that puts the selector in the lobby, the stand from the scene itself.
    registry.Component<UIPanelOKBox>("UIPanelOKBox")
        .Field("onOK", &UIPanelOKBox::onOK)
        .Field("onExit", &UIPanelOKBox::onExit)
        .Field("btnExit", &UIPanelOKBox::btnExit)
        .Required()
        .Field("btnOK", &UIPanelOKBox::btnOK)
        .Required()
        .Field("panelRect", &UIPanelOKBox::panelRect)
        .Method("Open", &UIPanelOKBox::Open)
        .Method("Close", &UIPanelOKBox::Close);
    using Look = UIPanelModelInfo::SkillLook;
    // Registered ahead of the panel that uses it. The nested type's name is spelled with a dot,
    // not with the C++ scope operator.
    registry.Struct<Look>("UIPanelModelInfo.SkillLook")
        .Field("skill", &Look::skill)
        .Field("name", &Look::name)
        .Field("icon", &Look::icon)
        .Field("cooldown", &Look::cooldown)
        .Field("color", &Look::color);
    // Unlike the other two components here, this one names UIBase as its registered base. The
    // title, description, price, both buttons and the confirmation box are required; the speed,
    // skill, cooldown and gold-shortage widgets may be absent.
    registry.Component<UIPanelModelInfo>("UIPanelModelInfo")
        .Base<Brindle::UI::UIBase>()
        .Field("onBuy", &UIPanelModelInfo::onBuy)
        .Field("textTitle", &UIPanelModelInfo::textTitle)
        .Required()
        .Field("textDescription", &UIPanelModelInfo::textDescription)
        .Required()
        .Field("textPrice", &UIPanelModelInfo::textPrice)
        .Required()
        .Field("btnClose", &UIPanelModelInfo::btnClose)
        .Required()
        .Field("btnBuy", &UIPanelModelInfo::btnBuy)
        .Required()
        .Field("panelOKBox", &UIPanelModelInfo::panelOKBox)
        .Required()
        .Field("textSpeed", &UIPanelModelInfo::textSpeed)
        .Field("speedBar", &UIPanelModelInfo::speedBar)
        .Field("textSkill", &UIPanelModelInfo::textSkill)
        .Field("textSkillIcon", &UIPanelModelInfo::textSkillIcon)
        .Field("textCooldown", &UIPanelModelInfo::textCooldown)
        .Field("skillLooks", &UIPanelModelInfo::skillLooks)
        .Field("notEnoughGold", &UIPanelModelInfo::notEnoughGold)
        .Field("textNotEnoughGold", &UIPanelModelInfo::textNotEnoughGold)
        .Field("btnGetGold", &UIPanelModelInfo::btnGetGold)
        .Field("buyOutOfReach", &UIPanelModelInfo::buyOutOfReach)
        .Method("BuyRequest", &UIPanelModelInfo::BuyRequest);
    // Both arrows need their button and their canvas group. The equipped mark, the start button's
    // object and the lobby player may stay empty.
    registry.Component<UIModelSelector>("UIModelSelector")
        .Field("btnLeft", &UIModelSelector::btnLeft)
        .Required()
        .Field("btnRight", &UIModelSelector::btnRight)
        .Required()
        .Field("leftCanvasGroup", &UIModelSelector::leftCanvasGroup)
        .Required()
        .Field("rightCanvasGroup", &UIModelSelector::rightCanvasGroup)
        .Required()
        .Field("btnModelInfo", &UIModelSelector::btnModelInfo)
        .Required()
        .Field("textTitle", &UIModelSelector::textTitle)
        .Required()
        .Field("notPossessedModel", &UIModelSelector::notPossessedModel)
        .Required()
        .Field("equippedModel", &UIModelSelector::equippedModel)
        .Field("panelModelInfo", &UIModelSelector::panelModelInfo)
        .Required()
        .Field("gameStartButtonObject", &UIModelSelector::gameStartButtonObject)
        .Field("lobbyPlayer", &UIModelSelector::lobbyPlayer);
}
