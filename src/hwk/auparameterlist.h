#ifndef HWK_AUPARAMETERLIST_H
#define HWK_AUPARAMETERLIST_H

#include "au/AUEffectBase.h"
#include "hwk/parameterlist.h"

namespace hwk {

// The current values of an effect's global parameters, as the plug-in reads
// them before each block. Made on the stack of each render call.
class AuParameterList : public ParameterList {
public:
    AuParameterList(AUEffectBase* effect, unsigned parameterCount)
        : m_effect(effect)
        , m_parameterCount(parameterCount)
    {
    }

    double getParameterValueAsDouble(unsigned id) const override;
    unsigned getParameterCount() const override { return m_parameterCount; }

private:
    AUEffectBase* m_effect;
    unsigned m_parameterCount;
};

}

#endif
