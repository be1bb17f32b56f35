// The memorial's names, race figures and portrait attributes are declared with its records.
#pragma once

#include "honours/world/Memorial.h"
