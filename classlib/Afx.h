#pragma once
// The whole class library.

#include "classlib/Module.h"
#include "classlib/Object.h"
#include "classlib/String.h"
#include "classlib/Exceptions.h"
#include "classlib/Geometry.h"
