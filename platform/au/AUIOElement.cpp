/*
 * A new bus starts with 2 channels at 44100 Hz until a format is set.
 */
#include "au/AUIOElement.h"

AUIOElement::AUIOElement()
    : mStreamFormat(44100.0, 2)
{
}
