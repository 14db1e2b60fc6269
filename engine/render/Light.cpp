// Light holds plain state only; this file keeps the module's object list stable.
#include "engine/render/Light.h"
