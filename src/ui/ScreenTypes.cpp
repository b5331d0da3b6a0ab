#include "ui/ScreenTypes.h"

#include "match/Ingame.h"
#include "platform/resources/TypeRegistry.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "ui/UICountdownCallout.h"
#include "ui/UIGame.h"
#include "ui/UIPanelGameClear.h"
#include "ui/UIPanelGameOption.h"
#include "ui/UIPanelGameOver.h"
#include "ui/UIPulse.h"
#include "ui/UISkill.h"

void RegisterScreenTypes(sf::TypeRegistry& registry) {
    registry.Component<UISkill>("UISkill")
        .Base<Brindle::UI::UIButtonBase>()
        .Field("imgLock", &UISkill::imgLock)
        .Method("Use", &UISkill::Use)
        .Method("Lock", &UISkill::Lock)
        .Method("UnLock", &UISkill::UnLock);
    registry.Component<UIPanelGameOver>("UIPanelGameOver")
        .Base<Brindle::UI::UIBase>()
        .Field("btnExit", &UIPanelGameOver::btnExit);
    registry.Component<UIPanelGameClear>("UIPanelGameClear")
        .Base<Brindle::UI::UIBase>()
        .Field("textReward", &UIPanelGameClear::textReward)
        .Field("btnExit", &UIPanelGameClear::btnExit);
    registry.Component<UIPanelGameOption>("UIPanelGameOption")
        .Base<Brindle::UI::UIBase>()
        .Field("btnPanelExit", &UIPanelGameOption::btnPanelExit)
        .Field("btnGameExit", &UIPanelGameOption::btnGameExit);
    registry.Component<UIGame>("UIGame")
        .Field("ingame", &UIGame::ingame)
        .Field("joystick", &UIGame::joystick)
        .Field("textGameTime", &UIGame::textGameTime)
        .Field("textSurvivor", &UIGame::textSurvivor)
        .Field("redLight", &UIGame::redLight)
        .Field("greenLight", &UIGame::greenLight)
        .Field("greenLightGauge", &UIGame::greenLightGauge)
        .Field("imgAttackCoolTime", &UIGame::imgAttackCoolTime)
        .Field("btnOption", &UIGame::btnOption)
        .Field("btnAttack", &UIGame::btnAttack)
        .Field("btnSkill", &UIGame::btnSkill)
        .Field("panelGameOver", &UIGame::panelGameOver)
        .Field("panelGameClear", &UIGame::panelGameClear)
        .Field("panelOption", &UIGame::panelOption);

    // Looks of the screens.
    registry.Component<UIPulse>("UIPulse")
        .Field("period", &UIPulse::period)
        .Field("amount", &UIPulse::amount)
        .Field("pop", &UIPulse::pop)
        .Field("popTime", &UIPulse::popTime);
    registry.Component<UICountdownCallout>("UICountdownCallout")
        .Field("source", &UICountdownCallout::source)
        .Field("label", &UICountdownCallout::label)
        .Field("group", &UICountdownCallout::group)
        .Field("goText", &UICountdownCallout::goText)
        .Field("goColor", &UICountdownCallout::goColor)
        .Field("goSeconds", &UICountdownCallout::goSeconds);
}
