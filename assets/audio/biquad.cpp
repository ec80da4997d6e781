/*
 * Turns a response type, frequency, Q and gain into the five coefficients that Process applies to
 * each sample. The maths is done in double and stored as float. Set leaves the filter's memory
 * alone, so a running filter can be retuned without a restart; Reset clears it.
 */
#include "assets/audio/biquad.h"

#include <algorithm>
#include <cmath>

namespace ts {

void Biquad::Set(BiquadType type, float hz, float q, float sample_rate, float gain_db) {
    // Kept below half the sample rate, where sin(w) and with it alpha would reach zero. At 48000
    // Hz, a request for 30000 becomes 23520.
    const double f = std::clamp(static_cast<double>(hz), 10.0, 0.49 * sample_rate);
    const double w = 2.0 * M_PI * f / sample_rate;
    const double cw = std::cos(w);
    const double alpha = std::sin(w) / (2.0 * std::max(q, 0.05f));
    // Square root of the linear gain, hence 40 and not 20: Peak multiplies by it above and divides
    // below. For 6 dB, a is 1.41 and the centre gain 2.0.
    const double a = std::pow(10.0, gain_db / 40.0);
    double b0 = 1, b1 = 0, b2 = 0, a0 = 1, a1 = 0, a2 = 0;
    switch (type) {
        case BiquadType::Lowpass:
            b0 = (1 - cw) / 2, b1 = 1 - cw, b2 = (1 - cw) / 2;
            a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
            break;
        case BiquadType::Highpass:
            b0 = (1 + cw) / 2, b1 = -(1 + cw), b2 = (1 + cw) / 2;
            a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
            break;
        case BiquadType::Bandpass:
            b0 = alpha, b1 = 0, b2 = -alpha;
            a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
            break;
        case BiquadType::Notch:
            b0 = 1, b1 = -2 * cw, b2 = 1;
            a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
            break;
        case BiquadType::Peak:
            b0 = 1 + alpha * a, b1 = -2 * cw, b2 = 1 - alpha * a;
            a0 = 1 + alpha / a, a1 = -2 * cw, a2 = 1 - alpha / a;
            break;
        case BiquadType::LowShelf: {
            const double s = 2 * std::sqrt(a) * alpha;
            b0 = a * ((a + 1) - (a - 1) * cw + s), b1 = 2 * a * ((a - 1) - (a + 1) * cw);
            b2 = a * ((a + 1) - (a - 1) * cw - s);
            a0 = (a + 1) + (a - 1) * cw + s, a1 = -2 * ((a - 1) + (a + 1) * cw);
            a2 = (a + 1) + (a - 1) * cw - s;
            break;
        }
        // The low shelf mirrored: the cosine terms change sign.
        case BiquadType::HighShelf: {
            const double s = 2 * std::sqrt(a) * alpha;
            b0 = a * ((a + 1) + (a - 1) * cw + s), b1 = -2 * a * ((a - 1) + (a + 1) * cw);
            b2 = a * ((a + 1) + (a - 1) * cw - s);
            a0 = (a + 1) - (a - 1) * cw + s, a1 = 2 * ((a - 1) - (a + 1) * cw);
            a2 = (a + 1) - (a - 1) * cw - s;
            break;
        }
    }
    // Dividing by a0 here spares Process a division per sample.
    b0_ = static_cast<float>(b0 / a0);
    b1_ = static_cast<float>(b1 / a0);
    b2_ = static_cast<float>(b2 / a0);
    a1_ = static_cast<float>(a1 / a0);
    a2_ = static_cast<float>(a2 / a0);
}

}  // namespace ts
