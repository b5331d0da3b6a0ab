#pragma once
#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/ui/RectTransform.h"

namespace sf::ui {

/// How a canvas turns its reference resolution into screen pixels.
enum class CanvasScaleMode {
    /// The whole reference area fits on the screen (the smaller of the two ratios); the canvas
    /// grows along the other side, so nothing laid out for the reference falls off screen.
    Expand = 0,
    /// The reference area covers the screen (the larger ratio); the canvas is cut on one side.
    Shrink = 1,
    /// Between the width's ratio (0) and the height's (1), by `matchWidthOrHeight`.
    MatchWidthOrHeight = 2,
};

/// The root of a tree of widgets drawn over the 3D view and given pointers. It covers the whole
/// screen; its layout is authored for `referenceResolution` and scaled to the screen, so a
/// resized window or one of other proportions keeps every widget in reach (anchors spread
/// them apart). Canvases with a higher `sortOrder` draw on top and take pointers first. A
/// canvas inside another canvas's tree is part of that canvas, laid out in it, unless it
/// overrides the sorting: it then draws (and takes pointers) at its own `sortOrder` among the
/// root canvases, above what follows it in its parent's tree (a modal box over a screen whose
/// later parts are added by others).
class Canvas : public Component {
public:
    SF_COMPONENT(Canvas)

    /// Canvas units of the screen the layout was made for (portrait phone by default).
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    CanvasScaleMode scaleMode = CanvasScaleMode::Expand;
    /// 0 scales by the width, 1 by the height (MatchWidthOrHeight only).
    float matchWidthOrHeight = 0.0f;
    int sortOrder = 0;
    /// A nested canvas drawn at its own sortOrder rather than in its parent's order.
    bool overrideSorting = false;

    /// Screen pixels per canvas unit on a screen of that size (an empty screen counts as the
    /// reference resolution).
    float ScaleFactor(glm::vec2 screenSize) const;
    /// The frame the canvas's widgets are laid out in: the whole screen at ScaleFactor.
    LayoutFrame RootFrame(glm::vec2 screenSize) const;
    /// Whether no canvas lies above this one in the tree.
    bool IsRootCanvas() const;
    /// Whether the canvas is drawn in its own place of the sort order: a root canvas, or a
    /// nested one that overrides the sorting.
    bool IsSortingRoot() const { return overrideSorting || IsRootCanvas(); }

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace sf::ui
