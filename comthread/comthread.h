#pragma once

// The serial component unit: the component and its reader thread.
#include "TComThread.h"
#include "TComport.h"
#include "TComportTypes.h"
