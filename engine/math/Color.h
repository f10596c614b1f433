// Colours: Color3B (node colour), Color4B (8-bit RGBA), Color4F (float RGBA).
// Conversions between them round to the nearest 8-bit value.
#pragma once

#include <cstdint>

namespace engine {

// Holds colours as bytes or floats and converts between the forms with explicit constructors.
// Bytes become floats by dividing by 255, and floats return through detail::toByte, which clamps
// and rounds. The types refer to one another, so they are declared ahead and the conversions that
// need a later type are defined after all three.
struct Color4B;
struct Color4F;

struct Color3B {
    uint8_t r = 0, g = 0, b = 0;

    constexpr Color3B() = default;
    constexpr Color3B(uint8_t rr, uint8_t gg, uint8_t bb) : r(rr), g(gg), b(bb) {}
    // Alpha is discarded, not multiplied into the channels.
    explicit Color3B(const Color4B& c);
    explicit Color3B(const Color4F& c);

    constexpr bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    constexpr bool operator!=(const Color3B& o) const { return !(*this == o); }
    bool equals(const Color3B& o) const { return *this == o; }

    static const Color3B WHITE, YELLOW, BLUE, GREEN, RED, MAGENTA, BLACK, ORANGE, GRAY;
};

struct Color4B {
    // A default colour is fully transparent, unlike the BLACK constant, whose alpha is 255.
    uint8_t r = 0, g = 0, b = 0, a = 0;

    constexpr Color4B() = default;
    constexpr Color4B(uint8_t rr, uint8_t gg, uint8_t bb, uint8_t aa)
        : r(rr), g(gg), b(bb), a(aa) {}
    // Three-channel colours carry no alpha, so the result is opaque unless the caller passes one.
    constexpr explicit Color4B(const Color3B& c, uint8_t aa = 255)
        : r(c.r), g(c.g), b(c.b), a(aa) {}
    explicit Color4B(const Color4F& c);

    constexpr bool operator==(const Color4B& o) const {
        return r == o.r && g == o.g && b == o.b && a == o.a;
    }
    constexpr bool operator!=(const Color4B& o) const { return !(*this == o); }

    static const Color4B WHITE, YELLOW, BLUE, GREEN, RED, MAGENTA, BLACK, ORANGE, GRAY;
};

struct Color4F {
    // The range is not enforced on construction; values outside it are kept until a conversion to
    // bytes clamps them.
    float r = 0, g = 0, b = 0, a = 0;  // each 0-1

    constexpr Color4F() = default;
    constexpr Color4F(float rr, float gg, float bb, float aa) : r(rr), g(gg), b(bb), a(aa) {}
    // The alpha is already a float and is stored as given, while the channels are divided by 255.
    constexpr explicit Color4F(const Color3B& c, float aa = 1.0f)
        : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(aa) {}
    // Converting back restores the same bytes: 127 becomes about 0.498, which scales to 127 again,
    // and rounding absorbs the small float error.
    constexpr explicit Color4F(const Color4B& c)
        : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}

    // Compares floats exactly, so nearly equal colours count as different.
    constexpr bool operator==(const Color4F& o) const {
        return r == o.r && g == o.g && b == o.b && a == o.a;
    }
    constexpr bool operator!=(const Color4F& o) const { return !(*this == o); }

    static const Color4F WHITE, YELLOW, BLUE, GREEN, RED, MAGENTA, BLACK, ORANGE, GRAY;
};

namespace detail {
// Float channel (0-1, clamped) to the nearest 8-bit value.
constexpr uint8_t toByte(float v) {
    // v is positive here, so adding a half rounds to nearest.
    return v <= 0.0f ? 0
           : v >= 1.0f
               ? 255
               : static_cast<uint8_t>(v * 255.0f + 0.5f);  // NOLINT(bugprone-incorrect-roundings)
}
}  // namespace detail

inline Color3B::Color3B(const Color4B& c) : r(c.r), g(c.g), b(c.b) {}
// Each channel is clamped on its own, so 1.5 becomes 255 and -0.2 becomes 0 without affecting the
// others.
inline Color3B::Color3B(const Color4F& c)
    : r(detail::toByte(c.r)), g(detail::toByte(c.g)), b(detail::toByte(c.b)) {}
inline Color4B::Color4B(const Color4F& c)
    : r(detail::toByte(c.r)),
      g(detail::toByte(c.g)),
      b(detail::toByte(c.b)),
      a(detail::toByte(c.a)) {}

// The constants are defined here because a class is incomplete inside its own body; inline lets
// every including source file share one definition.
inline const Color3B Color3B::WHITE{255, 255, 255};
inline const Color3B Color3B::YELLOW{255, 255, 0};
inline const Color3B Color3B::BLUE{0, 0, 255};
inline const Color3B Color3B::GREEN{0, 255, 0};
inline const Color3B Color3B::RED{255, 0, 0};
inline const Color3B Color3B::MAGENTA{255, 0, 255};
inline const Color3B Color3B::BLACK{0, 0, 0};
inline const Color3B Color3B::ORANGE{255, 127, 0};
inline const Color3B Color3B::GRAY{166, 166, 166};

inline const Color4B Color4B::WHITE{255, 255, 255, 255};
inline const Color4B Color4B::YELLOW{255, 255, 0, 255};
inline const Color4B Color4B::BLUE{0, 0, 255, 255};
inline const Color4B Color4B::GREEN{0, 255, 0, 255};
inline const Color4B Color4B::RED{255, 0, 0, 255};
inline const Color4B Color4B::MAGENTA{255, 0, 255, 255};
inline const Color4B Color4B::BLACK{0, 0, 0, 255};
inline const Color4B Color4B::ORANGE{255, 127, 0, 255};
inline const Color4B Color4B::GRAY{166, 166, 166, 255};

inline const Color4F Color4F::WHITE{1, 1, 1, 1};
inline const Color4F Color4F::YELLOW{1, 1, 0, 1};
inline const Color4F Color4F::BLUE{0, 0, 1, 1};
inline const Color4F Color4F::GREEN{0, 1, 0, 1};
inline const Color4F Color4F::RED{1, 0, 0, 1};
inline const Color4F Color4F::MAGENTA{1, 0, 1, 1};
inline const Color4F Color4F::BLACK{0, 0, 0, 1};
// 0.5 converts to 128 (127.5 plus a half), while the byte versions of ORANGE hold 127, so a
// converted value does not compare equal to them.
inline const Color4F Color4F::ORANGE{1, 0.5f, 0, 1};
// 0.65 scales to 165.75 and rounds to 166, matching the byte versions of GRAY.
inline const Color4F Color4F::GRAY{0.65f, 0.65f, 0.65f, 1};

}  // namespace engine
