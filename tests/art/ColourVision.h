// Colour arithmetic for the colour check: sRGB to linear light, the
// simulation of the three dichromacies (Machado, Oliveira and Fernandes
// 2009, severity 1, applied in linear RGB), CIE L*a*b* (D65) and the
// CIEDE2000 colour difference.
#pragma once

#include <array>
#include <string>

namespace colour {

using Rgb = std::array<double, 3>;  // linear light, 0..1
struct Lab {
    double L, a, b;
};

enum class Vision { Normal, Protanopia, Deuteranopia, Tritanopia };
const char* visionName(Vision v);

// One 8-bit sRGB component to linear light, and back (rounded, clamped).
double toLinear(int component);
int toSrgb(double linear);

// What a viewer with that vision sees instead of c (clamped to 0..1).
Rgb simulate(Vision v, const Rgb& c);

Lab toLab(const Rgb& c);

// The CIEDE2000 difference (kL = kC = kH = 1).
double deltaE2000(const Lab& x, const Lab& y);

// "#RRGGBB" of a linear colour.
std::string hex(const Rgb& c);

}  // namespace colour
