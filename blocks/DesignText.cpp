#include "DesignText.h"
