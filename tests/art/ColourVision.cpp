// Colour vision simulation and CIEDE2000.
#include "ColourVision.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace colour {

namespace {

// Colours pass through here as linear light: toLinear turns 8-bit sRGB components into it,
// simulate applies one 3x3 matrix per dichromacy to it, and toLab converts it for deltaE2000 to
// compare. toSrgb and hex lead back to 8-bit values for display. Nothing is stored between calls.
// Gamma-encoded values must go through toLinear first, because the matrices and the XYZ weights
// hold only for linear light.
constexpr double kPi = 3.14159265358979323846;

// Machado et al. 2009, Table 1, severity 1.0 (linear RGB).
constexpr double kProtan[3][3] = {{0.152286, 1.052583, -0.204868},
                                  {0.114503, 0.786281, 0.099216},
                                  {-0.003882, -0.048116, 1.051998}};
// Each row sums to 1 within rounding, here as in the other two matrices, so greys and white stay
// as they are.
constexpr double kDeutan[3][3] = {{0.367322, 0.860646, -0.227968},
                                  {0.280085, 0.672501, 0.047413},
                                  {-0.011820, 0.042940, 0.968881}};
constexpr double kTritan[3][3] = {{1.255528, -0.076749, -0.178779},
                                  {-0.078411, 0.930809, 0.147602},
                                  {0.004733, 0.691367, 0.303900}};

double degrees(double radians) {
    return radians * 180.0 / kPi;
}
double radians(double degrees) {
    return degrees * kPi / 180.0;
}

// The straight line takes over near black, where the cube root's slope grows without bound. Both
// branches give 6/29 at the threshold, and labF(0) = 4/29 makes L exactly 116 * 4/29 - 16 = 0.
double labF(double t) {
    constexpr double d = 6.0 / 29.0;
    return t > d * d * d ? std::cbrt(t) : t / (3 * d * d) + 4.0 / 29.0;
}

}  // namespace

const char* visionName(Vision v) {
    switch (v) {
        case Vision::Normal:
            return "normal";
        case Vision::Protanopia:
            return "protanopia";
        case Vision::Deuteranopia:
            return "deuteranopia";
        case Vision::Tritanopia:
            return "tritanopia";
    }
    return "?";
}

double toLinear(int component) {
    // Out-of-range input is clamped first, so 300 counts as 255 and gives 1.0.
    const double c = std::clamp(component, 0, 255) / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

int toSrgb(double linear) {
    const double c = std::clamp(linear, 0.0, 1.0);
    const double s = c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
    // Rounds to nearest where a bare cast would truncate: linear 0.5 encodes to about 187.52 and
    // becomes 188.
    return static_cast<int>(std::lround(s * 255));
}

Rgb simulate(Vision v, const Rgb& c) {
    const double(*m)[3] = nullptr;
    switch (v) {
        case Vision::Normal:
            return c;
        case Vision::Protanopia:
            m = kProtan;
            break;
        case Vision::Deuteranopia:
            m = kDeutan;
            break;
        case Vision::Tritanopia:
            m = kTritan;
            break;
    }
    Rgb out{};
    for (int i = 0; i < 3; ++i) {
        // Saturated colours can leave the range: pure red under protanopia gives blue -0.003882,
        // which becomes 0.
        out[i] = std::clamp(m[i][0] * c[0] + m[i][1] * c[1] + m[i][2] * c[2], 0.0, 1.0);
    }
    return out;
}

Lab toLab(const Rgb& c) {
    // Linear sRGB to XYZ (D65), then L*a*b* against the D65 white.
    const double x = 0.4124564 * c[0] + 0.3575761 * c[1] + 0.1804375 * c[2];
    const double y = 0.2126729 * c[0] + 0.7151522 * c[1] + 0.0721750 * c[2];
    const double z = 0.0193339 * c[0] + 0.1191920 * c[1] + 0.9503041 * c[2];
    // Dividing by the white point makes linear (1, 1, 1) come out as L = 100, a = b = 0.
    const double fx = labF(x / 0.95047), fy = labF(y / 1.0), fz = labF(z / 1.08883);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

double deltaE2000(const Lab& x, const Lab& y) {
    const double c1 = std::hypot(x.a, x.b), c2 = std::hypot(y.a, y.b);
    const double cMean7 = std::pow((c1 + c2) / 2, 7);
    // g nears 0.5 for greyish pairs and 0 for vivid ones, so a is stretched mainly near the
    // neutral axis.
    const double g = 0.5 * (1 - std::sqrt(cMean7 / (cMean7 + std::pow(25.0, 7))));
    const double a1 = (1 + g) * x.a, a2 = (1 + g) * y.a;
    const double cp1 = std::hypot(a1, x.b), cp2 = std::hypot(a2, y.b);
    auto hue = [](double b, double a) {
        if (a == 0 && b == 0) {
            return 0.0;
        }
        const double h = degrees(std::atan2(b, a));
        // atan2 gives -180..180; the shift makes it 0..360, so -90 becomes 270.
        return h < 0 ? h + 360 : h;
    };
    const double hp1 = hue(x.b, a1), hp2 = hue(y.b, a2);

    const double dL = y.L - x.L;
    const double dC = cp2 - cp1;
    double dh = 0;
    if (cp1 * cp2 != 0) {
        dh = hp2 - hp1;
        // Takes the short way round the circle: hues 350 and 10 differ by -340, which becomes 20.
        if (dh > 180) {
            dh -= 360;
        } else if (dh < -180) {
            dh += 360;
        }
    }
    const double dH = 2 * std::sqrt(cp1 * cp2) * std::sin(radians(dh / 2));

    const double lMean = (x.L + y.L) / 2;
    const double cpMean = (cp1 + cp2) / 2;
    // A grey has hue 0 from the lambda, so when either chroma is zero the plain sum is already the
    // other colour's hue and must not be halved.
    double hMean = hp1 + hp2;
    if (cp1 * cp2 != 0) {
        if (std::fabs(hp1 - hp2) <= 180) {
            hMean /= 2;
        } else {
            // Averages across the 0/360 seam: 350 and 10 give 0, not 180, and 30 and 250 give 320.
            hMean = hMean < 360 ? (hMean + 360) / 2 : (hMean - 360) / 2;
        }
    }
    const double t = 1 - 0.17 * std::cos(radians(hMean - 30)) +
                     0.24 * std::cos(radians(2 * hMean)) + 0.32 * std::cos(radians(3 * hMean + 6)) -
                     0.20 * std::cos(radians(4 * hMean - 63));
    const double dTheta = 30 * std::exp(-std::pow((hMean - 275) / 25, 2));
    const double cpMean7 = std::pow(cpMean, 7);
    const double rc = 2 * std::sqrt(cpMean7 / (cpMean7 + std::pow(25.0, 7)));
    const double sl = 1 + 0.015 * std::pow(lMean - 50, 2) / std::sqrt(20 + std::pow(lMean - 50, 2));
    const double sc = 1 + 0.045 * cpMean;
    const double sh = 1 + 0.015 * cpMean * t;
    // Couples the chroma and hue terms; dTheta fades quickly away from hue 275, so it matters
    // mainly for blues.
    const double rt = -std::sin(radians(2 * dTheta)) * rc;
    const double l = dL / sl, c = dC / sc, h = dH / sh;
    return std::sqrt(l * l + c * c + h * h + rt * c * h);
}

std::string hex(const Rgb& c) {
    // Holds "#", six digits and the terminating null; toSrgb keeps each component within two
    // digits.
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", toSrgb(c[0]), toSrgb(c[1]), toSrgb(c[2]));
    return text;
}

}  // namespace colour
