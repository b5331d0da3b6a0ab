#include "app/GameTypes.h"

#include "app/GameManager.h"
#include "match/Ingame.h"
#include "match/MatchTypes.h"
#include "platform/audio/AudioTypes.h"
#include "platform/resources/TypeRegistry.h"
#include "platform/ui/UITypes.h"
#include "presentation/PresentationTypes.h"
#include "runners/RunnerTypes.h"
#include "ui/RewardPanelTypes.h"
#include "ui/ScreenTypes.h"
#include "ui/framework/UIFrameworkTypes.h"

void RegisterGameTypes(sf::TypeRegistry& registry) {
    sf::RegisterAudioTypes(registry);
    sf::ui::RegisterUITypes(registry);
    Brindle::UI::RegisterUIFrameworkTypes(registry);
    registry.Component<GameManager>("GameManager");
    RegisterMatchTypes(registry);
    RegisterRunnerTypes(registry);
    RegisterPresentationTypes(registry);
    RegisterScreenTypes(registry);
    RegisterRewardPanelTypes(registry);
}
