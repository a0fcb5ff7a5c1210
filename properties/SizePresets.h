#pragma once
// The six size presets of a note window, computed from the screen size in twips.
#include <cstdint>

struct SizePreset {
    bool minimised = false;
    bool maximised = false;
    bool hasSize = false; // Tiny to Large carry a height and a width
    int32_t height = 0;
    int32_t width = 0;
};

// The preset of `index` (0 Minimised, 1 Tiny, 2 Small, 3 Medium, 4 Large, 5 Maximised) on a
// screen of the given size. Each dimension is worked out in single precision (Small and Large
// add the dimension to itself before dividing) and rounded half to even. The results are kept
// in 32 bits: in 16 bits Large would overflow from 3,277 px on.
SizePreset sizePreset(int index, float screenHeightTwips, float screenWidthTwips);
