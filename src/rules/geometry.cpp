#include "rules/geometry.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>

namespace {

// The C libraries of the platforms differ in the last bit of their sinf, cosf
// and atanf, and a bit is enough to move a hit many frames later. So the
// rules compute their own: the nearest single-precision value of each, from
// double arithmetic alone, which every platform rounds alike.

// The smallest slope whose arctangent, rounded to single precision and turned
// into degrees as the rules turn it, truncates to 1, 2, ... 90 degrees.
constexpr float kWholeDegreeSlopes[] = {
    0x1.1dfbdap-6f, 0x1.1e122ap-5f, 0x1.ad5314p-5f, 0x1.1e6b94p-4f, 0x1.665a82p-4f, 0x1.ae81c6p-4f, 0x1.f6ecf2p-4f,
    0x1.1fd3ep-3f, 0x1.445f1p-3f, 0x1.691e1ep-3f, 0x1.8e1744p-3f, 0x1.b350dap-3f, 0x1.d8d16cp-3f, 0x1.fe9faep-3f,
    0x1.126146p-2f, 0x1.25a094p-2f, 0x1.391176p-2f, 0x1.4cb7cp-2f, 0x1.60976ap-2f, 0x1.74b49cp-2f, 0x1.8913a6p-2f,
    0x1.9db90cp-2f, 0x1.b2a986p-2f, 0x1.c7ea06p-2f, 0x1.dd7fc2p-2f, 0x1.f3702cp-2f, 0x1.04e084p-1f, 0x1.103c38p-1f,
    0x1.1bce64p-1f, 0x1.279a74p-1f, 0x1.33a402p-1f, 0x1.3feeep-1f, 0x1.4c7f28p-1f, 0x1.59592cp-1f, 0x1.66819ap-1f,
    0x1.73fd62p-1f, 0x1.81d1d4p-1f, 0x1.9004aap-1f, 0x1.9e9cp-1f, 0x1.ad9e76p-1f, 0x1.bd1326p-1f, 0x1.cd01cp-1f,
    0x1.dd729cp-1f, 0x1.ee6ec2p-1f, 0x1.fffffcp-1f, 0x1.091884p+0f, 0x1.1286c2p+0f, 0x1.1c5118p+0f, 0x1.267e8ap+0f,
    0x1.3116c4p+0f, 0x1.3c2236p+0f, 0x1.47aa4p+0f, 0x1.53b936p+0f, 0x1.605a8ep+0f, 0x1.6d9b1ap+0f, 0x1.7b891ep+0f,
    0x1.8a3494p+0f, 0x1.99af82p+0f, 0x1.aa0e36p+0f, 0x1.bb67aep+0f, 0x1.cdd614p+0f, 0x1.e1774cp+0f, 0x1.f66d9ep+0f,
    0x1.06705ap+1f, 0x1.127f32p+1f, 0x1.1f7e22p+1f, 0x1.2d8c8cp+1f, 0x1.3ccfap+1f, 0x1.4d738ap+1f, 0x1.5fad54p+1f,
    0x1.73bd2cp+1f, 0x1.89f188p+1f, 0x1.a2ab42p+1f, 0x1.be638ep+1f, 0x1.ddb3cep+1f, 0x1.00b0ap+2f, 0x1.1536e4p+2f,
    0x1.2d189cp+2f, 0x1.494052p+2f, 0x1.6af63cp+2f, 0x1.941474p+2f, 0x1.c7622cp+2f, 0x1.049e78p+3f, 0x1.307592p+3f,
    0x1.6dc2dep+3f, 0x1.c99ee6p+3f, 0x1.314c3ap+4f, 0x1.ca2de8p+4f, 0x1.ca519ap+5f, 0x1.c3c4e6p+22f,
};

// pi / 2 in three pieces of 33 bits, so that a whole multiple of each up to
// 2^20 is exact, and what is left beyond them.
constexpr double kHalfPiHigh = 0x1.921fb544p+0;
constexpr double kHalfPiMiddle = 0x1.0b4611a6p-34;
constexpr double kHalfPiLow = 0x1.3198a2ep-69;
constexpr double kHalfPiRest = 0x1.b839a252049c1p-104;
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;

// Taylor series to the 22nd power: beyond pi / 4 their next terms lie far
// below a double's last bit. Their coefficients, highest power first.
constexpr double kSineTerms[] = {-1.0 / 51090942171709440000.0, 1.0 / 121645100408832000.0,
                                 -1.0 / 355687428096000.0,      1.0 / 1307674368000.0,
                                 -1.0 / 6227020800.0,           1.0 / 39916800.0,
                                 -1.0 / 362880.0,               1.0 / 5040.0,
                                 -1.0 / 120.0,                  1.0 / 6.0};
constexpr double kCosineTerms[] = {-1.0 / 1124000727777607680000.0, 1.0 / 2432902008176640000.0,
                                   -1.0 / 6402373705728000.0,       1.0 / 20922789888000.0,
                                   -1.0 / 87178291200.0,            1.0 / 479001600.0,
                                   -1.0 / 3628800.0,                1.0 / 40320.0,
                                   -1.0 / 720.0,                    1.0 / 24.0};

// The series' tail in the square of the angle, by Horner's rule.
template <std::size_t kTerms>
double seriesTail(const double (&terms)[kTerms], double r2) {
    double sum = terms[0];
    for (std::size_t term = 1; term < kTerms; ++term) sum = sum * r2 + terms[term];
    return sum;
}

double sineNearZero(double r) {
    const double r2 = r * r;
    return r - r * r2 * seriesTail(kSineTerms, r2);
}

double cosineNearZero(double r) {
    const double r2 = r * r;
    return 1.0 - r2 * 0.5 + r2 * r2 * seriesTail(kCosineTerms, r2);
}

struct Reduced {
    double rest;   // within pi / 4 of zero
    int quarters;  // the whole quarter turns taken off, modulo 4
};

Reduced reduceByQuarterTurns(float radians) {
    const double x = radians;
    const double quarters = std::floor(x * kTwoOverPi + 0.5);
    const double rest = ((x - quarters * kHalfPiHigh) - quarters * kHalfPiMiddle) - quarters * kHalfPiLow;
    const auto whole = static_cast<std::int64_t>(quarters);
    return {rest - quarters * kHalfPiRest, static_cast<int>(((whole % 4) + 4) % 4)};
}

float radiansOf(int degrees) { return static_cast<float>(degrees) * kRadiansPerDegree; }

}  // namespace

int wholeDegreesOfSlope(float slope) {
    const float rising = std::fabs(slope);
    const auto degrees = static_cast<int>(
        std::upper_bound(std::begin(kWholeDegreeSlopes), std::end(kWholeDegreeSlopes), rising) -
        std::begin(kWholeDegreeSlopes));
    return slope < 0.0f ? -degrees : degrees;
}

float sineOf(int degrees) {
    const Reduced turn = reduceByQuarterTurns(radiansOf(degrees));
    const double sine[] = {sineNearZero(turn.rest), cosineNearZero(turn.rest), -sineNearZero(turn.rest),
                           -cosineNearZero(turn.rest)};
    return static_cast<float>(sine[turn.quarters]);
}

float cosineOf(int degrees) {
    const Reduced turn = reduceByQuarterTurns(radiansOf(degrees));
    const double cosine[] = {cosineNearZero(turn.rest), -sineNearZero(turn.rest), -cosineNearZero(turn.rest),
                             sineNearZero(turn.rest)};
    return static_cast<float>(cosine[turn.quarters]);
}

int angleBetween(int x1, int y1, int x2, int y2) {
    // Wide differences: points far outside the field must not overflow.
    const std::int64_t dy = static_cast<std::int64_t>(y1) - y2;  // up is positive
    const std::int64_t dx = static_cast<std::int64_t>(x2) - x1;
    if (dx == 0) {
        if (dy > 0) return 90;
        if (dy < 0) return 270;
        return 0;  // coinciding points: no direction, take the rightward one
    }
    const float slope = static_cast<float>(dy) / static_cast<float>(dx);
    const int degrees = wholeDegreesOfSlope(slope);
    if (dx < 0) return degrees + 180;
    if (dy < 0) return degrees + 360;
    return degrees;
}

int distanceBetween(int x1, int y1, int x2, int y2) {
    const double dx = static_cast<double>(static_cast<std::int64_t>(x2) - x1);
    const double dy = static_cast<double>(static_cast<std::int64_t>(y2) - y1);
    return static_cast<int>(std::sqrt(dx * dx + dy * dy));
}

IntPoint pointAt(int originX, int originY, int distance, int degrees) {
    const float length = static_cast<float>(distance);
    const float offsetX = cosineOf(degrees) * length;
    const float offsetY = -(sineOf(degrees) * length);
    return {originX + static_cast<int>(offsetX), originY + static_cast<int>(offsetY)};
}

double screenRadians(int degrees) { return -static_cast<double>(degrees) * kRadiansPerDegreeForDrawing; }
