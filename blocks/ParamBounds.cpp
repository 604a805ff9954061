#include "ParamBounds.h"
