/*
 * Turns a preset index into a window state or into a fraction of the screen, applied to height and
 * width alike.
 */
#include "properties/SizePresets.h"

#include <cmath>

namespace {
int32_t presetDimension(int index, float screen) {
    float quotient = 0;
    switch (index) {
    case 1:
        quotient = screen / 3.0f;
        break;
    case 2:
        // Two fifths of the screen: 11520 twips give 23040 / 5 = 4608.
        quotient = (screen + screen) / 5.0f;
        break;
    case 3:
        quotient = screen / 2.0f;
        break;
    case 4:
        quotient = (screen + screen) / 3.0f;
        break;
    default:
        return 0;
    }
    // nearbyint rounds in the current rounding mode, to nearest with ties to even by default.
    return int32_t(std::nearbyint(quotient));
}
} // namespace

SizePreset sizePreset(int index, float screenHeightTwips, float screenWidthTwips) {
    SizePreset p;
    p.minimised = index == 0;
    p.maximised = index == 5;
    // An index outside 0 to 5 leaves all three flags false and both dimensions 0.
    p.hasSize = index >= 1 && index <= 4;
    if (p.hasSize) {
        p.height = presetDimension(index, screenHeightTwips);
        p.width = presetDimension(index, screenWidthTwips);
    }
    return p;
}
