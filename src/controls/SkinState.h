// Which skin state a control draws for the window state it is in.
//
// Pure functions of the state, shared by the effect button, the slider and the toggle buttons so
// that the widgets only read their state and paint the index these give.
#pragma once

#include <array>

namespace qv7 {

// The window state bits that decide a skin state (the toolkit keeps more).
struct WindowStates {
    bool hover = false;
    bool pushed = false;
    bool checked = false;
    bool disabled = false;
};

// Four-state skins (normal, hover, pushed, disabled): disabled wins over pushed or checked, which
// win over hover.
int ButtonSkinState(const WindowStates& states);

// Eight-state toggle skins: the four states above for unchecked (0..3), then for checked (4..7).
int ToggleSkinState(const WindowStates& states);

// The slider draws all its parts in one state: disabled, else dragging (pushed), else hover only
// while the pointer is on the thumb.
int SliderSkinState(bool disabled, bool dragging, bool thumbHovered);

// One stretched draw of a skin state.
struct SkinLayer {
    int state = 0;
    int alpha = 255;
};

// The effect button's own layer, painted under the image button's usual picture. `fadeAlpha` is
// the hover fade's progress (255 when no fade runs); `skinAlpha` the skin's own opacity. A playing
// button always shows the hover picture underneath, so the effect that sounds stays marked when
// the pointer is elsewhere. During a fade the picture cross-fades from normal to hover (or back).
struct Qv2ButtonLayers {
    std::array<SkinLayer, 2> layers{};
    int count = 0;
};
Qv2ButtonLayers EffectButtonOwnLayers(bool playing, int fadeAlpha, int skinAlpha,
                                      const WindowStates& states);

}  // namespace qv7
