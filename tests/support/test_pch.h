// Precompiled for the tests only.
#pragma once
#include <gtest/gtest.h>
#include <QtCore>
#include <QtGui>
#include <QtWidgets>
#include <nlohmann/json.hpp>
