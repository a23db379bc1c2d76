/*
 * Registers the cache component; its templated lookup lives in the header.
 */
#include "GameCommon/Common/View/UI/WidgetCache.h"

HOP_REGISTER(WidgetCache)
