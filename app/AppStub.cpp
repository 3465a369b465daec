#include "engine/core/Core.h"
