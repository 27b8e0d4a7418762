// resources/ids.h — the bitmap ids now live in elements/bitmap_ids.h, beside the
// records that carry them; this name stays until every caller has moved.
#pragma once
#include "elements/bitmap_ids.h"
