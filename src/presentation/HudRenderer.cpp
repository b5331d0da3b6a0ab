/*
 * Paints one frame of the HUD from a HudView and a HudLayout, keeping no state between calls.
 * DrawHud runs the part painters in a fixed order, later ones covering earlier ones, and each
 * painter decides from the view whether it has anything to draw. Sizes derive from the layout's
 * rectangles or its scale, so the drawing grows with the screen. Animations are computed from the
 * elapsed seconds in the view. Each clip or opacity pushed is popped within the same function.
 */
#include "presentation/HudRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Canvas2D.h"
#include "presentation/HudLayout.h"

namespace {

using sf::Color;
using sf::Rect;
using sf::Rgba8;

const Color kPanel(0.06f, 0.07f, 0.12f, 0.62f);
const Color kWhite(1.0f);
const Color kInk(0.05f, 0.05f, 0.08f, 1.0f);
const Color kRed = Rgba8(236, 58, 48);
const Color kGreen = Rgba8(72, 214, 96);
const Color kYellow = Rgba8(250, 204, 60);
const Color kAttack = Rgba8(238, 96, 52);
const Color kSkill = Rgba8(64, 148, 240);
const Color kGold = Rgba8(252, 196, 48);

constexpr const char* kAttackIcon = "\xE2\x9A\x94";  // crossed swords
constexpr const char* kSkillIcon = "\xE2\x9A\xA1";   // lightning
constexpr const char* kStar = "\xE2\x98\x85";

// Multiplies the alpha already there rather than replacing it, so a translucent colour gets
// fainter still.
Color WithAlpha(Color c, float a) {
    c.a *= a;
    return c;
}

Color Dim(const Color& c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

// Blends alpha along with the colour channels; t outside 0..1 gives one of the two ends.
Color Mix(const Color& a, const Color& b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

sf::TextStyle Text(float size, const Color& color, bool bold = true, float outline = 0.0f) {
    sf::TextStyle s;
    s.font = bold ? sf::FontStyle::Bold : sf::FontStyle::Regular;
    s.size = size;
    s.color = color;
    s.align = sf::TextAlign::Center;
    s.valign = sf::TextVAlign::Middle;
    s.outline = outline;
    s.outlineColor = kInk;
    return s;
}

// A negative d grows the rectangle, which DrawGauge uses for its frame.
Rect Inset(const Rect& r, float d) {
    return {r.x + d, r.y + d, r.width - 2 * d, r.height - 2 * d};
}

void DrawSurvivors(sf::Canvas2D& c, const HudLayout& l, const HudView& v) {
    const Rect& r = l.survivors;
    c.FillRect(r, kPanel, r.height * 0.5f);
    // A little runner: head over shoulders.
    const float u = r.height;
    const glm::vec2 icon{r.x + u * 0.55f, r.y + u * 0.5f};
    c.FillCircle({icon.x, icon.y - u * 0.17f}, u * 0.13f, kWhite);
    c.FillRect({icon.x - u * 0.2f, icon.y + u * 0.0f, u * 0.4f, u * 0.27f}, kWhite, u * 0.12f);
    // At scale 1 the 250 x 110 panel puts the text box 104.5 from the left and makes it 129 wide,
    // leaving 16.5 free on the right.
    const Rect text{r.x + u * 0.95f, r.y, r.width - u * 1.1f, r.height};
    c.DrawText(v.survivorText, text, Text(l.Scaled(64), kWhite));
}

void DrawClock(sf::Canvas2D& c, const HudLayout& l, const HudView& v) {
    const Rect& r = l.clock;
    c.FillRect(r, kPanel, l.Scaled(34));
    // The test reads the text, not a time: "00:09" turns red, "00:10" stays white, and before the
    // start the clock is white whatever it says.
    Color color = kWhite;
    // The last ten seconds turn red.
    if (v.raceStarted && v.clockText.size() == 5 && v.clockText.compare(0, 3, "00:") == 0 &&
        v.clockText[3] == '0')
        color = kRed;
    c.DrawText(v.clockText, Inset(r, l.Scaled(6)), Text(l.Scaled(84), color));
}

void Lamp(sf::Canvas2D& c, glm::vec2 at, float radius, const Color& color, bool lit) {
    if (lit) {
        // The halo goes down first so the lamp covers its middle. At scale 1 the lamp radius is
        // 130 * 0.34 = 44.2 and the halo's 64.1, just inside the panel's half height of 65.
        c.FillCircle(at, radius * 1.45f, WithAlpha(color, 0.35f));
        c.FillCircle(at, radius, color);
        c.FillCircle({at.x - radius * 0.3f, at.y - radius * 0.3f}, radius * 0.28f,
                     Color(1, 1, 1, 0.55f));
    } else {
        c.FillCircle(at, radius, Dim(color, 0.28f));
    }
    c.StrokeCircle(at, radius, Color(0, 0, 0, 0.6f), radius * 0.1f);
}

void DrawLights(sf::Canvas2D& c, const HudLayout& l, const HudView& v) {
    const Rect& r = l.lights;
    c.FillRect(r, Color(0.08f, 0.08f, 0.1f, 0.85f), r.height * 0.5f);
    const float radius = r.height * 0.34f;
    const float y = r.y + r.height * 0.5f;
    Lamp(c, {r.x + r.width * 0.27f, y}, radius, kRed, v.redLight);
    Lamp(c, {r.x + r.width * 0.73f, y}, radius, kGreen, v.greenLight);
}

void DrawGauge(sf::Canvas2D& c, const HudLayout& l, const HudView& v) {
    if (!v.gaugeShown)
        return;
    const Rect& r = l.gauge;
    const float g = std::clamp(v.gauge, 0.0f, 1.0f);
    c.FillRect(Inset(r, -l.Scaled(5)), Color(0, 0, 0, 0.55f), r.height);
    // Two blends that meet at yellow when g is 0.5, so the colour does not jump: 0.75 is halfway
    // from yellow to green, 0.25 halfway from red to yellow.
    const Color fill =
        g > 0.5f ? Mix(kYellow, kGreen, (g - 0.5f) * 2.0f) : Mix(kRed, kYellow, g * 2.0f);
    // Clipping the full bar, rather than drawing a narrower one, keeps its rounded left end the
    // same shape at any fill.
    c.PushClip({r.x, r.y, r.width * g, r.height});
    c.FillRect(r, fill, r.height * 0.5f);
    c.PopClip();
}

void DrawRedWarning(sf::Canvas2D& c, const HudLayout& l, const HudView& v) {
    if (!v.redLight || v.sinceRedLight < 0.0f || v.finished)
        return;
    // The screen's edges glow red; the warning pulses.
    const glm::vec2 s = l.screenSize();
    const float edge = l.Scaled(26);
    const Color glow = WithAlpha(kRed, 0.28f);
    c.FillRect({0, 0, s.x, edge}, glow);
    c.FillRect({0, s.y - edge, s.x, edge}, glow);
    // The side strips stop short of the top and bottom ones; overlapping translucent strips would
    // make the corners darker.
    c.FillRect({0, edge, edge, s.y - 2 * edge}, glow);
    c.FillRect({s.x - edge, edge, edge, s.y - 2 * edge}, glow);
    // Opacity swings between 0.5 and 1, starting at 1, about once every 0.79 seconds.
    const float pulse = 0.75f + 0.25f * std::cos(v.sinceRedLight * 8.0f);
    // The text starts at 1.35 times its size and shrinks to normal in the first quarter second.
    const float pop = 1.0f + 0.35f * std::max(0.0f, 1.0f - v.sinceRedLight * 4.0f);
    c.PushOpacity(pulse);
    c.DrawText("DON'T MOVE!", l.warning, Text(l.Scaled(76) * pop, kRed, true, l.Scaled(7)));
    c.PopOpacity();
}

void DrawCountdown(sf::Canvas2D& c, const HudLayout& l, const HudView& v) {
    if (!v.raceStarted) {
        if (v.countdownText.empty())
            return;
        // One or two characters count as a number and get the large size; a word such as "Ready"
        // needs the smaller one to fit.
        const bool number = v.countdownText.size() <= 2;
        c.DrawText(v.countdownText, l.countdown,
                   Text(l.Scaled(number ? 300 : 170), v.countdownColor, true, l.Scaled(12)));
        return;
    }
    if (v.sinceStart < 0.0f || v.sinceStart >= 1.0f)
        return;
    const float t = v.sinceStart;
    // Fades slowly at first: halfway through the second the opacity is still 0.75 and the text is
    // 1.125 times its size.
    c.PushOpacity(1.0f - t * t);
    c.DrawText("GO!", l.countdown,
               Text(l.Scaled(300) * (1.0f + 0.25f * t), kGreen, true, l.Scaled(12)));
    c.PopOpacity();
}

void RoundButton(sf::Canvas2D& c, const HudLayout& l, const Rect& r, const Color& color,
                 bool pressed, const char* icon, const char* label) {
    const glm::vec2 at = r.centre();
    // Only the drawing shrinks when pressed. HitTest works from the layout's rectangle, so the
    // touch area stays put under the finger.
    const float radius = 0.5f * std::min(r.width, r.height) * (pressed ? 0.93f : 1.0f);
    c.FillCircle({at.x, at.y + l.Scaled(8)}, radius, Color(0, 0, 0, 0.35f));
    c.FillCircle(at, radius, pressed ? Dim(color, 0.8f) : color);
    c.FillCircle({at.x, at.y - radius * 0.08f}, radius * 0.82f,
                 WithAlpha(Mix(color, kWhite, 0.18f), 1.0f));
    c.StrokeCircle(at, radius, kWhite, l.Scaled(7));
    // The icon's box is centred 0.3 radius above the middle and the label's 0.475 below it; the
    // boxes overlap slightly, but the centred text keeps them apart.
    c.DrawText(icon, Rect{at.x - radius, at.y - radius * 0.95f, 2 * radius, radius * 1.3f},
               Text(radius * 0.8f, kWhite, false, l.Scaled(3)));
    c.DrawText(label, Rect{at.x - radius, at.y + radius * 0.2f, 2 * radius, radius * 0.55f},
               Text(radius * 0.28f, kWhite, true, l.Scaled(3)));
}

void Padlock(sf::Canvas2D& c, glm::vec2 at, float size) {
    const Rect body{at.x - size * 0.5f, at.y - size * 0.1f, size, size * 0.75f};
    // The clip leaves only the upper part of the ring as the shackle. It ends 0.05 of the size
    // below the body's top edge, so the body, drawn next, hides the cut.
    c.PushClip({at.x - size, at.y - size, 2 * size, size * 0.95f});
    c.StrokeCircle({at.x, at.y - size * 0.12f}, size * 0.32f, kWhite, size * 0.13f);
    c.PopClip();
    c.FillRect(body, kWhite, size * 0.12f);
    c.FillCircle({at.x, at.y + size * 0.22f}, size * 0.1f, kInk);
}

void DrawButtons(sf::Canvas2D& c, const HudLayout& l, const HudView& v) {
    if (!v.buttonsShown || v.finished)
        return;
    RoundButton(c, l, l.attack, kAttack, v.attackPressed, kAttackIcon, "ATTACK");
    const float fill = std::clamp(v.attackFill, 0.0f, 1.0f);
    if (fill > 0.0f) {
        // The cooldown overlay drains from the top as the attack recharges.
        const Rect& r = l.attack;
        const float radius = 0.5f * std::min(r.width, r.height);
        // Shows the lowest share of the disc: with a fill of 0.25 on a 290-unit button, the top
        // 217.5 units are clear and the bottom 72.5 are dark.
        c.PushClip({r.x, r.y + r.height * (1.0f - fill), r.width, r.height * fill});
        c.FillCircle(r.centre(), radius, Color(0.05f, 0.05f, 0.08f, 0.62f));
        c.PopClip();
        if (v.attackCooldownLeft > 0.0f) {
            // Rounded up so that 0.2 seconds left reads 1 and a running cooldown does not show 0.
            const int seconds = static_cast<int>(std::ceil(v.attackCooldownLeft));
            c.DrawText(std::to_string(seconds), r, Text(radius * 0.9f, kWhite, true, l.Scaled(5)));
        }
    }

    const Color skill =
        v.skillLocked ? Mix(kSkill, Color(0.45f, 0.47f, 0.52f, 1.0f), 0.75f) : kSkill;
    // A locked skill does not react visibly to a press.
    RoundButton(c, l, l.skill, skill, v.skillPressed && !v.skillLocked, kSkillIcon, "SKILL");
    if (v.skillLocked) {
        // A padlock badge on the rim; the button stays readable under it.
        const Rect& r = l.skill;
        const float radius = 0.5f * std::min(r.width, r.height);
        // At scale 1 the button's radius is 105 and the badge's centre lies about 116 from its
        // middle, up and to the right. The badge's own radius of 37.8 makes it straddle the rim.
        const glm::vec2 badge{r.x + r.width - radius * 0.22f, r.y + radius * 0.22f};
        c.FillCircle(badge, radius * 0.36f, kInk);
        c.StrokeCircle(badge, radius * 0.36f, kWhite, l.Scaled(4));
        Padlock(c, {badge.x, badge.y + radius * 0.02f}, radius * 0.34f);
    }
}

void DrawJoystick(sf::Canvas2D& c, const HudLayout& l, const HudView& v) {
    if (v.finished)
        return;
    // Wider than the knob's travel by 0.35 of the knob: 150 + 23.1 = 173.1 at scale 1. A fully
    // pushed knob still overhangs the ring.
    const float ring = l.joystickRadius + l.knobRadius * 0.35f;
    if (!v.joystickHeld) {
        if (v.raceStarted) {
            // A faint ring shows where to steer.
            c.StrokeCircle(l.joystickRest, ring, Color(1, 1, 1, 0.22f), l.Scaled(6));
            c.FillCircle(l.joystickRest, l.knobRadius, Color(1, 1, 1, 0.16f));
        }
        return;
    }
    c.FillCircle(v.joystickCenter, ring, Color(0, 0, 0, 0.22f));
    c.StrokeCircle(v.joystickCenter, ring, Color(1, 1, 1, 0.75f), l.Scaled(7));
    c.FillCircle(v.joystickKnob, l.knobRadius, Color(1, 1, 1, 0.85f));
    c.StrokeCircle(v.joystickKnob, l.knobRadius, Color(0.2f, 0.2f, 0.25f, 0.6f), l.Scaled(4));
}

void DrawBanner(sf::Canvas2D& c, const HudLayout& l, const HudView& v) {
    if (v.result == HudView::Result::None)
        return;
    const bool won = v.result == HudView::Result::GameClear;
    // The banner is fully in after 0.35 seconds. The screen veil is drawn outside the pushed
    // opacity, so it applies t to its own alpha.
    const float t = std::clamp(v.sinceResult / 0.35f, 0.0f, 1.0f);
    const glm::vec2 s = l.screenSize();
    c.FillRect({0, 0, s.x, s.y}, Color(0, 0, 0, 0.35f * t));
    c.PushOpacity(t);
    const Rect& r = l.banner;
    const Color panel = won ? Rgba8(255, 236, 160, 240) : Rgba8(60, 16, 20, 235);
    const Color edge = won ? kGold : kRed;
    c.FillRect(r, panel, l.Scaled(48));
    c.StrokeRect(r, edge, l.Scaled(10), l.Scaled(48));
    const Rect title{r.x, r.y + r.height * 0.12f, r.width, r.height * 0.5f};
    const Rect sub{r.x, r.y + r.height * 0.6f, r.width, r.height * 0.28f};
    if (won) {
        c.DrawText(std::string(kStar) + " STAGE CLEAR! " + kStar, title,
                   Text(l.Scaled(84), kGold, true, l.Scaled(7)));
        c.DrawText(v.stageText + " complete", sub, Text(l.Scaled(56), Rgba8(90, 60, 20)));
    } else {
        c.DrawText("GAME OVER", title, Text(l.Scaled(120), kRed, true, l.Scaled(8)));
        c.DrawText(v.stageText, sub, Text(l.Scaled(56), Rgba8(240, 200, 200)));
    }
    c.PopOpacity();
}

}  // namespace

void DrawHud(sf::Canvas2D& canvas, const HudLayout& layout, const HudView& view) {
    // A scale of 0 comes from a screen without area; there is nothing to draw on.
    if (layout.scale() <= 0.0f)
        return;
    // The red glow goes first so that panels and buttons stay readable over it. The banner goes
    // last because its veil has to darken all the rest.
    DrawRedWarning(canvas, layout, view);
    DrawSurvivors(canvas, layout, view);
    DrawClock(canvas, layout, view);
    DrawLights(canvas, layout, view);
    DrawGauge(canvas, layout, view);
    DrawJoystick(canvas, layout, view);
    DrawButtons(canvas, layout, view);
    DrawCountdown(canvas, layout, view);
    DrawBanner(canvas, layout, view);
}
