/*
 * Defines the glyph table that Font.h declares, with every row zero.
 */
#include "Font.h"
const unsigned char Font[256][14] = {};
