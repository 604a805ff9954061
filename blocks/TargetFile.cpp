#include "TargetFile.h"
