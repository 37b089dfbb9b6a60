#ifndef TESTS_SUPPORT_INSTRUCTIONSETS_H
#define TESTS_SUPPORT_INSTRUCTIONSETS_H

// The signal-processing paths a test can compare: the portable one always,
// the vector one where this processor has it.

#include "dsp/instructionset.h"

#include <vector>

namespace qorvtest {

inline std::vector<dsp::InstructionSet> instruction_sets()
{
    std::vector<dsp::InstructionSet> sets(1, dsp::INSTRUCTION_SET_PORTABLE);
    if (dsp::INSTRUCTION_SET_PORTABLE != dsp::detect_instruction_set()) {
        sets.push_back(dsp::detect_instruction_set());
    }
    return sets;
}

inline const char* name_of(dsp::InstructionSet set)
{
    return dsp::INSTRUCTION_SET_PORTABLE == set ? "portable" : "AVX2";
}

// Uses one set while it lives, then the best one again.
class InstructionSetScope {
public:
    explicit InstructionSetScope(dsp::InstructionSet set) { dsp::use_instruction_set(set); }
    ~InstructionSetScope() { dsp::use_instruction_set(dsp::detect_instruction_set()); }
    InstructionSetScope(const InstructionSetScope&) = delete;
    InstructionSetScope& operator=(const InstructionSetScope&) = delete;
};

}

#endif
