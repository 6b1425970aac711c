/*
 * Keeps no answer of its own: each call asks EscapeModel afresh.
 */
#include "escape/EscapeService.h"

#include "escape/EscapeModel.h"

bool EscapeService::available() const { return EscapeModel::available(); }
