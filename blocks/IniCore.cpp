#include "IniCore.h"
