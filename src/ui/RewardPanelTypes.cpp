/*
 * Describes the reward panels, the box opener and the look of the reward box to the type registry.
 * The gold panel and the bonus offer must each name a box opener, which is registered here as a
 * component of its own. Some types also publish methods by name, so that content can refer to them
 * as well as to fields.
 */
#include "ui/RewardPanelTypes.h"

#include "platform/anim/Animator.h"
#include "platform/resources/TypeRegistry.h"
#include "platform/ui/Text.h"
#include "ui/UIBonusReward.h"
#include "ui/UIBoxOpener.h"
#include "ui/UIPanelGoldADS.h"
#include "ui/UIPanelRewardBoxADS.h"
#include "ui/UIRewardBoxLook.h"

void RegisterRewardPanelTypes(sf::TypeRegistry& registry) {
    using Brindle::UI::UIBase;
    // A filled boxAEC is not enough for an opener: CheckObject also hands the registry a test of
    // the whole object, which returns the result of MissingClipEvents.
    registry.Component<UIBoxOpener>("UIBoxOpener")
        .Base<UIBase>()
        .Field("boxAEC", &UIBoxOpener::boxAEC)
        .Required()
        .CheckObject([](const UIBoxOpener& opener) { return opener.MissingClipEvents(); });
    registry.Component<UIPanelGoldADS>("UIPanelGoldADS")
        .Base<UIBase>()
        .Field("btnPanelExit", &UIPanelGoldADS::btnPanelExit)
        .Required()
        .Field("btnWatch", &UIPanelGoldADS::btnWatch)
        .Required()
        .Field("boxOpener", &UIPanelGoldADS::boxOpener)
        .Required();
    // Unlike the gold panel, this one is registered without UIBase as its base, and its own Open
    // and Close are published by name.
    registry.Component<UIPanelRewardBoxADS>("UIPanelRewardBoxADS")
        .Field("btnExit", &UIPanelRewardBoxADS::btnExit)
        .Required()
        .Method("Open", &UIPanelRewardBoxADS::Open)
        .Method("Close", &UIPanelRewardBoxADS::Close);
    registry.Component<UIBonusReward>("UIBonusReward")
        .Field("btnBonusReward", &UIBonusReward::btnBonusReward)
        .Required()
        .Field("btnWatch", &UIBonusReward::btnWatch)
        .Required()
        .Field("textRemainingTime", &UIBonusReward::textRemainingTime)
        .Required()
        .Field("panelRewardBoxADS", &UIBonusReward::panelRewardBoxADS)
        .Required()
        .Field("boxOpener", &UIBonusReward::boxOpener)
        .Required()
        .Method("Close", &UIBonusReward::Close);
    // No field here is Required, so a box may be built from only some of these parts.
    registry.Component<UIRewardBoxLook>("UIRewardBoxLook")
        .Field("animator", &UIRewardBoxLook::animator)
        .Field("backdrop", &UIRewardBoxLook::backdrop)
        .Field("body", &UIRewardBoxLook::body)
        .Field("lid", &UIRewardBoxLook::lid)
        .Field("shadow", &UIRewardBoxLook::shadow)
        .Field("glow", &UIRewardBoxLook::glow)
        .Field("banner", &UIRewardBoxLook::banner)
        .Field("coins", &UIRewardBoxLook::coins)
        .Field("dropHeight", &UIRewardBoxLook::dropHeight);
}
