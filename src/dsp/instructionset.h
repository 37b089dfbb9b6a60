#ifndef DSP_INSTRUCTIONSET_H
#define DSP_INSTRUCTIONSET_H

#include <atomic>

// The signal-processing library has a portable path and, on x86-64
// processors that have AVX2 and fused multiply-adds, a vector path; the build
// targets the baseline processor, and the choice is made when the program
// starts, from what the processor has. Both paths give the same results
// where their arithmetic is the same (see each user); tests switch to the
// portable path to compare.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define QORV_DSP_X86_VECTOR 1
#define QORV_DSP_AVX2 __attribute__((target("avx2")))
#define QORV_DSP_FUSED __attribute__((target("fma")))
#define QORV_DSP_AVX2_FUSED __attribute__((target("avx2,fma")))
#else
#define QORV_DSP_X86_VECTOR 0
#endif

namespace dsp {

enum InstructionSet {
    INSTRUCTION_SET_PORTABLE = 0,
    // AVX2 with fused multiply-adds.
    INSTRUCTION_SET_AVX2 = 1
};

// The best set this processor has.
inline InstructionSet detect_instruction_set()
{
#if QORV_DSP_X86_VECTOR
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")) {
        return INSTRUCTION_SET_AVX2;
    }
#endif
    return INSTRUCTION_SET_PORTABLE;
}

// Found once when the program starts, so that the audio thread only reads
// a value.
inline std::atomic<InstructionSet> g_instructionSet(detect_instruction_set());

// The set in use.
inline InstructionSet instruction_set()
{
    return g_instructionSet.load(std::memory_order_relaxed);
}

// Chooses the set in use, never one the processor lacks; answers the set
// now in use. Not while another thread filters.
inline InstructionSet use_instruction_set(InstructionSet wanted)
{
    const InstructionSet chosen =
        INSTRUCTION_SET_AVX2 == wanted && INSTRUCTION_SET_AVX2 == detect_instruction_set() ? wanted
                                                                                             : INSTRUCTION_SET_PORTABLE;
    g_instructionSet.store(chosen, std::memory_order_relaxed);
    return chosen;
}

// Whether filters use fused multiply-adds: one rounding instead of two.
inline bool has_fused_multiply_add()
{
    return INSTRUCTION_SET_AVX2 == instruction_set();
}

}

#endif
