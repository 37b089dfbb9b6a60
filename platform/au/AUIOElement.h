#ifndef AU_AUIOELEMENT_H
#define AU_AUIOELEMENT_H

#include "au/AUElement.h"
#include "au/CAStreamBasicDescription.h"

// An input or output element: a bus with its stream format.
class AUIOElement : public AUElement {
public:
    AUIOElement();
    const CAStreamBasicDescription& GetStreamFormat() const { return mStreamFormat; }
    void SetStreamFormat(const CAStreamBasicDescription& format) { mStreamFormat = format; }

private:
    CAStreamBasicDescription mStreamFormat;
};

#endif
