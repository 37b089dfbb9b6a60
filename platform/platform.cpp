// Anchor of the platform stand-in library, so that it is a real archive even
// before any stand-in area has sources of its own.
namespace qorv_platform_anchor { int anchor = 0; }
