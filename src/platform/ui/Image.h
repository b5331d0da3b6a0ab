#pragma once
#include <string>

#include "platform/core/FreshOnCopy.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ImageFill.h"

namespace sf::ui {

enum class ImageType {
    Simple = 0,  ///< the whole rectangle
    Filled = 1,  ///< the part given by the fill settings
};

/// A coloured rectangle or circle, or a picture from the data folder tinted by `color`.
class Image : public Graphic {
public:
    SF_COMPONENT(Image)

    /// Resource path of a PNG picture (`<data>/<sprite>.png`); empty paints `shape`.
    std::string sprite;
    ImageShape shape = ImageShape::Rectangle;
    /// Canvas units, rectangles without a picture only.
    float cornerRadius = 0.0f;
    /// Canvas units; above 0 only an outline this wide is painted (shapes only).
    float border = 0.0f;

    /// Named so in content files too ("type" names the component there).
    ImageType imageType = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    /// 0..1 (values outside are clamped when drawn).
    float fillAmount = 1.0f;
    /// Radial fills: sweep clockwise on screen.
    bool fillClockwise = true;

    void SetFillAmount(float amount);
    /// A picture shown instead of `sprite` (button looks); empty: none.
    const std::string& overrideSprite() const { return state_.overrideSprite; }
    void SetOverrideSprite(const std::string& sprite) {
        if (state_.overrideSprite != sprite)  // set every frame by button looks: no copies
            state_.overrideSprite = sprite;
    }
    /// The picture drawn: the override, else `sprite`.
    const std::string& activeSprite() const;

    void Paint(UIPainter& painter, const LayoutFrame& frame, float alpha) const override;

private:
    struct State {
        std::string overrideSprite;
    };
    FreshOnCopy<State> state_;
};

}  // namespace sf::ui
