/*
 * The colour and width a canvas draws its lines with.
 */
#pragma once

#include "TColor.h"

struct TPen {
    TColor Color = clBlack;
    int Width = 1;
};
