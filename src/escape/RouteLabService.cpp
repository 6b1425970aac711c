/*
 * Forwards both questions to RouteLabModel's static functions and keeps no state.
 */
#include "escape/RouteLabService.h"

#include "escape/RouteLabModel.h"

bool RouteLabService::available() const { return RouteLabModel::available(); }
bool RouteLabService::reduced_motion() const { return RouteLabModel::reduced_motion(); }
