/*
 * Produces a reproducible stream of numbers from a 32-bit linear congruential state that wraps
 * modulo 2^32. Uniform numbers take 15 bits of each state, and normal numbers are built from pairs
 * of uniform ones.
 */
#include "dsp/random.h"

#include <cmath>

namespace dsp {

Random::Random()
    : m_seed(1)
{
}

void Random::setSeed(unsigned seed)
{
    m_seed = seed;
}

double Random::getUniformRandom()
{
    m_seed = m_seed * 1103515245u + 12345u;
    // With seed 1 the new state is 1103527590, and bits 16 to 30 give 16838, so the value is
    // 16838/32768, about 0.514.
    const double value = static_cast<double>((m_seed >> 16) & 0x7fff) * (1.0 / 32768.0);
    return value < 1.0 ? value : 1.0;
}

double Random::getNormalRandom()
{
    double a;
    double s;
    do {
        const double u1 = getUniformRandom();
        const double u2 = getUniformRandom();
        a = 2.0 * u1 - 1.0;
        const double b = 2.0 * u2 - 1.0;
        s = a * a + b * b;
    } while (s >= 1.0 || 0.0 == s);
    // Keeps log() away from zero.
    const double smallest = 2.2250738585072014e-308;
    const double sLog = s > smallest ? s : smallest;
    return a * std::sqrt(-2.0 * std::log(sLog) / s);
}

}
