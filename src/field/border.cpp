#include "field/border.h"
