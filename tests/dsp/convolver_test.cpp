/*
 * Checks the three convolvers, which make builds by Kind, against qorvtest::convolve. It streams
 * whole blocks, blocks in pieces and interleaved buffers, and covers periodic blocks, empty
 * kernels and blocks, and the asserted contracts. The Basic and Apple Fourier transforms are
 * checked against qorvtest::dft in forward and inverse, complex and real form. The kernel and
 * block lengths are chosen on either side of the segment limit handed to each convolver.
 */
#include "dsp/appleconvolver.h"
#include "dsp/applefastfouriertransform.h"
#include "dsp/basicfastfouriertransform.h"
#include "dsp/convolver.h"
#include "dsp/fftconvolver.h"
#include "support/reference.h"

#include <gtest/gtest.h>

#include <complex>
#include <memory>
#include <string>
#include <vector>

namespace {

enum Kind { BASIC, APPLE, FFT };

std::unique_ptr<dsp::Convolver<double, double> > make(Kind kind, const std::vector<double>& h,
                                                      unsigned nMax)
{
    // An empty kernel goes in as a null pointer with length 0, the pair that the contract "0 ==
    // nKernelSamples || 0 != kernel" allows.
    const double* k = h.empty() ? 0 : h.data();
    const unsigned n = static_cast<unsigned>(h.size());
    switch (kind) {
    case BASIC:
        return std::unique_ptr<dsp::Convolver<double, double> >(
            new dsp::BasicConvolver<double, double>(k, n, nMax));
    case APPLE:
        return std::unique_ptr<dsp::Convolver<double, double> >(
            new dsp::AppleConvolver<double, double>(k, n, nMax));
    default:
        return std::unique_ptr<dsp::Convolver<double, double> >(
            new dsp::FftConvolver<double, double>(k, n, nMax));
    }
}

double maxAbs(const std::vector<double>& v)
{
    double m = 0.0;
    for (double x : v) {
        m = std::max(m, std::fabs(x));
    }
    return m;
}

} // namespace

// Streaming in pieces of arbitrary length must give the naive convolution of
// the whole signal, for every convolver, kernel length and block length.
TEST(Convolver, StreamingEqualsNaiveConvolution)
{
    const unsigned kernelLengths[] = {1, 2, 3, 11, 12, 31, 32, 33, 100, 1000, 2043, 2044, 2045};
    // 4095, 4096 and 4097 sit on either side of the 4096-sample segment limit given to make below,
    // and 10000 spans several segments.
    const unsigned blockLengths[] = {1, 11, 12, 4095, 4096, 4097, 10000};
    qorvtest::Noise noise(7);
    for (unsigned nK : kernelLengths) {
        const std::vector<double> h = noise.vector(nK);
        for (unsigned nX : blockLengths) {
            const std::vector<double> x = noise.vector(nX);
            std::vector<double> expected = qorvtest::convolve(x, h);
            // A streaming convolver gives one output per input, so the reference's tail beyond the
            // block is dropped.
            expected.resize(nX);
            // Makes the bound relative to the signal's size; the added 1 keeps it above zero for a
            // silent result.
            const double scale = maxAbs(expected) + 1.0;
            for (Kind kind : {BASIC, APPLE, FFT}) {
                SCOPED_TRACE("kernel " + std::to_string(nK) + " block " + std::to_string(nX)
                             + " kind " + std::to_string(kind));
                auto c = make(kind, h, 4096);
                // Whole block in one call, stride 2 in place inside an
                // interleaved buffer.
                std::vector<double> inter(2 * nX);
                for (unsigned i = 0; i < nX; ++i) {
                    inter[2 * i] = x[i];
                    // The odd slots belong to another channel and must come out untouched, proving
                    // that the convolver touches only every second sample.
                    inter[2 * i + 1] = 1234.0;
                }
                c->convolve(inter.data(), inter.data(), nX, 2, false);
                double err = 0.0;
                for (unsigned i = 0; i < nX; ++i) {
                    err = std::max(err, std::fabs(inter[2 * i] - expected[i]));
                    ASSERT_EQ(1234.0, inter[2 * i + 1]);
                }
                EXPECT_LT(err, 1e-11 * scale);

                // The same signal in arbitrary pieces after a reset.
                c->reset();
                std::vector<double> out(nX);
                unsigned pos = 0;
                // Piece lengths run from 1 to 977 to start and then up to 5003. For a kernel of 11
                // and a block of 4095, the first piece is 1 + 4172 % 977 = 265, then 1326, then
                // 1628, and the last piece is cut to what remains.
                unsigned piece = 1 + (nK * 7 + nX) % 977;
                while (pos < nX) {
                    const unsigned d = std::min(piece, nX - pos);
                    c->convolve(x.data() + pos, out.data() + pos, d, 1, false);
                    pos += d;
                    piece = piece * 5 % 5003 + 1;
                }
                err = 0.0;
                for (unsigned i = 0; i < nX; ++i) {
                    err = std::max(err, std::fabs(out[i] - expected[i]));
                }
                EXPECT_LT(err, 1e-11 * scale);
            }
        }
    }
}

// Kernel lengths across 1 to 2045 (every one up to 100 and at the end) on a
// short signal streamed in two pieces through segments of 16 frames, so each
// piece spans several segments and a short remainder.
TEST(Convolver, KernelLengthsUpTo2045)
{
    qorvtest::Noise noise(13);
    const std::vector<double> x = noise.vector(50);
    // Steps by 1 up to 100, then by 29 (100, 129, ..., 2014), and by 1 again once at 2035 or
    // above. After 2014 the lengths are therefore 2043, 2044 and 2045.
    for (unsigned nK = 1; nK <= 2045; nK += nK < 100 || nK >= 2035 ? 1 : 29) {
        const std::vector<double> h = noise.vector(nK);
        std::vector<double> expected = qorvtest::convolve(x, h);
        expected.resize(50);
        for (Kind kind : {BASIC, APPLE, FFT}) {
            auto c = make(kind, h, 16);
            std::vector<double> y(50);
            // 23 plus 27 covers the 50 samples, and with a segment limit of 16 each call is split
            // into segments plus a short remainder.
            c->convolve(x.data(), y.data(), 23, 1, false);
            c->convolve(x.data() + 23, y.data() + 23, 27, 1, false);
            for (unsigned i = 0; i < 50; ++i) {
                ASSERT_NEAR(expected[i], y[i], 1e-12) << nK << " " << kind << " " << i;
            }
        }
    }
}

TEST(Convolver, TenThousandFramesEqualThreeBlocks)
{
    qorvtest::Noise noise(3);
    const std::vector<double> h = noise.vector(40);
    const std::vector<double> x = noise.vector(10000);
    for (Kind kind : {BASIC, APPLE, FFT}) {
        auto whole = make(kind, h, 4096);
        auto parts = make(kind, h, 4096);
        std::vector<double> a(10000), b(10000);
        whole->convolve(x.data(), a.data(), 10000, 1, false);
        // 3333 + 3333 + 3334 = 10000. The split run must match the single call to within rounding.
        parts->convolve(x.data(), b.data(), 3333, 1, false);
        parts->convolve(x.data() + 3333, b.data() + 3333, 3333, 1, false);
        parts->convolve(x.data() + 6666, b.data() + 6666, 3334, 1, false);
        for (unsigned i = 0; i < 10000; ++i) {
            ASSERT_NEAR(a[i], b[i], 1e-12) << i;
        }
    }
}

TEST(Convolver, UnitAndDelayKernels)
{
    for (Kind kind : {BASIC, APPLE, FFT}) {
        const std::vector<double> unit = {1.0};
        auto c = make(kind, unit, 8);
        std::vector<double> x = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
        std::vector<double> y(x.size());
        c->convolve(x.data(), y.data(), 13, 1, false);
        for (size_t i = 0; i < x.size(); ++i) {
            EXPECT_NEAR(x[i], y[i], 1e-12);
        }

        const std::vector<double> delay = {0.0, 1.0};
        auto d = make(kind, delay, 8);
        std::vector<double> first = {1, 2, 3};
        std::vector<double> second = {4, 5, 6};
        d->convolve(first.data(), first.data(), 3, 1, false);
        d->convolve(second.data(), second.data(), 3, 0, false);
        // The one-sample delay shifts the stream by one across the two calls, so the last input of
        // the first call, 3, comes out first in the second.
        const double expected[] = {0, 1, 2, 3, 4, 5};
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(expected[i], first[i], 1e-12);
            EXPECT_NEAR(expected[i + 3], second[i], 1e-12);
        }
    }
}

TEST(Convolver, PeriodicWrapsTheTailAndCarriesNothing)
{
    for (Kind kind : {BASIC, APPLE, FFT}) {
        const std::vector<double> delay = {0.0, 1.0};
        auto c = make(kind, delay, 4096);
        std::vector<double> x = {1, 2, 3, 4};
        // In a periodic block the delayed last sample wraps round to the front: {1, 2, 3, 4}
        // becomes {4, 1, 2, 3}.
        c->convolve(x.data(), x.data(), 4, 1, true);
        const double expected[] = {4, 1, 2, 3};
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(expected[i], x[i], 1e-12);
        }
        std::vector<double> next = {5, 6};
        c->convolve(next.data(), next.data(), 2, 1, false);
        // The periodic block left no tail, so the delay puts 0 in front of the next block.
        EXPECT_NEAR(0.0, next[0], 1e-12);
        EXPECT_NEAR(5.0, next[1], 1e-12);
    }
    // A kernel longer than the block wraps more than once: circular
    // convolution of length 3.
    qorvtest::Noise noise(5);
    const std::vector<double> h = noise.vector(8);
    const std::vector<double> x = noise.vector(3);
    auto c = make(APPLE, h, 4096);
    std::vector<double> y = x;
    c->convolve(y.data(), y.data(), 3, 1, true);
    for (int i = 0; i < 3; ++i) {
        double sum = 0.0;
        for (int k = 0; k < 8; ++k) {
            // The double modulo keeps the index in 0 to 2 for negative i - k, which C++'s % would
            // leave negative. The 8-tap kernel therefore folds onto the 3 samples more than once.
            sum += h[k] * x[((i - k) % 3 + 3) % 3];
        }
        EXPECT_NEAR(sum, y[i], 1e-12);
    }
}

TEST(Convolver, EmptyKernelCopiesAndEmptyBlockDoesNothing)
{
    for (Kind kind : {BASIC, APPLE}) {
        auto c = make(kind, std::vector<double>(), 16);
        std::vector<double> x = {1, 2, 3};
        std::vector<double> y(3, 0.0);
        c->convolve(x.data(), y.data(), 3, 1, false);
        EXPECT_EQ(x, y);
    }
    const std::vector<double> delay = {0.0, 1.0};
    auto c = make(APPLE, delay, 16);
    double one = 1.0;
    c->convolve(&one, &one, 1, 1, false);
    // An empty periodic block with null buffers must neither crash nor drop the tail of 1 carried
    // from the previous call, which the next call then brings out.
    c->convolve(0, 0, 0, 1, true);
    double next = 0.0;
    c->convolve(&next, &next, 1, 1, false);
    EXPECT_EQ(1.0, next);
}

TEST(Convolver, VectorLibraryPathEqualsDirectSums)
{
    qorvtest::Noise noise(11);
    for (unsigned nK : {1u, 5u, 17u, 2044u, 2045u}) {
        const std::vector<double> h = noise.vector(nK);
        for (unsigned nF : {11u, 12u, 4096u}) {
            const std::vector<double> x = noise.vector(nF);
            dsp::BasicConvolver<double, double> basic(h.data(), nK, 4096);
            dsp::AppleConvolver<double, double> apple(h.data(), nK, 4096);
            // convolveSegment writes the whole linear convolution of its segment, nF + nK - 1
            // samples including the tail, and the two convolvers must agree on all of it.
            std::vector<double> a(nF + nK - 1), b(nF + nK - 1);
            basic.convolveSegment(x.data(), a.data(), nF, 1);
            apple.convolveSegment(x.data(), b.data(), nF, 1);
            for (size_t i = 0; i < a.size(); ++i) {
                ASSERT_NEAR(a[i], b[i], 1e-12) << nK << " " << nF << " " << i;
            }
        }
    }
}

TEST(ConvolverDeathTest, Contracts)
{
    // The patterns are the asserted expressions with the regex metacharacters escaped.
    EXPECT_DEATH(dsp::BasicConvolver<double>(0, 3, 16), "0 == nKernelSamples \\|\\| 0 != kernel");
    const double h[] = {1.0, 2.0};
    EXPECT_DEATH(dsp::BasicConvolver<double>(h, 2, 0), "nMaxSegmentSamples > 0");
    dsp::AppleConvolver<double> apple(h, 2, 16);
    double out[32];
    EXPECT_DEATH(apple.convolveSegment(0, out, 12, 1), "0 == nFrames \\|\\| 0 != source");
    EXPECT_DEATH(apple.convolveSegment(out, 0, 12, 1), "0 == nFrames \\|\\| 0 != destination");
    EXPECT_DEATH(apple.convolveSegment(out, out, 12, 0), "stride > 0");
    dsp::FftConvolver<double> fft(h, 2, 16);
    // Unlike the Apple convolver, which accepts 0 frames with null buffers, the FFT convolver
    // asserts that a segment holds at least one frame.
    EXPECT_DEATH(fft.convolveSegment(out, out, 0, 1), "nFrames > 0");
    EXPECT_DEATH(fft.convolveSegment(0, out, 4, 1), "0 != source");
    EXPECT_DEATH(fft.convolveSegment(out, out, 4, 0), "stride > 0");
    double big[64] = {};
    // 17 frames is one more than the segment limit of 16 given at construction.
    EXPECT_DEATH(fft.convolveSegment(big, big, 17, 1), "nFrames <= nMaxSegmentSamples");
    EXPECT_DEATH(apple.convolveSegment(big, big, 17, 1), "nFrames <= this->nMaxSegmentSamples");
}

// Complex and real transforms of every power of two from 1 to 4096 against a
// naive DFT; the inverse restores the input.
TEST(FastFourierTransform, AgreesWithNaiveDft)
{
    qorvtest::Noise noise(19);
    dsp::BasicFastFourierTransform<double> basic(4096);
    dsp::AppleFastFourierTransform<double> apple(4096);
    dsp::FastFourierTransform<double>* transforms[] = {&basic, &apple};
    for (unsigned n = 1; n <= 4096; n *= 2) {
        std::vector<std::complex<double> > x(n);
        std::vector<double> re(n), im(n);
        for (unsigned i = 0; i < n; ++i) {
            re[i] = noise.next();
            im[i] = noise.next();
            x[i] = std::complex<double>(re[i], im[i]);
        }
        const std::vector<std::complex<double> > X = qorvtest::dft(x);
        std::vector<std::complex<double> > xr(n);
        for (unsigned i = 0; i < n; ++i) {
            xr[i] = re[i];
        }
        const std::vector<std::complex<double> > XR = qorvtest::dft(xr);
        // Rounding error grows with the transform length, so the bound does too: at 4096 points it
        // is about 4.1e-9.
        const double tolerance = 1e-12 * n;
        for (auto* t : transforms) {
            std::vector<double> r = re, i = im;
            t->transform(r.data(), i.data(), n, true);
            for (unsigned k = 0; k < n; ++k) {
                ASSERT_NEAR(X[k].real(), r[k], tolerance) << n << " " << k;
                ASSERT_NEAR(X[k].imag(), i[k], tolerance) << n << " " << k;
            }
            t->inverseTransform(r.data(), i.data(), n);
            for (unsigned k = 0; k < n; ++k) {
                ASSERT_NEAR(re[k], r[k], 1e-12) << n;
                ASSERT_NEAR(im[k], i[k], 1e-12) << n;
            }

            r = re;
            std::fill(i.begin(), i.end(), 777.0);
            // With false the transform must ignore the imaginary input, here filled with 777, and
            // give the spectrum of the real part alone, XR. The inverse then returns the real
            // input with an imaginary part of 0.
            t->transform(r.data(), i.data(), n, false);
            for (unsigned k = 0; k < n; ++k) {
                ASSERT_NEAR(XR[k].real(), r[k], tolerance) << n << " " << k;
                ASSERT_NEAR(XR[k].imag(), i[k], tolerance) << n << " " << k;
            }
            t->inverseTransform(r.data(), i.data(), n);
            for (unsigned k = 0; k < n; ++k) {
                ASSERT_NEAR(re[k], r[k], 1e-12) << n;
                ASSERT_NEAR(0.0, i[k], 1e-12) << n;
            }
        }
    }
}

TEST(FastFourierTransform, KnownSpectra)
{
    dsp::AppleFastFourierTransform<double> fft(4);
    double r[4] = {1, 0, 0, 0}, i[4];
    // An impulse has a flat spectrum of 1 at every bin.
    fft.transform(r, i, 4, false);
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(1.0, r[k], 1e-15);
        EXPECT_NEAR(0.0, i[k], 1e-15);
    }
    double r2[4] = {1, 1, 1, 1}, i2[4];
    fft.transform(r2, i2, 4, false);
    const double expected[] = {4, 0, 0, 0};
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(expected[k], r2[k], 1e-15);
        EXPECT_NEAR(0.0, i2[k], 1e-15);
    }
    // The forward transform left 4 at bin 0 and the inverse gives back 1 at every point, so the
    // inverse divides by the length.
    fft.inverseTransform(r2, i2, 4);
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(1.0, r2[k], 1e-15);
    }
    // 0 points do nothing, even without buffers.
    fft.transform(0, 0, 0, true);
    fft.inverseTransform(0, 0, 0);
}

TEST(FastFourierTransformDeathTest, Contracts)
{
    dsp::BasicFastFourierTransform<double> fft(8);
    double r[16] = {}, i[16] = {};
    // 6 is not a power of two; 16 exceeds the maximum of 8 given at construction.
    EXPECT_DEATH(fft.transform(r, i, 6, true), "0 == nSamples \\|\\| 0 == \\(nSamples & \\(nSamples - 1\\)\\)");
    EXPECT_DEATH(fft.transform(0, i, 4, true), "0 != rSignal \\|\\| 0 == nSamples");
    EXPECT_DEATH(fft.transform(r, 0, 4, true), "0 != iSignal \\|\\| 0 == nSamples");
    EXPECT_DEATH(fft.transform(r, i, 16, true), "nSamples <= m_maxSamples");
    dsp::AppleFastFourierTransform<double> apple(8);
    EXPECT_DEATH(apple.transform(r, i, 16, false), "nSamples <= this->m_maxSamples");
}
