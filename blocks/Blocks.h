// The block program model: block trees, tools, parameter types, INI files,
// target description files, design text and shared parameter defaults.
#pragma once

#include "Block.h"
#include "BlockImage.h"
#include "DesignText.h"
#include "IniCore.h"
#include "IniFile.h"
#include "Names.h"
#include "NumberText.h"
#include "ParamBounds.h"
#include "ParamTypes.h"
#include "TargetFile.h"
#include "ToolInfo.h"
#include "Utf8Text.h"
