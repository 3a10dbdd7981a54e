/*
 * Caps the driver's limit: 8192 gives 255, while 64 stays 64.
 */
#include "sprites.h"

float spriteSizeFor(float driverMaximum)
{
    return driverMaximum < LARGEST_SPRITE_SIZE ? driverMaximum : LARGEST_SPRITE_SIZE;
}
