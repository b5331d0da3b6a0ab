#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/FreshOnCopy.h"

namespace Brindle::UI {

/// A panel that can be opened and closed. It knows whether it is open, builds itself once on
/// its first opening (OnInitialize) and raises onOpen and onClose at the end of every opening
/// and closing. Showing, hiding or moving anything is the concrete panel's business.
class UIBase : public sf::Component {
public:
    SF_COMPONENT(UIBase)

    enum class State : int32_t {
        Closed = 0,
        Opened = 1,
        /// Busy: must not be opened again. Set only by subclasses or scene data.
        Working = 2,
    };

    /// Raised at the end of every opening (listeners in code or bound in scene data).
    sf::Event<> onOpen;
    /// Raised at the end of every closing.
    sf::Event<> onClose;
    State state = State::Closed;

    /// Marks the panel open, runs the one-time initialisation if it has not run, raises onOpen.
    virtual void Open();
    /// Marks the panel closed, raises onClose.
    virtual void Close();
    /// True unless the panel is Working.
    virtual bool IsOpenable();

protected:
    /// Builds the panel on its first opening; empty here.
    virtual void OnInitialize() {}

private:
    void Initialize();

    struct Built {
        bool isInitialize = false;
    };
    sf::FreshOnCopy<Built> built_;  ///< a copy has not been initialised yet
};

/// A panel opened with one to five arguments: `UIBaseOf<GameDifficultyData*>`. The base
/// version of Open(args...) ignores the arguments and calls Open(); a subclass overrides it,
/// calls it first (so that state, initialisation and onOpen happen) and then uses them.
template <class... Ts>
class UIBaseOf : public UIBase {
    static_assert(sizeof...(Ts) >= 1 && sizeof...(Ts) <= 5, "one to five arguments");

public:
    using UIBase::Open;
    virtual void Open(Ts... /*args*/) { Open(); }
};

}  // namespace Brindle::UI
