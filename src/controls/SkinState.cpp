/*
 * Turns window states into skin indexes, and an effect button's hover fade into draw layers. The
 * four-state choice is made in one place; the toggle and slider mappings pass it adjusted states.
 * Nothing is kept between calls.
 */
#include "controls/SkinState.h"

namespace qv7 {

namespace {

constexpr int kStateNormal = 0;
constexpr int kStateHover = 1;
constexpr int kStatePushed = 2;
constexpr int kStateDisabled = 3;
constexpr int kCheckedOffset = 4;
constexpr int kNoFade = 255;

}  // namespace

int ButtonSkinState(const WindowStates& states) {
    if (states.disabled) {
        return kStateDisabled;
    }
    if (states.pushed || states.checked) {
        return kStatePushed;
    }
    return states.hover ? kStateHover : kStateNormal;
}

int ToggleSkinState(const WindowStates& states) {
    WindowStates unchecked = states;
    // The four-state choice would draw checked as pushed, so it is cleared here and added back as
    // an offset: checked and hovered gives 1 + 4 = 5.
    unchecked.checked = false;
    return ButtonSkinState(unchecked) + (states.checked ? kCheckedOffset : 0);
}

int SliderSkinState(bool disabled, bool dragging, bool thumbHovered) {
    return ButtonSkinState({.hover = thumbHovered, .pushed = dragging, .disabled = disabled});
}

Qv2ButtonLayers EffectButtonOwnLayers(bool playing, int fadeAlpha, int skinAlpha,
                                      const WindowStates& states) {
    Qv2ButtonLayers result;
    if (playing) {
        result.layers[0] = {kStateHover, skinAlpha};
        result.count = 1;
    } else if (fadeAlpha >= kNoFade) {
        result.layers[0] = {ButtonSkinState(states), skinAlpha};
        result.count = 1;
    } else {
        const int faded = (skinAlpha * fadeAlpha) >> 8;
        result.layers[0] = {kStateNormal, skinAlpha};
        // Hovered fades in, otherwise out: with skinAlpha 255 and fadeAlpha 128, faded is 127, so
        // the hover layer gets 127 or 128.
        result.layers[1] = {kStateHover, states.hover ? faded : skinAlpha - faded};
        result.count = 2;
    }
    return result;
}

}  // namespace qv7
