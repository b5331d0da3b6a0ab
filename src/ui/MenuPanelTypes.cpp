/*
 * Describes the menu panels to the type registry, so that content files can name the panels and
 * fill their members. Every registration is a chain: a type name, the base it builds on, then
 * pairs of a quoted field name and a pointer to the member that receives the value. The two option
 * panels share one helper for their common fields and then add their own. Only descriptions are
 * made here; no panel is created.
 */
#include "ui/MenuPanelTypes.h"

#include "platform/resources/TypeRegistry.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "ui/UIBoxOpener.h"
#include "ui/UIPanelControls.h"
#include "ui/UIPanelGameClear.h"
#include "ui/UIPanelGameOption.h"
#include "ui/UIPanelGameOver.h"
#include "ui/UIPanelOKBox.h"
#include "ui/UIPanelOption.h"
#include "ui/UIPanelStageInfo.h"
#include "ui/UITutorial.h"

namespace {

/// The fields the match's and the lobby's options share.
template <class T>
void AddOptionPanelFields(sf::TypeBuilder<T>& builder) {
    // The word `template` is needed because the builder's type depends on T; without it the
    // compiler would read the `<` after Base as less-than. T must have a member under each name
    // used below, or the instantiation for that panel does not compile. Required() marks the field
    // just before it, so the first seven must be given, while the controls and tutorial entries
    // may be left out.
    builder.template Base<Brindle::UI::UIBase>()
        .Field("bgmVolumeBar", &T::bgmVolumeBar)
        .Required()
        .Field("textBGMVolume", &T::textBGMVolume)
        .Required()
        .Field("effectVolumeBar", &T::effectVolumeBar)
        .Required()
        .Field("textEffectVolume", &T::textEffectVolume)
        .Required()
        .Field("btnPanelExit", &T::btnPanelExit)
        .Required()
        .Field("btnGameExit", &T::btnGameExit)
        .Required()
        .Field("panelGameExitOKBox", &T::panelGameExitOKBox)
        .Required()
        .Field("btnControls", &T::btnControls)
        .Field("panelControls", &T::panelControls)
        .Field("btnHowToPlay", &T::btnHowToPlay)
        .Field("tutorial", &T::tutorial);
}

}  // namespace

// The quoted names are the ones content files use, while the member pointers are checked by the
// compiler. Renaming a member therefore needs only its pointer changed here; changing a quoted
// name also means changing the content that uses it.
void RegisterMenuPanelTypes(sf::TypeRegistry& registry) {
    using Brindle::UI::UIBase;
    // The panels cannot work without the widgets they name.
    registry.Component<UIPanelStageInfo>("UIPanelStageInfo")
        .Base<UIBase>()
        .Field("textStageIndex", &UIPanelStageInfo::textStageIndex)
        .Required()
        .Field("textStageTitle", &UIPanelStageInfo::textStageTitle)
        .Required()
        .Field("textReward", &UIPanelStageInfo::textReward)
        .Required()
        .Field("btnLeft", &UIPanelStageInfo::btnLeft)
        .Required()
        .Field("btnRight", &UIPanelStageInfo::btnRight)
        .Required()
        .Field("btnPanelExit", &UIPanelStageInfo::btnPanelExit)
        .Required()
        .Field("btnGameStart", &UIPanelStageInfo::btnGameStart)
        .Required();
    // Only the reward text, the exit and advertisement buttons and the box opener must be given.
    // The times, the notes and the retry and next buttons are optional, so code that uses them has
    // to expect a layout without them.
    registry.Component<UIPanelGameClear>("UIPanelGameClear")
        .Base<UIBase>()
        .Field("textReward", &UIPanelGameClear::textReward)
        .Required()
        .Field("btnExit", &UIPanelGameClear::btnExit)
        .Required()
        .Field("btnAdsReward", &UIPanelGameClear::btnAdsReward)
        .Required()
        .Field("boxOpener", &UIPanelGameClear::boxOpener)
        .Required()
        .Field("textTime", &UIPanelGameClear::textTime)
        .Field("textBest", &UIPanelGameClear::textBest)
        .Field("newBest", &UIPanelGameClear::newBest)
        .Field("adsNote", &UIPanelGameClear::adsNote)
        .Field("textAdsNote", &UIPanelGameClear::textAdsNote)
        .Field("btnRetry", &UIPanelGameClear::btnRetry)
        .Field("btnNext", &UIPanelGameClear::btnNext);
    // The close button is the one widget a layout must have. Each setting is a pair, a button or
    // slider and its text, and both halves are optional on their own.
    registry.Component<UIPanelControls>("UIPanelControls")
        .Base<UIBase>()
        .Field("btnClose", &UIPanelControls::btnClose)
        .Required()
        .Field("btnLeftHanded", &UIPanelControls::btnLeftHanded)
        .Field("textLeftHanded", &UIPanelControls::textLeftHanded)
        .Field("btnJoystickFixed", &UIPanelControls::btnJoystickFixed)
        .Field("textJoystickFixed", &UIPanelControls::textJoystickFixed)
        .Field("btnReducedMotion", &UIPanelControls::btnReducedMotion)
        .Field("textReducedMotion", &UIPanelControls::textReducedMotion)
        .Field("btnVibration", &UIPanelControls::btnVibration)
        .Field("textVibration", &UIPanelControls::textVibration)
        .Field("joystickSizeBar", &UIPanelControls::joystickSizeBar)
        .Field("textJoystickSize", &UIPanelControls::textJoystickSize)
        .Field("buttonSizeBar", &UIPanelControls::buttonSizeBar)
        .Field("textButtonSize", &UIPanelControls::textButtonSize);
    // A lost match needs just the exit button; unlike the clear panel, this one has no reward
    // widgets, and its texts and the retry button are optional.
    registry.Component<UIPanelGameOver>("UIPanelGameOver")
        .Base<UIBase>()
        .Field("btnExit", &UIPanelGameOver::btnExit)
        .Required()
        .Field("textCause", &UIPanelGameOver::textCause)
        .Field("textTip", &UIPanelGameOver::textTip)
        .Field("textDistance", &UIPanelGameOver::textDistance)
        .Field("textTime", &UIPanelGameOver::textTime)
        .Field("textBest", &UIPanelGameOver::textBest)
        .Field("btnRetry", &UIPanelGameOver::btnRetry);
    {
        // The builder is kept in a variable because the helper takes it by non-const reference and
        // more fields are chained on afterwards. The braces end its scope, so the next block can
        // use the same name.
        auto panel = registry.Component<UIPanelGameOption>("UIPanelGameOption");
        AddOptionPanelFields(panel);
        panel.Field("runningNote", &UIPanelGameOption::runningNote)
            .Field("pausedNote", &UIPanelGameOption::pausedNote);
    }
    {
        // Same steps as above, with T now UIPanelOption: the shared fields come first, then the
        // ghost button and its text, both optional.
        auto panel = registry.Component<UIPanelOption>("UIPanelOption");
        AddOptionPanelFields(panel);
        panel.Field("btnGhost", &UIPanelOption::btnGhost)
            .Field("textGhost", &UIPanelOption::textGhost);
    }
}
