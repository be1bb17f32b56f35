#include "engine/Application.h"
