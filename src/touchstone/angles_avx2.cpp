// Magnitudes and angles to complex values four at a time, for processors
// with AVX2. This file alone is compiled for them; the reader calls it only
// where the processor has the instructions. The operations are those of
// cosSinDegrees in the same order (no fused multiply-adds), so the values are
// the same to the bit.
#include "angles.h"

#include <immintrin.h>

namespace smith::touchstone::detail {

using namespace angle;

std::size_t fromMagnitudeAngleAvx2(const double *pairs, std::size_t count, std::complex<double> *out)
{
    const auto set = [](double v) { return _mm256_set1_pd(v); };
    const auto add = [](__m256d a, __m256d b) { return _mm256_add_pd(a, b); };
    const auto sub = [](__m256d a, __m256d b) { return _mm256_sub_pd(a, b); };
    const auto mul = [](__m256d a, __m256d b) { return _mm256_mul_pd(a, b); };
    const __m256d sign = set(-0.0);
    std::size_t k = 0;
    for (; k + 4 <= count; k += 4) {
        // Pairs 0 and 1 in the first load, 2 and 3 in the second: taken
        // apart within each half, the lanes hold pairs 0, 2, 1 and 3, and put
        // together the same way they give them back in their order.
        const __m256d p0 = _mm256_loadu_pd(pairs + 2 * k), p1 = _mm256_loadu_pd(pairs + 2 * k + 4);
        const __m256d mag = _mm256_unpacklo_pd(p0, p1), deg = _mm256_unpackhi_pd(p0, p1);
        double *o = reinterpret_cast<double *>(out + k);
        if (_mm256_movemask_pd(_mm256_cmp_pd(_mm256_andnot_pd(sign, deg), set(1e9), _CMP_LE_OQ)) != 0xF) {
            // A very large angle, or not a number: each pair alone.
            for (std::size_t j = 0; j < 4; ++j) {
                double c, s;
                cosSinDegrees(pairs[2 * (k + j) + 1], c, s);
                o[2 * j] = pairs[2 * (k + j)] * c;
                o[2 * j + 1] = pairs[2 * (k + j)] * s;
            }
            continue;
        }
        if (_mm256_movemask_pd(_mm256_cmp_pd(deg, _mm256_setzero_pd(), _CMP_EQ_OQ)) == 0xF) {
            // Every angle zero: a cosine of one and a sine of zero.
            const __m256d im = mul(mag, _mm256_setzero_pd());
            _mm256_storeu_pd(o, _mm256_unpacklo_pd(mag, im));
            _mm256_storeu_pd(o + 4, _mm256_unpackhi_pd(mag, im));
            continue;
        }
        // The whole quarter turns q sit in the low bits of t, q mod 4 in the
        // lowest two.
        const __m256d t = add(mul(deg, set(1.0 / 90)), set(whole));
        const __m256d q = sub(t, set(whole));
        const __m256d x = mul(sub(deg, mul(q, set(90))), set(radiansPerDegree));
        const __m256d z = mul(x, x), w = mul(z, z);
        const __m256d sr
            = add(add(set(S2), mul(z, add(set(S3), mul(z, set(S4))))), mul(mul(z, w), add(set(S5), mul(z, set(S6)))));
        const __m256d sine = add(x, mul(mul(z, x), add(set(S1), mul(z, sr))));
        const __m256d cr = add(mul(z, add(set(C1), mul(z, add(set(C2), mul(z, set(C3)))))),
            mul(mul(w, w), add(set(C4), mul(z, add(set(C5), mul(z, set(C6)))))));
        const __m256d hz = mul(set(0.5), z), cw = sub(set(1.0), hz);
        const __m256d cosine = add(cw, add(sub(sub(set(1.0), cw), hz), mul(z, cr)));
        // 1 and 3 swap the two, 1 and 2 negate the cosine, 2 and 3 the sine.
        const __m256i qi = _mm256_castpd_si256(t);
        const auto bit = [](__m256i v, long long b) {
            const __m256i m = _mm256_set1_epi64x(b);
            return _mm256_castsi256_pd(_mm256_cmpeq_epi64(_mm256_and_si256(v, m), m));
        };
        const __m256d swap = bit(qi, 1), negateSin = bit(qi, 2);
        const __m256d negateCos = bit(_mm256_add_epi64(qi, _mm256_set1_epi64x(1)), 2);
        __m256d c = _mm256_blendv_pd(cosine, sine, swap);
        __m256d s = _mm256_blendv_pd(sine, cosine, swap);
        c = add(_mm256_xor_pd(c, _mm256_and_pd(negateCos, sign)), set(0.0));
        s = add(_mm256_xor_pd(s, _mm256_and_pd(negateSin, sign)), set(0.0));
        const __m256d re = mul(mag, c), im = mul(mag, s);
        _mm256_storeu_pd(o, _mm256_unpacklo_pd(re, im));
        _mm256_storeu_pd(o + 4, _mm256_unpackhi_pd(re, im));
    }
    return k;
}

} // namespace smith::touchstone::detail
