/*
 * Defines the lcLoad category; by default it drops messages below info.
 */
#include "engine/Log.h"

Q_LOGGING_CATEGORY(lcLoad, "qalamiro.load", QtInfoMsg)
