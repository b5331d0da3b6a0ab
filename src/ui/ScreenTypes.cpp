/*
 * Describes the match HUD, the tutorial and the smaller screen helpers to the type registry, so
 * that content files can set them up. Fields tie a quoted name to a member, and Method entries
 * expose functions by name in the same way. Marks such as Required, Min, Above and Max qualify the
 * field they follow, so they must stay directly behind it when lines are moved.
 */
#include "ui/ScreenTypes.h"

#include "match/Ingame.h"
#include "platform/resources/TypeRegistry.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "ui/UIControlLayout.h"
#include "ui/UICountdownCallout.h"
#include "ui/UIGame.h"
#include "ui/UIPanelGameClear.h"
#include "ui/UIPanelGameOption.h"
#include "ui/UIPanelGameOver.h"
#include "ui/UIPulse.h"
#include "ui/UIRaceProgress.h"
#include "ui/UISaveNotice.h"
#include "ui/UISkill.h"
#include "ui/UITutorial.h"
#include "ui/UIVibration.h"

void RegisterScreenTypes(sf::TypeRegistry& registry) {
    // The screens cannot work without the widgets they name; the HUD's match may be left out
    // (it is then the match of the HUD's scene).
    registry.Component<UISkill>("UISkill")
        .Base<Brindle::UI::UIButtonBase>()
        .Field("imgLock", &UISkill::imgLock)
        .Required()
        .Method("Use", &UISkill::Use)
        .Method("Lock", &UISkill::Lock)
        .Method("UnLock", &UISkill::UnLock);
    // Besides the match, only the two ghost gap entries are optional. A HUD layout has to supply
    // the rest, including the game over, clear and option panels, even if it does not show them at
    // first.
    registry.Component<UIGame>("UIGame")
        .Field("ingame", &UIGame::ingame)
        .Field("joystick", &UIGame::joystick)
        .Required()
        .Field("textGameTime", &UIGame::textGameTime)
        .Required()
        .Field("textSurvivor", &UIGame::textSurvivor)
        .Required()
        .Field("redLight", &UIGame::redLight)
        .Required()
        .Field("greenLight", &UIGame::greenLight)
        .Required()
        .Field("greenLightGauge", &UIGame::greenLightGauge)
        .Required()
        .Field("imgAttackCoolTime", &UIGame::imgAttackCoolTime)
        .Required()
        .Field("btnOption", &UIGame::btnOption)
        .Required()
        .Field("btnAttack", &UIGame::btnAttack)
        .Required()
        .Field("btnSkill", &UIGame::btnSkill)
        .Required()
        .Field("panelGameOver", &UIGame::panelGameOver)
        .Required()
        .Field("panelGameClear", &UIGame::panelGameClear)
        .Required()
        .Field("panelOption", &UIGame::panelOption)
        .Required()
        .Field("ghostGap", &UIGame::ghostGap)
        .Field("textGhostGap", &UIGame::textGhostGap);

    using Step = UITutorial::Step;
    // The strings are what a tutorial step in content writes for its cue; a new enumerator needs a
    // line here before content can use it.
    registry.Enum<UITutorial::Cue>("UITutorial.Cue")
        .Value("Start", UITutorial::Cue::Start)
        .Value("GreenLight", UITutorial::Cue::GreenLight)
        .Value("RedLight", UITutorial::Cue::RedLight);
    // The three ways a step can end, again matched by string. The `until` field of a step takes
    // one of them.
    registry.Enum<UITutorial::Until>("UITutorial.Until")
        .Value("Seconds", UITutorial::Until::Seconds)
        .Value("Moved", UITutorial::Until::Moved)
        .Value("NextPhase", UITutorial::Until::NextPhase);
    // Two numbers of a step are bounded: count starts at 1, and seconds must be greater than 0 and
    // at most 60. Above(0) excludes zero itself, where Min would admit it. No field is Required,
    // so a step can give just the ones it needs.
    registry.Struct<Step>("UITutorial.Step")
        .Field("cue", &Step::cue)
        .Field("count", &Step::count)
        .Min(1)
        .Field("touch", &Step::touch)
        .Field("keys", &Step::keys)
        .Field("pad", &Step::pad)
        .Field("detail", &Step::detail)
        .Field("marker", &Step::marker)
        .Field("until", &Step::until)
        .Field("seconds", &Step::seconds)
        .Above(0)
        .Max(60);
    // The card and its done button must be given; the skip button, the prompt widgets and the
    // steps are optional, so a tutorial may consist of the card alone. Here idleSeconds uses
    // Min(0), which admits zero, unlike the seconds of a step. OpenCard and CloseCard are exposed
    // by name next to the fields.
    registry.Component<UITutorial>("UITutorial")
        .Field("card", &UITutorial::card)
        .Required()
        .Field("touchControls", &UITutorial::touchControls)
        .Field("keyControls", &UITutorial::keyControls)
        .Field("btnDone", &UITutorial::btnDone)
        .Required()
        .Field("btnSkip", &UITutorial::btnSkip)
        .Field("prompt", &UITutorial::prompt)
        .Field("textPrompt", &UITutorial::textPrompt)
        .Field("textDetail", &UITutorial::textDetail)
        .Field("steps", &UITutorial::steps)
        .Field("overRace", &UITutorial::overRace)
        .Field("idleSeconds", &UITutorial::idleSeconds)
        .Min(0)
        .Method("OpenCard", &UITutorial::OpenCard)
        .Method("CloseCard", &UITutorial::CloseCard);

    // All four entries are optional, so a layout can mirror some controls and scale others, or
    // leave a group out.
    registry.Component<UIControlLayout>("UIControlLayout")
        .Field("joystick", &UIControlLayout::joystick)
        .Field("mirrored", &UIControlLayout::mirrored)
        .Field("joystickScaled", &UIControlLayout::joystickScaled)
        .Field("buttonScaled", &UIControlLayout::buttonScaled);
    // The bar and the player's dot belong together and must both be given; the place text and the
    // rival's dot are extras.
    registry.Component<UIRaceProgress>("UIRaceProgress")
        .Field("bar", &UIRaceProgress::bar)
        .Required()
        .Field("playerDot", &UIRaceProgress::playerDot)
        .Required()
        .Field("textPlace", &UIRaceProgress::textPlace)
        .Field("rivalDot", &UIRaceProgress::rivalDot);
    // Burnt and hit each have their own length and strength, and none of the four must be given.
    registry.Component<UIVibration>("UIVibration")
        .Field("burntSeconds", &UIVibration::burntSeconds)
        .Field("burntStrength", &UIVibration::burntStrength)
        .Field("hitSeconds", &UIVibration::hitSeconds)
        .Field("hitStrength", &UIVibration::hitStrength);
    // Only the label is needed; the plate and the display time may be left out.
    registry.Component<UISaveNotice>("UISaveNotice")
        .Field("label", &UISaveNotice::label)
        .Required()
        .Field("plate", &UISaveNotice::plate)
        .Field("showSeconds", &UISaveNotice::showSeconds);

    // Looks of the screens.
    registry.Component<UIPulse>("UIPulse")
        .Field("period", &UIPulse::period)
        .Field("amount", &UIPulse::amount)
        .Field("pop", &UIPulse::pop)
        .Field("popTime", &UIPulse::popTime);
    // Both the source and the label must be given. The group and the three settings for the go
    // text, its colour and its duration are optional.
    registry.Component<UICountdownCallout>("UICountdownCallout")
        .Field("source", &UICountdownCallout::source)
        .Required()
        .Field("label", &UICountdownCallout::label)
        .Required()
        .Field("group", &UICountdownCallout::group)
        .Field("goText", &UICountdownCallout::goText)
        .Field("goColor", &UICountdownCallout::goColor)
        .Field("goSeconds", &UICountdownCallout::goSeconds);
}
