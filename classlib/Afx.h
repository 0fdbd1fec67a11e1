#pragma once
// The whole class library.

#include "classlib/Module.h"
#include "classlib/Object.h"
#include "classlib/String.h"
#include "classlib/Exceptions.h"
#include "classlib/Geometry.h"
#include "classlib/Time.h"
#include "classlib/File.h"
#include "classlib/MemFile.h"
#include "classlib/SharedFile.h"
#include "classlib/FileFind.h"
#include "classlib/Archive.h"
#include "classlib/Array.h"
#include "classlib/List.h"
#include "classlib/Map.h"
