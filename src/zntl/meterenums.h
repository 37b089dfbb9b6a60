#ifndef ZNTL_METERENUMS_H
#define ZNTL_METERENUMS_H

// The meter's enumerations, shared by the engine, the meter view and scripts.

namespace zntl {

enum KScale { KSCALE_FULL = 0, KSCALE_12 = 1, KSCALE_14 = 2, KSCALE_20 = 3, KSCALE__count = 4 };

enum AverageType {
    AVERAGE_TYPE_ITU_FAST = 0,
    AVERAGE_TYPE_ITU_SLOW = 1,
    AVERAGE_TYPE_RMS = 2,
    AVERAGE_TYPE__count = 3
};

enum UpsampleRate {
    UPSAMPLE_RATE_1 = 0,
    UPSAMPLE_RATE_2 = 1,
    UPSAMPLE_RATE_3 = 2,
    UPSAMPLE_RATE_4 = 3,
    UPSAMPLE_RATE__count = 4
};

// Each value in order; __count entries (the definitions check it).
extern const KScale KSCALE[];
extern const AverageType AVERAGE_TYPE[];
extern const UpsampleRate UPSAMPLE_RATE[];

}

#endif
